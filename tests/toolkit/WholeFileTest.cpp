/*
 * Checks lv::files::writeWhole, which replaces the whole contents of a file in one step. Each test
 * writes into a fresh TempDir and reads the result back through contents. A successful write must
 * leave only the target file, with no leftovers, and must follow a symlink to the file it names. A
 * refused write must raise lv::RaisedError with a number and a description that names the path and
 * gives a reason, and the old bytes must stay in place. Some failures are forced in a child
 * process run under a lowered resource limit, and the child's answer comes back to the test as a
 * string.
 */
#include "toolkit/WholeFile.h"

#include "FileSizeLimit.h"
#include "TempDir.h"
#include "toolkit/RaisedError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Returns a marker instead of failing when the file cannot be opened, so an unreadable file shows
// up as an ordinary mismatch in the comparison.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// An ASSERT_* failure inside a void helper returns only from the helper; the calling test keeps
// running with the failure recorded.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(WholeFile, ReplacesTheFileOnlyWithTheWholeContents)
{
    lv::test::TempDir dir;
    const QString path = dir.file(u"cheque.pdf"_s);
    // Far larger than the first contents and not a round size, so a short or truncated write would
    // show up in the byte comparison.
    const QByteArray large(3 * 1024 * 1024 + 7, 'x');
    lv::files::writeWhole(path, "new");
    EXPECT_EQ(contents(path), QByteArray("new"));
    lv::files::writeWhole(path, large);
    EXPECT_EQ(contents(path), large);
    // Hidden files are listed too, so a leftover copy whose name starts with a dot would also fail
    // this check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"cheque.pdf"_s})
        << "nothing left beside it";

    // Through a link the file it names is replaced; the link stays a link.
    const QString link = dir.file(u"ligacao.pdf"_s);
    ASSERT_TRUE(QFile::link(path, link));
    lv::files::writeWhole(link, "via link");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(path), QByteArray("via link"));
}

TEST(WholeFile, RefusesWithAnErrorThatNamesTheFileAndKeepsTheOldOne)
{
    lv::test::TempDir dir;
    const QString readOnly = dir.file(u"so leitura.pdf"_s);
    put(readOnly, "old");
    // Leaves the owner able to read but not write, so the write is refused while the old contents
    // stay readable for the check after the loop.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    const QString full = dir.file(u"cheio.pdf"_s);
    // Writes to /dev/full fail for lack of space. When the device is absent or the link cannot be
    // made, the full-disk case is skipped in the loop.
    const bool haveFull = QFileInfo::exists(u"/dev/full"_s) && QFile::link(u"/dev/full"_s, full);

    // Each case gives the path to write, the error number the test expects and a fragment that
    // must appear in the reason.
    const struct {
        const char* what;
        QString path;
        int number;
        QString reason;
    } cases[] = {
        {"missing folder", dir.file(u"nao/existe/cheque.pdf"_s), 76, u"a pasta "_s},
        {"read-only file", readOnly, 75, u"só de leitura"_s},
        {"a folder", dir.path(), 75, u"é uma pasta"_s},
        {"full disk", full, 61, u"disco cheio"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.path == full && !haveFull)
            continue;
        try {
            lv::files::writeWhole(c.path, QByteArray(100000, 'n'));
            // Reaching this line means no exception was raised for a path that must be refused.
            ADD_FAILURE() << "written";
        } catch (const lv::RaisedError& e) {
            EXPECT_EQ(e.number(), c.number);
            // The description must open with a fixed phrase, then the path in native separators,
            // then ": ", with the reason after that.
            EXPECT_TRUE(e.description().startsWith(u"Não foi possível gravar o ficheiro "_s
                                                   + QDir::toNativeSeparators(c.path) + u": "_s))
                << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(c.reason)) << e.description().toStdString();
        }
    }
    EXPECT_EQ(contents(readOnly), QByteArray("old"));
    // The missing-folder case must not create any of the folders on its path.
    EXPECT_FALSE(QFileInfo::exists(dir.file(u"nao"_s)));
    if (haveFull) {
        // A failed write must leave the link itself in place, still pointing at /dev/full.
        EXPECT_TRUE(QFileInfo(full).isSymLink());
        EXPECT_EQ(QFileInfo(full).symLinkTarget(), u"/dev/full"_s);
    }
}

