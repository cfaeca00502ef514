// Long columns and files on SQL Server, against the loopback listener: what
// the driver hands back for a chunk, and what statements a store sends.
#include "platform/CodePage.h"
#include "platform/db/Connection.h"

#include "TdsListener.h"
#include "TempDir.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

using lv::test::TdsColumn;
using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;

// A server whose catalogue gives one column type and NumRegisto as the key,
// whose first row is row 1, and which answers the stored length and every
// chunk read with what the case asks.
struct Answers {
    // Returned as DATA_TYPE for the one column the catalogue lists; catalogueAnswer passes it and
    // maxLength unchanged into the INFORMATION_SCHEMA.COLUMNS answer.
    QByteArray type;             // DATA_TYPE
    QByteArray maxLength = "0";  // CHARACTER_MAXIMUM_LENGTH, -1 for max
    // The single value of the datalength query, sent as text. In the first test, a case whose
    // chunk has fewer bytes than this (5 against 2) is expected to fail.
    QByteArray storedLength;     // DATALENGTH
    // Returned unchanged for every statement containing substring(, so a read in several pieces
    // gets the same bytes for each piece.
    TdsResult chunk;             // every substring read
};

// One column of a key the catalogue lists: name, kind (0 primary key, 1
// other unique index, 2 identity), index, nullable.
struct KeyColumn {
    QByteArray name;
    // These defaults describe a non-null primary-key column of index 1, so {{"NumRegisto"}} alone
    // lists a one-column primary key.
    QByteArray kind = "0";
    QByteArray index = "1";
    QByteArray nullable = "0";
};

// The catalogue's answer for the columns that may pin a row, in its order.
std::optional<TdsResult> keyAnswer(const QList<KeyColumn>& columns)
{
    // An empty list gives no result at all. That stands for a table the catalogue knows no key
    // for, as UnorderedRows(false) uses it.
    if (columns.isEmpty())
        return std::nullopt;
    const KeyColumn& first = columns.first();
    // The first column fills the result's single row, with kind, index and nullability as extra
    // columns. Each later column adds a row through laterRows and laterMore, in the same order as
    // those extra columns.
    TdsResult result{u"name"_s, first.name, TdsResult::Kind::Varchar,
                     {{u"Tipo"_s, first.kind}, {u"index_id"_s, first.index}, {u"is_nullable"_s, first.nullable}}};
    for (const KeyColumn& later : columns.mid(1)) {
        result.laterRows << later.name;
        result.laterMore << QList<QByteArray>{later.kind, later.index, later.nullable};
    }
    return result;
}

// Any statement naming sys.indexes counts as the key lookup. The listeners check it before the pin
// and update prefixes, so that text is never taken for another statement.
bool asksForKey(const TdsRequest& r)
{
    return r.statement.contains(u"sys.indexes"_s);
}

// The catalogue of a server whose table has one column of the given type
// and NumRegisto as its key, whose first row is row 1.
std::optional<TdsResult> catalogueAnswer(const TdsRequest& r, const QByteArray& type, const QByteArray& maxLength)
{
    // The column-type question is tried first, then the key lookup, then the unlocked pin by
    // NumRegisto. Anything else returns nullopt, so a caller can fall through to its own answers.
    if (r.statement.contains(u"INFORMATION_SCHEMA.COLUMNS"_s))
        return TdsResult{u"DATA_TYPE"_s, type, TdsResult::Kind::Varchar, {{u"CHARACTER_MAXIMUM_LENGTH"_s, maxLength}}};
    if (asksForKey(r))
        return keyAnswer({{"NumRegisto"}});
    // Answering 1 here makes 1 the pinned row. The tests then expect 1 as the bound key value,
    // seen as @P2 in updates and @P3 in chunk reads.
    if (r.statement.startsWith(u"select top (1) [NumRegisto]"_s))
        return TdsResult{u"NumRegisto"_s, "1"};
    return std::nullopt;
}

// Captures the Answers by value, so the closure stays valid after the caller's copy is gone. It
// tries catalogue questions first, then the stored length, chunk reads and updates, all told apart
// by statement text.
TdsListener::Answer answering(const Answers& a)
{
    return [a](const TdsRequest& r) -> std::optional<TdsResult> {
        if (std::optional<TdsResult> catalogue = catalogueAnswer(r, a.type, a.maxLength))
            return catalogue;
        if (r.statement.startsWith(u"select datalength"_s))
            return TdsResult{u"n"_s, a.storedLength};
        if (r.statement.contains(u"substring("_s))
            return a.chunk;
        if (r.statement.startsWith(u"update"_s))
            return TdsResult{};  // one row
        // Any other statement, SET TEXTSIZE among them, gets no result.
        return std::nullopt;
    };
}

class LongColumnSqlServer : public ::testing::Test {
protected:
    // Opens conn on the listener's address with SQL authentication. The EXPECT reports the
    // driver's error text, and the returned bool lets callers ASSERT, so a failed open stops the
    // case.
    bool open(TdsListener& listener)
    {
        const bool ok = conn.open({lv::test::listenerServer(listener), u"Mestrano0001"_s, u"sa"_s,
                                   Authentication::Sql, 5, 5},
                                  u"pw"_s);
        EXPECT_TRUE(ok) << conn.lastError().description.toStdString();
        return ok;
    }

