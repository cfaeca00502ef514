/*
 * Drives the on-screen ListView over a model filled from TabGrupoPro on the fixture company. It
 * checks how column widths and visibility are shown, that the selection goes both ways, that a
 * large list which is cut down or cleared keeps working, that a header click sorts, and what the
 * check-inverting popup does. Popups are answered by answerPopup, which queues a click or an Esc
 * into the QMenu's own event loop. A final test checks that spare row data in a plain QTreeView is
 * only given back on the Qt version the program was built for.
 */
#include "toolkit/ui/ListCheckPopup.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/TreeViewRows.h"

#include "ListViewTestSupport.h"
#include "platform/RecordingMessageSink.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/ListViewFill.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/SessionState.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QStringListModel>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <array>

using namespace Qt::StringLiterals;

namespace {

using lv::test::columnTexts;

// Seven groups ordered by code; the checks below depend on what this fixture table holds.
const QString kGroups = u"Select Codigo,Descricao from TabGrupoPro With (NoLock) Order by Codigo"_s;

// A QMenu's exec blocks: answer the popup from inside its event loop, as a
// user would, by clicking one of its items or pressing Esc.
void answerPopup(const QString& item, QPoint* poppedAt = nullptr)
{
    // A zero-delay timer fires inside the blocking exec of the menu, so the popup is already
    // active when it runs.
    QTimer::singleShot(0, [item, poppedAt] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no popup menu is open";
            return;
        }
        // The position is read before the menu closes.
        if (poppedAt)
            *poppedAt = menu->pos();
        if (item.isEmpty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->text() == item) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        ADD_FAILURE() << "no item " << item.toStdString();
        // Closing the menu lets the exec that waits for an answer return, so the test does not
        // hang.
        menu->close();
    });
}

class ListViewOnScreen : public lv::test::OnFixtureCompany {
protected:
    void SetUp() override
    {
        OnFixtureCompany::SetUp();
        // The grid-line setting is global and is restored in TearDown.
        m_savedGridLine = ParametrosGerais().gblnGridLine;
        ParametrosGerais().gblnGridLine = true;

        m_window.resize(800, 400);
        lvwGrupos = new lv::ListView(&m_window);
        lvwGrupos->setObjectName(u"lvwGrupos"_s);
        lvwGrupos->setGeometry(10, 10, 700, 300);
        lvwGrupos->list().setCheckboxes(true);
        // The popup is created with the window as parent; the ThePopupIsTheHiddenRotinasMenu test
        // shows it is the hidden menu named "Rotinas".
        m_popup = new lv::ListCheckPopup(&m_window);
        // What a window's column-click handler does.
        QObject::connect(lvwGrupos, &lv::ListView::ColumnClick,
                         [this](qint16 column) { m_pelk.OrdenaLista(lvwGrupos->list(), column); });

        // The third column has width 0, so the view hides it.
        m_pelk.Cria_lvwLISTA(lvwGrupos->list(), u"Código,700,,,Codigo/Descrição,2850,,,Descricao/Oculta,0,,,Codigo/"_s);
        lv::db::Connection* connection = nullptr;
        m_pelk.CarregaLVW_GERAL(lvwGrupos->list(), kGroups, lv::AccaoRecarregar, false, connection);
        // An empty sink shows that the fill reported no errors.
        ASSERT_TRUE(m_sink.empty());

        m_window.show();
        // The tests click and read geometry, which needs the window actually on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    void TearDown() override
    {
        ParametrosGerais().gblnGridLine = m_savedGridLine;
        OnFixtureCompany::TearDown();
    }

    QModelIndex cell(int row, int column) const { return lvwGrupos->model()->index(row, column); }

    // Clicks the centre of the check indicator as the style places it, so the model sees a user's
    // click rather than a set value.
    void clickCheckBox(int row)
    {
        QStyleOptionViewItem option;
        option.initFrom(lvwGrupos);
        option.rect = lvwGrupos->visualRect(cell(row, 0));
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = lvwGrupos->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, lvwGrupos);
        QTest::mouseClick(lvwGrupos->viewport(), Qt::LeftButton, {}, box.center());
    }

    lv::ScopedRecordingMessageSink m_sink;
    lv::PelkToolkit m_pelk;
    QWidget m_window;
    lv::ListView* lvwGrupos = nullptr;
    lv::ListCheckPopup* m_popup = nullptr;
    bool m_savedGridLine = false;
};

