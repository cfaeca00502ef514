#include "toolkit/ui/TextBoxes.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

using namespace Qt::StringLiterals;

namespace lv::ui {

namespace {

// QLineEdit keeps this many pixels free on each side of its text.
constexpr int kLineEditMargin = 2;
// Room for the glyphs' bearings and the rounding of the text's width.
constexpr int kSpare = 2;

} // namespace

int widthToShow(const QLineEdit& box, const QString& text)
{
    QStyle* style = box.style();
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = QRect(0, 0, 1000, 100);
    option.lineWidth = box.hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const int chrome = option.rect.width() - style->subElementRect(QStyle::SE_LineEditContents, &option, &box).width();
    const QMargins margins = box.textMargins() + box.contentsMargins();
    const int cursor = style->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, &box);
    return chrome + margins.left() + margins.right() + 2 * kLineEditMargin + box.fontMetrics().horizontalAdvance(text)
           + 1 + cursor + kSpare;
}

void maskPassword(QLineEdit& box)
{
    box.setEchoMode(QLineEdit::Password);
    box.setStyleSheet(u"QLineEdit { lineedit-password-character: 42; }"_s);
}

} // namespace lv::ui
