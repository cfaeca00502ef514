/*
 * Exercises the window helpers of lv::PelkToolkit and gQDiv() on real Qt widgets. They find,
 * enable and close windows by object name, switch controls by the start of their names, place
 * windows from twips, send synthesised keys, and answer dialogs through lv::ScopedDialogHandler.
 * Widgets are built inside each test, mostly as children of a local form so they are destroyed
 * with it, and OpenWindows provides a main window with MDI children plus one loose window.
 * Positions given in twips come out at 15 twips per pixel, as the expected numbers show. Settings
 * the helpers read are removed or written first, so each case starts from known stored values.
 */
#include "toolkit/PelkToolkit.h"
#include "toolkit/QDiv.h"

#include "platform/MousePointer.h"
#include "platform/Settings.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/RaisedError.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/PictureBox.h"
#include "toolkit/ui/frmAguardar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Creates a T owned by form, so it needs no delete, and gives it the object name the helpers
// search for.
template <class T> T* named(QWidget& form, const QString& name)
{
    auto* widget = new T(&form);
    widget->setObjectName(name);
    return widget;
}

// Windows with WA_DeleteOnClose are deleted only through posted deferred deletions. Flushing those
// events lets a test see the QPointer turn null straight after a close.
void runDeferredDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A main window "WMenu" with two child windows, and a loose window.
struct OpenWindows {
    // QPointer fields become null when Qt deletes the widget, so the tests and the destructor can
    // tell which windows are already gone.
    QPointer<QMainWindow> menu = new QMainWindow;
    QPointer<QMdiArea> area = new QMdiArea(menu);
    // These two get their parent from addSubWindow in the constructor; until then they are
    // parentless widgets.
    QPointer<QWidget> frmConfig = new QWidget;
    QPointer<QWidget> frmLOG = new QWidget;
    QPointer<QWidget> frmSolto = new QWidget;

    OpenWindows()
    {
        menu->setObjectName(u"WMenu"_s);
        menu->setCentralWidget(area);
        frmConfig->setObjectName(u"frmConfig"_s);
        frmLOG->setObjectName(u"frmLOG"_s);
        frmSolto->setObjectName(u"frmSolto"_s);
        // Closing the loose window deletes it, so closing all windows can be observed through
        // frmSolto.
        frmSolto->setAttribute(Qt::WA_DeleteOnClose);
        // Each child goes into its own sub-window, which is deleted on close and takes the child
        // with it.
        for (QWidget* child : {frmConfig.data(), frmLOG.data()})
            area->addSubWindow(child)->setAttribute(Qt::WA_DeleteOnClose);
        menu->show();
        frmSolto->show();
    }
    // Deleting through a null QPointer does nothing, so windows a test has already closed need no
    // check. Deleting the menu also deletes the area and its sub-windows.
    ~OpenWindows()
    {
        delete frmSolto.data();
        delete menu.data();
    }
};

} // namespace

TEST(WindowsByName, FoundTrimmedAndWithoutRegardToCase)
{
    const OpenWindows open;
    const lv::PelkToolkit pelk;
    QString name = u" frmconfig "_s;
    // IsLoaded takes its argument by reference and rewrites it trimmed and upper-cased. The lookup
    // ignores case and finds the main window, its MDI children and loose windows alike.
    EXPECT_TRUE(pelk.IsLoaded(name));
    EXPECT_EQ(name, u"FRMCONFIG"_s);
    EXPECT_TRUE(pelk.IsLoaded(u"wmenu"_s));
    EXPECT_TRUE(pelk.IsLoaded(u"FRMSOLTO"_s));
    EXPECT_FALSE(pelk.IsLoaded(u"frmOutro"_s));

    QString disable = u"frmLog"_s;
    // Only frmLOG is disabled, and the argument is rewritten in the same way as for IsLoaded; the
    // call returns false here.
    EXPECT_FALSE(pelk.Enabled_FORM(disable, false));
    EXPECT_EQ(disable, u"FRMLOG"_s);
    EXPECT_FALSE(open.frmLOG->isEnabled());
    EXPECT_TRUE(open.frmConfig->isEnabled());

    // Closing by name deletes the sub-window once deferred deletions run. The later call, with no
    // window of that name left, must neither raise nor affect frmLOG.
    pelk.Form_Fecha(u"frmConfig"_s);
    runDeferredDeletions();
    EXPECT_TRUE(open.frmConfig.isNull());
    EXPECT_FALSE(open.frmLOG.isNull());
    pelk.Form_Fecha(u"frmConfig"_s); // none left: nothing happens
}

