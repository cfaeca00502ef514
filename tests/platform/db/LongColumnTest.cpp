/*
 * Checks how a Connection moves a column value between a file and one row: fileToBlob stores a
 * file into a column, blobToFile writes a column's value out to a file, and storeInFirstRow stores
 * a value. Before each test, SetUp opens the connection on the fixture server's database and
 * creates Ficheiros, with values in row 1 and Nulls in row 2. Tests then address that row through
 * field(), read what SQLite holds through stored(), and exchange bytes through files in the
 * temporary folder. Cases cover values stored whole or in chunks on either side of kBlobThreshold,
 * Null values, failures that must leave both the value and the file unchanged, and which row a
 * condition picks. They also cover hidden row ids and temp tables, how many prepared statements
 * are kept, SQLite's spill setting and memory use, and file errors raised under process limits in
 * a child.
 */
#include "platform/CodePage.h"
#include "platform/db/Connection.h"
#include "platform/db/JobTransaction.h"
#include "platform/db/KeptByText.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"

#include "FileSizeLimit.h"
#include "FixtureServer.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

// Builds deterministic test bytes. The i/251 term shifts the 256-byte cycle of i*7 after every 251
// bytes, so a chunk written at the wrong offset differs from the expected one. For example, i=1
// gives 7, i=37 gives 259&255=3, and i=251 gives (1757+1)&255=222.
QByteArray pattern(qsizetype size)
{
    // Uninitialized is enough here because the loop sets every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);  // every byte value, NUL included
    return bytes;
}

// A company database of the fixture with a table of files: row 1 holds
// values, row 2 a Null in every column.
class LongColumnTest : public ::testing::Test {
protected:
    // Runs before each test. An ASSERT here stops the test, so no case runs without the table. Row
    // 1 holds the bytes "old", the text "velho" and Nome 'x'. Row 2 holds only its key, so every
    // other column is Null. Later expectations compare against these exact values.
    void SetUp() override
    {
        // Opens the fixture's company database with SQL authentication. The connection's last
        // error is printed if the open fails.
        ASSERT_TRUE(conn.open({server.server(), u"Mestrano0001"_s, server.login(), Authentication::Sql, 30, 5},
                              server.password()))
            << conn.lastError().description.toStdString();
        ASSERT_TRUE(conn.execute(u"create table Ficheiros (NumRegisto integer primary key, Conteudo image, "
                                 u"Texto text, Nome varchar(20))"_s));
        ASSERT_TRUE(conn.execute(u"insert into Ficheiros (NumRegisto, Conteudo, Texto, Nome) values (1, ?, ?, 'x')"_s,
                                 {QByteArray("old"), u"velho"_s}));
        ASSERT_TRUE(conn.execute(u"insert into Ficheiros (NumRegisto) values (2)"_s));
    }

    // Builds the target of a store or read: table Ficheiros, the given column, and the condition
    // NumRegisto=? bound to the row, which is row 1 unless given.
    static RowColumn field(const QString& column, int row = 1)
    {
        return {u"Ficheiros"_s, column, u"NumRegisto=?"_s, {row}};
    }

    // Reads back what SQLite holds for one column of one row, independent of the calls under test.
    // The column name is pasted into the SQL, so only the test's own names are passed. An empty
    // result is recorded as a failure.
    QVariant stored(const QString& column, int row = 1)
    {
        Recordset rs = conn.select(u"select "_s + column + u" from Ficheiros where NumRegisto=?"_s, {row});
        EXPECT_FALSE(rs.eof());
        return rs.value(0);
    }

    // Overwrites the named file in the temporary folder; WriteOnly truncates any earlier content.
    // The QFile closes when it leaves scope, so the bytes are on disk before the path is used. An
    // open failure is recorded but the path is still returned.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = dir.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Gives the marker "<no file>" when the file cannot be opened. A missing file therefore never
    // compares equal to an empty one, as the Null case expects.
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }

    // Members are destroyed in reverse order: the connection first, then the temporary folder,
    // then the server fixture.
    lv::test::FixtureServer server;
    lv::test::TempDir dir;
    Connection conn;
};

// Each size is stored from a file, then written back out four ways: size unknown (-1) or given,
// each with threshold 0 or kBlobThreshold. Every combination must return the same bytes.
TEST_F(LongColumnTest, BinaryValuesMakeTheRoundTripWholeAndInChunks)
{
    const struct {
        const char* what;
        qsizetype size;
    } cases[] = {
        {"empty", 0},
        {"one byte", 1},
        {"exactly the threshold: stored whole", kBlobThreshold},
        {"one byte over: in chunks", kBlobThreshold + 1},
        {"5 MiB", 5 * 1024 * 1024},
    };
    for (const auto& c : cases) {
        // Names the case in any failure message from inside the loop.
        SCOPED_TRACE(c.what);
        const QByteArray bytes = pattern(c.size);
        // Uses fileToBlob's default threshold. The cases around kBlobThreshold decide whether the
        // value goes whole or in chunks.
        const DbResult<void> in = conn.fileToBlob(writeFile(u"in.bin"_s, bytes), field(u"Conteudo"_s));
        ASSERT_TRUE(in.ok()) << in.error().description.toStdString();
        const QVariant value = stored(u"Conteudo"_s);
        EXPECT_FALSE(value.isNull()) << "an empty file stores an empty value, not Null";
        EXPECT_EQ(value.toByteArray(), bytes);

        // Unknown size (chunks until a short one), the size given, and whole.
        for (const qint32 size : {-1, static_cast<qint32>(c.size)}) {
            // Threshold 0 makes even a one-byte value go through the chunked path, while
            // kBlobThreshold reads it whole.
            for (const qint32 threshold : {0, kBlobThreshold}) {
                // The same out path is reused, so each read must replace the previous content
                // rather than append to it.
                const QString out = dir.file(u"out.bin"_s);
                const DbResult<void> back = conn.blobToFile(field(u"Conteudo"_s), out, size, threshold);
                ASSERT_TRUE(back.ok()) << back.error().description.toStdString();
                EXPECT_EQ(readFile(out), bytes) << "size " << size << ", threshold " << threshold;
            }
        }
    }
}

