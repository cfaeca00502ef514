/*
 * Keeps string settings in an INI file through QSettings, grouped first by application and then by
 * section. The file's path is resolved on each call from an override, then an environment
 * variable, then the user's config folder. Each call opens a fresh QSettings on that path and
 * enters the two groups using any existing spelling that matches without regard to case, so
 * nothing is cached between calls. Names are percent-escaped so a slash or backslash stays inside
 * one name instead of starting a group.
 */
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <mutex>

namespace lv::settings {
namespace {

// The mutex and the override are function-local statics, so each is built on first use regardless
// of static initialisation order.
std::mutex& pathMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString& overridePath()
{
    static QString path;
    return path;
}

// QSettings takes "/" and "\" as group separators; names keep them by being
// written escaped ("%" first so the escape itself survives).
QString encodeName(QString name)
{
    // Example: "a/b%" becomes "a%2Fb%25"; escaping "%" first keeps the "%" of "%2F" from being
    // escaped again into "%252F".
    name.replace(QLatin1Char('%'), QLatin1String("%25"));
    name.replace(QLatin1Char('/'), QLatin1String("%2F"));
    name.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return name;
}

// Names compare without regard to case, as the Windows store does: an existing
// group or key whose name differs only in case is used with its own spelling.
QString existingName(const QStringList& names, const QString& wanted)
{
    // The wanted name is encoded before comparing because stored names are encoded. With no match
    // the encoded name is returned, so a new entry is created with the caller's spelling.
    const QString encoded = encodeName(wanted);
    for (const QString& name : names) {
        if (name.compare(encoded, Qt::CaseInsensitive) == 0)
            return name;
    }
    return encoded;
}

// Opens the store and enters the application's and the section's groups.
void enter(QSettings& store, const QString& application, const QString& section)
{
    // The second lookup runs inside the first group, so it lists the sections of that application
    // only; callers that write close both groups before sync.
    store.beginGroup(existingName(store.childGroups(), application));
    store.beginGroup(existingName(store.childGroups(), section));
}

} // namespace

QString storePath()
{
    {
        // The lock covers only the override; the environment and the standard locations are read
        // without it.
        std::lock_guard lock(pathMutex());
        if (!overridePath().isEmpty())
            return overridePath();
    }
    const QString fromEnvironment = qEnvironmentVariable("LUMIVART_SETTINGS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QLatin1String("/.config");
    return folder + QLatin1String("/lumivart/settings.ini");
}

void setStorePath(const QString& iniPath)
{
    std::lock_guard lock(pathMutex());
    overridePath() = iniPath;
}

QString applicationName()
{
    QString path;
    if (QCoreApplication::instance())
        path = QCoreApplication::applicationFilePath();
    // With no application object, or an empty path from it, the /proc link is read; where that
    // link does not exist the result is empty and a fixed name is used instead.
    if (path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? QStringLiteral("lumivart") : name;
}

QString get(const QString& application, const QString& section, const QString& key,
            const QString& defaultValue)
{
    return find(application, section, key).value_or(defaultValue);
}

std::optional<QString> find(const QString& application, const QString& section, const QString& key)
{
    // An empty key never matches, so get returns its default for it.
    if (key.isEmpty())
        return std::nullopt;
    QSettings store(storePath(), QSettings::IniFormat);
    enter(store, application, section);
    // A key that is not stored comes back as its encoded name, which yields an invalid QVariant
    // and so nullopt.
    const QVariant value = store.value(existingName(store.childKeys(), key));
    if (!value.isValid())
        return std::nullopt;
    // A hand-edited value with unquoted commas reads as a list.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString();
}

void save(const QString& application, const QString& section, const QString& key,
          const QString& value)
{
    if (key.isEmpty())
        return;
    const QString path = storePath();
    // The folder is created first so the file can be written into a folder that does not yet
    // exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings store(path, QSettings::IniFormat);
    enter(store, application, section);
    store.setValue(existingName(store.childKeys(), key), value);
    store.endGroup();
    store.endGroup();
    // sync writes at once so status reflects this write; a failure is only logged, and the caller
    // is not told.
    store.sync();
    if (store.status() != QSettings::NoError)
        qWarning("Settings: could not write %s", qUtf8Printable(path));
}

void remove(const QString& application, const QString& section, const QString& key)
{
    const QString path = storePath();
    // When the file is absent there is nothing to remove, and returning early keeps it from being
    // created.
    if (key.isEmpty() || !QFileInfo::exists(path))
        return;
    QSettings store(path, QSettings::IniFormat);
    enter(store, application, section);
    const QString existing = existingName(store.childKeys(), key);
    // A missing key returns before sync, so the file is not rewritten when nothing was removed.
    if (!store.contains(existing))
        return;
    store.remove(existing);
    store.endGroup();
    store.endGroup();
    store.sync();
}

} // namespace lv::settings
