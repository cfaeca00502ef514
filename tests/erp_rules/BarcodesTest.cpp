/*
 * Tests the barcode and payment-reference rules of PelkErp against a company database from the
 * ErpCompany fixture. CodigoBarras_Retorna_NovoCodigoBarras gives each product combination one
 * code and writes it to every matching MovProduto line. The Retorna lookups lead from a code back
 * to the line's fields. The product's Referencia and Lote flags decide which columns form a
 * combination. Further tests cover read-only calls, the ParamGeral switch, two connections
 * creating at once, ParamGeral staying unwritten, and the check digits CheckDigit_MB appends to a
 * reference.
 */
#include "erp_rules/PelkErp.h"

#include "ErpCompany.h"
#include "platform/RecordingMessageSink.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"
#include "toolkit/MainConnection.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QSet>

#include <random>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Barcodes = lv::test::ErpCompany;

using lv::test::cellOf;

// A product, its variant and its batch as the creator takes them.
struct Line {
    QString product;
    QString colour;
    QString size;
    QString batch;
};

// Passes the line's product, colour, size and batch, with fixed values for the other variant
// columns that match the fixture rows. conn receives the connection the call used.
QString codeOf(const lv::PelkErp& pelk, const Line& l, bool readOnly, lv::db::Connection*& conn)
{
    return pelk.CodigoBarras_Retorna_NovoCodigoBarras(l.product, u"V26"_s, u"F"_s, u"REF1"_s, u"M1"_s, l.colour,
                                                      l.size, u""_s, u"F01"_s, l.batch, u"2026-01-01"_s,
                                                      u"2027-01-01"_s, readOnly, conn);
}

// For callers that do not need the connection back.
QString codeOf(const lv::PelkErp& pelk, const Line& l, bool readOnly = false)
{
    lv::db::Connection* conn = nullptr;
    return codeOf(pelk, l, readOnly, conn);
}

class BarcodeLines : public Barcodes {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first, so the tables exist before these rows are added.
        Barcodes::SetUp();
        // PN neither, PR by reference, PL by batch.
        run(u"insert into Produtos (Codigo, Referencia, Lote) values ('PN',0,0), ('PR',1,0), ('PL',0,1), "
            u"('PX',null,null)"_s);
        // Blanks every existing code so that each line starts without one.
        run(u"update MovProduto set CodigoBarras=''"_s);
        const QString insert = u"insert into MovProduto (Codigo, estacao, sexo, referencia, modelo, cor, tamanho, "
                               u"comprimento, fornece, Lote, DataFabrico, DataValidade, CodigoBarras) values "_s;
        // Matches the fixed values codeOf passes; only colour, size, batch and code vary per row.
        const QString variant = u"'V26','F','REF1','M1',?,?,'','F01',?,'2026-01-01','2027-01-01',?)"_s;
        for (const auto& [product, colour, size, batch, code] :
             {std::tuple{"PN", "AZ", "M", "L1", ""}, {"PN", "VM", "L", "L2", ""}, {"PR", "AZ", "M", "L1", ""},
              {"PR", "AZ", "M", "L2", ""}, {"PR", "VM", "M", "L1", ""}, {"PL", "AZ", "M", "L1", ""},
              {"PL", "VM", "L", "L1", ""}, {"PL", "AZ", "M", "L2", ""}})
            run(insert + u"('"_s + QString::fromLatin1(product) + u"',"_s + variant,
                {QString::fromLatin1(colour), QString::fromLatin1(size), QString::fromLatin1(batch),
                 QString::fromLatin1(code)});
        // One PL line gets a Null code instead of an empty one, to show that Null is filled too.
        run(u"update MovProduto set CodigoBarras=null where Codigo='PL' and cor='VM'"_s);
    }
};

