// Shows each input control at its design size and at the lowest height it
// takes, for a look under a display (not a test).
#include "controls/ui/Inteiro.h"
#include "controls/ui/QDatas.h"
#include "controls/ui/Valor.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/Money.h"
#include "platform/NumericLocale.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

// Creates the control with the window as its owner at (x, y). When lowest is set, it keeps the
// design width and takes a height of 315 twips, which the date test reads as 21 pixels at 96 dpi.
template <class Control>
Control* place(QWidget& window, int x, int y, bool lowest)
{
    auto* control = new Control(&window);
    control->move(x, y);
    if (lowest)
        control->resize(control->width(), lv::twips::toPixelsY(315));
    return control;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    lv::keepCNumbers();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Controlos"));
    window.resize(640, 330);
    const auto label = [&](const QString& text, int x, int y) {
        auto* caption = new QLabel(text, &window);
        caption->move(x, y);
    };
    label(QStringLiteral("Tamanho de desenho"), 20, 8);
    label(QStringLiteral("315 twips"), 330, 8);
    // The first pass lays out the three controls at design size in the left column, and the second
    // at 315 twips in the right column, under the matching captions.
    for (const bool lowest : {false, true}) {
        const int x = lowest ? 330 : 20;
        auto* date = place<QDatas>(window, x, 30, lowest);
        date->setConteudo(QStringLiteral("31-12-2024"));
        auto* value = place<Valor>(window, x, 110, lowest);
        value->setValor(lv::Money::parse(u"1234567.5").value());
        auto* spin = place<Inteiro>(window, x, 200, lowest);
        spin->setValor(lv::Money::parse(u"7").value());
    }
    window.show();
    // Only argv[1] is checked, so --quit has to be the first argument.
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--quit"))
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
