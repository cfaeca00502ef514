/*
 * Tests the list-choice dialog WAlert1, reached through gQDiv().Alert, and the two-button
 * AlertPrompt, reached through Alert::DoAlert. A ScopedDialogHandler takes over each modal dialog,
 * hands it to a lambda that inspects its controls or answers it with keys and clicks, and returns
 * the dialog's result. The tests check the number given back: the 1-based entry or button chosen,
 * or 0 when cancelled. They also check the layout in twips, the widening for a long caption and
 * the fit on the screen.
 */
#include "toolkit/ui/WAlert1.h"

#include "platform/ui/DialogSeam.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/QDiv.h"
#include "toolkit/ui/Alert.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Two strings and a number; the number is listed as its text "3".
const QVariantList kThree{u"Primeiro"_s, u"Segundo"_s, 3};

// Asks the list-choice dialog and lets `act` answer it as a user would.
qint16 askChoice(const QVariantList& entries, const std::function<void(WAlert1&)>& act)
{
    // Any other dialog is rejected at once without calling act; after act, the dialog's own result
    // is returned.
    lv::ScopedDialogHandler handler([&act](QDialog& dialog) {
        auto* choice = qobject_cast<WAlert1*>(&dialog);
        if (!choice)
            return int(QDialog::Rejected);
        act(*choice);
        return dialog.result();
    });
    return gQDiv().Alert(u"Escolha"_s, entries);
}

// Centre of a row in viewport coordinates, the widget QTest mouse events for the list go to.
QPoint centreOfRow(const QListWidget& list, int row) { return list.visualItemRect(list.item(row)).center(); }

} // namespace

TEST(ChoiceDialog, ControlsCaptionsAndSizeForThreeEntries)
{
    askChoice(kThree, [](WAlert1& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Escolha"_s);
        EXPECT_EQ(dialog.GravarG->text(), u"&Selecionar"_s);
        EXPECT_EQ(dialog.CancelarG->text(), u"&Cancelar"_s);
        ASSERT_EQ(dialog.List1->count(), 3);
        EXPECT_EQ(dialog.List1->item(2)->text(), u"3"_s);
        // The list is 900 twips high and starts 120 twips down, the sum the button check below
        // builds on.
        EXPECT_EQ(dialog.List1->height(), lv::twips::toPixelsY(900));
        // The buttons stand 100 twips under the list, side by side.
        EXPECT_EQ(dialog.GravarG->y(), lv::twips::toPixelsY(120 + 900 + 100));
        EXPECT_EQ(dialog.CancelarG->y(), dialog.GravarG->y());
        EXPECT_LE(dialog.CancelarG->geometry().bottom(), dialog.height());
        EXPECT_EQ(dialog.List1->currentRow(), 0) << "the first entry is current";
        // Cancelling answers 0; the number is not checked here.
        dialog.CancelarG->click();
    });
}

