/*
 * Answers a SQL Server client over TDS on a loopback port, far enough for a driver to log in, run
 * statements and RPCs, and begin and end transactions. The constructor starts a listening thread
 * that reports its port, then hands each accepted socket to a worker thread running serve. serve
 * does pre-login and login, then reads each request, records it and asks the refusal and answer
 * callbacks under m_mutex. It then builds a token stream with the writers here and splits it into
 * packets. Transaction state, the transaction descriptor and NOCOUNT live per connection in serve.
 * The stop flag, the quiet deadline, the recorded login and the requests are shared between
 * threads.
 */
#include "TdsListener.h"

#include "platform/CodePage.h"

#include <QDateTime>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace lv::test {

namespace {

// Silence, not the whole exchange, bounds a listener's life: a long exchange
// on a loaded machine goes on while its client keeps talking.
constexpr auto kQuietLimit = std::chrono::seconds(15);
// Packet types: the first byte of each packet header, which readMessage hands back in type.
constexpr char kPreLogin = 0x12;
constexpr char kLogin = 0x10;
constexpr char kBatch = 0x01;
constexpr char kRpc = 0x03;
constexpr char kAttention = 0x06;
constexpr char kTransaction = 0x0E;
// Request kinds read from a transaction message, then procedure numbers that RpcReader::read
// returns when an RPC names its procedure by number.
constexpr quint16 kBeginXact = 5;
constexpr quint16 kCommitXact = 7;
constexpr quint16 kRollbackXact = 8;
constexpr quint16 kExecuteSql = 10;
constexpr quint16 kPrepExec = 13;
// Latin1_General, case-blind, code page 1252.
const QByteArray kCollation = QByteArray::fromHex("0904d00034");
// Japanese_CI_AS: by its locale 0x411, code page 932.
const QByteArray kJapaneseCollation = QByteArray::fromHex("1104d00000");

// Only code page 932 gets the Japanese collation; a column with any other code page is described
// with kCollation.
const QByteArray& collationOf(const TdsColumn& column)
{
    return column.codePage == 932 ? kJapaneseCollation : kCollation;
}

// Little-endian writers for the token stream.
void u8(QByteArray& out, quint8 v) { out.append(char(v)); }
// Each wider writer puts its low half first, so u32(out, 0x11223344) appends 44 33 22 11.
void u16(QByteArray& out, quint16 v)
{
    u8(out, v & 0xFF);
    u8(out, v >> 8);
}
void u32(QByteArray& out, quint32 v)
{
    u16(out, v & 0xFFFF);
    u16(out, v >> 16);
}
void u64(QByteArray& out, quint64 v)
{
    u32(out, quint32(v));
    u32(out, quint32(v >> 32));
}

// The string's UTF-16 code units as raw bytes, two per QChar, in host byte order; on a
// little-endian host that is the wire's UTF-16LE.
QByteArray utf16(const QString& s)
{
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// The length is a character count in one byte, then the UTF-16 text; bVarchar(out, u"ab"_s)
// appends 02 and then four bytes.
void bVarchar(QByteArray& out, const QString& s)
{
    u8(out, quint8(s.size()));
    out += utf16(s);
}

// One of the DONE tokens (the caller picks 0xFD, 0xFE or 0xFF): status flags, a current-command
// field left at 0, then an eight-byte row count.
void done(QByteArray& out, quint8 token, quint16 status, quint64 rows)
{
    u8(out, token);
    u16(out, status);
    u16(out, 0);
    u64(out, rows);
}

// The two-byte length covers the type byte, the new value as the caller framed it, and the
// one-byte empty old value, hence 1 + size + 1.
void envChange(QByteArray& out, quint8 type, const QByteArray& fresh)
{
    u8(out, 0xE3);
    u16(out, quint16(1 + fresh.size() + 1));
    u8(out, type);
    out += fresh;
    u8(out, 0);  // the old value: none
}

// The reply that completes a login: a database change naming the requested database, a collation
// change, a login acknowledgement, then a final DONE with no rows.
QByteArray loginAnswer(const QString& database)
{
    QByteArray out;
    QByteArray name;
    bVarchar(name, database);
    envChange(out, 1, name);
    // The collation is given its own length byte, so it is framed the same way bVarchar frames the
    // database name.
    envChange(out, 7, char(kCollation.size()) + kCollation);

    QByteArray ack;
    u8(ack, 1);                                  // T-SQL
    ack += QByteArray::fromHex("74000004");      // protocol 7.4
    bVarchar(ack, u"Listener"_s);
    ack += QByteArray::fromHex("0f0007d0");      // server version 15.0.2000
    u8(out, 0xAD);
    u16(out, quint16(ack.size()));
    out += ack;
    done(out, 0xFD, 0, 0);
    return out;
}

void errorMessage(QByteArray& out, const TdsRefusal& refusal)
{
    QByteArray body;
    u32(body, quint32(refusal.number));
    u8(body, 1);   // state
    u8(body, 16);  // severity: the statement failed
    u16(body, quint16(refusal.text.size()));
    body += utf16(refusal.text);
    bVarchar(body, u"Listener"_s);
    bVarchar(body, QString());
    u32(body, 1);  // line
    u8(out, 0xAA);
    u16(out, quint16(body.size()));
    out += body;
}

// Begin (8) carries the new descriptor; commit (9) and rollback (10) the old one.
void transactionChange(QByteArray& out, quint8 type, quint64 descriptor)
{
    // The value is a length byte of 8 and the eight-byte descriptor. A begin puts it in the
    // new-value slot with an empty old value; the other types put it in the old-value slot after
    // an empty new one.
    QByteArray value;
    u8(value, 8);
    u64(value, descriptor);
    u8(out, 0xE3);
    u16(out, quint16(1 + value.size() + 1));
    u8(out, type);
    if (type == 8) {
        out += value;
        u8(out, 0);
    } else {
        u8(out, 0);
        out += value;
    }
}

// Stored as the request's statement for a transaction message, so refusal callbacks and request
// logs can match names like TM_BEGIN_XACT. An unknown kind becomes TM_ followed by its number.
QString transactionName(quint16 kind)
{
    switch (kind) {
    case kBeginXact:
        return u"TM_BEGIN_XACT"_s;
    case kCommitXact:
        return u"TM_COMMIT_XACT"_s;
    case kRollbackXact:
        return u"TM_ROLLBACK_XACT"_s;
    default:
        return u"TM_"_s + QString::number(kind);
    }
}

// A nullable varchar of 8000 bytes in kCollation. It serves both a Varchar result's main column
// and every extra column in result.more.
void varcharColumn(QByteArray& out, const QString& name)
{
    u32(out, 0);      // user type
    u16(out, 0x0001); // nullable
    u8(out, 0xA7);    // varchar
    u16(out, 8000);
    out += kCollation;
    bVarchar(out, name);
}

// Writes an untyped result: one column of result.kind plus one varchar per entry of result.more.
// It then writes a first row from result.cp1252 and result.null, one row per laterRows entry, and
// an optional trailing error.
void resultSet(QByteArray& out, const TdsResult& result)
{
    u8(out, 0x81);
    // The count includes the main column, so a result with two extra columns announces 3.
    u16(out, quint16(1 + result.more.size()));
    switch (result.kind) {
    case TdsResult::Kind::Varchar:
        varcharColumn(out, result.column);
        break;
    case TdsResult::Kind::Varbinary:
        u32(out, 0);
        u16(out, 0x0001);
        u8(out, 0xA5);  // varbinary
        u16(out, 8000);
        bVarchar(out, result.column);
        break;
    case TdsResult::Kind::VarcharMax:
        u32(out, 0);
        u16(out, 0x0001);
        u8(out, 0xA7);
        u16(out, 0xFFFF);  // max: the value comes in pieces
        out += kCollation;
        bVarchar(out, result.column);
        break;
    case TdsResult::Kind::VarbinaryMax:
        u32(out, 0);
        u16(out, 0x0001);
        u8(out, 0xA5);
        u16(out, 0xFFFF);
        bVarchar(out, result.column);
        break;
    }
    for (const auto& [name, value] : result.more)
        varcharColumn(out, name);

    // Max kinds send each value in pieces: the total length, then chunks of up to 1000 bytes each
    // with a four-byte length, then a zero terminator. A Null is an all-ones total with no chunks.
    const bool inPieces = result.kind == TdsResult::Kind::VarcharMax || result.kind == TdsResult::Kind::VarbinaryMax;
    const auto row = [&](const QByteArray& first, bool null, const QList<QByteArray>& others) {
        u8(out, 0xD1);
        if (inPieces) {
            if (null) {
                u64(out, ~quint64(0));
            } else {
                u64(out, quint64(first.size()));
                // E.g. 2500 bytes go out as chunks of 1000, 1000 and 500, followed by the zero
                // chunk.
                for (qsizetype at = 0; at < first.size(); at += 1000) {
                    const QByteArray piece = first.mid(at, 1000);
                    u32(out, quint32(piece.size()));
                    out += piece;
                }
                u32(out, 0);
            }
        } else if (null) {
            // For the short varchar and varbinary forms, 0xFFFF in place of a length marks Null.
            u16(out, 0xFFFF);
        } else {
            u16(out, quint16(first.size()));
            out += first;
        }
        // An extra column takes its value from the row's own list when that list is not empty. The
        // first row passes an empty list and so uses the defaults in result.more. A shorter later
        // list yields empty values through QList::value.
        for (qsizetype i = 0; i < result.more.size(); ++i) {
            const QByteArray value = others.isEmpty() ? result.more.at(i).second : others.value(i);
            u16(out, quint16(value.size()));
            out += value;
        }
    };
    row(result.cp1252, result.null, {});
    for (qsizetype i = 0; i < result.laterRows.size(); ++i)
        row(result.laterRows.at(i), false, result.laterMore.value(i));
    // A trailing error after the rows makes the reply look like a statement that failed partway
    // through.
    if (result.failsAfterRows)
        errorMessage(out, *result.failsAfterRows);
}

// A number given as a text ("-12.50") or a double, times ten to the scale: its
// sign and its digits.
std::pair<bool, QString> scaled(const QVariant& value, quint8 scale)
{
    // A text is used as written; a double is first formatted with exactly scale decimals. E.g.
    // "-12.5" at scale 2 gives negative and "1250"; 3.14159 at scale 2 formats as "3.14" and gives
    // "314".
    QString text = value.typeId() == QMetaType::QString ? value.toString().trimmed()
                                                          : QString::number(value.toDouble(), 'f', scale);
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text.remove(0, 1);
    const qsizetype point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    // Passing true to leftJustified both pads and cuts: at scale 2, "5" becomes "50" and "239"
    // becomes "23", dropping extra digits without rounding.
    const QString fraction = (point < 0 ? QString() : text.mid(point + 1)).leftJustified(scale, u'0', true);
    return {negative, whole + fraction};
}

// The bytes of a numeric's value: its sign, then the value times ten to the
// scale, little-endian, in as many bytes as the precision takes (up to 16,
// for 38 digits).
QByteArray numericBytes(const QVariant& value, const TdsColumn& column, quint8 length)
{
    // Each decimal digit multiplies the whole little-endian array by 10 and adds itself, carrying
    // upward byte by byte. E.g. the digits "1250" leave E2 04 in the first two bytes, since 1250
    // is 0x04E2.
    const auto [negative, digits] = scaled(value, column.scale);
    QByteArray magnitude(length - 1, '\0');
    for (const QChar digit : digits) {
        unsigned carry = unsigned(digit.digitValue());
        for (char& byte : magnitude) {
            const unsigned next = unsigned(quint8(byte)) * 10 + carry;
            byte = char(next & 0xFF);
            carry = next >> 8;
        }
    }
    QByteArray out;
    // The sign byte comes before the magnitude: 1 for zero or positive, 0 for negative.
    u8(out, negative ? 0 : 1);
    return out + magnitude;
}

// Byte length including the sign byte: e.g. precision 18 gives 9 and precision 38 gives 17.
quint8 numericLength(quint8 precision)
{
    return precision <= 9 ? 5 : precision <= 19 ? 9 : precision <= 28 ? 13 : 17;
}

// Sizes for the nullable fixed-width forms; every type not listed gets 8.
quint8 fixedLength(TdsColumn::Type type)
{
    switch (type) {
    case TdsColumn::Type::Int:
        return 4;
    case TdsColumn::Type::SmallInt:
        return 2;
    case TdsColumn::Type::Bit:
        return 1;
    case TdsColumn::Type::SmallMoney:
    case TdsColumn::Type::Real:
        return 4;
    default:
        return 8;  // bigint, money, float, datetime
    }
}

// A QByteArray value is sent exactly as given, so a test can send bytes no text conversion would
// produce. Other values become UTF-16 for wide columns and go through codepage::toBytes otherwise.
QByteArray textBytes(const QVariant& value, bool wide)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return wide ? utf16(value.toString()) : codepage::toBytes(value.toString());
}

// Writes one column's metadata: user type 0, the nullable flag, a type description and the
// column's name. Each type's form here must match what typedValue writes for it in the rows, or
// the client misreads every following byte.
void typedColumn(QByteArray& out, const TdsColumn& column)
{
    using Type = TdsColumn::Type;
    u32(out, 0);       // user type
    u16(out, 0x0001);  // nullable
    switch (column.type) {
    case Type::Varchar: case Type::NVarchar: case Type::Char: case Type::NChar: case Type::Varbinary:
    case Type::VarcharMax: case Type::NVarcharMax: case Type::VarbinaryMax: {
        const bool max = column.type == Type::VarcharMax || column.type == Type::NVarcharMax
                         || column.type == Type::VarbinaryMax;
        const bool binary = column.type == Type::Varbinary || column.type == Type::VarbinaryMax;
        // column.wide() and column.bytes() set the type byte and the declared width; NVarcharMax
        // is also counted as wide, and its width is replaced by 0xFFFF.
        const bool wide = column.wide() || column.type == Type::NVarcharMax;
        const bool fixed = column.type == Type::Char || column.type == Type::NChar;
        // BIGVARBINARY, NVARCHAR, NCHAR, BIGCHAR, BIGVARCHAR.
        u8(out, binary ? 0xA5 : wide ? (fixed ? 0xEF : 0xE7) : fixed ? 0xAF : 0xA7);
        u16(out, max ? 0xFFFF : column.bytes());
        if (!binary)
            out += collationOf(column);
        break;
    }
    case Type::Text: case Type::NText: case Type::Image:
        // Text, ntext and image: a four-byte maximum, a collation for the two text types, then the
        // table name as a count of parts and each part.
        u8(out, column.type == Type::Text ? 0x23 : column.type == Type::NText ? 0x63 : 0x22);
        u32(out, 0x7FFFFFFF);
        if (column.type != Type::Image)
            out += collationOf(column);
        // The table the value lives in: one part, its name.
        u8(out, 1);
        u16(out, quint16(4));
        out += utf16(u"TabX"_s);
        break;
    // Whole numbers, floats and money use nullable forms whose size byte is the type's fixed
    // length, so a row can send a length of 0 for Null.
    case Type::Int: case Type::SmallInt: case Type::BigInt:
        u8(out, 0x26);
        u8(out, fixedLength(column.type));
        break;
    case Type::Bit:
        u8(out, 0x68);
        u8(out, 1);
        break;
    case Type::Float: case Type::Real:
        u8(out, 0x6D);
        u8(out, fixedLength(column.type));
        break;
    case Type::Money: case Type::SmallMoney:
        u8(out, 0x6E);
        u8(out, fixedLength(column.type));
        break;
    case Type::DateTime:
        u8(out, 0x6F);
        u8(out, 8);
        break;
    // The byte length from numericLength, then precision and scale; numericBytes must fill exactly
    // that length.
    case Type::Numeric: case Type::Decimal:
        u8(out, column.type == Type::Numeric ? 0x6C : 0x6A);
        u8(out, numericLength(column.precision));
        u8(out, column.precision);
        u8(out, column.scale);
        break;
    }
    bVarchar(out, column.name);
}

// Writes one row value in the form typedColumn declared for its column; an invalid QVariant is a
// Null for every type.
void typedValue(QByteArray& out, const TdsColumn& column, const QVariant& value)
{
    using Type = TdsColumn::Type;
    const bool null = !value.isValid();
    switch (column.type) {
    case Type::Varchar: case Type::NVarchar: case Type::Char: case Type::NChar: case Type::Varbinary: {
        QByteArray bytes = textBytes(value, column.wide());
        // Char and nchar values are padded with blanks to the declared byte width; e.g. "ABC" in
        // char(10) goes out with seven trailing spaces.
        if (column.type == Type::Char || column.type == Type::NChar) {
            // A wide blank is a space in UTF-16LE, two bytes.
            const QByteArray blank = column.wide() ? QByteArray(" \0", 2) : QByteArray(" ");
            while (bytes.size() < column.bytes())
                bytes += blank;
        }
        // For a Null, 0xFFFF stands in place of the length and the padded bytes are left out.
        u16(out, null ? 0xFFFF : quint16(bytes.size()));
        if (!null)
            out += bytes;
        break;
    }
    // The same chunked form resultSet uses: the total, 1000-byte chunks and a zero terminator, or
    // an all-ones total for Null.
    case Type::VarcharMax: case Type::NVarcharMax: case Type::VarbinaryMax: {
        if (null) {
            u64(out, ~quint64(0));
            break;
        }
        const QByteArray bytes = textBytes(value, column.type == Type::NVarcharMax);
        u64(out, quint64(bytes.size()));
        for (qsizetype at = 0; at < bytes.size(); at += 1000) {
            const QByteArray piece = bytes.mid(at, 1000);
            u32(out, quint32(piece.size()));
            out += piece;
        }
        u32(out, 0);
        break;
    }
    // A value starts with the text pointer's length of 16, the pointer and an eight-byte
    // timestamp, then a four-byte length and the bytes. A lone pointer length of 0 marks Null.
    case Type::Text: case Type::NText: case Type::Image: {
        if (null) {
            u8(out, 0);  // no text pointer: Null
            break;
        }
        const QByteArray bytes = textBytes(value, column.type == Type::NText);
        u8(out, 16);
        out += QByteArray(16, '\x01');  // text pointer
        out += QByteArray(8, '\0');     // timestamp
        u32(out, quint32(bytes.size()));
        out += bytes;
        break;
    }
    case Type::Int: case Type::SmallInt: case Type::BigInt: case Type::Bit: {
        const quint8 length = fixedLength(column.type);
        u8(out, null ? 0 : length);
        if (!null) {
            // Written little-endian in the type's own length; a negative number keeps its
            // two's-complement bytes, so -1 as a smallint is FF FF.
            const quint64 v = quint64(value.toLongLong());
            for (quint8 i = 0; i < length; ++i)
                u8(out, quint8(v >> (8 * i)));
        }
        break;
    }
    case Type::Float: {
        u8(out, null ? 0 : 8);
        if (!null) {
            const double d = value.toDouble();
            quint64 bits = 0;
            // The double's IEEE bits, copied unchanged and written low half first.
            std::memcpy(&bits, &d, sizeof bits);
            u64(out, bits);
        }
        break;
    }
    case Type::Real: {
        u8(out, null ? 0 : 4);
        if (!null) {
            const float f = value.toFloat();
            quint32 bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            u32(out, bits);
        }
        break;
    }
    case Type::Money: case Type::SmallMoney: {
        // Ten-thousandths: money as its high then its low four bytes.
        const quint8 length = fixedLength(column.type);
        u8(out, null ? 0 : length);
        if (!null) {
            // Scaled to four decimals and read as a whole number; e.g. 12.5 gives 125000. A
            // negative amount becomes its two's complement by subtracting it from zero.
            const auto [negative, digits] = scaled(value, 4);
            const quint64 magnitude = digits.toULongLong();
            const quint64 v = negative ? quint64(0) - magnitude : magnitude;
            // Smallmoney has only the low four bytes.
            if (length == 8)
                u32(out, quint32(v >> 32));
            u32(out, quint32(v));
        }
        break;
    }
    case Type::DateTime: {
        u8(out, null ? 0 : 8);
        if (!null) {
            // Days since 1900-01-01, then three-hundredths of a second since midnight.
            const QDateTime at = value.toDateTime();
            // E.g. 1900-01-02 at 12:00 gives 1 day and 43200000 ms × 300 / 1000 = 12960000 ticks.
            // Adding 500 before dividing rounds to the nearest tick; earlier dates give negative
            // days.
            const qint64 days = QDate(1900, 1, 1).daysTo(at.date());
            const qint64 ticks = (qint64(at.time().msecsSinceStartOfDay()) * 300 + 500) / 1000;
            u32(out, quint32(qint32(days)));
            u32(out, quint32(ticks));
        }
        break;
    }
    case Type::Numeric: case Type::Decimal: {
        // A Null numeric is a length byte of 0 with no sign and no magnitude.
        if (null) {
            u8(out, 0);
            break;
        }
        const quint8 length = numericLength(column.precision);
        u8(out, length);
        out += numericBytes(value, column, length);
        break;
    }
    }
}

// Writes a typed result: metadata for every column, then one row token per row with each value in
// its column's form, then an optional trailing error.
void typedResultSet(QByteArray& out, const TdsResult& result)
{
    u8(out, 0x81);
    u16(out, quint16(result.columns.size()));
    for (const TdsColumn& column : result.columns)
        typedColumn(out, column);
    for (const TdsRow& row : result.rows) {
        u8(out, 0xD1);
        for (qsizetype i = 0; i < result.columns.size(); ++i)
            typedValue(out, result.columns.at(i), row.value(i));
    }
    if (result.failsAfterRows)
        errorMessage(out, *result.failsAfterRows);
}

// Splits a token stream into reply packets; the last one ends the reply
// unless told otherwise.
QByteArray packets(const QByteArray& tokens, bool ends = true)
{
    // Each 4096-byte packet carries at most 4088 bytes of tokens after its 8-byte header; e.g.
    // 10000 bytes of tokens go out as bodies of 4088, 4088 and 1824.
    constexpr int kBody = 4096 - 8;
    QByteArray out;
    qsizetype at = 0;
    // Because this is a do-while, an empty token stream still sends one packet.
    do {
        const QByteArray body = tokens.mid(at, kBody);
        at += body.size();
        u8(out, 0x04);
        // Status 1 marks the end of the message only on the last packet, and only when ends is
        // set; serve passes false for a result that stalls, which leaves the client waiting.
        u8(out, ends && at >= tokens.size() ? 0x01 : 0x00);
        const quint16 length = quint16(body.size() + 8);
        u8(out, length >> 8);  // the header's length is big-endian
        u8(out, length & 0xFF);
        out += QByteArray::fromHex("00000100");
        out += body;
    } while (at < tokens.size());
    return out;
}

// Reads the login's fixed header, where each field is a two-byte offset and a character count at a
// fixed position pointing into the packet. A packet shorter than 94 bytes gives no login, and a
// field that reaches past the end reads as "<out of range>".
std::optional<TdsLogin> parseLogin(const QByteArray& p)
{
    if (p.size() < 94)
        return std::nullopt;
    const auto field = [&](int at, bool password) -> QString {
        const int offset = quint8(p[at]) | (quint8(p[at + 1]) << 8);
        const int chars = quint8(p[at + 2]) | (quint8(p[at + 3]) << 8);
        if (offset + chars * 2 > p.size())
            return u"<out of range>"_s;
        QByteArray bytes = p.mid(offset, chars * 2);
        // Undoes the password's scrambling: each byte is XORed with 0xA5 and then has its two
        // nibbles swapped.
        if (password) {
            for (char& b : bytes) {
                const quint8 x = quint8(b) ^ 0xA5;
                b = char(quint8((x << 4) | (x >> 4)));
            }
        }
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), chars);
    };
    return TdsLogin{field(40, false), field(44, true), field(52, false), field(68, false)};
}