TEST_F(ListViewOnScreen, ShowsTheFilledListWithItsColumnsAndLook)
{
    EXPECT_EQ(lvwGrupos->model()->rowCount(), 7);
    EXPECT_EQ(cell(6, 1).data().toString(), u"Produtos Veterinários"_s);
    // Widths are held in twips and shown in pixels.
    EXPECT_EQ(lvwGrupos->columnWidth(0), lv::twips::toPixelsX(700));
    EXPECT_EQ(lvwGrupos->columnWidth(1), lv::twips::toPixelsX(2850));
    EXPECT_TRUE(lvwGrupos->isColumnHidden(2)) << "width 0 hides the column";
    EXPECT_EQ(lvwGrupos->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(lvwGrupos->selectionBehavior(), QAbstractItemView::SelectRows);
    const QPalette palette = lvwGrupos->palette();
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight), palette.color(QPalette::Active, QPalette::Highlight))
        << "the selection stays visible without the focus";
    EXPECT_FALSE(lvwGrupos->grab().isNull());

    // A user's resize reaches the model in twips.
    lvwGrupos->header()->resizeSection(1, 100);
    // A user's resize is converted back from pixels into twips.
    EXPECT_EQ(lvwGrupos->list().columnHeader(1).Width, lv::twips::fromPixelsX(100));

    // Selection goes both ways.
    QTest::mouseClick(lvwGrupos->viewport(), Qt::LeftButton, {}, lvwGrupos->visualRect(cell(3, 1)).center());
    EXPECT_EQ(lvwGrupos->list().selectedRow(), 3);
    lvwGrupos->list().setSelectedRow(5);
    EXPECT_EQ(lvwGrupos->currentIndex().row(), 5);
}

// A large list cut down or cleared gives the view's room for its rows back:
// the view goes on showing and selecting what the list holds next.
TEST_F(ListViewOnScreen, ALargeListCutDownOrClearedGoesOnShowingAndSelectingItsRows)
{
    lv::ListViewModel& list = lvwGrupos->list();
    const auto shown = [this] {
        lvwGrupos->viewport()->repaint();
        QCoreApplication::processEvents();
    };
    constexpr int kRows = 20000;
    list.clearItems();
    {
        // The batch spans the whole loop, so the 20,000 rows are added as one append.
        const lv::ListViewModel::AppendBatch batch(list);
        for (int i = 0; i < kRows; ++i) {
            const std::array<QString, 3> texts{u"C%1"_s.arg(i), u"Linha %1"_s.arg(i), QString()};
            list.addItem(texts);
        }
    }
    // Scrolling to the bottom and painting makes the view lay out rows near the end before the
    // list shrinks.
    lvwGrupos->scrollToBottom();
    shown();

    list.removeItem(0);
    shown();
    EXPECT_EQ(cell(0, 0).data().toString(), u"C1"_s);
    // Row kRows - 2 is the last row left after one was removed.
    lvwGrupos->scrollTo(cell(kRows - 2, 1));
    shown();
    const QRect last = lvwGrupos->visualRect(cell(kRows - 2, 1));
    EXPECT_TRUE(lvwGrupos->viewport()->rect().intersects(last));
    QTest::mouseClick(lvwGrupos->viewport(), Qt::LeftButton, {}, last.center());
    EXPECT_EQ(list.selectedRow(), kRows - 2);

    list.clearItems();
    shown();
    for (int i = 0; i < 3; ++i) {
        const std::array<QString, 3> texts{u"N%1"_s.arg(i), u"Nova %1"_s.arg(i), QString()};
        list.addItem(texts);
    }
    shown();
    // After the clear and refill, a click point maps back to its own cell.
    EXPECT_EQ(lvwGrupos->indexAt(lvwGrupos->visualRect(cell(2, 1)).center()), cell(2, 1));
    QTest::mouseClick(lvwGrupos->viewport(), Qt::LeftButton, {}, lvwGrupos->visualRect(cell(2, 1)).center());
    EXPECT_EQ(list.selectedRow(), 2);
    EXPECT_FALSE(lvwGrupos->grab().isNull());
}

TEST_F(ListViewOnScreen, AHeaderClickSortsTheList)
{
    QHeaderView* header = lvwGrupos->header();
    // A point just inside section 1, which is the second column, Descrição.
    const QPoint onDescription(header->sectionViewportPosition(1) + 10, header->height() / 2);

    // The click reaches OrdenaLista through the ColumnClick connection made in SetUp; being the
    // first click of the run, it sorts descending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onDescription);
    EXPECT_EQ(lvwGrupos->model()->headerData(1, Qt::Horizontal).toString(), u"Descrição (Des.)"_s);
    EXPECT_EQ(columnTexts(lvwGrupos->list(), 0),
              (QStringList{u"SUPL"_s, u"PUER"_s, u"VET"_s, u"ORTO"_s, u"MSRM"_s, u"MNSRM"_s, u"DERM"_s}));
    EXPECT_EQ(cell(0, 0).data().toString(), u"SUPL"_s);
    // The list view takes the focus that the sort asked for.
    EXPECT_TRUE(lvwGrupos->hasFocus());

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onDescription);
    EXPECT_EQ(lvwGrupos->model()->headerData(1, Qt::Horizontal).toString(), u"Descrição (Asc.)"_s);
    EXPECT_EQ(cell(0, 0).data().toString(), u"DERM"_s);
}

