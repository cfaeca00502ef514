/*
 * Tests the lv::PelkErp checks on taxpayer numbers, VAT tables and zones, numbering order and the
 * per-movement-type counter, against the demo company of the ErpCompany fixture. Each test seeds
 * rows with run(), walks a table of cases through one check, and compares the result with what a
 * ScopedRecordingMessageSink caught: how many boxes, and their title, icon and text. The sink is
 * built inside each loop pass, so its count covers that case alone. The last test calls
 * ActTabTipoMov from two threads on separate connections, kept in step by a std::barrier, to show
 * that concurrent raises keep the higher number.
 */
#include "erp_rules/PelkErp.h"

#include "ErpCompany.h"
#include "platform/RecordingMessageSink.h"
#include "platform/db/Recordset.h"
#include "toolkit/MainConnection.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <array>
#include <barrier>
#include <random>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Checks = lv::test::ErpCompany;

using lv::test::cellOf;

// The taxpayer numbers' check digit from its public definition: the first
// eight digits weighted 9 down to 2, the check digit 11 minus the sum modulo
// 11, 10 and 11 written as 0.
bool validTaxpayerNumber(const std::string& n)
{
    // Anything but exactly nine ASCII digits fails before the sum, so an empty string or a
    // prefixed "PT..." number is rejected here.
    if (n.size() != 9 || n.find_first_not_of("0123456789") != std::string::npos)
        return false;
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += (n[i] - '0') * (9 - i);
    // Worked for 501234560: 5·9+0·8+1·7+2·6+3·5+4·4+5·3+6·2 = 122, 122 % 11 = 1, and 11 − 1 = 10,
    // which is written as 0 and equals the last digit, so the number passes.
    const int check = 11 - sum % 11;
    return (check >= 10 ? 0 : check) == n[8] - '0';
}

TEST_F(Checks, TheDemoTaxpayerNumbersAreWellFormedDigits)
{
    // The demo's numbers must pass the public check digit and hold digits only.
    lv::db::Recordset rs = gConnLocal().select(
        u"select Contribuinte from Clientes union all select Contribuinte from Fornece"_s);
    // seen grows in the for header, once per row, and backs the final check that the select found
    // any rows at all.
    int seen = 0;
    const lv::PelkErp pelk;
    for (; !rs.eof(); rs.moveNext(), ++seen) {
        const QString n = rs.text(u"Contribuinte"_s);
        SCOPED_TRACE(n.toStdString());
        EXPECT_TRUE(validTaxpayerNumber(n.toStdString()));
        // With false as the second argument the letter check returns its verdict without a box.
        EXPECT_FALSE(pelk.VerContribuinteComLetras(n, false));
    }
    // Without this, an empty union would leave the loop asserting nothing and the test would pass.
    EXPECT_GT(seen, 10);
}

TEST_F(Checks, ANumberWithAnythingButDigitsIsWarnedAbout)
{
    // show asks the check to put up a box, and letters is the expected return. The empty number
    // counts as having no letters, and "501.234.560" with show false returns true silently.
    const struct {
        const char* number;
        bool show;
        bool letters;
    } cases[] = {
        {"", true, false},          {"501234560", true, false}, {"PT501234560", true, true},
        {"501 234 560", true, true}, {"501.234.560", false, true}, {"-5", true, true},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        lv::ScopedRecordingMessageSink sink;
        EXPECT_EQ(pelk.VerContribuinteComLetras(QString::fromUtf8(c.number), c.show), c.letters);
        // A box appears only when letters were found and show was asked; ASSERT_EQ ends the whole
        // test at the first case that breaks this.
        ASSERT_EQ(sink.count(), c.letters && c.show ? 1 : 0);
        if (sink.count() == 1) {
            EXPECT_EQ(sink.last().title, u"AVISO"_s);
            EXPECT_EQ(sink.last().icon, lv::MsgIcon::Exclamation);
            EXPECT_EQ(sink.last().text,
                      u"Este Contribuinte contém caracteres não numéricos!\r\n\r\nCondições a evitar na composição "
                      u"do Contribuinte:\r\n   - Prefixo do país;\r\n   - Espaços e letras;\r\n\r\nEm resumo, digite "
                      u"apenas o contribuinte Oficial."_s);
        }
    }
}

