/*
 * Drives the main menu window against the fixture server. Most tests log in through LoginSession
 * as the login window would, open WMenu and inspect its menus, panels, child windows and progress
 * bar. Menu windows come from factories the tests install, mostly CountingWindow, so a test can
 * count how many were made and closed; the base fixture clears those factories afterwards. Boxes
 * go to the recording sink, dialogs to ScopedDialogHandler and links to an opener the test sets,
 * so nothing waits on a user. The last test takes its connection from a TdsListener that refuses
 * parameter reads.
 */
#include "session/ui/WMenu.h"

#include "FailingRead.h"
#include "SessionUiTestSupport.h"
#include "TdsListener.h"
#include "pelk/Pelk.h"
#include "platform/Clock.h"
#include "platform/MessageSink.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/ScreenTwips.h"
#include "session/AboutInfo.h"
#include "session/LoginSession.h"
#include "session/OwnTables.h"
#include "session/dBASE.h"
#include "session/ui/frmAbout.h"
#include "session/ui/frmLogin.h"
#include "toolkit/BackgroundPicture.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/MenuProgress.h"
#include "toolkit/SessionState.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/frmImagem.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::test::kCentral;

// A working window that counts how often it is closed.
class CountingWindow final : public QWidget {
public:
    // Holds a reference to the caller's counter, which must outlive the window.
    CountingWindow(QWidget* parent, int& closes) : QWidget(parent), m_closes(closes) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Counts every close event, then lets QWidget accept it.
        ++m_closes;
        QWidget::closeEvent(event);
    }

private:
    int& m_closes;
};

class MainWindow : public lv::test::SessionUiTest {
protected:
    // Logs in to Mestrano0001 as the login window does and opens the main window.
    WMenu* enter()
    {
        // The login must report Entered before the main window opens; when WMenu::open returns
        // nullptr, the exposure wait is skipped and nullptr is returned.
        lv::session::LoginSession login;
        EXPECT_EQ(login.enter(fixture.server(), fixture.login(), fixture.password(),
                              lv::session::CompanyRow{u"0001"_s, kCentral}),
                  lv::session::EntryStatus::Entered);
        WMenu* menu = WMenu::open();
        if (menu) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        }
        // Lets the work queued on opening finish before the test looks at the window.
        settle();
        return menu;
    }

    static QMdiArea* area(const WMenu* menu) { return menu->findChild<QMdiArea*>(); }
    static QAction* action(const WMenu* menu, const QString& name) { return menu->findChild<QAction*>(name); }
};

TEST_F(MainWindow, HasTheMenusTheStatusBarAndAHiddenProgressBar)
{
    WMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->windowTitle(), u"Menu Principal - LUMIVART"_s);
    EXPECT_TRUE(menu->isMaximized());

    const struct {
        const char16_t* menu;
        const char16_t* caption;
        QStringList items;
    } menus[] = {
        {u"mnuFiltros", u"Filtros", {u"mnuProdutos=Produtos"_s, u"mnuClientes=Clientes"_s,
                                    u"mnuMovProduto=Movimentos de Produtos"_s,
                                    u"mnuClassificacao=Classificação de Clientes"_s}},
        {u"mnuHistoricos", u"Históricos", {u"mnuHistoricoPedidos=Histórico de Pedidos"_s,
                                          u"mnuLog=Histório de Eventos (Log Geral)"_s}},
        {u"mnuUtilitarios", u"Utilitários", {u"mnuConfig=Configurações Gerais"_s}},
    };
    // Each entry in items is objectName=text, so both the name and the caption of every action are
    // compared, in menu order.
    for (const auto& m : menus) {
        SCOPED_TRACE(QString::fromUtf16(m.menu).toStdString());
        auto* found = menu->findChild<QMenu*>(QString::fromUtf16(m.menu));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->title(), QString::fromUtf16(m.caption));
        QStringList items;
        for (const QAction* item : found->actions())
            items << item->objectName() + u'=' + item->text();
        EXPECT_EQ(items, m.items);
    }
    EXPECT_EQ(action(menu, u"Informa"_s)->text(), u"Info..."_s);
    EXPECT_EQ(action(menu, u"LogOff"_s)->text(), u"Log &Off"_s);
    auto* rotinas = menu->findChild<QMenu*>(u"Rotinas"_s);
    ASSERT_NE(rotinas, nullptr);
    // Rotinas exists with its action hidden, yet still owns the ListView_Inverte submenu.
    EXPECT_FALSE(rotinas->menuAction()->isVisible());
    EXPECT_NE(rotinas->findChild<QMenu*>(u"ListView_Inverte"_s), nullptr);

    EXPECT_EQ(child<QLabel>(menu, u"companyPanel"_s)->text(), kCentral);
    EXPECT_EQ(child<QLabel>(menu, u"userPanel"_s)->text(), u"02 - "_s + fixture.login());
    EXPECT_FALSE(child<QProgressBar>(menu, u"prgMenu"_s)->isVisible());
}