TEST_F(ListViewOnScreen, ThePopupInvertsChecksAndOnlyAUsersClickIsACheckEvent)
{
    // ItemCheck is spied on to count how many check events are sent.
    QSignalSpy checkEvents(&lvwGrupos->list(), &lv::ListViewModel::ItemCheck);
    clickCheckBox(0);
    ASSERT_EQ(checkEvents.count(), 1);
    EXPECT_TRUE(lvwGrupos->list().isChecked(0));

    // The popup is answered before the blocking call opens it; the call returns true when an item
    // was picked.
    answerPopup(u"Inverte Selecção"_s);
    EXPECT_TRUE(m_pelk.LVW_LISTA_Inverte_Check(lvwGrupos->list()));
    EXPECT_EQ(lv::test::checksOf(lvwGrupos->list()), (std::vector<bool>{false, true, true, true, true, true, true}));
    EXPECT_EQ(cell(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    answerPopup(u"Desligar Todos"_s);
    EXPECT_TRUE(m_pelk.LVW_LISTA_Inverte_Check(lvwGrupos->list()));
    EXPECT_EQ(lv::test::checksOf(lvwGrupos->list()), std::vector<bool>(7, false));

    answerPopup(u"Ligar Todos"_s);
    EXPECT_TRUE(m_pelk.LVW_LISTA_Inverte_Check(lvwGrupos->list()));
    EXPECT_EQ(lv::test::checksOf(lvwGrupos->list()), std::vector<bool>(7, true));

    answerPopup(QString());
    // Esc makes the call return false and leaves the checks as they were.
    EXPECT_FALSE(m_pelk.LVW_LISTA_Inverte_Check(lvwGrupos->list())) << "Esc changes nothing";
    EXPECT_EQ(lv::test::checksOf(lvwGrupos->list()), std::vector<bool>(7, true));

    // The popup's changes raise no check event; only the first click on the box did.
    EXPECT_EQ(checkEvents.count(), 1);
}

TEST_F(ListViewOnScreen, ThePopupIsTheHiddenRotinasMenu)
{
    EXPECT_EQ(m_popup->objectName(), u"Rotinas"_s);
    EXPECT_EQ(m_popup->title(), u"Rotinas"_s);
    EXPECT_FALSE(m_popup->menuAction()->isVisible());
    auto* submenu = m_popup->findChild<QMenu*>(u"ListView_Inverte"_s);
    ASSERT_NE(submenu, nullptr);
    QStringList items;
    for (QAction* action : submenu->actions())
        items.append(action->objectName() + u'=' + action->text());
    EXPECT_EQ(items, (QStringList{u"Inverte_Select=Inverte Selecção"_s, u"Inverte_Select_Liga=Ligar Todos"_s,
                                  u"Inverte_Select_Desliga=Desligar Todos"_s}));

    // An item only sets its own flag.
    submenu->actions().at(1)->trigger();
    EXPECT_FALSE(gblnInverte_Select);
    EXPECT_TRUE(gblnInverte_Select_Liga);
    EXPECT_FALSE(gblnInverte_Select_Desliga);
    gblnInverte_Select_Liga = false;
}

TEST_F(ListViewOnScreen, WithoutTheMouseThePopupOpensBelowTheList)
{
    QPoint poppedAt;
    answerPopup(QString(), &poppedAt);
    // With the second argument false, the popup opens at a fixed twip offset from the list instead
    // of at the mouse.
    m_pelk.LVW_LISTA_Inverte_Check(lvwGrupos->list(), false);
    const QPoint expected = m_window.mapToGlobal(
        lvwGrupos->pos() + m_window.pos() + QPoint(lv::twips::toPixelsX(800), lv::twips::toPixelsY(1400)));
    EXPECT_EQ(poppedAt, expected);
}

// The view's row data is Qt's private data, laid out as the headers the
// program was built with say: on another Qt it is not touched.
TEST(TreeViewRows, AreGivenBackOnlyOnTheQtTheProgramWasBuiltFor)
{
    if (!lv::ui::spareRowDataReleasable())
        GTEST_SKIP() << "built without Qt's private headers, or running on another Qt than " QT_VERSION_STR;
    // The destructor puts the real running version back on any exit, so a failed check does not
    // leave a faked version set.
    struct RealVersionAfter {
        ~RealVersionAfter() { lv::ui::setRunningQtVersion(nullptr); }
    } realVersionAfter;
    // Scrolling 20,000 rows to the bottom and painting makes the view hold row data for all of
    // them; emptying the model then leaves that room unused.
    QStringListModel model(QStringList(20000, u"linha"_s));
    QTreeView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    view.scrollToBottom();
    view.viewport()->repaint();
    QCoreApplication::processEvents();
    model.setStringList({});

    // Different versions, a version that only adds a patch number to the built one, and an empty
    // text all count as another Qt.
    for (const char* other : {"6.99.0", "6.4.1", "6.4", QT_VERSION_STR ".1", ""}) {
        SCOPED_TRACE(other);
        lv::ui::setRunningQtVersion(other);
        EXPECT_FALSE(lv::ui::spareRowDataReleasable());
        EXPECT_FALSE(lv::ui::releaseSpareRowData(view)) << "read and squeezed another Qt's data";
    }
    lv::ui::setRunningQtVersion(nullptr);
    // On the built version, the room is given back once, and the second call finds nothing more to
    // free.
    EXPECT_TRUE(lv::ui::releaseSpareRowData(view)) << "the room of 20,000 rows was kept";
    EXPECT_FALSE(lv::ui::releaseSpareRowData(view)) << "nothing left to give";
}

} // namespace