TEST_F(Checks, ATaxpayerNumberAlreadyUsedByAnotherEntityIsReported)
{
    // The stored numbers carry dots, a country prefix and the LIKE metacharacters %, _ and [, to
    // see how the search treats each.
    run(u"insert into Clientes (Codigo, Descricao, Contribuinte) values "
        u"('X1', 'Pontos', '123.456.789'), ('X2', 'Prefixo', 'PT987654321'), ('X3', 'Curinga', '55%5_5[5')"_s);
    run(u"insert into Fornece (Codigo, Descricao, Contribuinte) values ('Y1', 'Fornecedor', '111222333')"_s);
    // As the cases show, C and cliente search Clientes, F and f search Fornece, and X finds
    // nothing. ignore leaves out one Codigo. A typed 123456789 finds the stored 123.456.789, typed
    // leading spaces are dropped, and a typed number matches a stored one that starts with it, so
    // 11122233 finds 111222333.
    const struct {
        const char* kind;
        const char* ignore;
        const char* number;
        const char* shown;  // "" for no box
    } cases[] = {
        {"C", "", "123456789", "Pontos (X1) - 123.456.789"},
        {"cliente", "", "  123456789", "Pontos (X1) - 123.456.789"},
        {"C", "X1", "123456789", ""},
        {"C", "", "987654321", ""},          // a prefix before the first character never matches
        {"F", "", "111222333", "Fornecedor (Y1) - 111222333"},
        {"f", "", "11122233", "Fornecedor (Y1) - 111222333"},  // further digits after it match
        {"X", "", "111222333", ""},
        {"C", "", "   ", ""},
        {"C", "", "9%", ""},                 // "%" is a character, not a wildcard
        {"C", "", "55%5_5[5", "Curinga (X3) - 55%5_5[5"},
        {"C", "", "55%5_5[6", ""},           // "_" and "[" are characters too
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "/" + c.number);
        lv::ScopedRecordingMessageSink sink;
        // Every case expects an invalid QVariant back, duplicate or not, so a duplicate shows only
        // through the box.
        EXPECT_FALSE(pelk.VerContribuinte(QString::fromUtf8(c.kind), QString::fromUtf8(c.ignore),
                                          QString::fromUtf8(c.number))
                         .isValid());
        const QString shown = QString::fromUtf8(c.shown);
        ASSERT_EQ(sink.count(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty()) {
            // The box names the entity as Descricao (Codigo) - stored number, keeping the stored
            // punctuation, e.g. "Pontos (X1) - 123.456.789" for a typed 123456789.
            EXPECT_EQ(sink.last().text, u"Já existe uma entidade com este contribuinte!\r\n"_s + shown);
            EXPECT_EQ(sink.last().title, u"A V I S O"_s);
            EXPECT_EQ(sink.last().icon, lv::MsgIcon::Information);
        }
    }
}

