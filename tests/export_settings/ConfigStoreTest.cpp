/*
 * Tests the LUMIVART_Config store and the form checks around it. saveConfig writes a ConfigForm
 * into the table's first row: it encodes both passwords with KEL::CodificaPassword, turns the
 * control date from dd-MM-yyyy into yyyy-MM-dd and leaves the columns named in kept untouched.
 * readConfig gives the row back as a StoredConfig, with Null columns as nullopt. checkForSave runs
 * the form's checks in order and collects their message boxes, while configDefaults, portText and
 * lastExportShown supply defaults and shown texts. The save and read helpers open a fresh local
 * connection through PelkSession on each call.
 */
#include "export_settings/ConfigStore.h"

#include "CompanySession.h"
#include "export_settings/KELPassword.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "toolkit/SessionState.h"
#include "session/PelkSession.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using lv::config::ConfigForm;

namespace {

// Every field filled and valid.
ConfigForm filledForm()
{
    // The FTP password holds a quote and a tilde, and the write path a trailing blank; the store
    // keeps both.
    ConfigForm f;
    f.FTP_Servidor = u"ftp.example.org"_s;
    f.FTP_Login = u"envio"_s;
    f.FTP_Password = u"p'ss~word"_s;
    f.FTP_PathRead = u"/in"_s;
    f.FTP_PathWrite = u"/out "_s;
    f.FTP_Passivo = true;
    f.FTP_Porta = u"2121"_s;
    f.ZIP_Password = u"zíp"_s;
    f.Pais = u"pt"_s;
    f.CodigoFonteDados = u"F01"_s;
    f.DataControlo = u"15-01-2024"_s;
    f.HoraIni = u"05:00"_s;
    f.HoraFim = u"18:00"_s;
    return f;
}

QString stored(const QString& password)
{
    // Encodes a copy, leaving the caller's text as given, to build the encoded form expected in
    // the table.
    QString copy = password;
    return KEL::CodificaPassword(copy);
}

class ConfigStore : public lv::test::CompanySession {
protected:
    lv::db::DbResult<> save(const ConfigForm& form)
    {
        lv::db::Connection connection;
        lv::db::Connection* own = &connection;
        // The connection comes from PelkSession, apart from gConnLocal. A failed open is flagged,
        // but the save still runs on it.
        EXPECT_TRUE(lv::PelkSession().Abre_Connexao_Local(own));
        return lv::config::saveConfig(connection, form);
    }

    lv::db::DbResult<std::optional<lv::config::StoredConfig>> read()
    {
        lv::db::Connection connection;
        lv::db::Connection* own = &connection;
        EXPECT_TRUE(lv::PelkSession().Abre_Connexao_Local(own));
        return lv::config::readConfig(connection);
    }

