/*
 * Tests the frmConfig settings window against a configuration table, driving it as a user would
 * through focus changes, key presses, mouse clicks and scripted answers to its dialogs. The
 * fixture builds on CompanySession, which supplies `run` and `rows` for SQL, the `sink` of shown
 * messages and the logged events. `open()` replaces any current window with a new, active one, so
 * `box`, `label`, `passive` and `click` always act on the latest window. Each test seeds the
 * table, acts through a save (cmdValidar), a deletion (cmdEliminar) or focus leaving a box, and
 * then compares the stored rows, the messages and the boxes' texts. DialogScript objects must
 * exist before the click that raises a question, because they answer the window's questions in
 * order.
 */
#include "export_settings/ui/frmConfig.h"

#include "BoxText.h"
#include "CompanySession.h"
#include "DialogScript.h"
#include "export_settings/ConfigStore.h"
#include "export_settings/KELPassword.h"
#include "platform/Clock.h"
#include "platform/MousePointer.h"
#include "platform/Settings.h"
#include "session/ui/MdiChild.h"
#include "toolkit/ui/ControlArray.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Messages are compared by exact text against the sink, so any change of wording in the window
// must be repeated here; kRestart is the one message every accepted save or deletion in these
// tests ends with.
const QString kRestart = u"Deve parar e arrancar o Serviço LUMIVART."_s;
const QString kPortLimit = u"A Porta de FTP tem de ser um número de 1 a 32767 (0 ou em branco: sem porta)."_s;
// The "\r\n" breaks are part of the compared text; this message comes before kRestart whenever the
// control date box is empty at the save.
const QString kNotDated = u"Não definiu a Data de Controlo.\r\n"
                          u"Note que poderão ser solicitados dados referente a datas anteriores\r\n"
                          u"e não coincidirem com os dados já exportados."_s;
const QString kEqualHours = u"A Hora Inicial / Final do Processo não podem ser iguais."_s;

// The twelve line edits read by fieldTexts; the passive check box is not among them and is checked
// through passive() instead.
const QStringList kBoxes = {u"txtFTP_Servidor"_s,  u"txtFTP_Login"_s,        u"txtFTP_Password"_s,
                            u"txtFTP_PathRead"_s,  u"txtFTP_PathWrite"_s,    u"txtFTP_Porta"_s,
                            u"txtZIP_Password"_s,  u"txtPais"_s,             u"txtCodigoFonteDados"_s,
                            u"txtDataControlo"_s,  u"txtHoraIni"_s,          u"txtHoraFim"_s};

// Gives the stored form of a password, for comparison with the table's password columns; the call
// is made on a local copy, so the argument stays as the caller passed it.
QString scrambled(const QString& password)
{
    QString copy = password;
    return KEL::CodificaPassword(copy);
}

// Types `text` over the box's text as a user does; the focus stays there.
void typeInto(QLineEdit& field, const QString& text)
{
    // Select-all then Delete empties the box through key events before typing, so the whole text
    // ends up as keyboard input; with an empty `text` only the Delete is sent and the box is left
    // blank.
    field.setFocus();
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, text);
}

// Toggles the check box as a user does, with the space bar.
void toggle(QCheckBox& check)
{
    check.setFocus();
    QTest::keyClick(&check, Qt::Key_Space);
}