TEST_F(Checks, ADocumentKeepsWithinFourVatTables)
{
    // Document 50 holds three tables, 51 four, 52 five.
    run(u"insert into MovProduto (Tipo, Numero, Ano, Terceiro, CliFor, utilizador, IvaTabela) values "
        u"('FT',50,2026,'9','C','01','2'), ('FT',50,2026,'9','C','01','3'), ('FT',50,2026,'9','C','01','4'),"
        u"('FT',51,2026,'9','C','01','1'), ('FT',51,2026,'9','C','01','2'), ('FT',51,2026,'9','C','01','3'),"
        u"('FT',51,2026,'9','C','01','iv'),"
        u"('FT',52,2026,'9','C','01','1'), ('FT',52,2026,'9','C','01','2'), ('FT',52,2026,'9','C','01','3'),"
        u"('FT',52,2026,'9','C','01','4'), ('FT',52,2026,'9','C','01','5')"_s);
    // Document 50 holds 2, 3 and 4, so adding 13 makes four and is accepted. Document 51 holds 1,
    // 2, 3 and iv, so a new 4 would be a fifth and is refused, while 3, iv or a blank add nothing.
    // User 02 owns none of the rows, so 4 passes for that user. Document 52 already holds five, so
    // even a table it has, or a blank, is refused.
    const struct {
        const char* number;
        const char* table;
        const char* user;
        bool accepted;
    } cases[] = {
        {"50", "13", "01", true}, {"51", "4", "01", false}, {"51", "3", "01", true},
        {"51", "iv", "01", true}, {"51", "", "01", true},   {"51", "4", "02", true},
        {"52", "1", "01", false}, {"52", "", "01", false},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " + " + c.table);
        QString table = QString::fromUtf8(c.table);
        lv::db::Connection* conn = nullptr;
        // CliFor is passed as "Cliente" while the rows store 'C'; the 51+4 refusal shows those
        // rows are still found. conn goes in null.
        EXPECT_EQ(pelk.Ver_4_Ivas_MovProduto_bln(table, u"FT"_s, QString::fromUtf8(c.number), u"2026"_s, u"9"_s,
                                                 u"Cliente"_s, QString::fromUtf8(c.user), conn),
                  c.accepted);
        // The table argument is uppercased in place; "iv" comes back as "IV" and is still taken as
        // document 51's stored 'iv', since 51+iv is accepted.
        EXPECT_EQ(table, QString::fromUtf8(c.table).toUpper());
        // A null connection pointer comes back filled in with the main connection.
        EXPECT_EQ(conn, &gConnLocal());
    }

    run(u"insert into MovProduto (Tipo, Numero, Ano, Terceiro, CliFor, utilizador, IvaTabela) values "
        u"('FT',53,2026,'9','C','01',null)"_s);
    QString table = u"4"_s;
    // A row whose IvaTabela is Null makes the check raise lv::RaisedError rather than return a
    // verdict.
    EXPECT_THROW(pelk.Ver_4_Ivas_MovProduto_bln(table, u"FT"_s, u"53"_s, u"2026"_s, u"9"_s, u"C"_s, u"01"_s),
                 lv::RaisedError);
    // With the column renamed, the check's query cannot run, and that too surfaces as
    // lv::RaisedError, not as false.
    run(u"alter table MovProduto rename column IvaTabela to IvaTab"_s);
    EXPECT_THROW(pelk.Ver_4_Ivas_MovProduto_bln(table, u"FT"_s, u"50"_s, u"2026"_s, u"9"_s, u"C"_s, u"01"_s),
                 lv::RaisedError);
}

TEST_F(Checks, ADocumentMayNotMixTwoVatZones)
{
    // Tables 4 (PT), 7 (RAM), a blank zone and a Null zone.
    run(u"insert into TabIva (Codigo, Zona) values ('BL', '  '), ('NU', null)"_s);
    run(u"insert into MovProduto (Tipo, Numero, Ano, Terceiro, CliFor, IvaTabela) values "
        u"('FT',60,2026,'9','C','4'), ('FT',60,2026,'9','C','NU'), ('FT',60,2026,'9','C','BL'),"
        u"('FT',61,2026,'9','C','4'), ('FT',61,2026,'9','C','7'), ('FT',62,2026,'9','C','4'),"
        u"('FT',62,2026,'9','C','2')"_s);
    // Document 60 is accepted, so Null and blank zones never count as a second zone. Document 62
    // is accepted, so table 2 shares table 4's zone in the demo. Document 61 is refused only while
    // ControlaIVA_FAF is '1'; '0' or blank turns the check off.
    const struct {
        const char* number;
        const char* control;
        bool accepted;
    } cases[] = {
        {"60", "1", true}, {"61", "1", false}, {"62", "1", true}, {"61", "0", true}, {"61", "", true},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " control " + c.control);
        run(u"update ParamGeral set ControlaIVA_FAF=?"_s, {QString::fromUtf8(c.control)});
        lv::ScopedRecordingMessageSink sink;
        // Users 01 and 99 get the same verdict, so the zone check does not depend on the user; the
        // two calls are why a refusal leaves two boxes.
        for (const QString& user : {u"01"_s, u"99"_s}) {
            EXPECT_EQ(pelk.Ver_Zonas_IVA_MovProduto_bln(u"FT"_s, QString::fromUtf8(c.number), u"2026"_s, u"9"_s,
                                                        u"C"_s, user),
                      c.accepted);
        }
        ASSERT_EQ(sink.count(), c.accepted ? 0 : 2);
        if (!c.accepted) {
            EXPECT_EQ(sink.last().text, u"Estão a ser integrados Ivas de Zonas diferentes. Não pode continuar."_s);
            EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
            EXPECT_EQ(sink.last().title, lv::applicationTitle());
        }
    }
}

