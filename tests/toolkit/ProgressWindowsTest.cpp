/*
 * Exercises two busy windows, frmProcessando and frmAguardar, and PelkToolkit::Barras, which
 * drives frmAguardar. Each window is reached through instance(), which builds a new one once the
 * old one is gone, and loaded(), which gives the live one or null. Closing a window only schedules
 * its deletion, so tests run deferred deletes before checking that none is loaded. The fixture
 * closes any window a test left open and clears the session's company name, so each test starts
 * with no window and the default caption.
 */
#include "toolkit/ui/frmAguardar.h"
#include "toolkit/ui/frmProcessando.h"

#include "toolkit/PelkToolkit.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Closed windows are deleted at the next event pass.
void letDeletionsRun()
{
    // Naming DeferredDelete as the event type lets pending deleteLater calls finish without an
    // event loop running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class BusyWindows : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A test may leave either window open. Closing both and then running the deletions makes
        // loaded() return null for the next test.
        if (frmAguardar* wait = frmAguardar::loaded())
            wait->close();
        if (frmProcessando* progress = frmProcessando::loaded())
            progress->close();
        letDeletionsRun();
        Sessao().gstrNomeEmpresa.clear();
    }
};

} // namespace

TEST_F(BusyWindows, ProgressWindowKeepsItsBoundsForShowFormAndIgnoresValuesOutside)
{
    frmProcessando& window = frmProcessando::instance();
    EXPECT_EQ(window.windowTitle(), u"Corvalind 2000"_s);
    EXPECT_EQ(window.Label1->text(), u"Processando Dados.  Aguarde Por Favor!"_s);
    EXPECT_EQ(window.Label1->parent(), window.Frame1);
    EXPECT_EQ(window.pgBar->parent(), window.Frame1);

    // pgMax and pgMin only store the bounds. The bar keeps its default maximum of 100 until
    // ShowForm applies them and starts the value at 0.
    window.pgMax(100);
    window.pgMin(0);
    EXPECT_EQ(window.pgBar->maximum(), 100) << "the bounds reach the bar only through ShowForm";
    window.pgMax(40);
    window.ShowForm();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pgBar->maximum(), 40);
    EXPECT_EQ(window.pgBar->value(), 0);

    // SetValor ignores values outside the bounds, so 150 and -1 both leave 20.
    window.SetValor(20);
    EXPECT_EQ(window.pgBar->value(), 20);
    window.SetValor(150);
    EXPECT_EQ(window.pgBar->value(), 20);
    window.SetValor(-1);
    EXPECT_EQ(window.pgBar->value(), 20);
}

TEST_F(BusyWindows, ProgressWindowRefusesBoundsThatMakeNoRangeAndStartsAfreshAfterClosing)
{
    frmProcessando& first = frmProcessando::instance();
    // ShowForm raises when the bounds give no range, both for a new window's 0 and 0 and for equal
    // bounds. In both cases the bar keeps its 0 to 100.
    EXPECT_THROW(first.ShowForm(), lv::RaisedError) << "bounds 0 and 0";
    first.pgMax(5);
    first.pgMin(5);
    EXPECT_THROW(first.ShowForm(), lv::RaisedError);
    EXPECT_EQ(first.pgBar->minimum(), 0);
    EXPECT_EQ(first.pgBar->maximum(), 100) << "left as it was";

    first.pgMax(10);
    first.pgMin(2);
    first.ShowForm();
    // UnloadForm followed by the deletions discards the window, so the next instance() is a new
    // one whose bounds are reset.
    first.UnloadForm();
    letDeletionsRun();
    EXPECT_EQ(frmProcessando::loaded(), nullptr);

    frmProcessando& second = frmProcessando::instance();
    EXPECT_THROW(second.ShowForm(), lv::RaisedError) << "a fresh window has bounds 0 and 0";
}