// With two windows open, key events and focus go to whichever is active, so a test calls this
// before typing into the other window; EXPECT rather than ASSERT lets the test go on if the wait
// times out.
void activate(QWidget& window)
{
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Each test gets a fresh company session; `window` tracks the window opened by open(), while tests
// that need a second window hold it on the stack themselves.
class frmConfigTest : public lv::test::CompanySession {
protected:
    void SetUp() override
    {
        CompanySession::SetUp();
        // Removes the stored height and place so every test's window opens at its default
        // position; the last test writes these keys and relies on this reset.
        for (const QString& key : {u"Me_Height"_s, u"Me_Top"_s, u"Me_Left"_s})
            lv::settings::remove(lv::settings::applicationName(), u"frmConfig"_s, key);
    }

    void TearDown() override
    {
        // `window` is a QPointer, so if the window already deleted itself (after a close or
        // deletion) data() is null and the delete does nothing.
        delete window.data();
        CompanySession::TearDown();
    }

    frmConfig& open()
    {
        // Deletes the previous window, if any, so the helpers never find children of a stale
        // window.
        delete window.data();
        window = new frmConfig();
        window->show();
        window->activateWindow();
        // Waiting for activation makes the later setFocus and key clicks land in this window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.data()));
        return *window;
    }

    // findChild looks up by object name and returns null when no child has that name; the helpers
    // dereference the result unchecked, so a misspelt name crashes the test.
    QLineEdit* box(const QString& name) const { return window->findChild<QLineEdit*>(name); }
    QLabel* label(const QString& name) const { return window->findChild<QLabel*>(name); }
    QCheckBox* passive() const { return window->findChild<QCheckBox*>(u"chkFTP_Passivo"_s); }
    // QPushButton::click emits clicked synchronously, so any modal question the window asks runs
    // inside this call and must already have a DialogScript waiting.
    void click(const QString& button) { window->findChild<QPushButton*>(button)->click(); }

    // Snapshot of the twelve boxes keyed by object name, compared as a whole against the map a
    // test typed.
    std::map<QString, QString> fieldTexts() const
    {
        std::map<QString, QString> texts;
        for (const QString& name : kBoxes)
            texts[name] = box(name)->text();
        return texts;
    }

    void typeIn(const QString& name, const QString& text) const { typeInto(*box(name), text); }

    // The focus leaves `name` for the next box, as a user's Tab would.
    void leave(const QString& name, const QString& typed)
    {
        // Unlike typeIn, the text is set directly rather than typed; moving focus to another box
        // (the login, or the server when `name` is the login) is what triggers the window's
        // handling of the focus leaving.
        QLineEdit* field = box(name);
        field->setFocus();
        field->setText(typed);
        box(name == u"txtFTP_Servidor"_s ? u"txtFTP_Login"_s : u"txtFTP_Servidor"_s)->setFocus();
    }

    QList<QStringList> configRows()
    {
        // Column order matters: tests index FTP_Password at 2, ZIP_Password at 3 and
        // DiasComparacao at 5.
        return rows(u"Select FTP_Servidor,FTP_Login,FTP_Password,ZIP_Password,DataUltimaExportacao,"
                    u"DiasComparacao from LUMIVART_Config"_s);
    }

    // Becomes null by itself when the window is deleted, which is how tests detect that closing or
    // deleting really destroyed it.
    QPointer<frmConfig> window;
};

TEST_F(frmConfigTest, SavedFieldsComeBackAndThePasswordsAreStoredScrambled)
{
    open();
    const std::map<QString, QString> typed = {
        {u"txtFTP_Servidor"_s, u"ftp.example.org"_s}, {u"txtFTP_Login"_s, u"envio"_s},
        {u"txtFTP_Password"_s, u"Pa'ss~w´"_s},         {u"txtFTP_PathRead"_s, u"/leitura"_s},
        {u"txtFTP_PathWrite"_s, u"/escrita "_s},       {u"txtFTP_Porta"_s, u"2121"_s},
        {u"txtZIP_Password"_s, u"zip^pass"_s},         {u"txtPais"_s, u"es"_s},
        {u"txtCodigoFonteDados"_s, u"FONTE-7"_s},      {u"txtDataControlo"_s, u"15-01-2024"_s},
        {u"txtHoraIni"_s, u"06:30"_s},                 {u"txtHoraFim"_s, u"19:15"_s},
    };
    // setText fills the boxes without key events; the save must still pick these values up.
    for (const auto& [name, text] : typed)
        box(name)->setText(text);
    passive()->setChecked(true);

    {
        // Option 1 confirms the save question; remaining() being 0 shows the question was asked
        // exactly once and answered.
        lv::test::DialogScript confirm{lv::test::pressOption(1)};
        click(u"cmdValidar"_s);
        EXPECT_EQ(confirm.remaining(), 0);
    }
    EXPECT_EQ(sink.texts(), std::vector<QString>{kRestart});
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Information);
    // value() returns an empty string on an empty list instead of failing, so a missing log entry
    // shows up as a plain mismatch.
    EXPECT_EQ(loggedEvents().value(loggedEvents().size() - 1), u"Actualização de Configurações Gerais "_s);
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);

    const QList<QStringList> stored = configRows();
    ASSERT_EQ(stored.size(), 1);
    // Both passwords must be stored in scrambled form, and the next check confirms that form
    // differs from the typed text.
    EXPECT_EQ(stored[0][2], scrambled(u"Pa'ss~w´"_s));
    EXPECT_EQ(stored[0][3], scrambled(u"zip^pass"_s));
    EXPECT_NE(stored[0][2], u"Pa'ss~w´"_s);
    // DiasComparacao has no box, yet a save into an empty table writes 4 for it.
    EXPECT_EQ(stored[0][5], u"4"_s);

    window->close();
    // close() leaves the window's deletion as a posted event; delivering DeferredDelete now lets
    // isNull confirm it was destroyed before reopening.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    open();
    EXPECT_EQ(fieldTexts(), typed);
    EXPECT_TRUE(passive()->isChecked());
    EXPECT_EQ(label(u"lblDataUltimaExportacao"_s)->text(), u"dd-mm-yyyy"_s); // Null until the service exports
    for (const QString& secret : {u"txtFTP_Password"_s, u"txtZIP_Password"_s})
        EXPECT_EQ(box(secret)->echoMode(), QLineEdit::Password);
}

TEST_F(frmConfigTest, ASaveKeepsWhatTheServiceWrote)
{
    // The two `?` placeholders are bound in order to the scrambled FTP and ZIP passwords.
    run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login,FTP_Password,FTP_Porta,ZIP_Password,Pais,"
        u"CodigoFonteDados,DataControlo,HoraIni,HoraFim,DataUltimaExportacao,Norvo_Password,DiasComparacao) "
        u"values ('srv','user',?,21,?,'pt','F','2024-01-15','05:00','18:00','2024-03-01','service',7)"_s,
        {scrambled(u"old"_s), scrambled(u"zip"_s)});
    open();
    // The label shows one day before the stored last-export value, in dd-mm-yyyy form.
    EXPECT_EQ(label(u"lblDataUltimaExportacao"_s)->text(), u"29-02-2024"_s);
    EXPECT_EQ(box(u"txtFTP_Password"_s)->text(), u"old"_s);
    EXPECT_EQ(box(u"txtDataControlo"_s)->text(), u"15-01-2024"_s);

    typeIn(u"txtFTP_Login"_s, u"other user"_s);
    lv::test::DialogScript confirm{lv::test::pressOption(1)};
    click(u"cmdValidar"_s);
    // Only the login was typed; server, passwords, last-export date and DiasComparacao 7 must come
    // back exactly as inserted.
    EXPECT_EQ(configRows(), (QList<QStringList>{{u"srv"_s, u"other user"_s, scrambled(u"old"_s),
                                                 scrambled(u"zip"_s), u"2024-03-01"_s, u"7"_s}}));
    // Norvo_Password has no box in the window and must survive the save untouched.
    EXPECT_EQ(rows(u"Select Norvo_Password from LUMIVART_Config"_s), QList<QStringList>{{u"service"_s}});
}

