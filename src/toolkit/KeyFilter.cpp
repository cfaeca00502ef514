/*
 * Filters each character code typed in windows with key preview, and passes focus requests to a
 * mover that the window layer installs. keyAsciiOf turns a Qt key event into a code, controlEnter
 * decides what becomes of that code, and moveFocus carries out the FocusMove it returns.
 */
#include "toolkit/KeyFilter.h"

#include <QtCore/qnamespace.h>

#include <array>
#include <utility>

namespace lv::keys {
namespace {

// These are dropped only outside password boxes; the apostrophe is handled on its own because it
// is replaced, not dropped.
constexpr std::array<qint16, 5> kDropped{126, 94, 96, 180, 168}; // ~ ^ ` ´ ¨

FocusMover& mover()
{
    static FocusMover installed;
    return installed;
}

} // namespace

FilteredKey controlEnter(qint16 keyAscii, const QString& tag, KeyTarget target)
{
    // The password case skips only the translation and dropping; Enter and Esc on a control tagged
    // "1" still move the focus.
    const bool password = target == KeyTarget::Password;
    if (!password) {
        if (keyAscii == kApostrophe)
            return {kBackquote, FocusMove::None};
        for (const qint16 dropped : kDropped) {
            if (keyAscii == dropped)
                return {0, FocusMove::None};
        }
    }
    // The comparison is exact, so " 1" or "01" do not match.
    if (tag == QLatin1String("1")) {
        if (keyAscii == kEnter)
            return {0, FocusMove::Next};
        if (keyAscii == kEscape)
            return {0, FocusMove::Previous};
    }
    return {keyAscii, FocusMove::None};
}

std::optional<qint16> keyAsciiOf(int qtKey, const QString& text)
{
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)
        return kEnter;
    if (qtKey == Qt::Key_Escape)
        return kEscape;
    // Composed input of several characters, or a code above 0xFF, gives nullopt; for example "é"
    // passes as 233, while "€" gives nullopt.
    if (text.size() != 1 || text.at(0).unicode() > 0xFF)
        return std::nullopt;
    return static_cast<qint16>(text.at(0).unicode());
}

void setFocusMover(FocusMover newMover)
{
    mover() = std::move(newMover);
}

void moveFocus(FocusMove move)
{
    // With FocusMove::None, or with no mover installed, nothing happens.
    if (move != FocusMove::None && mover())
        mover()(move);
}

} // namespace lv::keys