TEST_F(BarcodeLines, EachCombinationGetsOneCodeNumberedFromTheHighest)
{
    const lv::PelkErp pelk;
    // PN takes one code for any line, PR one per colour and size whatever the batch, and PL one
    // per batch whatever the colour. Codes go up by one, from 654321000000001 to 005, in the order
    // the combinations are first met.
    const struct {
        Line line;
        const char* code;
    } cases[] = {
        {{u"PN"_s, u"AZ"_s, u"M"_s, u"L1"_s}, "654321000000001"},
        {{u"PN"_s, u"VM"_s, u"X"_s, u"L9"_s}, "654321000000001"},  // one code whatever the variant
        {{u"PR"_s, u"AZ"_s, u"M"_s, u"L1"_s}, "654321000000002"},
        {{u"PR"_s, u"AZ"_s, u"M"_s, u"L2"_s}, "654321000000002"},  // the batch is no part of it
        {{u"PR"_s, u"VM"_s, u"M"_s, u"L1"_s}, "654321000000003"},
        {{u"PR"_s, u"VM"_s, u"XL"_s, u"L1"_s}, ""},                // no line of that variant
        {{u"PL"_s, u"AZ"_s, u"M"_s, u"L1"_s}, "654321000000004"},
        {{u"PL"_s, u"VM"_s, u"L"_s, u"L1"_s}, "654321000000004"},  // a Null code is filled too
        {{u"PL"_s, u"AZ"_s, u"M"_s, u"L2"_s}, "654321000000005"},
        {{u"NOPE"_s, u"AZ"_s, u"M"_s, u"L1"_s}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.line.product + u'/' + c.line.colour + u'/' + c.line.size + u'/' + c.line.batch).toStdString());
        lv::db::Connection* conn = nullptr;
        EXPECT_EQ(codeOf(pelk, c.line, false, conn), QString::fromLatin1(c.code));
        // With no connection passed in, the out-parameter returns the main local connection.
        EXPECT_EQ(conn, &gConnLocal());
        // A read-only call after creation finds the same code.
        EXPECT_EQ(codeOf(pelk, c.line, true), QString::fromLatin1(c.code));
    }
    // Eight lines have codes: both PN lines, the three PR lines and the three PL lines.
    EXPECT_EQ(cellOf(u"select count(*) from MovProduto where CodigoBarras like '654321%'"_s), u"8"_s);
    // Both PL lines of batch L1 share 004, including the one that held Null.
    EXPECT_EQ(cellOf(u"select count(*) from MovProduto where CodigoBarras='654321000000004'"_s), u"2"_s);

    // A highest code that is no plain number of the usual width.
    run(u"insert into MovProduto (Codigo, CodigoBarras) values ('PN', '9999999999999999')"_s);
    run(u"insert into Produtos (Codigo, Referencia, Lote) values ('PY',0,0)"_s);
    run(u"insert into MovProduto (Codigo, CodigoBarras) values ('PY', '')"_s);
    // With 9999999999999999 as the highest, the next code is that number plus one: 17 digits, not
    // held to the usual width.
    EXPECT_EQ(codeOf(pelk, {u"PY"_s, {}, {}, {}}), u"10000000000000000"_s);
}