// Two windows over one row (two sessions of the program): each save writes
// only what its own user changed, so the second leaves the first one's
// values, a column stored Null and a ticked check box among them. Ticking
// the box and unticking it back is no change.
TEST_F(frmConfigTest, TwoWindowsOverOneRowEachWriteOnlyWhatItsUserChanged)
{
    using lv::test::SaveBy;
    const QString select = u"Select FTP_Login,FTP_Password,FTP_PathRead,FTP_PathWrite,FTP_Passivo,FTP_Porta,"
                           u"ZIP_Password,DataControlo,HoraIni from LUMIVART_Config"_s;
    // Two runs: the second window saves by clicking, or ticks the check box and unticks it again
    // before saving by its access key.
    const struct {
        const char* what;
        bool toggledBack; // the second window's box ticked and unticked
        SaveBy by;        // the second window's save
    } ways[] = {
        {"second saves by Gravar", false, SaveBy::Click},
        {"second toggles back, Alt+G", true, SaveBy::AccessKey},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // Each run starts from a single known row, so the first run's saves do not leak into the
        // second.
        run(u"Delete from LUMIVART_Config"_s);
        run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login,FTP_PathRead,FTP_Passivo,FTP_Porta,Pais,"
            u"CodigoFonteDados,DataControlo,HoraIni,HoraFim,DiasComparacao) "
            u"values ('srv','user',null,0,21,'pt','F','2024-01-15','05:00','18:00',4)"_s);
        open();
        // Opened over the same row as `window` and destroyed at the end of each iteration.
        frmConfig second;
        second.show();

        activate(*window);
        typeIn(u"txtFTP_PathRead"_s, u"/in"_s);
        toggle(*passive());
        // Clearing the sink before each save makes the comparison cover only that save's messages.
        sink.clear();
        EXPECT_EQ(lv::test::pressGravar(*window, 1, SaveBy::Click), 1);
        EXPECT_EQ(sink.texts(), std::vector<QString>{kRestart});

        activate(second);
        typeInto(*second.findChild<QLineEdit*>(u"txtFTP_Login"_s), u"other"_s);
        if (way.toggledBack) {
            auto* check = second.findChild<QCheckBox*>(u"chkFTP_Passivo"_s);
            toggle(*check);
            toggle(*check);
            EXPECT_FALSE(check->isChecked());
        }
        sink.clear();
        EXPECT_EQ(lv::test::pressGravar(second, 1, way.by), 1);
        EXPECT_EQ(sink.texts(), std::vector<QString>{kRestart});
        // `rows` renders Null as "<null>": the login comes from the second window, the read path
        // and the ticked passive box (1) from the first, and the never-typed Null columns stay
        // Null.
        EXPECT_EQ(rows(select), (QList<QStringList>{{u"other"_s, u"<null>"_s, u"/in"_s, u"<null>"_s, u"1"_s, u"21"_s,
                                                     u"<null>"_s, u"2024-01-15"_s, u"05:00"_s}}));
        // The second window still shows the empty read path it opened with, which its save did not
        // write over the first window's "/in".
        EXPECT_EQ(second.findChild<QLineEdit*>(u"txtFTP_PathRead"_s)->text(), u""_s);
    }
}

// A save in which the user changed nothing writes nothing: a stored Null
// stays Null, the check box's and the passwords' among them, whether the
// focus rests in an empty box or not and however Gravar is pressed.
TEST_F(frmConfigTest, AnUnchangedSaveKeepsStoredNullsNull)
{
    using lv::test::SaveBy;
    // Nearly every optional column, the passive flag and both passwords among them, is Null here.
    run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login,FTP_Password,FTP_PathRead,FTP_PathWrite,"
        u"FTP_Passivo,FTP_Porta,ZIP_Password,Pais,CodigoFonteDados,DataControlo,HoraIni,HoraFim,DiasComparacao) "
        u"values ('srv','user',null,null,null,null,null,null,'pt','F',null,'05:00','18:00',7)"_s);
    const QString select = u"Select * from LUMIVART_Config"_s;
    const QList<QStringList> before = rows(select);
    for (const SaveBy by : {SaveBy::Click, SaveBy::AccessKey}) {
        SCOPED_TRACE(by == SaveBy::Click ? "Gravar" : "Alt+G");
        open();
        // Two toggles leave the box as it was, which must count as no change.
        toggle(*passive());
        toggle(*passive());
        // A real mouse click puts the focus into an empty box, the case where the focus rests in a
        // blank field at the save.
        QTest::mouseClick(box(u"txtFTP_PathRead"_s), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), box(u"txtFTP_PathRead"_s));
        sink.clear();
        EXPECT_EQ(lv::test::pressGravar(*window, 1, by), 1);
        // The control date is Null, so kNotDated appears before kRestart, and the save still goes
        // ahead.
        EXPECT_EQ(sink.texts(), (std::vector<QString>{kNotDated, kRestart}));
        EXPECT_EQ(loggedEvents().value(loggedEvents().size() - 1), u"Actualização de Configurações Gerais "_s);
        // Select * compares every column, so any column rewritten, even with an equal-looking
        // value, fails here.
        EXPECT_EQ(rows(select), before);
    }
}

