/*
 * Drives the application through its real windows against a company database. It checks that
 * changes made in the product criteria editor and the client classification window survive a log
 * off and log in. It also checks that stored texts are shown without reading markup, and how focus
 * and Alt access keys move between the main window's menu and its MDI working windows. The
 * EndToEnd fixture wraps the steps the tests repeat: typing the password, picking company 0001,
 * opening windows from menu actions, confirming a save, and logging off and on. The save tests
 * check both the reopened window and what a direct query on the table returns.
 */
#include "export_settings/ui/MenuWindows.h"

#include "SessionUiTestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogSeam.h"
#include "session/ui/WMenu.h"
#include "session/ui/frmLogin.h"
#include "export_settings/ui/frmFiltrosProdutos_EquivalenciaINS.h"
#include "platform/Settings.h"
#include "toolkit/ui/Alert.h"
#include "toolkit/ui/frmAguardar.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/ui/ControlArray.h"
#include "toolkit/ui/ListView.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The whole road of one change, through the real windows: login, the
// product criteria, save, log off, login again.
class EndToEnd : public lv::test::SessionUiTest {
protected:
    void SetUp() override
    {
        SessionUiTest::SetUp();
        lv::ui::provideMenuWindows();
    }

    // Enters Mestrano0001 from a login window whose list is filled.
    WMenu* enterCentral(frmLogin* login)
    {
        // The login list must hold exactly two companies. The row whose first column is 0001 is
        // selected before cmdValidar is clicked; if no row matches, the click goes ahead with
        // whatever selection the list already had.
        auto* companies = child<lv::ListView>(login, u"lvwEmpresas"_s);
        EXPECT_EQ(companies->list().itemCount(), 2);
        for (int r = 0; r < companies->list().itemCount(); ++r) {
            if (companies->list().text(r, 0) == u"0001"_s)
                companies->list().setSelectedRow(r);
        }
        QTest::mouseClick(child<QPushButton>(login, u"cmdValidar"_s), Qt::LeftButton);
        settle();
        return visibleMenu();
    }

    QWidget* openProducts(WMenu* menu) { return openFromMenu(menu, u"mnuProdutos"_s); }

    QWidget* openFromMenu(WMenu* menu, const QString& item)
    {
        // This assumes the menu has an action of that name. The window returned is the area's
        // active subwindow, which also covers an action that only brings an already open window to
        // the front; the second mnuClassificacao open relies on this.
        menu->findChild<QAction*>(item)->trigger();
        settle();
        QMdiSubWindow* sub = menu->findChild<QMdiArea*>()->activeSubWindow();
        EXPECT_NE(sub, nullptr);
        return sub ? sub->widget() : nullptr;
    }

    // Logs in to Mestrano0001 from the login window just shown.
    WMenu* logIn()
    {
        // The password is typed key by key and sent with Return, as a user would, before the
        // company is chosen in enterCentral.
        frmLogin* login = showLoginWindow();
        auto* txtPassword = child<QLineEdit>(login, u"txtPassword"_s);
        txtPassword->setFocus();
        QTest::keyClicks(txtPassword, fixture.password());
        QTest::keyClick(txtPassword, Qt::Key_Return);
        settle();
        return enterCentral(login);
    }

    // Answers "Confirma a Gravação?" with "&Sim".
    void confirmSave(QWidget* window)
    {
        // Option 1 is "&Sim". The handler is installed before the click because the confirmation
        // box comes up inside that click. The calls check proves exactly one confirmation was
        // asked.
        lv::ScopedDialogHandler confirm([](QDialog& box) {
            lv::ui::arrayMember<QPushButton>(box, u"cmdOpcao"_s, 1)->click();
            return box.result();
        });
        QTest::mouseClick(child<QPushButton>(window, u"cmdValidar"_s), Qt::LeftButton);
        EXPECT_EQ(confirm.calls(), 1);
        settle();
    }

