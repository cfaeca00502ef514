// What a large list leaves resident once it is cleared or its window is
// closed. Built without the sanitizers, in list_memory_kept_tests.
#include "toolkit/ListViewModel.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/TreeViewRows.h"

#include "FreshProcess.h"
#include "session/ui/MdiChild.h"

#include <QApplication>
#include <QMdiArea>
#include <QPointer>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using lv::test::inFreshProcess;

constexpr int kRows = 1000000;

// Rows as a product list holds them: code, description, date and value.
void fill(lv::ListViewModel& list, int rows = kRows)
{
    for (const auto& [text, width] : {std::pair{u"Código"_s, 1000.0}, {u"Descrição"_s, 4000.0},
                                      {u"Data"_s, 1100.0}, {u"Valor"_s, 1200.0}})
        list.addColumnHeader({{}, text, width, lv::ListColumnAlignment::Left, {}});
    const lv::ListViewModel::AppendBatch batch(list);
    for (int i = 0; i < rows; ++i) {
        const std::array<QString, 4> texts{u"P%1"_s.arg(1000000 + i), u"Comprimidos Solução Oral %1"_s.arg(i % 977),
                                           u"2024-%1-%2"_s.arg(1 + i % 12).arg(1 + i % 28), u"%1,50"_s.arg(i % 9973)};
        list.addItem(texts);
    }
}

std::unique_ptr<lv::ListView> shownFull()
{
    auto view = std::make_unique<lv::ListView>();
    view->resize(1000, 700);
    view->show();
    fill(view->list());
    view->viewport()->repaint();
    QCoreApplication::processEvents();
    return view;
}

// The application starts in the child, before the first measure.
void startApplication()
{
    static std::unique_ptr<QApplication> app;
    static int argc = 1;
    static char name[] = "list_memory_kept_tests";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
}

// The main window's area, where the windows of the menus open.
QMdiArea& area()
{
    static QMdiArea* area = [] {
        auto* made = new QMdiArea;
        made->resize(1000, 760);
        made->show();
        return made;
    }();
    return *area;
}

// A window of the area holding a list of `rows`, opened and closed as a
// menu's window is; the event loop runs on after the close. What the list
// held when the window closed.
std::size_t openAndCloseInTheArea(int rows)
{
    QPointer<QWidget> window;
    std::size_t held = 0;
    lv::ui::showChild(area(), window, [rows, &held] {
        auto* made = new QWidget;
        auto* view = new lv::ListView(made);
        view->resize(900, 600);
        fill(view->list(), rows);
        held = view->list().heldBytes();
        return made;
    });
    QCoreApplication::processEvents();
    window->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return held;
}

class ListMemoryKept : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ListMemoryKept, ALargeListClearedOrClosedLeavesResidentMemoryNearWhatItWasBefore)
{
    static std::unique_ptr<lv::ListViewModel> list;
    const struct {
        const char* what;
        void (*job)();
    } cases[] = {
        {"the list cleared",
         [] {
             list = std::make_unique<lv::ListViewModel>();
             fill(*list);
             list->clearItems();
         }},
        {"its window closed",
         [] {
             auto view = shownFull();
             view.reset();
             // As after a window closes in the program: the event loop runs on.
             QCoreApplication::processEvents();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(inFreshProcess(startApplication, c.job, lv::test::nearBefore), ::testing::ExitedWithCode(0), "");
    }
}

// A list smaller than those whose own end gives memory back, as the products
// editor's or the classification form's of 200,000 short rows: the window's
// close gives it back all the same.
TEST_F(ListMemoryKept, AWindowOfTheMainWindowsAreaGivesItsListsMemoryBackWhenItCloses)
{
    static std::size_t held = 0;
    EXPECT_EXIT(inFreshProcess(
                    [] {
                        startApplication();
                        // What the area's first window takes once: its look, fonts and frame.
                        openAndCloseInTheArea(10);
                    },
                    [] { held = openAndCloseInTheArea(120000); },
                    [](std::size_t before, std::size_t after) {
                        return held < lv::memory::kLargeJob && after <= before + 4 * lv::test::MiB;
                    }),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(ListMemoryKept, ALargeListClearedInAWindowThatStaysOpenLeavesResidentMemoryNearWhatItWasBefore)
{
    if (!lv::ui::spareRowDataReleasable())
        GTEST_SKIP() << "without Qt's private headers of the Qt running, the view keeps its rows' room until it "
                        "closes";
    EXPECT_EXIT(inFreshProcess(
                    startApplication,
                    [] {
                        static auto view = shownFull();
                        view->list().clearItems();
                        view->viewport()->repaint();
                        QCoreApplication::processEvents();
                    },
                    lv::test::nearBefore),
                ::testing::ExitedWithCode(0), "");
}

} // namespace