TEST_F(Checks, ALowerNumberAfterALaterDocumentIsWarnedAbout)
{
    // User 01's settings ask for this warning, as the closing loop shows by contrast with users 03
    // and 04.
    Sessao().gstrUtilizador = u"01"_s;
    // MovProduto: ES 1 on 2026-01-08. MovCliente: FT 1 on 01-05.
    run(u"insert into MovProduto (Tipo, Numero, Data) values ('SS', 124, '2026-03-01'), ('SS', 10, '2026-03-01'), "
        u"('SS', 5, '2026-02-01'), ('SS', 200, '2026-02-10')"_s);
    run(u"insert into MovCaixa (Tipo, Numero, Data) values ('VD', 7, '2026-02-01')"_s);
    // The check warns when a document of the same type is dated after the given date yet numbered
    // below the given number. SS 124 and SS 10 are both dated 03-01 and below 125, and the box
    // names 124. SS 200 is later but not lower, so it never counts. 00000125 is compared as 125,
    // while A1 is compared as text and is warned about.
    const struct {
        const char* module;
        const char* type;
        const char* number;
        const char* date;
        const char* shown;  // "" when accepted
    } cases[] = {
        // The latest later document is SS 124 on 03-01.
        {"ST", "SS", "125", "2026-01-15", "01-03-2026 ]     Tipo  [ SS ]     Nº  [ 124"},
        {"st", "SS", "00000125", "2026-01-15", "01-03-2026 ]     Tipo  [ SS ]     Nº  [ 124"},
        {"ST", "SS", "124", "2026-01-15", ""},
        {"ST", "SS", "9", "2026-01-15", ""},   // numbers, not texts: 9 is below 124
        {"ST", "SS", "125", "2026-03-01", ""},  // nothing dated after it
        {"ST", "SS", "A1", "2026-01-15", "01-03-2026 ]     Tipo  [ SS ]     Nº  [ 124"},  // texts compared
        {"CX", "VD", "8", "2026-01-15", "01-02-2026 ]     Tipo  [ VD ]     Nº  [ 7"},
        {"ca", "VD", "6", "2026-01-15", ""},
        {"XX", "SS", "999", "2026-01-15", ""},
        {"BA", "SS", "999", "2026-01-15", ""},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.number + " " + c.date);
        lv::ScopedRecordingMessageSink sink;
        const QString shown = QString::fromUtf8(c.shown);
        // The check returns true when it accepts and false when it shows the box, so the result
        // and the box count agree in every case.
        EXPECT_EQ(pelk.Ver_Compara_Numero_Data_bln(QString::fromUtf8(c.module), QString::fromUtf8(c.type),
                                                   QString::fromUtf8(c.number), QString::fromUtf8(c.date)),
                  shown.isEmpty());
        ASSERT_EQ(sink.count(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty()) {
            EXPECT_EQ(sink.last().text,
                      u"Já Existem Documentos com Data Superior e Numeração Inferior!\r\rData  [ "_s + shown + u" ]"_s);
            EXPECT_EQ(sink.last().title, u" A V I S O "_s);
            EXPECT_EQ(sink.last().icon, lv::MsgIcon::Exclamation);
        }
    }

    // User 03 did not ask for the warning; a user without settings neither.
    for (const QString& user : {u"03"_s, u"04"_s}) {
        Sessao().gstrUtilizador = user;
        lv::ScopedRecordingMessageSink sink;
        // Both a user whose settings leave the warning off and a user with no settings get
        // acceptance and no box.
        EXPECT_TRUE(pelk.Ver_Compara_Numero_Data_bln(u"ST"_s, u"SS"_s, u"125"_s, u"2026-01-15"_s));
        EXPECT_TRUE(sink.empty());
    }
}