    // WriteOnly truncates any earlier file, so each call starts the file afresh. The QFile closes
    // when the function returns, so the bytes are on disk before the returned full path is used.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        // A missing or unreadable file reads as a marker text rather than as empty. That keeps a
        // missing output from passing the checks that expect an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }

    // Addresses a column of table Ficheiros in the row whose NumRegisto is 1. The ? in the
    // condition is bound from the list and reaches the server as an @P-numbered parameter.
    static RowColumn field(const QString& column) { return {u"Ficheiros"_s, column, u"NumRegisto=?"_s, {1}}; }

    // gtest builds a new fixture for each test, so every test has its own directory and
    // connection.
    lv::test::TempDir dir;
    Connection conn;
};

TEST_F(LongColumnSqlServer, AFileHoldsExactlyTheStoredValueOrTheOldFileStays)
{
    const QByteArray accented(200, '\xe9');  // comes back from the driver as an invalid value
    // ok says whether blobToFile must succeed. Only the first case expects success: its chunk is
    // varbinary of exactly the stored length of 2 bytes. Each other case breaks one rule: the
    // wrong kind, an unreadable value, a short chunk, or an odd byte count for UTF-16.
    const struct {
        const char* what;
        Answers answers;
        bool ok;
    } cases[] = {
        {"bytes of the stored length", {"image", "0", "2", {u"x"_s, "\xd2\x01", TdsResult::Kind::Varbinary}}, true},
        {"text where bytes are due", {"image", "0", "1", {u"x"_s, "0xd2", TdsResult::Kind::Varchar}}, false},
        {"a value the driver cannot read", {"text", "0", "200", {u"x"_s, accented, TdsResult::Kind::VarcharMax}},
         false},
        {"fewer bytes than stored", {"varbinary", "-1", "5", {u"x"_s, "\xd2\x01", TdsResult::Kind::Varbinary}},
         false},
        {"ntext of an odd byte count",
         {"ntext", "0", "3", {u"x"_s, QByteArray("a\0b", 3), TdsResult::Kind::VarbinaryMax}}, false},
        {"a piece of UTF-16 of an odd byte count",
         {"nvarchar", "-1", "4", {u"x"_s, QByteArray("a\0b\0c", 5), TdsResult::Kind::VarbinaryMax}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsListener listener(answering(c.answers));
        ASSERT_TRUE(open(listener));
        const QString out = writeFile(u"out.bin"_s, "earlier content");
        // Tries an unknown size (-1) and a size equal to the stored length (2), both with
        // threshold 0, so both paths must keep the same rule.
        for (const qint32 size : {-1, 2}) {
            const DbResult<void> r = conn.blobToFile(field(u"Conteudo"_s), out, size, 0);
            EXPECT_EQ(r.ok(), c.ok) << "size " << size << ": " << (r.ok() ? "" : r.error().description.toStdString());
            // Success must leave exactly the chunk's bytes in the file. Failure must leave the
            // earlier content, so a partial value never replaces the old file.
            EXPECT_EQ(readFile(out), c.ok ? QByteArray("\xd2\x01") : QByteArray("earlier content")) << "size " << size;
            // After a failure the file is rewritten, so the second size starts from the same
            // content. After a success it keeps the chunk's bytes, and the second read must write
            // them again.
            if (!c.ok)
                writeFile(u"out.bin"_s, "earlier content");
        }
        // Each case has its own listener, so the connection closes before that listener is
        // destroyed at the end of the iteration.
        conn.close();
    }
}

TEST_F(LongColumnSqlServer, LongStoresSendEachPieceOnceAndChangeOneRow)
{
    QString text;
    // Repeats a phrase with non-ASCII characters until the text passes 40,000 characters. The
    // varchar(max) case expects that length to take exactly three updates.
    while (text.size() < 40000)
        text += u"Ação € çé "_s;
    // The file holds the code-page bytes of the text. The updates' bound values are compared back
    // to the QString, so every character must survive the conversion both ways.
    const QString in = writeFile(u"in.txt"_s, lv::codepage::toBytes(text));

    const struct {
        const char* what;
        QByteArray type;
        QByteArray maxLength;
        int statements;  // updates sent
    } cases[] = {
        {"varchar(max): the first piece, then appends in place", "varchar", "-1", 3},
        {"text: the whole value in one statement", "text", "2147483647", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A stored length of "0" and an empty chunk. Only the catalogue, the pin and the update
        // answers take part in a store here.
        TdsListener listener(answering({c.type, c.maxLength, "0", {}}));
        ASSERT_TRUE(open(listener));
        const DbResult<void> r = conn.fileToBlob(in, field(u"Texto"_s), 0);
        ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
        conn.close();
        listener.stop();

        QStringList updates;
        QString stored;
        for (const TdsRequest& request : listener.requests()) {
            if (!request.statement.startsWith(u"update"_s))
                continue;
            updates << request.statement;
            stored += request.values.value(0);
            EXPECT_TRUE(request.statement.startsWith(u"update [Ficheiros] set [Texto]"_s))
                << request.statement.toStdString();
            EXPECT_TRUE(request.statement.endsWith(u" where [NumRegisto]=@P2"_s)) << request.statement.toStdString();
            // The second bound value is the pinned key, the 1 that the pin query returned.
            EXPECT_EQ(request.values.value(1), u"1"_s) << "the pinned row";
            EXPECT_FALSE(request.statement.contains(u"CAST"_s)) << "nothing stored is sent back again";
        }
        ASSERT_EQ(updates.size(), c.statements) << updates.join(u"\n"_s).toStdString();
        // The first update replaces the column. Every later one uses .WRITE with a NULL offset,
        // which on SQL Server appends at the end, so no piece is sent twice.
        EXPECT_TRUE(updates.first().contains(u"[Texto]=@P1"_s));
        for (qsizetype i = 1; i < updates.size(); ++i)
            EXPECT_TRUE(updates.at(i).contains(u"[Texto].WRITE(@P1,NULL,NULL)"_s)) << updates.at(i).toStdString();
        EXPECT_TRUE(stored == text) << "the same characters, in order";
    }
}

// A file that grows while its pieces are sent would be stored in part: the
// store fails and its transaction is rolled back.
TEST_F(LongColumnSqlServer, AFileThatGrowsWhileItIsStoredKeepsTheOldValue)
{
    // 40,000 bytes, the size the previous test stores in several varchar(max) updates. That leaves
    // a point between pieces at which the file can grow.
    const QString in = writeFile(u"in.txt"_s, QByteArray(40000, 'a'));
    bool grown = false;
    const TdsListener::Answer base = answering({"varchar", "-1", "0", {}});
    // Appends four bytes to the input file on the first update only, then answers as usual. grown
    // keeps later updates from growing the file again.
    TdsListener listener([&](const TdsRequest& r) {
        if (r.statement.startsWith(u"update"_s) && !grown) {
            grown = true;
            QFile f(in);
            if (f.open(QIODevice::Append))
                f.write("mais");
        }
        return base(r);
    });
    ASSERT_TRUE(open(listener));
    const DbResult<void> r = conn.fileToBlob(in, field(u"Texto"_s), 0);
    ASSERT_FALSE(r.ok());
    // The store must fail with the error text for a file that changed while it was being stored.
    EXPECT_TRUE(r.error().description.contains(u"mudou enquanto era gravado"_s)) << r.error().description.toStdString();
    conn.close();
    listener.stop();
    QStringList transactions;
    // Transaction requests are recorded with a TM_ prefix. The first must begin a transaction, and
    // the store must end in a rollback, never a commit.
    for (const TdsRequest& request : listener.requests()) {
        if (request.statement.startsWith(u"TM_"_s))
            transactions << request.statement;
    }
    EXPECT_EQ(transactions.value(0), u"TM_BEGIN_XACT"_s);
    EXPECT_FALSE(transactions.contains(u"TM_COMMIT_XACT"_s)) << transactions.join(u' ').toStdString();
    EXPECT_TRUE(transactions.contains(u"TM_ROLLBACK_XACT"_s)) << transactions.join(u' ').toStdString();
}

// What a server sends for a chunk read: bytes for the read cast to
// varbinary(max), a long varchar for a plain one (which the driver cannot
// read past 255 bytes).
TdsResult chunkAnswer(const TdsRequest& r, const QByteArray& bytes, bool null = false)
{
    // Looks for the outer cast to varbinary(max): a read with it gets its bytes as VarbinaryMax, a
    // read without it gets a long varchar. null sets the result's null flag; the tests pass it
    // with empty bytes for a Null column.
    const bool cast = r.statement.contains(u"as varbinary(max))"_s);
    return TdsResult{u"x"_s, bytes, cast ? TdsResult::Kind::VarbinaryMax : TdsResult::Kind::VarcharMax, {}, null};
}

// SQL Server's substring of a text, ntext or image value holds 8,000 bytes at
// most: every kind is read from its max kind, whole and in pieces, as bytes.
TEST_F(LongColumnSqlServer, EveryLongKindIsReadAsItsStoredBytesFromItsMaxKind)
{
    QString text;
    while (text.size() < 20000)
        text += u"Ação € çé "_s;
    // Cutting the text to exactly 20,000 characters makes unit below a whole number. For example,
    // 40,000 UTF-16 bytes / 20,000 characters = 2.
    text.truncate(20000);  // two pieces, each past 8,000 bytes
    const QByteArray cp1252 = lv::codepage::toBytes(text);
    // The text's UTF-16 code units as raw bytes, in the machine's byte order. This stands for what
    // an nvarchar or ntext column holds.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // read is the inner expression every chunk query must use. The two character kinds of each
    // width are cast to their max kind, and image to varbinary(max). The outer cast to
    // varbinary(max) makes every chunk come back as bytes.
    const struct {
        const char* what;
        QByteArray type;
        QByteArray maxLength;
        QByteArray stored;  // as the server holds it
        QString read;       // the value as the chunks read it
    } cases[] = {
        {"varchar(max)", "varchar", "-1", cp1252, u"cast([Texto] as varchar(max))"_s},
        {"text", "text", "2147483647", cp1252, u"cast([Texto] as varchar(max))"_s},
        {"nvarchar(max): UTF-16 to the code page", "nvarchar", "-1", utf16, u"cast([Texto] as nvarchar(max))"_s},
        {"ntext", "ntext", "1073741823", utf16, u"cast([Texto] as nvarchar(max))"_s},
        {"image", "image", "2147483647", cp1252, u"cast([Texto] as varbinary(max))"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored bytes per character, which turns a piece of kBlobChunk characters into bytes.
        const qsizetype unit = c.stored.size() / text.size();
        qsizetype pieceBytes = 0;  // what one chunk read asks for
        int piece = 0;             // chunks read since the stored length was asked
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (std::optional<TdsResult> catalogue = catalogueAnswer(r, c.type, c.maxLength))
                return catalogue;
            if (r.statement.startsWith(u"select datalength"_s)) {
                // Every read starts with the datalength query, so piece resets there. Each read's
                // chunks then start again from the first byte.
                piece = 0;
                return TdsResult{u"n"_s, QByteArray::number(c.stored.size())};
            }
            if (r.statement.contains(u"[Texto]"_s))
                return chunkAnswer(r, c.stored.mid(piece++ * pieceBytes, pieceBytes));
            return std::nullopt;
        });
        ASSERT_TRUE(open(listener));
        // Unknown size and the size given, in pieces; the size given, whole.
        for (const auto& [size, threshold] : {std::pair{-1, 0}, std::pair{int(text.size()), 0},
                                              std::pair{int(text.size()), int(kBlobThreshold)}}) {
            // With threshold 0 the listener serves pieces of kBlobChunk characters, kBlobChunk *
            // unit bytes each. With kBlobThreshold it serves the whole stored value in one chunk.
            pieceBytes = threshold == 0 ? kBlobChunk * unit : c.stored.size();
            const QString out = writeFile(u"out.txt"_s, "earlier content");
            const DbResult<void> r = conn.blobToFile(field(u"Texto"_s), out, size, threshold);
            ASSERT_TRUE(r.ok()) << "size " << size << ": " << r.error().description.toStdString();
            // Every kind, UTF-16 ones included, must reach the file as the code-page bytes of the
            // same text.
            EXPECT_TRUE(readFile(out) == cp1252)
                << "size " << size << ", threshold " << threshold;
        }
        conn.close();
        listener.stop();
        int chunks = 0;
        for (const TdsRequest& request : listener.requests()) {
            if (request.statement.contains(u"[Texto]"_s) && !request.statement.startsWith(u"select datalength"_s)) {
                ++chunks;
                EXPECT_EQ(request.statement, u"select cast(substring("_s + c.read
                                                 + u",@P1,@P2) as varbinary(max)) from [Ficheiros] "
                                                   u"where [NumRegisto]=@P3"_s);
            }
        }
        // Two chunks for each of the two runs in pieces, and one for the run read whole. This
        // holds only if 20,000 characters span exactly two pieces of kBlobChunk characters.
        EXPECT_EQ(chunks, 2 + 2 + 1);
    }
}

// FreeTDS sets no text size, and the server's default may cut long values:
// every open sets the longest.
TEST_F(LongColumnSqlServer, EveryOpenSetsTheLongestTextSize)
{
    // Answers nothing to any statement; only the recorded requests are checked.
    TdsListener listener([](const TdsRequest&) { return std::optional<TdsResult>(); });
    ASSERT_TRUE(open(listener));
    ASSERT_TRUE(conn.execute(Sql(u"update Ficheiros set Nome=?"_s), {u"a"_s}));
    conn.close();
    ASSERT_TRUE(open(listener));
    conn.close();
    listener.stop();
    QStringList sent;
    // Requests with an empty statement are dropped. The rest must show one SET TEXTSIZE per open,
    // 2147483647 being the largest int, each sent before any other statement of its session.
    for (const TdsRequest& request : listener.requests()) {
        if (!request.statement.isEmpty())
            sent << request.statement;
    }
    EXPECT_EQ(sent, (QStringList{u"SET TEXTSIZE 2147483647"_s, u"update Ficheiros set Nome=@P1"_s,
                                 u"SET TEXTSIZE 2147483647"_s}));
}

TEST_F(LongColumnSqlServer, ANullTextIsAnEmptyFile)
{
    // Three column types, each holding Null. The same empty-file rule must hold for varchar, text
    // and ntext.
    for (const QByteArray type : {"varchar", "text", "ntext"}) {
        SCOPED_TRACE(type.toStdString());
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (std::optional<TdsResult> catalogue = catalogueAnswer(r, type, "-1"))
                return catalogue;
            if (r.statement.startsWith(u"select datalength"_s))
                return TdsResult{u"n"_s, {}, TdsResult::Kind::Varchar, {}, true};
            // A chunk read with a cast gets a Null through chunkAnswer; one without a cast gets a
            // Null long varchar. Either way the file must end up empty.
            if (r.statement.contains(u"[Texto]"_s))
                return r.statement.contains(u"cast("_s) ? chunkAnswer(r, {}, true)
                                                        : TdsResult{u"x"_s, {}, TdsResult::Kind::VarcharMax, {}, true};
            return std::nullopt;
        });
        ASSERT_TRUE(open(listener));
        // An unknown size, size 0 read in pieces, and size 0 read whole.
        for (const auto& [size, threshold] : {std::pair{-1, 0}, std::pair{0, 0}, std::pair{0, int(kBlobThreshold)}}) {
            const QString out = writeFile(u"out.txt"_s, "earlier content");
            const DbResult<void> r = conn.blobToFile(field(u"Texto"_s), out, size, threshold);
            ASSERT_TRUE(r.ok()) << "size " << size << ": " << r.error().description.toStdString();
            // The earlier content must be replaced by an empty file. readFile gives an empty array
            // only for a file that exists, never for a missing one.
            EXPECT_EQ(readFile(out), QByteArray()) << "size " << size << ", threshold " << threshold;
        }
        conn.close();
    }
}

