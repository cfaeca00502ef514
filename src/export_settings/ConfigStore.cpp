#include "export_settings/ConfigStore.h"

#include "export_settings/KELPassword.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/ColumnLimits.h"
#include "session/OwnTables.h"
#include "toolkit/DateText.h"
#include "toolkit/Decimal.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"
#include "toolkit/TextTools.h"

#include <limits>
#include <span>

using namespace Qt::StringLiterals;

namespace lv::config {
namespace {

const QString kSelect = u"Select * from LUMIVART_Config"_s;
constexpr qint16 kDiasComparacao = 4;
// ADO's words when the row to update has gone meanwhile.
const db::DbError kRowGone{-2147217864, u"Row cannot be located for updating. Some values may have been changed "
                                        u"since it was last read."_s};

std::span<const session::OwnColumn> configColumns()
{
    for (const session::OwnTable& table : session::ownTables()) {
        if (QStringView(table.name) == QStringView(kTable))
            return table.columns;
    }
    return {};
}

// A null QString would be bound as Null; an empty box stores an empty text.
QString notNull(const QString& text)
{
    return text.isNull() ? u""_s : text;
}

bool isBlank(const QString& text)
{
    return text::trimBlanks(text).isEmpty();
}

// The box writes "hh:mm", a kept hour may stand as "8:00" or "08:00:00": two
// texts that read as times are compared as such, any other as they stand.
bool sameHour(const QString& a, const QString& b)
{
    const std::optional<QTime> first = dates::readTime(text::trimBlanks(a));
    const std::optional<QTime> second = dates::readTime(text::trimBlanks(b));
    return first && second ? *first == *second : a == b;
}

// The whole number the start of a text reads as, blanks skipped; nullopt
// for a fraction or a comma meant as the decimal point.
std::optional<Decimal> leadingWhole(const QString& text)
{
    QString compact = text;
    compact.remove(u' ');
    return decimal::readLeadingWhole(compact);
}

// The value of a whole number; nullopt when it is far out of range.
std::optional<qint64> wholeNumber(const Decimal& value)
{
    QString digits = value.whole;
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.size() > 15)
        return std::nullopt;
    const qint64 magnitude = digits.isEmpty() ? 0 : digits.toLongLong();
    return value.negative ? -magnitude : magnitude;
}

std::optional<QString> textOf(const db::Recordset& rs, const QString& column)
{
    if (!rs.hasField(column) || rs.isNull(column))
        return std::nullopt;
    return rs.text(column);
}

Message box(const QString& text, MsgIcon icon)
{
    Message message;
    message.text = text;
    message.icon = icon;
    return message;
}

// What the columns can hold, said in the fields' words: the save would fail
// on it after the question. The stored password is three characters longer
// than the typed one.
struct Refusal {
    Message message;
    QString column;
};

// A text whose start (blanks skipped) is a number: "21a" is, "abc" is not.
bool startsWithNumber(const QString& text)
{
    QString compact = text;
    compact.remove(u' ');
    qsizetype i = compact.startsWith(u'-') || compact.startsWith(u'+') ? 1 : 0;
    if (i < compact.size() && compact.at(i) == u'.')
        ++i;
    return i < compact.size() && compact.at(i) >= u'0' && compact.at(i) <= u'9';
}

std::optional<Refusal> limitBox(const ConfigForm& form)
{
    // Blank or 0 is no port, and saves as 0 (a Null port is written as 0 at
    // every session start); letters alone are no port number.
    const bool keptPort = form.kept.contains(u"FTP_Porta"_s);
    const bool letters = !isBlank(form.FTP_Porta) && !startsWithNumber(form.FTP_Porta);
    const std::optional<Decimal> number = leadingWhole(form.FTP_Porta);
    if (!keptPort && !letters && !number) {
        return Refusal{box(u"A Porta de FTP "_s + form.FTP_Porta + u" não é válida. "_s + decimal::wholeNumberText(),
                           MsgIcon::Exclamation),
                       u"FTP_Porta"_s};
    }
    const std::optional<qint64> port = number ? wholeNumber(*number) : std::nullopt;
    if (!keptPort && (letters || !port || *port < 0 || *port > std::numeric_limits<qint16>::max())) {
        return Refusal{box(u"A Porta de FTP tem de ser um número de 1 a %1 (0 ou em branco: sem porta)."_s.arg(
                               std::numeric_limits<qint16>::max()),
                           MsgIcon::Exclamation),
                       u"FTP_Porta"_s};
    }
    const struct {
        const QString* text;
        const char16_t* column;
        const char16_t* field;
        int added;
    } texts[] = {
        {&form.FTP_Servidor, u"FTP_Servidor", u"O Servidor de FTP", 0},
        {&form.FTP_Login, u"FTP_Login", u"O Utilizador de FTP", 0},
        {&form.FTP_Password, u"FTP_Password", u"A Password de FTP", 3},
        {&form.FTP_PathRead, u"FTP_PathRead", u"O Caminho de Leitura", 0},
        {&form.FTP_PathWrite, u"FTP_PathWrite", u"O Caminho de Escrita", 0},
        {&form.ZIP_Password, u"ZIP_Password", u"A Password do Ficheiro ZIP", 3},
        {&form.Pais, u"Pais", u"O País", 0},
        {&form.CodigoFonteDados, u"CodigoFonteDados", u"O Código da Fonte de Dados", 0},
        {&form.HoraIni, u"HoraIni", u"A Hora Inicial", 0},
        {&form.HoraFim, u"HoraFim", u"A Hora Final", 0},
    };
    for (const auto& t : texts) {
        const std::optional<int> length = columns::textLength(configColumns(), QStringView(t.column));
        if (!length || t.text->isEmpty() || t.text->size() + t.added <= *length
            || form.kept.contains(QString::fromUtf16(t.column)))
            continue;
        return Refusal{
            box(u"%1 pode ter no máximo %2 caracteres."_s.arg(QString::fromUtf16(t.field)).arg(*length - t.added),
                MsgIcon::Exclamation),
            QString::fromUtf16(t.column)};
    }
    return std::nullopt;
}

// The columns the window writes, less those in `kept`, with their values;
// the passwords in their stored form.
db::DbResult<> columnValues(const ConfigForm& form, const QStringList& kept, db::ColumnValues& values)
{
    if (!kept.contains(u"FTP_Porta"_s)) {
        const std::optional<Decimal> number = leadingWhole(form.FTP_Porta);
        if (!number) {
            const RaisedError mismatch = RaisedError::typeMismatch();
            return db::DbError{mismatch.number(), mismatch.description()};
        }
        const std::optional<qint64> port = wholeNumber(*number);
        if (!port)
            return columns::checkSmallint(u"FTP_Porta"_s, std::numeric_limits<qint64>::max());
        if (db::DbResult<> e = columns::checkSmallint(u"FTP_Porta"_s, *port); !e.ok())
            return e;
        values.append({u"FTP_Porta"_s, QVariant::fromValue<qint16>(static_cast<qint16>(*port))});
    }

    QString ftpPassword = form.FTP_Password;
    QString zipPassword = form.ZIP_Password;
    const std::pair<QString, QString> texts[] = {
        {u"FTP_Servidor"_s, notNull(form.FTP_Servidor)},
        {u"FTP_Login"_s, notNull(form.FTP_Login)},
        {u"FTP_Password"_s, notNull(KEL::CodificaPassword(ftpPassword))},
        {u"FTP_PathRead"_s, notNull(form.FTP_PathRead)},
        {u"FTP_PathWrite"_s, notNull(form.FTP_PathWrite)},
        {u"ZIP_Password"_s, notNull(KEL::CodificaPassword(zipPassword))},
        {u"Pais"_s, notNull(form.Pais)},
        {u"CodigoFonteDados"_s, notNull(form.CodigoFonteDados)},
        {u"DataControlo"_s, notNull(gQDiv().PData(form.DataControlo))},
        {u"HoraIni"_s, notNull(form.HoraIni)},
        {u"HoraFim"_s, notNull(form.HoraFim)},
    };
    for (const auto& [column, value] : texts) {
        if (kept.contains(column))
            continue;
        db::DbResult<QString> fits = columns::checkFits(configColumns(), column, value);
        if (!fits.ok())
            return fits.error();
        values.append({column, std::move(fits).value()});
    }
    if (!kept.contains(u"FTP_Passivo"_s))
        values.append({u"FTP_Passivo"_s, QVariant::fromValue<qint16>(form.FTP_Passivo ? 1 : 0)});
    return {};
}

} // namespace