TEST(WholeFile, AFullDiskKeepsTheOldFileAndSaysSo)
{
    lv::test::TempDir dir;
    const QString path = dir.file(u"cheque.pdf"_s);
    // A cheque of one copy (held whole in a buffer) and one larger than it.
    for (const qsizetype size : {9 * 1024, 40 * 1024}) {
        SCOPED_TRACE(size);
        put(path, "old");
        // Runs the write in a child limited to files of 4096 bytes, so both sizes exceed the
        // limit. The child's outcome comes back as a string, and an empty optional stops this
        // iteration.
        const std::optional<QString> answer = lv::test::inChildWithFileLimit(4096, [&]() -> QString {
            try {
                lv::files::writeWhole(path, QByteArray(size, 'n'));
                return u"written"_s;
            } catch (const lv::RaisedError& e) {
                // Joins the number and the description in one string, so the parent can check both
                // from the child's answer.
                return QString::number(e.number()) + u" "_s + e.description();
            }
        });
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->startsWith(u"61 Não foi possível gravar o ficheiro "_s)) << answer->toStdString();
        EXPECT_TRUE(answer->contains(u"disco cheio"_s)) << answer->toStdString();
        // The reason must be the specific one, not a generic text for an error the code does not
        // know.
        EXPECT_FALSE(answer->contains(u"Unknown error"_s)) << answer->toStdString();
        const QByteArray after = contents(path);
        // Prints only the size on failure, because the contents may be tens of kilobytes.
        EXPECT_TRUE(after == "old") << after.size() << " bytes";
        // No partial copy may remain beside the file after the failed write.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"cheque.pdf"_s});
    }
}

TEST(WholeFile, TooManyOpenFilesIsSaidSoAndIsNoFullDisk)
{
    lv::test::TempDir dir;
    const QString path = dir.file(u"cheque.pdf"_s);
    put(path, "old");
    // Reduces the outcome to "written" or to the error number followed by the description, which
    // suits both the warm-up calls and the child.
    const auto attempt = [](const QString& target) -> QString {
        try {
            lv::files::writeWhole(target, "new");
            return u"written"_s;
        } catch (const lv::RaisedError& e) {
            return QString::number(e.number()) + u" "_s + e.description();
        }
    };
    // A sanitized build checks a class the first time it meets it through a
    // pipe of its own, which the limit would refuse: the same calls run here
    // first, failing another way (no file can be made in /proc).
    for (const QString& other : {u"/proc/cheque.pdf"_s, u"/dev/full"_s})
        attempt(other);

    // A file replaced through a copy beside it, and a device written in place.
    for (const QString& target : {path, u"/dev/null"_s}) {
        SCOPED_TRACE(target.toStdString());
        // With no file descriptors allowed, nothing can be opened in the child. This must be
        // reported as number 75 with "too many open files", both for a replaced file and for a
        // device written in place, and never as a full disk.
        const std::optional<QString> answer =
            lv::test::inChildWithLimit(RLIMIT_NOFILE, 0, [&] { return attempt(target); });
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->startsWith(u"75 Não foi possível gravar o ficheiro "_s)) << answer->toStdString();
        EXPECT_TRUE(answer->contains(u"demasiados ficheiros abertos"_s)) << answer->toStdString();
        EXPECT_FALSE(answer->contains(u"disco cheio"_s)) << answer->toStdString();
    }
    // The refused attempts must leave the old file untouched.
    EXPECT_EQ(contents(path), QByteArray("old"));
}

} // namespace
