/*
 * Opens the FTP configuration window and the movement criteria window in the MDI area and types
 * whole numbers, commas and fractions into the port and decimals boxes, as a user would. SetUp
 * stores one configuration row with port 21 and four movement criteria. For each typed text, a
 * fresh window of each kind is opened, the box is left with Tab, and the window is saved through
 * the fixture's save. A success stores the value and asks one confirmation; the test then puts the
 * stored rows back so the next text starts from the same state. A refusal asks nothing, stores
 * nothing and leaves the focus in the box.
 */
#include "CriteriaWindowTestSupport.h"
#include "export_settings/ui/frmConfig.h"
#include "export_settings/ui/frmFiltrosMovProduto.h"

#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

using lv::criteria::CriterionRow;
using lv::test::row;

// The boxes that take a whole number: the FTP port of the configuration and
// the decimals of the movement criteria.
class WholeNumberBoxes : public lv::test::CriteriaWindows {
protected:
    // Stores the starting rows each refused case must find unchanged: port 21 in LUMIVART_Config
    // and kMovement, with CasasDec 2, in LUMIVART_MovProduto.
    void SetUp() override
    {
        CriteriaWindows::SetUp();
        run(u"insert into LUMIVART_Config (FTP_Servidor,FTP_Login,FTP_Porta,Pais,CodigoFonteDados,DataControlo,"
            u"HoraIni,HoraFim,DiasComparacao) values ('srv','user',21,'pt','F','2024-01-15','05:00','18:00',4)"_s);
        // The decimals are saved with a percentage other than 0.
        store(u"LUMIVART_MovProduto"_s, kMovement);
    }

    // Types into the box as a user does, leaves it with Tab, checks what it
    // then shows and saves; returns how many confirmations were asked.
    int typeLeaveAndSave(QWidget* window, QLineEdit* box, const QString& typed, const QString& left)
    {
        // The box must hold the focus so that the Tab below is what leaves it; the check fails
        // loudly if setFocus did not take.
        box->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), box);
        // Select all and Delete empty the box, so the typed text replaces the old value instead of
        // being appended to it.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
        // The Tab must move the focus out; if it did not, the box was never left and the text
        // checked next would be no leaving's result.
        EXPECT_NE(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), left);
        // The messages seen while typing are dropped, so the sink holds only what the save says.
        sink.clear();
        // Saves with answer 1 to a confirmation; the count returned is 0 when the save refuses
        // before asking.
        return save(window, 1);
    }

    // The four movement criteria both tests start from. CasasDec is the stored text "2", which the
    // decimals box shows when the window opens.
    const QList<CriterionRow> kMovement = {row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"Percentagem"_s, u"12.5"_s),
                                           row(u"CasasDec"_s, u"2"_s), row(u"Arredonda"_s, u"Normal"_s)};
    // The closing sentence both boxes add to a fraction's refusal.
    const QString kWhole = u"Indique um número inteiro (a vírgula só separa os milhares: 2,121)."_s;
};