// A window opened over no row shows the defaults. Its save adds a row of
// every field while the table is still empty; when another window added a
// row meanwhile, it writes into that row only what its own user typed.
TEST_F(frmConfigTest, AWindowOpenedOverNoRowAddsEveryFieldOnlyWhileTheTableIsEmpty)
{
    const QString select = u"Select FTP_Servidor,FTP_Login,FTP_Password,FTP_PathRead,FTP_PathWrite,FTP_Passivo,"
                           u"FTP_Porta,ZIP_Password,Pais,CodigoFonteDados,DataControlo,HoraIni,HoraFim,"
                           u"DiasComparacao from LUMIVART_Config"_s;
    // Default values a window shows when the table has no row.
    const lv::config::ConfigDefaults defaults = lv::config::configDefaults();
    // The second window typed the login and the source code.
    const QStringList everyField = {defaults.FTP_Servidor, u"second"_s, u""_s, u""_s, u""_s, u"0"_s, u"22"_s,
                                    scrambled(defaults.ZIP_Password), u"pt"_s, u"B"_s, u""_s, u"05:00"_s,
                                    u"18:00"_s, u"4"_s};
    // The first window's typed values, except the login and source code, which the second window
    // typed afterwards and which therefore overwrite "first" and "A".
    const QStringList firstRowRetyped = {u"ftp.first"_s, u"second"_s, scrambled(u"segredo"_s), u"/in"_s, u""_s,
                                         u"1"_s, u"22"_s, scrambled(u"zipA"_s), u"pt"_s, u"B"_s, u""_s, u"06:00"_s,
                                         u"18:00"_s, u"4"_s};
    // false: the second window saves into an empty table and writes every field; true: the first
    // window has saved a row before, and the second writes only its two typed boxes.
    for (const bool addedMeanwhile : {false, true}) {
        SCOPED_TRACE(addedMeanwhile ? "a row added meanwhile" : "still no row");
        run(u"Delete from LUMIVART_Config"_s);
        open();
        frmConfig second;
        second.show();
        if (addedMeanwhile) {
            activate(*window);
            const std::pair<QString, QString> typed[] = {
                {u"txtFTP_Servidor"_s, u"ftp.first"_s}, {u"txtFTP_Login"_s, u"first"_s},
                {u"txtFTP_Password"_s, u"segredo"_s},   {u"txtFTP_PathRead"_s, u"/in"_s},
                {u"txtZIP_Password"_s, u"zipA"_s},      {u"txtCodigoFonteDados"_s, u"A"_s},
                {u"txtHoraIni"_s, u"06:00"_s},
            };
            for (const auto& [name, text] : typed)
                typeIn(name, text);
            toggle(*passive());
            // The first window's save, answered with option 1, creates the row that the second
            // window then finds.
            EXPECT_EQ(lv::test::pressGravar(*window, 1, lv::test::SaveBy::Click), 1);
        }

        activate(second);
        typeInto(*second.findChild<QLineEdit*>(u"txtFTP_Login"_s), u"second"_s);
        typeInto(*second.findChild<QLineEdit*>(u"txtCodigoFonteDados"_s), u"B"_s);
        sink.clear();
        EXPECT_EQ(lv::test::pressGravar(second, 1, lv::test::SaveBy::Click), 1);
        EXPECT_EQ(sink.texts(), (std::vector<QString>{kNotDated, kRestart}));
        // In the empty-table case the FTP password column holds an empty string while the ZIP
        // password holds the scrambled default.
        const QStringList& expected = addedMeanwhile ? firstRowRetyped : everyField;
        EXPECT_EQ(rows(select), QList<QStringList>{expected});
    }
}

// The box writes a typed hour "hh:mm"; beside a kept hour in another form
// that is the same time, it is refused before the question.
TEST_F(frmConfigTest, EqualHoursInTwoFormsAreRefused)
{
    // First case: HoraIni is stored as "8:00" and "8:00" is typed into HoraFim; second: HoraFim is
    // stored as "5:00" and "0500" is typed into HoraIni. Each typed hour becomes the same time as
    // the other box's stored hour.
    const struct {
        QString horaIni, horaFim; // stored
        const char* typedBox;
        QString typed;
    } cases[] = {
        {u"8:00"_s, u"18:00"_s, "txtHoraFim", u"8:00"_s},
        {u"05:00"_s, u"5:00"_s, "txtHoraIni", u"0500"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typedBox);
        run(u"Delete from LUMIVART_Config"_s);
        run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login,FTP_Porta,Pais,CodigoFonteDados,DataControlo,"
            u"HoraIni,HoraFim,DiasComparacao) values ('srv','user',21,'pt','F','2024-01-15',?,?,4)"_s,
            {c.horaIni, c.horaFim});
        const QList<QStringList> before = rows(u"Select * from LUMIVART_Config"_s);
        open();
        typeIn(QString::fromLatin1(c.typedBox), c.typed);
        sink.clear();
        // pressGravar returning 0 means no question was asked: the refusal comes before the
        // confirmation.
        EXPECT_EQ(lv::test::pressGravar(*window, 1, lv::test::SaveBy::Click), 0);
        EXPECT_EQ(sink.texts(), std::vector<QString>{kEqualHours});
        EXPECT_EQ(rows(u"Select * from LUMIVART_Config"_s), before);
    }
}

// The session start writes 0 for a Null port: a configuration without a
// port saves as it was, and a port made blank is stored as 0.
TEST_F(frmConfigTest, AConfigurationWithoutAPortSavesUnchanged)
{
    // `stored` is spliced into the SQL text, so "null" inserts a real Null; a null `typed` means
    // the box is left untouched.
    const struct {
        const char* what;
        QString stored; // the port column's value in the insert
        QString shown;
        QString typed; // typed into the box before the save, if not null
        QString saved;
    } cases[] = {
        {"stored 0", u"0"_s, u"0"_s, QString(), u"0"_s},
        {"stored Null", u"null"_s, u""_s, QString(), u"<null>"_s},
        {"made blank", u"21"_s, u"21"_s, u""_s, u"0"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(u"Delete from LUMIVART_Config"_s);
        // The concatenation, not a bound value, is what turns the text "null" into an SQL Null.
        run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login,FTP_Porta,Pais,CodigoFonteDados,DataControlo,"
            u"HoraIni,HoraFim,DiasComparacao) values ('srv','user',"_s
            + c.stored + u",'pt','F','2024-01-15','05:00','18:00',4)"_s);
        open();
        EXPECT_EQ(box(u"txtFTP_Porta"_s)->text(), c.shown);
        if (!c.typed.isNull())
            typeIn(u"txtFTP_Porta"_s, c.typed);
        sink.clear();
        {
            lv::test::DialogScript confirm{lv::test::pressOption(1)};
            click(u"cmdValidar"_s);
            EXPECT_EQ(confirm.remaining(), 0);
        }
        // In every case the save is accepted with only the restart message: no port refusal for 0,
        // blank or Null.
        EXPECT_EQ(sink.texts(), std::vector<QString>{kRestart});
        EXPECT_EQ(rows(u"Select FTP_Servidor,FTP_Login,FTP_Porta,Pais from LUMIVART_Config"_s),
                  (QList<QStringList>{{u"srv"_s, u"user"_s, c.saved, u"pt"_s}}));
    }
}