// Three rows whose order the server does not keep: a statement that names no
// key takes whichever row comes next, one that names NumRegisto its row.
class UnorderedRows {
public:
    // keyed picks whether the key lookup lists NumRegisto as a primary key or lists no key at all.
    explicit UnorderedRows(bool keyed) : m_keyed(keyed) {}

    // Catalogue questions come first: a varchar(max) column, and the key chosen by m_keyed. Then
    // come the pin, the count, and the statements that touch a row.
    std::optional<TdsResult> answer(const TdsRequest& r)
    {
        const QString& s = r.statement;
        if (s.contains(u"INFORMATION_SCHEMA.COLUMNS"_s))
            return TdsResult{u"DATA_TYPE"_s, "varchar", TdsResult::Kind::Varchar,
                             {{u"CHARACTER_MAXIMUM_LENGTH"_s, "-1"}}};
        if (asksForKey(r))
            return keyAnswer(m_keyed ? QList<KeyColumn>{{"NumRegisto"}} : QList<KeyColumn>{});
        if (s.startsWith(u"select top (1) [NumRegisto]"_s))
            return TdsResult{u"NumRegisto"_s, "1"};  // the lowest key the condition gives
        if (s.startsWith(u"select count(*)"_s))
            return TdsResult{u"n"_s, QByteArray::number(m_matching)};
        // A statement naming NumRegisto binds the key last and gets that row. Any other statement
        // takes rows in turn: m_turn 1, 2, 3 give 1 + 1 % 3 = 2, then 3, then 1.
        const bool pinned = s.contains(u"where [NumRegisto]=@P"_s);
        const QString key = pinned ? r.values.last() : QString::number(1 + m_turn++ % 3);
        // operator[] adds an empty entry for a key it does not hold, so an unknown pinned key
        // reads as empty.
        QByteArray& value = rows[key];
        if (s.startsWith(u"update"_s)) {
            const QByteArray piece = lv::codepage::toBytes(r.values.value(0));
            // An update with .WRITE appends the code-page bytes of its first bound value; any
            // other update replaces the value.
            value = s.contains(u".WRITE("_s) ? value + piece : piece;
            return TdsResult{};
        }
        if (s.startsWith(u"select datalength"_s))
            return TdsResult{u"n"_s, QByteArray::number(value.size())};
        if (s.contains(u"substring("_s))  // short values: readable either way
            return TdsResult{u"x"_s, value,
                             s.contains(u"varbinary"_s) ? TdsResult::Kind::VarbinaryMax : TdsResult::Kind::Varchar};
        return std::nullopt;
    }

