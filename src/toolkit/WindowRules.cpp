/*
 * Holds the display-free rules behind window lookup, control kinds, picture shrinking, chart
 * stepping, colour tables, centring, twip conversion, busy waits, key lists and virtual keys. Each
 * function stands alone and shares no state. Callers pass an askedName result to isWindowNamed.
 * They pass a TagSwitches to isSwitched, which classifies the name with controlTagOf. Colours use
 * the red + 256 × green + 65536 × blue packing.
 */
#include "toolkit/WindowRules.h"

#include "toolkit/RaisedError.h"
#include "toolkit/TextTools.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace lv::windows {

// Only the asked name is trimmed; isWindowNamed upper-cases the window's name but leaves its
// blanks.
QString askedName(const QString& name)
{
    return text::trimBlanks(name).toUpper();
}

bool isWindowNamed(const QString& windowName, const QString& asked)
{
    return windowName.toUpper() == asked;
}

namespace {

// Tags are tried in this order and the first prefix that matches wins, with case ignored;
// "txtNome" gives TXT.
constexpr std::array<std::pair<ControlTag, QLatin1StringView>, 10> kTags{{
    {ControlTag::CMD, "CMD"_L1},
    {ControlTag::TXT, "TXT"_L1},
    {ControlTag::QINT, "QINT"_L1},
    {ControlTag::QVAL, "QVAL"_L1},
    {ControlTag::QDAT, "QDAT"_L1},
    {ControlTag::CHK, "CHK"_L1},
    {ControlTag::QSEL, "QSEL"_L1},
    {ControlTag::CMB, "CMB"_L1},
    {ControlTag::OPT, "OPT"_L1},
    {ControlTag::LBL, "LBL"_L1},
}};

} // namespace

std::optional<ControlTag> controlTagOf(const QString& controlName)
{
    for (const auto& [tag, prefix] : kTags) {
        if (controlName.startsWith(prefix, Qt::CaseInsensitive))
            return tag;
    }
    return std::nullopt;
}

// The struct's fields are declared in a different order from the enum (TXT before CMD), so the
// mapping goes by name, never by position.
bool TagSwitches::switches(ControlTag tag) const
{
    switch (tag) {
    case ControlTag::CMD: return CMD;
    case ControlTag::TXT: return TXT;
    case ControlTag::QINT: return QINT;
    case ControlTag::QVAL: return QVAL;
    case ControlTag::QDAT: return QDAT;
    case ControlTag::CHK: return CHK;
    case ControlTag::QSEL: return QSEL;
    case ControlTag::CMB: return CMB;
    case ControlTag::OPT: return OPT;
    case ControlTag::LBL: return LBL;
    }
    return false;
}

bool isSwitched(const QString& controlName, const TagSwitches& switches)
{
    const std::optional<ControlTag> tag = controlTagOf(controlName);
    // A name with no known prefix is never switched, whatever the flags say.
    return tag && switches.switches(*tag);
}

namespace {

// One step of a shrinking pass; the factors are exact decimals (0.2, 0.01).
float less(float side, double factor)
{
    // The side is computed in double and then rounded to float; 1000 with factor 0.2 gives 800.
    return static_cast<float>(side - side * factor);
}

float more(float side, double factor)
{
    return static_cast<float>(side + side * factor);
}

bool fits(const PictureSize& size, qint32 maxWidth, qint32 maxHeight)
{
    return size.width <= maxWidth && size.height <= maxHeight;
}

void shrinkPass(PictureSize& size, double factor, qint32 maxWidth, qint32 maxHeight)
{
    // This is a do-while, so a picture that already fits still loses one step.
    do {
        size.width = less(size.width, factor);
        size.height = less(size.height, factor);
    } while (!fits(size, maxWidth, maxHeight));
}

// A side above 0 reaches a bound of 0 or less only by running out of
// precision, which single precision never does (the smallest number times
// 0.8 rounds back to itself).
bool reachable(float side, qint32 bound)
{
    return bound > 0 || (bound == 0 && side <= 0);
}

} // namespace

std::optional<PictureSize> shrinkIntoBox(PictureSize picture, qint32 maxWidth, qint32 maxHeight)
{
    // NaN never satisfies fits(), and an infinite side stays infinite, so either would loop
    // forever; both are refused here.
    if (!std::isfinite(picture.width) || !std::isfinite(picture.height) || !reachable(picture.width, maxWidth) ||
        !reachable(picture.height, maxHeight))
        return std::nullopt;
    // For 1000 × 500 into 700 × 700, the first pass gives 800 × 400. Adding 20% gives 960 × 480,
    // not the original size. Steps of 1% then bring the width to 700 or below.
    shrinkPass(picture, 0.2, maxWidth, maxHeight);
    picture.width = more(picture.width, 0.2);
    picture.height = more(picture.height, 0.2);
    shrinkPass(picture, 0.01, maxWidth, maxHeight);
    return picture;
}

