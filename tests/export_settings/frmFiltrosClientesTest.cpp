/*
 * Tests the client criteria window's list context menu and its Enter and Esc focus moves. A menu
 * opened over one list, by a right-button release or by the menu key, changes check marks only in
 * that list and raises no ItemCheck signal, and a dismissed menu changes nothing. Each menu choice
 * is set with answerPopup before the event that opens the popup.
 */
#include "export_settings/ui/frmFiltrosClientes.h"

#include "CriteriaWindowTestSupport.h"

#include <QKeyEvent>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

class ClientEditor : public lv::test::CriteriaWindows {};

TEST_F(ClientEditor, TheCheckMenuActsOnlyOnTheListItPopsUpOver)
{
    QWidget* window = open<frmFiltrosClientes>();
    auto* lvwVendedores = control<lv::ListView>(window, u"lvwVendedores"_s);
    auto* lvwGrupos = control<lv::ListView>(window, u"lvwGrupos"_s);
    lv::ListViewModel& salesmen = lvwVendedores->list();
    lv::ListViewModel& groups = lvwGrupos->list();
    // FARM is checked first, so the salesmen menu can be seen to leave the groups alone, and so
    // the later inversion turns it off.
    groups.setChecked(lv::test::rowOf(groups, u"FARM"_s), true);
    // Both spies must stay at zero, because the menu's changes are silent.
    QSignalSpy salesmenChecks(&salesmen, &lv::ListViewModel::ItemCheck);
    QSignalSpy groupChecks(&groups, &lv::ListViewModel::ItemCheck);

    // The right button's release over the salesmen.
    control<QTabWidget>(window, u"tabPagina"_s)->setCurrentIndex(1);
    answerPopup(u"Ligar Todos"_s);
    QTest::mouseClick(lvwVendedores->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_EQ(lv::test::checkedCodes(salesmen).size(), salesmen.itemCount());
    EXPECT_EQ(lv::test::checkedCodes(groups), QStringList{u"FARM"_s});
    EXPECT_EQ(salesmenChecks.count(), 0) << "the menu's changes raise no check event";

    // The context-menu key (code 93) released over the groups.
    control<QTabWidget>(window, u"tabPagina"_s)->setCurrentIndex(0);
    lvwGrupos->setFocus();
    answerPopup(u"Inverte Selecção"_s);
    QTest::keyRelease(lvwGrupos, Qt::Key_Menu);
    EXPECT_EQ(lv::test::checkedCodes(groups), (QStringList{u"CLIN"_s, u"EMP"_s, u"INST"_s, u"PART"_s}));

    // An empty answer dismisses the menu, and the four groups stay checked.
    answerPopup(QString());
    QTest::keyRelease(lvwGrupos, Qt::Key_Menu);
    EXPECT_EQ(lv::test::checkedCodes(groups).size(), 4) << "a dismissed menu changes nothing";
    EXPECT_EQ(lv::test::checkedCodes(salesmen).size(), salesmen.itemCount());
    EXPECT_EQ(groupChecks.count(), 0);
}

TEST_F(ClientEditor, EnterAndEscMoveThroughTheTaggedControls)
{
    QWidget* window = open<frmFiltrosClientes>();
    auto* lvwGrupos = control<QWidget>(window, u"lvwGrupos"_s);
    lvwGrupos->setFocus();
    // Return moves on to lvwFamilias, and Escape brings the focus back to lvwGrupos.
    QTest::keyClick(lvwGrupos, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(window, u"lvwFamilias"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), lvwGrupos);
}

} // namespace