    // Public, so the tests can check afterwards which rows a store changed.
    QMap<QString, QByteArray> rows{{u"1"_s, "um"}, {u"2"_s, "dois"}, {u"3"_s, "tres"}};
    // The value every count(*) statement gets. The keyless test sets it to 1 or 2.
    qint64 m_matching = 3;

private:
    bool m_keyed;
    // Starts at 1, so the first statement that pins nothing takes row 2, not row 1.
    int m_turn = 1;
};

TEST_F(LongColumnSqlServer, StoresAndTheReadAfterThemTakeTheRowOfTheLowestKey)
{
    // kBlobChunk + 100 bytes with threshold 0 give two updates: a set, then a .WRITE.
    const QByteArray big = QByteArray(kBlobChunk + 100, 'b');  // in two pieces
    const QByteArray last("o último ficheiro");
    const QString bigFile = writeFile(u"big.txt"_s, big);
    const QString lastFile = writeFile(u"last.txt"_s, last);
    const RowColumn anyRow{u"Ficheiros"_s, u"Texto"_s, u"Nome<>?"_s, {u"nada"_s}};

    UnorderedRows server(true);
    TdsListener listener([&](const TdsRequest& r) { return server.answer(r); });
    ASSERT_TRUE(open(listener));
    ASSERT_TRUE(conn.fileToBlob(bigFile, anyRow, 0).ok());
    // With no threshold argument, the short file is stored in one update, the third statement in
    // the expected list.
    ASSERT_TRUE(conn.fileToBlob(lastFile, anyRow).ok());
    const QString out = dir.file(u"out.txt"_s);
    const DbResult<void> read = conn.blobToFile(anyRow, out);
    ASSERT_TRUE(read.ok()) << read.error().description.toStdString();
    // The read must return the last value stored, which only happens if the read pins the same row
    // as the stores.
    EXPECT_EQ(readFile(out), last);
    conn.close();
    listener.stop();
    // Row 1 is the row the pin query names. Rows 2 and 3 are the ones an unpinned statement would
    // have taken.
    EXPECT_EQ(server.rows.value(u"1"_s), last);
    EXPECT_EQ(server.rows.value(u"2"_s), QByteArray("dois")) << "no other row changed";
    EXPECT_EQ(server.rows.value(u"3"_s), QByteArray("tres")) << "no other row changed";

    QStringList sent;
    for (const TdsRequest& request : listener.requests()) {
        if (request.statement.contains(u"[Texto]"_s))
            sent << request.statement;
    }
    // Only statements naming [Texto] are compared here; the pin queries name NumRegisto alone and
    // are counted below.
    EXPECT_EQ(sent, (QStringList{
                        u"update [Ficheiros] set [Texto]=@P1 where [NumRegisto]=@P2"_s,
                        u"update [Ficheiros] set [Texto].WRITE(@P1,NULL,NULL) where [NumRegisto]=@P2"_s,
                        u"update [Ficheiros] set [Texto]=@P1 where [NumRegisto]=@P2"_s,
                        u"select datalength([Texto]) from [Ficheiros] where [NumRegisto]=@P1"_s,
                        u"select cast(substring(cast([Texto] as varchar(max)),@P1,@P2) as varbinary(max)) "
                        u"from [Ficheiros] where [NumRegisto]=@P3"_s,
                    }));
    // A store holds the row it pins until it commits, so that no other
    // session deletes or changes it first; the read holds nothing.
    const auto pins = [&](const QString& hint) {
        // Counts the pin queries that carry the given table hint after the table name, each with
        // the caller's condition bound as @P1.
        return std::count_if(listener.requests().begin(), listener.requests().end(), [&](const TdsRequest& r) {
            return r.statement
                   == u"select top (1) [NumRegisto] from [Ficheiros]"_s + hint
                          + u" where Nome<>@P1 order by [NumRegisto]"_s;
        });
    };
    // Two stores mean two locked pins. The read's single pin carries no hint.
    EXPECT_EQ(pins(u" with (updlock, holdlock)"_s), 2) << "the row is pinned and held once a store";
    EXPECT_EQ(pins(QString()), 1) << "and pinned once for the read";
}