TEST_F(frmConfigTest, ANullColumnLeavesOnlyItsOwnFieldEmpty)
{
    // Columns left out of the insert are Null, as is the explicit login, so only those boxes
    // should be empty.
    run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login,FTP_PathRead,FTP_Porta,Pais,HoraIni,HoraFim) "
        u"values ('srv',null,'/in',22,'pt','05:00','18:00')"_s);
    open();
    EXPECT_EQ(box(u"txtFTP_Servidor"_s)->text(), u"srv"_s);
    EXPECT_EQ(box(u"txtFTP_Login"_s)->text(), u""_s);
    EXPECT_EQ(box(u"txtFTP_PathRead"_s)->text(), u"/in"_s);
    EXPECT_EQ(box(u"txtPais"_s)->text(), u"pt"_s);
    EXPECT_EQ(box(u"txtHoraFim"_s)->text(), u"18:00"_s);
    EXPECT_EQ(box(u"txtZIP_Password"_s)->text(), u""_s); // no default over a stored row
    EXPECT_EQ(label(u"lblDataUltimaExportacao"_s)->text(), u"dd-mm-yyyy"_s);
    // Opening over a partial row raises no message.
    EXPECT_TRUE(sink.empty());
}

TEST_F(frmConfigTest, DeletionEmptiesTheTableAndTheNextOpeningShowsTheDefaults)
{
    // Two rows, to show that a deletion removes them all.
    run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login) values ('a','b')"_s);
    run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login) values ('c','d')"_s);
    open();
    {
        // Option 2 refuses the deletion, so both rows remain and no message appears.
        lv::test::DialogScript refuse{lv::test::pressOption(2)};
        click(u"cmdEliminar"_s);
    }
    EXPECT_EQ(configRows().size(), 2);
    EXPECT_TRUE(sink.empty());

    {
        lv::test::DialogScript confirm{[](QDialog& box) {
            // "&Não" is the preset answer of a deletion.
            EXPECT_EQ(box.focusWidget(), lv::ui::arrayMember<QPushButton>(box, u"cmdOpcao"_s, 2));
            return lv::test::pressOption(1)(box);
        }};
        click(u"cmdEliminar"_s);
    }
    // After the confirmed deletion no row remains, not only the one shown.
    EXPECT_TRUE(configRows().isEmpty());
    EXPECT_EQ(sink.texts(), std::vector<QString>{kRestart});
    EXPECT_EQ(loggedEvents().value(loggedEvents().size() - 1), u"Eliminação de Configurações Gerais "_s);
    // The deletion closes the window; delivering DeferredDelete lets isNull confirm it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    open();
    const lv::config::ConfigDefaults defaults = lv::config::configDefaults();
    EXPECT_EQ(box(u"txtFTP_Servidor"_s)->text(), defaults.FTP_Servidor);
    EXPECT_EQ(box(u"txtFTP_Porta"_s)->text(), u"22"_s);
    EXPECT_EQ(box(u"txtZIP_Password"_s)->text(), defaults.ZIP_Password);
    EXPECT_EQ(box(u"txtPais"_s)->text(), u"pt"_s);
    EXPECT_EQ(box(u"txtHoraIni"_s)->text(), u"05:00"_s);
    EXPECT_EQ(box(u"txtHoraFim"_s)->text(), u"18:00"_s);
    EXPECT_EQ(box(u"txtFTP_Login"_s)->text(), u""_s);
    // With no row at all the label is empty, whereas a row with a Null last-export value shows
    // "dd-mm-yyyy".
    EXPECT_EQ(label(u"lblDataUltimaExportacao"_s)->text(), u""_s);
}

TEST_F(frmConfigTest, ChecksStopTheSaveBeforeTheQuestion)
{
    open();
    // A script with no answers fails on any dialog, proving the check stops the save before its
    // question.
    lv::test::DialogScript none{};
    click(u"cmdValidar"_s);
    // With no row, the defaults leave the login empty, so this is the first check to refuse.
    EXPECT_EQ(sink.texts(), std::vector<QString>{u"Não definiu o Utilizador de FTP!"_s});
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Exclamation);
    EXPECT_TRUE(configRows().isEmpty());
    EXPECT_TRUE(loggedEvents().isEmpty());
}

TEST_F(frmConfigTest, ValuesTheColumnsCannotHoldAreRefusedBeforeTheQuestion)
{
    run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login,FTP_Porta,Pais,CodigoFonteDados,DataControlo,HoraIni,"
        u"HoraFim,DiasComparacao) values ('srv','user',21,'pt','F','2024-01-15','05:00','18:00',4)"_s);
    const QList<QStringList> before = configRows();
    const struct {
        const char* box;
        QString text;
        QString says;
    } cases[] = {
        {"txtFTP_Porta", u"40000"_s, kPortLimit},
        {"txtFTP_Porta", u"-21"_s, kPortLimit},
        {"txtFTP_Porta", u"abc"_s, kPortLimit},
        {"txtFTP_Password", QString(126, u'x'), u"A Password de FTP pode ter no máximo 125 caracteres."_s},
        {"txtZIP_Password", QString(128, u'x'), u"A Password do Ficheiro ZIP pode ter no máximo 125 caracteres."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // A fresh window per case, so an earlier refusal's text does not remain in the boxes.
        open();
        QLineEdit* refused = box(QString::fromLatin1(c.box));
        typeIn(refused->objectName(), c.text);
        // The user typed elsewhere last: what is typed after the box must not land there.
        box(u"txtFTP_Login"_s)->setFocus();
        sink.clear();
        // No question is asked: a dialog would fail the script.
        lv::test::DialogScript none{};
        click(u"cmdValidar"_s);
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().text, c.says);
        EXPECT_EQ(sink.last().icon, lv::MsgIcon::Exclamation);
        EXPECT_EQ(configRows(), before);
        EXPECT_TRUE(window->isVisible());
        // After a refusal the focus returns to the refused box with its whole text selected, ready
        // to be retyped.
        EXPECT_EQ(QApplication::focusWidget(), refused);
        EXPECT_EQ(refused->selectionStart(), 0);
        EXPECT_EQ(refused->selectionLength(), refused->text().size()) << "selected whole";
    }
    EXPECT_TRUE(loggedEvents().isEmpty());
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
}