// Text columns exchange files through lv::codepage: one byte per character both ways. The stored
// value must be the text itself, not its bytes.
TEST_F(LongColumnTest, TextGoesToFilesAsOneBytePerCharacter)
{
    // Contains characters outside ASCII, including €, so the conversion is tested beyond Latin-1.
    const QString word = u"Ação € çé "_s;  // 10 characters
    QString text;
    // Four thousand repetitions of the 10-character word give exactly 40000 characters.
    while (text.size() < 40000)
        text += word;
    const QByteArray bytes = lv::codepage::toBytes(text);
    // Confirms the one-byte-per-character rule before anything is stored.
    ASSERT_EQ(bytes.size(), text.size());

    // Each threshold is used both to store and to read, so chunked and whole paths meet on text in
    // both directions.
    for (const qint32 threshold : {0, kBlobThreshold}) {
        SCOPED_TRACE(threshold);
        ASSERT_TRUE(conn.fileToBlob(writeFile(u"in.txt"_s, bytes), field(u"Texto"_s), threshold).ok());
        // Compared as text: the file's bytes must have been decoded, not stored raw.
        EXPECT_EQ(stored(u"Texto"_s).toString(), text);
        for (const qint32 size : {-1, static_cast<qint32>(text.size())}) {
            const QString out = dir.file(u"out.txt"_s);
            ASSERT_TRUE(conn.blobToFile(field(u"Texto"_s), out, size, threshold).ok());
            EXPECT_EQ(readFile(out), bytes) << "size " << size;
        }
    }

    // Exactly two chunks by the unknown size: the third read finds nothing.
    const QString twoChunks(2 * kBlobChunk, u'é');
    ASSERT_TRUE(conn.execute(u"update Ficheiros set Texto=? where NumRegisto=1"_s, {twoChunks}));
    const QString out = dir.file(u"two.txt"_s);
    // Uses blobToFile's defaults, which read with the size unknown.
    ASSERT_TRUE(conn.blobToFile(field(u"Texto"_s), out).ok());
    EXPECT_EQ(readFile(out), QByteArray(2 * kBlobChunk, '\xE9'));
}

// Null in row 2 must truncate the output file to empty, both for a blob and for a text column, and
// both with size -1 and with size 0.
TEST_F(LongColumnTest, NullValueGivesAnEmptyFile)
{
    // Starts the file with content so that a failed write could not pass for an empty result.
    const QString out = writeFile(u"out.bin"_s, "earlier content");
    for (const QString& column : {u"Conteudo"_s, u"Texto"_s}) {
        for (const qint32 size : {-1, 0}) {
            ASSERT_TRUE(conn.blobToFile(field(column, 2), out, size).ok());
            EXPECT_EQ(readFile(out), QByteArray());
        }
    }
}

// Each failing call must report the expected error number and leave row 1's Conteudo and Nome, and
// the earlier output file, unchanged.
TEST_F(LongColumnTest, FailuresLeaveStoredValueAndFileAsTheyWere)
{
    const QString earlier = writeFile(u"earlier.bin"_s, "earlier content");
    const QString input = writeFile(u"in.bin"_s, "new");
    const struct {
        const char* what;
        QString file;
        RowColumn field;
        int number;
    } toColumn[] = {
        {"missing file", dir.file(u"missing.bin"_s), field(u"Conteudo"_s), 53},
        {"column of another kind", input, field(u"Nome"_s), 3421},
        {"unknown column", input, field(u"Nada"_s), -1},
        {"no such row", input, field(u"Conteudo"_s, 99), 3021},
        {"name that is no identifier", input, {u"Ficheiros; drop table x"_s, u"Conteudo"_s, {}, {}}, -1},
    };
    for (const auto& c : toColumn) {
        SCOPED_TRACE(c.what);
        const DbResult<void> r = conn.fileToBlob(c.file, c.field);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().number, c.number);
        // Checked after every case, so a failure that wrote part of the value would show up here.
        EXPECT_EQ(stored(u"Conteudo"_s).toByteArray(), QByteArray("old"));
        EXPECT_EQ(stored(u"Nome"_s).toString(), u"x"_s);
        // Checked on every case, not only on the one that names missing.bin.
        EXPECT_FALSE(QFile::exists(dir.file(u"missing.bin"_s))) << "a missing file is not created";
    }

    // Reads into the earlier file with threshold 0. The value "old" is 3 bytes, so a given size of
    // 4, or of 40000 in chunks, is more than the value holds and must fail.
    const struct {
        const char* what;
        RowColumn field;
        qint32 size;
        int number;
    } toFile[] = {
        {"column of another kind", field(u"Nome"_s), -1, 3421},
        {"no such row", field(u"Conteudo"_s, 99), -1, 3021},
        {"given size larger than the value", field(u"Conteudo"_s), 4, -1},
        {"given size larger than the value, in chunks", field(u"Conteudo"_s), 40000, -1},
    };
    for (const auto& c : toFile) {
        SCOPED_TRACE(c.what);
        const DbResult<void> r = conn.blobToFile(c.field, earlier, c.size, 0);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().number, c.number);
        // The earlier file must still hold its content after each refused read.
        EXPECT_EQ(readFile(earlier), QByteArray("earlier content"));
    }
}

// A trigger aborts any update that makes Conteudo longer than 40000 bytes. A 50000-byte file
// stored with threshold 0 goes in chunks, and the append crossing that length fails.
TEST_F(LongColumnTest, ChunkedStoreThatFailsPartWayKeepsTheOldValue)
{
    // The embedded server refuses the append once the value would pass a limit.
    ASSERT_TRUE(conn.execute(u"create trigger LimiteConteudo before update on Ficheiros "
                             u"when length(new.Conteudo) > 40000 begin select raise(abort, 'demasiado grande'); end"_s));
    // Threshold 0 forces the chunked store.
    const DbResult<void> r = conn.fileToBlob(writeFile(u"in.bin"_s, pattern(50000)), field(u"Conteudo"_s), 0);
    ASSERT_FALSE(r.ok());
    // The description must carry the trigger's own message.
    EXPECT_TRUE(r.error().description.contains(u"demasiado grande"_s));
    // The chunks already appended must be undone, leaving "old" in place.
    EXPECT_EQ(stored(u"Conteudo"_s).toByteArray(), QByteArray("old"));
    // A further update only succeeds if the failed store left no transaction of its own behind.
    EXPECT_TRUE(conn.execute(u"update Ficheiros set Nome='y' where NumRegisto=1"_s)) << "the transaction was ended";
}

