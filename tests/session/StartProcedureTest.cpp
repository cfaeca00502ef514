/*
 * Tests the program start: the version marker's file name, the reading of the command line, the
 * forcing of the regional decimal and thousands separators in the registry store, and the whole
 * start in MainMod::Main. Each fixture sends the registry store and the marker into a temporary
 * folder. Start tests pass a counter in place of the login window and a recording sink in place of
 * message boxes, then check the outcome, the instance lock, the marker and the one box shown. A
 * start that returns Running holds the instance lock, and further starts end until that lock is
 * released.
 */
#include "session/MainModSession.h"
#include "session/StartProcedure.h"

#include "TempDir.h"
#include "platform/RecordingMessageSink.h"
#include "platform/Registry.h"
#include "session/cRegistry.h"
#include "toolkit/RaisedError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::session::CommandLineOutcome;
using lv::session::ProgramFile;
using lv::session::StartOutcome;

// The key is written here in lower case while a test creates it as "Control Panel\\International",
// so the tests rely on key names matching without regard to case.
const QString kInternational = u"control panel\\international"_s;

TEST(VersionMarker, NamesPadButNeverCut)
{
    const struct {
        ProgramFile program;
        QString expected;
    } cases[] = {
        {{{}, u"A"_s, 4, 0, 470}, u"A0400470.txt"_s},
        {{{}, u"lumivart"_s, 1, 0, 0}, u"lumivart0100000.txt"_s},
        {{{}, u"lumivart"_s, 1, 2, 1234}, u"lumivart01021234.txt"_s},
        {{{}, u"x"_s, 123, 45, 6}, u"x12345006.txt"_s},
    };
    // The widths are two, two and three digits: 1,2,1234 gives 01, 02 and 1234, and 123,45,6 gives
    // 123, 45 and 006, so a longer number widens its field instead of being cut.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(lv::session::versionMarkerName(c.program), c.expected);
    }
}

class CommandLine : public ::testing::Test {
protected:
    ProgramFile program() const { return {dir.path(), u"lumivart"_s, 1, 2, 3}; }
    // Version 1.2.3 gives the name lumivart, 01, 02 and 003 under the widths checked above.
    QString marker() const { return dir.file(u"lumivart0102003.txt"_s); }

    lv::test::TempDir dir;
};