    QList<QStringList> configRows()
    {
        // Every column the save or the service touches, in NumRegisto order, so both the rows and
        // their order are compared.
        return rows(u"Select FTP_Servidor,FTP_Login,FTP_Password,FTP_PathRead,FTP_PathWrite,FTP_Passivo,FTP_Porta,"
                    u"ZIP_Password,Pais,CodigoFonteDados,DataControlo,HoraIni,HoraFim,DataUltimaExportacao,"
                    u"Norvo_Password,DiasComparacao from LUMIVART_Config Order by NumRegisto"_s);
    }
};

TEST_F(ConfigStore, FirstSaveAddsOneRowInTheFormTheServiceReads)
{
    // On an empty table the save inserts the first row.
    ASSERT_TRUE(lv::config::saveConfig(gConnLocal(), filledForm()).ok());

    // The passive flag is stored as 1 and 15-01-2024 as 2024-01-15. The export date and service
    // password stay Null, and DiasComparacao is set to 4.
    const QStringList expected = {u"ftp.example.org"_s, u"envio"_s, stored(u"p'ss~word"_s), u"/in"_s, u"/out "_s,
                                  u"1"_s, u"2121"_s, stored(u"zíp"_s), u"pt"_s, u"F01"_s, u"2024-01-15"_s,
                                  u"05:00"_s, u"18:00"_s, u"<null>"_s, u"<null>"_s, u"4"_s};
    EXPECT_EQ(configRows(), QList<QStringList>{expected});
}

TEST_F(ConfigStore, SaveWritesOnlyTheWindowsColumnsOfTheFirstRow)
{
    // The first row carries service values; the second must not be touched at all.
    run(u"insert into LUMIVART_Config (FTP_Servidor,DataUltimaExportacao,Norvo_Password,DiasComparacao) "
        u"values ('old','2024-03-01','service secret',7)"_s);
    run(u"insert into LUMIVART_Config (FTP_Servidor,DiasComparacao) values ('second row',0)"_s);

    ConfigForm form = filledForm();
    form.FTP_Passivo = false;
    form.FTP_Porta = u""_s;
    form.DataControlo = u""_s;
    // Passive false, a blank port and a blank date are stored as 0, 0 and empty text.
    ASSERT_TRUE(save(form).ok());

    const QList<QStringList> after = configRows();
    ASSERT_EQ(after.size(), 2);
    // The three service columns of the first row keep 2024-03-01, the service secret and 7.
    EXPECT_EQ(after[0], (QStringList{u"ftp.example.org"_s, u"envio"_s, stored(u"p'ss~word"_s), u"/in"_s, u"/out "_s,
                                      u"0"_s, u"0"_s, stored(u"zíp"_s), u"pt"_s, u"F01"_s, u""_s, u"05:00"_s,
                                      u"18:00"_s, u"2024-03-01"_s, u"service secret"_s, u"7"_s}));
    EXPECT_EQ(after[1].at(0), u"second row"_s);
    // The second row keeps DiasComparacao 0, so the zero-to-four rule applies to the first row
    // only.
    EXPECT_EQ(after[1].at(15), u"0"_s);
}

// Kept columns stay as they stand, a Null and the passive flag among them;
// with every column kept there is nothing to write, and the row stays whole.
TEST_F(ConfigStore, KeptColumnsAreLeftOutOfTheUpdate)
{
    const QStringList everyColumn = {u"FTP_Servidor"_s,  u"FTP_Login"_s,        u"FTP_Password"_s, u"FTP_PathRead"_s,
                                     u"FTP_PathWrite"_s, u"FTP_Passivo"_s,      u"FTP_Porta"_s,    u"ZIP_Password"_s,
                                     u"Pais"_s,          u"CodigoFonteDados"_s, u"DataControlo"_s, u"HoraIni"_s,
                                     u"HoraFim"_s};
    const struct {
        const char* what;
        QStringList written; // the columns left out of `kept`
    } cases[] = {
        {"only the login", {u"FTP_Login"_s}},
        {"nothing", {}},
    };
    // The row holds Null in most form columns and 1 in FTP_Passivo. Each case clears and refills
    // it, so the cases stay independent.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(u"delete from LUMIVART_Config"_s);
        run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login,FTP_Passivo,DiasComparacao) "
            u"values ('srv','user',1,7)"_s);
        QStringList expected = configRows().value(0);
        ConfigForm form = filledForm();
        form.FTP_Passivo = false;
        // Every column not listed in written goes into kept, so the form's values for those
        // columns must not reach the table.
        for (const QString& column : everyColumn) {
            if (!c.written.contains(column))
                form.kept.append(column);
        }
        // Index 1 of the row is FTP_Login, the only change expected in the login case. With every
        // column kept, the row comes back unchanged, passive flag 1 and Nulls included, though the
        // form says otherwise.
        if (c.written.contains(u"FTP_Login"_s))
            expected[1] = form.FTP_Login;
        const lv::db::DbResult<> saved = save(form);
        ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
        EXPECT_EQ(configRows(), QList<QStringList>{expected});
    }
}

TEST_F(ConfigStore, DaysOfComparisonZeroOrNullBecomeFour)
{
    // A zero and a Null in DiasComparacao both read back as 4 after the save.
    for (const QString& days : {u"0"_s, u"null"_s}) {
        SCOPED_TRACE(days.toStdString());
        run(u"delete from LUMIVART_Config"_s);
        run(u"insert into LUMIVART_Config (FTP_Servidor,DiasComparacao) values ('x',"_s + days + u")"_s);
        ASSERT_TRUE(save(filledForm()).ok());
        EXPECT_EQ(rows(u"Select DiasComparacao from LUMIVART_Config"_s), QList<QStringList>{{u"4"_s}});
    }
}