TEST_F(WholeNumberBoxes, ReadACommaAsTheValueBoxesDoAndRefuseAFraction)
{
    // The port's refusal of text with no digits, different from the one it gives a fraction.
    const QString portLimit = u"A Porta de FTP tem de ser um número de 1 a 32767 (0 ou em branco: sem porta)."_s;
    // Each text is tried in both boxes. Traced from the port column: "2,121" takes the comma as a
    // thousands mark and stores 2121; "3.0" is stored as 3; "21a" keeps 21; "2,5" and "0,500" are
    // no valid grouping and are refused with the text left as typed.
    const struct {
        QString typed;
        // Each box: its text once left, and the value saved; a refusal
        // instead when the save says why.
        QString portLeft, port, portRefusal;
        QString decimalsLeft, decimals, decimalsRefusal;
    } cases[] = {
        {u"2,121"_s, u"2121"_s, u"2121"_s, {}, u"4"_s, u"4"_s, {}},
        {u"2"_s, u"2"_s, u"2"_s, {}, u"2"_s, u"2"_s, {}},
        {u"3.0"_s, u"3"_s, u"3"_s, {}, u"3"_s, u"3"_s, {}},
        {u"21a"_s, u"21"_s, u"21"_s, {}, u"4"_s, u"4"_s, {}},
        {u"2,5"_s, u"2,5"_s, {}, u"A Porta de FTP 2,5 não é válida. "_s + kWhole,
         u"2,5"_s, {}, u"As Casas Decimais 2,5 não são válidas. "_s + kWhole},
        {u"3.7"_s, u"3.7"_s, {}, u"A Porta de FTP 3.7 não é válida. "_s + kWhole,
         u"3.7"_s, {}, u"As Casas Decimais 3.7 não são válidas. "_s + kWhole},
        {u"0,500"_s, u"0,500"_s, {}, u"A Porta de FTP 0,500 não é válida. "_s + kWhole,
         u"0,500"_s, {}, u"As Casas Decimais 0,500 não são válidas. "_s + kWhole},
        // Letters alone are no port; the decimals read them as 0.
        {u"abc"_s, u"abc"_s, {}, portLimit, u"0"_s, u"0"_s, {}},
    };
    // Each typed text gets a window of its own per box, closed at the end of its block, so one
    // case's refusal cannot carry into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        {
            SCOPED_TRACE("txtFTP_Porta");
            auto* window = open<frmConfig>();
            QLineEdit* port = control<QLineEdit>(window, u"txtFTP_Porta"_s);
            const int asked = typeLeaveAndSave(window, port, c.typed, c.portLeft);
            // An empty refusal text marks a case the save must take: one confirmation, then only
            // the message about the service, and the port stored as text.
            if (c.portRefusal.isEmpty()) {
                EXPECT_EQ(asked, 1);
                EXPECT_EQ(sink.texts(), std::vector<QString>{u"Deve parar e arrancar o Serviço LUMIVART."_s});
                EXPECT_EQ(rows(u"Select FTP_Porta from LUMIVART_Config"_s), QList<QStringList>{{c.port}});
                // Puts the port back to 21, the value the next refused case must find unchanged.
                run(u"update LUMIVART_Config set FTP_Porta = 21"_s);
            } else {
                EXPECT_EQ(asked, 0) << "refused before the question";
                EXPECT_EQ(sink.texts(), std::vector<QString>{c.portRefusal});
                EXPECT_EQ(rows(u"Select FTP_Porta from LUMIVART_Config"_s), QList<QStringList>{{u"21"_s}});
                // After a refusal the focus goes back to the box so that the user can mend the
                // text.
                EXPECT_EQ(QApplication::focusWidget(), port);
            }
            // The save's message boxes leave the area inactive; the next window needs it active
            // for keyboard focus to work.
            closeAfterSave(window);
        }
        {
            SCOPED_TRACE("txtCasasDec");
            auto* window = open<frmFiltrosMovProduto>();
            // Turns to page index 2 first; a box on a page that is not shown cannot take the focus
            // the typing needs.
            control<QTabWidget>(window, u"tabPagina"_s)->setCurrentIndex(2);
            QLineEdit* decimals = control<QLineEdit>(window, u"txtCasasDec"_s);
            const int asked = typeLeaveAndSave(window, decimals, c.typed, c.decimalsLeft);
            if (c.decimalsRefusal.isEmpty()) {
                EXPECT_EQ(asked, 1);
                // A saved decimals value gives no message at all, unlike the port's save.
                EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
                EXPECT_TRUE(stored(u"LUMIVART_MovProduto"_s).contains(row(u"CasasDec"_s, c.decimals)));
                // Deletes the saved criteria and stores kMovement again, so the next case starts
                // from CasasDec 2.
                run(u"Delete from LUMIVART_MovProduto"_s);
                store(u"LUMIVART_MovProduto"_s, kMovement);
            } else {
                EXPECT_EQ(asked, 0) << "refused before the question";
                EXPECT_EQ(sink.texts(), std::vector<QString>{c.decimalsRefusal});
                // A refused save writes nothing: the criteria are still exactly kMovement.
                EXPECT_EQ(stored(u"LUMIVART_MovProduto"_s), kMovement);
                EXPECT_EQ(QApplication::focusWidget(), decimals);
            }
            closeAfterSave(window);
        }
    }
}