TEST_F(CommandLine, OrdersEndTheProgramAndOnlyActChkWritesTheMarker)
{
    // Each case gives the line, the outcome, whether the marker should exist afterwards and the
    // error text. As the cases show, 32767.5 rounds to the even 32768 and overflows, while
    // -32768.5 rounds to the even -32768 and passes; " ACT_CHK" with a leading blank counts as
    // some other action, because only the whole line is trimmed.
    const struct {
        QString line;
        CommandLineOutcome outcome;
        bool marker;
        QString description;
    } cases[] = {
        // Not an order.
        {u""_s, CommandLineOutcome::GoOn, false, {}},
        {u"/x"_s, CommandLineOutcome::GoOn, false, {}},
        {u"ACT_CHK<@>srv<@>1"_s, CommandLineOutcome::GoOn, false, {}},
        // The version marker, the action in any case, blanks around the line and the number.
        {u"<@>ACT_CHK<@>srv<@>12<@>sa<@>pw"_s, CommandLineOutcome::End, true, {}},
        {u"  <@>act_chk<@>srv<@> 12 <@>sa<@>pw  "_s, CommandLineOutcome::End, true, {}},
        {u"<@>Act_Chk"_s, CommandLineOutcome::End, true, {}},
        {u"<@>ACT_CHK<@>"_s, CommandLineOutcome::End, true, {}},
        {u"<@>ACT_CHK<@>srv"_s, CommandLineOutcome::End, true, {}},
        {u"<@>ACT_CHK<@>srv<@>1<@>"_s, CommandLineOutcome::End, true, {}},
        {u"<@>ACT_CHK<@>srv<@>1<@>sa<@>pw<@>more<@>fields"_s, CommandLineOutcome::End, true, {}},
        // Field 3 must be a 16-bit number after rounding (half to even).
        {u"<@>ACT_CHK<@>srv<@>-32768"_s, CommandLineOutcome::End, true, {}},
        {u"<@>ACT_CHK<@>srv<@>32767.4"_s, CommandLineOutcome::End, true, {}},
        {u"<@>ACT_CHK<@>srv<@>-32768.5"_s, CommandLineOutcome::End, true, {}},
        {u"<@>ACT_CHK<@>srv<@>32767.5"_s, CommandLineOutcome::Failed, false, u"Sobrecarga"_s},
        {u"<@>ACT_CHK<@>srv<@>32768"_s, CommandLineOutcome::Failed, false, u"Sobrecarga"_s},
        {u"<@>ACT_CHK<@>srv<@>abc"_s, CommandLineOutcome::Failed, false, u"Tipos incompatíveis"_s},
        {u"<@>ACT_CHK<@>srv<@>"_s, CommandLineOutcome::Failed, false, u"Tipos incompatíveis"_s},
        {u"<@>ACT_CHK<@>srv<@>1 2"_s, CommandLineOutcome::Failed, false, u"Tipos incompatíveis"_s},
        // Other actions end the program without doing anything.
        {u"<@>OTHER<@>srv<@>1"_s, CommandLineOutcome::End, false, {}},
        {u"<@> ACT_CHK<@>srv<@>1"_s, CommandLineOutcome::End, false, {}},
        {u"<@><@>ACT_CHK"_s, CommandLineOutcome::End, false, {}},
        {u"<@>OTHER<@>srv<@>x"_s, CommandLineOutcome::Failed, false, u"Tipos incompatíveis"_s},
        // Nothing after the mark: no action can be read.
        {u"<@>"_s, CommandLineOutcome::Failed, false, u"Índice fora do intervalo"_s},
        {u"  <@>  "_s, CommandLineOutcome::Failed, false, u"Índice fora do intervalo"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // The marker is removed before each case, so its presence afterwards comes from that case
        // alone.
        QFile::remove(marker());
        const lv::session::CommandLineResult result = lv::session::readCommandLine(c.line, program());
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.description, c.description);
        EXPECT_EQ(QFileInfo::exists(marker()), c.marker);
        // Counting every file in the folder also checks that nothing besides the marker was
        // written.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.marker ? 1 : 0);
    }
}

TEST_F(CommandLine, AnExistingMarkerIsEmptied)
{
    // A marker with contents is written first; after the order its size is zero, so the existing
    // file is emptied rather than appended to.
    QFile existing(marker());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old contents");
    existing.close();

    EXPECT_EQ(lv::session::readCommandLine(u"<@>ACT_CHK"_s, program()).outcome, CommandLineOutcome::End);
    EXPECT_EQ(QFileInfo(marker()).size(), 0);
}

TEST_F(CommandLine, AMarkerThatCannotBeWrittenFailsTheStart)
{
    // A folder under the temporary one that was never made causes the marker write to fail; only
    // the presence of some description is checked.
    ProgramFile missingFolder = program();
    missingFolder.folder = dir.file(u"no/such/folder"_s);
    const lv::session::CommandLineResult result = lv::session::readCommandLine(u"<@>ACT_CHK"_s, missingFolder);
    EXPECT_EQ(result.outcome, CommandLineOutcome::Failed);
    EXPECT_FALSE(result.description.isEmpty());
}

TEST(CommandLineText, JoinsTheArgumentsAfterTheProgram)
{
    // With only the program path the text is empty; later arguments are joined with single blanks,
    // so "…<@>a" and "b" become "…<@>a b".
    EXPECT_EQ(lv::session::commandLineText({u"/opt/lumivart"_s}), QString());
    EXPECT_EQ(lv::session::commandLineText({u"/opt/lumivart"_s, u"<@>ACT_CHK<@>a"_s, u"b"_s}),
              u"<@>ACT_CHK<@>a b"_s);
}