TEST_F(BarcodeLines, ReadingOnlyOrSwitchedOffWritesNothing)
{
    const lv::PelkErp pelk;
    // Before any code exists, a read-only call finds nothing and writes nothing.
    EXPECT_EQ(codeOf(pelk, {u"PN"_s, u"AZ"_s, u"M"_s, u"L1"_s}, true), QString());
    EXPECT_EQ(cellOf(u"select count(*) from MovProduto where CodigoBarras<>''"_s), u"0"_s);

    const QString code = codeOf(pelk, {u"PN"_s, u"AZ"_s, u"M"_s, u"L1"_s});
    ASSERT_EQ(code, u"654321000000001"_s);
    // The values 0, empty and Null in ParamGeral.CodigoBarras each switch barcodes off.
    for (const QVariant& value : {QVariant(u"0"_s), QVariant(u""_s), QVariant()}) {
        SCOPED_TRACE(value.toString().toStdString());
        run(u"update ParamGeral set CodigoBarras=?"_s, {value});
        // While switched off, creation returns empty, lookups find nothing, and the out-parameters
        // keep their earlier values.
        EXPECT_EQ(codeOf(pelk, {u"PR"_s, u"AZ"_s, u"M"_s, u"L1"_s}), QString());
        EXPECT_EQ(pelk.CodigoBarras_Retorna_CodigoProduto(code), QString());
        QString product = u"kept"_s;
        QString s;
        EXPECT_FALSE(pelk.CodigoBarras_Retorna_Referencias(code, product, s, s, s, s, s, s, s, s, s, s, s));
        EXPECT_EQ(product, u"kept"_s);
    }
    // Only the two PN lines coded before switching off hold codes.
    EXPECT_EQ(cellOf(u"select count(*) from MovProduto where CodigoBarras<>''"_s), u"2"_s);
}

TEST_F(BarcodeLines, ABarcodeLeadsBackToItsProductVariantAndBatch)
{
    const lv::PelkErp pelk;
    const QString code = codeOf(pelk, {u"PL"_s, u"AZ"_s, u"M"_s, u"L2"_s});
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(pelk.CodigoBarras_Retorna_CodigoProduto(code), u"PL"_s);
    std::array<QString, 12> out;
    ASSERT_TRUE(pelk.CodigoBarras_Retorna_Referencias(code, out[0], out[1], out[2], out[3], out[4], out[5], out[6],
                                                      out[7], out[8], out[9], out[10], out[11]));
    const std::array<QString, 12> expected = {u"PL"_s, u"V26"_s, u"F"_s,   u"REF1"_s, u"M1"_s,         u"AZ"_s,
                                              u"M"_s,  u""_s,    u"F01"_s, u"L2"_s,   u"2026-01-01"_s, u"2027-01-01"_s};
    // All twelve fields come back in the order they were passed to creation.
    EXPECT_EQ(out, expected);

    // Blank and unknown barcodes find nothing, although lines without a code exist.
    for (const QString& none : {u""_s, u"   "_s, u"654321999999999"_s}) {
        SCOPED_TRACE(none.toStdString());
        EXPECT_EQ(pelk.CodigoBarras_Retorna_CodigoProduto(none), QString());
        QString product = u"kept"_s;
        EXPECT_FALSE(pelk.CodigoBarras_Retorna_Referencias(none, product, out[1], out[2], out[3], out[4], out[5],
                                                           out[6], out[7], out[8], out[9], out[10], out[11]));
        EXPECT_EQ(product, u"kept"_s);
    }

    // A found line with a Null column raises; so does a missing table.
    run(u"insert into MovProduto (Codigo, estacao, CodigoBarras) values (null, null, '777')"_s);
    EXPECT_THROW(pelk.CodigoBarras_Retorna_CodigoProduto(u"777"_s), lv::RaisedError);
    EXPECT_THROW(pelk.CodigoBarras_Retorna_Referencias(u"777"_s, out[0], out[1], out[2], out[3], out[4], out[5],
                                                       out[6], out[7], out[8], out[9], out[10], out[11]),
                 lv::RaisedError);
    // Renaming the table makes creation fail with a raised error rather than return empty.
    run(u"alter table MovProduto rename to MovProdutoAntigo"_s);
    EXPECT_THROW(codeOf(pelk, {u"PN"_s, u"AZ"_s, u"M"_s, u"L1"_s}), lv::RaisedError);
}