// Rows become 1 'x' "old", 2 'y' "two" and 3 'z' "three". A condition matching several rows must
// change only the first row it gives; with no condition, only the table's first row changes.
TEST_F(LongColumnTest, StoresChangeTheFirstRowTheConditionGivesAndNoOther)
{
    ASSERT_TRUE(conn.execute(u"update Ficheiros set Nome='y', Conteudo=? where NumRegisto=2"_s, {QByteArray("two")}));
    ASSERT_TRUE(conn.execute(u"insert into Ficheiros (NumRegisto, Nome, Conteudo) values (3, 'z', ?)"_s,
                             {QByteArray("three")}));
    const QByteArray bytes = pattern(40000);
    const QString in = writeFile(u"in.bin"_s, bytes);
    const struct {
        const char* what;
        RowColumn field;
        int changed;
    } cases[] = {
        {"a condition that gives two rows", {u"Ficheiros"_s, u"Conteudo"_s, u"Nome<>?"_s, {u"x"_s}}, 2},
        {"no condition: the first row", {u"Ficheiros"_s, u"Conteudo"_s, {}, {}}, 1},
    };
    for (const auto& c : cases) {
        // Both the whole and the chunked store must pick the same row.
        for (const qint32 threshold : {kBlobThreshold, 0}) {
            SCOPED_TRACE(std::string(c.what) + (threshold == 0 ? ", in chunks" : ", whole"));
            // Resets every Conteudo to its own Nome's bytes, so an untouched row is recognizable
            // after each store.
            ASSERT_TRUE(conn.execute(u"update Ficheiros set Conteudo=cast(Nome as blob)"_s));
            const DbResult<void> r = conn.fileToBlob(in, c.field, threshold);
            ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
            for (int row = 1; row <= 3; ++row) {
                // A row other than the changed one must still hold its Nome bytes, for example "z"
                // for row 3.
                const QByteArray expected = row == c.changed ? bytes : stored(u"Nome"_s, row).toByteArray();
                EXPECT_TRUE(stored(u"Conteudo"_s, row).toByteArray() == expected) << "row " << row;
            }
        }
    }
}

