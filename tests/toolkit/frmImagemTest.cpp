/*
 * Checks that frmImagem, shown as a frameless picture window inside a QMdiArea, stays at the
 * bottom of the area's stacking order whatever the other child windows do, and that it centres
 * itself on a given main window. The fixture builds the area with the picture and one working
 * child. bottom() reads the window furthest back, the first entry of StackingOrder. The tests
 * change activation and open or close children, then let queued events run before checking that
 * the picture is still first.
 */
#include "toolkit/ui/frmImagem.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A main window's MDI area with the picture and one working child window.
class MdiWithPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.resize(900, 700);
        picture = area.addSubWindow(new frmImagem, Qt::FramelessWindowHint);
        picture->show();
        auto* editor = new QWidget;
        editor->setObjectName(u"frmFiltrosProdutos"_s);
        editor->setMinimumSize(500, 400);
        working = area.addSubWindow(editor);
        working->show();
        area.show();
        area.activateWindow();
        // ASSERT ends the test if the area never becomes the active window, since the activation
        // checks below depend on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }

    QMdiSubWindow* bottom() const { return area.subWindowList(QMdiArea::StackingOrder).constFirst(); }

    QMdiArea area;
    QMdiSubWindow* picture = nullptr;
    QMdiSubWindow* working = nullptr;
};

TEST_F(MdiWithPicture, ActivatedPictureGoesBehindTheOtherChildWindows)
{
    area.setActiveSubWindow(picture);
    // qWaitFor keeps events running while it polls, as the picture may only be moved back after
    // the activation has been handled.
    EXPECT_TRUE(QTest::qWaitFor([this] { return bottom() == picture; }));

    area.setActiveSubWindow(working);
    auto* image = picture->findChild<QLabel*>(u"Image1"_s);
    ASSERT_NE(image, nullptr);
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(area.activeSubWindow(), picture); // the click activated it...
    EXPECT_TRUE(QTest::qWaitFor([this] { return bottom() == picture; })); // ...and it went back
}

TEST_F(MdiWithPicture, StaysLowestWheneverAChildOpensClosesOrIsActivated)
{
    const auto open = [this](const QString& name) {
        auto* window = new QWidget;
        window->setObjectName(name);
        window->setMinimumSize(400, 300);
        QMdiSubWindow* subWindow = area.addSubWindow(window);
        // With WA_DeleteOnClose, close() deletes the sub-window later through a deferred delete.
        subWindow->setAttribute(Qt::WA_DeleteOnClose);
        subWindow->show();
        return subWindow;
    };
    const auto expectLowest = [this](const char* step) {
        SCOPED_TRACE(step);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        // Flushing deferred deletes removes closed sub-windows from the list before bottom() reads
        // it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(bottom(), picture);
    };

    QMdiSubWindow* clientes = open(u"frmFiltrosClientes"_s);
    expectLowest("one opened");
    QMdiSubWindow* movimentos = open(u"frmFiltrosMovProduto"_s);
    expectLowest("another opened");
    clientes->close();
    expectLowest("the first closed");
    movimentos->close();
    expectLowest("the other closed");
    open(u"frmConfig"_s);
    expectLowest("a third opened");
    area.setActiveSubWindow(working);
    expectLowest("the first working window activated");
    area.activateNextSubWindow();
    expectLowest("the next activated");
    area.activateNextSubWindow();
    expectLowest("and the next");
    area.setActiveSubWindow(working);
    area.closeActiveSubWindow();
    expectLowest("the active working window closed");
}

TEST_F(MdiWithPicture, CentredOnTheMainWindow)
{
    // 12000 x 9000 twips round a picture window of 5670 x 4080 twips.
    QWidget mainWindow;
    mainWindow.resize(800, 600);
    auto* pictureWindow = qobject_cast<frmImagem*>(picture->widget());
    ASSERT_NE(pictureWindow, nullptr);
    // The sizes convert at 15 twips a pixel: 5670 / 15 = 378 and 4080 / 15 = 272; likewise 3075 /
    // 15 = 205 and 2090 / 15 ≈ 139 for the position below.
    EXPECT_EQ(pictureWindow->size(), QSize(378, 272));
    pictureWindow->centreOn(mainWindow);
    EXPECT_EQ(picture->pos(), QPoint(205, 139)); // left 3075, top 2090 twips
}

} // namespace