TEST_F(ConfigStore, ValuesBeyondTheirColumnsAreRefusedAndNothingIsWritten)
{
    // The row that every refused save must leave exactly as it is.
    run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Porta,DiasComparacao) values ('kept',21,4)"_s);
    const QList<QStringList> before = configRows();

    const struct {
        const char* what;
        std::function<void(ConfigForm&)> change;
        int number;
    } refused[] = {
        {"port above 32767", [](ConfigForm& f) { f.FTP_Porta = u"32768"_s; }, 6},
        {"port far out of range", [](ConfigForm& f) { f.FTP_Porta = u"9e40"_s; }, 6},
        {"port below -32768", [](ConfigForm& f) { f.FTP_Porta = u"-32769"_s; }, 6},
        {"port with a fraction", [](ConfigForm& f) { f.FTP_Porta = u"22.5"_s; }, 13},
        {"port with a decimal comma", [](ConfigForm& f) { f.FTP_Porta = u"2,5"_s; }, 13},
        {"FTP password of 126", [](ConfigForm& f) { f.FTP_Password = QString(126, u'p'); }, 8152},
        {"ZIP password of 126", [](ConfigForm& f) { f.ZIP_Password = QString(126, u'z'); }, 8152},
        {"server of 129", [](ConfigForm& f) { f.FTP_Servidor = QString(129, u's'); }, 8152},
        {"country of 3", [](ConfigForm& f) { f.Pais = u"prt"_s; }, 8152},
        {"source code of 51", [](ConfigForm& f) { f.CodigoFonteDados = QString(51, u'c'); }, 8152},
        {"start hour of 6", [](ConfigForm& f) { f.HoraIni = u"05:000"_s; }, 8152},
    };
    // A port outside -32768 to 32767 fails with 6, a fraction or comma with 13, and text wider
    // than its column with 8152. The widths follow from the cases: 125 for each password, 128 for
    // the server, 2 for the country, 50 for the source code and 5 for an hour.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        ConfigForm form = filledForm();
        c.change(form);
        const lv::db::DbResult<> failure = save(form);
        ASSERT_FALSE(failure.ok());
        EXPECT_EQ(failure.error().number, c.number);
        EXPECT_FALSE(failure.error().description.isEmpty());
        EXPECT_EQ(configRows(), before);
    }

    // Values at their limits are accepted and read back unchanged: port 32767 and a 125-character
    // password.
    ConfigForm limits = filledForm();
    limits.FTP_Porta = u"32767"_s;
    limits.FTP_Password = QString(125, u'p');
    // Blanks past the width are cut, as SQL Server cuts them.
    limits.HoraIni = u"05:00  "_s;
    ASSERT_TRUE(save(limits).ok());
    const auto back = read();
    ASSERT_TRUE(back.ok() && back->has_value());
    EXPECT_EQ((*back)->FTP_Porta, u"32767"_s);
    EXPECT_EQ((*back)->FTP_Password, QString(125, u'p'));
    // The two trailing blanks lie past the hour's five-character width and read back cut.
    EXPECT_EQ((*back)->HoraIni, u"05:00"_s);
}

TEST_F(ConfigStore, ReadShowsTheRowAndLeavesANullColumnOut)
{
    // FTP_Login, FTP_PathRead and HoraFim are left Null, and the passwords are stored encoded.
    run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login,FTP_Password,FTP_Passivo,FTP_Porta,ZIP_Password,"
        u"Pais,DataControlo,HoraIni,DataUltimaExportacao) values (?,null,?,1,22,?,'es','2024-02-29','06:00',"
        u"'2024-03-01')"_s,
        {u"srv"_s, stored(u"segredo"_s), stored(u"z"_s)});

    const auto result = read();
    ASSERT_TRUE(result.ok());
    ASSERT_TRUE(result->has_value());
    const lv::config::StoredConfig& row = **result;
    EXPECT_EQ(row.FTP_Servidor, u"srv"_s);
    EXPECT_EQ(row.FTP_Login, std::nullopt);
    // Reading decodes the password back to its plain text.
    EXPECT_EQ(row.FTP_Password, u"segredo"_s);
    EXPECT_EQ(row.FTP_PathRead, std::nullopt);
    EXPECT_EQ(row.FTP_Passivo, true);
    EXPECT_EQ(row.FTP_Porta, u"22"_s);
    EXPECT_EQ(row.ZIP_Password, u"z"_s);
    EXPECT_EQ(row.Pais, u"es"_s);
    // The stored 2024-02-29 is shown in dd-MM-yyyy form.
    EXPECT_EQ(row.DataControlo, u"29-02-2024"_s);
    EXPECT_EQ(row.HoraIni, u"06:00"_s);
    EXPECT_EQ(row.HoraFim, std::nullopt);
    // The last export date is shown one day before the stored one: 2024-03-01 shows as 29-02-2024,
    // as 2024 is a leap year.
    EXPECT_EQ(row.DataUltimaExportacao, u"29-02-2024"_s);
}

