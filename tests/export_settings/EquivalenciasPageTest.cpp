/*
 * Tests the equivalences page, placed in a plain window, against a company database. It covers
 * refreshing the grid from the four filtering lists, changing or deleting a product's national
 * code through the modal dialogs the page opens, and how each failure is reported. The fixture
 * builds the page over four list models it owns, so a test checks codes in them before pressing
 * cmdActualizaEquiva. Dialogs are answered by DialogScript steps installed before the button is
 * clicked, and the messages the page shows are read from sink. select refreshes the grid only when
 * the product is not already in it.
 */
#include "export_settings/ui/EquivalenciasPage.h"

#include "CompanySession.h"
#include "DialogScript.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/SessionState.h"
#include "toolkit/ui/ListView.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Product 1000002 has the national code 5551234; 1000005 and 1000007 have none.
class EquivalenciasPageTest : public lv::test::CompanySession {
protected:
    // A single known equivalence, for 1000002, is set before the page is built.
    void SetUp() override
    {
        CompanySession::SetUp();
        run(u"delete from LUMIVART_Equivalencias"_s);
        run(u"insert into LUMIVART_Equivalencias (CodigoInterno,CodigoNacional) values ('1000002','5551234')"_s);
        // The page is a child of window, so resetting window in TearDown deletes the page before
        // the session is torn down.
        window = std::make_unique<QWidget>();
        window->resize(800, 400);
        page = new EquivalenciasPage({grupos, familias, subFamilias, situacoes}, window.get());
        page->resize(800, 400);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        CompanySession::TearDown();
    }

    lv::ListViewModel& grid() const { return page->findChild<lv::ListView*>(u"lvwEquivalencias"_s)->list(); }
    // Calls QPushButton::click directly, without mouse events, and assumes the named button
    // exists.
    void click(const QString& button) const { page->findChild<QPushButton*>(button)->click(); }

    int rowOf(const QString& code) const
    {
        for (int row = 0; row < grid().itemCount(); ++row) {
            if (grid().text(row, 0) == code)
                return row;
        }
        return -1;
    }

    // Refreshes the grid and selects the product's row.
    void select(const QString& code)
    {
        // The refresh is pressed only when the product is missing. With nothing checked in the
        // lists, it loads every product.
        if (rowOf(code) < 0)
            click(u"cmdActualizaEquiva"_s);
        ASSERT_GE(rowOf(code), 0);
        grid().setSelectedRow(rowOf(code));
    }

    // Column 2 of the grid is the national code shown for the product.
    QString shownCode(const QString& code) const { return grid().text(rowOf(code), 2); }

    QList<QStringList> stored(const QString& code)
    {
        return rows(u"Select CodigoNacional from LUMIVART_Equivalencias where CodigoInterno=?"_s, {code});
    }

    QList<QStringList> gridRows() const
    {
        QList<QStringList> result;
        for (int row = 0; row < grid().itemCount(); ++row)
            result << QStringList{grid().text(row, 0), grid().text(row, 1), grid().text(row, 2)};
        return result;
    }

    lv::ListViewModel grupos;
    lv::ListViewModel familias;
    lv::ListViewModel subFamilias;
    lv::ListViewModel situacoes;
    std::unique_ptr<QWidget> window;
    EquivalenciasPage* page = nullptr;
};

// A dialog step: checks the dialog shows `code`, types `national` into the
// national code and presses "&Gravar"; the dialog's own result follows.
lv::test::DialogScript::Step typeAndSave(const QString& code, const QString& national)
{
    // The codes are captured by value, because the step runs later, inside the dialog, after
    // typeAndSave has returned.
    return [=](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Equivalências de Produtos"_s);
        EXPECT_EQ(dialog.findChild<QLineEdit*>(u"txtCodigoInterno"_s)->text(), code);
        auto* box = dialog.findChild<QLineEdit*>(u"txtCodigoNacional"_s);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, national);
        dialog.findChild<QPushButton*>(u"cmdValidar"_s)->click();
        return dialog.result();
    };
}

