#include "toolkit/MsgBoxLayout.h"

#include "toolkit/TextTools.h"

namespace lv::msgbox {
namespace {

constexpr int kGapAboveButtons = 150;
constexpr int kSpaceBelowButtons = 600; // includes the title bar and borders
constexpr int kLongCaption = 18;
constexpr int kGapAboveLinkLabel = 70;

} // namespace

int labelHeight(qsizetype messageLength)
{
    if (messageLength < 45)
        return 600;
    if (messageLength <= 100)
        return 800;
    if (messageLength <= 200)
        return 1200;
    if (messageLength <= 500)
        return 2000;
    return kLabelDesignHeight;
}

int linkGrowth(qsizetype linkLength)
{
    if (linkLength <= 0)
        return 0;
    if (linkLength <= 80)
        return 500;
    if (linkLength <= 120)
        return 650;
    return 900;
}

Layout layoutFor(const QString& strMensagem, const QString& strCaption_Botao1, const QString& strCaption_Botao2,
                 bool blnApareceBotCancelar, const QString& strLink_Texto)
{
    Layout layout;
    layout.labelHeight = labelHeight(strMensagem.size());
    const bool longCaption = strCaption_Botao1.size() > kLongCaption || strCaption_Botao2.size() > kLongCaption;
    layout.buttonHeight = longCaption ? kTallButtonHeight : kButtonHeight;
    layout.buttonTop = kLabelTop + layout.labelHeight + kGapAboveButtons;
    const int buttonBottom = layout.buttonTop + layout.buttonHeight;
    layout.boxHeight = buttonBottom + kSpaceBelowButtons;
    // Without "&Cancelar" the second button takes its place, so the row still
    // ends flush with the message.
    layout.secondButtonLeft = blnApareceBotCancelar ? kButtonLeft[2] : kButtonLeft[0];

    if (!text::trimBlanks(strLink_Texto).isEmpty()) {
        layout.showsLink = true;
        layout.boxHeight += linkGrowth(strLink_Texto.size());
        layout.linkLineY = buttonBottom + kGapAboveButtons;
        // Ends under the right edge of the buttons, in line with the rest.
        layout.linkLineRight = kLabelLeft + kLabelWidth;
        layout.linkLabelTop = layout.linkLineY + kGapAboveLinkLabel;
        layout.linkLabelWidth = layout.linkLineRight - kLinkLeft;
    }
    return layout;
}

} // namespace lv::msgbox
