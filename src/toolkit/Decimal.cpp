/*
 * Holds numbers as sign, whole digits and fraction digits, so that reading, rounding, comparing
 * and writing them stays exact. Several readers of different strictness fill a Decimal:
 * leading-number, whole-text, plain server form and thousands-grouped box input. Rounding turns it
 * into a Money or a 64-bit integer, and writeFixed and writePlain produce text. Decimal::isZero
 * and isWhole feed the sign and fraction tests that the other routines rely on. All of the
 * arithmetic works on digit strings, with explicit overflow checks wherever a machine integer is
 * built.
 */
#include "toolkit/Decimal.h"

#include <QLocale>
#include <QtNumeric>

#include <algorithm>

namespace lv {
namespace {

// Exponents beyond this give numbers far outside any range the program
// holds; clamping them keeps the digit strings small.
constexpr int ExponentLimit = 400;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allZeros(QStringView digits)
{
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == u'0'; });
}

// "000" gives an empty string, which callers treat as zero.
QString stripLeadingZeros(const QString& digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i) == u'0')
        ++i;
    return digits.mid(i);
}

// Moves the point `exponent` places to the right (left when negative).
void shiftPoint(Decimal& value, int exponent)
{
    // The clamp keeps padding to at most 400 zeros. Example: whole "12", fraction "345", exponent
    // 2 joins "12345" and puts the point at 4, giving 1234.5. Exponent -3 puts the point at -1, so
    // one zero is prepended, giving whole "" and fraction "012345".
    exponent = std::clamp(exponent, -ExponentLimit, ExponentLimit);
    QString digits = value.whole + value.fraction;
    qsizetype point = value.whole.size() + exponent;
    if (point > digits.size())
        digits.append(QString(point - digits.size(), u'0'));
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    value.whole = digits.left(point);
    value.fraction = digits.mid(point);
}

// Reads an exponent's optional sign and digits from `pos`; nullopt without digits.
std::optional<int> readExponent(QStringView text, qsizetype& pos)
{
    qsizetype i = pos;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    int exponent = 0;
    while (i < text.size() && isDigit(text.at(i))) {
        // Accumulation stops once past 100000, so an exponent with very many digits cannot
        // overflow int; shiftPoint and the callers bound it further.
        if (exponent <= 100000)
            exponent = exponent * 10 + (text.at(i).unicode() - u'0');
        ++i;
    }
    if (i == firstDigit)
        return std::nullopt;
    pos = i;
    return negative ? -exponent : exponent;
}

bool isExponentMark(QChar c)
{
    return c == u'E' || c == u'e' || c == u'D' || c == u'd';
}

// Adds one to a string of digits.
QString increment(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != u'9') {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    // Only reached when every digit was 9: "99" becomes "100", and an empty string becomes "1".
    return u'1' + digits;
}

QString groupThousands(const QString& whole)
{
    QString grouped;
    const qsizetype n = whole.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes before each position with a multiple of three digits to its right:
        // "1234567" has n = 7, so commas go before i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            grouped.append(u',');
        grouped.append(whole.at(i));
    }
    return grouped;
}

constexpr std::uint64_t PositiveLimit = static_cast<std::uint64_t>(std::numeric_limits<qint64>::max());
// A negative value may reach one unit further than a positive one, because qint64's minimum has no
// positive counterpart.
constexpr std::uint64_t NegativeLimit = PositiveLimit + 1;

std::optional<Money> moneyFromMagnitude(bool negative, std::uint64_t magnitude)
{
    if (magnitude > (negative ? NegativeLimit : PositiveLimit))
        return std::nullopt;
    // Subtracting from zero in unsigned arithmetic gives the two's-complement pattern, so a
    // magnitude of 2^63 becomes the qint64 minimum without signed overflow.
    const auto units = negative ? static_cast<qint64>(std::uint64_t{0} - magnitude)
                                : static_cast<qint64>(magnitude);
    return Money::fromUnits(units);
}