// The save refuses a fraction the user typed, not a stored one the box shows
// as it came: the focus resting on it after a Tab, or passing it, leaves the
// stored text to be saved whole.
TEST_F(WholeNumberBoxes, AStoredFractionIsSavedAsItStandsAndATypedOneIsRefused)
{
    // The stored decimals are the fraction 3.7, which a typed value could never leave behind.
    const QList<CriterionRow> fraction = {row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"Percentagem"_s, u"12.5"_s),
                                          row(u"CasasDec"_s, u"3.7"_s), row(u"Arredonda"_s, u"Normal"_s)};
    // What a save that is taken stores: the percentage typed as 15 comes back as "15.00", while
    // CasasDec stays "3.7" as it was.
    const QList<CriterionRow> saved = {row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"Percentagem"_s, u"15.00"_s),
                                       row(u"CasasDec"_s, u"3.7"_s), row(u"Arredonda"_s, u"Normal"_s)};
    const QString refusal = u"As Casas Decimais 3.7 não são válidas. "_s + kWhole;
    // Each case chooses whether 3.7 is typed again, whether the focus moves past the decimals, and
    // which of the two save paths is used.
    const struct {
        const char* what;
        QString typed;  // into the decimals, when not empty
        bool passOn;    // Tab once more, out of the decimals
        SaveBy by;
    } cases[] = {
        {"resting on the stored text, Gravar", {}, false, SaveBy::Click},
        {"resting on the stored text, Alt+G", {}, false, SaveBy::AccessKey},
        {"passed on, Gravar", {}, true, SaveBy::Click},
        {"passed on, Alt+G", {}, true, SaveBy::AccessKey},
        {"the same text typed, resting, Alt+G", u"3.7"_s, false, SaveBy::AccessKey},
        {"the same text typed, passed on, Gravar", u"3.7"_s, true, SaveBy::Click},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the stored fraction, since a case that saves replaces the
        // percentage row.
        run(u"Delete from LUMIVART_MovProduto"_s);
        store(u"LUMIVART_MovProduto"_s, fraction);
        auto* window = open<frmFiltrosMovProduto>();
        control<QTabWidget>(window, u"tabPagina"_s)->setCurrentIndex(2);
        QLineEdit* percentage = control<QLineEdit>(window, u"txtPercentagem"_s);
        QLineEdit* decimals = control<QLineEdit>(window, u"txtCasasDec"_s);
        // The box shows the stored fraction as it came, with no rounding and no refusal on
        // opening.
        EXPECT_EQ(decimals->text(), u"3.7"_s);

        // Editing the percentage gives the save a change to write; its Tab must land on the
        // decimals box, which the ASSERT holds the test to.
        percentage->setFocus();
        percentage->selectAll();
        QTest::keyClicks(percentage, u"15"_s);
        QTest::keyClick(percentage, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), decimals);
        // Typing the same text counts as typed: the refusal goes by the edit, not by a text that
        // differs from the stored one.
        if (!c.typed.isEmpty()) {
            decimals->selectAll();
            QTest::keyClick(decimals, Qt::Key_Delete);
            QTest::keyClicks(decimals, c.typed);
        }
        if (c.passOn) {
            QTest::keyClick(decimals, Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), decimals);
        }
        // Both kinds of case show the same text here, so only whether it was typed can decide the
        // outcome.
        EXPECT_EQ(decimals->text(), u"3.7"_s);
        sink.clear();
        const int asked = save(window, 1, c.by);
        // Not typed: one confirmation, no message, and the stored fraction saved whole next to the
        // new percentage.
        if (c.typed.isEmpty()) {
            EXPECT_EQ(asked, 1);
            EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
            EXPECT_EQ(stored(u"LUMIVART_MovProduto"_s), saved);
        } else {
            // Typed: refused before the question, nothing written, and the focus back in the
            // decimals box.
            EXPECT_EQ(asked, 0) << "refused before the question";
            EXPECT_EQ(sink.texts(), std::vector<QString>{refusal});
            EXPECT_EQ(stored(u"LUMIVART_MovProduto"_s), fraction);
            EXPECT_EQ(QApplication::focusWidget(), decimals);
        }
        closeAfterSave(window);
    }
}

} // namespace