std::optional<int> nextChartType(int current, const std::function<bool(int)>& accepts)
{
    int type = current;
    // At most one round: a chart that refuses every other type keeps its own.
    for (int tries = 0; tries <= kLastChartType; ++tries) {
        // The type wraps from 15 to 0, and a current outside 0..15 starts at 0. For current −1 the
        // loop asks about all 16 types, 0 to 15, and ends with nullopt if none is accepted.
        type = type >= kLastChartType || type < 0 ? 0 : type + 1;
        // Getting back to current means every other type was refused; current itself is never
        // passed to accepts.
        if (type == current)
            break;
        if (accepts(type))
            return type;
    }
    return std::nullopt;
}

std::optional<qint32> complementColour(qint32 colour)
{
    constexpr qint32 kWhite = 16777215;
    // Below 16777215 − 2147483647 the subtraction would overflow qint32. Colour 0 gives 16777215,
    // and 16711680 (pure blue) gives 65535.
    if (colour < kWhite - std::numeric_limits<qint32>::max())
        return std::nullopt;
    return kWhite - colour;
}

qint32 colourOf(int red, int green, int blue)
{
    // Red 0, green 0, blue 255 gives 16711680.
    return red + 256 * green + 65536 * blue;
}

namespace {

// A key cell is free when it is invalid or null, an empty string, or a number equal to 0. The text
// "0" is not free, because the string check returns first.
bool isFreeKey(const QVariant& cell)
{
    if (!cell.isValid() || cell.isNull())
        return true;
    if (cell.typeId() == QMetaType::QString)
        return cell.toString().isEmpty();
    bool number = false;
    const double value = cell.toDouble(&number);
    return number && value == 0;
}

} // namespace

qint32 colourForKey(QList<QVariantList>& table, const QString& key, const std::function<qint32()>& newColour)
{
    // Row 0 is never read or written.
    qsizetype row = 1;
    qint32 colour = 0;
    for (; row < table.size(); ++row) {
        const QVariantList& cells = table.at(row);
        const QVariant keyCell = cells.value(0);
        // Keys are compared as exact text, case included.
        if (keyCell.isValid() && !keyCell.isNull() && keyCell.toString() == key) {
            colour = cells.value(1).toInt();
            break;
        }
        // A free row ends the walk, so keys placed after it are never found.
        if (isFreeKey(keyCell))
            break;
    }
    // A key found with colour 0 falls through, and its own row, where the walk stopped, gets a new
    // colour.
    if (colour != 0)
        return colour;
    // The walk ran past the end, or the row has fewer than two cells. The table is left untouched,
    // and newColour is not called.
    if (row >= table.size() || table.at(row).size() < 2)
        return 0;
    colour = newColour();
    table[row][0] = key;
    table[row][1] = colour;
    return colour;
}

TwipPlace centredOnScreen(double width, double height, double screenWidth, double screenHeight)
{
    return {screenWidth / 2 - width / 2, screenHeight / 2 - height / 2};
}

TwipPlace centredOverParent(double width, double height, const TwipRect& parent)
{
    // A parent at left 1000 and width 4000 with a window 2000 wide gives 4000/2 − 2000/2 + 1000 =
    // 2000. A window wider than the parent takes the parent's left edge.
    return {width > parent.width ? parent.left : parent.width / 2 - width / 2 + parent.left,
            height > parent.height ? parent.top : parent.height / 2 - height / 2 + parent.top};
}

qint32 storedTwips(const QString& stored)
{
    bool ok = false;
    // Text that is not a number, is infinite, or falls outside qint32 reads as 0. Values round
    // half away from zero, so "1234.5" gives 1235.
    const double value = text::trimBlanks(stored).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < std::numeric_limits<qint32>::min() ||
        value > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(std::lround(value));
}

int topmostPixels(qint32 twips, double twipsPerPixel)
{
    // Rounding to at least 1 rules out a division by zero. At 15 twips per pixel, 1500 twips gives
    // 100 pixels and −20 gives −1, since integer division truncates toward zero.
    const long perPixel = std::max(1L, std::lround(twipsPerPixel));
    return static_cast<int>(twips / perPixel);
}

