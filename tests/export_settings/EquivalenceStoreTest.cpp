/*
 * Tests the equivalences store functions against a company database. It covers the grid query
 * built from four filtering lists, the limit on bound values, and saving, reading and deleting the
 * national code of an internal product code. FilterLists holds four list models standing in for
 * the product editor's lists and hands them to gridQuery. The EquivalenceStore fixture turns
 * fillGrid's model into rows of code, description and national code, so they can be compared with
 * a hand-written query over Produtos. Tests that depend on the table's content first empty
 * LUMIVART_Equivalencias.
 */
#include "export_settings/EquivalenceStore.h"

#include "CompanySession.h"
#include "platform/db/Connection.h"
#include "toolkit/SessionState.h"
#include "session/PelkSession.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/RaisedError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The product editor's four filtering lists, with the codes given checked.
class FilterLists {
public:
    // addItem returns the new row, which is checked at once; an empty list of codes adds nothing.
    void check(lv::ListViewModel& list, const QStringList& codes)
    {
        for (const QString& code : codes)
            list.setChecked(list.addItem(code), true);
    }
    lv::equivalences::FilterLists lists() const { return {grupos, familias, subFamilias, situacoes}; }

    lv::ListViewModel grupos;
    lv::ListViewModel familias;
    lv::ListViewModel subFamilias;
    lv::ListViewModel situacoes;
};

class EquivalenceStore : public lv::test::CompanySession {
protected:
    // gridQuery fills values with the parameters its Sql binds, and fillGrid runs the two
    // together. Only the first three columns of the model are kept.
    QList<QStringList> grid(const FilterLists& filters)
    {
        QVariantList values;
        const lv::db::Sql query = lv::equivalences::gridQuery(filters.lists(), values);
        lv::ListViewModel model;
        EXPECT_TRUE(lv::equivalences::fillGrid(gConnLocal(), model, query, values).ok());
        QList<QStringList> result;
        for (int row = 0; row < model.itemCount(); ++row)
            result << QStringList{model.text(row, 0), model.text(row, 1), model.text(row, 2)};
        return result;
    }

    QList<QStringList> equivalences(const QString& code)
    {
        return rows(u"Select CodigoInterno,CodigoNacional from LUMIVART_Equivalencias where CodigoInterno=? "
                    u"order by NumRegisto"_s,
                    {code});
    }
};

TEST_F(EquivalenceStore, GridListsTheChosenProductsWithTheirNationalCodes)
{
    run(u"delete from LUMIVART_Equivalencias"_s);
    run(u"insert into LUMIVART_Equivalencias (CodigoInterno,CodigoNacional) values ('1000002','5551234')"_s);

    // The expected rows list each product with its description and national code, using empty
    // strings where they are null, filtered by each case's where clause. Codes from one list are
    // joined by or, and different lists by and. The expected clause only has to return the same
    // rows; it need not match gridQuery's text.
    const QString products = u"Select Codigo,COALESCE(Descricao,''),"
                             u"COALESCE((select CodigoNacional from LUMIVART_Equivalencias "
                             u"where CodigoInterno=Produtos.Codigo),'') from Produtos "_s;
    const struct {
        const char* what;
        QStringList grupos, familias, subFamilias, situacoes;
        QString where;
    } cases[] = {
        {"nothing checked lists every product", {}, {}, {}, {}, u"where NumRegisto>0"_s},
        {"two groups and one family", {u"MSRM"_s, u"MNSRM"_s}, {u"ANALG"_s}, {}, {},
         u"where (Grupo='MSRM' or Grupo='MNSRM') and Familia='ANALG'"_s},
        {"subfamily and situation", {}, {}, {u"COMP"_s}, {u"I"_s, u"D"_s},
         u"where SubFamilia='COMP' and Situacao in ('I','D')"_s},
        {"a code no product has", {u"NONE"_s}, {}, {}, {}, u"where 1=0"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FilterLists filters;
        filters.check(filters.grupos, c.grupos);
        filters.check(filters.familias, c.familias);
        filters.check(filters.subFamilias, c.subFamilias);
        filters.check(filters.situacoes, c.situacoes);
        // Unchecked rows never filter.
        filters.grupos.addItem(u"VET"_s);
        EXPECT_EQ(grid(filters), rows(products + c.where + u" order by Codigo"_s));
    }

    // The company holds 3000 products. Index 2 is 1000003, which has no equivalence. Index 1 is
    // 1000002, which has the 5551234 inserted above.
    const QList<QStringList> all = grid(FilterLists());
    ASSERT_EQ(all.size(), 3000);
    EXPECT_EQ(all.at(2), (QStringList{u"1000003"_s, rows(u"Select Descricao from Produtos where Codigo='1000003'"_s)
                                                         .value(0).value(0),
                                      u""_s}));
    EXPECT_EQ(all.at(1).at(2), u"5551234"_s);
    EXPECT_EQ(all.at(17).at(1), u""_s); // the product without a description
}

TEST_F(EquivalenceStore, TooManyCheckedCodesAreRefusedRatherThanDropped)
{
    FilterLists filters;
    QStringList many;
    // kMaxBoundValues plus one codes in one list is one more than may be bound, so gridQuery must
    // throw rather than filter on only some of the codes.
    for (int i = 0; i < lv::PelkToolkit::kMaxBoundValues + 1; ++i)
        many << QString::number(i);
    filters.check(filters.familias, many);
    QVariantList values;
    EXPECT_THROW(lv::equivalences::gridQuery(filters.lists(), values), lv::RaisedError);
}

TEST_F(EquivalenceStore, SaveAddsOnceThenUpdatesTheSameRow)
{
    run(u"delete from LUMIVART_Equivalencias"_s);
    // The national code is stored exactly as given, blanks included. The second save replaces the
    // value in the same single row instead of adding a row.
    ASSERT_TRUE(lv::equivalences::saveNationalCode(gConnLocal(), u"1000005"_s, u" 123 "_s).ok());
    EXPECT_EQ(equivalences(u"1000005"_s), (QList<QStringList>{{u"1000005"_s, u" 123 "_s}}));
    ASSERT_TRUE(lv::equivalences::saveNationalCode(gConnLocal(), u"1000005"_s, u"456"_s).ok());
    EXPECT_EQ(equivalences(u"1000005"_s), (QList<QStringList>{{u"1000005"_s, u"456"_s}}));

    const auto read = lv::equivalences::readNationalCode(gConnLocal(), u"1000005"_s);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, u"456"_s);
    // A product without a row reads back as a successful, empty optional, not as an error.
    EXPECT_EQ(lv::equivalences::readNationalCode(gConnLocal(), u"1000006"_s).value(), std::nullopt);

    EXPECT_TRUE(lv::equivalences::deleteEquivalence(gConnLocal(), u"1000005"_s).ok());
    EXPECT_TRUE(equivalences(u"1000005"_s).isEmpty());
    // Deleting a row that is already gone still succeeds.
    EXPECT_TRUE(lv::equivalences::deleteEquivalence(gConnLocal(), u"1000005"_s).ok());
}

