#include "session/ui/frmLogin.h"

#include "SessionUiTestSupport.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScreenTwips.h"
#include "session/ui/WMenu.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/SessionState.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::test::kCentral;

class LoginWindow : public lv::test::SessionUiTest {
protected:
    QLineEdit* box(const QString& name) const { return child<QLineEdit>(window, name); }
    QPushButton* button(const QString& name) const { return child<QPushButton>(window, name); }
    lv::ListViewModel& companies() const { return child<lv::ListView>(window, u"lvwEmpresas"_s)->list(); }

    // Types the password and leaves the box with Enter, as a user does.
    void typePasswordAndLeave(const QString& password)
    {
        QLineEdit* txtPassword = box(u"txtPassword"_s);
        txtPassword->setFocus();
        QTest::keyClicks(txtPassword, password);
        QTest::keyClick(txtPassword, Qt::Key_Return);
        settle();
    }

    QList<lv::session::CompanyRow> rows() const
    {
        QList<lv::session::CompanyRow> result;
        for (int r = 0; r < companies().itemCount(); ++r)
            result.append({companies().text(r, 0), companies().text(r, 1)});
        return result;
    }

    QPointer<frmLogin> window;
};

TEST_F(LoginWindow, OpensWithTheRememberedServerAndLoginAndFocusesThePassword)
{
    window = showLoginWindow();
    EXPECT_EQ(window->windowTitle(), u"Acesso ao LUMIVART"_s);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(box(u"txtServidor"_s)->text(), fixture.server());
    EXPECT_EQ(box(u"txtLogin"_s)->text(), fixture.login());
    EXPECT_EQ(box(u"txtPassword"_s)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(QApplication::focusWidget(), box(u"txtPassword"_s));
    EXPECT_EQ(companies().columnHeaderCount(), 2);
    EXPECT_EQ(companies().itemCount(), 0);
    EXPECT_TRUE(sink.empty());
}

TEST_F(LoginWindow, ThePasswordShowsAsStars)
{
    window = showLoginWindow();
    box(u"txtPassword"_s)->setText(u"s3gredo"_s);
    EXPECT_EQ(box(u"txtPassword"_s)->displayText(), u"*******"_s);
}

TEST_F(LoginWindow, TheKeyFilterSparesOnlyThePassword)
{
    window = showLoginWindow();
    const struct {
        const char16_t* box;
        QString typed;
        QString text;
    } cases[] = {
        {u"txtServidor", u"a'b~"_s, u"a`b"_s},
        {u"txtLogin", u"jo'ana^"_s, u"jo`ana"_s},
        {u"txtPassword", u"p'w~^"_s, u"p'w~^"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.box).toStdString());
        QLineEdit* target = box(QString::fromUtf16(c.box));
        target->clear();
        target->setFocus();
        QTest::keyClicks(target, c.typed);
        EXPECT_EQ(target->text(), c.text);
    }
}

TEST_F(LoginWindow, AWrongPasswordIsEmptiedAndFocused)
{
    window = showLoginWindow();
    typePasswordAndLeave(u"wrong"_s);

    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(u"18456\r\n"_s));
    EXPECT_TRUE(box(u"txtPassword"_s)->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box(u"txtPassword"_s));
    EXPECT_EQ(companies().itemCount(), 0);
}

TEST_F(LoginWindow, ListsTheCompanyDatabasesTheLoginCanOpen)
{
    window = showLoginWindow();
    bool buttonsShownAtBox = true;
    sink.setOnShow([&](const lv::Message&) {
        buttonsShownAtBox = button(u"cmdValidar"_s)->isVisible() || button(u"cmdFechar"_s)->isVisible();
    });
    typePasswordAndLeave(fixture.password());

    // Mestrano0003 refuses the login (its box, answered); Arquivo2019 is no company.
    const QList<lv::session::CompanyRow> expected = {{u"0001"_s, kCentral}, {u"0002"_s, QString()}};
    ASSERT_EQ(rows().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rows()[i].code, expected[i].code);
        EXPECT_EQ(rows()[i].name, expected[i].name);
    }
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.last().text.contains(u"Mestrano0003"_s));
    EXPECT_FALSE(buttonsShownAtBox);
    EXPECT_TRUE(button(u"cmdValidar"_s)->isVisible());
    EXPECT_TRUE(button(u"cmdFechar"_s)->isVisible());
    EXPECT_EQ(companies().selectedRow(), 0);
}