db::DbResult<std::optional<StoredConfig>> readConfig(db::Connection& connection)
{
    db::Recordset rs = connection.select(kSelect);
    if (!rs.isOpen() || rs.failed())
        return rs.error();
    if (rs.eof())
        return std::optional<StoredConfig>();
    StoredConfig row;
    row.FTP_Servidor = textOf(rs, u"FTP_Servidor"_s);
    row.FTP_Login = textOf(rs, u"FTP_Login"_s);
    if (const std::optional<QString> stored = textOf(rs, u"FTP_Password"_s))
        row.FTP_Password = KEL::DescodificaPassword(*stored);
    row.FTP_PathRead = textOf(rs, u"FTP_PathRead"_s);
    row.FTP_PathWrite = textOf(rs, u"FTP_PathWrite"_s);
    if (const std::optional<QString> passive = textOf(rs, u"FTP_Passivo"_s)) {
        // A check box takes 0 or 1; anything else leaves it as designed.
        const QString value = text::trimBlanks(*passive);
        if (value == u"0"_s || value == u"1"_s)
            row.FTP_Passivo = value == u"1"_s;
    }
    row.FTP_Porta = textOf(rs, u"FTP_Porta"_s);
    if (const std::optional<QString> stored = textOf(rs, u"ZIP_Password"_s))
        row.ZIP_Password = KEL::DescodificaPassword(*stored);
    row.Pais = textOf(rs, u"Pais"_s);
    row.CodigoFonteDados = textOf(rs, u"CodigoFonteDados"_s);
    if (const std::optional<QString> date = textOf(rs, u"DataControlo"_s))
        row.DataControlo = gQDiv().GData(*date);
    row.HoraIni = textOf(rs, u"HoraIni"_s);
    row.HoraFim = textOf(rs, u"HoraFim"_s);
    if (const std::optional<QString> date = textOf(rs, u"DataUltimaExportacao"_s))
        row.DataUltimaExportacao = lastExportShown(*date);
    // A value the driver could not read would show as an empty field.
    if (rs.failed())
        return rs.error();
    rs.close();
    return std::optional<StoredConfig>(std::move(row));
}

