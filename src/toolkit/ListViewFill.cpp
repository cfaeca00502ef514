#include "toolkit/ListViewFill.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/DateText.h"
#include "toolkit/Decimal.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/RaisedError.h"
#include "toolkit/Separators.h"
#include "toolkit/TextTools.h"

#include <QDate>
#include <QSqlRecord>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

using namespace Qt::StringLiterals;

namespace lv::listview {
namespace {

// The hidden form of an amount: 16 whole places (the money type's largest
// magnitude has 15 digits, the sixteenth takes a negative's "-"), the point
// and four decimals.
constexpr int kSortTextWidth = 21;

// How the filler writes a column from the second on.
enum class CellKind {
    Empty,       // no tag
    Plain,       // no key: the field as text
    Value,       // key beginning with VALOR: money text, twin gets the sort text
    Date,        // key beginning with DATA: dd-mm-yyyy, twin gets the field's text
    NotWritten,  // hidden twins (written with their column) and other keys
};

struct ColumnPlan {
    CellKind kind = CellKind::Empty;
    int field = -1;  // index in the result, -1 when it has none
    int twin = -1;   // hidden sort column, -1 when none carries the key
};

bool keyBeginsWith(const QString& key, qsizetype length, const QString& word)
{
    return text::trimBlanks(QStringView(key).left(length)).toUpper() == word;
}

CellKind kindOf(const ColumnHeader& column)
{
    if (text::trimBlanks(column.Tag).isEmpty())
        return CellKind::Empty;
    if (text::trimBlanks(column.Key).isEmpty())
        return CellKind::Plain;
    if (column.Key.endsWith(u"Especial_Order"_s))
        return CellKind::NotWritten;
    if (keyBeginsWith(column.Key, 5, u"VALOR"_s))
        return CellKind::Value;
    if (keyBeginsWith(column.Key, 4, u"DATA"_s))
        return CellKind::Date;
    return CellKind::NotWritten;
}

int twinOf(const ListViewModel& list, const QString& key)
{
    for (int c = 0; c < list.columnHeaderCount(); ++c) {
        if (QString::compare(list.columnHeader(c).Text, key, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

RaisedError fieldNotFound()
{
    return RaisedError(3265, u"Não foi possível localizar o item na colecção correspondente ao nome ou ordinal pedido."_s);
}

QString fieldText(const db::Recordset& records, const ColumnPlan& plan)
{
    if (plan.field < 0)
        throw fieldNotFound();
    const QVariant value = records.value(plan.field);
    return value.isNull() ? QString() : value.toString();
}

// The money value of a field without the general reader's texts, for
// integers and for floating values of at most four decimals: the same value
// it would read.
std::optional<Money> directMoney(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        qint64 units = 0;
        if (qMulOverflow(value.toLongLong(), Money::UnitsPerWhole, &units))
            return std::nullopt;
        return Money::fromUnits(units);
    }
    case QMetaType::Double: {
        // The shortest digits that give the double back, as the general
        // reader takes them.
        char digits[32];
        const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value.toDouble());
        if (error != std::errc())
            return std::nullopt;
        const char* p = digits;
        const bool negative = *p == '-';
        if (negative)
            ++p;
        std::uint64_t units = 0;
        int wholeDigits = 0;
        for (; p != end && *p >= '0' && *p <= '9'; ++p) {
            if (++wholeDigits > 14)
                return std::nullopt;
            units = units * 10 + std::uint64_t(*p - '0');
        }
        int decimals = 0;
        if (p != end && *p == '.') {
            for (++p; p != end && *p >= '0' && *p <= '9'; ++p) {
                if (++decimals > Money::Decimals)
                    return std::nullopt;
                units = units * 10 + std::uint64_t(*p - '0');
            }
        }
        if (p != end || wholeDigits + decimals == 0)
            return std::nullopt;  // an exponent, or no digit at all
        for (; decimals < Money::Decimals; ++decimals)
            units *= 10;
        const auto signedUnits = static_cast<qint64>(units);
        return Money::fromUnits(negative ? -signedUnits : signedUnits);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

Money moneyOfField(const QVariant& value)
{
    if (const std::optional<Money> direct = directMoney(value))
        return *direct;
    const std::optional<Decimal> number = decimal::fromVariant(value);
    if (!number)
        throw RaisedError::typeMismatch();
    const std::optional<Money> money = decimal::roundHalfEvenToMoney(*number);
    if (!money)
        throw RaisedError::overflow();
    return *money;
}

QString shownValueText(Money value, qint32 decimals)
{
    // What QDiv.FDNum gives for the value and the decimals alone (default
    // separators, an 18-character field), blanks trimmed, written without
    // its intermediate texts.
    decimals = std::clamp(decimals, 0, 6);
    const int kept = std::min(decimals, Money::Decimals);
    std::uint64_t divisor = 1;
    for (int i = kept; i < Money::Decimals; ++i)
        divisor *= 10;
    std::uint64_t scaled = value.magnitude() / divisor;
    if (divisor > 1 && (value.magnitude() % divisor) * 2 >= divisor)
        ++scaled;  // half away from zero
    std::uint64_t unit = 1;
    for (int i = 0; i < kept; ++i)
        unit *= 10;

    QString text;
    text.reserve(32);
    if (value.isNegative() && scaled != 0)
        text += u'-';
    const QString whole = QString::number(scaled / unit);
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += gstrSepMilhares;
        text += whole.at(i);
    }
    text += gstrSepDecimal.isEmpty() ? u"."_s : gstrSepDecimal;
    if (kept > 0)
        text += QString::number(scaled % unit).rightJustified(kept, u'0');
    for (int i = kept; i < decimals; ++i)
        text += u'0';
    constexpr qsizetype kFieldWidth = 18;
    if (text.size() > kFieldWidth)
        text.truncate(kFieldWidth);  // the field keeps the text's start
    if (text.startsWith(u' ') || text.endsWith(u' '))
        return text::trimBlanks(text);
    return text;
}

QString shownDateText(const QString& stored)
{
    // The stored form "yyyy-mm-dd" directly; any other text through the
    // general date reader.
    if (stored.size() == 10 && stored.at(4) == u'-' && stored.at(7) == u'-') {
        int digits[10] = {};
        bool allDigits = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            const char16_t c = stored.at(i).unicode();
            allDigits = allDigits && c >= u'0' && c <= u'9';
            digits[i] = c - u'0';
        }
        const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
        const int month = digits[5] * 10 + digits[6];
        const int day = digits[8] * 10 + digits[9];
        if (allDigits && year >= 1 && QDate::isValid(year, month, day)) {
            const QChar* s = stored.constData();
            const QChar shown[10] = {s[8], s[9], u'-', s[5], s[6], u'-', s[0], s[1], s[2], s[3]};
            return QString(shown, 10);
        }
    }
    return dates::toShown(stored);
}

FillMode fillModeOf(const QString& strAcciones)
{
    if (strAcciones.isEmpty())
        return FillMode::Reload;
    if (strAcciones.compare(u"A"_s, Qt::CaseInsensitive) == 0)
        return FillMode::Update;
    if (strAcciones.compare(u"N"_s, Qt::CaseInsensitive) == 0)
        return FillMode::New;
    return FillMode::Append;
}

QString sortableValueText(Money value)
{
    // Written digit by digit, last first: the filler writes one per row.
    constexpr int kWholeWidth = kSortTextWidth - Money::Decimals - 1;
    const auto perWhole = static_cast<std::uint64_t>(Money::UnitsPerWhole);
    std::uint64_t whole = value.magnitude() / perWhole;
    std::uint64_t fraction = value.magnitude() % perWhole;

    char16_t reversed[32];
    int n = 0;
    for (int i = 0; i < Money::Decimals; ++i, fraction /= 10)
        reversed[n++] = char16_t(u'0' + fraction % 10);
    reversed[n++] = u'.';
    const bool negative = value.isNegative();
    // A negative amount: its whole digits to one place fewer, every digit
    // complemented so that nearer zero sorts later, and "-" in front.
    const int minWhole = negative ? kWholeWidth - 1 : 0;
    for (int digits = 0; whole != 0 || digits < minWhole; ++digits, whole /= 10)
        reversed[n++] = char16_t(u'0' + whole % 10);
    if (negative) {
        for (int i = 0; i < n; ++i) {
            if (reversed[i] != u'.')
                reversed[i] = char16_t(u'9' - (reversed[i] - u'0'));
        }
        reversed[n++] = u'-';
    }
    while (n < kSortTextWidth)
        reversed[n++] = u'0';
    QString text(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        text[i] = QChar(reversed[n - 1 - i]);
    return text;
}

bool hasConnectionText(const db::Connection& connection)
{
    return !text::trimBlanks(connection.target().server).isEmpty()
           || !text::trimBlanks(connection.target().database).isEmpty();
}

namespace {

// Writes the columns from the second on into `cells`; a value or date column
// writes its twin in the same turn.
void writeColumns(const db::Recordset& records, const std::vector<ColumnPlan>& plans, std::vector<QString>& cells,
                  qint32 moneyDecimals)
{
    for (std::size_t c = 1; c < plans.size(); ++c) {
        const ColumnPlan& plan = plans[c];
        switch (plan.kind) {
        case CellKind::Empty:
            cells[c].clear();
            break;
        case CellKind::Plain:
            cells[c] = fieldText(records, plan);
            break;
        case CellKind::Value: {
            if (plan.field < 0)
                throw fieldNotFound();
            const QVariant value = records.value(plan.field);
            if (value.isNull()) {
                cells[c].clear();
                if (plan.twin >= 0)
                    cells[static_cast<std::size_t>(plan.twin)].clear();
                break;
            }
            const Money money = moneyOfField(value);
            cells[c] = shownValueText(money, moneyDecimals);
            if (plan.twin >= 0)
                cells[static_cast<std::size_t>(plan.twin)] = sortableValueText(money);
            break;
        }
        case CellKind::Date: {
            const QString stored = fieldText(records, plan);
            cells[c] = shownDateText(stored);
            if (plan.twin >= 0)
                cells[static_cast<std::size_t>(plan.twin)] = stored;
            break;
        }
        case CellKind::NotWritten:
            break;
        }
    }
}

void raiseReadFailure(const db::Recordset& records)
{
    if (records.failed())
        throw RaisedError(records.error().number, records.error().description);
}

} // namespace

void fillRows(ListViewModel& list, db::Recordset& records, FillMode mode, bool checkRows, qint32 moneyDecimals)
{
    raiseReadFailure(records);
    if (records.isEmpty() || records.eof())
        return;
    const int columns = list.columnHeaderCount();
    if (columns == 0)
        throw RaisedError(35600, u"Índice fora dos limites"_s);

    const QSqlRecord fields = records.record();
    std::vector<ColumnPlan> plans(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const ColumnHeader& header = list.columnHeader(c);
        ColumnPlan& plan = plans[static_cast<std::size_t>(c)];
        plan.kind = c == 0 ? CellKind::Plain : kindOf(header);
        if (plan.kind != CellKind::Empty)
            plan.field = fields.indexOf(header.Tag);
        if (plan.kind == CellKind::Value || plan.kind == CellKind::Date)
            plan.twin = twinOf(list, header.Key);
    }

    ListViewModel::AppendBatch batch(list);
    std::vector<QString> cells(static_cast<std::size_t>(columns));
    for (; !records.eof(); records.moveNext()) {
        int row = -1;
        if (mode == FillMode::Update) {
            row = list.selectedRow();
            if (row < 0)
                throw RaisedError(91, u"Variável de objecto ou variável do bloco With não definida"_s);
            for (int c = 0; c < columns; ++c)
                cells[static_cast<std::size_t>(c)] = list.text(row, c);
        } else {
            cells[0] = fieldText(records, plans[0]);
            for (std::size_t c = 1; c < cells.size(); ++c)
                cells[c].clear();
        }

        try {
            writeColumns(records, plans, cells, moneyDecimals);
        } catch (...) {
            // What was written of this row before the failure stays, as it
            // would have cell by cell.
            if (mode == FillMode::Update)
                list.setTexts(row, cells);
            else
                list.addItem(cells);
            throw;
        }

        if (mode == FillMode::Update) {
            list.setTexts(row, cells);
        } else {
            row = list.addItem(cells);
            if (mode == FillMode::New) {
                list.setSelectedRow(row);
                list.ensureVisible(row);
            }
        }
        if (checkRows)
            list.setChecked(row, true);
    }
    // A list cut short must not pass for the whole result.
    raiseReadFailure(records);
}

} // namespace lv::listview