TEST_F(BarcodeLines, TwoConnectionsCreatingAtOnceNeverShareACode)
{
    // Each connection creates codes for products of its own; a code given to
    // two combinations would show as a code on lines of two products.
    constexpr int perSide = 25;
    // One product per side and index, each with one uncoded line.
    for (int i = 0; i < perSide; ++i) {
        for (const char side : {'A', 'B'}) {
            const QString product = u"C%1%2"_s.arg(side).arg(i);
            run(u"insert into Produtos (Codigo, Referencia, Lote) values (?,0,0)"_s, {product});
            run(u"insert into MovProduto (Codigo, CodigoBarras) values (?, '')"_s, {product});
        }
    }
    std::array<QStringList, 2> codes;
    std::array<QString, 2> failures;
    // Each thread opens its own connection to the company. An open failure or raised error is
    // stored per side rather than thrown across the thread.
    const auto create = [&](int side) {
        lv::db::Connection conn;
        if (!openCompany(conn)) {
            failures[std::size_t(side)] = conn.lastError().description;
            return;
        }
        const lv::PelkErp pelk;
        try {
            for (int i = 0; i < perSide; ++i) {
                lv::db::Connection* c = &conn;
                codes[std::size_t(side)].append(
                    codeOf(pelk, {u"C%1%2"_s.arg(QChar(u'A' + side)).arg(i), {}, {}, {}}, false, c));
            }
        } catch (const lv::RaisedError& e) {
            failures[std::size_t(side)] = e.description();
        }
    };
    std::thread a(create, 0);
    std::thread b(create, 1);
    a.join();
    b.join();
    // Comparing with an array of empty strings shows that neither side failed.
    ASSERT_EQ(failures, (std::array<QString, 2>{}));
    QSet<QString> distinct;
    for (const QStringList& side : codes) {
        for (const QString& code : side) {
            EXPECT_FALSE(code.isEmpty());
            distinct.insert(code);
        }
    }
    // Fifty distinct codes for fifty products, so no code was handed out twice.
    EXPECT_EQ(distinct.size(), 2 * perSide);
    // Every product's line holds a code.
    EXPECT_EQ(cellOf(u"select count(distinct Codigo) from MovProduto where CodigoBarras<>''"_s),
              QString::number(2 * perSide));
}

// The lock that keeps two creators apart writes nothing to the ERP's rows:
// an update trigger on ParamGeral stays silent.
TEST_F(BarcodeLines, CreatingACodeWritesNothingToParamGeral)
{
    // An audit table that the trigger below fills on any update of ParamGeral.
    run(u"create table Escritas (Quando text)"_s);
    run(u"create trigger ParamGeralEscrita after update on ParamGeral begin insert into Escritas values "
        u"(datetime('now')); end"_s);
    const lv::PelkErp pelk;
    EXPECT_EQ(codeOf(pelk, {u"PN"_s, u"AZ"_s, u"M"_s, u"L1"_s}), u"654321000000001"_s);
    EXPECT_EQ(codeOf(pelk, {u"PR"_s, u"AZ"_s, u"M"_s, u"L1"_s}), u"654321000000002"_s);
    // Zero rows, so neither creation updated ParamGeral.
    EXPECT_EQ(cellOf(u"select count(*) from Escritas"_s), u"0"_s);
    // The connection is back in autocommit, so creation left no transaction open.
    EXPECT_TRUE(lv::db::inAutocommit(gConnLocal().database()));
}

// The MOD 97-10 check digits, from the standard's own definition: 98 minus
// the remainder modulo 97 of the 22-digit number made of the data (entity,
// reference, amount) filled with "0" on the right, where the check digits go.
QString mod97Check(const QString& digits)
{
    // Taking the remainder digit by digit keeps the value small, since the 22-digit number would
    // not fit an int.
    int remainder = 0;
    // leftJustified pads on the right with zeros up to 22 digits; the two padded zeros stand where
    // the check digits go.
    for (const QChar c : digits.leftJustified(22, u'0'))
        remainder = (remainder * 10 + c.digitValue()) % 97;
    // Remainders 0 to 96 give check digits 98 down to 2, always written as two digits.
    return u"%1"_s.arg(98 - remainder, 2, 10, QChar(u'0'));
}