// Without a key, the store counts the rows its condition names. One row lets it update by the
// caller's condition; more make it fail before sending any update.
TEST_F(LongColumnSqlServer, ATableWithoutAKeyServesAConditionOfOneRowOnly)
{
    const QString in = writeFile(u"in.txt"_s, "novo");
    const RowColumn anyRow{u"Ficheiros"_s, u"Texto"_s, u"Nome<>?"_s, {u"nada"_s}};
    for (const qint64 matching : {1, 2}) {
        SCOPED_TRACE(matching);
        UnorderedRows server(false);
        server.m_matching = matching;
        TdsListener listener([&](const TdsRequest& r) { return server.answer(r); });
        ASSERT_TRUE(open(listener));
        const DbResult<void> r = conn.fileToBlob(in, anyRow);
        conn.close();
        listener.stop();
        QStringList updates;
        for (const TdsRequest& request : listener.requests()) {
            if (request.statement.startsWith(u"update"_s))
                updates << request.statement;
        }
        if (matching == 1) {
            ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
            // The caller's bound value moves to @P2, behind the new value at @P1.
            EXPECT_EQ(updates, QStringList{u"update [Ficheiros] set [Texto]=@P1 where Nome<>@P2"_s});
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_TRUE(r.error().description.contains(u"não tem chave primária"_s))
                << r.error().description.toStdString();
            EXPECT_TRUE(updates.isEmpty()) << updates.join(u"\n"_s).toStdString();
        }
    }
}