TEST(WindowsByName, ClosingEveryWindowLeavesTheMainWindow)
{
    const OpenWindows open;
    // Opens the frmAguardar wait window, so the test can check that closing every window removes
    // it too.
    lv::PelkToolkit().Barras(1, 5, true);
    ASSERT_NE(frmAguardar::loaded(), nullptr);

    // Closes every child and loose window but keeps the main window open and visible.
    lv::PelkToolkit().Form_Fecha_TODAS();
    runDeferredDeletions();
    EXPECT_TRUE(open.frmConfig.isNull());
    EXPECT_TRUE(open.frmLOG.isNull());
    EXPECT_TRUE(open.frmSolto.isNull());
    EXPECT_EQ(frmAguardar::loaded(), nullptr);
    ASSERT_FALSE(open.menu.isNull());
    EXPECT_TRUE(open.menu->isVisible());
}

TEST(ControlsByTag, DisablingAndEnablingByTheStartOfTheirNames)
{
    QWidget form;
    QWidget* cmdGravar = named<QPushButton>(form, u"cmdGravar"_s);
    QWidget* CmdX = named<QPushButton>(form, u"CmdX"_s);
    QWidget* txtNome = named<QLineEdit>(form, u"txtNome"_s);
    QWidget* lblNome = named<QLabel>(form, u"lblNome"_s);
    auto* Frame1 = named<QGroupBox>(form, u"Frame1"_s);
    QWidget* chkDentro = named<QCheckBox>(*Frame1, u"chkDentro"_s);
    const lv::PelkToolkit pelk;

    // The steps run in order on the same form, so each expected state builds on the one left by
    // the step before.
    const struct {
        const char* call;
        std::function<void()> act;
        bool cmd, txt, lbl, chk;
    } steps[] = {
        {"Enabled_Objectos with its defaults disables all but labels", [&] { pelk.Enabled_Objectos(form); }, false,
         false, true, false},
        {"Enabled_Objectos_FALSE with its defaults enables all", [&] { pelk.Enabled_Objectos_FALSE(form); }, true, true,
         true, true},
        {"Enabled_Objectos of text boxes only",
         [&] { pelk.Enabled_Objectos(form, true, false, false, false, false, false, false, false, false, false); },
         true, false, true, true},
        {"Enabled_Objectos of labels too",
         [&] { pelk.Enabled_Objectos(form, false, false, false, false, false, false, false, false, false, true); },
         true, false, false, true},
        {"Enabled_Objectos_FALSE of buttons only leaves the rest",
         [&] {
             // Disabling everything but labels first means only the buttons change in the FALSE
             // call that follows. The labels stay disabled from the step before.
             pelk.Enabled_Objectos(form);
             pelk.Enabled_Objectos_FALSE(form, false, true, false, false, false, false, false, false, false, false);
         },
         true, false, false, false},
    };
    // cmd covers both cmdGravar and CmdX, so the name prefix matches regardless of case. chkDentro
    // sits inside Frame1, so controls inside containers are reached too.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.call);
        step.act();
        EXPECT_EQ(cmdGravar->isEnabled(), step.cmd);
        EXPECT_EQ(CmdX->isEnabled(), step.cmd);
        EXPECT_EQ(txtNome->isEnabled(), step.txt);
        EXPECT_EQ(lblNome->isEnabled(), step.lbl);
        EXPECT_EQ(chkDentro->isEnabled(), step.chk);
        EXPECT_TRUE(Frame1->isEnabled()) << "no tag: left alone";
    }
}

TEST(ControlsByTag, TheControlsOfChildWindowsAreNotTheMainWindows)
{
    const OpenWindows open;
    QWidget* cmdMenu = named<QPushButton>(*open.menu, u"cmdMenu"_s);
    QWidget* cmdFilho = named<QPushButton>(*open.frmConfig, u"cmdFilho"_s);
    // Acting on the main window disables its own button, but not a button inside one of its MDI
    // child windows.
    lv::PelkToolkit().Enabled_Objectos(*open.menu);
    EXPECT_FALSE(cmdMenu->isEnabled());
    EXPECT_TRUE(cmdFilho->isEnabled());
}