// After setup, rows 1, 2 and 3 have Nome 'c', 'b' and 'a'. The index on Nome lets a query on Nome
// visit them as 3, 2, 1, yet the stores and the read must all keep to row 1, the table's first.
TEST_F(LongColumnTest, StoresAndTheReadAfterThemTakeOneRowOfAnIndexedTable)
{
    // The index gives the rows in another order than the table: 3, 2, 1.
    ASSERT_TRUE(conn.execute(u"insert into Ficheiros (NumRegisto, Nome) values (3, 'a')"_s));
    ASSERT_TRUE(conn.execute(u"update Ficheiros set Nome=case NumRegisto when 1 then 'c' else 'b' end "
                             u"where NumRegisto<3"_s));
    ASSERT_TRUE(conn.execute(u"create index FicheirosNome on Ficheiros (Nome)"_s));
    const RowColumn anyRow{u"Ficheiros"_s, {}, u"Nome<>?"_s, {u"nada"_s}};
    QString text;
    while (text.size() < 40000)
        text += u"Ação € "_s;
    const struct {
        const char* column;
        QByteArray big;  // stored in chunks
        QByteArray last;
    } cases[] = {
        {"Conteudo", pattern(40000), pattern(100)},
        {"Texto", lv::codepage::toBytes(text), "o \xfaltimo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // Copies the shared target and fills in the case's column.
        RowColumn f = anyRow;
        f.column = QString::fromLatin1(c.column);
        // Clears both columns in every row, so any row written later is recognizable by being
        // non-null.
        ASSERT_TRUE(conn.execute(u"update Ficheiros set Conteudo=null, Texto=null"_s));
        // First a large value with threshold 0, which goes in chunks, then a small one stored
        // whole. The second must overwrite the first in the same row; otherwise two rows would end
        // up non-null.
        for (const auto& [bytes, threshold] : {std::pair{c.big, 0}, std::pair{c.last, int(kBlobThreshold)}}) {
            const DbResult<void> in = conn.fileToBlob(writeFile(u"in.bin"_s, bytes), f, threshold);
            ASSERT_TRUE(in.ok()) << in.error().description.toStdString();
        }
        // A chunked and a whole read must both find the row that holds the last value.
        for (const qint32 threshold : {0, kBlobThreshold}) {
            const QString out = dir.file(u"out.bin"_s);
            const DbResult<void> back = conn.blobToFile(f, out, -1, threshold);
            ASSERT_TRUE(back.ok()) << back.error().description.toStdString();
            EXPECT_TRUE(readFile(out) == c.last) << "threshold " << threshold;
        }
        // Row 1 is the table's first row, not the first in index order.
        EXPECT_FALSE(stored(f.column, 1).isNull()) << "the first row of the table";
        EXPECT_TRUE(stored(f.column, 2).isNull()) << "no other row changed";
        EXPECT_TRUE(stored(f.column, 3).isNull()) << "no other row changed";
    }
}

// A small store is one update that pins its row itself (a file's store asks
// the column's kind first), kept prepared: only the first store parses it. A
// small read in place pins its row by the select that reads the value's type
// and length, after the column's kind.
TEST_F(LongColumnTest, ASmallStoreIsOneUpdateKeptPreparedAndASmallReadInPlaceTwoStatements)
{
    // Each job runs twice on the same connection. Both runs count the statements the job runs; the
    // second also counts how many had to be parsed again. A statement kept prepared from the first
    // run costs no parse.
    const QString in = writeFile(u"in.txt"_s, "novo");
    const QString out = dir.file(u"out.txt"_s);
    const struct {
        const char* what;
        std::function<DbResult<void>()> job;
        qint64 statements;
        qint64 parsedAgain;  // by the job run again
        QByteArray file;     // read
    } cases[] = {
        {"a value stored", [&] { return conn.storeInFirstRow(field(u"Texto"_s), u"novo"_s); }, 1, 0, {}},
        {"a file stored", [&] { return conn.fileToBlob(in, field(u"Texto"_s)); }, 2, 1, {}},
        {"a value read in place", [&] { return conn.blobToFile(field(u"Texto"_s), out); }, 2, 2, "velho"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int run = 1; run <= 2; ++run) {
            // Resets the value before the measurement starts, so the reset's own statement is not
            // counted.
            ASSERT_TRUE(conn.execute(u"update Ficheiros set Texto='velho' where NumRegisto=1"_s));
            // Measures what happens on the database from here until the counts are read.
            const SqliteActivity work(conn.database());
            const DbResult<void> r = c.job();
            ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
            EXPECT_EQ(work.statements(), c.statements);
            // The first run parses its statements for the first time, so only the second run shows
            // what was kept.
            if (run == 2) {
                EXPECT_EQ(work.parsed(), c.parsedAgain);
            }
            // The stores must leave "novo"; the read must leave "velho" and write it to the file.
            EXPECT_EQ(stored(u"Texto"_s).toString(), c.file.isEmpty() ? u"novo"_s : u"velho"_s);
            // Row 2 stays Null, so only row 1 is touched.
            EXPECT_TRUE(stored(u"Texto"_s, 2).isNull());
            if (!c.file.isEmpty()) {
                EXPECT_EQ(readFile(out), c.file);
            }
        }
    }
    // Kept, the update is still that of the table the name gives: SQLite
    // prepares it again once a temp table hides the company table.
    ASSERT_TRUE(conn.execute(u"create temp table Ficheiros (NumRegisto integer primary key, Texto text)"_s));
    ASSERT_TRUE(conn.execute(u"insert into temp.Ficheiros (NumRegisto, Texto) values (1, 'tempo')"_s));
    // Resets the company row, so a store reaching main instead of temp would show as 'novo' there.
    ASSERT_TRUE(conn.execute(u"update main.Ficheiros set Texto='velho' where NumRegisto=1"_s));
    const DbResult<void> r = conn.storeInFirstRow(field(u"Texto"_s), u"novo"_s);
    ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
    // An unqualified select also resolves to the temp table, so this reads the temp row.
    EXPECT_EQ(stored(u"Texto"_s).toString(), u"novo"_s);
    Recordset company = conn.select(u"select Texto from main.Ficheiros where NumRegisto=1"_s);
    // The company table keeps its value, so the kept update followed the name to the temp table.
    EXPECT_EQ(company.value(0).toString(), u"velho"_s);
}

// A caller that stores into many tables in turn: each store's update is kept
// prepared while they fit in what the connection keeps, and past that the
// ones used most stay.
TEST_F(LongColumnTest, StoresIntoManyTablesInTurnParseEachUpdateOnce)
{
    // Six more tables than the statement cache holds. The name builder pads to two digits, so
    // table 5 is "Rodada05".
    constexpr int kTables = int(KeptByText<Statement>::kCapacity) + 6;
    const auto table = [](int t) { return u"Rodada%1"_s.arg(t, 2, 10, QLatin1Char('0')); };
    // Creates all the tables in one transaction.
    ASSERT_TRUE(conn.beginTransaction());
    for (int t = 1; t <= kTables; ++t) {
        ASSERT_TRUE(conn.execute(u"create table "_s + table(t) + u" (NumRegisto integer primary key, Texto text)"_s));
        ASSERT_TRUE(conn.execute(u"insert into "_s + table(t) + u" (NumRegisto, Texto) values (1, 'velho')"_s));
    }
    ASSERT_TRUE(conn.commit());
    // The statements SQLite parsed for the store.
    const auto store = [&](int t, const QString& value) -> qint64 {
        const SqliteActivity work(conn.database());
        const DbResult<void> r = conn.storeInFirstRow({table(t), u"Texto"_s, u"NumRegisto=?"_s, {1}}, value);
        EXPECT_TRUE(r.ok()) << table(t).toStdString() << ": " << r.error().description.toStdString();
        return work.parsed();
    };
    {
        // The second round expects no parse at all, so all 20 tables' updates must still be kept
        // from the first round.
        SCOPED_TRACE("20 tables in turn, twice");
        for (int round = 1; round <= 2; ++round) {
            qint64 parsed = 0;
            for (int t = 1; t <= 20; ++t)
                parsed += store(t, u"volta %1"_s.arg(round));
            EXPECT_EQ(parsed, round == 1 ? 20 : 0) << "round " << round;
        }
        Recordset last = conn.select(u"select Texto from "_s + table(20) + u" where NumRegisto=1"_s);
        // Confirms the second round's stores were written, not just skipped.
        EXPECT_EQ(last.value(0).toString(), u"volta 2"_s);
    }
    {
        // Stores into tables 2 to kTables, capacity+5 tables in all, together with table 1. That
        // is more than are kept, but table 1 is used between every other store, so its update must
        // never be dropped.
        SCOPED_TRACE("one table stored into between the stores of a round of more than are kept");
        qint64 parsedAgain = 0;
        for (int t = 2; t <= kTables; ++t) {
            store(t, u"outra"_s);
            parsedAgain += store(1, u"a mais usada"_s);
        }
        EXPECT_EQ(parsedAgain, 0);
    }
}

// However many statements a connection was given to keep, it holds no more
// than KeptByText keeps of each kind: the updates of stores into many
// tables, the savepoints of jobs nested deep.
TEST_F(LongColumnTest, AConnectionKeepsABoundedNumberOfStatementsOfEachKind)
{
    // The limit each kind of kept statement must respect.
    constexpr int kCapacity = int(KeptByText<Statement>::kCapacity);
    // The statements SQLite holds prepared on the connection.
    const auto live = [&] {
        sqlite3* handle = sqliteHandleOf(conn.database());
        int count = 0;
        for (sqlite3_stmt* s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
            ++count;
        return count;
    };
    // Creates, fills and stores into capacity+10 tables, each with its own update text, inside one
    // transaction.
    const auto stores = [&] {
        ASSERT_TRUE(conn.beginTransaction());
        for (int t = 1; t <= kCapacity + 10; ++t) {
            const QString table = u"Muitas%1"_s.arg(t);
            ASSERT_TRUE(conn.execute(u"create table "_s + table + u" (Texto text)"_s));
            ASSERT_TRUE(conn.execute(u"insert into "_s + table + u" (Texto) values ('velho')"_s));
            const DbResult<void> r = conn.storeInFirstRow({table, u"Texto"_s, {}, {}}, u"novo"_s);
            ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
        }
        ASSERT_TRUE(conn.commit());
    };
    // Each level has its own savepoint and release.
    const auto nestedJobs = [&] {
        ASSERT_TRUE(conn.beginTransaction());
        std::vector<std::unique_ptr<JobTransaction>> jobs;
        // With two statements per level, capacity/2+10 levels offer capacity+20 distinct
        // statements to keep.
        for (int level = 1; level <= kCapacity / 2 + 10; ++level) {
            jobs.push_back(std::make_unique<JobTransaction>(conn));
            ASSERT_TRUE(jobs.back()->begun()) << conn.lastError().description.toStdString();
        }
        for (; !jobs.empty(); jobs.pop_back())
            ASSERT_TRUE(jobs.back()->commit()) << conn.lastError().description.toStdString();
        ASSERT_TRUE(conn.commit());
    };
    const struct {
        const char* what;
        std::function<void()> job;
    } cases[] = {
        {"stores into more tables than are kept", stores},
        {"jobs nested deeper than their savepoints are kept", nestedJobs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Counts what was already prepared, so only growth caused by the job is measured.
        const int before = live();
        // The lambdas' ASSERTs only return from the lambda; ASSERT_NO_FATAL_FAILURE stops the test
        // when one of them failed.
        ASSERT_NO_FATAL_FAILURE(c.job());
        EXPECT_LE(live() - before, kCapacity);
    }
}

// A table's own column named as SQLite's row id hides it under that name.
// Three rows, the caller's (Grp 1) last: its own "rowid" value repeats in the
// row before it and is the row id of the first.
TEST_F(LongColumnTest, ATableThatHidesTheRowIdHasOnlyTheCallersRowTouchedOrNone)
{
    // served says whether the call is expected to succeed. With rowid, oid and _rowid_ all used as
    // column names, or with WITHOUT ROWID, no name reaches the row id and the call must be
    // refused.
    const struct {
        const char* what;
        QStringList hiding;  // its own columns named as the row id
        QString key;         // its primary key Id, if any
        bool withoutRowId;
        bool served;
    } tables[] = {
        {"its own rowid column", {u"rowid"_s}, {}, false, true},
        {"its own _rowid_ column", {u"_rowid_"_s}, {}, false, true},
        {"its own oid and _rowid_ columns", {u"oid"_s, u"_rowid_"_s}, {}, false, true},
        {"its own rowid column and a text key", {u"rowid"_s}, u"Id text primary key"_s, false, true},
        {"rowid, oid and _rowid_ all its own", {u"rowid"_s, u"oid"_s, u"_rowid_"_s}, {}, false, false},
        {"WITHOUT ROWID", {u"rowid"_s}, u"Id integer primary key"_s, true, false},
    };
    // 40000 bytes, so a store with threshold 0 goes in pieces.
    const QByteArray big = pattern(40000);
    const QString smallFile = writeFile(u"small.bin"_s, "novo");
    const QString bigFile = writeFile(u"big.bin"_s, big);
    const struct {
        const char* what;
        QString column;
        QString file;  // stored; none for a read
        qint32 size;   // read; -1 reads in chunks
        qint32 threshold;
    } jobs[] = {
        {"whole store", u"Conteudo"_s, smallFile, 0, kBlobThreshold},
        {"store in pieces", u"Conteudo"_s, bigFile, 0, 0},
        {"store of text in pieces", u"Texto"_s, bigFile, 0, 0},
        {"whole read", u"Conteudo"_s, {}, 1, kBlobThreshold},
        {"read in chunks", u"Conteudo"_s, {}, -1, kBlobThreshold},
        {"text read in chunks", u"Texto"_s, {}, -1, kBlobThreshold},
    };
    // Each row's group and value, as SQLite holds it.
    const auto rows = [&](const QString& column) {
        QStringList all;
        Recordset rs = conn.select(u"select Grp, hex("_s + column + u") from Partilhados order by Grp"_s);
        for (; !rs.eof(); rs.moveNext())
            all << rs.value(0).toString() + u"="_s + rs.value(1).toString();
        return all;
    };
    for (const auto& t : tables) {
        // Adds the primary key column, when the case has one, in front of Grp.
        const QString key = t.key.isEmpty() ? QString() : t.key + u", "_s;
        // For example, hiding {oid, _rowid_} gives "Grp integer, oid integer, _rowid_ integer,
        // Conteudo blob, Texto text".
        ASSERT_TRUE(conn.execute(Sql(u"create table Partilhados ("_s + key + u"Grp integer, "_s
                                     + t.hiding.join(u" integer, "_s) + u" integer, Conteudo blob, Texto text)"_s
                                     + (t.withoutRowId ? u" without rowid"_s : QString()))));
        // Column order for the insert. Id is dropped when the table has no key, so SQLite assigns
        // the row ids.
        QStringList columns{u"Id"_s, u"Grp"_s};
        columns += t.hiding;
        columns << u"Conteudo"_s << u"Texto"_s;
        const Sql insert = dialect::insertRow(u"Partilhados"_s, columns);
        for (const auto& j : jobs) {
            SCOPED_TRACE(std::string(t.what) + ", " + j.what);
            // Each job starts from the same three rows.
            ASSERT_TRUE(conn.execute(u"delete from Partilhados"_s));
            // Row ids 1, 2, 3; the own "rowid" (oid, _rowid_) 2, 1, 1.
            for (const auto& [id, grp, own, value] :
                 {std::tuple{1, 2, 2, "a"}, std::tuple{2, 3, 1, "c"}, std::tuple{3, 1, 1, "b"}}) {
                QVariantList params{id, grp};
                for (qsizetype i = 0; i < t.hiding.size(); ++i)
                    params << own;
                // The same letter goes in as bytes for Conteudo and as Latin-1 text for Texto.
                params << QByteArray(value) << QString::fromLatin1(value);
                const bool keyed = !t.key.isEmpty();
                // Without a key, both the column list and the parameters drop Id.
                ASSERT_TRUE(conn.execute(keyed ? insert : dialect::insertRow(u"Partilhados"_s, columns.mid(1)),
                                         keyed ? params : params.mid(1)))
                    << conn.lastError().description.toStdString();
            }
            const QStringList before = rows(j.column);
            const RowColumn callers{u"Partilhados"_s, j.column, u"Grp=?"_s, {1}};
            const QString out = writeFile(u"out.bin"_s, "earlier content");
            // A job with a file stores it; a job without one reads into out.
            const DbResult<void> r = !j.file.isEmpty() ? conn.fileToBlob(j.file, callers, j.threshold)
                                                       : conn.blobToFile(callers, out, j.size, j.threshold);
            // Success must match the table's served flag; a failure prints its description.
            EXPECT_EQ(r.ok(), t.served) << (r.ok() ? "" : r.error().description.toStdString());
            QStringList expected = before;
            // Only a successful store changes the caller's row. Everything else must leave the
            // listing as before.
            if (r.ok() && !j.file.isEmpty()) {
                const QByteArray file = readFile(j.file);
                // Texto holds the text decoded from the file by the codepage, and the comparison
                // uses that text's UTF-8 bytes.
                const QByteArray held = j.column == u"Texto"_s ? lv::codepage::toText(file).toUtf8() : file;
                expected[0] = u"1="_s + QString::fromLatin1(held.toHex().toUpper());
            }
            EXPECT_EQ(rows(j.column), expected) << "only the caller's row changed, or none";
            // Only a successful read replaces out, with the caller's value "b", which is 1 byte,
            // matching the whole read's size of 1. Stores and refused reads leave "earlier
            // content".
            EXPECT_EQ(readFile(out), r.ok() && j.file.isEmpty() ? QByteArray("b") : QByteArray("earlier content"));
        }
        // Each table kind is rebuilt from scratch.
        ASSERT_TRUE(conn.execute(u"drop table Partilhados"_s));
    }
}

// A temp table of the connection named as a company table hides it from the
// statements: the value read or written in place is the temp table's, and the
// company table's stays as it was.
TEST_F(LongColumnTest, ATempTableThatHidesTheTableIsTheOneReadAndWrittenInPlace)
{
    // The company row gets a large value, so any chunked write or read that hit it instead of the
    // temp table would be noticed.
    const QByteArray companyValue = pattern(4 * 1000 * 1000);
    // The temp table has no Nome column.
    ASSERT_TRUE(conn.execute(u"create temp table Ficheiros (NumRegisto integer primary key, Conteudo image, "
                             u"Texto text)"_s));
    // Above the threshold: stored in pieces.
    const QByteArray bytes(3 * 1024 * 1024, 'n');
    const QString in = writeFile(u"in.bin"_s, bytes);
    // A read with size 4 matches the 4-byte "temp" value.
    const struct {
        const char* what;
        QString column;
        bool store;
        qint32 size;  // of a read; -1 unknown
    } jobs[] = {
        {"store in pieces", u"Conteudo"_s, true, 0},
        {"store of text in pieces", u"Texto"_s, true, 0},
        {"read in place, size unknown", u"Conteudo"_s, false, -1},
        {"read in place, size given", u"Conteudo"_s, false, 4},
        {"text read in place", u"Texto"_s, false, -1},
    };
    // Row 1's values in one of the two tables, the text as its bytes.
    const auto row = [&](const QString& schema) {
        Recordset rs = conn.select(u"select Conteudo, Texto from "_s + schema + u".Ficheiros where NumRegisto=1"_s);
        EXPECT_FALSE(rs.eof());
        return std::pair{rs.value(0).toByteArray(), rs.value(1).toString().toLatin1()};
    };
    for (const auto& j : jobs) {
        SCOPED_TRACE(j.what);
        // Every job starts from the same company value and temp row; main's Texto stays 'velho'
        // from SetUp.
        ASSERT_TRUE(conn.execute(u"update main.Ficheiros set Conteudo=? where NumRegisto=1"_s, {companyValue}));
        ASSERT_TRUE(conn.execute(u"delete from temp.Ficheiros"_s));
        ASSERT_TRUE(conn.execute(u"insert into temp.Ficheiros (NumRegisto, Conteudo, Texto) values (1, ?, ?)"_s,
                                 {QByteArray("temp"), u"tempo"_s}));
        const QString out = writeFile(u"out.bin"_s, "earlier content");
        const DbResult<void> r = j.store ? conn.fileToBlob(in, field(j.column))
                                         : conn.blobToFile(field(j.column), out, j.size, 0);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().description.toStdString());

        // The expected temp row. held refers to the member for the job's column.
        auto temp = std::pair{QByteArray("temp"), QByteArray("tempo")};
        QByteArray& held = j.column == u"Conteudo"_s ? temp.first : temp.second;
        // Taken before held changes, so a read expects temp's old value while a store leaves out
        // untouched.
        const QByteArray read = j.store ? QByteArray("earlier content") : held;
        if (j.store)
            held = bytes;
        EXPECT_TRUE(row(u"main"_s) == std::pair(companyValue, QByteArray("velho"))) << "the company table's row changed";
        EXPECT_TRUE(row(u"temp"_s) == temp);
        EXPECT_EQ(readFile(out), read);
    }
}

// Rewrites a file from inside the store: a trigger on the table calls it
// between the pass that counts the file and the one that writes it.
struct Rewrite {
    // The file to overwrite and the bytes to write into it.
    QString path;
    QByteArray bytes;

    // Runs as an SQL function. The Rewrite object comes through the user data. It truncates the
    // file and writes the new bytes, and returns SQL NULL even when the file could not be opened.
    static void call(sqlite3_context* context, int, sqlite3_value**)
    {
        const auto* self = static_cast<const Rewrite*>(sqlite3_user_data(context));
        QFile f(self->path);
        if (f.open(QIODevice::WriteOnly))
            f.write(self->bytes);
        sqlite3_result_null(context);
    }
};

TEST_F(LongColumnTest, AFileThatChangesWhileItIsStoredKeepsTheOldValue)
{
    // Gets the raw sqlite3 handle from the Qt driver. The type-name check makes sure the QVariant
    // holds that pointer type before it is cast.
    const QVariant handle = conn.database().driver()->handle();
    ASSERT_TRUE(handle.isValid() && std::strcmp(handle.typeName(), "sqlite3*") == 0);
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    Rewrite rewrite;
    // Innocuous, so that a trigger may call it.
    ASSERT_EQ(sqlite3_create_function(db, "reescreve", 0, SQLITE_UTF8 | SQLITE_INNOCUOUS, &rewrite, &Rewrite::call,
                                      nullptr, nullptr),
              SQLITE_OK);
    // The first update of Texto during the store calls reescreve, replacing the file while it is
    // being stored.
    ASSERT_TRUE(conn.execute(u"create trigger Reescreve before update of Texto on Ficheiros "
                             u"begin select reescreve(); end"_s));
    const struct {
        const char* what;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"rewritten with fewer bytes in the column", QByteArray(40000, '\xe9'), QByteArray(40000, 'e')},
        {"rewritten with more bytes in the column", QByteArray(40000, 'e'), QByteArray(40000, '\xe9')},
        {"grown", QByteArray(40000, 'e'), QByteArray(40000, 'e') + "mais"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes the before-file fresh and arms the function with the after-bytes.
        rewrite = {writeFile(u"in.txt"_s, c.before), c.after};
        // Threshold 0 forces the chunked store, whose updates fire the trigger.
        const DbResult<void> r = conn.fileToBlob(rewrite.path, field(u"Texto"_s), 0);
        ASSERT_FALSE(r.ok());
        // The description must contain the word "mudou".
        EXPECT_TRUE(r.error().description.contains(u"mudou"_s)) << r.error().description.toStdString();
        // The changed file must not replace "velho", even in part.
        EXPECT_EQ(stored(u"Texto"_s).toString(), u"velho"_s);
    }
    // Passing null callbacks removes reescreve, so SQLite no longer holds a pointer to the local
    // rewrite.
    sqlite3_create_function(db, "reescreve", 0, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(LongColumnTest, AFileThatWouldNotHoldTheWholeValueKeepsTheOldOne)
{
    // A given size smaller than the value would cut the file short.
    const QString out = writeFile(u"out.bin"_s, "earlier content");
    // A size of 2 is less than both "old" (3 bytes) and "velho" (5 bytes).
    for (const QString& column : {u"Conteudo"_s, u"Texto"_s}) {
        SCOPED_TRACE(column.toStdString());
        // Threshold 0 makes this the chunked read.
        const DbResult<void> r = conn.blobToFile(field(column), out, 2, 0);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(readFile(out), QByteArray("earlier content"));
    }
}

TEST_F(LongColumnTest, AFullDiskAndAFileCutShortSaySo)
{
    // Skips unless /dev/full exists and is not a regular file.
    if (!QFileInfo(u"/dev/full"_s).exists() || QFileInfo(u"/dev/full"_s).isFile())
        GTEST_SKIP() << "no /dev/full device";
    // Every write to /dev/full fails as on a full disk; the link stays a link.
    const QString full = dir.file(u"full.bin"_s);
    // The link lets the output path live in the temporary folder while writes go to /dev/full.
    ASSERT_TRUE(QFile::link(u"/dev/full"_s, full));
    const QByteArray bytes = pattern(40000);
    ASSERT_TRUE(conn.fileToBlob(writeFile(u"in.bin"_s, bytes), field(u"Conteudo"_s)).ok());
    for (const qint32 threshold : {kBlobThreshold, 0}) {
        SCOPED_TRACE(threshold);
        // Both the whole and the chunked write must fail with number 61 and the system's words.
        const DbResult<void> r = conn.blobToFile(field(u"Conteudo"_s), full, 40000, threshold);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().number, 61);
        EXPECT_TRUE(r.error().description.contains(u"No space left on device"_s))
            << r.error().description.toStdString();
        // The failed write must leave the link in place, not replaced by a regular file.
        EXPECT_EQ(QFileInfo(full).symLinkTarget(), u"/dev/full"_s);
    }

    // A system file gives fewer bytes than its size says, as a file cut short
    // while it is read.
    const QString shortFile = u"/sys/devices/system/cpu/online"_s;
    QFile probe(shortFile);
    // Skips unless the file's reported size is larger than what can actually be read from it.
    if (!probe.open(QIODevice::ReadOnly) || probe.size() <= probe.readAll().size())
        GTEST_SKIP() << "no system file to stand for a file cut short";
    for (const qint32 threshold : {kBlobThreshold, 0}) {
        SCOPED_TRACE(threshold);
        // The store must stop with number 62 and that message, and keep the 40000 bytes stored
        // above.
        const DbResult<void> r = conn.fileToBlob(shortFile, field(u"Conteudo"_s), threshold);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().number, 62);
        EXPECT_TRUE(r.error().description.contains(u"terminou antes do esperado"_s))
            << r.error().description.toStdString();
        EXPECT_TRUE(stored(u"Conteudo"_s).toByteArray() == bytes);
    }
}

// After a store in pieces SQLite spills at the cache's size again, as on a
// connection that never stored one, whatever the cache size was: not at the
// number the setting read before the store.
TEST_F(LongColumnTest, AStoreInPiecesLeavesTheSpillAtTheCachesSize)
{
    // 100000 bytes with threshold 1000, so every round stores in chunks.
    const QString path = writeFile(u"pieces.bin"_s, pattern(100000));
    // 0 leaves the connection's cache size as opened; the other values set it first.
    for (const int cachePages : {0, 256, 8192}) {
        SCOPED_TRACE(cachePages);
        if (cachePages != 0) {
            ASSERT_TRUE(conn.execute(Sql(u"PRAGMA cache_size=%1"_s.arg(cachePages))));
        }
        const DbResult<void> r = conn.fileToBlob(path, field(u"Conteudo"_s), 1000);
        ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
        EXPECT_EQ(stored(u"Conteudo"_s).toByteArray(), pattern(100000));

        // With a cache of 10 pages, the spill reported must be 10. A spill number left behind by
        // the store, such as one read while the cache was 8192, would show instead.
        ASSERT_TRUE(conn.execute(u"PRAGMA cache_size=10"_s));
        Recordset rs = conn.select(u"PRAGMA cache_spill"_s);
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value(0).toLongLong(), 10);
    }
}

// The spill bound is a setting of the connection, not of the transaction:
// set back also when SQLite ended the store's transaction part way (a full
// disk), on its own and inside a caller's, which then refuses statements
// until it is ended.
TEST_F(LongColumnTest, AStoreInPiecesWhoseTransactionSqliteEndedLeavesTheSpillAtTheCachesSize)
{
    // Past the store's bound of dirty pages, which then go to the log.
    constexpr qint64 size = qint64{40} << 20;
    const QString path = dir.file(u"large.bin"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray piece = pattern(1 << 20);
        for (qint64 written = 0; written < size; written += piece.size())
            ASSERT_EQ(f.write(piece), piece.size());
    }
    // The limit is the largest file in the server's folder plus 4 MiB (4<<20 = 4194304 bytes).
    // Existing files fit, but the store's writes hit the limit part way.
    qint64 largest = 0;
    for (const QFileInfo& f : QDir(server.folder()).entryInfoList(QDir::Files | QDir::Hidden))
        largest = std::max(largest, f.size());
    for (const bool inCallersTransaction : {false, true}) {
        SCOPED_TRACE(inCallersTransaction ? "inside a caller's transaction" : "on its own");
        // Runs in a child with its own Connection, so the limit never reaches the test process.
        // The answer is what the lambda returns, or none.
        const std::optional<QString> answer = lv::test::inChildWithFileLimit(largest + (4 << 20), [&]() -> QString {
            Connection store;
            if (!store.open({server.server(), u"Mestrano0001"_s, server.login(), Authentication::Sql, 30, 5},
                            server.password()))
                return store.lastError().description;
            QStringList seen;
            if (inCallersTransaction && !store.beginTransaction())
                return store.lastError().description;
            // A bool given to arg() prints as 0 or 1, hence "stored=0".
            seen << u"stored=%1"_s.arg(store.fileToBlob(path, field(u"Conteudo"_s), 0).ok());
            if (inCallersTransaction)
                seen << u"rollback=%1"_s.arg(store.rollback());
            if (!store.execute(u"PRAGMA cache_size=10"_s))
                return store.lastError().description;
            Recordset rs = store.select(u"PRAGMA cache_spill"_s);
            seen << u"spill=%1"_s.arg(rs.eof() ? QString() : rs.value(0).toString());
            return seen.join(u' ');
        });
        // Both runs must report the failed store and a spill of 10.
        EXPECT_EQ(answer, inCallersTransaction ? u"stored=0 rollback=1 spill=10"_s : u"stored=0 spill=10"_s);
        // Read through the parent's connection: the failed store left "old".
        EXPECT_EQ(stored(u"Conteudo"_s).toByteArray(), QByteArray("old"));
    }
}

// A file the value cannot be written to, or read from, says why as every
// file of the program does.
TEST_F(LongColumnTest, AFileThatCannotBeWrittenOrReadSaysWhyInTheProgramsWords)
{
    const QByteArray bytes = pattern(40000);
    ASSERT_TRUE(conn.fileToBlob(writeFile(u"in.bin"_s, bytes), field(u"Conteudo"_s)).ok());
    const QString in = dir.file(u"in.bin"_s);
    const QString out = dir.file(u"out.bin"_s);
    // Returns "ok", or the error number and description, so the whole message can be checked.
    const auto attempt = [&](bool toFile, qint32 threshold, const QString& file) -> QString {
        const DbResult<void> r = toFile ? conn.blobToFile(field(u"Conteudo"_s), file, 40000, threshold)
                                        : conn.fileToBlob(file, field(u"Conteudo"_s), threshold);
        return r.ok() ? u"ok"_s : QString::number(r.error().number) + u" "_s + r.error().description;
    };
    // A sanitized build checks a class the first time it meets it through a
    // pipe of its own, which the limit on open files would refuse: the same
    // calls run here first, failing another way.
    attempt(true, 0, u"/proc/out.bin"_s);
    // Reading a directory as the input file fails.
    attempt(false, 0, dir.path());

    const struct {
        const char* what;
        int resource;
        rlim_t limit;
        bool toFile;
        QString words;  // the number and the program's words; the system's own follow in brackets
    } cases[] = {
        {"a file past the size limit", RLIMIT_FSIZE, 4096, true, u"61 "_s + out + u": disco cheio ("_s},
        {"no file may be opened, to write", RLIMIT_NOFILE, 0, true,
         u"75 "_s + out + u": demasiados ficheiros abertos pelo programa ("_s},
        {"no file may be opened, to read", RLIMIT_NOFILE, 0, false,
         u"75 "_s + in + u": demasiados ficheiros abertos pelo programa ("_s},
    };
    for (const auto& c : cases) {
        for (const qint32 threshold : {kBlobThreshold, 0}) {
            SCOPED_TRACE(std::string(c.what) + (threshold == 0 ? ", in chunks" : ", whole"));
            // Runs the attempt in a child with the given limit, reusing in or out as the case
            // needs.
            const std::optional<QString> answer = lv::test::inChildWithLimit(
                c.resource, c.limit, [&] { return attempt(c.toFile, threshold, c.toFile ? out : in); });
            ASSERT_TRUE(answer.has_value());
            // The system's text is in the user's language.
            EXPECT_TRUE(answer->startsWith(c.words) && answer->endsWith(u")."_s) && answer->size() > c.words.size() + 2)
                << answer->toStdString();
            // out is never created in this test, so a failed write must not leave it behind.
            EXPECT_FALSE(QFile::exists(out)) << "no file is left behind";
            // Neither a failed read nor a failed write changes the stored value.
            EXPECT_TRUE(stored(u"Conteudo"_s).toByteArray() == bytes);
        }
    }
}

// A large value stored in pieces does not sit in SQLite's memory whole until
// the commit, on its own or inside a caller's transaction, and the store
// gives the connection back its spill setting. (A column followed by values
// costs SQLite a whole copy of the row in any case: the file is the row's
// last value here.)
TEST_F(LongColumnTest, ALargeStoreHoldsABoundedPartOfTheValueInMemory)
{
    // Dados is the table's last column, so no later value forces a copy of the whole row.
    ASSERT_TRUE(conn.execute(u"create table Anexos (NumRegisto integer primary key, Nome varchar(20), Dados image)"_s));
    ASSERT_TRUE(conn.execute(u"insert into Anexos values (1, 'um', null)"_s));
    const RowColumn attachment{u"Anexos"_s, u"Dados"_s, u"NumRegisto=?"_s, {1}};
    constexpr qint64 MiB = qint64{1} << 20;
    // 48 MiB, more than the 40 MiB peak allowed below.
    constexpr qint64 size = 48 * MiB;
    const QString path = dir.file(u"large.bin"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray piece = pattern(MiB);
        for (qint64 written = 0; written < size; written += piece.size())
            ASSERT_EQ(f.write(piece), piece.size());
    }
    const auto spillSetting = [&] {
        Recordset rs = conn.select(u"PRAGMA cache_spill"_s);
        return rs.eof() ? QVariant() : rs.value(0);
    };
    const QVariant spillBefore = spillSetting();
    // A nonzero setting lets a restored value be told from a cleared one.
    ASSERT_NE(spillBefore.toLongLong(), 0);

    for (const bool inCallersTransaction : {false, true}) {
        SCOPED_TRACE(inCallersTransaction ? "inside a caller's transaction" : "on its own");
        // Runs before any caller's transaction begins, so the reset is committed.
        ASSERT_TRUE(conn.execute(u"update Anexos set Dados=null"_s));
        if (inCallersTransaction) {
            ASSERT_TRUE(conn.beginTransaction());
        }
        sqlite3_int64 used = 0;
        sqlite3_int64 peak = 0;
        // Reads the current use and resets the high-water mark to it.
        ASSERT_EQ(sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &used, &peak, 1), SQLITE_OK);
        const sqlite3_int64 before = used;
        const DbResult<void> r = conn.fileToBlob(path, attachment);
        ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
        // peak is now the highest use since the reset, which covers the whole store.
        ASSERT_EQ(sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &used, &peak, 0), SQLITE_OK);
        // More than 4 MiB shows that SQLite's memory counting is on; less than 40 MiB shows the 48
        // MiB value never sat in memory whole.
        EXPECT_GT(peak - before, 4 * MiB) << "SQLite counts no memory";
        EXPECT_LT(peak - before, 40 * MiB);
        if (inCallersTransaction) {
            ASSERT_TRUE(conn.commit());
        }

        // substr starts at 1, so size-3 with length 4 takes the last 4 bytes: 50331645 to
        // 50331648.
        Recordset rs = conn.select(u"select length(Dados), substr(Dados, ?, 4) from Anexos where NumRegisto=1"_s,
                                   {size - 3});
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value(0).toLongLong(), size);
        // The file is 48 copies of pattern(MiB), so its last 4 bytes are the piece's last 4.
        EXPECT_EQ(rs.value(1).toByteArray(), pattern(MiB).right(4));
        // The store must give back the spill setting read before it.
        EXPECT_EQ(spillSetting(), spillBefore);
    }
}

} // namespace