TEST_F(MainWindow, RestoredFromMaximisedItLiesInsideTheScreenCaptionIncluded)
{
    WMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isMaximized());
    menu->showNormal();
    settle();
    EXPECT_FALSE(menu->isMaximized());
    const QRect available = menu->screen()->availableGeometry();
    // frameGeometry includes the caption bar, so containment means the title is not pushed past
    // the available area; the frame's y is printed on failure.
    EXPECT_TRUE(available.contains(menu->frameGeometry())) << "frame at " << menu->frameGeometry().y();
    // Still a working size, not a stamp.
    EXPECT_GT(menu->frameGeometry().width(), available.width() / 2);
    EXPECT_GT(menu->frameGeometry().height(), available.height() / 2);
}

TEST_F(MainWindow, TheClockShowsTheDateAndTimeEverySecond)
{
    // A test clock fixes the time, so the panel text can be compared exactly; qWaitFor allows up
    // to three seconds for the per-second update.
    const lv::clock::ScopedTestClock clock(QDateTime(QDate(2024, 5, 14), QTime(9, 30, 15)));
    WMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    QLabel* panel = child<QLabel>(menu, u"clockPanel"_s);
    EXPECT_TRUE(QTest::qWaitFor([panel] { return panel->text() == u"14-05-2024 09:30:15"_s; }, 3000));
    // The whole text fits its panel.
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()));
}

TEST_F(MainWindow, TheOwnTablesExistAfterTheLogin)
{
    ASSERT_NE(enter(), nullptr);
    // The equivalence table plus every own table must exist on the local connection after entry.
    QStringList tables{QString::fromUtf16(lv::session::kEquivalencias)};
    for (const lv::session::OwnTable& table : lv::session::ownTables())
        tables << QString::fromUtf16(table.name);
    // Fourteen names: the equivalence table and thirteen own tables.
    EXPECT_EQ(tables.size(), 14);
    for (const QString& table : tables)
        EXPECT_TRUE(dBASE::ExisteTabela(gConnLocal(), table)) << table.toStdString();
}

TEST_F(MainWindow, AFailedEquivalenceCopyIsToldOnceAtLoginAndTheMenuOpens)
{
    {
        // The company connection lives in its own scope, so it is gone before the login starts.
        lv::db::Connection company;
        ASSERT_TRUE(company.open({fixture.server(), u"Mestrano0001"_s, fixture.login()}, fixture.password()));
        lv::db::Recordset rs = company.select(u"select max(CodigoInterno) from KelEquivalenPro"_s);
        ASSERT_FALSE(rs.eof());
        // The largest CodigoInterno is the row that readFailingAtRow makes fail, so the copy fails
        // once it reaches that row.
        const QString code = rs.text(0);
        rs.close();
        for (const QString& statement : lv::test::readFailingAtRow(u"KelEquivalenPro"_s, u"CodigoInterno"_s, code))
            ASSERT_TRUE(company.execute(statement)) << company.lastError().description.toStdString();
    }
    // Setup boxes are cleared, so the one box counted is the copy warning.
    sink.clear();
    ASSERT_NE(enter(), nullptr);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(u"A cópia das equivalências de KelEquivalenPro para LUMIVART_Equivalencias "
                                            u"falhou; é repetida no próximo login.\r\n"_s))
        << sink.last().text.toStdString();
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Exclamation);
    // The failed copy leaves no LUMIVART_Equivalencias table, yet the login still opens the menu.
    EXPECT_FALSE(dBASE::ExisteTabela(gConnLocal(), u"LUMIVART_Equivalencias"_s));
}