TEST_F(ConfigStore, EmptyTableReadsAsNoRowAndDeleteEmptiesTheTable)
{
    // An empty table is a successful read with no row, not a failure.
    const auto result = read();
    EXPECT_TRUE(result.ok());
    EXPECT_FALSE(result.ok() && result->has_value());

    run(u"insert into LUMIVART_Config (FTP_Servidor) values ('a')"_s);
    run(u"insert into LUMIVART_Config (FTP_Servidor) values ('b')"_s);
    // deleteConfig removes every row, both of these here.
    EXPECT_TRUE(lv::config::deleteConfig(gConnLocal()).ok());
    EXPECT_TRUE(configRows().isEmpty());
}

TEST_F(ConfigStore, ReadFailsWhenTheTableCannotBeRead)
{
    run(u"drop table LUMIVART_Config"_s);
    // With the table dropped, read fails, and save fails too instead of creating the table.
    EXPECT_FALSE(read().ok());
    EXPECT_FALSE(save(filledForm()).ok());
}

TEST(ConfigDefaults, ShippedValuesUnlessTheSettingsSayOtherwise)
{
    const QString app = lv::settings::applicationName();
    const QString section = QString::fromUtf16(lv::config::kDefaultsSection);
    const QString hostKey = QString::fromUtf16(lv::config::kDefaultFtpHostKey);
    const QString zipKey = QString::fromUtf16(lv::config::kDefaultZipPasswordKey);
    // Both keys are removed before and after the test, so settings on the machine or left by this
    // test never change what is seen.
    lv::settings::remove(app, section, hostKey);
    lv::settings::remove(app, section, zipKey);

    lv::config::ConfigDefaults defaults = lv::config::configDefaults();
    EXPECT_EQ(defaults.ZIP_Password, u"QwTrBnZkHyFvPa2003-11-16"_s);
    // Without the keys, the shipped host and ZIP password come back, with port 22, country pt and
    // hours from 05:00 to 18:00.
    EXPECT_EQ(defaults.FTP_Servidor, QString::fromUtf16(lv::config::kShippedFtpHost));
    EXPECT_EQ(defaults.FTP_Porta, u"22"_s);
    EXPECT_EQ(defaults.Pais, u"pt"_s);
    EXPECT_EQ(defaults.HoraIni, u"05:00"_s);
    EXPECT_EQ(defaults.HoraFim, u"18:00"_s);

    lv::settings::save(app, section, hostKey, u"ftp.other.example"_s);
    lv::settings::save(app, section, zipKey, u"another"_s);
    // Saved keys override the shipped host and ZIP password.
    defaults = lv::config::configDefaults();
    EXPECT_EQ(defaults.FTP_Servidor, u"ftp.other.example"_s);
    EXPECT_EQ(defaults.ZIP_Password, u"another"_s);
    lv::settings::remove(app, section, hostKey);
    lv::settings::remove(app, section, zipKey);
}