TEST(EnableFrame, SwitchesOnlyUntaggedControlsInsideTheFrame)
{
    QMainWindow form;
    QAction* menuItem = form.menuBar()->addAction(u"Gravar"_s);
    auto* central = new QWidget(&form);
    form.setCentralWidget(central);
    auto* fraDados = named<QGroupBox>(*central, u"fraDados"_s);
    QWidget* txtDentro = named<QLineEdit>(*fraDados, u"txtDentro"_s);
    QWidget* txtFixo = named<QLineEdit>(*fraDados, u"txtFixo"_s);
    // A tag property of "0" exempts this box from EnableFrame.
    txtFixo->setProperty(lv::ui::kTagProperty, u"0"_s);
    QWidget* txtFora = named<QLineEdit>(*central, u"txtFora"_s);

    // Switches only the untagged controls inside fraDados. The frame itself, controls outside it
    // and the window's menu actions all stay enabled.
    gQDiv().EnableFrame(form, *fraDados, false);
    EXPECT_FALSE(txtDentro->isEnabled());
    EXPECT_TRUE(txtFixo->isEnabled());
    EXPECT_TRUE(txtFora->isEnabled());
    EXPECT_TRUE(fraDados->isEnabled());
    EXPECT_TRUE(menuItem->isEnabled());

    gQDiv().EnableFrame(form, *fraDados, true);
    EXPECT_TRUE(txtDentro->isEnabled());
}

TEST(WindowPlacing, CentredOverASmallerParentTakesItsCorner)
{
    QWidget parent;
    parent.setGeometry(100, 80, 200, 100);
    QWidget window;
    window.setGeometry(0, 0, 400, 300);
    // The 400 x 300 window is larger than the 200 x 100 parent in both directions, so it goes to
    // the parent's corner rather than to a negative offset.
    gQDiv().CenterForm(window, &parent);
    EXPECT_EQ(window.frameGeometry().topLeft(), parent.frameGeometry().topLeft());

    QWidget small;
    small.setGeometry(0, 0, 100, 40);
    gQDiv().CenterForm(small, &parent);
    // The 100 x 40 window is centred: (200 - 100) / 2 = 50 across and (100 - 40) / 2 = 30 down
    // from the parent's corner.
    EXPECT_EQ(small.frameGeometry().topLeft(), parent.frameGeometry().topLeft() + QPoint(50, 30));
}

TEST(WindowPlacing, KeptOnTopAtTheStoredPlaceOrTheCorner)
{
    const QString application = lv::settings::applicationName();
    const struct {
        QString x, y;
        QPoint at;
    } cases[] = {
        {u"150"_s, u"300"_s, {10, 20}},
        {u"abc"_s, u"45"_s, {0, 3}},
        {{}, {}, {0, 0}},
    };
    // X and Y are stored in twips. "150" and "300" give (10, 20) pixels; an unreadable X counts as
    // 0, so "abc" and "45" give (0, 3); with nothing stored the window goes to the corner.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x.toStdString());
        QWidget window;
        window.setObjectName(u"frmNoTopo"_s);
        window.setGeometry(300, 300, 100, 50);
        window.show();
        // Removes earlier values, so the case with nothing stored really finds nothing.
        lv::settings::remove(application, u"frmNoTopo"_s, u"X"_s);
        lv::settings::remove(application, u"frmNoTopo"_s, u"Y"_s);
        if (!c.x.isEmpty()) {
            lv::settings::save(application, u"frmNoTopo"_s, u"X"_s, c.x);
            lv::settings::save(application, u"frmNoTopo"_s, u"Y"_s, c.y);
        }
        gQDiv().FormAlwaysOnTop(window);
        EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.pos(), c.at);
    }
}

