/*
 * Checks CriaShape against real Qt widgets. FramedWindow lays out named controls at known pixel
 * positions, CriaShape adds FrameShape and FrameLine elements beside the controls whose names it
 * frames, and the tests read those elements back by family name and array index. Geometry is
 * checked in pixels, next to the twip values each pixel rectangle comes from, so the numbers match
 * the FrameGeometry tests. The cases cover a first call, repeated full calls, a call naming one
 * control, a window without frame templates, and a dialog open over the window.
 */
#include "toolkit/ui/ControlFrames.h"

#include "toolkit/ui/ControlArray.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using lv::ui::CriaShape;
using lv::ui::FrameLine;
using lv::ui::FrameShape;

namespace {

// At 96 dpi (offscreen) a pixel is 15 twips; the controls stand where the
// worked examples put them: txtNome at top 480, left 1440, 5295 x 255 and
// lvwSituacoes at top 480, left 120, 3855 x 4695 (on a tab page).
class FramedWindow {
public:
    // Templates are added before any control; the false case builds the window used to show that
    // CriaShape adds no frames without them, and show() makes the isVisible check meaningful.
    explicit FramedWindow(bool withTemplates = true)
    {
        window.resize(700, 500);
        if (withTemplates)
            lv::ui::addFrameTemplates(window);
        // txtNome is 96,32,353,17 pixels, which at 15 twips a pixel is 1440,480,5295,255 twips;
        // Label1 and cmdValidar carry names the framing rule rejects, so they get no frame.
        txtNome = add<QLineEdit>(&window, u"txtNome"_s, {96, 32, 353, 17});
        add<QLabel>(&window, u"lblDescricaoInterno"_s, {96, 64, 200, 17});
        add<QLabel>(&window, u"Label1"_s, {8, 64, 80, 17});
        add<QPushButton>(&window, u"cmdValidar"_s, {8, 400, 81, 57});
        add<QLineEdit>(&window, u"TXTMaiusculas"_s, {96, 96, 100, 17});
        tabs = add<QTabWidget>(&window, u"tabPagina"_s, {460, 8, 300, 400});
        // The list sits on the second tab page, which is not the current tab, so its frames must
        // go to that page and not to the window.
        auto* page = new QWidget;
        tabs->addTab(new QWidget, u"Página 1"_s);
        tabs->addTab(page, u"Página 2"_s);
        lvwSituacoes = add<QTreeView>(page, u"lvwSituacoes"_s, {8, 32, 257, 313});
        window.show();
    }

    // Creates a child of parent with the given object name and pixel geometry; the parent owns it
    // through Qt's parent-child tree.
    template <class T>
    T* add(QWidget* parent, const QString& name, const QRect& geometry)
    {
        auto* control = new T(parent);
        control->setObjectName(name);
        control->setGeometry(geometry);
        return control;
    }

    // The window's own frame elements (not those of a dialog parented to it).
    template <class Element>
    std::vector<Element*> elements(const QString& family) const
    {
        // findChildren searches the whole subtree by object name, so members on a dialog parented
        // to the window are found too; isAncestorOf is false across a window boundary, which drops
        // them, and members with no array index or index 0 are left out as well.
        std::vector<Element*> found;
        for (Element* element : window.findChildren<Element*>(family)) {
            if (lv::ui::arrayIndex(*element).value_or(0) > 0 && window.isAncestorOf(element))
                found.push_back(element);
        }
        return found;
    }

    template <class Element>
    Element* element(const QString& family, int index) const
    {
        // Returns the first member carrying index, or nullptr when none does; the tests that
        // dereference without checking rely on that frame existing.
        for (Element* candidate : elements<Element>(family)) {
            if (lv::ui::arrayIndex(*candidate) == index)
                return candidate;
        }
        return nullptr;
    }

    FrameShape* shape(int index) const { return element<FrameShape>(u"Shape"_s, index); }
    FrameLine* line(int index) const { return element<FrameLine>(u"Lines"_s, index); }

