/*
 * Tests the grid helpers that turn a definition string into a header plan, list which columns a
 * column number covers, and split and vet names for a combo statement. Definitions are segments
 * split by "/", each "caption,width,alignment"; the captions end up in a tab-separated header row,
 * and each plan column keeps its segment number, its width in twips and an optional alignment.
 */
#include "toolkit/GridHelpers.h"

#include "toolkit/RaisedError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::grid::FlexAlignment;

TEST(GridHeaderPlan, CaptionsMakeTheHeaderRowWidthsAndAlignmentsGoBySegmentNumber)
{
    using Columns = std::vector<std::tuple<int, qint32, std::optional<FlexAlignment>>>;
    const struct {
        QString definitions;
        QString header;
        Columns columns;
        // Number of the first segment that lacks its width and alignment fields; columns stop
        // there, though its caption and later captions still reach the header row.
        std::optional<int> shortSegment;
    } cases[] = {
        {u"Código,1200,E/Descrição,3000,D/"_s, u"Código\tDescrição\t"_s,
         {{0, 1200, FlexAlignment::LeftCenter}, {1, 3000, FlexAlignment::RightCenter}}, std::nullopt},
        // A blank caption gives no header cell: later captions move left,
        // widths still go by the segment's number.
        {u"Código,1200,C/ ,500,D/Nome,2000,/"_s, u"Código\tNome\t"_s,
         {{0, 1200, FlexAlignment::CenterCenter}, {2, 2000, FlexAlignment::LeftCenter}}, std::nullopt},
        // Only the whole field in capitals counts; a lower-case one leaves it.
        {u"A, 800.5 ,d/B,1e3,CD/C,,E"_s, u"A\tB\tC\t"_s,
         {{0, 800, std::nullopt}, {1, 1000, std::nullopt}, {2, 0, FlexAlignment::LeftCenter}}, std::nullopt},
        {u"A,801.5,E"_s, u"A\t"_s, {{0, 802, FlexAlignment::LeftCenter}}, std::nullopt},
        {u""_s, u""_s, {}, std::nullopt},
        // A captioned segment without width and alignment fails after the
        // columns before it.
        {u"A,900,E/B,100/C,1,E/"_s, u"A\tB\tC\t"_s, {{0, 900, FlexAlignment::LeftCenter}}, 1},
    };
    // Read from the cases: E or an empty field picks left, C centre and D right; widths round
    // halves to the even neighbour, so 800.5 gives 800 and 801.5 gives 802, and "1e3" reads as
    // 1000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definitions.toStdString());
        const lv::grid::HeaderPlan plan = lv::grid::headerPlan(c.definitions);
        EXPECT_EQ(plan.headerRow, c.header);
        Columns columns;
        for (const auto& column : plan.columns)
            columns.emplace_back(column.column, column.widthTwips, column.alignment);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(plan.shortSegment, c.shortSegment);
    }
}

TEST(GridCellColumns, ZeroOrLessMeansEveryColumn)
{
    EXPECT_EQ(lv::grid::cellColumns(0, 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(lv::grid::cellColumns(-1, 2), (std::vector<int>{0, 1}));
    EXPECT_EQ(lv::grid::cellColumns(2, 4), (std::vector<int>{2}));
}

TEST(ComboNames, OnlyPlainIdentifiersReachAStatement)
{
    EXPECT_EQ(lv::combo::fieldNames(u" Codigo , Descricao "_s), (QStringList{u"Codigo"_s, u"Descricao"_s}));
    for (const QString& bad : {u"Codigo;drop table x"_s, u"Codigo,"_s, u"[Codigo]"_s, u"Cod igo"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(lv::combo::fieldNames(bad), lv::RaisedError);
    }
    EXPECT_NO_THROW(lv::combo::checkTableName(u"TabTipoMov"_s));
    EXPECT_THROW(lv::combo::checkTableName(u"TabTipoMov t"_s), lv::RaisedError);
}

} // namespace