TEST(ConfigChecks, RunInOrderAndOnlyTheControlDateNoticeLetsTheSaveGoOn)
{
    const QString kPortLimit = u"A Porta de FTP tem de ser um número de 1 a 32767 (0 ou em branco: sem porta)."_s;
    const QString noDate = u"Não definiu a Data de Controlo.\r\nNote que poderão ser solicitados dados referente "
                           u"a datas anteriores\r\ne não coincidirem com os dados já exportados."_s;
    // Hours compare as times when one of them is kept, so 8:00 equals 08:00 and 18:00:00 equals
    // 18:00. With both hours kept no comparison is made, and 00:00 differs from 24:00. The port is
    // read from its start, so 21a passes as 21. Blank, blanks or a run of zeros mean no port; any
    // other port must lie in 1 to 32767.
    const struct {
        const char* what;
        std::function<void(ConfigForm&)> change;
        QStringList texts;
        bool proceed;
    } cases[] = {
        {"all filled", [](ConfigForm&) {}, {}, true},
        {"server blank", [](ConfigForm& f) { f.FTP_Servidor = u"  "_s; f.FTP_Login.clear(); },
         {u"Não definiu o Servidor de FTP!"_s}, false},
        {"login blank", [](ConfigForm& f) { f.FTP_Login.clear(); f.Pais.clear(); },
         {u"Não definiu o Utilizador de FTP!"_s}, false},
        {"country blank", [](ConfigForm& f) { f.Pais = u" "_s; }, {u"Não definiu o País!"_s}, false},
        {"source blank", [](ConfigForm& f) { f.CodigoFonteDados.clear(); },
         {u"Não definiu o Código da Fonte de Dados!"_s}, false},
        {"no control date", [](ConfigForm& f) { f.DataControlo = u" "_s; }, {noDate}, true},
        {"no date, no start hour", [](ConfigForm& f) { f.DataControlo.clear(); f.HoraIni.clear(); },
         {noDate, u"Não definiu a Hora Inicial!"_s}, false},
        {"no end hour", [](ConfigForm& f) { f.HoraFim = u"  "_s; }, {u"Não definiu a Hora Final!"_s}, false},
        {"equal hours", [](ConfigForm& f) { f.HoraFim = f.HoraIni; },
         {u"A Hora Inicial / Final do Processo não podem ser iguais."_s}, false},
        {"reversed hours are fine", [](ConfigForm& f) { f.HoraIni = u"18:00"_s; f.HoraFim = u"05:00"_s; }, {}, true},
        // A kept hour stands as stored: compared as a time beside a typed one.
        {"equal hours in two forms",
         [](ConfigForm& f) { f.HoraIni = u"8:00"_s; f.kept = {u"HoraIni"_s}; f.HoraFim = u"08:00"_s; },
         {u"A Hora Inicial / Final do Processo não podem ser iguais."_s}, false},
        {"equal hours, one with seconds",
         [](ConfigForm& f) { f.HoraFim = u"18:00:00"_s; f.kept = {u"HoraFim"_s}; f.HoraIni = u"18:00"_s; },
         {u"A Hora Inicial / Final do Processo não podem ser iguais."_s}, false},
        {"the end of the day is not its start", [](ConfigForm& f) { f.HoraIni = u"00:00"_s; f.HoraFim = u"24:00"_s; },
         {}, true},
        {"two kept hours may be equal",
         [](ConfigForm& f) { f.HoraIni = u"8:00"_s; f.HoraFim = u"08:00"_s; f.kept = {u"HoraIni"_s, u"HoraFim"_s}; },
         {}, true},
        // What the columns hold, checked last, before the question.
        {"port above the column", [](ConfigForm& f) { f.FTP_Porta = u"40000"_s; }, {kPortLimit}, false},
        {"negative port", [](ConfigForm& f) { f.FTP_Porta = u"-21"_s; }, {kPortLimit}, false},
        {"highest port", [](ConfigForm& f) { f.FTP_Porta = u"32767"_s; }, {}, true},
        {"port read from its start", [](ConfigForm& f) { f.FTP_Porta = u"21a"_s; }, {}, true},
        // Blank or 0 is no port.
        {"blank port", [](ConfigForm& f) { f.FTP_Porta.clear(); }, {}, true},
        {"port of blanks", [](ConfigForm& f) { f.FTP_Porta = u"  "_s; }, {}, true},
        {"port 0", [](ConfigForm& f) { f.FTP_Porta = u"0"_s; }, {}, true},
        {"port 00000", [](ConfigForm& f) { f.FTP_Porta = u"00000"_s; }, {}, true},
        {"port of letters", [](ConfigForm& f) { f.FTP_Porta = u"abc"_s; }, {kPortLimit}, false},
        {"port with no digit first", [](ConfigForm& f) { f.FTP_Porta = u"x21"_s; }, {kPortLimit}, false},
        {"lowest port", [](ConfigForm& f) { f.FTP_Porta = u"1"_s; }, {}, true},
        {"longest FTP password", [](ConfigForm& f) { f.FTP_Password = QString(125, u'x'); }, {}, true},
        {"FTP password too long", [](ConfigForm& f) { f.FTP_Password = QString(126, u'x'); },
         {u"A Password de FTP pode ter no máximo 125 caracteres."_s}, false},
        {"ZIP password too long", [](ConfigForm& f) { f.ZIP_Password = QString(128, u'x'); },
         {u"A Password do Ficheiro ZIP pode ter no máximo 125 caracteres."_s}, false},
        {"server too long", [](ConfigForm& f) { f.FTP_Servidor = QString(129, u's'); },
         {u"O Servidor de FTP pode ter no máximo 128 caracteres."_s}, false},
        {"required checks come first", [](ConfigForm& f) { f.FTP_Porta = u"99999"_s; f.Pais.clear(); },
         {u"Não definiu o País!"_s}, false},
    };
    // The required checks run in this order: server, login, country, source code, start hour, end
    // hour, then equal hours. Only the first failing one is shown, so a blank server with a blank
    // login gives just the server box. A missing control date adds a notice that still lets the
    // save go on, unless a later check fails too, in which case both boxes appear. Column limits
    // come last, so a bad port behind a blank country is never reported.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigForm form = filledForm();
        c.change(form);
        const lv::config::SaveChecks checks = lv::config::checkForSave(form);
        // None of these forms has a malformed date, so no failure is set.
        EXPECT_FALSE(checks.failure.has_value());
        QStringList texts;
        for (const lv::Message& m : checks.boxes)
            texts << m.text;
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(checks.proceed, c.proceed);
    }

    ConfigForm form = filledForm();
    form.FTP_Servidor.clear();
    const lv::config::SaveChecks exclamation = lv::config::checkForSave(form);
    ASSERT_EQ(exclamation.boxes.size(), 1u);
    // A missing required field shows an exclamation box; a missing start hour shows an information
    // box.
    EXPECT_EQ(exclamation.boxes[0].icon, lv::MsgIcon::Exclamation);
    form = filledForm();
    form.HoraIni.clear();
    EXPECT_EQ(lv::config::checkForSave(form).boxes.at(0).icon, lv::MsgIcon::Information);
}