TEST_F(MainWindow, ThePictureStaysCentredWhenTheWindowIsResized)
{
    WMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    menu->showNormal();
    for (const QSize size : {QSize(900, 700), QSize(640, 480)}) {
        menu->resize(size);
        settle();
        auto* picture = menu->findChild<frmImagem*>();
        ASSERT_NE(picture, nullptr);
        // The picture's parent is the frame that gets placed; the picture is looked up only to
        // reach it.
        const QWidget* frame = picture->parentWidget();
        // The expected place is computed in twips from the outer frame and the picture frame, then
        // converted back to pixels for the comparison.
        const lv::background::TwipPoint place = lv::background::pictureWindowPosition(
            lv::twips::fromPixelsX(menu->frameGeometry().width()),
            lv::twips::fromPixelsY(menu->frameGeometry().height()),
            lv::twips::fromPixelsX(frame->width()), lv::twips::fromPixelsY(frame->height()));
        EXPECT_EQ(frame->pos(), QPoint(lv::twips::toPixelsX(place.left), lv::twips::toPixelsY(place.top)));
    }
}

TEST_F(MainWindow, InfoShowsTheAboutBoxWhichEnterEscOrOkClose)
{
    WMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    const struct {
        const char* how;
        std::function<void(QDialog&)> close;
    } ways[] = {
        {"OK", [](QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>(u"cmdOK"_s), Qt::LeftButton); }},
        {"Enter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }},
        {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        QStringList seen;
        bool closedByItself = false;
        // The handler takes only the about box and returns 0 for any other dialog; it records the
        // caption and four labels, closes the box the chosen way and returns its result.
        lv::ScopedDialogHandler handler([&](QDialog& dialog) {
            if (!qobject_cast<frmAbout*>(&dialog))
                return 0;
            seen << dialog.windowTitle();
            for (const char16_t* name : {u"lblTitle", u"lblVersion", u"lblHomePage", u"lblCR"})
                seen << child<QLabel>(&dialog, QString::fromUtf16(name))->text();
            way.close(dialog);
            // True only when OK, Enter or Esc had already hidden the dialog before the handler
            // returned.
            closedByItself = !dialog.isVisible();
            return dialog.result();
        });
        action(menu, u"Informa"_s)->trigger();
        EXPECT_EQ(handler.calls(), 1);
        EXPECT_TRUE(closedByItself);
        EXPECT_EQ(seen, (QStringList{u"Informações LUMIVART"_s, u"LUMIVART"_s,
                                     lv::session::about::versionLine(LV_VERSION_MAJOR, LV_VERSION_MINOR,
                                                                     LV_VERSION_PATCH),
                                     lv::session::about::homePage(), lv::session::about::legalNotice()}));
        // No frmAbout is left under the menu after any of the three ways.
        EXPECT_TRUE(menu->findChildren<frmAbout*>().isEmpty());
    }
}

TEST_F(MainWindow, TheAboutLinkOpensOnlyWebPages)
{
    const struct {
        QString address;
        bool opened;
    } cases[] = {
        {u"https://exemplo.pt/lumivart"_s, true},
        {u"http://intranet.local/ajuda"_s, true},
        {u"file:///etc/passwd"_s, false},
        {u"/usr/bin/xterm"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        // The home page is read from the settings store the base fixture set up; the opener only
        // records the URLs it is given.
        lv::settings::save(lv::settings::applicationName(), u"frmAbout"_s, u"HomePage"_s, c.address);
        QList<QUrl> opened;
        frmAbout::setWebOpener([&](const QUrl& url) {
            opened << url;
            return true;
        });
        frmAbout about(nullptr);
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        QLabel* link = child<QLabel>(&about, u"lblHomePage"_s);
        EXPECT_EQ(link->text(), c.address);
        // The click lands four pixels in at mid-height, on the link text.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));
        // Only the http and https addresses reach the opener; the file URL and the bare path are
        // not passed on.
        EXPECT_EQ(opened, c.opened ? QList<QUrl>{QUrl(c.address)} : QList<QUrl>{});
    }
}

TEST_F(MainWindow, MenuWindowsAreOneInstanceEach)
{
    WMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    int made = 0;
    int closes = 0;
    const auto factory = [&](QWidget* parent) -> QWidget* {
        ++made;
        return new CountingWindow(parent, closes);
    };
    WMenu::setMenuWindowFactory(WMenu::MenuWindow::frmConfig, factory);
    WMenu::setMenuWindowFactory(WMenu::MenuWindow::frmLOG, factory);

    // QPointer turns null when the window is deleted, which the close step below relies on.
    QPointer<QWidget> config = menu->showMenuWindow(WMenu::MenuWindow::frmConfig);
    QWidget* log = menu->showMenuWindow(WMenu::MenuWindow::frmLOG);
    ASSERT_TRUE(config && log);
    // The window shown last is the active subwindow.
    EXPECT_EQ(area(menu)->activeSubWindow()->widget(), log);

    // A second call brings the same window to the front.
    EXPECT_EQ(menu->showMenuWindow(WMenu::MenuWindow::frmConfig), config.data());
    EXPECT_EQ(made, 2);
    EXPECT_EQ(area(menu)->activeSubWindow()->widget(), config.data());

    // Closed, it is gone, and the next call makes a new one.
    area(menu)->activeSubWindow()->close();
    settle();
    EXPECT_TRUE(config.isNull());
    EXPECT_EQ(closes, 1);
    EXPECT_NE(menu->showMenuWindow(WMenu::MenuWindow::frmConfig), nullptr);
    EXPECT_EQ(made, 3);

    // A window the program has not handed in is not shown.
    EXPECT_EQ(menu->showMenuWindow(WMenu::MenuWindow::frmPedidos), nullptr);
}

TEST_F(MainWindow, AChildLargerThanTheWorkingAreaIsReachedThroughScrollBars)
{
    WMenu* menu = enter();
    ASSERT_NE(menu, nullptr);
    menu->showNormal();
    // A 700 by 500 window against a child of at least 1000 by 700 needs both scroll bars.
    menu->resize(700, 500);
    settle();
    QMdiArea* mdi = area(menu);
    EXPECT_FALSE(mdi->horizontalScrollBar()->isVisible()) << "only as needed";
    WMenu::setMenuWindowFactory(WMenu::MenuWindow::frmConfig, [](QWidget* parent) -> QWidget* {
        auto* wide = new QWidget(parent);
        wide->setMinimumSize(1000, 700);
        auto* rightEdge = new QPushButton(u"&Actualizar"_s, wide);
        // The button sits at the child's far corner, so it is in view only after both bars are
        // moved to their maximum.
        rightEdge->setGeometry(900, 600, 90, 30);
        return wide;
    });
    QWidget* wide = menu->showMenuWindow(WMenu::MenuWindow::frmConfig);
    ASSERT_NE(wide, nullptr);
    settle();
    for (QScrollBar* bar : {mdi->horizontalScrollBar(), mdi->verticalScrollBar()}) {
        EXPECT_TRUE(bar->isVisible());
        bar->setValue(bar->maximum());
    }
    settle();
    auto* rightEdge = wide->findChild<QPushButton*>();
    // The button's rectangle mapped into the viewport must lie wholly inside it.
    const QRect shown(rightEdge->mapTo(mdi->viewport(), QPoint(0, 0)), rightEdge->size());
    EXPECT_TRUE(mdi->viewport()->rect().contains(shown)) << "scrolled into the area";
}

TEST_F(MainWindow, PelkDrivesItsProgressBarAndALogOffWhileTheBarStepsEndsTheLoopQuietly)
{
    lv::test::createLogTable(fixture, u"Mestrano0001"_s);
    QPointer<WMenu> menu(enter());
    ASSERT_FALSE(menu.isNull());
    auto* bar = child<QProgressBar>(menu, u"prgMenu"_s);
    // prgMenu(true, 20) shows the bar with maximum 20 and each prgMenu_Value steps it by one, so
    // five calls give 5.
    gPelk().prgMenu(true, 20);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 20);
    for (int i = 0; i < 5; ++i)
        gPelk().prgMenu_Value();
    EXPECT_EQ(bar->value(), 5);

    // The user logs off while a caller's loop runs: the event pass at the
    // next tenth carries it out.
    QMetaObject::invokeMethod(action(menu, u"LogOff"_s), &QAction::trigger, Qt::QueuedConnection);
    for (int i = 0; i < 15; ++i)
        gPelk().prgMenu_Value();
    gPelk().prgMenu(false, 0);
    settle();
    // The menu is deleted and no progress bar is registered; the last two calls then run with no
    // bar to drive.
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(lv::menuProgressBar(), nullptr);
    gPelk().prgMenu(true, 10);
    gPelk().prgMenu_Value();
}

TEST_F(MainWindow, LogOffEndsTheSessionAndAnotherLoginFollows)
{
    // The log table is made first so the entry and exit events are written somewhere.
    lv::test::createLogTable(fixture, u"Mestrano0001"_s);
    WMenu* first = enter();
    ASSERT_NE(first, nullptr);
    int closes = 0;
    const auto factory = [&](QWidget* parent) -> QWidget* { return new CountingWindow(parent, closes); };
    for (WMenu::MenuWindow which : {WMenu::MenuWindow::frmFiltrosProdutos, WMenu::MenuWindow::frmFiltrosClientes,
                                    WMenu::MenuWindow::frmConfig}) {
        WMenu::setMenuWindowFactory(which, factory);
        first->showMenuWindow(which);
    }
    QPointer<WMenu> menu(first);
    sink.clear();

    action(menu, u"LogOff"_s)->trigger();
    settle();
    EXPECT_TRUE(menu.isNull());
    // All three menu windows got a close event when the session ended.
    EXPECT_EQ(closes, 3);
    EXPECT_FALSE(gConnLocal().isOpen());
    QList<lv::test::LogRow> log = lv::test::logRows(fixture, u"Mestrano0001"_s);
    // Two rows: the entry written when enter() logged in and the exit written by the log-off; both
    // event texts end with a blank.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1].evento, u"Saida do Aplicativo "_s);

    // The login window comes back with the password and lists the companies.
    frmLogin* login = visibleLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(child<QLineEdit>(login, u"txtPassword"_s)->text(), fixture.password());
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    settle();
    auto* companies = child<lv::ListView>(login, u"lvwEmpresas"_s);
    // The login window lists two companies and gives the list focus.
    EXPECT_EQ(companies->list().itemCount(), 2);
    EXPECT_EQ(QApplication::focusWidget(), companies);

    // Validating with the remembered password opens a new menu, hides the login and adds a third
    // log row.
    QTest::mouseClick(child<QPushButton>(login, u"cmdValidar"_s), Qt::LeftButton);
    settle();
    EXPECT_NE(visibleMenu(), nullptr);
    EXPECT_EQ(visibleLogin(), nullptr);
    log = lv::test::logRows(fixture, u"Mestrano0001"_s);
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[2].evento, u"Entrada no Aplicativo "_s);
}