TEST_F(EquivalenciasPageTest, RefreshListsTheProductsOfTheCheckedLists)
{
    // One group is checked and one left unchecked, and one situation is checked. The grid must
    // then match the products in MSRM with situation A.
    grupos.setChecked(grupos.addItem(u"MSRM"_s), true);
    grupos.addItem(u"DERM"_s);
    situacoes.setChecked(situacoes.addItem(u"A"_s), true);
    click(u"cmdActualizaEquiva"_s);
    EXPECT_EQ(gridRows(), rows(u"Select Codigo,COALESCE(Descricao,''),COALESCE((select CodigoNacional from "
                               u"LUMIVART_Equivalencias where CodigoInterno=Codigo),'') from Produtos "
                               u"where Grupo='MSRM' and Situacao='A' and NumRegisto>0 order by Codigo"_s));
    EXPECT_GT(grid().itemCount(), 0);
    EXPECT_TRUE(sink.empty());

    // Unchecking both lists brings back all 3000 products.
    grupos.setChecked(0, false);
    situacoes.setChecked(0, false);
    click(u"cmdActualizaEquiva"_s);
    EXPECT_EQ(grid().itemCount(), 3000);
    EXPECT_EQ(shownCode(u"1000002"_s), u"5551234"_s);
}

TEST_F(EquivalenciasPageTest, ChangeAddsTheEquivalenceThenUpdatesIt)
{
    select(u"1000005"_s);
    const QString description =
        rows(u"Select Descricao from Produtos where Codigo='1000005'"_s).value(0).value(0);
    {
        // The step wraps typeAndSave so that it first checks the dialog opens with the product's
        // description and an empty national code.
        lv::test::DialogScript script{[&](QDialog& dialog) {
            EXPECT_EQ(dialog.findChild<QLabel*>(u"lblDescricaoInterno"_s)->text(), description);
            EXPECT_EQ(dialog.findChild<QLineEdit*>(u"txtCodigoNacional"_s)->text(), u""_s);
            return typeAndSave(u"1000005"_s, u"1234567"_s)(dialog);
        }};
        click(u"cmdAlterar"_s);
        EXPECT_EQ(script.remaining(), 0);
    }
    EXPECT_EQ(stored(u"1000005"_s), QList<QStringList>{{u"1234567"_s}});
    EXPECT_EQ(shownCode(u"1000005"_s), u"1234567"_s);

    {
        lv::test::DialogScript script{[](QDialog& dialog) {
            EXPECT_EQ(dialog.findChild<QLineEdit*>(u"txtCodigoNacional"_s)->text(), u"1234567"_s);
            return typeAndSave(u"1000005"_s, u" 89 "_s)(dialog);
        }};
        // The second change comes from a double click on the row, emitted directly as the signal.
        // The blanks around 89 must be stored and shown exactly as typed.
        emit page->findChild<lv::ListView*>(u"lvwEquivalencias"_s)
            ->doubleClicked(grid().index(rowOf(u"1000005"_s), 0));
    }
    EXPECT_EQ(stored(u"1000005"_s), QList<QStringList>{{u" 89 "_s}});
    EXPECT_EQ(shownCode(u"1000005"_s), u" 89 "_s);
    EXPECT_TRUE(sink.empty());
}

