/*
 * Tests the client classification helpers and their table. classify turns a kind, the percentage
 * box text and the ticked movement types into the texts of a list row. splitTypes and joinTypes
 * convert between a type list and its slash-terminated text, and storedPercentage and
 * shownPercentage convert between box text and Money. The store tests use a CompanySession to
 * rewrite and read LUMIVART_ClientesPer and to tick a list's rows from what was read.
 */
#include "export_settings/ClientClassification.h"

#include "CompanySession.h"
#include "platform/db/Connection.h"
#include "toolkit/ListViewModel.h"

#include <QStringList>

#include <array>
#include <ostream>

using namespace Qt::StringLiterals;

namespace lv::classification {
// Googletest finds this printer by argument-dependent lookup, which is why it sits in the type's
// own namespace. Failed comparisons then show each row's four fields.
inline void PrintTo(const StoredClassification& row, std::ostream* os)
{
    *os << "{" << row.codigo.toStdString() << ", " << row.tipoCli.toStdString() << ", \""
        << row.tipoMov.toStdString() << "\", " << row.per.toString().toStdString() << "}";
}
} // namespace lv::classification

namespace {

namespace cls = lv::classification;

lv::Money money(const char* text)
{
    // The parse result is dereferenced without a check, so only text known to parse is passed
    // here.
    return *lv::Money::parse(QString::fromLatin1(text));
}

TEST(ClientClassification, ActualizarGivesAPharmacyItsPercentageOnlyAboveZeroAndAWholesalerOnlyItsTypes)
{
    const struct {
        const char* what;
        cls::Kind kind;
        QString box;
        QStringList types;
        cls::RowClassification row;
    } cases[] = {
        {"pharmacy", cls::Kind::Pharmacy, u"12.50"_s, {u"FT"_s}, {u"Farmácia"_s, u"12.50"_s, u""_s}},
        {"grouped", cls::Kind::Pharmacy, u"1,234.50"_s, {}, {u"Farmácia"_s, u"1,234.50"_s, u""_s}},
        {"zero", cls::Kind::Pharmacy, u"0.00"_s, {}, {u"Farmácia"_s, u" "_s, u""_s}},
        {"negative", cls::Kind::Pharmacy, u"-3.00"_s, {}, {u"Farmácia"_s, u" "_s, u""_s}},
        {"no number", cls::Kind::Pharmacy, u"abc"_s, {}, {u"Farmácia"_s, u" "_s, u""_s}},
        {"wholesaler", cls::Kind::Wholesaler, u"7.00"_s, {u"FT"_s, u"NC"_s}, {u"Armazenista"_s, u" "_s, u"FT/NC/"_s}},
        {"wholesaler, no type", cls::Kind::Wholesaler, u""_s, {}, {u"Armazenista"_s, u" "_s, u""_s}},
        {"no effect", cls::Kind::None, u"9.00"_s, {u"FT"_s}, {u""_s, u" "_s, u""_s}},
    };
    // A Pharmacy keeps its box text as typed, grouping included, only when it is a number above
    // zero; zero, negative or non-numeric text becomes a single blank. A Wholesaler always gets
    // the blank percentage and its types each followed by a slash, as in FT/NC/. Kind None gives
    // an empty kind and no types, whatever was ticked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const cls::RowClassification row = cls::classify(c.kind, c.box, c.types);
        EXPECT_EQ(row.kind, c.row.kind);
        EXPECT_EQ(row.percentage, c.row.percentage);
        EXPECT_EQ(row.types, c.row.types);
    }
}

TEST(ClientClassification, TypesAreMatchedByWholeCode)
{
    // Codes split at each slash, and the trailing slash adds no empty entry: 1/11/ gives 1 and 11.
    EXPECT_EQ(cls::splitTypes(u"1/11/"_s), (QStringList{u"1"_s, u"11"_s}));
    // Matching is by whole code: 11/ holds 11 only, never 1, and XFT/ does not hold FT.
    EXPECT_FALSE(cls::splitTypes(u"11/"_s).contains(u"1"_s));
    EXPECT_FALSE(cls::splitTypes(u"XFT/"_s).contains(u"FT"_s));
    EXPECT_TRUE(cls::splitTypes(u""_s).isEmpty());
    // Joining then splitting gives the original list back.
    EXPECT_EQ(cls::splitTypes(cls::joinTypes({u"FT"_s, u"NC"_s})), (QStringList{u"FT"_s, u"NC"_s}));
}