// Reads an RPC's parameters, keeping the text ones; stops at a type it does
// not know (texts come first: statement, parameter list, then the values).
class RpcReader {
public:
    // Holds a reference to the packet, which must outlive the reader. Each read moves m_at
    // forward. A read past the end clears m_ok for good, and after that every read returns zeros
    // and empty bytes.
    explicit RpcReader(const QByteArray& p) : m_p(p) {}

    // texts: the texts in order; bound: every value in order, a text as
    // text, a whole number and a float as numbers, any other (and a Null
    // number) invalid.
    std::optional<quint16> read(QStringList& texts, QVariantList& bound)
    {
        // The first four bytes give the total length of the headers, counting those four bytes, so
        // skipping that length minus 4 lands on the procedure name.
        skip(qsizetype(u32At()) - 4);  // the headers; their length counts itself
        std::optional<quint16> procedure;
        const quint16 nameLength = u16At();
        // A name length of 0xFFFF means the procedure is given by number, which is returned;
        // otherwise the name is skipped and the result stays empty.
        if (nameLength == 0xFFFF)
            procedure = u16At();
        else
            skip(nameLength * 2);
        skip(2);  // option flags
        // Each parameter is a name, a status byte and a typed value. The loop ends at the end of
        // the packet, after a failed read, or at a type value() does not handle.
        while (m_ok && m_at < m_p.size()) {
            skip(u8At() * 2);  // parameter name
            skip(1);           // status
            if (!value(texts, bound))
                break;
        }
        return procedure;
    }

private:
    bool value(QStringList& texts, QVariantList& bound)
    {
        const quint8 type = u8At();
        // Whole numbers and floats are bound as numbers; every other type first appends an invalid
        // placeholder, which text() replaces for the character types.
        if (type == 0x26 || type == 0x6D)  // nullable int, float
            return number(type == 0x6D, bound);
        bound.append(QVariant());
        switch (type) {
        // These carry a size byte, then a length byte and the value; skipping the size and then as
        // many bytes as the length says passes over the value.
        case 0x68: case 0x6E: case 0x6F:  // nullable bit, money, datetime
            skip(1);
            skip(u8At());
            return m_ok;
        case 0x28:  // date
            skip(u8At());
            return m_ok;
        case 0x29: case 0x2A: case 0x2B:  // time, datetime2, datetimeoffset
            skip(1);
            skip(u8At());
            return m_ok;
        // Decimal and numeric: size, precision and scale, then a length-prefixed value.
        case 0x6A: case 0x6C:  // decimal, numeric
            skip(3);
            skip(u8At());
            return m_ok;
        // Character types: a maximum length, a five-byte collation, then the value; a maximum of
        // 0xFFFF selects the chunked form, any other the short form.
        case 0xE7: case 0xEF: case 0xA7: case 0xAF: {  // n/var/char
            const quint16 max = u16At();
            skip(5);
            return text(max == 0xFFFF ? plp() : shortValue(), type == 0xE7 || type == 0xEF, texts, bound);
        }
        // Text and ntext: a four-byte maximum and the collation, then a value with a four-byte
        // length.
        case 0x63: case 0x23: {  // ntext, text
            skip(4);
            skip(5);
            return text(longValue(), type == 0x63, texts, bound);
        }
        default:
            return false;
        }
    }

