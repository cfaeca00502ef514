/*
 * Tests the cheque layout. wordLines splits the amount in words into lines that never cut a word.
 * copyTexts turns a Cheque and its words into the placed texts of one copy; when given a Room, it
 * refuses with error 5 any text the page would cut or overprint. amountInWords takes its currency
 * from the shared general parameters, and printCopies sends texts to a Canvas. A date or position
 * that cannot be read raises error 13, with or without a Room. sample() is the cheque most tests
 * start from, moved about so that only the text under test can fail.
 */
#include "toolkit/Cheque.h"

#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::cheque;

namespace {

TEST(Cheque, BreaksTheWordsIntoLinesWithoutCuttingAWord)
{
    // Forty-seven characters with no blank, so the blank after them falls on column 48 and the
    // first line ends there, keeping that blank.
    const QString x47(47, u'x');
    // The longest amount the words are written for.
    const QString longest = u"Novecentos e Noventa e Nove Milhões Novecentos e Noventa e Nove Mil Novecentos e "
                            u"Noventa e Nove Escudos e Noventa e Nove Centavos"_s;
    // Each case gives the words, the width in characters of the first line and of every later
    // line, and the expected lines, or nullopt where no split avoids cutting a word or there is no
    // room at all.
    const struct {
        const char* what;
        QString words;
        qsizetype first, other;
        std::optional<QStringList> lines;
    } cases[] = {
        {"fits whole", u"cento e vinte euros"_s, 48, 48, QStringList{u"cento e vinte euros"_s, QString()}},
        {"exactly 48", QString(48, u'a'), 48, 48, QStringList{QString(48, u'a'), QString()}},
        {"48th character a blank", x47 + u" mil euros"_s, 48, 48, QStringList{x47 + u" "_s, u"mil euros"_s}},
        {"breaks after the last blank before the 48th",
         u"duzentos e trinta e quatro mil quinhentos e sessenta e sete euros"_s, 48, 48,
         QStringList{u"duzentos e trinta e quatro mil quinhentos e "_s, u"sessenta e sete euros"_s}},
        {"a further line rather than a cut", longest, 48, 48,
         QStringList{u"Novecentos e Noventa e Nove Milhões Novecentos "_s,
                     u"e Noventa e Nove Mil Novecentos e Noventa e "_s, u"Nove Escudos e Noventa e Nove Centavos"_s}},
        {"a longer second line", longest, 48, 73,
         QStringList{u"Novecentos e Noventa e Nove Milhões Novecentos "_s,
                     u"e Noventa e Nove Mil Novecentos e Noventa e Nove Escudos e Noventa e "_s, u"Nove Centavos"_s}},
        {"narrower lines", u"Cento e Quinze Escudos"_s, 10, 10, QStringList{u"Cento e "_s, u"Quinze "_s, u"Escudos"_s}},
        {"no blank in the first 48", QString(60, u'y'), 48, 73, QStringList{QString(), QString(60, u'y')}},
        {"a word longer than the line", QString(60, u'y'), 48, 48, std::nullopt},
        {"no room at all", u"Um Escudo"_s, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QStringList> lines = wordLines(c.words, c.first, c.other);
        // ASSERT ends the test when only one side has lines, so *c.lines below is read only when
        // both hold a value.
        ASSERT_EQ(lines.has_value(), c.lines.has_value());
        if (!lines)
            continue;
        EXPECT_EQ(*lines, *c.lines);
        // Joining with no separator must give the input back, which holds because each break keeps
        // its blank at the end of the line, as in "Cento e " followed by "Quinze ".
        EXPECT_EQ(lines->join(QString()), c.words) << "no character lost";
        // The first line is held to first characters and every later one to other, e.g. the
        // 73-wide second line in "a longer second line".
        for (qsizetype i = 0; i < lines->size(); ++i)
            EXPECT_LE(lines->at(i).size(), i == 0 ? c.first : c.other);
    }
}

// The cheque the tests start from. The date's coordinates are text that copyTexts must parse, and
// the words at y 20 leave y 25 free for their second line above the payee at y 30.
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
    // The words arrive with blanks at both ends; the expected lines come out trimmed, the first
    // being 39 characters with its final blank, breaking before "cinquenta".
    const QList<PlacedText> texts = copyTexts(sample(), u"  mil duzentos e trinta e quatro euros e cinquenta e seis cêntimos "_s);
    // Order is figures, place, date, payee, then the words' lines, each 5 mm below the last (y 20,
    // then 25). The figures fill a 14-character field, six blanks before "1,234.56", and
    // "05-03-2024" is laid out as "5   3  2024".
    const QList<PlacedText> expected = {
        {150, 10, u"      1,234.56"_s},
        {100, 40, u"Porto"_s},
        {130, 40.5, u"5   3  2024"_s},
        {25, 30, u"Farmácia Central"_s},
        {25, 20, u"mil duzentos e trinta e quatro euros e "_s},
        {25, 25, u"cinquenta e seis cêntimos"_s},
    };
    EXPECT_EQ(texts, expected);

    // Words that fit one line still leave a sixth text, empty, at y 25.
    const QList<PlacedText> short_ = copyTexts(sample(), u"dez euros"_s);
    EXPECT_EQ(short_.at(4).text, u"dez euros"_s);
    EXPECT_EQ(short_.at(5), (PlacedText{25, 25, QString()})) << "nothing 5 mm below";
}

TEST(Cheque, WrapsTheWordsWithinThePageOrRefusesThem)
{
    // Courier 10 points: 6 points (2.1167 mm) a character, lines 4.2 mm high.
    const auto room = [](double width, double height) { return Room{width, height, 6 * 25.4 / 72, 4.2}; };
    const QString words = u"Novecentos e Oitenta e Sete Milhões Seiscentos e Cinquenta e Quatro Mil Trezentos e "
                          u"Vinte e Um Escudos e Noventa e Nove Centavos"_s;
    // The words' lines start at index 4, after figures, place, date and payee.
    const auto wordsOf = [](const QList<PlacedText>& texts) {
        QStringList out;
        for (qsizetype i = 4; i < texts.size(); ++i)
            out << texts.at(i).text;
        return out;
    };
    // The other texts above the words, inside every page below.
    Cheque clear = sample();
    // Each of these texts ends above y 20, e.g. the payee at y 15 ends at 19.2 mm, so only the
    // words can be refused.
    clear.amountAt = {50, 5};
    clear.placeAt = {2, 10};
    clear.dateX = u"20"_s;
    clear.dateY = u"10"_s;
    clear.payeeAt = {2, 15};
    {
        // 150 mm from x = 25 to the edge: 48 characters, then 70, then the rest.
        const QList<PlacedText> texts = copyTexts(clear, words, room(175, 80));
        EXPECT_EQ(wordsOf(texts),
                  (QStringList{u"Novecentos e Oitenta e Sete Milhões Seiscentos "_s,
                               u"e Cinquenta e Quatro Mil Trezentos e Vinte e Um Escudos e Noventa e "_s,
                               u"Nove Centavos"_s}));
        // The third line sits 10 mm below the first, at y 30, where clear has no payee in its way.
        EXPECT_EQ(texts.last(), (PlacedText{25, 30, u"Nove Centavos"_s}));
    }
    {
        // 60 mm from x = 25 to the edge hold 28 characters.
        const QList<PlacedText> texts = copyTexts(clear, words, room(85, 80));
        // Four fixed texts and six lines of words: 60 mm / 2.1167 mm ≈ 28.3, so no line exceeds 28
        // characters.
        EXPECT_EQ(texts.size(), 4 + 6);
        for (const QString& line : wordsOf(texts))
            EXPECT_LE(line.size(), 28) << line.toStdString();
        EXPECT_EQ(wordsOf(texts).join(QString()), words);
    }
    // Copies clear with only the start of the words moved.
    const auto wordsFrom = [&](Position at) {
        Cheque c = clear;
        c.wordsAt = at;
        return c;
    };
    // Worked refusals: on a 33 mm page the third line at y 30 ends at 34.2 mm; a 45 mm page leaves
    // 20 mm, 9 characters, for the 10-letter "Novecentos"; in sample() the third line at y 30
    // meets the payee at (25, 30).
    const struct {
        const char* what;
        Cheque cheque;
        Room room;
    } refused[] = {
        {"the third line would end below the page", clear, room(175, 33)},
        {"a word wider than what is left of the page", clear, room(45, 80)},
        {"the third line would print over the payee", sample(), room(175, 80)},
        {"the words would start left of the page", wordsFrom({-2, 20}), room(175, 80)},
        {"the words would start above the page", wordsFrom({25, -1}), room(300, 80)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        try {
            copyTexts(r.cheque, words, r.room);
            // Reached only if copyTexts returned instead of throwing error 5.
            ADD_FAILURE() << "printed although cut or overprinted";
        } catch (const lv::RaisedError& e) {
            EXPECT_EQ(e.number(), 5);
            // The message carries the whole words, not just the line that failed.
            EXPECT_EQ(e.description(), u"O valor por extenso não cabe no cheque: "_s + words);
        }
    }
    // Words on one line need no room below it; two lines keep the layout's
    // own places, as they always did.
    EXPECT_EQ(copyTexts(clear, u"Dez Escudos"_s, room(175, 25)).size(), 6);
    // Two lines at y 20 and 25 stay clear of sample()'s payee at y 30, so nothing is refused.
    EXPECT_EQ(copyTexts(sample(), u"Cento e Quinze Escudos"_s, room(185, 80)).size(), 6);
}

TEST(Cheque, RefusesFiguresPlaceDateOrPayeeThatThePageWouldCut)
{
    // 2.1167 mm, one Courier character, used to put the figures' edges exactly on the page's
    // edges.
    const double perChar = 6 * 25.4 / 72;
    const Room room{175, 80, perChar, 4.2};
    // Figures at x 140 end their 14 characters at about 169.6 mm, inside the 175 mm page, before
    // the one change each case makes.
    const auto with = [](auto change) {
        Cheque c = sample();
        c.amountAt = {140, 10};
        change(c);
        return c;
    };
    // Worked edges: figures at 150 end at 179.6 mm, and at y 76 they end at 80.2, past the 80 mm
    // foot; "Porto" from 170 ends at 180.6; the date's 11 characters from 155.5 end at 178.8; the
    // payee's 16 from 150 end at 183.9. Decimal commas, as in "155,5" and "-0,5", are read as
    // numbers.
    const struct {
        const char* what;
        Cheque cheque;
        QString refusal;  // empty: printed
    } cases[] = {
        {"every text inside the page", with([](Cheque&) {}), {}},
        {"figures ending on the right edge", with([&](Cheque& c) { c.amountAt = {175 - 14 * perChar, 10}; }), {}},
        {"figures past the right edge", with([](Cheque& c) { c.amountAt = {150, 10}; }),
         u"O valor em algarismos não cabe no cheque: 1,234.56"_s},
        {"figures right of the page", with([](Cheque& c) { c.amountAt = {200, 10}; }),
         u"O valor em algarismos não cabe no cheque: 1,234.56"_s},
        {"figures below the foot", with([](Cheque& c) { c.amountAt = {100, 76}; }),
         u"O valor em algarismos não cabe no cheque: 1,234.56"_s},
        {"place past the right edge", with([](Cheque& c) { c.placeAt = {170, 40}; }),
         u"O local de emissão não cabe no cheque: Porto"_s},
        {"place below the foot", with([](Cheque& c) { c.placeAt = {100, 78}; }),
         u"O local de emissão não cabe no cheque: Porto"_s},
        {"no place prints nothing anywhere", with([](Cheque& c) {
             // With no place text, a position far outside the page is not refused and the copy
             // still holds six texts.
             c.place.clear();
             c.placeAt = {500, 500};
         }),
         {}},
        {"date past the right edge", with([](Cheque& c) { c.dateX = u"155,5"_s; }),
         u"A data não cabe no cheque: 5   3  2024"_s},
        {"date below the foot", with([](Cheque& c) { c.dateY = u"80"_s; }),
         u"A data não cabe no cheque: 5   3  2024"_s},
        {"payee past the right edge", with([](Cheque& c) { c.payeeAt = {150, 50}; }),
         u"O beneficiário não cabe no cheque: Farmácia Central"_s},
        // The figures' leading blanks may lie off the page, their digits not.
        {"figures' blanks left of the page", with([&](Cheque& c) { c.amountAt = {-6 * perChar, 10}; }), {}},
        {"figures starting left of the page", with([](Cheque& c) { c.amountAt = {-20, 10}; }),
         u"O valor em algarismos não cabe no cheque: 1,234.56"_s},
        {"figures above the page", with([](Cheque& c) { c.amountAt = {140, -1}; }),
         u"O valor em algarismos não cabe no cheque: 1,234.56"_s},
        {"place on the left and top edges", with([](Cheque& c) { c.placeAt = {0, 0}; }), {}},
        {"place left of the page", with([](Cheque& c) { c.placeAt = {-0.5, 40}; }),
         u"O local de emissão não cabe no cheque: Porto"_s},
        {"date left of the page", with([](Cheque& c) { c.dateX = u"-3"_s; }),
         u"A data não cabe no cheque: 5   3  2024"_s},
        {"date above the page", with([](Cheque& c) { c.dateY = u"-0,5"_s; }),
         u"A data não cabe no cheque: 5   3  2024"_s},
        {"date far left of the page", with([](Cheque& c) { c.dateX = u"-1e308"_s; }),
         u"A data não cabe no cheque: 5   3  2024"_s},
        {"payee above the page", with([](Cheque& c) { c.payeeAt = {25, -4}; }),
         u"O beneficiário não cabe no cheque: Farmácia Central"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // "Dez Escudos" fits on one line from (25, 20), so only the text each case moves can
            // be refused.
            const QList<PlacedText> texts = copyTexts(c.cheque, u"Dez Escudos"_s, room);
            EXPECT_TRUE(c.refusal.isEmpty()) << "printed cut";
            EXPECT_EQ(texts.size(), 6);
        } catch (const lv::RaisedError& e) {
            EXPECT_EQ(e.number(), 5);
            EXPECT_EQ(e.description(), c.refusal);
        }
    }
}

TEST(Cheque, WordsTheAmountInTheCompanysDefaultCurrency)
{
    // ParametrosGerais() is shared state; it is copied here and written back after the loop so
    // that later tests see the values they had.
    const ParametrosGeraisValues saved = ParametrosGerais();
    const struct {
        const char* def;
        const char* euro;
        QString words;
    } cases[] = {
        {"EUR", "EUR", u"Mil Duzentos e Trinta e Quatro Euros e Cinquenta e Seis Cêntimos"_s},
        {"PTE", "EUR", u"Mil Duzentos e Trinta e Quatro Escudos e Cinquenta e Seis Centavos"_s},
        {"", "EUR", u"Mil Duzentos e Trinta e Quatro Escudos e Cinquenta e Seis Centavos"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.def);
        // With the euro code "EUR", a default of "EUR" gives Euros and Cêntimos, while "PTE" and
        // an empty default both give Escudos and Centavos.
        ParametrosGerais().gstrCambioDef = QString::fromLatin1(c.def);
        ParametrosGerais().gstrCambioEuro = QString::fromLatin1(c.euro);
        EXPECT_EQ(amountInWords(*lv::Money::parse(u"1234.56")), c.words);
    }
    ParametrosGerais() = saved;
}

TEST(Cheque, RaisesForADateOrPositionItCannotRead)
{
    const Room room{185, 80, 6 * 25.4 / 72, 4.2};
    const struct {
        QString date, x, y;
    } cases[] = {
        {u"31-02-2024"_s, u"130"_s, u"40"_s}, {u"amanhã"_s, u"130"_s, u"40"_s},
        {u"05-03-2024"_s, u"cento"_s, u"40"_s},
        // Numbers to the reader, but no place on a page.
        {u"05-03-2024"_s, u"nan"_s, u"40"_s}, {u"05-03-2024"_s, u"130"_s, u"NaN"_s},
        {u"05-03-2024"_s, u"inf"_s, u"40"_s}, {u"05-03-2024"_s, u"-inf"_s, u"40"_s},
        {u"05-03-2024"_s, u"130"_s, u"inf"_s}, {u"05-03-2024"_s, u"130"_s, u"-INF"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.date + u' ' + c.x + u' ' + c.y).toStdString());
        Cheque cheque = sample();
        cheque.date = c.date;
        cheque.dateX = c.x;
        cheque.dateY = c.y;
        // Each case runs without a Room and with one, so error 13 comes from reading the date or
        // position, not from the page checks.
        for (const std::optional<Room>& r : {std::optional<Room>(), std::optional<Room>(room)}) {
            try {
                copyTexts(cheque, u"dez euros"_s, r);
                ADD_FAILURE() << "laid out";
            } catch (const lv::RaisedError& e) {
                // The description is printed on failure to show which reading was refused.
                EXPECT_EQ(e.number(), 13) << e.description().toStdString();
            }
        }
    }
}

// Keeps each text and each page break in call order, so a test can compare the whole sequence.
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
        // Every copy is followed by "<page>" when there are two, the last included; one copy gets
        // none, and zero copies print nothing.
        printCopies(canvas, texts, c.copies);
        EXPECT_EQ(canvas.events, c.events);
    }
}

} // namespace