    QWidget window;
    QLineEdit* txtNome = nullptr;
    QTabWidget* tabs = nullptr;
    QTreeView* lvwSituacoes = nullptr;
};

// Qt paints siblings in the order of their parent's child list, so an element earlier in that list
// is drawn under the control; element must have a parent, and control must share it.
bool isBeneath(const QWidget& element, const QWidget& control)
{
    const QObjectList& stack = element.parentWidget()->children();
    return stack.indexOf(&element) < stack.indexOf(&control);
}

TEST(CriaShape, FramesTheDataControlsByTheirNames)
{
    FramedWindow w;
    CriaShape(w.window);

    // txtNome, lblDescricaoInterno, TXTMaiusculas: one each; the list: two caps.
    ASSERT_EQ(w.elements<FrameShape>(u"Shape"_s).size(), 5U);
    ASSERT_EQ(w.elements<FrameLine>(u"Lines"_s).size(), 2U);

    // Shape 1 is txtNome's frame: 1420,455,5325,310 twips divided by 15 and rounded to the nearest
    // pixel gives 95,30,355,21 (94.67 to 95, 30.33 to 30, 20.67 to 21).
    FrameShape* first = w.shape(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), &w.window);
    EXPECT_EQ(first->geometry(), QRect(95, 30, 355, 21)); // 1420, 455, 5325 x 310 twips
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(isBeneath(*first, *w.txtNome));
    // Frames ignore the mouse, so they never take clicks meant for the controls they surround.
    EXPECT_TRUE(first->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The list's frame stands on its own container, the tab page.
    QWidget* page = w.lvwSituacoes->parentWidget();
    // Shapes 4 and 5 are the list's top and bottom caps; the bottom cap starts 300 twips above the
    // list's bottom edge, 480+4695-300 = 4875.
    EXPECT_EQ(w.shape(4)->parentWidget(), page);
    EXPECT_EQ(w.shape(4)->geometry(), QRect(7, 30, 259, 20));  // 100, 455, 3885 x 300
    EXPECT_EQ(w.shape(5)->geometry(), QRect(7, 325, 259, 22)); // 100, 4875, 3885 x 330
    EXPECT_EQ(w.line(1)->from(), QPoint(7, 32));                // x 100 from y 480
    EXPECT_EQ(w.line(1)->to(), QPoint(7, 327));                 // to y 4900
    EXPECT_EQ(w.line(2)->from(), QPoint(265, 37));              // x 3975 from y 555
    EXPECT_EQ(w.line(2)->to(), QPoint(265, 332));               // to y 4975
    EXPECT_TRUE(isBeneath(*w.line(1), *w.lvwSituacoes));
}

TEST(CriaShape, FullCallsReplaceTheFramesAndFollowTheControls)
{
    FramedWindow w;
    // A second full call leaves the counts at 5 and 2, so the earlier frames are replaced, not
    // added to.
    CriaShape(w.window);
    CriaShape(w.window);
    EXPECT_EQ(w.elements<FrameShape>(u"Shape"_s).size(), 5U);
    EXPECT_EQ(w.elements<FrameLine>(u"Lines"_s).size(), 2U);

    // Moving txtNome to y 200 (3000 twips) puts its frame at 2975 twips, 198 pixels; renaming the
    // label to Label2 takes it out of the framed names, leaving four shapes.
    w.txtNome->move(96, 200);
    w.window.findChild<QLabel*>(u"lblDescricaoInterno"_s)->setObjectName(u"Label2"_s);
    CriaShape(w.window);
    EXPECT_EQ(w.elements<FrameShape>(u"Shape"_s).size(), 4U);
    EXPECT_EQ(w.shape(1)->geometry(), QRect(95, 198, 355, 21));
}

TEST(CriaShape, NamedCallMovesTheFirstElementsOntoThatControl)
{
    FramedWindow w;
    CriaShape(w.window);
    // Kept to show that the named call gives shape 1 the list's top-cap geometry.
    const QRect topCap = w.shape(4)->geometry();

    // The upper-case name still finds lvwSituacoes, so the match ignores case; numbering restarts
    // at 1 and the elements already carrying those indices are moved, which is why the count stays
    // at 5.
    CriaShape(w.window, u"LVWSITUACOES"_s);
    QWidget* page = w.lvwSituacoes->parentWidget();
    EXPECT_EQ(w.shape(1)->parentWidget(), page);
    EXPECT_EQ(w.shape(1)->geometry(), topCap);
    EXPECT_EQ(w.shape(2)->parentWidget(), page);
    EXPECT_EQ(w.line(1)->parentWidget(), page);
    // Nothing was removed, and txtNome lost its frame to the list.
    EXPECT_EQ(w.elements<FrameShape>(u"Shape"_s).size(), 5U);
    // No shape indexed 1 is left directly on the window.
    EXPECT_TRUE(std::none_of(w.window.children().begin(), w.window.children().end(), [](QObject* child) {
        auto* shape = qobject_cast<FrameShape*>(child);
        return shape && lv::ui::arrayIndex(*shape) == 1;
    }));

    // A name with blanks round it frames nothing and removes nothing.
    CriaShape(w.window, u" txtNome"_s);
    EXPECT_EQ(w.shape(1)->parentWidget(), page);
}

TEST(CriaShape, WindowWithoutTemplatesGetsNoFrames)
{
    FramedWindow w(false);
    CriaShape(w.window);
    EXPECT_TRUE(w.window.findChildren<FrameShape*>().isEmpty());
    EXPECT_TRUE(w.window.findChildren<FrameLine*>().isEmpty());
}

TEST(CriaShape, LeavesTheFramesOfADialogOpenOverTheWindow)
{
    FramedWindow w;
    // The dialog is a child of the window, so a recursive search from the window reaches its
    // frames; the full call on the window must leave them where they are.
    QDialog picker(&w.window);
    lv::ui::addFrameTemplates(picker);
    auto* txtData = new QLineEdit(&picker);
    txtData->setObjectName(u"txtData"_s);
    CriaShape(picker);
    ASSERT_NE(lv::ui::arrayMember<FrameShape>(picker, u"Shape"_s, 1), nullptr);

    CriaShape(w.window);
    FrameShape* pickerFrame = lv::ui::arrayMember<FrameShape>(picker, u"Shape"_s, 1);
    ASSERT_NE(pickerFrame, nullptr);
    EXPECT_EQ(pickerFrame->parentWidget(), &picker);
    EXPECT_EQ(w.shape(1)->parentWidget(), &w.window);
}

} // namespace