// Returns an empty array when the file cannot be opened, so a missing store never equals non-empty
// contents.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RegionalSymbols : public ::testing::Test {
protected:
    // Each test gets its own registry store in the temporary folder, and TearDown returns the path
    // to empty.
    void SetUp() override { lv::registry::setStorePath(store()); }
    void TearDown() override { lv::registry::setStorePath({}); }

    QString store() const { return dir.file(u"registry.json"_s); }
    QVariant read(const QString& name) const
    {
        return registry.GetString(lv::registry::HKeyCurrentUser, kInternational, name);
    }

    lv::test::TempDir dir;
    cRegistry registry;
};

TEST_F(RegionalSymbols, AreForcedToPointAndComma)
{
    // Empty texts stand for a missing value; "dword" for a value of another type.
    const struct {
        QString decimal;
        QString thousands;
    } cases[] = {
        {{}, {}}, {u","_s, u"."_s}, {u" ."_s, u", "_s}, {u"dword"_s, u","_s}, {u"."_s, u"dword"_s},
    };
    // Each case starts from an empty store, creates the key, writes the two values as the case
    // says (a dword where it says "dword", nothing where it is empty) and then forces the
    // separators.
    for (const auto& c : cases) {
        SCOPED_TRACE((c.decimal + u" | "_s + c.thousands).toStdString());
        // Removing the store file makes an absent value really absent for this case.
        QFile::remove(store());
        lv::registry::Handle key = lv::registry::NullHandle;
        ASSERT_EQ(lv::registry::createKey(lv::registry::HKeyCurrentUser, u"Control Panel\\International"_s, key),
                  lv::registry::Status::Success);
        for (const auto& [name, value] : {std::pair{u"sDecimal"_s, c.decimal}, std::pair{u"sThousand"_s, c.thousands}}) {
            if (value == u"dword"_s)
                lv::registry::setDword(key, name, 46);
            else if (!value.isEmpty())
                lv::registry::setString(key, name, value);
        }
        lv::registry::closeKey(key);

        lv::session::forceRegionalSeparators();
        // Whatever the two values held before, including a dword or a reversed pair, both must
        // read back as the strings "." and ",".
        EXPECT_EQ(read(u"sDecimal"_s), QVariant(u"."_s));
        EXPECT_EQ(read(u"sThousand"_s), QVariant(u","_s));
    }
}

TEST_F(RegionalSymbols, NothingIsWrittenWhenBothAreRight)
{
    registry.SaveString(lv::registry::HKeyCurrentUser, kInternational, u"sDecimal"_s, u"."_s);
    registry.SaveString(lv::registry::HKeyCurrentUser, kInternational, u"sThousand"_s, u","_s);
    // The store is written indented; kept compact, any write would show.
    QFile file(store());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray compact = QJsonDocument::fromJson(file.readAll()).toJson(QJsonDocument::Compact);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(compact);
    file.close();

    lv::session::forceRegionalSeparators();
    // Byte-for-byte equality with the compact text shows that forceRegionalSeparators left the
    // file unwritten when both values were already right.
    EXPECT_EQ(contents(store()), compact);
}

class StartProcedure : public ::testing::Test {
protected:
    void SetUp() override { lv::registry::setStorePath(dir.file(u"registry.json"_s)); }
    void TearDown() override { lv::registry::setStorePath({}); }

    lv::session::StartEnvironment environment(const QString& commandLine) const
    {
        // The command line, program lumivart version 1.0.0 in the temporary folder, and a lock
        // file under run/; marker() follows from that version.
        return {commandLine, {dir.path(), u"lumivart"_s, 1, 0, 0}, dir.file(u"run/lumivart.lock"_s)};
    }
    lv::session::StartResult start(const QString& commandLine)
    {
        // The login callback only counts how often the login would be shown.
        return MainMod::Main(environment(commandLine), [this] { ++loginShown; });
    }
    QString marker() const { return dir.file(u"lumivart0100000.txt"_s); }
    QVariant regional(const QString& name) const
    {
        return cRegistry().GetString(lv::registry::HKeyCurrentUser, kInternational, name);
    }

