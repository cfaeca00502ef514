/*
 * Checks how Cria_lvwLISTA turns a "/"-separated column definition into the column headers of a
 * ListViewModel, and what else one call does to the list. It empties the rows, replaces the
 * columns, sets the report look with the grid-line choice read from ParametrosGerais(), and shows
 * the hourglass pointer only while it works. Each segment gives caption, width, alignment, key and
 * tag, and the keys DATA and VALOR add a hidden sort column after all visible ones. A failure
 * shows one critical box and leaves the columns already added. Expected columns are ColumnLook
 * values in the order key, caption, width, alignment, tag.
 */
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"

#include "ListViewTestSupport.h"
#include "platform/MousePointer.h"
#include "platform/RecordingMessageSink.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::ListColumnAlignment;
using lv::test::ColumnLook;
using lv::test::columnsOf;

// Short aliases keep the expected column tables readable.
constexpr auto L = ListColumnAlignment::Left;
constexpr auto R = ListColumnAlignment::Right;
constexpr auto C = ListColumnAlignment::Center;

// The grid-line setting is process-wide, so SetUp saves it and TearDown puts it back. TearDown
// also clears the pointer display callback, because one test installs a lambda that captures a
// local vector, and a later pointer change would otherwise call into it after that vector is gone.
class ColumnDefinitions : public ::testing::Test {
protected:
    void SetUp() override { m_savedGridLine = ParametrosGerais().gblnGridLine; }
    void TearDown() override
    {
        ParametrosGerais().gblnGridLine = m_savedGridLine;
        lv::setMousePointerDisplay({});
    }

    lv::PelkToolkit m_pelk;
    lv::ListViewModel m_list;
    bool m_savedGridLine = false;
};

TEST_F(ColumnDefinitions, BuildsOneColumnPerSegmentAndHiddenSortTwinsAfterThem)
{
    // Each case pairs a definition with every column it must produce. Traced for
    // "Preço,900,D,valor,preco/": the visible column gets key "valor_Preço" (the key as written,
    // an underscore, then the caption), width 900, alignment D giving Right, and tag "preco".
    // Because the key matches VALOR without regard to case, a twin follows with key
    // "VALOR_Preço_Especial_Order", caption "VALOR_Preço", width 0, Left and the same tag. In the
    // alignment case, D and 1 give Right, C, c and 2 give Center, and the other characters tried
    // give Left.
    const struct {
        QString definition;
        std::vector<ColumnLook> columns;
    } cases[] = {
        {u"Código,1000/Descrição,4000/"_s, {{{}, u"Código"_s, 1000, L, {}}, {{}, u"Descrição"_s, 4000, L, {}}}},
        {u"Código,700,,,codigo/Descrição,2850,,,descricao/"_s,
         {{{}, u"Código"_s, 700, L, u"codigo"_s}, {{}, u"Descrição"_s, 2850, L, u"descricao"_s}}},
        // A missing final "/" is added.
        {u"Data,1000,C,DATA,datapedido"_s,
         {{u"DATA_Data"_s, u"Data"_s, 1000, C, u"datapedido"_s},
          {u"DATA_Data_Especial_Order"_s, u"DATA_Data"_s, 0, L, u"datapedido"_s}}},
        {u"Preço,900,D,valor,preco/"_s,
         {{u"valor_Preço"_s, u"Preço"_s, 900, R, u"preco"_s},
          {u"VALOR_Preço_Especial_Order"_s, u"VALOR_Preço"_s, 0, L, u"preco"_s}}},
        // Twins come after all visible columns, in the order of theirs.
        {u"Valor,1200,D,VALOR,v/Data,1000,C,Data,d/Nome,2000,,,n/"_s,
         {{u"VALOR_Valor"_s, u"Valor"_s, 1200, R, u"v"_s},
          {u"Data_Data"_s, u"Data"_s, 1000, C, u"d"_s},
          {{}, u"Nome"_s, 2000, L, u"n"_s},
          {u"VALOR_Valor_Especial_Order"_s, u"VALOR_Valor"_s, 0, L, u"v"_s},
          {u"DATA_Data_Especial_Order"_s, u"DATA_Data"_s, 0, L, u"d"_s}}},
        // Only the last character of the alignment counts.
        {u"A,10,DE/B,10,c/C,10,2/D,10,/E,10,1/F,10,x/G,10,0/H,10,9/"_s,
         {{{}, u"A"_s, 10, L, {}}, {{}, u"B"_s, 10, C, {}}, {{}, u"C"_s, 10, C, {}}, {{}, u"D"_s, 10, L, {}},
          {{}, u"E"_s, 10, R, {}}, {{}, u"F"_s, 10, L, {}}, {{}, u"G"_s, 10, L, {}}, {{}, u"H"_s, 10, L, {}}}},
        // No width: hidden, yet it keeps its tag for the filler.
        {u"Total,,D,,total"_s, {{{}, u"Total"_s, 0, R, u"total"_s}}},
        // Only the key exactly DATA or VALOR gets a twin.
        {u"Datas,800,,DATAS,dt/Valores,800,,VALORES,vl/Data,800,, DATA,d2/"_s,
         {{u"DATAS_Datas"_s, u"Datas"_s, 800, L, u"dt"_s},
          {u"VALORES_Valores"_s, u"Valores"_s, 800, L, u"vl"_s},
          {u" DATA_Data"_s, u"Data"_s, 800, L, u"d2"_s}}},
        // The empty string is one empty segment.
        {QString(), {{{}, {}, 0, L, {}}}},
        // Captions keep their blanks, tags are trimmed, fields past the fifth dropped,
        // a blank key is no key, widths are the leading number.
        {u" Nome ,1500x,E,  , nome ,extra,more/Hora,1000,C/Nº Registo,0/"_s,
         {{{}, u" Nome "_s, 1500, L, u"nome"_s}, {{}, u"Hora"_s, 1000, C, {}}, {{}, u"Nº Registo"_s, 0, L, {}}}},
        {u"Tp Transacção,1000,C,,MVazio"_s, {{{}, u"Tp Transacção"_s, 1000, C, u"MVazio"_s}}},
    };
    // The same list is rebuilt for every case, which relies on each call dropping the columns of
    // the previous one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition.toStdString());
        m_pelk.Cria_lvwLISTA(m_list, c.definition);
        EXPECT_EQ(columnsOf(m_list), c.columns);
    }
}

