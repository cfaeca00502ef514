/*
 * Checks the QDiv members that touch a database or files. InsertSQL and UpdateSQL build bracketed
 * statements with ? placeholders and convert the value list in place for binding; GetFieldValue
 * reads one field; FileToBlob and BlobToFile copy between a file and a column; DeleteTempFile
 * removes files. The database tests connect to the fixture server and create a new Notas table in
 * SetUp, and rows() reads it back for comparison. The file tests use a temporary folder, which
 * RemovalsRefused makes refuse removals in the last case.
 */
#include "toolkit/QDiv.h"

#include "FixtureServer.h"
#include "TempDir.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/Money.h"
#include "toolkit/RaisedError.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

class QDivDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failure here aborts the test with the connection's error text, so the tests below can
        // assume the table exists and is empty.
        ASSERT_TRUE(conn.open({fixture.server(), u"Mestrano0001"_s, fixture.login(), lv::db::Authentication::Sql, 15, 15},
                              fixture.password()))
            << conn.lastError().description.toStdString();
        ASSERT_TRUE(conn.execute(u"create table Notas (NumRegisto integer primary key, A smallint, B varchar(20), "
                                 u"Valor money, Anexo image)"_s));
    }

    // A comes back as a number, and B and Valor as text, so a null column reads as an empty
    // QString and rows compare as plain lists.
    QList<QVariantList> rows()
    {
        QList<QVariantList> out;
        lv::db::Recordset rs = conn.select(u"select A, B, Valor from Notas order by NumRegisto"_s);
        for (; !rs.eof(); rs.moveNext())
            out.append({rs.value(0).toInt(), rs.text(u"B"_s), rs.text(u"Valor"_s)});
        return out;
    }

    lv::test::FixtureServer fixture;
    lv::db::Connection conn;
};

TEST_F(QDivDatabase, InsertAndUpdateBindTheirValues)
{
    // The quotes in the second value are stored as given because the value is bound, not written
    // into the statement.
    QVariantList values{true, u"x' or '1'='1"_s};
    // The table name is trimmed and bracketed, and each field gets one placeholder, in order.
    const lv::db::Sql insert = gQDiv().InsertSQL(u"  Notas "_s, {u"A"_s, u"B"_s}, values);
    EXPECT_EQ(insert.sqlServer, u"INSERT INTO [Notas] ([A],[B]) VALUES (?,?)"_s);
    EXPECT_EQ(values.at(0), QVariant::fromValue<qint16>(-1)) << "the truth value is replaced in place";
    ASSERT_TRUE(conn.execute(insert, values)) << conn.lastError().description.toStdString();

    QVariantList second{false, u"y"_s};
    ASSERT_TRUE(conn.execute(gQDiv().InsertSQL(u"Notas"_s, {u"A"_s, u"B"_s}, second), second));
    EXPECT_EQ(rows(), (QList<QVariantList>{{-1, u"x' or '1'='1"_s, QString()}, {0, u"y"_s, QString()}}));

    // The Money is turned into its decimal text in place. The where clause is appended as given,
    // and its own parameter is added to the values by the caller.
    QVariantList update{u"z"_s, QVariant::fromValue(*lv::Money::parse(u"1234.5678")), false};
    const lv::db::Sql byKey = gQDiv().UpdateSQL(u"Notas"_s, {u"B"_s, u"Valor"_s, u"A"_s}, update,
                                                u"where NumRegisto=?"_s);
    EXPECT_EQ(byKey.sqlServer, u"UPDATE [Notas] SET [B]=?,[Valor]=?,[A]=? where NumRegisto=?"_s);
    EXPECT_EQ(update.at(1), QVariant(u"1234.5678"_s));
    ASSERT_TRUE(conn.execute(byKey, update + QVariantList{2}));
    EXPECT_EQ(rows(), (QList<QVariantList>{{-1, u"x' or '1'='1"_s, QString()}, {0, u"z"_s, u"1234.5678"_s}}));

    QVariantList all{u"w"_s};
    // With no where clause, the statement ends after the last placeholder and a space, and it
    // updates every row.
    const lv::db::Sql everyRow = gQDiv().UpdateSQL(u"Notas"_s, {u"B"_s}, all, QString());
    EXPECT_TRUE(everyRow.sqlServer.endsWith(u"=? "_s));
    ASSERT_TRUE(conn.execute(everyRow, all));
    EXPECT_EQ(rows().at(0).at(1), u"w"_s);
    EXPECT_EQ(rows().at(1).at(1), u"w"_s);
}

TEST_F(QDivDatabase, StatementBuildersRefuseNamesThatAreNoIdentifiers)
{
    const struct {
        const char* what;
        QString table;
        QStringList fields;
    } cases[] = {
        {"table with a statement", u"Notas; drop table Notas"_s, {u"A"_s}},
        {"field with a bracket", u"Notas"_s, {u"A]"_s}},
        {"no field", u"Notas"_s, {}},
    };
    // A name that is not a plain identifier, or an empty field list, makes both builders return a
    // statement with both texts empty, which execute refuses. The final select shows that nothing
    // ran against the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QVariantList values{1};
        const lv::db::Sql insert = gQDiv().InsertSQL(c.table, c.fields, values);
        const lv::db::Sql update = gQDiv().UpdateSQL(c.table, c.fields, values, QString());
        EXPECT_TRUE(insert.sqlServer.isEmpty() && insert.embedded.isEmpty());
        EXPECT_TRUE(update.sqlServer.isEmpty() && update.embedded.isEmpty());
        EXPECT_FALSE(conn.execute(insert, values));
    }
    EXPECT_TRUE(conn.select(u"select NumRegisto from Notas"_s).isOpen()) << "the table is still there";
}