TEST(SynthesisedKeys, ReachTheFocusedWidgetAfterTheHandler)
{
    QLineEdit box;
    box.setText(u"abc"_s);
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    // Synthesised keys go to the focused widget of the active window, so the box must be active
    // before any key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.setCursorPosition(3);

    // The key is posted rather than delivered, so the cursor moves only after control returns to
    // the event loop.
    gQDiv().MandaTeclas(0x24); // Home
    EXPECT_EQ(box.cursorPosition(), 3) << "not before the current handler returns";
    QCoreApplication::processEvents();
    EXPECT_EQ(box.cursorPosition(), 0);

    // The letter's code types a lower-case x at the start of the text, where Home left the cursor.
    gQDiv().MandaTeclas('X');
    QCoreApplication::processEvents();
    EXPECT_EQ(box.text(), u"xabc"_s);

    // Codes outside the accepted range raise and post nothing, which is checked after the event
    // loop has run.
    EXPECT_THROW(gQDiv().MandaTeclas(300), lv::RaisedError);
    EXPECT_THROW(gQDiv().MandaTeclas(-1), lv::RaisedError);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.text(), u"xabc"_s) << "nothing sent";
}

TEST(SmallHelpers, ListRowsDesignAndDisplayModes)
{
    QTableView list;
    gQDiv().RowListview(list);
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(gQDiv().ISDesign());
    EXPECT_EQ(gQDiv().BrowseForOutLookContacts(true), QString());
    gQDiv().MudaResolucao(800, 600); // the window manager's: nothing happens
}

