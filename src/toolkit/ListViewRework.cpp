/*
 * Rebuilds a list's hidden sort texts from the texts it shows. A caller takes the keyed columns
 * once with columnKeys and hands them to reworkRow for each row. For each DATA_ or VALOR_ key,
 * reworkRow reads the first column carrying that key and turns its text into an ISO date or the
 * sortableValueText form. It then writes the result into every column from there on whose caption
 * equals the key. withSixDecimals pads number texts on its own.
 */
#include "toolkit/ListViewRework.h"

#include "toolkit/DateText.h"
#include "toolkit/ListViewFill.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/MainMod.h"
#include "toolkit/TextTools.h"

using namespace Qt::StringLiterals;

namespace lv::listview {
namespace {

constexpr std::size_t kMaxKeys = 100;

// Letter case counts, so a key "data_x" is not a date key.
bool beginsWith(const QString& key, const QString& word)
{
    return key.startsWith(word, Qt::CaseSensitive);
}

} // namespace

bool hasDateOrValueKey(const ListViewModel& list)
{
    for (int c = 0; c < list.columnHeaderCount(); ++c) {
        const QString& key = list.columnHeader(c).Key;
        if (beginsWith(key, u"DATA"_s) || beginsWith(key, u"VALOR"_s))
            return true;
    }
    return false;
}

std::vector<QString> columnKeys(const ListViewModel& list)
{
    std::vector<QString> keys;
    // Keyed columns past the hundredth are never reworked.
    for (int c = 0; c < list.columnHeaderCount() && keys.size() < kMaxKeys; ++c) {
        if (!list.columnHeader(c).Key.isEmpty())
            keys.push_back(list.columnHeader(c).Key);
    }
    return keys;
}

void reworkRow(ListViewModel& list, int row, const std::vector<QString>& keys)
{
    const int columns = list.columnHeaderCount();
    for (const QString& key : keys) {
        const bool date = beginsWith(key, u"DATA_"_s);
        const bool value = beginsWith(key, u"VALOR_"_s);
        if (!date && !value)
            continue;
        int first = 0;
        // The keys may come from an earlier columnKeys call, so a key no longer held by any column
        // is skipped.
        while (first < columns && list.columnHeader(first).Key != key)
            ++first;
        if (first == columns)
            continue;
        const QString shown = list.text(row, first);
        QString hidden;
        if (date) {
            const std::optional<QDate> day = dates::readDate(shown);
            if (!day)
                continue;
            // The year comes first, so text order is date order.
            hidden = day->toString(u"yyyy-MM-dd"_s);
        } else {
            hidden = sortableValueText(MainMod::TextoParaMoeda(shown, u","_s, u"."_s));
        }
        for (int c = first; c < columns; ++c) {
            if (QString::compare(list.columnHeader(c).Text, key, Qt::CaseInsensitive) == 0)
                list.setText(row, c, hidden);
        }
    }
}

QString withSixDecimals(const QString& number, const QString& defaultSeparator)
{
    qsizetype last = number.size() - 1;
    while (last >= 0 && number.at(last) >= u'0' && number.at(last) <= u'9')
        --last;
    if (last < 0) {
        // A whole number: with a blank default it would take six zeros
        // without a point and read a million times larger.
        const QString separator = text::trimBlanks(defaultSeparator).isEmpty() ? u"."_s : defaultSeparator;
        return number + separator + u"000000"_s;
    }
    // For "12,5" the last non-digit is at index 2, leaving one decimal, so five zeros give
    // "12,500000". Texts with six or more decimals stay as they are.
    const qsizetype decimals = number.size() - 1 - last;
    return decimals >= 6 ? number : number + QString(6 - decimals, u'0');
}

} // namespace lv::listview
