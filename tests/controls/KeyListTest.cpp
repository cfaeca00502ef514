/*
 * Tests the key list functions and the named month and weekday helpers. keylist::parse splits a
 * "key:description;" string into Entry pairs, and findKey searches those pairs ignoring letter
 * case. descriptionOf looks a key up in the raw string and follows its own rules for trimming and
 * letter case. The named functions give the Portuguese names, turn a number into an item index,
 * and read the current month and weekday from the test clock.
 */
#include "controls/KeyList.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using lv::controls::keylist::Entry;
namespace keylist = lv::controls::keylist;
namespace named = lv::controls::named;

TEST(KeyListString, SplitsEntriesAtSemicolonsAndKeysAtTheFirstColon)
{
    // Only text closed by ";" forms an entry. Each entry splits at its first colon, so later
    // colons stay in the description and blanks are kept, and a piece without a colon still takes
    // its place as an empty Entry.
    const struct {
        QString list;
        QList<Entry> entries;
    } cases[] = {
        {u"01:Lisboa;02:Porto;"_s, {{u"01"_s, u"Lisboa"_s}, {u"02"_s, u"Porto"_s}}},
        {u"01:Lisboa;02:Porto;03:Faro"_s, {{u"01"_s, u"Lisboa"_s}, {u"02"_s, u"Porto"_s}}}, // no final ";"
        {u"9:Rua: 5 de Outubro;"_s, {{u"9"_s, u"Rua: 5 de Outubro"_s}}},
        {u" A : Évora ;:sem chave;vazia:;"_s, {{u" A "_s, u" Évora "_s}, {{}, u"sem chave"_s}, {u"vazia"_s, {}}}},
        {u"01:Lisboa;01:Lisboa (outra);"_s, {{u"01"_s, u"Lisboa"_s}, {u"01"_s, u"Lisboa (outra)"_s}}},
        {u"Lisboa"_s, {}},                                             // no ";": no entry
        {u"sem dois pontos;02:Porto;"_s, {{}, {u"02"_s, u"Porto"_s}}}, // keeps its place, empty
        {u";;"_s, {{}, {}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        EXPECT_EQ(keylist::parse(c.list), c.entries);
    }
}

TEST(KeyListString, OnlyTheFirst32767CharactersCount)
{
    // Each entry is 2 + 97 + 1 = 100 characters, so 400 entries make 40000. Only the first 32767
    // are read: they hold 327 whole entries, and the 328th is cut at 32767, before it reaches its
    // ";".
    const QString entry = u"k:"_s + QString(97, u'x') + u';'; // 100 characters
    QString list;
    for (int i = 0; i < 400; ++i)
        list += entry;
    EXPECT_EQ(keylist::parse(list).size(), 327); // the 328th entry is cut before its ";"
}

TEST(KeyListString, FindsTheFirstEntryOfAKeyWithoutRegardToCase)
{
    const QList<Entry> entries = keylist::parse(u"01:Lisboa;AB:Aveiro;01:Outra;ç:Cê;"_s);
    // findKey returns the index of the first match, ignoring case even for ç, and gives nullopt
    // when nothing matches, even for an empty list; "1" does not match "01".
    EXPECT_EQ(keylist::findKey(entries, u"ab"_s), 1);
    EXPECT_EQ(keylist::findKey(entries, u"01"_s), 0);
    EXPECT_EQ(keylist::findKey(entries, u"Ç"_s), 3);
    EXPECT_EQ(keylist::findKey(entries, u"1"_s), std::nullopt);
    EXPECT_EQ(keylist::findKey({}, u""_s), std::nullopt);
}

TEST(KeyListString, DescriptionOfAKeyNeedsTheKeyAndItsColon)
{
    const QString longText = QString(250, u'd');
    // descriptionOf works on the raw string. The key must be followed at once by its colon, letter
    // case must match, the description is trimmed, and the result is cut to 200 characters, as the
    // 250 d's show.
    const struct {
        QString list;
        QString key;
        QString description;
    } cases[] = {
        {u"01:Lisboa;02:Porto;"_s, u"02"_s, u"Porto"_s},
        {u"1:Um;10:Dez;"_s, u"1"_s, u"Um"_s},
        {u"10:Dez;1:Um;"_s, u"1"_s, u"Um"_s}, // a bare prefix never matches
        {u"1:Um;10:Dez;"_s, u"10"_s, u"Dez"_s},
        {u"ab:Aveiro;"_s, u"AB"_s, {}},     // letter case counts here
        {u" 03 :  Faro  ;"_s, u"03"_s, {}}, // pieces are trimmed, the key keeps its blank
        {u"03:  Faro  ;"_s, u"03"_s, u"Faro"_s},
        {u"9:Rua: 5 de Outubro;"_s, u"9"_s, u"Rua: 5 de Outubro"_s},
        {u"1:"_s + longText + u';', u"1"_s, QString(200, u'd')},
        {u"01:Lisboa;"_s, u"99"_s, {}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.list.left(40) + u" / "_s + c.key).toStdString());
        EXPECT_EQ(keylist::descriptionOf(c.list, c.key), c.description);
    }
}

TEST(NamedNumbers, ItemsAreThePortugueseNamesInOrder)
{
    EXPECT_EQ(named::monthNames(),
              (QStringList{u"Janeiro"_s, u"Fevereiro"_s, u"Março"_s, u"Abril"_s, u"Maio"_s, u"Junho"_s, u"Julho"_s,
                           u"Agosto"_s, u"Setembro"_s, u"Outubro"_s, u"Novembro"_s, u"Dezembro"_s}));
    EXPECT_EQ(named::weekdayNames(), (QStringList{u"Domingo"_s, u"Segunda-Feira"_s, u"Terça-Feira"_s, u"Quarta-Feira"_s,
                                                  u"Quinta-Feira"_s, u"Sexta-Feira"_s, u"Sábado"_s}));
}

TEST(NamedNumbers, AWrittenNumberChoosesItsItemAndAnythingElseTheFirst)
{
    // Position is the number minus one, rounded half to even. Anything outside 1..count, or not
    // numeric, gives 0; "3" and " 3 " are read as numbers, but "Março" is not. The value 12.4 is
    // over the count of 12 and gives 0, even though 11.4 would round to 11.
    const struct {
        QVariant value;
        int count;
        int item;
    } cases[] = {
        {12, 12, 11},        {1, 12, 0},      {7, 7, 6},         {8, 7, 0},
        {0, 12, 0},          {-3, 12, 0},     {13, 12, 0},       {QVariant(), 12, 0},
        {u"Março"_s, 12, 0}, {u"3"_s, 12, 2}, {u" 3 "_s, 12, 2}, {2.5, 12, 2}, // position 1.5 rounds to the even 2
        {1.5, 12, 0},                                                          // position 0.5 rounds to the even 0
        {3.5, 12, 2},                                                          // position 2.5 rounds to the even 2
        {12.4, 12, 0},       {11.6, 12, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(named::itemForNumber(c.value, c.count), c.item);
    }
}

TEST(NamedNumbers, TodayGivesTheMonthAndTheWeekdayFromSunday)
{
    // Weekdays count from 1 for Sunday, so Monday the 14th is 2 and Saturday is 7; each case sets
    // the test clock for its own scope.
    const struct {
        QDate date;
        int month;
        int weekday;
    } cases[] = {
        {QDate(2026, 12, 13), 12, 1}, // a Sunday
        {QDate(2026, 12, 14), 12, 2},
        {QDate(2026, 1, 3), 1, 7}, // a Saturday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        lv::clock::ScopedTestClock clock(QDateTime(c.date, QTime(10, 0)));
        EXPECT_EQ(named::currentMonth(), c.month);
        EXPECT_EQ(named::currentWeekday(), c.weekday);
    }
}