TEST(ChoiceDialog, AnsweredByKeysClicksAndDoubleClicks)
{
    const struct {
        const char* how;
        std::function<void(WAlert1&)> act;
        qint16 answer;
    } cases[] = {
        {"Enter on the first entry", [](WAlert1& d) { QTest::keyClick(d.List1, Qt::Key_Return); }, 1},
        {"Down and Enter",
         [](WAlert1& d) {
             // Down moves from the first entry to the second; Enter then chooses it, as Return
             // does in the first case.
             QTest::keyClick(d.List1, Qt::Key_Down);
             QTest::keyClick(d.List1, Qt::Key_Enter);
         },
         2},
        {"double click on the third",
         [](WAlert1& d) {
             // A double click is a click followed by the second press.
             QTest::mouseClick(d.List1->viewport(), Qt::LeftButton, {}, centreOfRow(*d.List1, 2));
             QTest::mouseDClick(d.List1->viewport(), Qt::LeftButton, {}, centreOfRow(*d.List1, 2));
         },
         3},
        {"click on the second, then Selecionar",
         [](WAlert1& d) {
             QTest::mouseClick(d.List1->viewport(), Qt::LeftButton, {}, centreOfRow(*d.List1, 1));
             // Selecionar takes the entry the click made current.
             QTest::mouseClick(d.GravarG, Qt::LeftButton);
         },
         2},
        {"Cancelar", [](WAlert1& d) { QTest::mouseClick(d.CancelarG, Qt::LeftButton); }, 0},
        {"Esc", [](WAlert1& d) { QTest::keyClick(d.List1, Qt::Key_Escape); }, 0},
        {"nothing selected, then Selecionar",
         [](WAlert1& d) {
             // With no selection, Selecionar answers 0 rather than the current row.
             d.List1->clearSelection();
             d.GravarG->click();
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Preset to 9, which no case answers, so the next check shows that Alert writes
        // gintOpcaoEscolhida every time, 0 included.
        QDivMod::gintOpcaoEscolhida = 9;
        EXPECT_EQ(askChoice(kThree, c.act), c.answer);
        EXPECT_EQ(QDivMod::gintOpcaoEscolhida, c.answer);
    }
}

TEST(ChoiceDialog, ALongCaptionWidensTheDialogAndItsControls)
{
    // Reads the geometry while the dialog is open, then rejects it.
    const auto measure = [](const QString& caption) {
        QRect list, cancel;
        int width = 0;
        lv::ScopedDialogHandler handler([&](QDialog& dialog) {
            auto& choice = static_cast<WAlert1&>(dialog);
            list = choice.List1->geometry();
            cancel = choice.CancelarG->geometry();
            width = choice.width();
            return int(QDialog::Rejected);
        });
        gQDiv().Alert(caption, kThree);
        return std::tuple(width, list, cancel);
    };
    const auto [shortWidth, shortList, shortCancel] = measure(u"Escolha"_s);
    // 4005 twips is the width for a short caption.
    EXPECT_EQ(shortWidth, lv::twips::toPixelsX(4005)) << "as designed";
    const auto [longWidth, longList,
                longCancel] = measure(u"Escolha o Tipo de Documento a Exportar para a Contabilidade"_s);
    EXPECT_GT(longWidth, shortWidth);
    // The right margins stay as designed.
    EXPECT_NEAR(longWidth - longList.right(), shortWidth - shortList.right(), 1);
    // The Cancelar button keeps its right margin too, within one pixel of rounding.
    EXPECT_NEAR(longWidth - longCancel.right(), shortWidth - shortCancel.right(), 1);
}

TEST(ChoiceDialog, NeverTallerThanTheScreenItsListScrolls)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // With 40 or 400 entries, the dialog must stay on the screen and leave the list to scroll.
    for (const int entries : {3, 40, 400}) {
        SCOPED_TRACE(entries);
        QVariantList many;
        for (int i = 1; i <= entries; ++i)
            many.append(u"Entrada %1"_s.arg(i));
        const qint16 chosen = askChoice(many, [&](WAlert1& dialog) {
            EXPECT_LE(dialog.height(), screen.height());
            EXPECT_TRUE(screen.contains(dialog.geometry())) << "buttons and list on the screen";
            for (QWidget* button : {static_cast<QWidget*>(dialog.GravarG), static_cast<QWidget*>(dialog.CancelarG)})
                EXPECT_TRUE(dialog.rect().contains(button->geometry()));
            EXPECT_LT(dialog.List1->geometry().bottom(), dialog.GravarG->geometry().top());
            // The last entry is reached by scrolling.
            dialog.List1->setCurrentRow(entries - 1);
            dialog.List1->scrollToItem(dialog.List1->item(entries - 1));
            // After scrolling, the last row overlaps the visible part of the list.
            EXPECT_TRUE(dialog.List1->viewport()->rect().intersects(dialog.List1->visualItemRect(dialog.List1->item(entries - 1))));
            dialog.GravarG->click();
        });
        // Choosing the last row answers its 1-based number, equal to the entry count.
        EXPECT_EQ(chosen, entries);
    }
}

TEST(ChoiceDialog, EachCallShowsAFreshDialogWithOnlyItsOwnEntries)
{
    // A three-entry dialog is answered first, so the next dialog is checked to hold only its own
    // single entry.
    askChoice(kThree, [](WAlert1& dialog) { dialog.GravarG->click(); });
    askChoice({u"Só um"_s}, [](WAlert1& dialog) {
        ASSERT_EQ(dialog.List1->count(), 1);
        EXPECT_EQ(dialog.List1->item(0)->text(), u"Só um"_s);
        dialog.GravarG->click();
    });
    // An empty list still shows the dialog; choosing gives 0.
    EXPECT_EQ(askChoice({}, [](WAlert1& dialog) { dialog.GravarG->click(); }), 0);
}

TEST(AlertPrompt, AnswersTheNumberOfTheButtonPressed)
{
    // answer is 1 or 2 for the button pressed and 0 for Esc.
    const struct {
        const char* how;
        QString first, second;
        std::function<void(lv::ui::AlertPrompt&)> act;
        qint16 answer;
    } cases[] = {
        {"first", u"Sim"_s, u"Não"_s, [](lv::ui::AlertPrompt& p) { p.Command1->click(); }, 1},
        {"second", u"Sim"_s, u"Não"_s, [](lv::ui::AlertPrompt& p) { p.Command2->click(); }, 2},
        {"Esc", u"Sim"_s, u"Não"_s, [](lv::ui::AlertPrompt& p) { QTest::keyClick(&p, Qt::Key_Escape); }, 0},
        {"one button only", u"  "_s, u"Ok"_s,
         [](lv::ui::AlertPrompt& p) {
             // A first option of blanks only hides Command1, leaving Command2 as the only answer,
             // still numbered 2.
             EXPECT_FALSE(p.Command1->isVisible());
             EXPECT_TRUE(p.Command2->isVisible());
             p.Command2->click();
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Checks the title and message the Alert fields set, then lets the case answer.
        lv::ScopedDialogHandler handler([&c](QDialog& dialog) {
            auto& prompt = static_cast<lv::ui::AlertPrompt&>(dialog);
            EXPECT_EQ(prompt.windowTitle(), u"Aviso"_s);
            EXPECT_EQ(prompt.Label1->text(), u"Continuar?"_s);
            c.act(prompt);
            return dialog.result();
        });
        Alert alert;
        alert.Titulo = u"Aviso"_s;
        alert.Opcao1 = c.first;
        alert.Opcao2 = c.second;
        alert.Messa = u"Continuar?"_s;
        // DoAlert returns the number of the button pressed.
        EXPECT_EQ(alert.DoAlert(), c.answer);
    }
}
