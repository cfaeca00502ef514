// What a file stored into a column leaves resident. Built without the
// sanitizers, in memory_kept_tests.
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"

#include "FreshProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using lv::test::inFreshProcess;
using lv::test::MiB;

// An embedded server with a table of files, and a file of `size` bytes.
struct Store {
    explicit Store(qint64 size)
    {
        namespace embedded = lv::db::embedded;
        const QString server = dir.filePath(u"server"_s);
        for (const lv::db::DbError& e :
             {embedded::createServer(server), embedded::addDatabase(server, u"Mestrano0001"_s),
              embedded::addLogin(server, u"lumivart"_s, u"demo"_s),
              embedded::grantAccess(server, u"lumivart"_s, u"Mestrano0001"_s)})
            ok = ok && !e.isError();
        ok = ok
             && conn.open({QString::fromLatin1(lv::db::embedded::kServerPrefix) + server, u"Mestrano0001"_s,
                           u"lumivart"_s},
                          u"demo"_s)
             && conn.execute(u"create table Ficheiros (NumRegisto integer primary key, Dados image)"_s)
             && conn.execute(u"insert into Ficheiros (NumRegisto) values (1)"_s);
        QFile f(path);
        ok = ok && f.open(QIODevice::WriteOnly);
        const QByteArray piece(int(MiB), 'x');
        for (qint64 written = 0; ok && written < size; written += piece.size())
            ok = f.write(piece) == piece.size();
    }

    QTemporaryDir dir;
    QString path = dir.filePath(u"in.bin"_s);
    lv::db::Connection conn;
    bool ok = dir.isValid();
};

class StoreMemoryKept : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(StoreMemoryKept, ALargeFileStoredInAColumnLeavesResidentMemoryNearWhatItWasBefore)
{
    static std::unique_ptr<QCoreApplication> app;
    static std::unique_ptr<Store> store;
    EXPECT_EXIT(inFreshProcess(
                    [] {
                        static int argc = 1;
                        static char name[] = "memory_kept_tests";
                        static char* argv[] = {name, nullptr};
                        app = std::make_unique<QCoreApplication>(argc, argv);
                        store = std::make_unique<Store>(48 * MiB);
                        if (!store->ok)
                            std::_Exit(2);
                    },
                    [] {
                        const lv::db::RowColumn field{u"Ficheiros"_s, u"Dados"_s, u"NumRegisto=?"_s, {1}};
                        if (!store->conn.fileToBlob(store->path, field).ok())
                            std::_Exit(3);
                    },
                    lv::test::nearBefore),
                ::testing::ExitedWithCode(0), "");
}

} // namespace