TEST_F(Checks, MovementTypeNumbersAdvanceAndNeverGoDown)
{
    const lv::PelkErp pelk;
    // 00000123 yields 00000124, padded to eight digits. A lower used number, 00000122, leaves the
    // counter alone, while a higher 124 is stored as given, unpadded. Empty yields 00000001,
    // 99999999 yields 100000000 with no truncation, and 12A yields 00000013. Null makes the
    // next-number call raise, yet 5 is still stored.
    const struct {
        const char* stored;  // nullptr: Null
        const char* next;
        const char* used;
        const char* after;
    } cases[] = {
        {"00000123", "00000124", "00000122", "00000123"},
        {"00000123", "00000124", "124", "124"},
        {"", "00000001", "7", "7"},
        {"99999999", "100000000", "99999999", "99999999"},
        {"12A", "00000013", "13", "13"},
        {nullptr, nullptr, "5", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "Null");
        run(u"update TabTipoMov set ultnumero=? where Codigo='FT'"_s,
            {c.stored ? QVariant(QString::fromUtf8(c.stored)) : QVariant()});
        lv::db::Connection* conn = nullptr;
        if (c.next)
            EXPECT_EQ(pelk.ProximoNumTabTipoMov(u"FT"_s, conn), QString::fromUtf8(c.next));
        else
            EXPECT_THROW(pelk.ProximoNumTabTipoMov(u"FT"_s, conn), lv::RaisedError);
        // ActTabTipoMov returns false in each case, whether or not it raised the stored number, so
        // the test reads the row to see the effect.
        EXPECT_FALSE(pelk.ActTabTipoMov(u"FT"_s, QString::fromUtf8(c.used), conn));
        EXPECT_EQ(cellOf(u"select ultnumero from TabTipoMov where Codigo='FT'"_s), QString::fromUtf8(c.after));
        EXPECT_EQ(conn, &gConnLocal());
    }
    // An unknown movement type gives an empty next number, and the raise writes nothing, as the
    // count of rows holding 77 confirms.
    EXPECT_EQ(pelk.ProximoNumTabTipoMov(u"NOPE"_s), QString());
    EXPECT_FALSE(pelk.ActTabTipoMov(u"NOPE"_s, u"77"_s));
    EXPECT_EQ(cellOf(u"select count(*) from TabTipoMov where ultnumero='77'"_s), u"0"_s);

    // With the main connection closed, asking for the next number raises lv::RaisedError, while
    // raising it only returns false.
    gConnLocal().close();
    EXPECT_THROW(pelk.ProximoNumTabTipoMov(u"FT"_s), lv::RaisedError);
    EXPECT_FALSE(pelk.ActTabTipoMov(u"FT"_s, u"500"_s));
}

// Two connections raise the number at once, round after round, one to a
// higher number than the other: the higher one must stay every time.
TEST_F(Checks, TwoConnectionsRaisingAtOnceKeepTheHigherNumber)
{
    // Starting from 0 keeps every round's numbers above the stored one.
    run(u"update TabTipoMov set ultnumero='0' where Codigo='FT'"_s);
    constexpr int rounds = 60;
    std::barrier sync(2);
    std::array<QString, 2> failures;
    QStringList lost;
    const auto raise = [&](int side) {
        lv::db::Connection conn;
        const bool open = openCompany(conn);
        // A failed open is recorded, but the thread still runs every round and reaches every
        // barrier, so the other thread never waits forever in arrive_and_wait.
        if (!open)
            failures[std::size_t(side)] = conn.lastError().description;
        const lv::PelkErp pelk;
        for (int r = 1; r <= rounds; ++r) {
            // The higher number goes to each side in turn.
            const int higher = 10 * r + 2;
            // Round r sets higher = 10r+2 and gives it to the side where r % 2 == side. For r = 1,
            // side 1 raises to 12 and side 0 to 11; for r = 2, side 0 raises to 22 and side 1 to
            // 21. Each round's lower number is above the last round's higher one, so only the
            // order within a round can lose a raise.
            const int mine = (r % 2 == side) ? higher : higher - 1;
            // The first barrier lines up both raises, the second makes both finish before side 0
            // reads, and the third holds side 1 back from the next raise while side 0 reads.
            sync.arrive_and_wait();
            lv::db::Connection* c = &conn;
            if (open)
                (void)pelk.ActTabTipoMov(u"FT"_s, QString::number(mine), c);
            sync.arrive_and_wait();
            if (side == 0 && open) {
                lv::db::Recordset rs = conn.select(u"select ultnumero from TabTipoMov where Codigo='FT'"_s);
                // A missing row reads as an empty string and is counted as lost.
                const QString stored = rs.eof() ? QString() : rs.value(0).toString();
                if (stored != QString::number(higher))
                    lost << u"%1 instead of %2"_s.arg(stored).arg(higher);
            }
            sync.arrive_and_wait();
        }
    };
    std::thread a(raise, 0);
    std::thread b(raise, 1);
    a.join();
    b.join();
    // Failures are checked first, since a failed open skips every raise and would leave lost
    // empty.
    ASSERT_EQ(failures, (std::array<QString, 2>{}));
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " raises lost, first: " << lost.value(0).toStdString();
    // After 60 rounds the last higher number is 10·60+2 = 602.
    EXPECT_EQ(cellOf(u"select ultnumero from TabTipoMov where Codigo='FT'"_s), QString::number(10 * rounds + 2));
}

} // namespace