ConfigDefaults configDefaults()
{
    const QString app = settings::applicationName();
    const QString section = QString::fromUtf16(kDefaultsSection);
    return {settings::get(app, section, QString::fromUtf16(kDefaultFtpHostKey), QString::fromUtf16(kShippedFtpHost)),
            u"22"_s,
            settings::get(app, section, QString::fromUtf16(kDefaultZipPasswordKey),
                          QString::fromUtf16(kShippedZipPassword)),
            u"pt"_s,
            u"05:00"_s,
            u"18:00"_s};
}

SaveChecks checkForSave(const ConfigForm& form)
{
    SaveChecks checks;
    bool hasYear = false;
    if (!isBlank(form.DataControlo)) {
        if (!form.kept.contains(u"DataControlo"_s) && !dates::readDate(form.DataControlo)) {
            const RaisedError mismatch = RaisedError::typeMismatch();
            checks.failure = db::DbError{mismatch.number(), mismatch.description()};
            return checks;
        }
        hasYear = true;
    }

    const std::pair<const QString*, const char16_t*> required[] = {
        {&form.FTP_Servidor, u"Não definiu o Servidor de FTP!"},
        {&form.FTP_Login, u"Não definiu o Utilizador de FTP!"},
        {&form.Pais, u"Não definiu o País!"},
        {&form.CodigoFonteDados, u"Não definiu o Código da Fonte de Dados!"},
    };
    for (const auto& [field, text] : required) {
        if (isBlank(*field)) {
            checks.boxes.push_back(box(QString::fromUtf16(text), MsgIcon::Exclamation));
            return checks;
        }
    }
    if (!hasYear) {
        checks.boxes.push_back(box(u"Não definiu a Data de Controlo.\r\n"
                                   u"Note que poderão ser solicitados dados referente a datas anteriores\r\n"
                                   u"e não coincidirem com os dados já exportados."_s,
                                   MsgIcon::Information));
    }
    if (isBlank(form.HoraIni)) {
        checks.boxes.push_back(box(u"Não definiu a Hora Inicial!"_s, MsgIcon::Information));
        return checks;
    }
    if (isBlank(form.HoraFim)) {
        checks.boxes.push_back(box(u"Não definiu a Hora Final!"_s, MsgIcon::Information));
        return checks;
    }
    if (sameHour(form.HoraIni, form.HoraFim)
        && !(form.kept.contains(u"HoraIni"_s) && form.kept.contains(u"HoraFim"_s))) {
        checks.boxes.push_back(
            box(u"A Hora Inicial / Final do Processo não podem ser iguais."_s, MsgIcon::Information));
        return checks;
    }
    if (std::optional<Refusal> limit = limitBox(form)) {
        checks.boxes.push_back(limit->message);
        checks.refusedColumn = limit->column;
        return checks;
    }
    checks.proceed = true;
    return checks;
}