// The row a store pins: by every column of the primary key; without one by
// a unique index whose columns hold no Null, before the identity column,
// which may repeat.
TEST_F(LongColumnSqlServer, AStorePinsItsRowByEveryColumnOfTheTablesKey)
{
    // Kind 2 marks the identity column. An index listed with nullable 1, Referencia's index 2
    // here, is passed over. In the last case only the identity column is left, so count(*)
    // answering 1 is what allows it.
    const struct {
        const char* what;
        QList<KeyColumn> catalogue;
        QString pin;     // the first row's key, read
        QString update;  // the store
        QStringList key;  // its values bound
    } cases[] = {
        {"a primary key of two columns, before the identity column",
         {{"Empresa"}, {"Codigo"}, {"NumRegisto", "2", "0"}},
         u"select top (1) [Empresa],[Codigo] from [Ficheiros] with (updlock, holdlock) where Nome<>@P1 order by [Empresa],[Codigo]"_s,
         u"update [Ficheiros] set [Texto]=@P1 where [Empresa]=@P2 and [Codigo]=@P3"_s, {u"E1"_s, u"C9"_s}},
        {"a unique index, before the identity column",
         {{"Codigo", "1", "3"}, {"Empresa", "1", "3"}, {"NumRegisto", "2", "0"}},
         u"select top (1) [Codigo],[Empresa] from [Ficheiros] with (updlock, holdlock) where Nome<>@P1 order by [Codigo],[Empresa]"_s,
         u"update [Ficheiros] set [Texto]=@P1 where [Codigo]=@P2 and [Empresa]=@P3"_s, {u"E1"_s, u"C9"_s}},
        {"a unique index that may hold Null, then one that may not",
         {{"Referencia", "1", "2", "1"}, {"Codigo", "1", "3"}, {"NumRegisto", "2", "0"}},
         u"select top (1) [Codigo] from [Ficheiros] with (updlock, holdlock) where Nome<>@P1 order by [Codigo]"_s,
         u"update [Ficheiros] set [Texto]=@P1 where [Codigo]=@P2"_s, {u"E1"_s}},
        {"only the identity column is left",
         {{"Referencia", "1", "2", "1"}, {"NumRegisto", "2", "0"}},
         u"select top (1) [NumRegisto] from [Ficheiros] with (updlock, holdlock) where Nome<>@P1 order by "
         u"[NumRegisto]"_s,
         u"update [Ficheiros] set [Texto]=@P1 where [NumRegisto]=@P2"_s, {u"E1"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (asksForKey(r))
                return keyAnswer(c.catalogue);
            // The listener returns the key values E1 and C9, as two columns, only for a pin
            // statement that matches the case exactly; any other pin gets nothing.
            if (r.statement == c.pin)
                return TdsResult{u"k1"_s, "E1", TdsResult::Kind::Varchar, {{u"k2"_s, "C9"}}};
            if (r.statement.startsWith(u"select count(*)"_s))  // no other row shares the identity value
                return TdsResult{u"n"_s, "1"};
            if (r.statement.startsWith(u"update"_s))
                return TdsResult{};  // one row
            return std::nullopt;
        });
        ASSERT_TRUE(open(listener));
        // storeInFirstRow takes the value as a QVariant rather than from a file, and sends it in
        // exactly one update.
        const DbResult<void> r =
            conn.storeInFirstRow({u"Ficheiros"_s, u"Texto"_s, u"Nome<>?"_s, {u"nada"_s}}, QVariant(u"novo"_s));
        EXPECT_TRUE(r.ok()) << r.error().description.toStdString();
        conn.close();
        listener.stop();
        QList<TdsRequest> updates;
        for (const TdsRequest& request : listener.requests()) {
            if (request.statement.startsWith(u"update"_s))
                updates << request;
        }
        ASSERT_EQ(updates.size(), 1);
        EXPECT_EQ(updates.first().statement, c.update);
        // The bound values are the new value, then one value per pinned column in the pin's order:
        // E1 and C9 for two columns, E1 alone for one.
        EXPECT_EQ(updates.first().values, QStringList{u"novo"_s} + c.key);
    }
}