// Typed and left as a user does: letters are no port, and never saved as
// "no port"; blank and 0 are.
TEST_F(frmConfigTest, LettersTypedInThePortAreRefusedByTheSaveBlankAndZeroAreNoPort)
{
    // Reads the single stored port, for comparison after each save.
    const auto storedPort = [this] { return rows(u"Select FTP_Porta from LUMIVART_Config"_s); };
    const struct {
        QString typed;
        QString left;  // the box's text once the focus left it
        QString saved; // the stored port; empty when the save is refused
    } cases[] = {
        {u"abc"_s, u"abc"_s, QString()},
        {u"x21"_s, u"x21"_s, QString()},
        {u"0"_s, u"0"_s, u"0"_s},
        {QString(), QString(), u"0"_s},
        {u"2121"_s, u"2121"_s, u"2121"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        run(u"delete from LUMIVART_Config"_s);
        run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login,FTP_Porta,Pais,CodigoFonteDados,DataControlo,"
            u"HoraIni,HoraFim,DiasComparacao) values ('srv','user',21,'pt','F','2024-01-15','05:00','18:00',4)"_s);
        open();
        QLineEdit* port = box(u"txtFTP_Porta"_s);
        port->setFocus();
        port->selectAll();
        QTest::keyClick(port, Qt::Key_Delete);
        QTest::keyClicks(port, c.typed);
        // A real Tab moves the focus on, so the box's focus-out handling runs before the save.
        QTest::keyClick(port, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), port);
        EXPECT_EQ(port->text(), c.left);
        sink.clear();
        // An empty `saved` marks the cases where the save must be refused with the port message,
        // leaving 21 stored and the focus back in the port box.
        if (c.saved.isEmpty()) {
            lv::test::DialogScript none{};
            click(u"cmdValidar"_s);
            EXPECT_EQ(sink.texts(), std::vector<QString>{kPortLimit});
            EXPECT_EQ(storedPort(), QList<QStringList>{{u"21"_s}});
            EXPECT_EQ(QApplication::focusWidget(), port);
        } else {
            lv::test::DialogScript confirm{lv::test::pressOption(1)};
            click(u"cmdValidar"_s);
            EXPECT_EQ(sink.texts(), std::vector<QString>{kRestart});
            EXPECT_EQ(storedPort(), QList<QStringList>{{c.saved}});
        }
    }
}

// A stored text the user did not type is saved as it stands, whether the
// focus rests in its box or in another one and whether "&Gravar" is clicked
// or Alt+G pressed. The same text typed is the user's: rewritten or refused
// by the box's rules.
TEST_F(frmConfigTest, AStoredValueTheUserDidNotTypeIsSavedAsItStandsAndATypedOneIsChecked)
{
    using lv::test::SaveBy;
    // `columns` and `valid` line up by index, and each box's name is "txt" plus its column name.
    const QStringList columns = {u"FTP_Servidor"_s,     u"FTP_Login"_s,    u"FTP_Porta"_s, u"Pais"_s,
                                 u"CodigoFonteDados"_s, u"DataControlo"_s, u"HoraIni"_s,   u"HoraFim"_s};
    const QStringList valid = {u"srv"_s, u"user"_s,       u"21"_s,    u"pt"_s,
                               u"F"_s,   u"2024-01-15"_s, u"05:00"_s, u"18:00"_s};
    const struct {
        QString column;
        QString stored;
        // A null `retyped` means typing the stored text makes the save fail or be refused, leaving
        // the row as before.
        QString retyped;            // saved once the same text is typed; null: refused
        std::vector<QString> says;  // the boxes the typed text brings
        // The questions asked then: a refused date leaves its box blank, and
        // the save asks, answered "&Não".
        int asked;
    } cases[] = {
        {u"HoraIni"_s, u"8:00"_s, u"08:00"_s, {kRestart}, 1},
        {u"HoraFim"_s, u"25:00"_s, u"00:00"_s, {kRestart}, 1},
        {u"HoraFim"_s, u"05:00"_s, QString(), {kEqualHours}, 0},
        {u"DataControlo"_s, u"15/01/2024"_s, u"2024-01-15"_s, {kRestart}, 1},
        {u"DataControlo"_s, u"2024-02-30"_s, QString(), {u"Data Inválida!"_s, kNotDated}, 1},
        {u"FTP_Porta"_s, u"-21"_s, QString(), {kPortLimit}, 0},
    };
    const QString select = u"Select "_s + columns.join(u',') + u" from LUMIVART_Config"_s;
    // An index loop, so i % 2 alternates between clicking and the access key across cases.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE((c.column + u' ' + c.stored).toStdString());
        const qsizetype at = columns.indexOf(c.column);
        QStringList before = valid;
        before[at] = c.stored;
        // Rebuilds the row before each attempt: one column holds the case's stored value and the
        // rest hold `valid`.
        const auto storeBefore = [&] {
            run(u"Delete from LUMIVART_Config"_s);
            QVariantList values;
            for (const QString& value : before)
                values.append(value);
            run(u"insert into LUMIVART_Config ("_s + columns.join(u',')
                    + u",DiasComparacao) values (?,?,?,?,?,?,?,?,4)"_s,
                values);
        };
        // Expected row after an untyped save: only the login (index 1) changes.
        QStringList otherLogin = before;
        otherLogin[1] = u"other"_s;
        const QString name = u"txt"_s + c.column;

        const struct {
            bool resting;  // the focus rests in the box, else in the login typed
            SaveBy by;
        } ways[] = {
            {true, SaveBy::AccessKey}, {true, SaveBy::Click}, {false, i % 2 == 0 ? SaveBy::AccessKey : SaveBy::Click}};
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.resting ? "resting, " : "elsewhere, ")
                         + (way.by == SaveBy::Click ? "Gravar" : "Alt+G"));
            storeBefore();
            open();
            QLineEdit* login = box(u"txtFTP_Login"_s);
            QLineEdit* kept = box(name);
            const QString shown = kept->text();
            login->setFocus();
            login->selectAll();
            // keyClicks replaces the selected login text, so no Delete is needed here.
            QTest::keyClicks(login, u"other"_s);
            if (way.resting)
                QTest::mouseClick(kept, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), way.resting ? kept : login);
            sink.clear();
            EXPECT_EQ(lv::test::pressGravar(*window, 1, way.by), 1);
            EXPECT_EQ(sink.texts(), std::vector<QString>{kRestart});
            EXPECT_EQ(rows(select), QList<QStringList>{otherLogin});
            // The kept box still shows what it showed on opening; the save rewrote neither its
            // text nor its stored value.
            EXPECT_EQ(kept->text(), shown);
        }

        // The other press from the third way, so across cases both keys are used with typed texts.
        const SaveBy by = i % 2 == 0 ? SaveBy::Click : SaveBy::AccessKey;
        SCOPED_TRACE(by == SaveBy::Click ? "typed, Gravar" : "typed, Alt+G");
        storeBefore();
        open();
        QLineEdit* typed = box(name);
        typed->setFocus();
        typed->selectAll();
        QTest::keyClick(typed, Qt::Key_Delete);
        QTest::keyClicks(typed, c.stored);
        sink.clear();
        // When refusal is expected, option 2 ("&Não") answers any question, and the return value
        // counts the questions actually asked: the hour and port refusals ask none, while the
        // invalid date asks about the empty date.
        EXPECT_EQ(lv::test::pressGravar(*window, c.retyped.isNull() ? 2 : 1, by), c.asked);
        EXPECT_EQ(sink.texts(), c.says);
        // Only an accepted retype changes its column, to the box's rewritten form.
        QStringList after = before;
        if (!c.retyped.isNull())
            after[at] = c.retyped;
        EXPECT_EQ(rows(select), QList<QStringList>{after});
    }
}