    // Wide texts are UTF-16; narrow ones are in the collation's code page.
    bool text(const std::optional<QByteArray>& bytes, bool wide, QStringList& texts, QVariantList& bound)
    {
        if (!m_ok)
            return false;
        // A Null text becomes a null QString, so texts still holds one entry for each character
        // parameter.
        if (!bytes)
            texts.append(QString());
        else if (wide)
            texts.append(
                QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes->constData()), bytes->size() / 2));
        else
            texts.append(codepage::toText(*bytes));
        // Replaces the invalid placeholder that value() appended.
        bound.last() = texts.last();
        return true;
    }

    // Intn and floatn: the largest size, then the value's own length (0 for
    // a Null) and its little-endian bytes.
    bool number(bool isFloat, QVariantList& bound)
    {
        skip(1);
        const quint8 length = u8At();
        const QByteArray bytes = take(length);
        if (!m_ok)
            return false;
        quint64 bits = 0;
        for (quint8 i = 0; i < length; ++i)
            bits |= quint64(quint8(bytes[i])) << (8 * i);
        // Length 0 is tested first because shifting by 64 would be undefined. E.g. length 2 with
        // bytes FE FF gives bits 0xFFFE; shifting it up by 48 and arithmetically back down gives
        // -2.
        if (length == 0)
            bound.append(QVariant());
        else if (isFloat && length == 8)
            bound.append(std::bit_cast<double>(bits));
        else if (isFloat)
            bound.append(double(std::bit_cast<float>(quint32(bits))));
        else  // sign-extended from its length
            bound.append(qint64(bits << (64 - 8 * length)) >> (64 - 8 * length));
        return true;
    }

    std::optional<QByteArray> longValue()
    {
        const quint32 length = u32At();
        if (length == 0xFFFFFFFF)
            return std::nullopt;
        return take(length);
    }

    std::optional<QByteArray> shortValue()
    {
        const quint16 length = u16At();
        if (length == 0xFFFF)
            return std::nullopt;
        return take(length);
    }

    // An eight-byte total (all ones for Null), then chunks, each with a four-byte length, until a
    // zero-length chunk. The chunks read decide the bytes returned.
    std::optional<QByteArray> plp()
    {
        const quint64 total = quint64(u32At()) | (quint64(u32At()) << 32);
        if (total == ~quint64(0))
            return std::nullopt;
        QByteArray data;
        while (m_ok) {
            const quint32 chunk = u32At();
            if (chunk == 0)
                break;
            data += take(chunk);
        }
        return data;
    }

    // A negative count or a read past the end clears m_ok and returns nothing, so every later read
    // fails as well.
    QByteArray take(qsizetype n)
    {
        if (n < 0 || m_at + n > m_p.size()) {
            m_ok = false;
            return {};
        }
        const QByteArray out = m_p.mid(m_at, n);
        m_at += n;
        return out;
    }
    void skip(qsizetype n) { take(n); }
    // After a failed read it returns 0, which callers take as a zero length or type.
    quint8 u8At()
    {
        const QByteArray b = take(1);
        return m_ok ? quint8(b[0]) : 0;
    }
    quint16 u16At() { return quint16(u8At() | (u8At() << 8)); }
    quint32 u32At() { return quint32(u16At()) | (quint32(u16At()) << 16); }

    const QByteArray& m_p;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// The session's NOCOUNT after a statement: the last SET NOCOUNT in it wins.
