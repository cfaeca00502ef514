#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The start of the program as logic the program's main and the tests call:
// the command line, the single-instance rule, the regional symbols and the
// login window, in this order. Nothing here ends the process; results say
// what the caller does next.
namespace lv::session {

// The program file a version marker is named after.
struct ProgramFile {
    QString folder;
    QString name;  // without folder and extension
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// This program: its folder and name, and the version it was built as.
ProgramFile thisProgram();

// The marker of the action "ACT_CHK": name, major and minor in at least two
// digits, revision in at least three (never cut), ".txt".
QString versionMarkerName(const ProgramFile& program);

enum class CommandLineOutcome {
    GoOn,    // no order: the start goes on
    End,     // an order was carried out: the program ends without a window
    Failed,  // the order could not be read: the start-failure box, then the end
};

struct CommandLineResult {
    CommandLineOutcome outcome = CommandLineOutcome::GoOn;
    QString description;  // Failed: what went wrong
};

// A line that begins with "<@>" (blanks around it removed) is an order:
// "<@>" action "<@>" server "<@>" number "<@>" login "<@>" password. The
// number, when present, must convert to 16 bits; the action "ACT_CHK"
// (compared without regard to case) writes the empty version marker into the
// program's folder. Every order ends the program.
CommandLineResult readCommandLine(const QString& line, const ProgramFile& program);

// The command line as one text: the arguments after the program's own,
// separated by blanks.
QString commandLineText(const QStringList& arguments);

// Forces the user's decimal and grouping symbols ("sDecimal", "sThousand"
// under "control panel\international") to "." and "," when they differ.
// Nothing restores them.
void forceRegionalSeparators();

// The lock file that keeps a second copy of the program from starting: one
// per user and program name, in the user's runtime folder.
QString defaultInstanceLockPath(const QString& programName);

struct StartEnvironment {
    QString commandLine;
    ProgramFile program;
    QString instanceLockPath;
};

// This process's environment, from the application's arguments.
StartEnvironment currentStartEnvironment(const QStringList& arguments);

enum class StartOutcome {
    Running,  // the login window is shown: run the event loop
    Ended,    // an order was carried out, or another copy runs: end now
    Failed,   // the start-failure box was shown: end now
};

struct StartResult {
    StartOutcome outcome = StartOutcome::Ended;
    // Held while the program runs; a second start fails to take it.
    std::unique_ptr<QLockFile> instanceLock;
};

// The start procedure. `showLogin` shows the login window modelessly.
StartResult runStart(const StartEnvironment& environment, const std::function<void()>& showLogin);

} // namespace lv::session