TEST(BrowseForFolder, GivesThePickedFolderOrNothing)
{
    QTemporaryDir folder;
    {
        // Answers the dialog in place of a user: it checks the caption, points the picker at the
        // temporary folder and accepts.
        lv::ScopedDialogHandler handler([&folder](QDialog& dialog) {
            auto& picker = static_cast<QFileDialog&>(dialog);
            EXPECT_EQ(picker.windowTitle(), u"Pasta de destino"_s);
            picker.setDirectory(folder.path());
            dialog.accept();
            return dialog.result();
        });
        // The inner block ends the first handler before the cancelling handler is installed.
        EXPECT_EQ(gQDiv().BrowseForFolder(nullptr, u"Pasta de destino"_s), folder.path());
    }
    lv::ScopedDialogHandler cancel([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
    // A cancelled picker gives an empty string.
    EXPECT_EQ(gQDiv().BrowseForFolder(nullptr, u"Pasta de destino"_s), QString());
}

TEST(AlterarCaptions, ARightClickRenamesTheButtonAndKeepsTheCaption)
{
    QWidget form;
    form.setObjectName(u"frmBotoes"_s);
    auto* cmdGravar = named<QPushButton>(form, u"cmdGravar"_s);
    cmdGravar->setText(u"&Gravar"_s);
    const lv::PelkToolkit pelk;
    const QString application = lv::settings::applicationName();
    // Clears any caption stored by an earlier run, so the later read shows only what this test
    // saved.
    lv::settings::remove(application, u"frmBotoes"_s, u"cmdGravar"_s);

    // Builds a handler that checks the input box's title, prompt and prefilled caption, then types
    // the given text and accepts or rejects.
    const auto answering = [](const QString& typed, bool accept) {
        return [typed, accept](QDialog& dialog) {
            auto& box = static_cast<QInputDialog&>(dialog);
            EXPECT_EQ(box.windowTitle(), u"Alteração de Nomes"_s);
            EXPECT_EQ(box.labelText(), u"Nome do Botão seleccionado"_s);
            EXPECT_EQ(box.textValue(), u"&Gravar"_s);
            box.setTextValue(typed);
            if (accept)
                box.accept();
            else
                box.reject();
            return dialog.result();
        };
    };
    {
        lv::ScopedDialogHandler handler(answering(u"Novo"_s, true));
        pelk.AlterarCaptions(*cmdGravar, 1);
        EXPECT_EQ(handler.calls(), 0) << "the left button does nothing";
        // With button 2 the input box opens. The accepted text replaces the caption and is saved
        // under the form's and the button's object names.
        pelk.AlterarCaptions(*cmdGravar, 2);
    }
    EXPECT_EQ(cmdGravar->text(), u"Novo"_s);
    EXPECT_EQ(lv::settings::get(application, u"frmBotoes"_s, u"cmdGravar"_s), u"Novo"_s);
}

TEST(AlterarCaptions, ACancelledOrBlankAnswerKeepsTheCaption)
{
    QWidget form;
    form.setObjectName(u"frmBotoes2"_s);
    auto* cmdSair = named<QPushButton>(form, u"cmdSair"_s);
    cmdSair->setText(u"&Gravar"_s);
    // First a rejected answer with real text, then an accepted blank one. Neither may change the
    // caption or store a value.
    for (const bool accept : {false, true}) {
        lv::ScopedDialogHandler handler([accept](QDialog& dialog) {
            auto& box = static_cast<QInputDialog&>(dialog);
            box.setTextValue(accept ? u"   "_s : u"Outro"_s);
            accept ? box.accept() : box.reject();
            return dialog.result();
        });
        lv::PelkToolkit().AlterarCaptions(*cmdSair, 2);
        EXPECT_EQ(cmdSair->text(), u"&Gravar"_s);
    }
    EXPECT_EQ(lv::settings::get(lv::settings::applicationName(), u"frmBotoes2"_s, u"cmdSair"_s), QString());
}

TEST(Imagem_Ajustrar, ShrinksThePictureIntoTheBoxAndCentresIt)
{
    QWidget form;
    auto* ImgFoto = named<QLabel>(form, u"ImgFoto"_s);
    QPixmap picture(400, 200);
    picture.fill(Qt::darkBlue);
    ImgFoto->setPixmap(picture);
    ImgFoto->resize(400, 200);
    ImgFoto->move(5, 5);
    const lv::PelkToolkit pelk;

    // A box of 100 x 100 pixels, centred with offsets of 1 twip.
    pelk.Imagem_Ajustrar(*ImgFoto, 1500, 1500, 1, 1);
    // At 15 twips per pixel the 1500-twip box is 100 pixels square. The 400 x 200 picture keeps
    // its 2:1 proportion, so it ends 98 to 100 pixels wide, half as high, and centred in the box.
    EXPECT_LE(ImgFoto->width(), 100);
    EXPECT_GE(ImgFoto->width(), 98);
    EXPECT_NEAR(ImgFoto->height() * 2, ImgFoto->width(), 2);
    EXPECT_NEAR(ImgFoto->x(), (100 - ImgFoto->width()) / 2, 1);
    EXPECT_NEAR(ImgFoto->y(), (100 - ImgFoto->height()) / 2, 1);
    EXPECT_TRUE(ImgFoto->isVisibleTo(&form));
    // The mouse pointer must be back to default once the call returns.
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);

    const QRect before = ImgFoto->geometry();
    // A negative bound stops the call before it touches the label.
    pelk.Imagem_Ajustrar(*ImgFoto, -1, 1500);
    EXPECT_EQ(ImgFoto->geometry(), before) << "negative bounds end at once";
}

TEST(Print_no_Pricture, PrintsAtThePositionAndKeepsTheFontWhenUnknown)
{
    lv::ui::PictureBox Picture;
    Picture.resize(300, 100);
    const QFont before = Picture.font();
    // 150 and 300 twips are (10, 20) pixels. An unknown font family and a size of "abc" leave the
    // font as it was.
    lv::PelkToolkit().Print_no_Pricture(Picture, 150, 300, u"Total"_s, u"Nenhuma Fonte Assim"_s, u"abc"_s);
    EXPECT_EQ(Picture.font(), before);
    // After printing, the position moves to the start of the next line: x back to 0 and y past
    // 300.
    EXPECT_DOUBLE_EQ(Picture.currentX(), 0);
    EXPECT_GT(Picture.currentY(), 300) << "the next line";

    // Ink below the position (10, 20) pixels, none above it.
    const QImage& drawing = Picture.drawing();
    bool inkBelow = false;
    bool inkAbove = false;
    // Any pixel that is not fully transparent counts as ink, above or below row 20.
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            if (qAlpha(drawing.pixel(x, y)) == 0)
                continue;
            (y >= 20 ? inkBelow : inkAbove) = true;
        }
    }
    EXPECT_TRUE(inkBelow);
    EXPECT_FALSE(inkAbove);

    // A known family with a numeric size is applied, so the font takes 14 points.
    lv::PelkToolkit().Print_no_Pricture(Picture, 0, 0, u"x"_s, before.family(), u"14"_s);
    EXPECT_EQ(Picture.font().pointSizeF(), 14);
}