bool sessionNoCount(bool before, const QString& statement)
{
    // simplified() folds runs of spaces, so "set  nocount   on" still matches. E.g. "SET NOCOUNT
    // ON; select 1; SET NOCOUNT OFF" ends on OFF and gives false; a statement with neither keeps
    // the session's value.
    const QString upper = statement.toUpper().simplified();
    const qsizetype on = upper.lastIndexOf(u"SET NOCOUNT ON"_s);
    const qsizetype off = upper.lastIndexOf(u"SET NOCOUNT OFF"_s);
    if (on < 0 && off < 0)
        return before;
    return on > off;
}

} // namespace

// Blocks until the listening thread reports its port, so m_port is set before the constructor
// returns; a port of 0 means listening failed.
TdsListener::TdsListener(Answer answer) : m_answer(std::move(answer))
{
    std::promise<quint16> portPromise;
    auto portFuture = portPromise.get_future();
    m_thread = std::thread([this, p = std::move(portPromise)]() mutable { run(p); });
    m_port = portFuture.get();
}

TdsListener::~TdsListener()
{
    // Joins the listening thread, which first joins every connection worker.
    stop();
}

void TdsListener::setRefusal(Refuse refuse)
{
    // Takes the mutex because worker threads call m_refuse under it.
    const std::lock_guard lock(m_mutex);
    m_refuse = std::move(refuse);
}