TEST_F(BusyWindows, WaitWindowShowsTheBarOnlyWhenGivenAMaximum)
{
    frmAguardar& window = frmAguardar::instance();
    EXPECT_EQ(window.windowTitle(), u"Em Processamento"_s);
    EXPECT_EQ(window.lblMensagem->text(), u"Em processamento"_s);
    EXPECT_EQ(window.lblMensagemB->text(), u"Aguarde Por Favor..."_s);
    // isVisibleTo is used because the window itself has not been shown yet.
    EXPECT_FALSE(window.prgBarras->isVisibleTo(&window));

    // A_Mensagem takes the text, the second line, a maximum and a value; it shows the window and
    // sets both labels. A maximum of 0 keeps the bar hidden here, and a positive one shows it.
    window.A_Mensagem(u"A ler"_s, u"Clientes"_s, 0, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.lblMensagem->text(), u"A ler"_s);
    EXPECT_EQ(window.lblMensagemB->text(), u"Clientes"_s);
    EXPECT_FALSE(window.prgBarras->isVisible());

    window.A_Mensagem(u"A ler"_s, u"Produtos"_s, 10, 3);
    EXPECT_TRUE(window.prgBarras->isVisible());
    EXPECT_EQ(window.prgBarras->maximum(), 10);
    EXPECT_EQ(window.prgBarras->value(), 3);

    // A maximum of 0 keeps the bar's maximum; a value beyond it fails.
    window.A_Mensagem(u"A ler"_s, u"Produtos"_s, 0, 7);
    EXPECT_EQ(window.prgBarras->value(), 7);
    // The value is checked against the kept maximum of 10, so 11 raises and the bar keeps 7.
    EXPECT_THROW(window.A_Mensagem(u"A ler"_s, u"Produtos"_s, 0, 11), lv::RaisedError);
    EXPECT_EQ(window.prgBarras->value(), 7);
}

TEST_F(BusyWindows, TheBarNeverCoversTheSecondLine)
{
    frmAguardar& window = frmAguardar::instance();
    window.A_Mensagem(u"A ler"_s, u"Uma linha"_s, 10, 1);
    const QRect designedBar = window.prgBarras->geometry();
    const QSize designedWindow = window.size();

    // A second label wrapped to three lines pushes the bar below its last line and grows the
    // window. Going back to one line restores the designed bar geometry and window size exactly.
    window.A_Mensagem(u"A ler"_s, u"Primeira linha\nSegunda linha\nTerceira linha"_s, 0, 2);
    // heightForWidth gives the label's wrapped height at its current width, which is the bottom
    // the bar must clear.
    const int textBottom = window.lblMensagemB->y() +
                           window.lblMensagemB->heightForWidth(window.lblMensagemB->width());
    EXPECT_GE(window.prgBarras->y(), textBottom);
    EXPECT_GT(window.prgBarras->y(), designedBar.y());
    EXPECT_LE(window.prgBarras->geometry().bottom(), window.height());
    EXPECT_GT(window.height(), designedWindow.height());

    window.A_Mensagem(u"A ler"_s, u"Uma linha"_s, 0, 3);
    EXPECT_EQ(window.prgBarras->geometry(), designedBar);
    EXPECT_EQ(window.size(), designedWindow);
}

TEST_F(BusyWindows, WaitWindowTakesTheCompanysNameAsCaption)
{
    // The caption is read from the session's company name when the window is built, so the name is
    // set before instance() is called.
    Sessao().gstrNomeEmpresa = u"Empresa Demo"_s;
    EXPECT_EQ(frmAguardar::instance().windowTitle(), u"Empresa Demo"_s);
}

TEST_F(BusyWindows, BarrasDrivesTheWaitWindowAndClosesItAtTheTotal)
{
    const lv::PelkToolkit pelk;
    // Barras takes a value, a total and whether to show the bar. It opens the wait window and sets
    // the bar even while the bar is hidden, and it closes the window once the value reaches the
    // total.
    pelk.Barras(2, 5, false);
    frmAguardar* window = frmAguardar::loaded();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->prgBarras->isVisible());
    EXPECT_EQ(window->prgBarras->maximum(), 5);
    EXPECT_EQ(window->prgBarras->value(), 2);

    pelk.Barras(3, 5, true);
    EXPECT_TRUE(window->prgBarras->isVisible());
    EXPECT_EQ(window->prgBarras->value(), 3);

    // A total of 0 would turn the bar into a busy indicator: the bar stays.
    pelk.Barras(1, 0, true);
    EXPECT_EQ(window->prgBarras->maximum(), 5);
    EXPECT_EQ(window->prgBarras->value(), 1);

    pelk.Barras(5, 5, true);
    EXPECT_EQ(window->prgBarras->value(), 5);
    EXPECT_FALSE(window->isVisible());
    letDeletionsRun();
    EXPECT_EQ(frmAguardar::loaded(), nullptr);
}
