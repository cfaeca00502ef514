#pragma once

#include <QString>

#include <array>

// The layout of the confirmation box (frmMsgBox), in twips. The box has a
// fixed width; its height follows the message, the buttons and the link.
namespace lv::msgbox {

inline constexpr int kBoxWidth = 5895;
inline constexpr int kLabelLeft = 120;
inline constexpr int kLabelTop = 120;
inline constexpr int kLabelWidth = 5655;
inline constexpr int kLabelDesignHeight = 855;
inline constexpr int kButtonWidth = 1815;
inline constexpr int kButtonHeight = 400;
inline constexpr int kTallButtonHeight = 680;
// Left of cmdOpcao 0 ("&Cancelar"), 1 and 2.
inline constexpr std::array<int, 3> kButtonLeft{3960, 120, 2040};
inline constexpr int kLinkLeft = 120;
inline constexpr int kLinkLabelHeight = 1000;

// The label's height for a message of that many characters.
int labelHeight(qsizetype messageLength);

// How much the box grows for a link text of that many characters.
int linkGrowth(qsizetype linkLength);

struct Layout {
    int labelHeight = 0;
    int buttonTop = 0;
    int buttonHeight = 0;
    // The designed outer height, title bar and borders included.
    int boxHeight = 0;
    int secondButtonLeft = 0;
    bool showsLink = false;
    // Only with a link: the line from (kLinkLeft, linkLineY) to (linkLineRight,
    // linkLineY) and the link label under it.
    int linkLineY = 0;
    int linkLineRight = 0;
    int linkLabelTop = 0;
    int linkLabelWidth = 0;
};

Layout layoutFor(const QString& strMensagem, const QString& strCaption_Botao1, const QString& strCaption_Botao2,
                 bool blnApareceBotCancelar, const QString& strLink_Texto);

} // namespace lv::msgbox