// Sets the flag that the loops check every 50 ms, waits for the listening thread, and returns
// whether any client connected.
bool TdsListener::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_connected;
}

// Runs on m_thread. It listens on a free loopback port, reports the port, and accepts until stop()
// or until kQuietLimit passes with no traffic. Each accepted connection gets a worker thread, and
// all workers are joined before it returns.
void TdsListener::run(std::promise<quint16>& portPromise)
{
    // Each connection is served on a thread of its own: a caller may hold
    // several at once (a company and master).
    class Server : public QTcpServer {
    public:
        std::vector<qintptr> accepted;

    protected:
        // Keeps the raw descriptor, so each QTcpSocket is created on the worker thread that uses
        // it, as Qt's thread affinity requires.
        void incomingConnection(qintptr descriptor) override { accepted.push_back(descriptor); }
    } server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        portPromise.set_value(0);
        return;
    }
    portPromise.set_value(server.serverPort());
    // Starts the quiet clock once the port is known.
    heard();
    std::vector<std::thread> workers;
    while (!m_stop && std::chrono::steady_clock::now() < m_deadline.load()) {
        // Waiting in 50 ms steps lets m_stop and the deadline be checked between waits.
        if (!server.waitForNewConnection(50))
            continue;
        m_connected = true;
        heard();
        for (const qintptr descriptor : server.accepted) {
            workers.emplace_back([this, descriptor] {
                QTcpSocket socket;
                if (socket.setSocketDescriptor(descriptor))
                    serve(socket);
                // Drops the connection once serve returns.
                socket.abort();
            });
        }
        server.accepted.clear();
    }
    for (std::thread& worker : workers)
        worker.join();
}

