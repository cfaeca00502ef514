/*
 * Copies files between disk and a table column through gPelk's FicheiroDiskToSql and
 * FicheiroSqlToDisk, checking both directions. Each FileColumns test starts from a Ficheiros table
 * of three rows with two-byte Dados values and writes its input files into a TempDir. It then runs
 * a copy and checks the hex of every row and the bytes read back, so a write to the wrong row or a
 * partial copy shows up. The last test swaps the database for a scripted TdsListener that answers
 * like SQL Server.
 */
#include "DbUtilitiesTestSupport.h"
#include "pelk/Pelk.h"

#include "TdsListener.h"
#include "TempDir.h"
#include "erp_rules/PelkErp.h"
#include "platform/db/LongColumn.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace lv::test {
namespace {

// Each byte depends on its position: byte i is the low 8 bits of i*31 + i/251, so byte 1 is 31 and
// byte 251 is (7781 + 1) & 0xff = 102. The i*31 term alone would repeat every 256 bytes, but i/251
// grows by at least 1 over any 256 bytes, so byte i and byte i+256 always differ and a misplaced
// chunk cannot match.
QByteArray pattern(qsizetype size)
{
    // Leaving the bytes uninitialised is fine because the loop writes every one of them; for size
    // 0 the array stays empty.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + i / 251) & 0xff);
    return bytes;
}

class FileColumns : public DbUtilitiesTest {
protected:
    void SetUp() override
    {
        DbUtilitiesTest::SetUp();
        // Rows 1 and 3 get 0102 and 0506 and stay as sentinels: a test that writes row 2 checks
        // them afterwards to catch a write that lands beside its row.
        run(QStringList{
            u"create table Ficheiros (NumRegisto integer primary key autoincrement, Nome varchar (10), "
            u"Dados image, Texto text)"_s,
            u"insert into Ficheiros (Nome, Dados) values ('um', x'0102'), ('dois', x'0304'), ('tres', x'0506')"_s,
        });
    }

    // WriteOnly truncates any earlier file of the same name, so a loop can reuse one name. The
    // QFile closes when it goes out of scope, so the bytes are on disk before the caller's next
    // step. EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QByteArray readFile(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }
    // Rows come in NumRegisto order, so value(0) is row 1 and value(2) is row 3.
    QVariantList stored(const QString& column = u"hex(Dados)"_s)
    {
        return this->column(u"select "_s + column + u" from Ficheiros order by NumRegisto"_s);
    }