TEST_F(QDivDatabase, GetFieldValueTellsNoRowFromFailure)
{
    ASSERT_TRUE(conn.execute(u"insert into Notas (NumRegisto, B) values (1, 'um')"_s));
    // The field name is matched regardless of case, and parameters are bound. No row gives an
    // invalid QVariant, while a missing table or field gives a valid null one, so callers can tell
    // the two apart.
    const QVariant one = gQDiv().GetFieldValue(conn, u"select B from Notas where NumRegisto=?"_s, u"b"_s, {1});
    EXPECT_EQ(one.toString(), u"um"_s);

    const QVariant none = gQDiv().GetFieldValue(conn, u"select B from Notas where NumRegisto=2"_s, u"B"_s);
    EXPECT_FALSE(none.isValid()) << "no row: empty";

    for (const auto& [sql, field] : {std::pair{u"select B from NaoExiste"_s, u"B"_s},
                                     std::pair{u"select B from Notas"_s, u"NaoExiste"_s}}) {
        const QVariant failed = gQDiv().GetFieldValue(conn, sql, field);
        EXPECT_TRUE(failed.isValid() && failed.isNull()) << sql.toStdString();
    }
}

TEST_F(QDivDatabase, FileCopiesRaiseTheirFailures)
{
    lv::test::TempDir dir;
    ASSERT_TRUE(conn.execute(u"insert into Notas (NumRegisto, Anexo) values (1, ?)"_s, {QByteArray("kept")}));
    // RowColumn names the table, the column, the row filter and its parameters.
    const lv::db::RowColumn anexo{u"Notas"_s, u"Anexo"_s, u"NumRegisto=?"_s, {1}};
    try {
        gQDiv().FileToBlob(dir.file(u"missing.pdf"_s), conn, anexo);
        FAIL() << "a missing file is raised";
    } catch (const lv::RaisedError& e) {
        EXPECT_EQ(e.number(), 53);
    }
    // After the failed copy, BlobToFile shows that the stored bytes were left unchanged.
    gQDiv().BlobToFile(conn, anexo, dir.file(u"out.pdf"_s));
    QFile out(dir.file(u"out.pdf"_s));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("kept"));
}

TEST(QDivFiles, DeleteTempFileRemovesReadOnlyFilesAndIgnoresTheRest)
{
    lv::test::TempDir dir;
    const QString path = dir.file(u"output.bin"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The file is left readable by its owner only, yet DeleteTempFile still removes it. The later
    // calls, on a path that is gone and on a folder, raise nothing and leave the folder.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    gQDiv().DeleteTempFile(path);
    EXPECT_FALSE(QFile::exists(path));
    gQDiv().DeleteTempFile(path);      // no such file
    gQDiv().DeleteTempFile(dir.path()); // a folder is no file
    EXPECT_TRUE(QFile::exists(dir.path()));
}

// A folder that refuses removals until it goes out of scope: its write
// permission taken away, or for the superuser (whom permissions do not stop)
// the immutable flag set where the file system has one.
class RemovalsRefused {
public:
    // As root, permissions do not stop removals, so the immutable flag is set instead and the
    // saved mode is never used. Otherwise the owner keeps read and search on the folder but loses
    // write, which removing an entry needs. m_active records whether the chosen step worked.
    explicit RemovalsRefused(const QString& folder) : m_folder(folder)
    {
#ifdef __linux__
        if (::geteuid() == 0) {
            m_active = setImmutable(true);
            return;
        }
#endif
        m_mode = QFile::permissions(folder);
        m_active = QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // Restores only what the constructor changed, so the temporary folder can be emptied and
    // removed afterwards.
    ~RemovalsRefused()
    {
        if (!m_active)
            return;
#ifdef __linux__
        if (::geteuid() == 0) {
            setImmutable(false);
            return;
        }
#endif
        QFile::setPermissions(m_folder, m_mode);
    }
    // Copying is refused, since two copies would each restore the folder.
    RemovalsRefused(const RemovalsRefused&) = delete;
    RemovalsRefused& operator=(const RemovalsRefused&) = delete;
    bool active() const { return m_active; }

private:
#ifdef __linux__
    // Reads the folder's attribute flags, sets or clears the immutable bit and writes them back.
    // Any failing step, such as on a file system without these flags, returns false, and the
    // descriptor is closed after any successful open.
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
#endif
    QString m_folder;
    QFileDevice::Permissions m_mode;
    bool m_active = false;
};

TEST(QDivFiles, DeleteTempFileLeavesTheModeOfWhatItDoesNotRemove)
{
    lv::test::TempDir dir;
    const QString target = dir.file(u"target.bin"_s);
    const QString link = dir.file(u"output.bin"_s);
    // The mask in ownerMode keeps only owner bits, so the expected mode is ReadOwner alone;
    // ReadUser is not among them.
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    const auto ownerMode = [&] {
        return QFile::permissions(target) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    ASSERT_TRUE(QFile::setPermissions(target, readOnly));

    // A link goes; the file it points at keeps its mode.
    ASSERT_TRUE(QFile::link(target, link));
    // Qt's permission calls act on a link's target, so the target's mode is checked after the link
    // goes.
    gQDiv().DeleteTempFile(link);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ownerMode(), QFileDevice::ReadOwner);

    // A link that points nowhere goes too.
    ASSERT_TRUE(QFile::link(dir.file(u"missing.bin"_s), link));
    gQDiv().DeleteTempFile(link);
    EXPECT_FALSE(QFileInfo(link).isSymLink());

    // A read-only file that cannot be removed stays read-only.
    const RemovalsRefused refused(dir.path());
    if (!refused.active())
        GTEST_SKIP() << "this file system cannot refuse removals here";
    gQDiv().DeleteTempFile(target);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(ownerMode(), QFileDevice::ReadOwner);
}

} // namespace