    WMenu* logOffAndOn(WMenu* menu)
    {
        // After LogOff the login window must come back with the password still filled in, so
        // enterCentral can enter again without typing it. The window must also be active before
        // the company is chosen.
        menu->findChild<QAction*>(u"LogOff"_s)->trigger();
        settle();
        frmLogin* login = visibleLogin();
        EXPECT_NE(login, nullptr);
        if (!login)
            return nullptr;
        EXPECT_EQ(child<QLineEdit>(login, u"txtPassword"_s)->text(), fixture.password());
        EXPECT_TRUE(QTest::qWaitForWindowActive(login));
        settle();
        return enterCentral(login);
    }

    // Linear search on the first column; returns -1 when no row matches.
    static int rowOf(const lv::ListViewModel& list, const QString& code)
    {
        for (int r = 0; r < list.itemCount(); ++r) {
            if (list.text(r, 0) == code)
                return r;
        }
        return -1;
    }
};

TEST_F(EndToEnd, SavedProductCriteriaAreCheckedAtTheNextLogin)
{
    WMenu* menu = logIn();
    ASSERT_NE(menu, nullptr);

    QWidget* editor = openProducts(menu);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), u"frmFiltrosProdutos"_s);
    lv::ListViewModel& groups = child<lv::ListView>(editor, u"lvwGrupos"_s)->list();
    // At least three groups are needed, because the first and the third are checked and their
    // codes are remembered for the check after the new login.
    ASSERT_GE(groups.itemCount(), 3);
    const QString first = groups.text(0, 0);
    const QString third = groups.text(2, 0);
    // setData with CheckStateRole goes through the model the way a click on the row's box does.
    for (int r : {0, 2})
        groups.setData(groups.index(r, 0), Qt::Checked, Qt::CheckStateRole);
    child<QCheckBox>(editor, u"chkApenasMedic"_s)->setCheckState(Qt::Checked);
    confirmSave(editor);

    menu = logOffAndOn(menu);
    ASSERT_NE(menu, nullptr);

    editor = openProducts(menu);
    ASSERT_NE(editor, nullptr);
    const lv::ListViewModel& again = child<lv::ListView>(editor, u"lvwGrupos"_s)->list();
    QStringList checked;
    for (int r = 0; r < again.itemCount(); ++r) {
        if (again.isChecked(r))
            checked << again.text(r, 0);
    }
    // Only the two checked groups may come back checked, in grid order.
    EXPECT_EQ(checked, (QStringList{first, third}));
    EXPECT_EQ(child<QCheckBox>(editor, u"chkApenasMedic"_s)->checkState(), Qt::Checked);

    // What the export service reads.
    lv::db::Connection conn;
    ASSERT_TRUE(conn.open({fixture.server(), u"Mestrano0001"_s, fixture.login()}, fixture.password()));
    // Rows are read in NumRegisto order. The expected list is the two groups in the order they
    // were checked, then a Medic row holding 1 for the ticked checkbox.
    QStringList rows;
    for (lv::db::Recordset rs = conn.select(u"select Patamar, Conteudo from LUMIVART_Produtos order by NumRegisto"_s);
         !rs.eof(); rs.moveNext())
        rows << rs.text(u"Patamar"_s) + u'=' + rs.text(u"Conteudo"_s);
    EXPECT_EQ(rows, (QStringList{u"Grupo="_s + first, u"Grupo="_s + third, u"Medic=1"_s}));
}