ChoiceLayout choiceLayout(qsizetype entries)
{
    constexpr int kGap = 100;
    constexpr int kBelowButtons = 700;
    constexpr qsizetype kMostEntries = 100000; // far beyond any screen; keeps the sums in range
    ChoiceLayout at;
    // With 100000 entries the list is 30,000,000, which still fits an int. Five entries give a
    // list of 1500, a button top of 120 + 1500 + 100 = 1720 and a dialog height of 1500 + 375 +
    // 700 = 2575.
    at.listHeight = static_cast<int>(std::min(entries, kMostEntries)) * kChoiceEntryHeight;
    at.buttonTop = kChoiceListTop + at.listHeight + kGap;
    at.dialogHeight = at.listHeight + kChoiceButtonHeight + kBelowButtons;
    return at;
}

namespace {

qint64 wholeSeconds(qint64 ms)
{
    // This is floor division, so 1999 gives 1 and −1 gives −1, and every second has the same
    // length on both sides of 0.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

} // namespace

bool waitIsOver(qint64 startMs, qint64 nowMs, qint16 seconds)
{
    // Whole-second counts are compared, not elapsed milliseconds. A start of 900 and a now of 1000
    // give 1 − 0 = 1, so a one-second wait is over after 100 ms.
    return wholeSeconds(nowMs) - wholeSeconds(startMs) >= seconds;
}

QString descriptionOfKey(const QString& key, const QString& list)
{
    const QStringList pieces = list.split(u';');
    // Text after the last ";" is no entry.
    for (qsizetype index = 0; index + 1 < pieces.size(); ++index) {
        const QString& entry = pieces.at(index);
        const qsizetype colon = entry.indexOf(u':');
        // Any piece without a colon raises as soon as it is met, including an empty piece between
        // two ";". Later entries are not looked at.
        if (colon < 0)
            throw RaisedError::subscriptOutOfRange();
        // The key is the text before the first colon, and the description is everything after it,
        // further colons included.
        if (entry.left(colon).compare(key, Qt::CaseInsensitive) == 0)
            return entry.mid(colon + 1);
    }
    return {};
}

std::optional<SynthesisedKey> keyOfVirtualKey(int virtualKey)
{
    // Letters type lower-case text, as an unshifted key does.
    if (virtualKey >= '0' && virtualKey <= '9')
        return SynthesisedKey{Qt::Key_0 + (virtualKey - '0'), QString(QChar(virtualKey))};
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return SynthesisedKey{Qt::Key_A + (virtualKey - 'A'), QString(QChar(virtualKey)).toLower()};
    if (virtualKey >= 0x60 && virtualKey <= 0x69) // the number pad's digits
        return SynthesisedKey{Qt::Key_0 + (virtualKey - 0x60), QString(QChar(u'0' + (virtualKey - 0x60)))};
    // The twelve codes from 0x70 map to Qt::Key_F1 onward and type no text.
    if (virtualKey >= 0x70 && virtualKey <= 0x7B)
        return SynthesisedKey{Qt::Key_F1 + (virtualKey - 0x70), {}};
    // Modifier and navigation keys type nothing. Delete types the DEL character.
    switch (virtualKey) {
    case 0x08: return SynthesisedKey{Qt::Key_Backspace, u"\b"_s};
    case 0x09: return SynthesisedKey{Qt::Key_Tab, u"\t"_s};
    case 0x0D: return SynthesisedKey{Qt::Key_Return, u"\r"_s};
    case 0x10: return SynthesisedKey{Qt::Key_Shift, {}};
    case 0x11: return SynthesisedKey{Qt::Key_Control, {}};
    case 0x12: return SynthesisedKey{Qt::Key_Alt, {}};
    case 0x1B: return SynthesisedKey{Qt::Key_Escape, QString(QChar(0x1B))};
    case 0x20: return SynthesisedKey{Qt::Key_Space, u" "_s};
    case 0x21: return SynthesisedKey{Qt::Key_PageUp, {}};
    case 0x22: return SynthesisedKey{Qt::Key_PageDown, {}};
    case 0x23: return SynthesisedKey{Qt::Key_End, {}};
    case 0x24: return SynthesisedKey{Qt::Key_Home, {}};
    case 0x25: return SynthesisedKey{Qt::Key_Left, {}};
    case 0x26: return SynthesisedKey{Qt::Key_Up, {}};
    case 0x27: return SynthesisedKey{Qt::Key_Right, {}};
    case 0x28: return SynthesisedKey{Qt::Key_Down, {}};
    case 0x2D: return SynthesisedKey{Qt::Key_Insert, {}};
    case 0x2E: return SynthesisedKey{Qt::Key_Delete, u"\x7f"_s};
    default: return std::nullopt;
    }
}

} // namespace lv::windows
