// Shows the key/description, month and weekday combos; "--open N" drops the
// list of the Nth (0, 1, 2) down, for a look under a display (not a test).
#include "controls/KeyList.h"
#include "controls/ui/ComboMes.h"
#include "controls/ui/ComboSem.h"
#include "controls/ui/SelOpta.h"
#include "platform/NumericLocale.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>

// Each caption gets the window as its parent, so the window owns and deletes it and no pointer to
// it is kept.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    lv::keepCNumbers();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Listas"));
    window.resize(600, 300);
    const auto label = [&](const QString& text, int x, int y) { (new QLabel(text, &window))->move(x, y); };

    label(QStringLiteral("SelOpta"), 20, 12);
    auto* selOpta = new SelOpta(&window);
    selOpta->move(20, 32);
    // All six entries end in ";", so all six become items; writing the key 02 afterwards chooses
    // Porto instead of the first item.
    selOpta->setLista(QStringLiteral("01:Lisboa;02:Porto;03:Faro;04:Évora;05:Braga;06:Coimbra;"));
    selOpta->setChave(QStringLiteral("02"));

    label(QStringLiteral("ComboMes"), 210, 12);
    auto* mes = new ComboMes(&window);
    mes->move(210, 32);
    mes->setMes(lv::controls::named::currentMonth());

    label(QStringLiteral("ComboSem"), 410, 12);
    auto* sem = new ComboSem(&window);
    sem->move(410, 32);
    sem->setDia(lv::controls::named::currentWeekday());

    window.move(60, 200);
    window.show();
    const QStringList args = app.arguments();
    // indexOf gives -1 when the flag is absent, and index 0 is the program name, so the test needs
    // open > 0 and a further argument after it.
    const qsizetype open = args.indexOf(QStringLiteral("--open"));
    if (open > 0 && open + 1 < args.size()) {
        QWidget* controls[] = {selOpta, mes, sem};
        // The value after --open is clamped to 0..2: "--open 5" opens the weekday list, and text
        // that toInt cannot read gives 0, which opens the key list.
        QWidget* control = controls[std::clamp(args.at(open + 1).toInt(), 0, 2)];
        // The popup opens 300 ms later, once the event loop is running; Combo1 is the object name
        // of the inner list.
        QTimer::singleShot(300, control,
                           [control] { control->findChild<QComboBox*>(QStringLiteral("Combo1"))->showPopup(); });
    }
    if (args.contains(QStringLiteral("--quit")))
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