// Runs twice so the grid-line flag is seen to follow the global setting both ways. An old column,
// a row and check boxes are set up first: the build must remove the first two, leave the check-box
// setting alone and show no box.
TEST_F(ColumnDefinitions, EmptiesTheListAndSetsTheLookOfEveryBuiltList)
{
    for (const bool gridLine : {true, false}) {
        SCOPED_TRACE(gridLine);
        ParametrosGerais().gblnGridLine = gridLine;
        m_list.addColumnHeader({u"old"_s, u"Antiga"_s, 100, L, {}});
        m_list.addItem(u"x"_s);
        m_list.setCheckboxes(true);

        // The sink records any box shown while it is in scope, so a box here would fail the
        // emptiness check.
        lv::ScopedRecordingMessageSink sink;
        m_pelk.Cria_lvwLISTA(m_list, u"Código,700/"_s);

        EXPECT_TRUE(sink.empty());
        EXPECT_EQ(m_list.itemCount(), 0);
        EXPECT_EQ(columnsOf(m_list), (std::vector<ColumnLook>{{{}, u"Código"_s, 700, L, {}}}));
        EXPECT_EQ(m_list.LabelEdit(), lv::ListLabelEdit::Manual);
        EXPECT_FALSE(m_list.HideSelection());
        EXPECT_TRUE(m_list.FullRowSelect());
        EXPECT_EQ(m_list.View(), lv::ListViewStyle::Report);
        EXPECT_EQ(m_list.GridLines(), gridLine);
        EXPECT_TRUE(m_list.Checkboxes()) << "the check-box setting is the list's own";
        EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
    }
}

// Each case ends in exactly one critical box and counts the columns left behind. In the first
// case, the second segment's key "COD_Código" clashes with the first, so one column stays. In the
// second, "cod_Nome" and "COD_Nome" clash although their case differs, leaving Nome and Outro.
// Forty-one DATA segments fail on the forty-first with the index message and keep forty. None of
// those forty is a twin, since twins are only added after all visible columns.
TEST_F(ColumnDefinitions, FailuresShowTheirBoxAndKeepWhatWasBuilt)
{
    QString fortyOneDates;
    for (int i = 1; i <= 41; ++i)
        fortyOneDates += u"D%1,100,,DATA,f%1/"_s.arg(i);

    const struct {
        QString definition;
        QString text;
        int columnsKept;
    } cases[] = {
        {u"Código,700,,COD,codigo/Código,900,,COD,cod2/"_s, u"Duplicação de Campos"_s, 1},
        // Keys compare without regard to case, as in the control's collection.
        {u"Nome,700,,cod,a/Outro,100/Nome,900,,COD,b/"_s, u"Duplicação de Campos"_s, 2},
        {fortyOneDates, u"Índice fora do intervalo"_s, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition.left(60).toStdString());
        // The global flag is set true and the list's own flag false, so a list that still has no
        // grid lines after the failure proves the build stopped before copying the setting.
        ParametrosGerais().gblnGridLine = true;
        m_list.setGridLines(false);
        std::vector<lv::Pointer> pointerAtBox;

        lv::ScopedRecordingMessageSink sink;
        // Records the pointer at the moment the box opens, to show the hourglass is already gone
        // by then.
        sink.setOnShow([&](const lv::Message&) { pointerAtBox.push_back(lv::mousePointer()); });
        m_pelk.Cria_lvwLISTA(m_list, c.definition);

        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().text, c.text);
        EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
        EXPECT_EQ(sink.last().title, u"LUMIVART"_s);
        EXPECT_EQ(pointerAtBox, std::vector<lv::Pointer>{lv::Pointer::Default});
        EXPECT_EQ(m_list.columnHeaderCount(), c.columnsKept);
        // The settings made before the failure stay; grid lines are never reached.
        EXPECT_TRUE(m_list.FullRowSelect());
        EXPECT_FALSE(m_list.GridLines());
    }
}

// Only the pointer changes made by the build are compared: first the hourglass, then the default
// once the columns are built.
TEST_F(ColumnDefinitions, ShowsTheHourglassWhileBuilding)
{
    std::vector<lv::Pointer> shown;
    lv::setMousePointerDisplay([&](lv::Pointer p) { shown.push_back(p); });
    shown.clear();
    m_pelk.Cria_lvwLISTA(m_list, u"Código,700/"_s);
    EXPECT_EQ(shown, (std::vector<lv::Pointer>{lv::Pointer::Hourglass, lv::Pointer::Default}));
}

} // namespace
