/*
 * Tests controlEnter, which maps a key code, a control's tag and the kind of control to the key to
 * pass on plus a focus move. It also tests QDiv::ControlEnter, which applies that result to a key
 * passed by reference and hands any move to the callback given to setFocusMover.
 */
#include "toolkit/KeyFilter.h"
#include "toolkit/QDiv.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace lv::keys;

namespace lv::keys {
// GoogleTest finds this by argument-dependent lookup, so it must live in FilteredKey's namespace;
// failed comparisons print as the key code and the focus move's enum value.
inline void PrintTo(const FilteredKey& k, std::ostream* os)
{
    *os << "{key " << k.keyAscii << ", move " << static_cast<int>(k.focus) << '}';
}
} // namespace lv::keys

namespace {

TEST(ControlEnter, TranslatesDropsAndMovesTheFocus)
{
    const struct {
        const char* what;
        qint16 key;
        QString tag;
        KeyTarget target;
        FilteredKey expected;
    } cases[] = {
        {"apostrophe becomes backquote", 39, u"1"_s, KeyTarget::Ordinary, {96, FocusMove::None}},
        {"tilde dropped", 126, {}, KeyTarget::Ordinary, {0, FocusMove::None}},
        {"caret dropped", 94, {}, KeyTarget::Ordinary, {0, FocusMove::None}},
        {"typed backquote dropped", 96, {}, KeyTarget::Ordinary, {0, FocusMove::None}},
        {"acute dropped", 180, {}, KeyTarget::Ordinary, {0, FocusMove::None}},
        {"diaeresis dropped", 168, {}, KeyTarget::Ordinary, {0, FocusMove::None}},
        {"letter passes", 97, u"1"_s, KeyTarget::Ordinary, {97, FocusMove::None}},
        {"accented letter passes", 225, u"1"_s, KeyTarget::Ordinary, {225, FocusMove::None}},
        {"Enter on tag 1 moves on", 13, u"1"_s, KeyTarget::Ordinary, {0, FocusMove::Next}},
        {"Esc on tag 1 moves back", 27, u"1"_s, KeyTarget::Ordinary, {0, FocusMove::Previous}},
        {"Enter without tag passes", 13, {}, KeyTarget::Ordinary, {13, FocusMove::None}},
        {"Esc on tag 0 passes", 27, u"0"_s, KeyTarget::Ordinary, {27, FocusMove::None}},
        {"tag with a blank does not count", 13, u"1 "_s, KeyTarget::Ordinary, {13, FocusMove::None}},
        {"tag with a leading zero does not count", 13, u"01"_s, KeyTarget::Ordinary, {13, FocusMove::None}},
        {"password keeps the apostrophe", 39, u"1"_s, KeyTarget::Password, {39, FocusMove::None}},
        {"password keeps the accents", 180, u"1"_s, KeyTarget::Password, {180, FocusMove::None}},
        {"password keeps the tilde", 126, {}, KeyTarget::Password, {126, FocusMove::None}},
        {"Enter in a password box still moves on", 13, u"1"_s, KeyTarget::Password, {0, FocusMove::Next}},
        {"Esc in a password box still moves back", 27, u"1"_s, KeyTarget::Password, {0, FocusMove::Previous}},
    };
    // Only a tag that is exactly "1" turns Enter and Esc into a focus move with the key dropped;
    // the password target keeps the characters an ordinary box drops or rewrites, but still moves
    // on Enter and Esc.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(controlEnter(c.key, c.tag, c.target), c.expected);
    }
}

TEST(ControlEnter, QDivRewritesTheKeyAndAsksTheWindowLayerToMoveTheFocus)
{
    std::vector<FocusMove> moves;
    // The mover captures moves by reference, which is why it is cleared below, before moves goes
    // out of scope.
    setFocusMover([&moves](FocusMove move) { moves.push_back(move); });

    qint16 key = 13;
    gQDiv().ControlEnter(key, u"1"_s);
    EXPECT_EQ(key, 0);
    key = 27;
    gQDiv().ControlEnter(key, u"1"_s);
    key = 39;
    gQDiv().ControlEnter(key, u"1"_s);
    EXPECT_EQ(key, 96);
    key = 13;
    // An empty tag leaves Enter in place and records no move, so only two moves are expected.
    gQDiv().ControlEnter(key, u""_s);
    EXPECT_EQ(key, 13);
    EXPECT_EQ(moves, (std::vector<FocusMove>{FocusMove::Next, FocusMove::Previous}));

    setFocusMover({});
    key = 13;
    gQDiv().ControlEnter(key, u"1"_s); // no mover: the key is still dropped
    EXPECT_EQ(key, 0);
}

} // namespace
