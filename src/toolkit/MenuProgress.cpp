// Pelk.prgMenu / Pelk.prgMenu_Value and the seam to the main window's bar.
#include "toolkit/MenuProgress.h"

#include "toolkit/PelkToolkit.h"
#include "toolkit/PendingEvents.h"

#include <QPointer>

namespace lv {
namespace {

QPointer<MenuProgressBar>& installed()
{
    static QPointer<MenuProgressBar> bar;
    return bar;
}

// Half to even, as a money value is rounded.
qint64 divideHalfEven(qint64 numerator, qint64 denominator)
{
    qint64 quotient = numerator / denominator;
    const qint64 twiceRest = (numerator % denominator) * 2;
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

} // namespace

void installMenuProgressBar(MenuProgressBar* bar)
{
    installed() = bar;
}

MenuProgressBar* menuProgressBar()
{
    return installed().data();
}

namespace progress {

bool atWholeTenth(qint32 value, qint32 maximum)
{
    if (maximum <= 0 || value <= 0)
        return false;
    // The percentage as a money value (four decimals), then to two.
    const qint64 tenThousandths = divideHalfEven(qint64(value) * 100 * 10000, maximum);
    const qint64 hundredths = divideHalfEven(tenThousandths, 100);
    return hundredths % 1000 == 0 && hundredths >= 1000 && hundredths <= 9000;
}

} // namespace progress

void PelkToolkit::prgMenu(bool blnActivaPRG, qint32 lngContaReggitt) const
{
    MenuProgressBar* bar = menuProgressBar();
    if (!bar)
        return;
    bar->setShown(false);
    if (!blnActivaPRG || lngContaReggitt <= 0)
        return;
    bar->setValue(0);
    bar->setShown(true);
    bar->setMaximum(lngContaReggitt);
}

void PelkToolkit::prgMenu_Value() const
{
    MenuProgressBar* bar = menuProgressBar();
    if (!bar || !bar->isShown())
        return;
    // A step past the maximum leaves the bar full.
    if (bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
    if (!progress::atWholeTenth(bar->value(), bar->maximum()))
        return;
    bar->repaintNow();
    // The bar (or its whole window) may be gone after this: nothing here
    // touches it again.
    letPendingEventsRun();
}

} // namespace lv