TEST_F(EndToEnd, AClientClassifiedThroughTheMenuIsShownAtTheNextLogin)
{
    WMenu* menu = logIn();
    ASSERT_NE(menu, nullptr);
    QWidget* window = openFromMenu(menu, u"mnuClassificacao"_s);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), u"frmClientes"_s);
    EXPECT_EQ(openFromMenu(menu, u"mnuClassificacao"_s), window) << "one instance, brought to the front";

    lv::ListViewModel& clients = child<lv::ListView>(window, u"lvwClientes"_s)->list();
    // Client 000001 is selected, classified through optFamacia, and given the percent 4.25 typed
    // over the box's whole text.
    const int pharmacy = rowOf(clients, u"000001"_s);
    ASSERT_GE(pharmacy, 0);
    clients.setSelectedRow(pharmacy);
    QTest::mouseClick(child<QRadioButton>(window, u"optFamacia"_s), Qt::LeftButton);
    auto* txtPerc = child<QLineEdit>(window, u"txtPerc"_s);
    txtPerc->setFocus();
    txtPerc->selectAll();
    QTest::keyClicks(txtPerc, u"4.25"_s);
    // The key click is sent only once the main window is active, so that Alt+A reaches the working
    // window's "&Actualizar".
    EXPECT_TRUE(QTest::qWaitForWindowActive(menu));
    QTest::keyClick(txtPerc, Qt::Key_A, Qt::AltModifier);
    // The access key's click comes after a short press animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clients.text(pharmacy, 2) == u"Farmácia"_s; }))
        << "\"&Actualizar\" by its access key";
    confirmSave(window);

    menu = logOffAndOn(menu);
    ASSERT_NE(menu, nullptr);
    window = openFromMenu(menu, u"mnuClassificacao"_s);
    ASSERT_NE(window, nullptr);
    const lv::ListViewModel& again = child<lv::ListView>(window, u"lvwClientes"_s)->list();
    const int shown = rowOf(again, u"000001"_s);
    // Reopened, row 000001 is checked, with the type in column 2 and the percent in column 3 read
    // back from the store.
    EXPECT_TRUE(again.isChecked(shown));
    EXPECT_EQ(again.text(shown, 2), u"Farmácia"_s);
    EXPECT_EQ(again.text(shown, 3), u"4.25"_s);

    // What the export service reads.
    lv::db::Connection conn;
    ASSERT_TRUE(conn.open({fixture.server(), u"Mestrano0001"_s, fixture.login()}, fixture.password()));
    QStringList rows;
    for (lv::db::Recordset rs = conn.select(u"select Codigo, TipoCli, TipoMov, Per from LUMIVART_ClientesPer"_s);
         !rs.eof(); rs.moveNext())
        rows << rs.text(u"Codigo"_s) + u'|' + rs.text(u"TipoCli"_s) + u'|' + rs.text(u"TipoMov"_s) + u'|'
                    + rs.text(u"Per"_s);
    // Exactly one row is expected, with TipoMov empty, since only the client type and the percent
    // were set.
    EXPECT_EQ(rows, QStringList{u"000001|Farmácia||4.25"_s});
}