TEST_F(LoginWindow, AColumnClickSortsTheCompanies)
{
    window = showLoginWindow();
    typePasswordAndLeave(fixture.password());
    ASSERT_EQ(companies().itemCount(), 2);
    QHeaderView* header = child<lv::ListView>(window, u"lvwEmpresas"_s)->header();
    QStringList firstCodes;
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        firstCodes << companies().text(0, 0);
    }
    // Each click turns the order round.
    EXPECT_EQ(QSet<QString>(firstCodes.begin(), firstCodes.end()), (QSet<QString>{u"0001"_s, u"0002"_s}));
}

TEST_F(LoginWindow, EventsABoxBringsDoNotListAgain)
{
    window = showLoginWindow();
    // While the refusal box of Mestrano0003 is up, the focus leaves the
    // password box and the window is activated again, as a real box does.
    sink.setOnShow([&](const lv::Message&) {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box(u"txtPassword"_s), &focusOut);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &activate);
        settle();
    });
    typePasswordAndLeave(fixture.password());
    EXPECT_EQ(sink.count(), 1);
    EXPECT_EQ(companies().itemCount(), 2);

    // Nor, once the box has closed, do its activation and the focus it took.
    sink.setOnShow({});
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &activate);
    QFocusEvent focusTaken(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(box(u"txtPassword"_s), &focusTaken);
    settle();
    EXPECT_EQ(sink.count(), 1);
    EXPECT_EQ(companies().itemCount(), 2);
}

TEST_F(LoginWindow, EnterOnAnEmptyListDoesNothing)
{
    window = showLoginWindow();
    QTest::mouseClick(button(u"cmdValidar"_s), Qt::LeftButton);
    settle();
    EXPECT_TRUE(sink.empty());
    EXPECT_TRUE(window && window->isVisible());
    EXPECT_EQ(visibleMenu(), nullptr);
    EXPECT_FALSE(gConnLocal().isOpen());
}

TEST_F(LoginWindow, EnteringAConfiguredCompanyShowsTheMainWindow)
{
    // A company entered for the first time: its own tables, the event log
    // among them, do not exist yet, and the entry must not be lost.
    window = showLoginWindow();
    typePasswordAndLeave(fixture.password());
    ASSERT_EQ(companies().itemCount(), 2);

    QTest::mouseClick(button(u"cmdValidar"_s), Qt::LeftButton);
    WMenu* menu = visibleMenu();
    ASSERT_NE(menu, nullptr);
    // Before the clock's first tick its panel is empty.
    EXPECT_TRUE(child<QLabel>(menu, u"clockPanel"_s)->text().isEmpty());
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(gConnLocal().isOpen());
    EXPECT_EQ(gConnLocal().target().database, u"Mestrano0001"_s);
    EXPECT_EQ(child<QLabel>(menu, u"companyPanel"_s)->text(), kCentral);
    EXPECT_EQ(child<QLabel>(menu, u"userPanel"_s)->text(), u"02 - "_s + fixture.login());
    const QList<lv::test::LogRow> log = lv::test::logRows(fixture, u"Mestrano0001"_s);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].evento, u"Entrada no Aplicativo "_s);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(LoginWindow, ADoubleClickOnACompanyEntersIt)
{
    window = showLoginWindow();
    typePasswordAndLeave(fixture.password());
    auto* list = child<lv::ListView>(window, u"lvwEmpresas"_s);
    const QRect firstRow = list->visualRect(list->model()->index(0, 0));
    // A real double click: press and release, then the double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, firstRow.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, firstRow.center());
    settle();
    EXPECT_NE(visibleMenu(), nullptr);
    EXPECT_TRUE(window.isNull());
}

