#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The key/description list string of the key/description combo:
// "01:Lisboa;02:Porto;" holds the keys 01 and 02 with their descriptions.
//
// Rules (there is no quoting): every entry ends with ";" and text after the
// last ";" belongs to no entry; the key is the text before an entry's first
// ":" and the description the rest, which may hold ":"; blanks belong to both
// parts; keys may be empty and may repeat. Where the string breaks its own
// form the result is empty, never an error: a string without ";" holds no
// entry, an entry without ":" has an empty key and an empty description (it
// keeps its place, so positions still follow the ";"), and only the first
// kMaxListLength characters count (the rest would overflow 16-bit counts).
namespace lv::controls::keylist {

inline constexpr int kMaxListLength = 32767;

struct Entry {
    QString key;
    QString description;
    friend bool operator==(const Entry&, const Entry&) = default;
};

QList<Entry> parse(const QString& list);

// The position of the first entry whose key equals `key` without regard to
// case; nullopt when none does.
std::optional<int> findKey(const QList<Entry>& entries, const QString& key);

// The description of `key` in a list string: the first entry that begins with
// the key and ":" (letter case counts), blanks trimmed, at most 200
// characters; empty when no entry begins so. A bare prefix never matches:
// key "1" does not find "10:Dez".
QString descriptionOf(const QString& list, const QString& key);

} // namespace lv::controls::keylist

namespace lv::controls {

// The public members of the key/description combo that code without widgets
// (its loaders) works through.
class KeyListCombo {
public:
    virtual QString Lista() const = 0;
    virtual void setLista(QString vNewValue) = 0;
    virtual QString Chave() const = 0;
    virtual void Refresh() = 0;

protected:
    ~KeyListCombo() = default;
};

} // namespace lv::controls

// The fixed items of the month and weekday combos, numbered from 1.
namespace lv::controls::named {

QStringList monthNames();   // "Janeiro" .. "Dezembro"
QStringList weekdayNames(); // "Domingo" .. "Sábado"

// The item (counted from 0) that a written number chooses among `count`
// items: a number or a text that reads as one, 1 .. count, its position
// rounded half to even; anything else chooses the first item.
int itemForNumber(const QVariant& value, int count);

// Today's month 1 .. 12, and weekday with Sunday = 1 .. Saturday = 7.
int currentMonth();
int currentWeekday();

} // namespace lv::controls::named
