/*
 * Implements the start sequence. runStart reads the command-line order first, and any order,
 * carried out or failed, ends the start before the instance lock is tried. Otherwise it takes the
 * single-instance lock, forces the regional separators and shows the login window, in that order.
 * A RaisedError or std::exception thrown in these steps releases the lock and becomes the
 * start-failure box. thisProgram and versionMarkerName give the file that the ACT_CHK order
 * writes.
 */
#include "session/StartProcedure.h"

#include "platform/FileErrors.h"
#include "platform/MessageSink.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "session/ValueConversions.h"
#include "session/cRegistry.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"
#include "toolkit/TextTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <exception>

using namespace Qt::StringLiterals;

namespace lv::session {
namespace {

const QString kOrderMark = u"<@>"_s;
const QString kVersionMarkerAction = u"ACT_CHK"_s;

QString zeroPadded(int number, qint16 width)
{
    return gQDiv().Zerar(QString::number(number), width);
}

// Field 3 of an order must be a 16-bit number, though nothing uses it.
void checkSmallNumber(const QString& field)
{
    // Text that readWhole refuses raises type mismatch, and a value outside 16 bits after
    // half-even rounding raises overflow: "40000" overflows, "12" passes.
    const std::optional<Decimal> number = decimal::readWhole(field);
    if (!number)
        throw RaisedError::typeMismatch();
    const std::optional<qint64> whole = roundHalfEven(*number);
    if (!whole || *whole < -32768 || *whole > 32767)
        throw RaisedError::overflow();
}

void writeVersionMarker(const ProgramFile& program)
{
    QFile marker(QDir(program.folder).filePath(versionMarkerName(program)));
    // Opening write-only with truncation leaves the marker empty, emptying an existing one. A
    // failure becomes a file-access RaisedError, which readCommandLine turns into Failed.
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw RaisedError(fileerrors::kFileAccess, u"Erro de acesso ao caminho/ficheiro"_s);
}

void showStartFailure(const QString& description)
{
    // The description follows on a new line after a carriage return.
    msgBox(u"Não foi possível abrir a Entidade Seleccionada"_s + u'\r' + description, MsgIcon::Critical);
}

// Another copy holds the lock: false. When the lock cannot be made at all
// (a folder that cannot be written), the rule cannot be checked and the
// start goes on without it.
bool takeInstanceLock(const QString& path, std::unique_ptr<QLockFile>& held)
{
    // The result of mkpath is not checked, because tryLock below reports a folder it cannot use.
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto lock = std::make_unique<QLockFile>(path);
    // Never stale by age; a lock left by a copy that died is still taken over.
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait, so a copy already holding the lock answers at once.
    if (lock->tryLock(0)) {
        held = std::move(lock);
        return true;
    }
    // Only LockFailedError means another holder. Permission and unknown errors fall through to the
    // warning and to true, with `held` left empty.
    if (lock->error() == QLockFile::LockFailedError)
        return false;
    qWarning("Start: the single-instance lock %s cannot be made", qUtf8Printable(path));
    return true;
}

} // namespace

ProgramFile thisProgram()
{
    ProgramFile program;
    QString path;
    // applicationFilePath needs an application object. Without one, or when it gives nothing, the
    // target of /proc/self/exe is used instead.
    if (QCoreApplication::instance())
        path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        path = QFileInfo(u"/proc/self/exe"_s).symLinkTarget();
    const QFileInfo file(path);
    program.folder = file.absolutePath();
    program.name = file.fileName();
    // The suffix test ignores case, so "App.EXE" gives the name "App".
    if (program.name.endsWith(u".exe"_s, Qt::CaseInsensitive))
        program.name.chop(4);
    program.major = LV_VERSION_MAJOR;
    program.minor = LV_VERSION_MINOR;
    program.revision = LV_VERSION_PATCH;
    return program;
}

QString versionMarkerName(const ProgramFile& program)
{
    // With name "app", major 1, minor 4 and revision 7, the marker is "app0104007.txt".
    return program.name + zeroPadded(program.major, 2) + zeroPadded(program.minor, 2)
           + zeroPadded(program.revision, 3) + u".txt"_s;
}

CommandLineResult readCommandLine(const QString& line, const ProgramFile& program)
{
    const QString order = text::trimBlanks(line);
    // A blank line, or one without the mark, gives GoOn with no description.
    if (!order.startsWith(kOrderMark))
        return {};
    try {
        const QString rest = order.mid(kOrderMark.size());
        // The text after the first mark is split on the mark, so "<@>ACT_CHK<@>srv<@>5" gives
        // ACT_CHK, srv and 5. A lone "<@>" leaves no field and fails as subscript out of range.
        const QStringList fields = rest.isEmpty() ? QStringList() : rest.split(kOrderMark);
        if (fields.isEmpty())
            throw RaisedError::subscriptOutOfRange();
        const QString action = fields.at(0).toUpper();
        // Only the third field is checked; nothing here reads the server, login or password
        // fields.
        if (fields.size() >= 3)
            checkSmallNumber(fields.at(2));
        // Any other action does nothing, yet still ends the program.
        if (action == kVersionMarkerAction)
            writeVersionMarker(program);
        return {CommandLineOutcome::End, {}};
    } catch (const RaisedError& e) {
        // Only RaisedError is turned into Failed here; other exceptions reach runStart's handlers.
        return {CommandLineOutcome::Failed, e.description()};
    }
}

QString commandLineText(const QStringList& arguments)
{
    // The program's own path is dropped and the rest are joined with one blank, so quoting is
    // lost: "app", "a b", "c" gives "a b c".
    return arguments.mid(1).join(u' ');
}

void forceRegionalSeparators()
{
    const cRegistry registry;
    const QString path = u"control panel\\international"_s;
    const std::pair<QString, QString> symbols[] = {{u"sDecimal"_s, u"."_s}, {u"sThousand"_s, u","_s}};
    for (const auto& [name, wanted] : symbols) {
        // A missing value reads as an empty text, differs from the wanted one and is written; a
        // value already equal causes no write.
        if (registry.GetString(registry::HKeyCurrentUser, path, name).toString() != wanted)
            registry.SaveString(registry::HKeyCurrentUser, path, name, wanted);
    }
}

QString defaultInstanceLockPath(const QString& programName)
{
    // The runtime folder belongs to the user alone; the shared temporary
    // folder needs the user in the name.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString name = programName;
    // An empty runtime location means no per-user folder, so the USER variable joins the name,
    // giving for example a temporary-folder "app-name.lock" with the user in it.
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
        name += u'-' + qEnvironmentVariable("USER");
    }
    return QDir(folder).filePath(name + u".lock"_s);
}

