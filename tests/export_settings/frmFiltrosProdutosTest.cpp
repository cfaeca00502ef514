/*
 * Exercises the products criteria editor through the CriteriaWindows fixture. Each test stores
 * rows in the products criteria table, opens the window, drives its controls by object name and
 * saves with a confirmation answer of 1. It then reads the table back or checks layout and
 * settings. The tests cover how the tri-state medicines box maps to a Medic row, where that box
 * sits beside the equivalences grid, the order of rows after a column sort, and how the window's
 * position and size are restored from settings in twips and written back to them.
 */
#include "export_settings/ui/frmFiltrosProdutos.h"

#include "CriteriaWindowTestSupport.h"
#include "platform/Settings.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using lv::criteria::CriterionRow;
using lv::test::row;

// Every test in this file stores into and reads back this one table.
const QString kProductsTable = u"LUMIVART_Produtos"_s;

class ProductEditor : public lv::test::CriteriaWindows {};

TEST_F(ProductEditor, TheMedicinesBoxWritesItsOwnRowOnlyWhenChecked)
{
    // The stored Medic value 2 should load as a grey box, and the Grupo row gives a list check
    // that every save must keep.
    store(kProductsTable, {row(u"Medic"_s, u"2"_s), row(u"Grupo"_s, u"VET"_s)});
    QWidget* window = open<frmFiltrosProdutos>();
    auto* chkApenasMedic = control<QCheckBox>(window, u"chkApenasMedic"_s);
    EXPECT_EQ(chkApenasMedic->text(), u"Apenas Produtos considerados Medicamentos"_s);
    EXPECT_EQ(chkApenasMedic->checkState(), Qt::PartiallyChecked) << "a stored 2 reads as grey";

    // Only Checked adds a Medic row, with value 1, after the list rows. The grey state loaded from
    // 2 is not written back, so a grey box writes the same rows as an unchecked one.
    const struct {
        Qt::CheckState state;
        QList<CriterionRow> written;
    } cases[] = {
        {Qt::PartiallyChecked, {row(u"Grupo"_s, u"VET"_s)}},
        {Qt::Checked, {row(u"Grupo"_s, u"VET"_s), row(u"Medic"_s, u"1"_s)}},
        {Qt::Unchecked, {row(u"Grupo"_s, u"VET"_s)}},
    };
    // Each save replaces the previous write, so the Checked pass's Medic row must be gone after
    // the Unchecked pass that follows it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        chkApenasMedic->setCheckState(c.state);
        // The 1 answers the confirmation, and the result is expected to be 1, meaning one
        // confirmation was asked.
        ASSERT_EQ(save(window, 1), 1);
        EXPECT_EQ(stored(kProductsTable), c.written);
    }

    // The box is still Unchecked from the last case, so unchecking VET leaves nothing checked.
    // Checking the box afterwards must then write the Medic row alone.
    userCheck(list(window, u"lvwGrupos"_s), u"VET"_s, false);
    ASSERT_EQ(save(window, 1), 1);
    EXPECT_TRUE(stored(kProductsTable).isEmpty()) << "nothing checked empties the table";
    chkApenasMedic->setCheckState(Qt::Checked);
    ASSERT_EQ(save(window, 1), 1);
    EXPECT_EQ(stored(kProductsTable), (QList<CriterionRow>{row(u"Medic"_s, u"1"_s)}));
}

TEST_F(ProductEditor, TheMedicinesCaptionShowsWholeInTheWindowsFontBesideTheGrid)
{
    QWidget* window = open<frmFiltrosProdutos>();
    // Shows the third page and lets pending events run, so the geometry read below comes from a
    // laid-out page.
    control<QTabWidget>(window, u"tabPagina"_s)->setCurrentIndex(2);
    QCoreApplication::processEvents();
    auto* chkApenasMedic = control<QCheckBox>(window, u"chkApenasMedic"_s);
    EXPECT_EQ(chkApenasMedic->font(), window->font());
    EXPECT_GE(chkApenasMedic->width(), chkApenasMedic->sizeHint().width());
    const QWidget* equivalences = control<QWidget>(window, u"EquivalenciasPage"_s);
    // The comparison is strict so the caption's last pixel lies left of the equivalences page and
    // the two never overlap.
    EXPECT_LT(chkApenasMedic->geometry().right(), equivalences->geometry().left());
    // The narrower grid still shows its three columns without scrolling.
    auto* grid = control<lv::ListView>(window, u"lvwEquivalencias"_s);
    EXPECT_LE(grid->header()->length(), grid->viewport()->width());
    const QWidget* eliminar = control<QWidget>(window, u"cmdEliminar"_s);
    // QRect::right() is x + width − 1, so equality means the button ends on the last pixel column
    // of the equivalences page's width.
    EXPECT_EQ(eliminar->geometry().right(), equivalences->width() - 1);
}