// A company name, a product's description, a setting, the export service's
// date or a caller's text is shown as it is: markup is not read and no file
// it names is loaded.
TEST_F(EndToEnd, StoredTextsAreShownAsPlainText)
{
    // A 300-pixel picture is saved in a temporary folder. If a label read the stored text as rich
    // text, the img tag would load the picture and push the label's size hint to at least 300
    // pixels; look checks for this.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(u"grande.png"_s);
    constexpr int kPictureSide = 300;
    QImage image(kPictureSide, kPictureSide, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QString stored = u"<b>x</b> <img src=\""_s + picture + u"\">"_s;

    lv::db::Connection conn;
    ASSERT_TRUE(conn.open({fixture.server(), u"Mestrano0001"_s, fixture.login()}, fixture.password()));
    // The same text goes into the company name, product 1000005's description and the About box's
    // home page setting before logging in. The configuration row is inserted only after logIn.
    ASSERT_TRUE(conn.execute(u"update ParamGeral set NomeEmpresa=?"_s, {stored}));
    ASSERT_TRUE(conn.execute(u"update Produtos set Descricao=? where Codigo='1000005'"_s, {stored}));
    lv::settings::save(lv::settings::applicationName(), u"frmAbout"_s, u"HomePage"_s, stored);
    WMenu* menu = logIn();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(
        conn.execute(u"insert into LUMIVART_Config (FTP_Servidor,DataUltimaExportacao) values ('a',?)"_s, {stored}));

    // Each window as its user reaches it; what each label showed.
    using Labels = QList<const QLabel*>;
    QStringList seen;
    // For each label, look checks the format, the text and the height, and records the label's
    // name. The final comparison with seen proves every label was reached, in this order.
    const auto look = [&](const Labels& labels) {
        for (const QLabel* label : labels) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_EQ(label->text(), stored);
            EXPECT_LT(label->sizeHint().height(), kPictureSide) << "the picture was loaded";
            seen << label->objectName();
        }
    };
    // inDialog installs a handler that inspects the named labels of the one dialog that open()
    // raises, then rejects it. The handler must exist before open() runs, since the dialog comes
    // up inside that call.
    const auto inDialog = [&](const QStringList& names, const std::function<void()>& open) {
        lv::ScopedDialogHandler handler([&](QDialog& dialog) {
            Labels labels;
            for (const QString& name : names)
                labels << dialog.findChild<QLabel*>(name);
            look(labels);
            dialog.reject();
            return dialog.result();
        });
        open();
        EXPECT_EQ(handler.calls(), 1);
    };
    // Each entry runs in order and is settled before the next. The wait window is shown and closed
    // directly rather than answered by a handler.
    const struct {
        const char* window;
        std::function<void()> show;
    } windows[] = {
        {"main window", [&] { look({menu->findChild<QLabel*>(u"companyPanel"_s)}); }},
        {"configuration",
         [&] { look({child<QLabel>(openFromMenu(menu, u"mnuConfig"_s), u"lblDataUltimaExportacao"_s)}); }},
        {"About box",
         [&] { inDialog({u"lblHomePage"_s}, [&] { menu->findChild<QAction*>(u"Informa"_s)->trigger(); }); }},
        {"equivalence dialog",
         [&] {
             inDialog({u"lblDescricaoInterno"_s},
                      [&] { (new frmFiltrosProdutos_EquivalenciaINS(menu))->Abrir(u"1000005"_s); });
         }},
        {"wait window",
         [&] {
             frmAguardar& wait = frmAguardar::instance();
             wait.A_Mensagem(stored, stored, 0, 0);
             look({wait.lblMensagem, wait.lblMensagemB});
             wait.close();
         }},
        {"Alert",
         [&] {
             inDialog({u"Label1"_s}, [&] {
                 Alert alert;
                 alert.Messa = stored;
                 alert.Opcao1 = u"&OK"_s;
                 alert.DoAlert();
             });
         }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        w.show();
        settle();
    }
    // Seven labels across six windows, because the wait window gives two.
    EXPECT_EQ(seen, (QStringList{u"companyPanel"_s, u"lblDataUltimaExportacao"_s, u"lblHomePage"_s,
                                 u"lblDescricaoInterno"_s, u"lblMensagem"_s, u"lblMensagemB"_s, u"Label1"_s}));
}

// Working windows opened from the menu take the keys at their first control;
// as each closes the top one left takes them, and the main window with none.
TEST_F(EndToEnd, TheKeysStayWithTheTopWorkingWindowAndThenTheMainWindow)
{
    WMenu* menu = logIn();
    ASSERT_NE(menu, nullptr);
    QMdiArea* area = menu->findChild<QMdiArea*>();
    // frmImagem must stay first in StackingOrder, which is the bottom of the stack, whatever else
    // opens or closes.
    const auto pictureLowest = [area] {
        return area->subWindowList(QMdiArea::StackingOrder).constFirst()->widget()->objectName()
               == u"frmImagem"_s;
    };
    // Each menu item, paired with the control that must hold the focus when its window opens.
    const struct {
        const char16_t* item;
        const char16_t* firstControl;
    } opened[] = {
        {u"mnuProdutos", u"tabPagina"},
        {u"mnuClassificacao", u"lvwClientes"},
        {u"mnuConfig", u"txtFTP_Servidor"},
    };
    QList<QWidget*> windows;
    for (const auto& o : opened) {
        SCOPED_TRACE(QString::fromUtf16(o.item).toStdString());
        QWidget* window = openFromMenu(menu, QString::fromUtf16(o.item));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(child<QWidget>(window, QString::fromUtf16(o.firstControl))->hasFocus());
        windows << window;
    }

    // Each closes by its "&Fechar" as typed.
    while (!windows.isEmpty()) {
        // Windows close from the top down. After each Alt+F the area must hold one subwindow more
        // than the working windows left, the extra one being frmImagem.
        QWidget* closing = windows.takeLast();
        SCOPED_TRACE(closing->objectName().toStdString());
        ASSERT_TRUE(closing->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return area->subWindowList().size() == windows.size() + 1; }));
        settle();
        EXPECT_TRUE(pictureLowest());
        // When the last working window closes, no subwindow is active and the focus goes to the
        // main window itself.
        if (windows.isEmpty()) {
            EXPECT_EQ(area->activeSubWindow(), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), menu);
        } else {
            ASSERT_NE(area->activeSubWindow(), nullptr);
            EXPECT_EQ(area->activeSubWindow()->widget(), windows.last());
            EXPECT_TRUE(windows.last()->isAncestorOf(QApplication::focusWidget()));
        }
    }

    // With no working window left, Alt+F opens the mnuFiltros menu instead of closing anything.
    // The popup is then closed so it is not left open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), menu->findChild<QMenu*>(u"mnuFiltros"_s));
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