StartEnvironment currentStartEnvironment(const QStringList& arguments)
{
    StartEnvironment environment;
    environment.commandLine = commandLineText(arguments);
    environment.program = thisProgram();
    environment.instanceLockPath = defaultInstanceLockPath(environment.program.name);
    return environment;
}

StartResult runStart(const StartEnvironment& environment, const std::function<void()>& showLogin)
{
    StartResult result;
    try {
        const CommandLineResult order = readCommandLine(environment.commandLine, environment.program);
        // A failed order shows the box and reports Failed. A carried-out order returns the default
        // Ended. Both happen before the lock is tried.
        if (order.outcome == CommandLineOutcome::Failed) {
            showStartFailure(order.description);
            result.outcome = StartOutcome::Failed;
            return result;
        }
        if (order.outcome == CommandLineOutcome::End)
            return result;

        // The lock lives in the result, so the caller must keep the result for as long as the
        // program runs.
        if (!takeInstanceLock(environment.instanceLockPath, result.instanceLock)) {
            msgBox(u"Só pode iniciar uma instância da aplicação de cada vez!"_s, MsgIcon::Critical);
            // When another copy runs, the outcome stays Ended after the box.
            return result;
        }
        forceRegionalSeparators();
        // An empty showLogin is accepted, as in tests, and the outcome is still Running.
        if (showLogin)
            showLogin();
        result.outcome = StartOutcome::Running;
    } catch (const RaisedError& e) {
        // The lock is released before the box, so a failed start does not keep another copy out.
        result.instanceLock.reset();
        showStartFailure(e.description());
        result.outcome = StartOutcome::Failed;
    } catch (const std::exception& e) {
        result.instanceLock.reset();
        showStartFailure(QString::fromLocal8Bit(e.what()));
        result.outcome = StartOutcome::Failed;
    }
    return result;
}

} // namespace lv::session