TEST_F(LoginWindow, AnUnconfiguredCompanyEndsTheProgram)
{
    lv::test::createLogTable(fixture, u"Mestrano0002"_s);
    window = showLoginWindow();
    typePasswordAndLeave(fixture.password());
    companies().setSelectedRow(1);
    sink.clear();

    QTest::mouseClick(button(u"cmdValidar"_s), Qt::LeftButton);
    settle();
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, u"Empresa não está devidamente configurada!"_s);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    EXPECT_EQ(sink.last().title, u"LUMIVART"_s);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(visibleMenu(), nullptr);
    // No closing steps ran: the entry is the only event.
    const QList<lv::test::LogRow> log = lv::test::logRows(fixture, u"Mestrano0002"_s);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].evento, u"Entrada no Aplicativo "_s);
}

TEST_F(LoginWindow, ClosingKeepsServerLoginAndHeightButNeverThePassword)
{
    window = showLoginWindow();
    box(u"txtServidor"_s)->setText(u"outro-servidor"_s);
    box(u"txtPassword"_s)->setText(u"s3gredo"_s);
    window->resize(window->width(),
                   lv::twips::toPixelsY(6000) - (window->frameGeometry().height() - window->height()));
    QTest::mouseClick(button(u"cmdFechar"_s), Qt::LeftButton);
    settle();
    EXPECT_TRUE(window.isNull());

    QSettings store(lv::settings::storePath(), QSettings::IniFormat);
    store.beginGroup(lv::settings::applicationName());
    store.beginGroup(u"frmLogin"_s);
    QStringList keys = store.childKeys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{u"Login"_s, u"Me_Height"_s, u"Servidor"_s}));
    EXPECT_EQ(store.value(u"Servidor"_s).toString(), u"outro-servidor"_s);
    EXPECT_EQ(store.value(u"Me_Height"_s).toInt(), 6000);
}

TEST_F(LoginWindow, TheKeptHeightComesBackUnchangedSessionAfterSession)
{
    const QString app = lv::settings::applicationName();
    for (const QString& kept : {u"6000"_s, u"5025"_s}) {
        SCOPED_TRACE(kept.toStdString());
        lv::settings::save(app, u"frmLogin"_s, u"Me_Height"_s, kept);
        for (int session = 1; session <= 3; ++session) {
            SCOPED_TRACE(session);
            window = showLoginWindow();
            ASSERT_FALSE(window.isNull());
            // The whole window, caption and border included.
            EXPECT_EQ(window->frameGeometry().height(), lv::twips::toPixelsY(kept.toInt()));
            QTest::mouseClick(button(u"cmdFechar"_s), Qt::LeftButton);
            settle();
            EXPECT_EQ(lv::settings::get(app, u"frmLogin"_s, u"Me_Height"_s), kept);
        }
    }
}

TEST_F(LoginWindow, KeepsItsWidthAMinimumHeightAndTheListFollows)
{
    window = showLoginWindow();
    const struct {
        int askedHeight;
        int height;
    } cases[] = {{4000, 5025}, {5025, 5025}, {8000, 8000}};
    // Sizes are those of the whole window, border and caption included.
    const QSize decoration = window->frameGeometry().size() - window->size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.askedHeight);
        window->resize(window->width() + 40, lv::twips::toPixelsY(c.askedHeight) - decoration.height());
        settle();
        EXPECT_EQ(window->frameGeometry().width(), lv::twips::toPixelsX(7095));
        EXPECT_EQ(window->frameGeometry().height(), lv::twips::toPixelsY(c.height));
        EXPECT_EQ(child<lv::ListView>(window, u"lvwEmpresas"_s)->geometry(),
                  lv::ui::pixelRect(1440, 1200, 5295, c.height - 3000));
    }
}

} // namespace
