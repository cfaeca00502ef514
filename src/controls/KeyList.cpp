/*
 * Splits the key/description list string into entries, finds entries by key, and supplies the
 * fixed items, the item choice and today's values for the month and weekday combos. parse keeps
 * one entry per ';' so positions line up with the list. descriptionOf scans the list text directly
 * through the text helper's split at ';'.
 */
#include "controls/KeyList.h"

#include "platform/Clock.h"
#include "toolkit/DateText.h"
#include "toolkit/TextTools.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace lv::controls::keylist {

QList<Entry> parse(const QString& list)
{
    const QString text = list.left(kMaxListLength);
    QList<Entry> entries;
    qsizetype start = 0;
    // Each round takes the text from start up to the next ';'. When no ';' is left the loop stops,
    // so "01:A;02" gives one entry.
    for (qsizetype end = text.indexOf(u';'); end >= 0; end = text.indexOf(u';', start)) {
        const QStringView piece = QStringView(text).mid(start, end - start);
        // Only the first ':' splits, so "01:a:b" has key "01" and description "a:b".
        const qsizetype colon = piece.indexOf(u':');
        if (colon < 0)
            entries.append(Entry{});
        else
            entries.append(Entry{piece.left(colon).toString(), piece.mid(colon + 1).toString()});
        start = end + 1;
    }
    return entries;
}

std::optional<int> findKey(const QList<Entry>& entries, const QString& key)
{
    for (int i = 0; i < entries.size(); ++i) {
        // With repeated keys, only the first position is ever returned.
        if (entries.at(i).key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

QString descriptionOf(const QString& list, const QString& key)
{
    const QString prefix = key + u':';
    for (const QVariant& piece : text::splitTrimmed(list, u";"_s)) {
        const QString entry = piece.toString();
        if (entry.startsWith(prefix, Qt::CaseSensitive))
            return text::trimBlanks(QStringView(entry).mid(prefix.size(), 200));
    }
    return {};
}

} // namespace lv::controls::keylist

namespace lv::controls::named {

QStringList monthNames()
{
    QStringList names;
    // A month the date helper has no name for gives an empty item, which keeps twelve items in
    // order.
    for (int month = 1; month <= 12; ++month)
        names.append(dates::monthName(month, true).value_or(QString()));
    return names;
}

QStringList weekdayNames()
{
    return {u"Domingo"_s,      u"Segunda-Feira"_s, u"Terça-Feira"_s, u"Quarta-Feira"_s,
            u"Quinta-Feira"_s, u"Sexta-Feira"_s,   u"Sábado"_s};
}

namespace {

std::optional<double> numberOf(const QVariant& value)
{
    bool ok = false;
    double number = 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // The C locale is tried first so "2.5" always reads; the user's locale then gives a text
        // like "2,5" its chance.
        number = QLocale::c().toDouble(text, &ok);
        if (!ok)
            number = QLocale().toDouble(text, &ok);
    } else if (value.isValid() && value.canConvert<double>()) {
        number = value.toDouble(&ok);
    }
    // NaN and infinities count as no number and so choose the first item.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

int itemForNumber(const QVariant& value, int count)
{
    double number = numberOf(value).value_or(0);
    // Numbers out of range fall to 0: with count 12, 13 chooses item 0 while 12 chooses item 11.
    if (number < 0 || number > count)
        number = 0;
    // Numbers below 1, such as 0.4, choose item 0 rather than being rounded.
    if (number - 1 < 0)
        return 0;
    // 3.5 gives 2.5, which rounds to 2, the third item; 2.5 gives 1.5, which rounds to 2 as well.
    return int(std::nearbyint(number - 1)); // the default rounding is half to even
}

int currentMonth() { return clock::today().month(); }

int currentWeekday()
{
    // Sunday gives 7 % 7 + 1 = 1, Monday 1 % 7 + 1 = 2, Saturday 6 + 1 = 7.
    return clock::today().dayOfWeek() % 7 + 1; // Qt counts Monday = 1 .. Sunday = 7
}

} // namespace lv::controls::named
