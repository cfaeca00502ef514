/*
 * Reads column-definition strings and builds a list's columns from them, then finds the hidden
 * sort column behind a clicked header. readSegments splits the string character by character.
 * addColumns makes a visible header from each segment, and for a DATA or VALOR key it queues a
 * hidden twin added after all visible ones. sortTwinOf later finds that twin by its caption, so
 * the "DATA_" or "VALOR_" prefix joined to the visible caption is what links the two functions.
 * removeSortMarks strips ordering marks from captions.
 */
#include "toolkit/ListViewColumns.h"

#include "toolkit/Decimal.h"
#include "toolkit/RaisedError.h"
#include "toolkit/TextTools.h"

#include <array>

using namespace Qt::StringLiterals;

namespace lv::listview {
namespace {

constexpr QStringView kDatePrefix = u"DATA_";
constexpr QStringView kValuePrefix = u"VALOR_";
constexpr QStringView kSortKeySuffix = u"_Especial_Order";

// Both sides are copied and upper-cased before comparing.
bool sameInCapitals(QStringView a, QStringView b)
{
    return a.toString().toUpper() == b.toString().toUpper();
}

} // namespace

std::vector<ColumnSegment> readSegments(QStringView definitions)
{
    std::vector<ColumnSegment> segments;
    ColumnSegment current;
    int field = 0;
    // There is no escaping, so a caption cannot hold "," or "/"; characters of fields past the
    // fifth are ignored.
    auto readChar = [&](QChar c) {
        if (c == u',') {
            ++field;
            return;
        }
        if (c == u'/') {
            segments.push_back(std::move(current));
            current = {};
            field = 0;
            return;
        }
        switch (field) {
        case 0: current.caption += c; break;
        case 1: current.width += c; break;
        // Assigned, not appended: "DC" leaves "C".
        case 2: current.alignment = c; break;
        case 3: current.key += c; break;
        case 4: current.tag += c; break;
        default: break;
        }
    };
    for (QChar c : definitions)
        readChar(c);
    // Empty definitions give one segment with every field empty, and "A//" gives two.
    if (definitions.isEmpty() || definitions.back() != u'/')
        readChar(u'/');
    return segments;
}

ListColumnAlignment alignmentOf(QStringView field)
{
    if (field.isEmpty())
        return ListColumnAlignment::Left;
    // For example "d" and "1" give Right, "c" and "2" give Center, and "E", "0" or anything else
    // give Left.
    switch (field.back().toUpper().unicode()) {
    case u'D':
    case u'1':
        return ListColumnAlignment::Right;
    case u'C':
    case u'2':
        return ListColumnAlignment::Center;
    default:
        return ListColumnAlignment::Left;
    }
}

double widthOf(QStringView field)
{
    const Decimal number = decimal::readLeading(field);
    if (number.negative || number.isZero())
        return 0;
    const QString digits = (number.whole.isEmpty() ? u"0"_s : number.whole)
                           + (number.fraction.isEmpty() ? QString() : u'.' + number.fraction);
    return digits.toDouble();
}

SortColumnKind sortColumnKindOf(const QString& key)
{
    // The key is not trimmed, so " DATA" and "DATA_X" give None.
    const QString upper = key.toUpper();
    if (upper == u"DATA"_s)
        return SortColumnKind::Date;
    if (upper == u"VALOR"_s)
        return SortColumnKind::Value;
    return SortColumnKind::None;
}

// Every list is left with no rows and no columns, in report view with full-row selection and
// manual label editing.
void resetList(ListViewModel& list)
{
    list.clearItems();
    list.clearColumnHeaders();
    list.setLabelEdit(ListLabelEdit::Manual);
    list.setHideSelection(false);
    list.setFullRowSelect(true);
    list.setView(ListViewStyle::Report);
}

void addColumns(ListViewModel& list, QStringView definitions)
{
    // Twins are held back until every visible column is added, so the visible columns keep the
    // segments' order.
    std::vector<ColumnHeader> twins;
    for (const ColumnSegment& segment : readSegments(definitions)) {
        const QString tag = text::trimBlanks(segment.tag);
        QString key;
        // A blank key leaves the column's key empty; a non-blank key that is neither DATA nor
        // VALOR still gets a key, but no twin.
        if (!text::trimBlanks(segment.key).isEmpty()) {
            const SortColumnKind kind = sortColumnKindOf(segment.key);
            if (kind != SortColumnKind::None) {
                // The 41st date or value column raises before its own header is added.
                if (static_cast<int>(twins.size()) >= kMaxSortColumns)
                    throw RaisedError::subscriptOutOfRange();
                ColumnHeader twin;
                // For example caption "Emissao" with key "data" gives a twin with text
                // "DATA_Emissao" and key "DATA_Emissao_Especial_Order".
                twin.Text = (kind == SortColumnKind::Date ? kDatePrefix : kValuePrefix).toString() + segment.caption;
                twin.Tag = tag;
                twin.Key = twin.Text + kSortKeySuffix.toString();
                twins.push_back(std::move(twin));
            }
            // The key keeps the case it was written in, as "data_Emissao"; sortTwinOf upper-cases
            // it before testing the prefix.
            key = segment.key + u'_' + segment.caption;
        }
        list.addColumnHeader({key, segment.caption, widthOf(segment.width), alignmentOf(segment.alignment), tag});
    }
    for (ColumnHeader& twin : twins)
        list.addColumnHeader(std::move(twin));
}

std::optional<int> sortTwinOf(const ListViewModel& list, int column)
{
    if (column < 0 || column >= list.columnHeaderCount())
        return std::nullopt;
    const ColumnHeader& clicked = list.columnHeader(column);
    // For example key "data_Emissao" upper-cases to "DATA_EMISSAO", so the search is for a caption
    // equal to "DATA_Emissao" in capitals.
    const QString key = clicked.Key.toUpper();
    QString twinText;
    if (key.startsWith(kDatePrefix))
        twinText = kDatePrefix.toString() + clicked.Text;
    else if (key.startsWith(kValuePrefix))
        twinText = kValuePrefix.toString() + clicked.Text;
    else
        return std::nullopt;
    // The first caption that matches wins.
    for (int c = 0; c < list.columnHeaderCount(); ++c) {
        if (sameInCapitals(list.columnHeader(c).Text, twinText))
            return c;
    }
    return std::nullopt;
}

void removeSortMarks(ListViewModel& list)
{
    // At most one mark is removed per caption, because the inner loop stops at the first match.
    static const std::array<QString, 2> marks = {u"(Des.)"_s, u"(Asc.)"_s};
    for (int c = 0; c < list.columnHeaderCount(); ++c) {
        const QString& caption = list.columnHeader(c).Text;
        for (const QString& mark : marks) {
            if (caption.endsWith(mark)) {
                // For example "Nome (Asc.)" becomes "Nome".
                list.setColumnText(c, text::trimBlanks(QStringView(caption).chopped(mark.size())));
                break;
            }
        }
    }
}

} // namespace lv::listview