// Only the embedded server holds a text longer than its column; its box
// shows what it can. A save that typed none of them leaves each as it stands.
TEST_F(frmConfigTest, StoredTextsLongerThanTheirColumnsAreSavedAsTheyStand)
{
    // Stored scrambled passwords of 128 and 130 characters, a 60-character source code, a
    // three-letter country and an "hh:mm:ss" hour, none of which the boxes' rules would accept as
    // typed.
    run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login,FTP_Password,FTP_Porta,ZIP_Password,Pais,"
        u"CodigoFonteDados,DataControlo,HoraIni,HoraFim,DiasComparacao) "
        u"values ('srv','user',?,21,?,'PRT',?,'2024-01-15','08:00:00','18:00',4)"_s,
        {scrambled(QString(128, u'f')), scrambled(QString(130, u'z')), QString(60, u'F')});
    const QString select = u"Select FTP_Password,ZIP_Password,Pais,CodigoFonteDados,HoraIni from LUMIVART_Config"_s;
    const QList<QStringList> before = rows(select);
    open();
    QLineEdit* login = box(u"txtFTP_Login"_s);
    login->setFocus();
    login->selectAll();
    QTest::keyClicks(login, u"other"_s);
    {
        lv::test::DialogScript confirm{lv::test::pressOption(1)};
        click(u"cmdValidar"_s);
        EXPECT_EQ(confirm.remaining(), 0);
    }
    EXPECT_EQ(sink.texts(), std::vector<QString>{kRestart});
    // Only the login was typed, so every over-long value must come back byte for byte.
    EXPECT_EQ(rows(select), before);
    EXPECT_EQ(rows(u"Select FTP_Login from LUMIVART_Config"_s), QList<QStringList>{{u"other"_s}});
}