TEST_F(EquivalenciasPageTest, ADuplicateInternalCodeIsRefusedAndTheGridStaysAsItWas)
{
    select(u"1000007"_s);
    const QList<QStringList> before = gridRows();
    // Another user adds the product's row between the dialog's read and its insert.
    run(u"create trigger other_user before insert on LUMIVART_Equivalencias when new.CodigoNacional <> 'other' "
        u"begin insert into LUMIVART_Equivalencias (CodigoInterno,CodigoNacional) "
        u"values (new.CodigoInterno,'other'); end"_s);

    // The save fails on the trigger's duplicate row, so the dialog must stay open with the typed
    // code still in it. The step then closes it with cmdFechar.
    bool stayedOpen = false;
    lv::test::DialogScript script{[&](QDialog& dialog) {
        typeAndSave(u"1000007"_s, u"777"_s)(dialog);
        stayedOpen = dialog.isVisible();
        EXPECT_EQ(dialog.findChild<QLineEdit*>(u"txtCodigoNacional"_s)->text(), u"777"_s);
        dialog.findChild<QPushButton*>(u"cmdFechar"_s)->click();
        return dialog.result();
    }};
    click(u"cmdAlterar"_s);

    EXPECT_TRUE(stayedOpen);
    // Exactly one message, titled with the program's name and with no icon, must begin with the
    // failed-save text. Nothing is stored and the grid is unchanged.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(u"Falha na Gravação - Gravar\r\n"_s)) << sink.last().text.toStdString();
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::None);
    EXPECT_EQ(sink.last().title, u"LUMIVART"_s);
    EXPECT_TRUE(stored(u"1000007"_s).isEmpty());
    EXPECT_EQ(gridRows(), before);
}

TEST_F(EquivalenciasPageTest, DeleteOnlyOnYesAndTheProductStaysInTheGrid)
{
    select(u"1000002"_s);
    {
        // Option 2 ("&Não") must leave the row alone. Option 1 ("&Sim") deletes it, and the
        // product stays in the grid with an empty national code.
        lv::test::DialogScript no{lv::test::pressOption(2)};
        click(u"cmdEliminar"_s);
    }
    EXPECT_EQ(stored(u"1000002"_s), QList<QStringList>{{u"5551234"_s}});
    EXPECT_EQ(shownCode(u"1000002"_s), u"5551234"_s);

    {
        lv::test::DialogScript yes{lv::test::pressOption(1)};
        click(u"cmdEliminar"_s);
    }
    EXPECT_TRUE(stored(u"1000002"_s).isEmpty());
    ASSERT_GE(rowOf(u"1000002"_s), 0);
    EXPECT_EQ(shownCode(u"1000002"_s), u""_s);
    EXPECT_TRUE(sink.empty());
}

TEST_F(EquivalenciasPageTest, ADeleteThatFailsSaysSoAndChangesNothing)
{
    select(u"1000002"_s);
    // With the connection closed, the delete after "&Sim" fails. It must be reported with a
    // critical icon, and the shown code and the stored row must both remain.
    gConnLocal().close();
    lv::test::DialogScript yes{lv::test::pressOption(1)};
    click(u"cmdEliminar"_s);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    EXPECT_EQ(shownCode(u"1000002"_s), u"5551234"_s);
    EXPECT_EQ(stored(u"1000002"_s), QList<QStringList>{{u"5551234"_s}});
}

TEST_F(EquivalenciasPageTest, ADeleteIntoACompanyFileThatWentAwayFailsNamingTheDatabase)
{
    select(u"1000002"_s);
    // The database file is renamed away so the delete fails, then restored before the assertions
    // so the stored check can read it. The message must start with 911 and name the database.
    const QString file = lv::db::embedded::databaseFile(fixture.folder(), u"Mestrano0001"_s);
    ASSERT_TRUE(QFile::rename(file, file + u".away"_s));
    {
        lv::test::DialogScript yes{lv::test::pressOption(1)};
        click(u"cmdEliminar"_s);
    }
    ASSERT_TRUE(QFile::rename(file + u".away"_s, file));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(u"911\r\n"_s)) << sink.last().text.toStdString();
    EXPECT_TRUE(sink.last().text.contains(u"Mestrano0001"_s));
    EXPECT_EQ(shownCode(u"1000002"_s), u"5551234"_s);
    EXPECT_EQ(stored(u"1000002"_s), QList<QStringList>{{u"5551234"_s}});
}

