#pragma once

#include "toolkit/RaisedError.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

// The rules behind the window, progress, picture and keyboard helpers of Pelk
// and QDiv, kept apart from the widgets so they run without a display.
namespace lv::windows {

// A value a progress bar cannot take (a maximum not above its minimum, a
// value outside its bounds), raised by the members that fail to the caller.
inline RaisedError invalidPropertyValue()
{
    return {380, QStringLiteral("Valor de propriedade inválido")};
}

// Windows are found by name: the asked name trimmed and in upper case, the
// window's name in upper case.
QString askedName(const QString& name);
bool isWindowNamed(const QString& windowName, const QString& asked);

// The main window, which closing every window leaves open.
inline constexpr char16_t kMainWindowName[] = u"WMENU";

// The kind of a control, told by the first characters of its name (in
// upper case). Listed in the order the tags are tried.
enum class ControlTag { CMD, TXT, QINT, QVAL, QDAT, CHK, QSEL, CMB, OPT, LBL };

std::optional<ControlTag> controlTagOf(const QString& controlName);

// Which kinds a call switches, in the order of the callers' arguments.
struct TagSwitches {
    bool TXT = true;
    bool CMD = true;
    bool QVAL = true;
    bool QINT = true;
    bool QDAT = true;
    bool CHK = true;
    bool QSEL = true;
    bool CMB = true;
    bool OPT = true;
    bool LBL = true;

    bool switches(ControlTag tag) const;
};

// True when a control of this name is switched by a call with `switches`.
bool isSwitched(const QString& controlName, const TagSwitches& switches);

// A picture's size in twips, single precision as the image control keeps it.
struct PictureSize {
    float width = 0;
    float height = 0;
};

// Shrinks a picture into a box keeping its proportions: 20% off both sides
// until it fits (at least once), 20% of what is left back on, then 1% off
// until it fits (at least once). Negative bounds could never be met: nullopt.
std::optional<PictureSize> shrinkIntoBox(PictureSize picture, qint32 maxWidth, qint32 maxHeight);

// The type a chart steps to from `current`: the next number that `accepts`,
// after 15 back to 0. nullopt when it accepts none of the others.
std::optional<int> nextChartType(int current, const std::function<bool(int)>& accepts);
inline constexpr int kLastChartType = 15;

// Colours hold red + 256 * green + 65536 * blue. The complement of a colour,
// nullopt when 16777215 - colour does not fit in 32 bits.
std::optional<qint32> complementColour(qint32 colour);
qint32 colourOf(int red, int green, int blue);

// A colour table: rows by number (row 0 is never used), column 0 the key,
// column 1 its colour. Returns the key's colour; a key not there, or there
// with colour 0, takes `newColour()` in the row where the walk stopped. A
// full table (or a row too short to write) gives 0 and stays as it was.
qint32 colourForKey(QList<QVariantList>& table, const QString& key, const std::function<qint32()>& newColour);

// Centring in twips, halves kept.
struct TwipRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
struct TwipPlace {
    double left = 0;
    double top = 0;
    friend bool operator==(const TwipPlace&, const TwipPlace&) = default;
};
// Centred on the screen (`over` is the screen at 0, 0) or over a parent
// window; a window larger than its parent takes the parent's edge.
TwipPlace centredOnScreen(double width, double height, double screenWidth, double screenHeight);
TwipPlace centredOverParent(double width, double height, const TwipRect& parent);

// A stored place of a window kept on top ("X" / "Y", twips) in pixels: a
// value that is no number reads as 0; pixels are the twips divided,
// truncating, by the whole twips per pixel.
qint32 storedTwips(const QString& stored);
int topmostPixels(qint32 twips, double twipsPerPixel);

// The list-choice dialog, in twips.
struct ChoiceLayout {
    int listHeight = 0;
    int buttonTop = 0;
    int dialogHeight = 0; // the whole window, caption and border included
};
inline constexpr int kChoiceEntryHeight = 300;
inline constexpr int kChoiceListTop = 120;
inline constexpr int kChoiceButtonHeight = 375;
ChoiceLayout choiceLayout(qsizetype entries);

// A busy wait of `seconds` whole seconds: over once the whole seconds of the
// monotonic clock have moved on by `seconds` since the start.
bool waitIsOver(qint64 startMs, qint64 nowMs, qint16 seconds);

// The description of `key` in a key/description list text ("A:Um;B:Dois;"),
// keys compared without regard to case; "" when no entry has the key. An
// entry without ":" met before the key raises (lv::RaisedError).
QString descriptionOfKey(const QString& key, const QString& list);

// The key a virtual-key code (0 to 255) stands for, as a Qt key and the text
// it types; nullopt for codes with no key of their own here.
struct SynthesisedKey {
    int qtKey = 0;
    QString text;
};
std::optional<SynthesisedKey> keyOfVirtualKey(int virtualKey);

} // namespace lv::windows