db::DbResult<> saveConfig(db::Connection& connection, const ConfigForm& form)
{
    db::ColumnValues values;
    if (db::DbResult<> e = columnValues(form, form.kept, values); !e.ok())
        return e;

    db::Recordset rs = connection.select(kSelect);
    if (!rs.isOpen() || rs.failed())
        return rs.error();
    const QString table = QString::fromUtf16(kTable);
    if (rs.eof()) {
        rs.close();
        // A new row takes every field, kept or not: the row shown went meanwhile.
        values.clear();
        if (db::DbResult<> e = columnValues(form, {}, values); !e.ok())
            return e;
        values.append({u"DiasComparacao"_s, QVariant::fromValue(kDiasComparacao)});
        if (!connection.insertRow(table, values))
            return connection.lastError();
        return {};
    }

    const QVariant number = rs.value(u"NumRegisto"_s);
    const QVariant days = rs.value(u"DiasComparacao"_s);
    rs.close();
    if (days.isNull() || days.toInt() == 0)
        values.append({u"DiasComparacao"_s, QVariant::fromValue(kDiasComparacao)});
    // Nothing changed: the row stands as it is.
    if (values.isEmpty())
        return {};
    int rows = 0;
    if (!connection.updateRows(table, values, u"NumRegisto=?"_s, {number}, &rows))
        return connection.lastError();
    if (rows == 0)
        return kRowGone;
    return {};
}

db::DbResult<> deleteConfig(db::Connection& connection)
{
    if (!connection.execute(u"Delete from LUMIVART_Config"_s))
        return connection.lastError();
    return {};
}

QString portText(const QString& typed)
{
    // Letters would read as 0, "no port": they stay for the save to refuse,
    // as do a fraction and a comma meant as the decimal point.
    const std::optional<Decimal> number = leadingWhole(typed);
    if (isBlank(typed) || !startsWithNumber(typed) || !number)
        return typed;
    QString text = decimal::writeFixed(*number, 0, false);
    text.chop(1);  // the point writeFixed always writes
    return text;
}

QString lastExportShown(const QString& stored)
{
    const QString shown = gQDiv().GData(stored);
    if (isBlank(shown))
        return shown;
    const std::optional<QDate> date = dates::readDate(shown);
    return date ? dates::shownText(date->addDays(-1)) : shown;
}

} // namespace lv::config
