#include "toolkit/ui/PictureButton.h"

#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QHash>
#include <QPainter>
#include <QPen>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace lv::ui {
namespace {

constexpr int kPictureToCaption = 3;
constexpr int kCaptionInset = 2;
constexpr qreal kFocusInset = 3.5;
constexpr qreal kFocusPen = 2.0;

// A style's standard icon is looked up in the icon themes on every call,
// which cost more than the rest of a window's buttons: each is found once.
// Kept to the end of the process: icons must not be destroyed after the
// application that made them.
QIcon standardIconOf(const QStyle& style, QStyle::StandardPixmap picture)
{
    static auto* const found = new QHash<std::pair<QString, int>, QIcon>;
    const std::pair<QString, int> key{style.name(), int(picture)};
    auto it = found->constFind(key);
    if (it == found->cend())
        it = found->insert(key, style.standardIcon(picture));
    return *it;
}

} // namespace

QSize PictureButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QSize picture = iconSize();
    QString caption = text();
    caption.remove(u'&');
    const QSize content(std::max(picture.width(), metrics.horizontalAdvance(caption)),
                        picture.height() + kPictureToCaption + metrics.height());
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    const QIcon picture = option.icon;
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QSize pictureSize = option.iconSize;
    const int captionHeight = fontMetrics().height();
    const int contentHeight = pictureSize.height() + kPictureToCaption + captionHeight;
    int top = area.top() + (area.height() - contentHeight) / 2;
    if (isDown()) {
        // The pressed look moves the content as the style moves plain captions.
        top += style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this);
    }
    const QRect pictureRect(area.center().x() - pictureSize.width() / 2, top, pictureSize.width(),
                            pictureSize.height());
    picture.paint(&painter, pictureRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    // The caption may use the whole width inside the bevel: the picture
    // buttons are narrow.
    const QRect inside = rect().adjusted(kCaptionInset, 0, -kCaptionInset, 0);
    const QRect captionRect(inside.left(), pictureRect.bottom() + 1 + kPictureToCaption, inside.width(),
                            captionHeight);
    painter.drawItemText(captionRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                         isEnabled(), caption, QPalette::ButtonText);

    // The style's own focus mark is faint on these big buttons: Enter and
    // Esc walk the focus through them, so it must be plain to see.
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), kFocusPen));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset), 3, 3);
    }
}

PictureButton* makePictureButton(QWidget* parent, const QString& name, const QString& caption,
                                 QStyle::StandardPixmap picture, int left, int top, int width)
{
    constexpr int pictureSize = 24;
    auto* button = new PictureButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(standardIconOf(*parent->style(), picture));
    button->setIconSize(QSize(pictureSize, pictureSize));
    button->setGeometry(pixelRect(left, top, width, 855));
    button->setProperty(kTagProperty, u"1"_s);
    return button;
}

} // namespace lv::ui