// The server drops the main connection at every read of the parameters: the
// user learns why the company cannot be entered instead of being told that
// it is not configured.
TEST_F(MainWindow, AMainConnectionThatDropsShowsTheDatabaseErrorNotAnUnconfiguredCompany)
{
    // The handler gives no result of its own; the refusal hook picks out statements reading
    // paramgeral, in any case, and lets the rest through.
    lv::test::TdsListener listener([](const lv::test::TdsRequest&) { return std::optional<lv::test::TdsResult>(); });
    listener.setRefusal([](const lv::test::TdsRequest& r) -> std::optional<lv::test::TdsRefusal> {
        if (r.statement.contains(u"from paramgeral"_s, Qt::CaseInsensitive))
            return lv::test::TdsRefusal{0, {}, false, true};
        return std::nullopt;
    });
    // No login runs here, so the session values are filled by hand and the main connection is
    // opened straight on the listener.
    setSession(u"0001"_s);
    Sessao().gstrNomeEmpresa = kCentral;
    ASSERT_TRUE(gConnLocal().open({lv::test::listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s,
                                   lv::db::Authentication::Sql, 5, 5},
                                  u"pw"_s))
        << gConnLocal().lastError().description.toStdString();
    sink.clear();

    QPointer<WMenu> menu(WMenu::open());
    settle();
    // WMenu::open fails: no menu survives settle, one critical box shows the connection's last
    // error text, and the program end runs once.
    EXPECT_TRUE(menu.isNull());
    ASSERT_EQ(sink.count(), 1);
    const lv::db::DbError error = gConnLocal().lastError();
    EXPECT_NE(error.number, 0);
    EXPECT_EQ(sink.last().text, lv::errorText(error.number, error.description));
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    EXPECT_EQ(programEnds, 1);
    // The shared connection is closed here, since it points at a listener that goes away with this
    // test.
    gConnLocal().close();
}

} // namespace