    lv::test::TempDir dir;
    lv::ScopedRecordingMessageSink sink;
    int loginShown = 0;
};

TEST_F(StartProcedure, ShowsTheLoginOnceAndRefusesASecondCopy)
{
    lv::session::StartResult first = start(QString());
    EXPECT_EQ(first.outcome, StartOutcome::Running);
    EXPECT_EQ(loginShown, 1);
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(regional(u"sDecimal"_s), QVariant(u"."_s));
    EXPECT_EQ(regional(u"sThousand"_s), QVariant(u","_s));
    // The lock lives in the returned result; while first holds it, any further start finds it
    // taken.
    ASSERT_TRUE(first.instanceLock);
    EXPECT_TRUE(first.instanceLock->isLocked());

    // The second start ends after one critical box and shows no login.
    const lv::session::StartResult second = start(QString());
    EXPECT_EQ(second.outcome, StartOutcome::Ended);
    EXPECT_EQ(loginShown, 1);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, u"Só pode iniciar uma instância da aplicação de cada vez!"_s);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    EXPECT_EQ(sink.last().title, u"LUMIVART"_s);

    // Resetting the lock releases the instance, so the next start runs and shows the login again.
    first.instanceLock.reset();
    EXPECT_EQ(start(QString()).outcome, StartOutcome::Running);
    EXPECT_EQ(loginShown, 2);
}

TEST_F(StartProcedure, AnOrderEndsAtOnceEvenWhileAnotherCopyRuns)
{
    const lv::session::StartResult running = start(QString());
    ASSERT_EQ(running.outcome, StartOutcome::Running);

    // The order ends the start with the marker written even while the first result holds the lock;
    // it takes no lock of its own and shows no box.
    const lv::session::StartResult order = start(u"<@>act_chk<@>srv<@>7<@>sa<@>pw"_s);
    EXPECT_EQ(order.outcome, StartOutcome::Ended);
    EXPECT_FALSE(order.instanceLock);
    EXPECT_TRUE(QFileInfo::exists(marker()));
    EXPECT_EQ(loginShown, 1);
    EXPECT_TRUE(sink.empty());
}

TEST_F(StartProcedure, AFailureShowsTheStartFailureBoxAndEnds)
{
    const lv::session::StartResult result = start(u"<@>ACT_CHK<@>srv<@>abc"_s);
    EXPECT_EQ(result.outcome, StartOutcome::Failed);
    EXPECT_FALSE(result.instanceLock);
    EXPECT_EQ(loginShown, 0);
    EXPECT_FALSE(QFileInfo::exists(marker()));
    // The failed command line stops the start before the separators are forced, so sDecimal is
    // still missing from the fresh store.
    EXPECT_FALSE(regional(u"sDecimal"_s).isValid());
    ASSERT_EQ(sink.count(), 1);
    // The box joins a fixed lead text and the error's description with a carriage return.
    EXPECT_EQ(sink.last().text, u"Não foi possível abrir a Entidade Seleccionada\rTipos incompatíveis"_s);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    EXPECT_EQ(sink.last().title, u"LUMIVART"_s);
}

TEST_F(StartProcedure, AFailureWhileShowingTheLoginReleasesTheInstance)
{
    // The login callback throws a RaisedError; Main shows the same start-failure box with its
    // description and returns no lock, which the last start confirms by running.
    const lv::session::StartResult failed = MainMod::Main(environment(QString()), [] {
        throw lv::RaisedError(5, u"Chamada de procedimento inválida"_s);
    });
    EXPECT_EQ(failed.outcome, StartOutcome::Failed);
    EXPECT_FALSE(failed.instanceLock);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, u"Não foi possível abrir a Entidade Seleccionada\rChamada de procedimento inválida"_s);

    EXPECT_EQ(start(QString()).outcome, StartOutcome::Running);
}

} // namespace