TEST(ConfigChecks, AControlDateThatIsNoDateFailsBeforeAnyCheck)
{
    ConfigForm form;
    form.DataControlo = u"31-02-2024"_s;
    const lv::config::SaveChecks checks = lv::config::checkForSave(form);
    // 31-02-2024 is no date, so a failure numbered 13 comes back before any check runs, with no
    // boxes and no save.
    ASSERT_TRUE(checks.failure.has_value());
    EXPECT_EQ(checks.failure->number, 13);
    EXPECT_TRUE(checks.boxes.empty());
    EXPECT_FALSE(checks.proceed);
}

TEST(ConfigTexts, PortAndLastExport)
{
    const std::pair<QString, QString> ports[] = {
        {u"21a"_s, u"21"_s}, {u"abc"_s, u"abc"_s}, {u"021"_s, u"21"_s}, {u" 8 0"_s, u"80"_s},
        {u""_s, u""_s},      {u"  "_s, u"  "_s}, {u"-3"_s, u"-3"_s},  {u"22.50"_s, u"22.50"_s},
        {u"22.00"_s, u"22"_s}, {u"2,121"_s, u"2121"_s}, {u"2,5"_s, u"2,5"_s},
    };
    // portText reads the leading number and drops blanks and grouping commas: 021 gives 21, " 8 0"
    // gives 80, 2,121 gives 2121 and 22.00 gives 22. Text it cannot read as a whole number, such
    // as 22.50, 2,5, -3, abc or blanks, comes back as typed.
    for (const auto& [typed, text] : ports) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(lv::config::portText(typed), text);
    }
    const std::pair<QString, QString> dates[] = {
        {u"2024-03-01"_s, u"29-02-2024"_s},
        {u"2024-01-01"_s, u"31-12-2023"_s},
        {u""_s, u""_s},
        {u"not a date"_s, u"not a date"_s},
    };
    // The shown last export is the stored date minus one day, in dd-MM-yyyy: 2024-01-01 gives
    // 31-12-2023. Empty or unreadable text comes back unchanged.
    for (const auto& [storedDate, shown] : dates) {
        SCOPED_TRACE(storedDate.toStdString());
        EXPECT_EQ(lv::config::lastExportShown(storedDate), shown);
    }
}

} // namespace