// A table whose only key is an identity column Id, whose values repeat (a
// reseed, an explicit insert). Each statement reads and writes the rows its
// condition names, in the order stored: the caller's condition (Grp=1, or
// Texto is null) and the identity value pinned, 1. An update reports its
// rows, then a trigger's count of 1. What a transaction wrote is kept by its
// commit only.
class RepeatedIdentity {
public:
    // id is the identity value, which may repeat; grp is what a Grp= condition tests; a Null value
    // is what Texto is null tests.
    struct Row {
        int id;
        int grp;
        QByteArray value;
    };

    explicit RepeatedIdentity(QList<Row> stored) : rows(std::move(stored)) {}

    // The catalogue answers a varchar(max) column with Id as the only key column, of kind 2. Every
    // other statement acts on the rows that matching finds in its text.
    std::optional<TdsResult> answer(const TdsRequest& r)
    {
        const QString& s = r.statement;
        if (s.contains(u"INFORMATION_SCHEMA.COLUMNS"_s))
            return TdsResult{u"DATA_TYPE"_s, "varchar", TdsResult::Kind::Varchar,
                             {{u"CHARACTER_MAXIMUM_LENGTH"_s, "-1"}}};
        if (asksForKey(r))
            return keyAnswer({{"Id", "2", "0"}});
        const QList<int> named = matching(s);
        const auto one = [](const QString& name, TdsColumn::Type type, const QVariant& value) {
            return lv::test::typedResult({{name, type}}, {{value}});
        };
        // A pin on Id answers 1 when any row matches and gets no result when none does.
        if (s.startsWith(u"select top (1) [Id]"_s) && !named.isEmpty())
            return one(u"Id"_s, TdsColumn::Type::Int, 1);
        // count(*) is capped at 2, which is enough to tell one row from more than one.
        if (s.startsWith(u"select count(*)"_s))
            return one(QString(), TdsColumn::Type::Int, std::min<qsizetype>(2, named.size()));
        // The datalength query and the chunk reads use the first matching row, in stored order.
        if (s.startsWith(u"select datalength"_s) && !named.isEmpty())
            return one(QString(), TdsColumn::Type::BigInt, rows.at(named.first()).value.size());
        if (s.contains(u"substring("_s) && !named.isEmpty())  // short values: one piece
            return one(QString(), TdsColumn::Type::VarbinaryMax, rows.at(named.first()).value);
        if (s.startsWith(u"update"_s)) {
            // An update writes every matching row. When two rows share Id 1 and the condition
            // holds for both, both change.
            for (const int at : named) {
                const QByteArray piece = lv::codepage::toBytes(r.values.value(0));
                rows[at].value = s.contains(u".WRITE("_s) ? rows.at(at).value + piece : piece;
            }
        }
        // Updates get no result here; the listener takes their affected-row counts from counts
        // instead.
        return std::nullopt;
    }

    // For example, an update that matches two rows reports 2 and then 1, so a driver that keeps
    // the last count sees 1. Other statements report no counts.
    QList<quint64> counts(const TdsRequest& r) const
    {
        if (!r.statement.startsWith(u"update"_s))
            return {};
        return {quint64(matching(r.statement).size()), 1};
    }

    // Keeps a copy of rows at begin and puts it back at rollback. Commit or rollback drops the
    // copy, so a rollback with no copy changes nothing.
    void follow(const TdsRequest& r)
    {
        if (r.statement == u"TM_BEGIN_XACT"_s)
            m_before = rows;
        else if (r.statement == u"TM_ROLLBACK_XACT"_s && m_before)
            rows = *m_before;
        if (r.statement == u"TM_COMMIT_XACT"_s || r.statement == u"TM_ROLLBACK_XACT"_s)
            m_before.reset();
    }