TEST_F(EquivalenceStore, ARowAddedMeanwhileRefusesTheSecondAndKeepsTheTable)
{
    run(u"delete from LUMIVART_Equivalencias"_s);
    // Another user adds the product's row between our read and our insert.
    run(u"create trigger other_user before insert on LUMIVART_Equivalencias when new.CodigoNacional <> 'other' "
        u"begin insert into LUMIVART_Equivalencias (CodigoInterno,CodigoNacional) "
        u"values (new.CodigoInterno,'other'); end"_s);

    // The trigger's row makes our insert fail. No row for 1000007 may remain afterwards, not even
    // the trigger's, so the insert and what it set off are undone together.
    const lv::db::DbResult<> failure = lv::equivalences::saveNationalCode(gConnLocal(), u"1000007"_s, u"777"_s);
    ASSERT_FALSE(failure.ok());
    EXPECT_TRUE(failure.error().isError());
    EXPECT_TRUE(equivalences(u"1000007"_s).isEmpty());
}

// Measured as SQL Server keeps them: blanks past the width are cut, any
// other character past it refuses the code.
TEST_F(EquivalenceStore, CodesLongerThanTheirColumnsAreRefusedUnlessOnlyByBlanks)
{
    // A 16-character internal code, or a 16-character national code, must be refused with error
    // 8152, which is SQL Server's truncation error.
    for (const auto& [interno, nacional] : {std::pair{QString(16, u'1'), u"1"_s}, {u"1000001"_s, QString(16, u'1')}}) {
        const lv::db::DbResult<> refused = lv::equivalences::saveNationalCode(gConnLocal(), interno, nacional);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().number, 8152);
    }
    // Seven digits plus 13 blanks makes 20 characters. The stored value is cut to 15, keeping 8 of
    // the blanks, and both codes are saved that way.
    const QString blanks(13, u' ');
    const lv::db::DbResult<> saved =
        lv::equivalences::saveNationalCode(gConnLocal(), u"1000009"_s + blanks, u"5000009"_s + blanks);
    ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
    EXPECT_EQ(equivalences(u"1000009"_s + blanks.left(8)),
              (QList<QStringList>{{u"1000009"_s + blanks.left(8), u"5000009"_s + blanks.left(8)}}));
    // The same code padded finds the row again, as SQL Server's comparison would.
    const auto read = lv::equivalences::readNationalCode(gConnLocal(), u"1000009"_s + blanks);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, std::optional(u"5000009"_s + blanks.left(8)));
    EXPECT_TRUE(lv::equivalences::deleteEquivalence(gConnLocal(), u"1000009"_s + blanks).ok());
    EXPECT_TRUE(equivalences(u"1000009"_s + blanks.left(8)).isEmpty());
}

} // namespace
