/*
 * Builds the picture buttons that the export-settings windows put in their button frames. Each one
 * has a standard style icon over its caption, is placed in twips and is given a fixed 855-twip
 * height.
 */
#include "export_settings/ui/ExportWindow.h"

#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/PictureButton.h"
#include "toolkit/ui/TwipGeometry.h"

using namespace Qt::StringLiterals;

namespace lv::ui {

PictureButton* makePictureButton(QWidget* parent, const QString& name, const QString& caption,
                                 QStyle::StandardPixmap picture, int left, int top, int width)
{
    constexpr int pictureSize = 24;
    auto* button = new PictureButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setIconSize(QSize(pictureSize, pictureSize));
    // Only left, top and width vary from caller to caller, and every button gets the same 855-twip
    // height.
    button->setGeometry(pixelRect(left, top, width, 855));
    button->setProperty(kTagProperty, u"1"_s);
    return button;
}

} // namespace lv::ui