    QList<Row> rows;

private:
    // Each clause filters only when its text is in the statement: Grp= keeps group 1, Texto is
    // null keeps Null values, and [Id]= keeps Id 1. A statement with none of them names every row.
    QList<int> matching(const QString& statement) const
    {
        QList<int> named;
        for (int i = 0; i < rows.size(); ++i) {
            if ((!statement.contains(u"Grp="_s) || rows.at(i).grp == 1)
                && (!statement.contains(u"Texto is null"_s) || rows.at(i).value.isNull())
                && (!statement.contains(u"[Id]="_s) || rows.at(i).id == 1))
                named << i;
        }
        return named;
    }

    // Set only between a begin and its commit or rollback.
    std::optional<QList<Row>> m_before;
};

// The caller's row, or none: never a row of another group that shares the
// identity value, whatever row count the driver read last.
TEST_F(LongColumnSqlServer, AnIdentityValueThatRepeatsPinsTheCallersRowOrNone)
{
    using Row = RepeatedIdentity::Row;
    const QByteArray big(kBlobChunk + 100, 'b');  // stored in two pieces
    const QString smallFile = writeFile(u"small.txt"_s, "novo");
    const QString bigFile = writeFile(u"big.txt"_s, big);
    // The caller's condition, Grp=1, with nothing about Id.
    const RowColumn callers{u"Ficheiros"_s, u"Texto"_s, u"Grp=?"_s, {1}};
    // In the first case only the second row is in group 1, so the caller's condition plus Id=1
    // names one row. In the second case both rows are in group 1, so that pin names two rows, and
    // every read and store must fail.
    const struct {
        const char* what;
        QList<Row> rows;
        bool served;
    } cases[] = {
        {"another group repeats the value", {{1, 2, "outro"}, {1, 1, "meu"}}, true},
        {"the caller's group repeats it", {{1, 1, "meu"}, {1, 1, "outro"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RepeatedIdentity server(c.rows);
        TdsListener listener([&](const TdsRequest& r) { return server.answer(r); });
        // Every update reports its matched rows and then 1, so a pin checked against the last
        // count alone would wrongly pass.
        listener.setRowCounts([&](const TdsRequest& r) { return server.counts(r); });
        // The refusal hook sees every request and refuses none. It is used so the server can
        // follow begin, commit and rollback.
        listener.setRefusal([&](const TdsRequest& r) {
            server.follow(r);
            return std::optional<lv::test::TdsRefusal>();
        });
        ASSERT_TRUE(open(listener));
        const auto read = [&](const QByteArray& expected) {
            const QString out = writeFile(u"out.txt"_s, "earlier content");
            const DbResult<void> r = conn.blobToFile(callers, out);
            EXPECT_EQ(r.ok(), c.served) << (r.ok() ? "" : r.error().description.toStdString());
            EXPECT_TRUE(readFile(out) == (c.served ? expected : QByteArray("earlier content")))
                << readFile(out).left(20).toStdString();
        };
        const auto store = [&](const QString& file, qint32 threshold) {
            const DbResult<void> r = conn.fileToBlob(file, callers, threshold);
            EXPECT_EQ(r.ok(), c.served) << (r.ok() ? "" : r.error().description.toStdString());
            if (!r.ok()) {
                EXPECT_TRUE(r.error().description.contains(u"repete-se"_s)) << r.error().description.toStdString();
            }
        };
        // Read, store the short file whole, read it back, store the big file in pieces, read it
        // back; each read checks the store before it.
        read("meu");
        store(smallFile, kBlobThreshold);
        read("novo");
        store(bigFile, 0);
        read(big);
        conn.close();
        listener.stop();
        // When served, only the caller's row at index 1 ends with the big value. When not served,
        // both rows keep their starting values.
        QList<Row> expected = c.rows;
        if (c.served)
            expected[1].value = big;
        ASSERT_EQ(server.rows.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(server.rows.at(i).value == expected.at(i).value) << "row " << i;
        // A commit must be sent only in the case that is served.
        const bool committed = std::any_of(listener.requests().begin(), listener.requests().end(),
                                           [](const TdsRequest& r) { return r.statement == u"TM_COMMIT_XACT"_s; });
        EXPECT_EQ(committed, c.served);
    }
}

// A pin that holds the caller's condition names no row once the first piece
// made the condition false: the store keeps nothing.
TEST_F(LongColumnSqlServer, AStoreInPiecesThatEndsTheCallersConditionKeepsNothing)
{
    // The caller's row starts as Null, so Texto is null names it. Once the first piece is written
    // it is no longer Null, and the next piece's pin names no row.
    const QList<RepeatedIdentity::Row> rows{{1, 2, "outro"}, {1, 1, QByteArray()}};
    RepeatedIdentity server(rows);
    TdsListener listener([&](const TdsRequest& r) { return server.answer(r); });
    listener.setRefusal([&](const TdsRequest& r) {
        server.follow(r);
        return std::optional<lv::test::TdsRefusal>();
    });
    ASSERT_TRUE(open(listener));
    const DbResult<void> r = conn.fileToBlob(writeFile(u"big.txt"_s, QByteArray(kBlobChunk + 100, 'b')),
                                             {u"Ficheiros"_s, u"Texto"_s, u"Texto is null"_s, {}}, 0);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().description.contains(u"deixou de satisfazer a condição"_s))
        << r.error().description.toStdString();
    conn.close();
    listener.stop();
    // The rollback put back the copy taken at begin, so the other group's row keeps its value and
    // the caller's row is Null again.
    EXPECT_EQ(server.rows.value(0).value, QByteArray("outro"));
    EXPECT_TRUE(server.rows.value(1).value.isNull()) << "nothing was kept";
}

} // namespace