// The whole digits and the first four decimals as ten-thousandths.
std::optional<std::uint64_t> unitsOf(const Decimal& value)
{
    // Keeps four fraction digits (Money::Decimals), padding short ones: whole "12" with fraction
    // "3456789" gives "123456", and fraction "5" gives "125000" for whole "12".
    QString fraction = value.fraction.left(Money::Decimals);
    fraction.append(QString(Money::Decimals - fraction.size(), u'0'));
    const QString digits = stripLeadingZeros(value.whole) + fraction;
    std::uint64_t magnitude = 0;
    for (QChar c : digits) {
        // Each step multiplies by 10 and adds the digit; either overflowing 64 bits gives nullopt.
        if (qMulOverflow(magnitude, std::uint64_t{10}, &magnitude)
            || qAddOverflow(magnitude, static_cast<std::uint64_t>(c.unicode() - u'0'), &magnitude))
            return std::nullopt;
    }
    return magnitude;
}

} // namespace

bool Decimal::isZero() const
{
    return allZeros(whole) && allZeros(fraction);
}

bool Decimal::isWhole() const
{
    return allZeros(fraction);
}

namespace decimal {

Decimal readLeading(QStringView text)
{
    Decimal value;
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        value.negative = text.at(i) == u'-';
        ++i;
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            (seenPoint ? value.fraction : value.whole).append(c);
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // Without any digit the sign is discarded too, and "-abc" reads as a positive zero.
    if (!seenDigit)
        return {};
    if (i < text.size() && isExponentMark(text.at(i))) {
        qsizetype pos = i + 1;
        // A mark not followed by digits ("12e") leaves the number as read, without the mark.
        if (const auto exponent = readExponent(text, pos))
            shiftPoint(value, *exponent);
    }
    return value;
}

std::optional<Decimal> readWhole(QStringView text)
{
    Decimal value;
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text.at(i) == u' ')
        ++i;
    while (end > i && text.at(end - 1) == u' ')
        --end;
    if (i < end && (text.at(i) == u'+' || text.at(i) == u'-')) {
        value.negative = text.at(i) == u'-';
        ++i;
    }
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        // Commas are skipped only once a whole digit has been read; their spacing is not checked
        // here, so "1,2,3" reads as 123.
        if (isDigit(c))
            value.whole.append(c);
        else if (c == u',' && !value.whole.isEmpty())
            continue;
        else
            break;
    }
    if (i < end && text.at(i) == u'.') {
        for (++i; i < end && isDigit(text.at(i)); ++i)
            value.fraction.append(text.at(i));
    }
    if (value.whole.isEmpty() && value.fraction.isEmpty())
        return std::nullopt;
    if (i < end && isExponentMark(text.at(i))) {
        qsizetype pos = i + 1;
        // The exponent is read only up to the trimmed end, so trailing blanks cannot be taken as
        // part of it.
        const auto exponent = readExponent(text.first(end), pos);
        // Beyond this no floating value exists either.
        if (!exponent || *exponent > 308 || *exponent < -324)
            return std::nullopt;
        shiftPoint(value, *exponent);
        i = pos;
    }
    // Any character left over ("12x", "1.2.3") makes the whole text no number.
    if (i != end)
        return std::nullopt;
    return value;
}

std::optional<Decimal> readPlain(QStringView text)
{
    Decimal value;
    qsizetype i = 0;
    if (text.startsWith(u'-')) {
        value.negative = true;
        ++i;
    }
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c))
            (seenPoint ? value.fraction : value.whole).append(c);
        else if (c == u'.' && !seenPoint)
            seenPoint = true;
        else
            return std::nullopt;
    }
    if (value.whole.isEmpty() && value.fraction.isEmpty())
        return std::nullopt;
    return value;
}

QString writePlain(const Decimal& value)
{
    QStringView fraction = value.fraction;
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text = value.whole.isEmpty() ? QStringLiteral("0") : value.whole;
    if (!fraction.isEmpty()) {
        text += u'.';
        text += fraction;
    }
    // The sign is dropped for zero, so "-0.00" is written "0".
    if (value.negative && !value.isZero())
        text.prepend(u'-');
    return text;
}

