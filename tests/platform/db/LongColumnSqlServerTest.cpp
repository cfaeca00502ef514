// Long columns and files on SQL Server, against the loopback listener: what
// the driver hands back for a chunk, and what statements a store sends.
#include "platform/CodePage.h"
#include "platform/db/Connection.h"

#include "TdsListener.h"
#include "TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;

// A server whose catalogue gives one column type, and which answers the
// stored length and every chunk read with what the case asks.
struct Answers {
    QByteArray type;             // DATA_TYPE
    QByteArray maxLength = "0";  // CHARACTER_MAXIMUM_LENGTH, -1 for max
    QByteArray storedLength;     // DATALENGTH
    TdsResult chunk;             // every substring read
};

TdsListener::Answer answering(const Answers& a)
{
    return [a](const TdsRequest& r) -> std::optional<TdsResult> {
        if (r.statement.contains(u"INFORMATION_SCHEMA.COLUMNS"_s))
            return TdsResult{u"DATA_TYPE"_s, a.type, TdsResult::Kind::Varchar,
                             {{u"CHARACTER_MAXIMUM_LENGTH"_s, a.maxLength}}};
        if (r.statement.startsWith(u"select datalength"_s))
            return TdsResult{u"n"_s, a.storedLength};
        if (r.statement.startsWith(u"select substring"_s))
            return a.chunk;
        if (r.statement.startsWith(u"update"_s))
            return TdsResult{};  // one row
        return std::nullopt;
    };
}

class LongColumnSqlServer : public ::testing::Test {
protected:
    bool open(TdsListener& listener)
    {
        const bool ok = conn.open({lv::test::listenerServer(listener), u"Mestrano0001"_s, u"sa"_s,
                                   Authentication::Sql, 5, 5},
                                  u"pw"_s);
        EXPECT_TRUE(ok) << conn.lastError().description.toStdString();
        return ok;
    }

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
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
    }

    static RowColumn field(const QString& column) { return {u"Ficheiros"_s, column, u"NumRegisto=?"_s, {1}}; }

    lv::test::TempDir dir;
    Connection conn;
};

TEST_F(LongColumnSqlServer, AFileHoldsExactlyTheStoredValueOrTheOldFileStays)
{
    const QByteArray accented(200, '\xe9');  // comes back from the driver as an invalid value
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsListener listener(answering(c.answers));
        ASSERT_TRUE(open(listener));
        const QString out = writeFile(u"out.bin"_s, "earlier content");
        for (const qint32 size : {-1, 2}) {
            const DbResult<void> r = conn.blobToFile(field(u"Conteudo"_s), out, size, 0);
            EXPECT_EQ(r.ok(), c.ok) << "size " << size << ": " << (r.ok() ? "" : r.error().description.toStdString());
            EXPECT_EQ(readFile(out), c.ok ? QByteArray("\xd2\x01") : QByteArray("earlier content")) << "size " << size;
            if (!c.ok)
                writeFile(u"out.bin"_s, "earlier content");
        }
        conn.close();
    }
}

TEST_F(LongColumnSqlServer, LongStoresSendEachPieceOnceAndChangeOneRow)
{
    QString text;
    while (text.size() < 40000)
        text += u"Ação € çé "_s;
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
            EXPECT_TRUE(request.statement.startsWith(u"update top (1) [Ficheiros] set [Texto]"_s))
                << request.statement.toStdString();
            EXPECT_FALSE(request.statement.contains(u"CAST"_s)) << "nothing stored is sent back again";
        }
        ASSERT_EQ(updates.size(), c.statements) << updates.join(u"\n"_s).toStdString();
        EXPECT_TRUE(updates.first().contains(u"[Texto]=@P1"_s));
        for (qsizetype i = 1; i < updates.size(); ++i)
            EXPECT_TRUE(updates.at(i).contains(u"[Texto].WRITE(@P1,NULL,NULL)"_s)) << updates.at(i).toStdString();
        EXPECT_TRUE(stored == text) << "the same characters, in order";
    }
}

} // namespace