TEST_F(frmConfigTest, ShortBoxesShowTheirLongestTextWholeAndPasswordsAreStars)
{
    open();
    const struct {
        const char* box;
        QString longest;
    } cases[] = {
        {"txtFTP_Porta", u"32767"_s},   {"txtFTP_Porta", u"00000"_s}, {"txtPais", u"WW"_s},
        {"txtDataControlo", u"28-02-2024"_s}, {"txtHoraIni", u"00:00"_s}, {"txtHoraFim", u"00000"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_TRUE(lv::test::showsWhole(*box(QString::fromLatin1(c.box)), c.longest));
    }
    // The start-hour box ends before the end-hour box begins, so the two never overlap.
    EXPECT_LT(box(u"txtHoraIni"_s)->geometry().right(), box(u"txtHoraFim"_s)->geometry().left());
    // The same mask as the login window's password.
    for (const QString& name : {u"txtFTP_Password"_s, u"txtZIP_Password"_s}) {
        box(name)->setText(u"abc"_s);
        // One mask character per typed character: three characters show as "***".
        EXPECT_EQ(box(name)->displayText(), u"***"_s);
    }
}

TEST_F(frmConfigTest, BoxesNormaliseWhatWasTypedWhenTheFocusLeaves)
{
    // Fixes the clock, so a date typed without a year takes the clock's year and "--" becomes the
    // clock's day.
    const lv::clock::ScopedTestClock clock(QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
    open();
    const struct {
        const char* box;
        QString typed;
        QString after;
    } cases[] = {
        {"txtFTP_Porta", u"21a"_s, u"21"_s},      {"txtFTP_Porta", u"abc"_s, u"abc"_s},
        {"txtFTP_Porta", u""_s, u""_s},           {"txtHoraIni", u"5"_s, u"05:00"_s},
        {"txtHoraFim", u"1830"_s, u"18:30"_s},    {"txtDataControlo", u"0302"_s, u"03-02-2024"_s},
        {"txtDataControlo", u"--"_s, u"20-05-2024"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        leave(QString::fromLatin1(c.box), c.typed);
        EXPECT_EQ(box(QString::fromLatin1(c.box))->text(), c.after);
    }
    // None of these normalisations shows a message.
    EXPECT_TRUE(sink.empty());

    // Day 31 does not exist in the second month, so the box is blanked, "Data Inválida!" is shown
    // and the focus is sent back to it.
    leave(u"txtDataControlo"_s, u"3102"_s);
    EXPECT_EQ(box(u"txtDataControlo"_s)->text(), u""_s);
    EXPECT_EQ(sink.texts(), std::vector<QString>{u"Data Inválida!"_s});
    EXPECT_EQ(QApplication::focusWidget(), box(u"txtDataControlo"_s));
}

TEST_F(frmConfigTest, TheCalendarPictureFillsTheControlDate)
{
    open();
    box(u"txtDataControlo"_s)->setText(u"10-02-2024"_s);
    QString title;
    QDate shown;
    // Records the picker's title and preselected date, then picks another day and presses
    // cmdSelecionar; the dialog's own result is returned as the answer.
    lv::test::DialogScript picker{[&](QDialog& dialog) {
        title = dialog.windowTitle();
        auto* calendar = dialog.findChild<QCalendarWidget*>();
        shown = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2024, 2, 12));
        dialog.findChild<QPushButton*>(u"cmdSelecionar"_s)->click();
        return dialog.result();
    }};
    QTest::mouseClick(label(u"imgCalendar"_s), Qt::LeftButton);
    EXPECT_EQ(picker.remaining(), 0);
    EXPECT_EQ(title, u"frmConfig"_s);
    // The calendar opens on the date already in the box.
    EXPECT_EQ(shown, QDate(2024, 2, 10));
    EXPECT_EQ(box(u"txtDataControlo"_s)->text(), u"12-02-2024"_s);
    // Once the picker closes, the focus returns to the date box.
    EXPECT_EQ(window->focusWidget(), box(u"txtDataControlo"_s));
}

TEST_F(frmConfigTest, PasswordBoxesKeepEveryCharacterOtherBoxesAreFiltered)
{
    open();
    const struct {
        const char* box;
        QString expected;
    } cases[] = {
        {"txtFTP_Password", u"a'~^b"_s},
        {"txtZIP_Password", u"a'~^b"_s},
        {"txtFTP_Login", u"a`b"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QLineEdit* field = box(QString::fromLatin1(c.box));
        field->clear();
        field->setFocus();
        // Each character is sent with a key code taken from its upper-case form plus its text, as
        // a keyboard would produce it.
        for (const char16_t typed : {u'a', u'\'', u'~', u'^', u'b'}) {
            const QChar character(typed);
            QTest::sendKeyEvent(QTest::Click, field, static_cast<Qt::Key>(character.toUpper().unicode()),
                                QString(character), Qt::NoModifier);
        }
        // The password boxes keep every character; the login turns the apostrophe into a backtick
        // and drops "~" and "^".
        EXPECT_EQ(field->text(), c.expected);
        // Return acts like Tab here and moves the focus to another widget.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), field); // Enter moved on
    }
}

TEST_F(frmConfigTest, InTheMainWindowItKeepsItsWidthAndStoredPlace)
{
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    QPointer<frmConfig> child;
    // Shows the window as a child inside the MDI area, created by the factory, and sets `child` to
    // it.
    lv::ui::showChild(area, child, [] { return new frmConfig(); });
    ASSERT_FALSE(child.isNull());
    auto* frame = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    ASSERT_NE(frame, nullptr);
    // The frame is 10260 / 15 = 684 pixels wide and 7260 / 15 = 484 high.
    EXPECT_EQ(frame->width(), 10260 / 15);
    EXPECT_EQ(frame->height(), 7260 / 15);
    // Starts at the area's corner because SetUp removed any stored place.
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(frame->windowFlags() & Qt::WindowMinimizeButtonHint);

    frame->showMaximized();
    // Maximizing is undone, and the frame returns to its fixed size.
    EXPECT_TRUE(QTest::qWaitFor([frame] { return !frame->isMaximized(); }));
    EXPECT_EQ(frame->size(), QSize(10260 / 15, 7260 / 15));

    frame->move(30, 45);
    // Closing by the window's own button stores its height and place before it is deleted.
    child->findChild<QPushButton*>(u"cmdFechar"_s)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(child.isNull());
    const QString app = lv::settings::applicationName();
    // Values are stored at 15 times the pixel size: height 484 * 15 = 7260, top 45 * 15 = 675,
    // left 30 * 15 = 450.
    EXPECT_EQ(lv::settings::get(app, u"frmConfig"_s, u"Me_Height"_s), u"7260"_s);
    EXPECT_EQ(lv::settings::get(app, u"frmConfig"_s, u"Me_Top"_s), u"675"_s);
    EXPECT_EQ(lv::settings::get(app, u"frmConfig"_s, u"Me_Left"_s), u"450"_s);

    // A stored height of 9000 must open the next window 9000 / 15 = 600 pixels high, at the stored
    // place of (30, 45).
    lv::settings::save(app, u"frmConfig"_s, u"Me_Height"_s, u"9000"_s);
    lv::ui::showChild(area, child, [] { return new frmConfig(); });
    frame = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    EXPECT_EQ(frame->pos(), QPoint(30, 45));
    EXPECT_EQ(frame->height(), 9000 / 15);
}

} // namespace