TEST_F(Barcodes, PaymentReferencesCarryTheMod97CheckDigits)
{
    const lv::PelkErp pelk;
    // The reference is the document's last seven characters, and the amount part is the amount in
    // whole cents over eight digits, so 12.25 gives 00001225. For 0.1234 the part is 00000012,
    // dropping what lies below a cent.
    const struct {
        const char* document;
        const char* amount;
        const char* amountPart;
    } cases[] = {
        {"FT 2026/1234567", "12.25", "00001225"}, {"1234567", "12.5", "00001250"},
        {"1234567", "12", "00001200"},            {"1234567", "0.1234", "00000012"},
        {"0000042", "999999.99", "99999999"},     {"123", "0", "00000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " " + c.amount);
        const QString reference = QString::fromLatin1(c.document).right(7);
        const QString result = pelk.CheckDigit_MB(QString::fromLatin1(c.document),
                                                  *lv::Money::parse(QString::fromLatin1(c.amount)));
        // The data is five digits, then the reference, then the amount part. A document shorter
        // than seven characters only has its prefix checked.
        if (reference.size() == 7)
            EXPECT_EQ(result, reference + mod97Check(u"12345"_s + reference + QString::fromLatin1(c.amountPart)));
        else
            EXPECT_TRUE(result.startsWith(reference));
    }
    // A worked result: FT 1234567 for 12.25 gives the reference 1234567 followed by the check
    // digits 67.
    EXPECT_EQ(pelk.CheckDigit_MB(u"FT 1234567"_s, *lv::Money::parse(u"12.25")), u"123456767"_s);
    // A million or more is cut to the first eight characters of its part.
    EXPECT_EQ(pelk.CheckDigit_MB(u"1234567"_s, *lv::Money::parse(u"1234567.89")),
              u"1234567"_s + mod97Check(u"12345"_s + u"1234567"_s + u"12345678"_s));

    // The fixed seed makes the 3000 cases repeat on every run.
    std::mt19937_64 random(97);
    std::uniform_int_distribution<qint64> documents(0, 9'999'999);
    std::uniform_int_distribution<qint64> cents(0, 99'999'999);
    for (int i = 0; i < 3000; ++i) {
        const QString reference = u"%1"_s.arg(documents(random), 7, 10, QChar(u'0'));
        const qint64 amount = cents(random);
        const QString result =
            pelk.CheckDigit_MB(u"DOC"_s + reference, lv::Money::fromUnits(amount * 100 + qint64(i % 100)));
        const QString expected =
            reference + mod97Check(u"12345"_s + reference + u"%1"_s.arg(amount, 8, 10, QChar(u'0')));
        ASSERT_EQ(result, expected) << "amount " << amount;
        const int check = result.right(2).toInt();
        // Every check lies between 02 and 98, as the range of mod97Check allows.
        ASSERT_TRUE(check >= 2 && check <= 98);
    }
}

TEST_F(Barcodes, WithoutAnEntityNumberTheReferenceIsStillComputed)
{
    const lv::PelkErp pelk;
    // With no configuration row there is no entity number to lead the data.
    run(u"delete from AssPubConfig"_s);
    {
        lv::ScopedRecordingMessageSink sink;
        // No entity: the data is the reference and the amount alone.
        EXPECT_EQ(pelk.CheckDigit_MB(u"1234567"_s, *lv::Money::parse(u"12.25")),
                  u"1234567"_s + mod97Check(u"123456700001225"_s));
        // Exactly one critical message names the missing configuration.
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().text, u"Não definiu as Configurações (Nº da Empresa M.B.)"_s);
        EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    }
    // A row with a Null entity number raises no message, and the reference still comes first.
    run(u"insert into AssPubConfig (NumEmpresaSibs) values (null)"_s);
    lv::ScopedRecordingMessageSink sink;
    EXPECT_EQ(pelk.CheckDigit_MB(u"1234567"_s, *lv::Money::parse(u"12.25")).left(7), u"1234567"_s);
    EXPECT_TRUE(sink.empty());
}

} // namespace