// Joins packet bodies until a packet whose status has the end-of-message bit; type is the last
// packet's type. A short header, a length under 8 or a short body gives no message.
std::optional<QByteArray> TdsListener::readMessage(QTcpSocket& socket, char& type)
{
    QByteArray message;
    for (;;) {
        QByteArray header = readExactly(socket, 8);
        if (header.size() != 8)
            return std::nullopt;
        type = header[0];
        // The length is big-endian and includes the 8-byte header; e.g. 00 20 means 32 bytes, 24
        // of them body.
        const int length = (quint8(header[2]) << 8) | quint8(header[3]);
        if (length < 8)
            return std::nullopt;
        const QByteArray body = readExactly(socket, length - 8);
        if (body.size() != length - 8)
            return std::nullopt;
        message += body;
        if (header[1] & 0x01)
            return message;
    }
}

// Can return fewer bytes than asked when stopped, past the deadline, or when the peer disconnects;
// callers compare sizes. Each read moves the deadline forward.
QByteArray TdsListener::readExactly(QTcpSocket& socket, qsizetype count)
{
    QByteArray data;
    while (data.size() < count && !m_stop && std::chrono::steady_clock::now() < m_deadline.load()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(50)) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                break;
            continue;
        }
        data += socket.read(count - data.size());
        heard();
    }
    return data;
}

