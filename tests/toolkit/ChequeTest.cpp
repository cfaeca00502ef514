#include "toolkit/Cheque.h"

#include "toolkit/RaisedError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::cheque;

namespace {

TEST(Cheque, SplitsTheWordsOverTwoLinesOf48)
{
    const QString x47(47, u'x');
    const struct {
        const char* what;
        QString words;
        QString first;
        QString second;
    } cases[] = {
        {"fits whole", u"cento e vinte euros"_s, u"cento e vinte euros"_s, QString()},
        {"exactly 48", QString(48, u'a'), QString(48, u'a'), QString()},
        {"48th character a blank", x47 + u" mil euros"_s, x47 + u" "_s, u"mil euros"_s},
        {"breaks after the last blank before the 48th",
         u"duzentos e trinta e quatro mil quinhentos e sessenta e sete euros"_s,
         u"duzentos e trinta e quatro mil quinhentos e "_s, u"sessenta e sete euros"_s},
        {"no blank in the first 48", QString(60, u'y'), QString(), QString(60, u'y')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WordLines lines = splitWords(c.words);
        EXPECT_EQ(lines.first, c.first);
        EXPECT_EQ(lines.second, c.second);
        EXPECT_LE(lines.first.size(), 48);
    }
}

Cheque sample()
{
    Cheque c;
    c.amount = *lv::Money::parse(u"1234.56");
    c.amountAt = {150, 10};
    c.place = u"Porto"_s;
    c.placeAt = {100, 40};
    c.date = u"05-03-2024"_s;
    c.dateX = u"130"_s;
    c.dateY = u"40.5"_s;
    c.wordsAt = {25, 20};
    c.payee = u"Farmácia Central"_s;
    c.payeeAt = {25, 30};
    return c;
}

TEST(Cheque, PlacesEachTextOfACopyInOrder)
{
    const QList<PlacedText> texts = copyTexts(sample(), u"  mil duzentos e trinta e quatro euros e cinquenta e seis cêntimos "_s);
    const QList<PlacedText> expected = {
        {150, 10, u"      1,234.56"_s},
        {100, 40, u"Porto"_s},
        {130, 40.5, u"5   3  2024"_s},
        {25, 30, u"Farmácia Central"_s},
        {25, 20, u"mil duzentos e trinta e quatro euros e "_s},
        {25, 25, u"cinquenta e seis cêntimos"_s},
    };
    EXPECT_EQ(texts, expected);

    const QList<PlacedText> short_ = copyTexts(sample(), u"dez euros"_s);
    EXPECT_EQ(short_.at(4).text, u"dez euros"_s);
    EXPECT_EQ(short_.at(5), (PlacedText{25, 25, QString()})) << "nothing 5 mm below";
}

TEST(Cheque, RaisesForADateOrPositionItCannotRead)
{
    for (const auto& [date, x] : {std::pair{u"31-02-2024"_s, u"130"_s}, std::pair{u"amanhã"_s, u"130"_s},
                                  std::pair{u"05-03-2024"_s, u"cento"_s}}) {
        SCOPED_TRACE(date.toStdString() + " " + x.toStdString());
        Cheque c = sample();
        c.date = date;
        c.dateX = x;
        EXPECT_THROW(copyTexts(c, u"dez euros"_s), lv::RaisedError);
    }
}

class RecordingCanvas final : public Canvas {
public:
    void text(const PlacedText& placed) override { events << placed.text; }
    void newPage() override { events << u"<page>"_s; }
    QStringList events;
};

TEST(Cheque, PrintsEachCopyFollowedByANewPageWhenThereAreSeveral)
{
    const QList<PlacedText> texts{{1, 1, u"a"_s}, {2, 2, u"b"_s}};
    const struct {
        int copies;
        QStringList events;
    } cases[] = {
        {0, {}},
        {1, {u"a"_s, u"b"_s}},
        {2, {u"a"_s, u"b"_s, u"<page>"_s, u"a"_s, u"b"_s, u"<page>"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        RecordingCanvas canvas;
        printCopies(canvas, texts, c.copies);
        EXPECT_EQ(canvas.events, c.events);
    }
}

} // namespace