    TempDir dir;
};

// Each size is written into row 2 only, and the read must return exactly the bytes written,
// including the empty file and the sizes on either side of db::kBlobThreshold.
TEST_F(FileColumns, FilesGoIntoABinaryColumnAndComeBackWholeAtEverySize)
{
    const struct {
        const char* what;
        qsizetype size;
    } cases[] = {
        {"empty", 0},
        {"one byte", 1},
        {"the threshold", db::kBlobThreshold},
        {"one byte past the threshold", db::kBlobThreshold + 1},
        {"5 MiB", 5 * 1024 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = pattern(c.size);
        const QString in = writeFile(u"in.bin"_s, bytes);
        ASSERT_TRUE(gPelk().FicheiroDiskToSql(u"in.bin"_s, in, u"Ficheiros"_s, u"Dados"_s, 2));
        // length() of the stored value must equal the file's size, so for the empty case nothing
        // may be left of the old 0102 bytes.
        EXPECT_EQ(column(u"select length(Dados) from Ficheiros where NumRegisto=2"_s).value(0).toLongLong(), c.size);
        EXPECT_EQ(stored().value(0), u"0102"_s);
        EXPECT_EQ(stored().value(2), u"0506"_s);

        const QString out = dir.file(u"out.bin"_s);
        // The output file already holds 11 bytes, so the empty case only passes when the read
        // truncates the file instead of overwriting its start.
        writeFile(u"out.bin"_s, "old content");
        ASSERT_TRUE(gPelk().FicheiroSqlToDisk(u"out.bin"_s, out, u"Ficheiros"_s, u"Dados"_s, 2));
        // Comparing inside EXPECT_TRUE keeps a failure from printing both arrays, which can be 5
        // MiB each.
        EXPECT_TRUE(readFile(out) == bytes);
    }
}

TEST_F(FileColumns, TextColumnsKeepTheFilesCodePage)
{
    // "Ação €" in Windows-1252.
    const QByteArray bytes("A\xe7\xe3o \x80\r\n", 8);
    const QString in = writeFile(u"in.txt"_s, bytes);
    ASSERT_TRUE(gPelk().FicheiroDiskToSql({}, in, u"Ficheiros"_s, u"Texto"_s, 1));
    EXPECT_EQ(stored(u"Texto"_s).value(0), u"Ação €\r\n"_s);
    const QString out = dir.file(u"out.txt"_s);
    ASSERT_TRUE(gPelk().FicheiroSqlToDisk({}, out, u"Ficheiros"_s, u"Texto"_s, 1));
    EXPECT_EQ(readFile(out), bytes);
}

TEST_F(FileColumns, RowNumberZeroMeansTheFirstRowAndOnlyIt)
{
    const QString in = writeFile(u"in.bin"_s, "\xff");
    // Row 0 on the store and -1 on the read both reach row 1, and rows 2 and 3 keep 0304 and 0506.
    ASSERT_TRUE(gPelk().FicheiroDiskToSql({}, in, u"Ficheiros"_s, u"Dados"_s, 0));
    EXPECT_EQ(stored(), (QVariantList{u"FF"_s, u"0304"_s, u"0506"_s}));
    const QString out = dir.file(u"first.bin"_s);
    ASSERT_TRUE(gPelk().FicheiroSqlToDisk({}, out, u"Ficheiros"_s, u"Dados"_s, -1));
    EXPECT_EQ(readFile(out), QByteArray("\xff"));
}

TEST_F(FileColumns, RowZeroOfAnIndexedTableIsOneRowForTheStoreAndTheRead)
{
    // The index on Nome gives the rows as 2, 3, 1; the table as 1, 2, 3.
    run(u"create index FicheirosNome on Ficheiros (Nome)"_s);
    const QByteArray big = pattern(db::kBlobThreshold + 1);
    ASSERT_TRUE(gPelk().FicheiroDiskToSql({}, writeFile(u"big.bin"_s, big), u"Ficheiros"_s, u"Dados"_s, 0));
    ASSERT_TRUE(gPelk().FicheiroDiskToSql({}, writeFile(u"in.bin"_s, "\xff"), u"Ficheiros"_s, u"Dados"_s, 0));
    const QString out = dir.file(u"out.bin"_s);
    ASSERT_TRUE(gPelk().FicheiroSqlToDisk({}, out, u"Ficheiros"_s, u"Dados"_s, 0));
    EXPECT_EQ(readFile(out), QByteArray("\xff"));
    EXPECT_EQ(stored(), (QVariantList{u"FF"_s, u"0304"_s, u"0506"_s})) << "the first row, and no other";
}

TEST_F(FileColumns, AnyTableTakesOneRowOnly)
{
    // Row 0 on a table numbered by ID, and a row number two rows share.
    run(QStringList{
        u"create table Anexos (ID integer primary key autoincrement, Dados image)"_s,
        u"insert into Anexos (Dados) values (x'01'), (x'02'), (x'03')"_s,
        u"create table Repetidos (NumRegisto integer, Dados image)"_s,
        u"insert into Repetidos values (1, x'01'), (2, x'02'), (2, x'03')"_s,
    });
    const struct {
        const char* what;
        QString table;
        qint32 row;
        QVariantList after;
    } cases[] = {
        {"row 0 of a table numbered by ID", u"Anexos"_s, 0, {u"FF"_s, u"02"_s, u"03"_s}},
        {"a row number two rows share", u"Repetidos"_s, 2, {u"01"_s, u"FF"_s, u"03"_s}},
    };
    const QByteArray bytes("\xff");
    const QString in = writeFile(u"in.bin"_s, bytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A file over the threshold goes in chunks, a small one whole.
        const QString big = writeFile(u"big.bin"_s, pattern(db::kBlobThreshold + 1));
        ASSERT_TRUE(gPelk().FicheiroDiskToSql({}, big, c.table, u"Dados"_s, c.row));
        ASSERT_TRUE(gPelk().FicheiroDiskToSql({}, in, c.table, u"Dados"_s, c.row));
        // rowid order is insertion order; Repetidos needs it because its NumRegisto values tie.
        EXPECT_EQ(column(u"select hex(Dados) from "_s + c.table + u" order by rowid"_s), c.after);
        const QString out = dir.file(u"out.bin"_s);
        ASSERT_TRUE(gPelk().FicheiroSqlToDisk({}, out, c.table, u"Dados"_s, c.row));
        EXPECT_EQ(readFile(out), bytes);
    }
}

TEST_F(FileColumns, NothingIsErasedWhenThereIsNoRowNoFileOrNoRoomForAFile)
{
    const QString in = writeFile(u"in.bin"_s, "abc");
    const QString out = dir.file(u"out.bin"_s);
    const QVariantList before = stored();

    // No such row.
    EXPECT_FALSE(gPelk().FicheiroDiskToSql({}, in, u"Ficheiros"_s, u"Dados"_s, 99));
    EXPECT_FALSE(gPelk().FicheiroSqlToDisk({}, out, u"Ficheiros"_s, u"Dados"_s, 99));
    EXPECT_FALSE(QFile::exists(out));
    writeFile(u"out.bin"_s, "kept");
    // When the output file already exists, reading a row that is not there reports true and leaves
    // the file's bytes as they were.
    EXPECT_TRUE(gPelk().FicheiroSqlToDisk({}, out, u"Ficheiros"_s, u"Dados"_s, 99));
    EXPECT_EQ(readFile(out), QByteArray("kept"));

    // A column that cannot hold a file.
    EXPECT_FALSE(gPelk().FicheiroDiskToSql({}, in, u"Ficheiros"_s, u"Nome"_s, 1));
    EXPECT_FALSE(gPelk().FicheiroSqlToDisk({}, out, u"Ficheiros"_s, u"Nome"_s, 1));
    EXPECT_EQ(readFile(out), QByteArray("kept"));
    EXPECT_EQ(column(u"select Nome from Ficheiros where NumRegisto=1"_s), QVariantList{u"um"_s});

    // A blank path, a missing file.
    EXPECT_FALSE(gPelk().FicheiroDiskToSql({}, u"  "_s, u"Ficheiros"_s, u"Dados"_s, 1));
    EXPECT_THROW((void)gPelk().FicheiroDiskToSql({}, dir.file(u"nada.bin"_s), u"Ficheiros"_s, u"Dados"_s, 1),
                 RaisedError);
    EXPECT_EQ(stored(), before);

    // A missing table or column reaches the caller.
    EXPECT_THROW((void)gPelk().FicheiroSqlToDisk({}, out, u"Nada"_s, u"Dados"_s, 1), RaisedError);
    EXPECT_THROW((void)gPelk().FicheiroDiskToSql({}, in, u"Ficheiros"_s, u"Nada"_s, 1), RaisedError);
}

TEST(FileColumnsOnSqlServer, ANullTextIsAnEmptyFile)
{
    // The server's answers for row 1 of a table whose Texto is Null.
    TdsListener listener([](const TdsRequest& r) -> std::optional<TdsResult> {
        const QString& s = r.statement;
        if (s.startsWith(u"Select TOP (1) 1 from [Ficheiros]"_s))
            return TdsResult{u"x"_s, "1"};
        if (s.contains(u"INFORMATION_SCHEMA.COLUMNS"_s))
            return TdsResult{u"DATA_TYPE"_s, "varchar", TdsResult::Kind::Varchar,
                             {{u"CHARACTER_MAXIMUM_LENGTH"_s, "-1"}}};
        if (s.contains(u"sys.indexes"_s))
            return TdsResult{u"name"_s, "NumRegisto", TdsResult::Kind::Varchar,
                             {{u"Tipo"_s, "0"}, {u"index_id"_s, "1"}, {u"is_nullable"_s, "0"}}};
        if (s.startsWith(u"select top (1) [NumRegisto]"_s))
            return TdsResult{u"NumRegisto"_s, "1"};
        if (s.contains(u"[Texto]"_s)) {
            // Both a varbinary(max) read and a varchar(max) read of [Texto] get a Null, so the
            // test holds whichever form the copy asks for.
            const bool bytes = s.contains(u"varbinary(max)"_s);
            return TdsResult{u"x"_s, {}, bytes ? TdsResult::Kind::VarbinaryMax : TdsResult::Kind::VarcharMax, {}, true};
        }
        return std::nullopt;
    });
    db::Connection& connection = gConnLocal();
    ASSERT_TRUE(connection.open({listenerServer(listener), u"Mestrano0001"_s, u"sa"_s, db::Authentication::Sql, 5, 5},
                                u"pw"_s));
    TempDir dir;
    const QString out = dir.file(u"out.txt"_s);
    QFile earlier(out);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier content") == 15);
    earlier.close();
    bool written = false;
    EXPECT_NO_THROW(written = gPelk().FicheiroSqlToDisk({}, out, u"Ficheiros"_s, u"Texto"_s, 1));
    connection.close();
    EXPECT_TRUE(written);
    EXPECT_EQ(QFileInfo(out).size(), 0);
}

} // namespace
} // namespace lv::test