TEST_F(EquivalenciasPageTest, TheDialogKeepsEnterAndEscForTheFocusAndRefusesABlankCode)
{
    select(u"1000005"_s);
    lv::test::DialogScript script{[](QDialog& dialog) {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* national = dialog.findChild<QLineEdit*>(u"txtCodigoNacional"_s);
        auto* save = dialog.findChild<QPushButton*>(u"cmdValidar"_s);
        national->setFocus();
        // Return in the national code moves the focus to cmdValidar instead of saving, and Esc
        // there gives the focus back to the code without closing the dialog.
        QTest::keyClick(national, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), save);
        QTest::keyClick(save, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), national);
        EXPECT_TRUE(dialog.isVisible());

        // A code of only blanks is refused: the dialog stays open, the focus goes back to the
        // code, and nothing is stored.
        national->setText(u"   "_s);
        save->setFocus();
        save->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), national);
        dialog.findChild<QPushButton*>(u"cmdFechar"_s)->click();
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    }};
    click(u"cmdAlterar"_s);
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_TRUE(stored(u"1000005"_s).isEmpty());
    EXPECT_TRUE(sink.empty());
}

TEST_F(EquivalenciasPageTest, ClosingTheDialogShowsWhatIsStoredNow)
{
    select(u"1000005"_s);
    // This row is added after the grid was read. The dialog must show it, and closing the dialog
    // must update the grid to what is stored now.
    run(u"insert into LUMIVART_Equivalencias (CodigoInterno,CodigoNacional) values ('1000005','by another')"_s);
    lv::test::DialogScript script{[](QDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>(u"txtCodigoNacional"_s)->text(), u"by another"_s);
        dialog.findChild<QPushButton*>(u"cmdFechar"_s)->click();
        return dialog.result();
    }};
    click(u"cmdAlterar"_s);
    EXPECT_EQ(shownCode(u"1000005"_s), u"by another"_s);
}

TEST_F(EquivalenciasPageTest, ARefreshThatFailsSaysWhyTheGridIsEmpty)
{
    click(u"cmdActualizaEquiva"_s);
    ASSERT_EQ(grid().itemCount(), 3000);
    // As a failed one-time copy leaves it until the next login: the box
    // says so in words, not as the database's "no such table".
    run(u"drop table LUMIVART_Equivalencias"_s);
    click(u"cmdActualizaEquiva"_s);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, u"A tabela LUMIVART_Equivalencias não existe: é criada no próximo login, com as "
                                u"equivalências de KelEquivalenPro."_s);
    EXPECT_EQ(sink.last().title, u"Actualizar Grelha"_s);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    EXPECT_EQ(grid().itemCount(), 0);
    // After the failure the mouse pointer must be back to the default.
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);

    // Too many checked codes: refused before the grid is touched, never run unfiltered.
    run(u"create table LUMIVART_Equivalencias (NumRegisto integer primary key, CodigoInterno varchar(15), "
        u"CodigoNacional varchar(15))"_s);
    click(u"cmdActualizaEquiva"_s);
    // The row count before too many codes are checked; the refused refresh must leave it
    // unchanged.
    const int shown = grid().itemCount();
    // i running from 0 to kMaxBoundValues inclusive gives one code more than may be bound.
    for (int i = 0; i <= lv::PelkToolkit::kMaxBoundValues; ++i)
        familias.setChecked(familias.addItem(QString::number(i)), true);
    // The message from the dropped-table refresh is cleared, so the count below sees only the
    // refusal.
    sink.clear();
    click(u"cmdActualizaEquiva"_s);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().title, u"Actualizar Grelha"_s);
    EXPECT_EQ(grid().itemCount(), shown);
}

TEST_F(EquivalenciasPageTest, WithoutASelectedRowTheButtonsDoNothing)
{
    // An empty script, so any dialog that opens fails the test. The first presses come while the
    // grid is still empty. The refresh then fills it, and the selection is cleared with -1 before
    // the buttons are pressed again.
    lv::test::DialogScript none{};
    click(u"cmdAlterar"_s);
    click(u"cmdEliminar"_s);
    click(u"cmdActualizaEquiva"_s);
    grid().setSelectedRow(-1);
    click(u"cmdAlterar"_s);
    click(u"cmdEliminar"_s);
    EXPECT_TRUE(sink.empty());
}

} // namespace