// Alt and a letter that no access key of the working window takes opens the
// main window's menu, and never types into the box that has the focus.
TEST_F(EndToEnd, AltAndALetterInABoxOpensTheMenuAndLeavesTheTextAlone)
{
    WMenu* menu = logIn();
    ASSERT_NE(menu, nullptr);
    QWidget* window = openFromMenu(menu, u"mnuConfig"_s);
    ASSERT_NE(window, nullptr);
    auto* txtFTP_Servidor = child<QLineEdit>(window, u"txtFTP_Servidor"_s);
    // txtFTP_Servidor must hold text so that any letter typed into it would show. Selecting all of
    // it means a typed character would replace the text.
    ASSERT_TRUE(txtFTP_Servidor->hasFocus());
    const QString text = txtFTP_Servidor->text();
    ASSERT_FALSE(text.isEmpty());
    txtFTP_Servidor->selectAll();
    const struct {
        Qt::Key key;
        const char16_t* menu;
    } cases[] = {{Qt::Key_H, u"mnuHistoricos"}, {Qt::Key_U, u"mnuUtilitarios"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.menu).toStdString());
        ASSERT_TRUE(txtFTP_Servidor->hasFocus());
        QTest::keyClick(txtFTP_Servidor, c.key, Qt::AltModifier);
        EXPECT_EQ(txtFTP_Servidor->text(), text);
        // For each letter, the text must be unchanged, the named menu must be the active popup
        // with its first item active, and after two Esc keys the text must still be unchanged.
        auto* opened = menu->findChild<QMenu*>(QString::fromUtf16(c.menu));
        EXPECT_EQ(QApplication::activePopupWidget(), opened);
        EXPECT_EQ(opened->activeAction(), opened->actions().value(0)) << "Enter opens the first item";
        // Esc closes the menu and leaves the bar selected, a second Esc gives
        // the box its focus back.
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::keyClick(popup, Qt::Key_Escape);
        // The offscreen platform leaves the closed menu the active window.
        QApplication::setActiveWindow(menu);
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
        ASSERT_EQ(QApplication::focusWidget(), menu->menuBar());
        QTest::keyClick(menu->menuBar(), Qt::Key_Escape);
        EXPECT_EQ(txtFTP_Servidor->text(), text);
    }
    // A letter no menu takes is not typed either; the window's own access
    // keys still act.
    QTest::keyClick(txtFTP_Servidor, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(txtFTP_Servidor->text(), text);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // F is the window's own "&Fechar", so it closes the configuration window and leaves one
    // subwindow in the area.
    QTest::keyClick(txtFTP_Servidor, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->findChild<QMdiArea*>()->subWindowList().size() == 1; }))
        << "\"&Fechar\" by its access key";
}

} // namespace
