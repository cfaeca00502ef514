/*
 * Tests the pure rules in lv::windows that the toolkit's window helpers rely on. It covers control
 * kinds read from name prefixes, shrinking a picture into a box, stepping chart types, colour
 * arithmetic and colour tables, centring and stored places in twips, the choice dialog layout, key
 * lists, virtual key codes, and the whole-second wait of Espera. Some tests also call the
 * PelkToolkit or gQDiv wrapper to show it gives the rule's answer. The wait tests swap in a
 * monotonic clock through SteppingClock, so each reading advances a fixed step, and they count
 * readings instead of sleeping.
 */
#include "toolkit/WindowRules.h"

#include "platform/Clock.h"
#include "toolkit/Chart.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace lv::windows;

TEST(ControlTags, TellTheKindByTheFirstLettersOfTheName)
{
    const struct {
        QString name;
        std::optional<ControlTag> tag;
    } cases[] = {
        {u"cmdGravar"_s, ControlTag::CMD}, {u"CmdX"_s, ControlTag::CMD},   {u"txtNome"_s, ControlTag::TXT},
        {u"QINTDias"_s, ControlTag::QINT}, {u"qValPreco"_s, ControlTag::QVAL}, {u"qdatInicio"_s, ControlTag::QDAT},
        {u"chkActivo"_s, ControlTag::CHK}, {u"qselTipo"_s, ControlTag::QSEL}, {u"cmbLista"_s, ControlTag::CMB},
        {u"optA"_s, ControlTag::OPT},      {u"lblNome"_s, ControlTag::LBL},   {u"Frame1"_s, std::nullopt},
        {u"cm"_s, std::nullopt},           {u"qin"_s, std::nullopt},          {u""_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Matching ignores case, and a name must hold the whole prefix. So "cm" and "qin" have no
        // tag, and untagged names such as "Frame1" give none.
        EXPECT_EQ(controlTagOf(c.name), c.tag);
    }
}

TEST(ControlTags, OnlyKindsWhoseFlagIsSetAreSwitched)
{
    // With only LBL cleared, buttons and text boxes are still switched. A label is not, and a name
    // with no tag never is.
    TagSwitches disableDefaults;
    disableDefaults.LBL = false; // the disabling call leaves labels alone by default
    EXPECT_TRUE(isSwitched(u"cmdGravar"_s, disableDefaults));
    EXPECT_TRUE(isSwitched(u"txtNome"_s, disableDefaults));
    EXPECT_FALSE(isSwitched(u"lblNome"_s, disableDefaults));
    EXPECT_FALSE(isSwitched(u"Frame1"_s, disableDefaults));

    // The flags are given in order, and the second is the button kind.
    TagSwitches onlyButtons{false, true, false, false, false, false, false, false, false, false};
    EXPECT_TRUE(isSwitched(u"cmdX"_s, onlyButtons));
    EXPECT_FALSE(isSwitched(u"txtNome"_s, onlyButtons));
    EXPECT_FALSE(isSwitched(u"cmbLista"_s, onlyButtons));
}

TEST(ShrinkIntoBox, APictureThatFitsEndsAtNinetyFivePointZeroFourPercent)
{
    // A picture that already fits is still shrunk: 1000 becomes 950.4 and 500 becomes 475.2, both
    // at 0.9504 of their size.
    const std::optional<PictureSize> size = shrinkIntoBox({1000, 500}, 3000, 3000);
    ASSERT_TRUE(size);
    EXPECT_NEAR(size->width, 950.4, 0.01);
    EXPECT_NEAR(size->height, 475.2, 0.01);
}

TEST(ShrinkIntoBox, ALargePictureEndsInsideTheBoxWithItsProportions)
{
    const struct {
        float width, height;
        qint32 maxWidth, maxHeight;
    } cases[] = {
        {6000, 3000, 1500, 1500}, // the width decides
        {3000, 9000, 4000, 1800}, // the height decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const std::optional<PictureSize> size = shrinkIntoBox({c.width, c.height}, c.maxWidth, c.maxHeight);
        ASSERT_TRUE(size);
        EXPECT_LE(size->width, c.maxWidth);
        EXPECT_LE(size->height, c.maxHeight);
        // Within the last 1% step of the box on the deciding side.
        EXPECT_GT(std::max(size->width / c.maxWidth, size->height / c.maxHeight), 0.98);
        // The width-to-height ratio must stay within 0.001 of the original.
        EXPECT_NEAR(size->width / size->height, c.width / c.height, 0.001);
    }
}

TEST(ShrinkIntoBox, BoundsThatCanNeverBeMetEndAtOnce)
{
    // A zero or negative bound can never hold a picture of non-zero size, so no size results. A
    // zero-width picture already fits a zero bound.
    EXPECT_FALSE(shrinkIntoBox({1000, 500}, -1, 3000));
    EXPECT_FALSE(shrinkIntoBox({1000, 500}, 3000, -100));
    EXPECT_FALSE(shrinkIntoBox({1000, 500}, 0, 3000));
    EXPECT_TRUE(shrinkIntoBox({0, 500}, 0, 3000));
}

TEST(ChartType, StepsToTheNextTypeTheChartTakes)
{
    const auto all = [](int) { return true; };
    // Types run up to 15 and wrap to 0. The predicate says which types the chart accepts: from 14
    // a refused 15 is skipped, and when only the current type is accepted there is no next one.
    EXPECT_EQ(nextChartType(3, all), 4);
    EXPECT_EQ(nextChartType(15, all), 0);
    EXPECT_EQ(nextChartType(14, [](int type) { return type != 15; }), 0);
    EXPECT_EQ(nextChartType(2, [](int type) { return type == 2; }), std::nullopt);

    // Grafico_MudaTipo steps a real chart the same way: from 14 it lands on 0, then on 1.
    lv::Chart chart({15});
    chart.setChartType(14);
    lv::PelkToolkit pelk;
    pelk.Grafico_MudaTipo(chart);
    EXPECT_EQ(chart.chartType(), 0);
    pelk.Grafico_MudaTipo(chart);
    EXPECT_EQ(chart.chartType(), 1);
}

TEST(Colours, TheComplementOfAColourAndItsLimit)
{
    lv::PelkToolkit pelk;
    // The complement is 16777215 minus the colour: 255 gives 16776960 and 0 gives 16777215.
    // -2130706432 gives exactly 2147483647, the qint32 maximum, so one less would overflow and
    // raises instead.
    EXPECT_EQ(pelk.Inverte_Cores(255), 16776960);
    EXPECT_EQ(pelk.Inverte_Cores(0), 16777215);
    EXPECT_EQ(pelk.Inverte_Cores(-2130706432), std::numeric_limits<qint32>::max());
    EXPECT_THROW(pelk.Inverte_Cores(-2130706433), lv::RaisedError);
    // Red is the low byte and blue the third, so (0, 0, 255) is 255 * 65536 = 16711680.
    EXPECT_EQ(colourOf(255, 0, 0), 255);
    EXPECT_EQ(colourOf(0, 0, 255), 16711680);
}

TEST(Colours, AColourTableGivesEachKeyOneColourInTheFirstFreeRow)
{
    // A table of six rows of key and colour. The counter hands out 1000, 2000, 3000 in turn, so
    // each result shows whether a new colour was drawn.
    QList<QVariantList> table(6, QVariantList(2));
    int drawn = 0;
    const auto newColour = [&drawn] { return ++drawn * 1000; };

    EXPECT_EQ(colourForKey(table, u"A"_s, newColour), 1000);
    EXPECT_EQ(table[1][0].toString(), u"A"_s);
    // A key already in the table returns its stored colour without drawing a new one.
    EXPECT_EQ(colourForKey(table, u"A"_s, newColour), 1000);
    EXPECT_EQ(colourForKey(table, u"B"_s, newColour), 2000);
    EXPECT_EQ(table[2][0].toString(), u"B"_s);
    EXPECT_FALSE(table[0][0].isValid()) << "row 0 is never used";

    // A key stored with colour 0 takes a new colour in its own row.
    table[2][1] = 0;
    // The counter's third value, 3000, shows that a new colour was drawn and written back into row
    // 2.
    EXPECT_EQ(colourForKey(table, u"B"_s, newColour), 3000);
    EXPECT_EQ(table[2][1].toInt(), 3000);

    QList<QVariantList> full(6, QVariantList(2));
    for (int row = 1; row < 6; ++row)
        full[row] = {QString::number(row), row};
    const QList<QVariantList> before = full;
    // With rows 1 to 5 all taken, a new key gets 0 and the table is left exactly as it was.
    EXPECT_EQ(colourForKey(full, u"Z"_s, newColour), 0);
    EXPECT_EQ(full, before);
}

TEST(Colours, RandomColoursAreWrittenIntoTheCallersTable)
{
    lv::PelkToolkit pelk;
    QList<QVariantList> table(4, QVariantList(2));
    // Draws a random 24-bit colour and stores it in row 1, the first free row of the caller's
    // table; asking again for the same key returns it unchanged.
    const qint32 colour = pelk.GetCores(table, u"X"_s);
    EXPECT_GE(colour, 0);
    EXPECT_LE(colour, 16777215);
    EXPECT_EQ(table[1][1].toInt(), colour);
    EXPECT_EQ(pelk.GetCores(table, u"X"_s), colour);
}

TEST(Centring, OverAParentOrTheScreenWithHalvesKept)
{
    // On a 19200 x 14400 screen: (19200 - 4005) / 2 = 7597.5 and (14400 - 1095) / 2 = 6652.5, with
    // the halves kept.
    EXPECT_EQ(centredOnScreen(4005, 1095, 19200, 14400), (TwipPlace{7597.5, 6652.5}));
    // A parent smaller in both directions: the parent's corner.
    EXPECT_EQ(centredOverParent(5000, 3000, {100, 200, 4000, 2000}), (TwipPlace{100, 200}));
    // Exactly as large: centred, which is the parent's edge too.
    EXPECT_EQ(centredOverParent(4000, 2000, {100, 200, 4000, 2000}), (TwipPlace{100, 200}));
    // 100 + (4001 - 1000) / 2 = 1600.5 across and 200 + (2000 - 500) / 2 = 950 down.
    EXPECT_EQ(centredOverParent(1000, 500, {100, 200, 4001, 2000}), (TwipPlace{1600.5, 950}));
}

TEST(TopmostPlace, StoredTwipsBecomeWholePixels)
{
    const struct {
        QString stored;
        qint32 twips;
        int pixels;
    } cases[] = {
        {u"150"_s, 150, 10}, {u"149"_s, 149, 9}, {u"0"_s, 0, 0}, {u""_s, 0, 0}, {u"abc"_s, 0, 0}, {u"-30"_s, -30, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Empty or unreadable text gives 0 twips. The pixel value divides by 15 and drops the
        // fraction, so 149 twips give 9 pixels and -30 give -2.
        EXPECT_EQ(storedTwips(c.stored), c.twips);
        EXPECT_EQ(topmostPixels(c.twips, 15.0), c.pixels);
    }
}

TEST(ChoiceLayout, ListAndButtonsGrowWithTheEntries)
{
    // Three entries give a 900-twip list, so buttonTop is 120 + 900 + 100 and dialogHeight is 900
    // + 375 + 700. No entries give an empty list.
    const ChoiceLayout three = choiceLayout(3);
    EXPECT_EQ(three.listHeight, 900);
    EXPECT_EQ(three.buttonTop, 120 + 900 + 100);
    EXPECT_EQ(three.dialogHeight, 900 + 375 + 700);
    EXPECT_EQ(choiceLayout(0).listHeight, 0);
}

TEST(KeyList, DescriptionOfAKey)
{
    const QString list = u"A:Primeiro;B:Segundo;"_s;
    // Each entry is "key:description" ended by ';', and keys match regardless of case. A
    // description may itself contain ':'. An entry with no ':' raises when the search reaches it.
    EXPECT_EQ(descriptionOfKey(u"b"_s, list), u"Segundo"_s);
    EXPECT_EQ(descriptionOfKey(u"A"_s, list), u"Primeiro"_s);
    EXPECT_EQ(descriptionOfKey(u"C"_s, list), QString());
    EXPECT_EQ(descriptionOfKey(u"A"_s, QString()), QString());
    EXPECT_EQ(descriptionOfKey(u"A"_s, u"A:Sem fim"_s), QString()) << "text after the last ';' is no entry";
    EXPECT_EQ(descriptionOfKey(u"H"_s, u"H:10:30;"_s), u"10:30"_s);
    EXPECT_THROW(descriptionOfKey(u"B"_s, u"A;B:Segundo;"_s), lv::RaisedError);
    EXPECT_EQ(gQDiv().qselChave(u"b"_s, list), u"Segundo"_s);
}

TEST(VirtualKeys, CodesBecomeQtKeys)
{
    // Each code maps to a Qt key and its typed text: a letter gives its lower-case text, 0x61
    // gives "1", and an unmapped code such as 0xFF gives nothing.
    EXPECT_EQ(keyOfVirtualKey(0x24)->qtKey, Qt::Key_Home);
    EXPECT_EQ(keyOfVirtualKey(0x09)->qtKey, Qt::Key_Tab);
    EXPECT_EQ(keyOfVirtualKey('A')->qtKey, Qt::Key_A);
    EXPECT_EQ(keyOfVirtualKey('A')->text, u"a"_s);
    EXPECT_EQ(keyOfVirtualKey(0x61)->text, u"1"_s);
    EXPECT_FALSE(keyOfVirtualKey(0xFF));
}

namespace {

// A monotonic clock that moves `stepMs` at every reading, starting at
// `startMs`; `onRead` runs at each reading.
class SteppingClock {
public:
    // Installs the stepping source and keeps the one it replaced, which the destructor puts back.
    // m_reads is declared before m_previous, so it is already zero when the source is installed.
    SteppingClock(qint64 startMs, qint64 stepMs, std::function<void(int)> onRead = {})
        : m_previous(lv::clock::setMonotonicSource([this, startMs, stepMs, onRead] {
              // Each reading returns start + step * readings so far, then counts itself, so the
              // first reading is startMs.
              const qint64 now = startMs + stepMs * m_reads;
              if (onRead)
                  onRead(m_reads);
              ++m_reads;
              return now;
          }))
    {
    }
    ~SteppingClock() { lv::clock::setMonotonicSource(m_previous); }
    int reads() const { return m_reads; }

private:
    int m_reads = 0;
    lv::clock::MonotonicSource m_previous;
};

} // namespace

TEST(Espera, EndsInTheSameWholeSecondWindowAsBefore)
{
    const struct {
        qint64 startMs;
        qint16 seconds;
        int reads; // readings until the wait ends, at 100 ms apart
    } cases[] = {
        {0, 2, 21},    // 0 s .. 2.0 s
        {900, 2, 12},  // 0.9 s .. 2.0 s: more than one second, at most two
        {999, 1, 2},   // 0.999 s .. 1.099 s
        {0, 0, 2},     // at once
        {500, -3, 2},  // at once
    };
    // The wait ends at the first reading whose whole second reaches the starting second plus the
    // wait. From 999 ms (second 0), the reading at 1099 ms is second 1, so two readings. From 900
    // ms, two seconds need the reading at 2000 ms, the twelfth. Zero or negative waits still take
    // two readings.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startMs << " ms, " << c.seconds << " s");
        SteppingClock clock(c.startMs, 100);
        gQDiv().Espera(c.seconds);
        EXPECT_EQ(clock.reads(), c.reads);
    }
}

TEST(Espera, ADateSetBackDuringTheWaitDoesNotStretchIt)
{
    // The wall clock is fixed, then set back an hour at the sixth reading. The wait still ends
    // after 21 readings, as it does with no change, because it counts on the monotonic clock.
    lv::clock::ScopedTestClock wallClock(QDateTime(QDate(2025, 3, 30), QTime(3, 0)));
    SteppingClock clock(0, 100, [&wallClock](int read) {
        if (read == 5)
            wallClock.set(QDateTime(QDate(2025, 3, 30), QTime(2, 0)));
    });
    gQDiv().Espera(2);
    EXPECT_EQ(clock.reads(), 21);
}