TEST(ClientClassification, APercentageIsStoredOnlyWhenItsWholeTextIsAMoneyValue)
{
    // Blank or empty text stores zero rather than nothing, and text that is not entirely one value
    // gives nullopt. A comma counts as grouping only before three digits, so 7,5 and 1,2345 are
    // refused. The largest accepted value is Money::max(), and one more unit in the last decimal
    // gives nullopt.
    const struct {
        QString shown;
        std::optional<lv::Money> stored;
    } cases[] = {
        {u" "_s, lv::Money()},
        {u""_s, lv::Money()},
        {u"12.50"_s, money("12.5")},
        {u"1,234.5678"_s, money("1234.5678")},
        {u"12abc"_s, std::nullopt},
        {u"1.2.3"_s, std::nullopt},
        {u"12,345,678.00"_s, money("12345678")},
        {u"-9,999.99"_s, money("-9999.99")},
        {u"922,337,203,685,477.5807"_s, lv::Money::max()},
        {u"922,337,203,685,477.5808"_s, std::nullopt},
        // A comma meant as the point is no grouping.
        {u"7,5"_s, std::nullopt},
        {u"1,2345"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(cls::storedPercentage(c.shown), c.stored);
    }
    // Shown text carries two decimals: zero gives 0.00 and 12.5 gives 12.50.
    EXPECT_EQ(cls::shownPercentage(lv::Money()), u"0.00"_s);
    EXPECT_EQ(cls::shownPercentage(money("12.5")), u"12.50"_s);
}

class ClassificationStore : public lv::test::CompanySession {};

TEST_F(ClassificationStore, ARewriteLeavesExactlyItsRowsAndReadsThemBack)
{
    // A row already in the table must be gone after the rewrite.
    run(u"insert into LUMIVART_ClientesPer (Codigo, TipoCli) values ('000009', 'Farmácia')"_s);
    lv::db::Connection connection;
    ASSERT_TRUE(openCompany(connection));
    const QList<cls::StoredClassification> written = {
        {u"000001"_s, u"Farmácia"_s, u""_s, money("12.5")},
        {u"000002"_s, u"Armazenista"_s, u"FT/NC/"_s, lv::Money()},
    };
    // The second pass rewrites the same rows over the first, so the rewrite replaces rows and does
    // not accumulate them.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(cls::rewriteClassifications(connection, written).ok());
        const auto read = cls::readClassifications(connection);
        ASSERT_TRUE(read.ok()) << read.error().description.toStdString();
        EXPECT_EQ(read.value(), written);
    }
    // An empty types list is stored as empty text, not Null: no row has a Null TipoMov.
    EXPECT_EQ(rows(u"select count(*) from LUMIVART_ClientesPer where TipoMov is null"_s).value(0).value(0), u"0"_s);
}

TEST_F(ClassificationStore, NullsReadAsEmptyAndTooLongACodeIsRefusedBeforeTheDelete)
{
    run(u"insert into LUMIVART_ClientesPer (Codigo, TipoCli, TipoMov, Per) values ('000003', null, null, null)"_s);
    lv::db::Connection connection;
    ASSERT_TRUE(openCompany(connection));
    const auto read = cls::readClassifications(connection);
    ASSERT_TRUE(read.ok());
    // Null TipoCli and TipoMov read as empty text, and a Null Per reads as zero Money.
    EXPECT_EQ(read.value(), (QList<cls::StoredClassification>{{u"000003"_s, u""_s, u""_s, lv::Money()}}));

    const lv::db::DbResult<> refused =
        cls::rewriteClassifications(connection, {{u"X"_s.repeated(21), u"Farmácia"_s, u""_s, lv::Money()}});
    ASSERT_FALSE(refused.ok());
    // The refusal carries number 8152, and the earlier 000003 row is still there, so the delete
    // never ran.
    EXPECT_EQ(refused.error().number, 8152);
    EXPECT_EQ(rows(u"select Codigo from LUMIVART_ClientesPer"_s), (QList<QStringList>{{u"000003"_s}}));
}

// A client code a char(25) column gives padded is kept cut to the column's
// width, as SQL Server keeps it, and its client is shown classified again.
TEST_F(ClassificationStore, ACodeThatComesPaddedIsStoredCutAndShownAgain)
{
    // Six digits and nineteen blanks make 25 characters, as a char(25) column hands the code over.
    const QString padded = u"000004"_s + QString(19, u' ');
    lv::db::Connection connection;
    ASSERT_TRUE(openCompany(connection));
    const lv::db::DbResult<> saved =
        cls::rewriteClassifications(connection, {{padded, u"Farmácia"_s, u""_s, money("5")}});
    ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
    // The stored code is its first 20 characters: the six digits and fourteen blanks. The cut
    // succeeds because only blanks lie past the width.
    EXPECT_EQ(rows(u"select Codigo from LUMIVART_ClientesPer"_s), (QList<QStringList>{{padded.left(20)}}));

    const auto read = cls::readClassifications(connection);
    ASSERT_TRUE(read.ok());
    lv::ListViewModel clients;
    for (const QString& header : {u"Código"_s, u"Descrição"_s, u"Tipo"_s, u"%"_s, u"Tipos"_s})
        clients.addColumnHeader({{}, header, 700, lv::ListColumnAlignment::Left, {}});
    // Two list rows: one with the bare code and one with the padded code.
    for (const QString& code : {u"000004"_s, padded}) {
        const std::array<QString, 5> texts{code, u"Cliente"_s, {}, {}, {}};
        clients.addItem(texts);
    }
    cls::showStored(clients, *read);
    EXPECT_FALSE(clients.isChecked(0));
    // Only the padded row comes out ticked against the stored 20-character code; the bare 000004
    // does not match.
    EXPECT_TRUE(clients.isChecked(1));
}

} // namespace