TEST_F(ProductEditor, AfterASortTheRowsAreWrittenInTheOrderShown)
{
    QWidget* window = open<frmFiltrosProdutos>();
    auto* lvwGrupos = control<lv::ListView>(window, u"lvwGrupos"_s);
    for (const QString& code : {u"VET"_s, u"DERM"_s, u"MSRM"_s})
        userCheck(lvwGrupos->list(), code);

    QHeaderView* header = lvwGrupos->header();
    // Clicks 5 pixels into section 1 at mid-height, so the click lands on the description header
    // and not on a section border.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    const QString caption = lvwGrupos->list().columnHeader(1).Text;
    // The caption gains a direction suffix. Both are accepted because the test does not assume
    // which way the first click sorts.
    ASSERT_TRUE(caption == u"Descrição (Des.)"_s || caption == u"Descrição (Asc.)"_s) << caption.toStdString();
    // Dermocosmética..., Medicamentos Sujeitos..., Produtos Veterinários.
    QStringList byDescription{u"DERM"_s, u"MSRM"_s, u"VET"_s};
    // The ascending order by description is reversed when the header reports a descending sort.
    if (caption.endsWith(u"(Des.)"_s))
        std::reverse(byDescription.begin(), byDescription.end());

    // The codes were checked as VET, DERM, MSRM, so the expected list follows the displayed order
    // and not the order of checking.
    ASSERT_EQ(save(window, 1), 1);
    QList<CriterionRow> expected;
    for (const QString& code : byDescription)
        expected.append(row(u"Grupo"_s, code));
    EXPECT_EQ(stored(kProductsTable), expected);
}

TEST_F(ProductEditor, KeepsItsWidthAndGivesItsListsTheHeightOfThePage)
{
    // Stored values are in twips. With 15 twips per pixel, 450 gives x 30, 300 gives y 20 and 9000
    // gives height 600, matching the expected frame. No width is stored, yet the frame still gets
    // 12450 twips.
    const QString app = lv::settings::applicationName();
    lv::settings::save(app, u"frmFiltrosProdutos"_s, u"Me_Height"_s, u"9000"_s);
    lv::settings::save(app, u"frmFiltrosProdutos"_s, u"Me_Top"_s, u"300"_s);
    lv::settings::save(app, u"frmFiltrosProdutos"_s, u"Me_Left"_s, u"450"_s);
    QWidget* window = open<frmFiltrosProdutos>();
    QWidget* frame = window->parentWidget();

    EXPECT_EQ(frame->geometry(), QRect(30, 20, lv::twips::toPixelsX(12450), 600));
    const auto heightOf = [&](const QString& name) { return control<QWidget>(window, name)->height(); };
    // Converts a page-relative twip rectangle and keeps only its height. Group lists lose 650
    // twips and the sellers list 1140 twips below the tab height of 9000 − 1850.
    const auto fromPage = [](int height) { return lv::ui::pixelRect(120, 480, 3855, height).height(); };
    EXPECT_EQ(heightOf(u"tabPagina"_s), lv::ui::pixelRect(120, 120, 12015, 9000 - 1850).height());
    EXPECT_EQ(heightOf(u"lvwGrupos"_s), fromPage(9000 - 1850 - 650));
    EXPECT_EQ(heightOf(u"lvwVendedores"_s), fromPage(9000 - 1850 - 1140));
    auto* tabPagina = control<QTabWidget>(window, u"tabPagina"_s);
    for (const QString& name : {u"lvwGrupos"_s, u"lvwFornecedores"_s, u"lvwVendedores"_s}) {
        SCOPED_TRACE(name.toStdString());
        auto* view = control<QWidget>(window, name);
        const QRect inTab(view->mapTo(tabPagina, QPoint()), view->size());
        // Each list, mapped into tab coordinates, must lie fully inside the tab so no rows are
        // hidden by the page edge.
        EXPECT_TRUE(tabPagina->rect().contains(inTab)) << "nothing is cut off by the page";
    }
    const QRect buttons(control<QWidget>(window, u"fraButt"_s)->geometry());
    // The button frame sits 500 twips above the bottom of the 600-pixel frame.
    EXPECT_EQ(buttons.top(), 600 - buttons.height() - lv::twips::toPixelsY(500));

    // Maximizing is refused. Shrinking to 400 × 200 pixels ends at 12450 × 7260 twips instead, so
    // the frame cannot go below that size.
    frame->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isMaximized());
    frame->resize(400, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->size(), QSize(lv::twips::toPixelsX(12450), lv::twips::toPixelsY(7260)));

    // After moving to (60, 75) and closing, the saved values are 75 × 15 = 1125 for Me_Top and 60
    // × 15 = 900 for Me_Left, with the height now 7260. The fixture's area must have no subwindows
    // left.
    frame->move(60, 75);
    QTest::mouseClick(control<QPushButton>(window, u"cmdFechar"_s), Qt::LeftButton);
    EXPECT_EQ(lv::settings::get(app, u"frmFiltrosProdutos"_s, u"Me_Height"_s), u"7260"_s);
    EXPECT_EQ(lv::settings::get(app, u"frmFiltrosProdutos"_s, u"Me_Top"_s), u"1125"_s);
    EXPECT_EQ(lv::settings::get(app, u"frmFiltrosProdutos"_s, u"Me_Left"_s), u"900"_s);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

} // namespace