std::optional<qint64> toWhole(const Decimal& value)
{
    if (!value.isWhole())
        return std::nullopt;
    QString digits = value.whole.isEmpty() ? QStringLiteral("0") : value.whole;
    if (value.negative)
        digits.prepend(u'-');
    bool ok = false;
    // toLongLong's ok flag catches values beyond 64 bits.
    const qint64 whole = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(whole) : std::nullopt;
}

std::optional<Decimal> fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // Money is a user type with no fixed typeId, so it is tested before the switch.
    if (value.metaType() == QMetaType::fromType<Money>())
        return fromMoney(value.value<Money>());
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
        return readWhole(QString::number(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return readWhole(QString::number(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest round-trip text keeps 0.1 as "0.1" instead of its binary expansion; large
        // values come out with an exponent ("1e+20"), which readWhole accepts.
        return readWhole(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return readWhole(value.toString());
    default:
        return std::nullopt;
    }
}

Decimal fromMoney(Money value)
{
    const std::uint64_t magnitude = value.magnitude();
    const auto perWhole = static_cast<std::uint64_t>(Money::UnitsPerWhole);
    Decimal d;
    d.negative = value.isNegative();
    // Example: 123456 units give whole "12" and fraction "3456"; 5 units give "0" and "0005".
    d.whole = QString::number(magnitude / perWhole);
    d.fraction = QString::number(magnitude % perWhole).rightJustified(Money::Decimals, u'0');
    return d;
}

Decimal roundHalfAwayFromZero(const Decimal& value, int decimals)
{
    const qsizetype n = std::max(decimals, 0);
    Decimal rounded;
    rounded.negative = value.negative;
    // A short fraction is padded with zeros and nothing rounds.
    if (value.fraction.size() <= n) {
        rounded.whole = value.whole;
        rounded.fraction = value.fraction + QString(n - value.fraction.size(), u'0');
        return rounded;
    }
    QString kept = value.whole + value.fraction.left(n);
    // The first dropped digit decides, and the sign is left aside, so ties go away from zero.
    // 1.995 to 2 decimals keeps "199", sees '5' and gives 2.00; ".5" to 0 decimals increments ""
    // to "1".
    if (value.fraction.at(n) >= u'5')
        kept = increment(kept);
    rounded.whole = kept.left(kept.size() - n);
    rounded.fraction = kept.right(n);
    return rounded;
}

std::optional<Money> roundHalfEvenToMoney(const Decimal& value)
{
    std::optional<std::uint64_t> magnitude = unitsOf(value);
    if (!magnitude)
        return std::nullopt;
    const QStringView rest = QStringView(value.fraction).mid(std::min<qsizetype>(Money::Decimals, value.fraction.size()));
    if (!rest.isEmpty()) {
        const QChar first = rest.at(0);
        const bool beyondHalf = !allZeros(rest.mid(1));
        // A lone 5 beyond the four decimals is a tie and rounds only when the last kept digit is
        // odd: 0.00015 gives 0.0002, and 0.00025 gives 0.0002.
        const bool up = first > u'5' || (first == u'5' && (beyondHalf || (*magnitude % 2) == 1));
        if (up && qAddOverflow(*magnitude, std::uint64_t{1}, &*magnitude))
            return std::nullopt;
    }
    return moneyFromMagnitude(value.negative, *magnitude);
}

std::optional<Money> toMoney(const Decimal& value)
{
    // Nonzero digits past the fourth decimal refuse the value; the half-even call then only checks
    // the range.
    if (!allZeros(QStringView(value.fraction).mid(std::min<qsizetype>(Money::Decimals, value.fraction.size()))))
        return std::nullopt;
    return roundHalfEvenToMoney(value);
}

std::optional<qint64> roundHalfEvenToWhole(const Decimal& value)
{
    qsizetype start = 0;
    while (start < value.whole.size() && value.whole.at(start) == u'0')
        ++start;
    const QStringView digits = QStringView(value.whole).mid(start);
    // 18 digits always fit; longer ones never do once rounded.
    if (digits.size() > 18)
        return std::nullopt;
    qint64 magnitude = digits.isEmpty() ? 0 : digits.toLongLong();
    if (!value.fraction.isEmpty()) {
        const QChar first = value.fraction.at(0);
        bool beyondHalf = false;
        for (qsizetype i = 1; i < value.fraction.size() && !beyondHalf; ++i)
            beyondHalf = value.fraction.at(i) != u'0';
        // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 2.51 gives 3.
        if (first > u'5' || (first == u'5' && (beyondHalf || magnitude % 2 == 1)))
            ++magnitude;
    }
    return value.negative ? -magnitude : magnitude;
}

int compare(const Decimal& a, const Decimal& b)
{
    const int signA = a.isZero() ? 0 : (a.negative ? -1 : 1);
    const int signB = b.isZero() ? 0 : (b.negative ? -1 : 1);
    if (signA != signB)
        return signA < signB ? -1 : 1;
    // Both are zero, whatever their signs or digits.
    if (signA == 0)
        return 0;
    const QString wholeA = stripLeadingZeros(a.whole);
    const QString wholeB = stripLeadingZeros(b.whole);
    int bySize = 0;
    // With leading zeros stripped, a longer whole part is the larger magnitude.
    if (wholeA.size() != wholeB.size()) {
        bySize = wholeA.size() < wholeB.size() ? -1 : 1;
    } else {
        const qsizetype width = std::max(a.fraction.size(), b.fraction.size());
        // Padding the fractions to one width makes text order equal numeric order: 1.5 against
        // 1.25 compares "150" with "125".
        const QString digitsA = wholeA + a.fraction.leftJustified(width, u'0');
        const QString digitsB = wholeB + b.fraction.leftJustified(width, u'0');
        const int c = QString::compare(digitsA, digitsB);
        bySize = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // For negatives the magnitude order is inverted.
    return signA * bySize;
}

QString writeFixed(const Decimal& value, int decimals, bool grouping)
{
    const Decimal rounded = roundHalfAwayFromZero(value, decimals);
    QString whole = stripLeadingZeros(rounded.whole);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString text;
    if (rounded.negative && !rounded.isZero())
        text.append(u'-');
    text.append(grouping ? groupThousands(whole) : whole);
    text.append(u'.');
    // The point is appended even with no decimals: 12 with 0 decimals gives "12.".
    text.append(rounded.fraction);
    return text;
}

bool commasGroupThousands(QStringView text)
{
    const qsizetype first = text.indexOf(u',');
    if (first < 0)
        return true;
    // The group in front: one to three digits, not led by a zero, and no
    // point before it ("1.5,000").
    qsizetype start = first;
    while (start > 0 && isDigit(text.at(start - 1)))
        --start;
    const qsizetype leading = first - start;
    // For "0,500" the group before the first comma starts with zero; for "1.5,000" a point comes
    // before it. Either way the text is refused.
    if (leading < 1 || leading > 3 || text.at(start) == u'0' || text.left(start).contains(u'.'))
        return false;
    // Then only whole groups of three, each after its comma.
    qsizetype i = first;
    while (i < text.size() && text.at(i) == u',') {
        qsizetype digits = 0;
        while (i + 1 + digits < text.size() && isDigit(text.at(i + 1 + digits)))
            ++digits;
        if (digits != 3)
            return false;
        // Steps over the comma and its three digits. Anything left may hold no further comma:
        // "1,234.5,6" is refused.
        i += 4;
    }
    return !text.sliced(i).contains(u',');
}

QString decimalCommaText()
{
    return QStringLiteral("A vírgula só separa os milhares (1,234.50): use o ponto para as casas decimais (7.5).");
}

std::optional<Decimal> readLeadingWhole(QStringView text)
{
    if (!commasGroupThousands(text))
        return std::nullopt;
    QString grouped = text.toString();
    grouped.remove(u',');
    Decimal value = readLeading(grouped);
    // Only a fraction of zeros is accepted: "3.0" gives 3, while "3.7" gives nullopt.
    if (value.fraction.count(u'0') != value.fraction.size())
        return std::nullopt;
    value.fraction.clear();
    return value;
}

QString wholeNumberText()
{
    return QStringLiteral("Indique um número inteiro (a vírgula só separa os milhares: 2,121).");
}

} // namespace decimal
} // namespace lv