void TdsListener::heard()
{
    // Called on each accept and each read, from the listening thread and from the workers.
    m_deadline = std::chrono::steady_clock::now() + kQuietLimit;
}

// Handles one connection: pre-login, login, then one reply per request until the client closes,
// goes quiet, or sends a packet type not handled here.
void TdsListener::serve(QTcpSocket& socket)
{
    // Writes a whole reply and waits up to five seconds for it to go out before the next blocking
    // read.
    const auto reply = [&](const QByteArray& tokens) {
        socket.write(packets(tokens));
        socket.waitForBytesWritten(5000);
    };
    char type = 0;
    if (!readMessage(socket, type) || type != kPreLogin)
        return;
    // VERSION and ENCRYPTION options; encryption "not supported".
    const QByteArray preLogin = QByteArray::fromHex("00000b0006" "0100110001" "ff" "0f0007d00000" "02");
    reply(preLogin);

    const std::optional<QByteArray> login = readMessage(socket, type);
    if (!login || type != kLogin)
        return;
    const std::optional<TdsLogin> parsed = parseLogin(*login);
    {
        const std::lock_guard lock(m_mutex);
        // Records the parsed login, or its absence, even when no answer callback lets the session
        // go on.
        m_login = parsed;
    }
    // Without an answer callback the connection ends after login, so a test can still read the
    // login the client sent.
    if (!m_answer || !parsed)
        return;
    reply(loginAnswer(parsed->database));

    bool inTransaction = false;
    quint64 descriptor = 0;
    bool noCount = false;  // the session's SET NOCOUNT
    while (const std::optional<QByteArray> message = readMessage(socket, type)) {
        QByteArray tokens;
        // An attention gets a DONE with status 0x0020, which acknowledges it; it reaches no
        // callback.
        if (type == kAttention) {
            done(tokens, 0xFD, 0x0020, 0);
            reply(tokens);
            continue;
        }
        TdsRequest request;
        std::optional<quint16> procedure;
        quint16 transaction = 0;
        bool beginsAgain = false;
        const QByteArray& p = *message;
        // The first four bytes give the length of the headers block before the body; a message
        // shorter than four bytes is taken as all headers.
        const qsizetype headers = p.size() >= 4 ? qFromLittleEndian<quint32>(p.constData()) : p.size();
        if (type == kBatch) {
            const QByteArray text = p.mid(headers);
            request.statement =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(text.constData()), text.size() / 2);
        } else if (type == kRpc) {
            QStringList texts;
            QVariantList bound;
            procedure = RpcReader(*message).read(texts, bound);
            // sp_executesql: statement, parameter list, values; sp_prepexec:
            // parameter list, statement, values.
            if (procedure == kExecuteSql || procedure == kPrepExec) {
                const int at = procedure == kExecuteSql ? 0 : 1;
                request.statement = texts.value(at);
                request.parameters = texts.value(1 - at);
                // Only character parameters land in texts, so for both procedures the values start
                // at the third text.
                request.values = texts.mid(2);
                // sp_prepexec's handle comes first.
                request.bound = bound.mid(procedure == kExecuteSql ? 2 : 3);
            }
        } else if (type == kTransaction) {
            // A transaction message too short to hold its request kind ends the connection.
            if (headers + 2 > p.size())
                return;
            transaction = qFromLittleEndian<quint16>(p.constData() + headers);
            // Commit and rollback: the transaction's name, then the flag that begins a new one.
            const qsizetype nameAt = headers + 2;
            // E.g. with 22 bytes of headers and a three-character name, the name's length byte is
            // at 24, the name takes 6 bytes, and the flag byte is at 31.
            const qsizetype flagsAt = nameAt + 1 + (nameAt < p.size() ? quint8(p[nameAt]) * 2 : 0);
            beginsAgain = flagsAt < p.size() && (quint8(p[flagsAt]) & 0x01);
            request.statement = transactionName(transaction);
        } else {
            // Any other packet type ends the connection.
            return;
        }
        std::optional<TdsResult> result;
        std::optional<TdsRefusal> refusal;
        QList<quint64> counts;
        {
            // Recording and both callbacks run under the mutex, so connections served at once and
            // setRefusal do not interleave.
            const std::lock_guard lock(m_mutex);
            m_requests.append(request);
            // The refusal callback sees every request first; a refused request reaches neither
            // m_answer nor m_rowCounts.
            if (m_refuse)
                refusal = m_refuse(request);
            if (!refusal && request.statement == u"select @@TRANCOUNT"_s) {
                // Answered from the session's own state, as the server does.
                result = TdsResult{u"n"_s, inTransaction ? QByteArray("1") : QByteArray("0")};
            } else if (!refusal && m_answer && type != kTransaction) {
                // Transaction messages never reach m_answer; their reply is built below from the
                // session's state.
                result = m_answer(request);
                if (m_rowCounts)
                    counts = m_rowCounts(request);
            }
        }
        // hangsUp closes the connection with nothing sent; neverAnswers skips the reply and goes
        // on reading, so an attention can end the wait.
        if (refusal && refusal->hangsUp)
            return;
        if (refusal && refusal->neverAnswers)
            continue;
        if (type == kTransaction && !refusal) {
            if (transaction == kBeginXact) {
                inTransaction = true;
                transactionChange(tokens, 8, ++descriptor);
            } else if (!inTransaction && transaction == kCommitXact) {
                refusal = TdsRefusal{3902, u"The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."_s};
            } else if (!inTransaction && transaction == kRollbackXact) {
                refusal = TdsRefusal{3903, u"ROLLBACK can only be used in transaction blocks"_s};
            } else if (transaction == kCommitXact || transaction == kRollbackXact) {
                transactionChange(tokens, transaction == kCommitXact ? 9 : 10, descriptor);
                inTransaction = beginsAgain;
                if (beginsAgain)
                    transactionChange(tokens, 8, ++descriptor);
            }
        }
        // A failure after rows or a refusal marked endsTransaction clears the open transaction.
        if (result && result->failsAfterRows && result->failsAfterRows->endsTransaction)
            inTransaction = false;
        if (refusal) {
            if (refusal->endsTransaction)
                inTransaction = false;
            if (refusal->number != 0)
                errorMessage(tokens, *refusal);
        } else {
            // Only a statement that was not refused can change NOCOUNT.
            noCount = sessionNoCount(noCount, request.statement);
        }
        // Flag 0x0002 marks the error on the final DONE, for a refusal or for a failure after
        // rows.
        const quint16 failed = refusal || (result && result->failsAfterRows) ? 0x0002 : 0;
        // DONE_COUNT (0x10) only while the session counts rows; DONE_MORE (0x01) before the last.
        const quint16 counted = noCount ? 0x0000 : 0x0010;
        // Within an RPC the per-statement DONEs use 0xFF; in a batch they use 0xFD.
        const quint8 inner = type == kRpc ? 0xFF : 0xFD;
        std::optional<quint64> last;
        // With no result set, the last count is kept for the final DONE and each earlier count
        // gets its own DONE with the more bit; e.g. counts {3, 5} give a DONE of 3, then a final
        // DONE of 5.
        if (!result && !counts.isEmpty())
            last = counts.takeLast();
        for (const quint64 c : counts)
            done(tokens, inner, 0x0001 | counted, noCount ? 0 : c);
        const bool typed = result && !result->columns.isEmpty();
        if (typed)
            typedResultSet(tokens, *result);
        else if (result && !result->column.isEmpty())
            resultSet(tokens, *result);
        // The reply goes out without its end flag and without a final DONE, so the client waits
        // until it sends an attention.
        if (result && result->stallsAfterRows) {
            // The attention that ends the wait is answered at the top of the loop.
            socket.write(packets(tokens, false));
            socket.waitForBytesWritten(5000);
            continue;
        }
        const quint64 resultRows = typed ? quint64(result->rows.size()) : 1 + quint64(result->laterRows.size());
        // Under NOCOUNT the count is 0; otherwise a kept row count comes before the result's rows,
        // and a request with neither gets 0.
        const quint64 rows = noCount ? 0 : last.value_or(result ? resultRows : 0);
        // Batches and transaction requests end with one DONE; only a batch carries the count bit.
        if (type != kRpc) {
            done(tokens, 0xFD, quint16((type == kBatch ? counted : 0) | failed), rows);
        } else {
            // An RPC ends with a DONE of 0xFF, a return status of 0, a handle output parameter for
            // sp_prepexec, and a 0xFE DONE.
            done(tokens, 0xFF, quint16(0x0001 | counted | failed), rows);
            u8(tokens, 0x79);
            u32(tokens, 0);
            if (procedure == kPrepExec) {
                // The prepared statement's handle, an output parameter.
                u8(tokens, 0xAC);
                u16(tokens, 0);
                bVarchar(tokens, u"@handle"_s);
                u8(tokens, 0x01);
                u32(tokens, 0);
                u16(tokens, 0);
                tokens += QByteArray::fromHex("260404");  // int, 4 bytes long
                u32(tokens, 1);
            }
            done(tokens, 0xFE, 0, 0);
        }
        reply(tokens);
    }
}

// Host and port joined by a comma, the way a SQL Server connection gives a port.
QString listenerServer(const TdsListener& listener)
{
    return u"127.0.0.1,"_s + QString::number(listener.port());
}

} // namespace lv::test
