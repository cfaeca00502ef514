/*
 * Keeps registry-style keys and typed values in a JSON file. The top-level object has one member,
 * and under it each key's full path is a flat member that maps value names to {type, data}. Every
 * call takes an in-process mutex and reloads the file. Calls that change it also take a lock file
 * and write the whole document back through QSaveFile. Handles are only numbers mapped to key
 * paths in memory, so each call looks the key up again without regard to case. A file that does
 * not parse is renamed aside or else marked damaged, and the resulting notice is shown once the
 * mutex is released.
 */
#include "platform/Registry.h"

#include "platform/CodePage.h"
#include "platform/FileErrors.h"
#include "platform/MessageSink.h"
#include "platform/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>

#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace lv::registry {
namespace {

// Name of the document's single top-level member; each key's full path, such as "A\B", is a member
// directly under it rather than nested.
const QString kRootName = QStringLiteral("HKEY_CURRENT_USER");

struct State {
    std::mutex mutex;
    QString overridePath;
    // Only the path is remembered, so whether the key still exists is checked again by every call
    // that uses the handle.
    std::map<Handle, QString> open; // handle -> normalised key path
    // Starts at 1 so the first handle is never NullHandle; openHandle skips 0 again if the counter
    // wraps.
    Handle next = 1;
    // Set by load while the mutex is held and taken out and shown by ~Locked.
    QString notice;                  // shown once the lock is released
};

State& state()
{
    static State s;
    return s;
}

// The caller must hold s.mutex because overridePath is read here. Order: the override, then
// LUMIVART_REGISTRY, then registry.json in the folder of the settings file.
QString storePathLocked(const State& s)
{
    if (!s.overridePath.isEmpty())
        return s.overridePath;
    const QString fromEnvironment = qEnvironmentVariable("LUMIVART_REGISTRY");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QFileInfo(settings::storePath()).absolutePath() + QLatin1String("/registry.json");
}

// "Control Panel\\\\International\\" -> "Control Panel\\International".
QString normalise(const QString& path)
{
    // Empty segments are dropped, so leading, trailing or doubled backslashes name the same key; a
    // path of only backslashes becomes empty, which openKey and createKey treat as the root.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

bool isStringType(ValueType type)
{
    return type == ValueType::String || type == ValueType::ExpandString
        || type == ValueType::MultiString;
}

// The member of `object` whose name equals `name` without regard to case.
std::optional<QString> findName(const QJsonObject& object, const QString& name)
{
    // The exact name is tried first as a direct lookup; only when that fails does the linear
    // case-insensitive scan run, and it returns the first match it finds.
    if (object.contains(name))
        return name;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return std::nullopt;
}

// Holds the registry's lock. A notice raised meanwhile is shown after the lock
// is released, so a box never waits with the registry locked.
class Locked {
public:
    explicit Locked(State& s) : m_state(s) { m_state.mutex.lock(); }
    ~Locked()
    {
        // The notice is cleared while still locked so no other thread shows it too. The box runs
        // after unlock because std::mutex is not recursive, and a sink that touches the registry
        // would otherwise deadlock.
        const QString notice = std::exchange(m_state.notice, QString());
        m_state.mutex.unlock();
        if (!notice.isEmpty())
            msgBox(notice, MsgIcon::Exclamation);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    State& m_state;
};

struct Store {
    QString path;
    QJsonObject document;
    bool damaged = false;  // unreadable and still in place: never written over

    // A document without the root member gives an empty object, which reads as a store with no
    // keys.
    QJsonObject keys() const { return document.value(kRootName).toObject(); }
    void setKeys(const QJsonObject& keys) { document.insert(kRootName, keys); }
};

// A file that does not parse is moved aside under a new name, so the next
// write cannot replace what may still be recovered from it.
QString keepAside(const QString& path)
{
    // The name gets a timestamp to the second; if that name is taken, "-2", "-3" and so on are
    // appended until one is free.
    const QString stem = path + QLatin1String(".damaged-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    // An empty result means the rename failed, and load then marks the store damaged.
    return QFile::rename(path, aside) ? aside : QString();
}

Store load(State& s)
{
    Store store;
    store.path = storePathLocked(s);
    QFile file(store.path);
    // A file that is absent or cannot be opened reads as an empty store that is not marked
    // damaged, so a later write creates it.
    if (!file.open(QIODevice::ReadOnly))
        return store;
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    // Valid JSON whose top level is not an object, such as an array, is handled as damaged as
    // well.
    if (error.error == QJsonParseError::NoError && json.isObject()) {
        store.document = json.object();
        return store;
    }
    // After a successful rename the store stays empty and undamaged, so the next write starts a
    // fresh file at the old path.
    const QString aside = keepAside(store.path);
    if (aside.isEmpty()) {
        store.damaged = true;
        s.notice = QStringLiteral("O ficheiro de registo %1 está danificado e não pode ser posto de parte; "
                                  "os valores guardados nele não são lidos nem alterados.")
                       .arg(QDir::toNativeSeparators(store.path));
    } else {
        s.notice = QStringLiteral("O ficheiro de registo %1 estava danificado: foi guardado como %2 e o programa "
                                  "continua com um registo vazio.")
                       .arg(QDir::toNativeSeparators(store.path), QDir::toNativeSeparators(aside));
    }
    return store;
}

// Unbuffered and checked: a write cut short leaves the old file whole.
Status write(const Store& store)
{
    // A damaged file still in place reports AccessDenied, so callers see a failed write and the
    // file is left as it is.
    if (store.damaged)
        return Status::AccessDenied;
    // The result is not checked; a folder that cannot be made shows up as a failure to open the
    // QSaveFile.
    QDir().mkpath(QFileInfo(store.path).absolutePath());
    QSaveFile file(store.path);
    const QByteArray bytes = QJsonDocument(store.document).toJson(QJsonDocument::Indented);
    // Cleared so the errno handed to writeFailure comes from this attempt and not from an earlier
    // call.
    errno = 0;
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size()
        && fileerrors::commitFlushed(file))
        return Status::Success;
    // Only disk-full is told apart; every other write failure becomes AccessDenied.
    return fileerrors::writeFailure(file, errno).number == fileerrors::kDiskFull ? Status::DiskFull
                                                                                  : Status::AccessDenied;
}

// Serialises read-modify-write cycles of separate processes on one file. When
// no lock can be had (e.g. the folder cannot be created) the cycle goes on and
// its write reports the failure.
class FileLock {
public:
    explicit FileLock(const QString& storeFile) : m_lock(storeFile + QLatin1String(".lock"))
    {
        QDir().mkpath(QFileInfo(storeFile).absolutePath());
        // The result is ignored: after 5000 ms without the lock the cycle goes on unlocked, and
        // QLockFile releases a lock it holds when it is destroyed.
        m_lock.tryLock(5000);
    }

private:
    QLockFile m_lock;
};

Status openHandle(State& s, const QString& path, Handle& key)
{
    // next is unsigned 32-bit, so after 4294967295 handles it wraps to NullHandle, which is
    // skipped.
    Handle handle = s.next++;
    if (handle == NullHandle)
        handle = s.next++;
    s.open[handle] = path;
    key = handle;
    return Status::Success;
}

const QString* pathOf(const State& s, Handle key)
{
    const auto it = s.open.find(key);
    return it == s.open.end() ? nullptr : &it->second;
}

QJsonObject valueObject(const Value& value)
{
    QJsonObject object;
    object.insert(QStringLiteral("type"), static_cast<qint64>(value.type));
    if (isStringType(value.type))
        object.insert(QStringLiteral("data"), value.text);
    else
        object.insert(QStringLiteral("data"), QString::fromLatin1(value.data.toHex()));
    return object;
}

Value valueFrom(const QJsonObject& object)
{
    Value value;
    value.type = static_cast<ValueType>(object.value(QStringLiteral("type")).toInteger());
    const QString data = object.value(QStringLiteral("data")).toString();
    // String values come back with both fields filled: text as stored, and data converted by
    // codepage::toBytes and closed with a NUL, as the ANSI buffer in Value expects.
    if (isStringType(value.type)) {
        value.text = data;
        value.data = codepage::toBytes(data);
        value.data.append('\0');
    } else {
        value.data = QByteArray::fromHex(data.toLatin1());
    }
    return value;
}

} // namespace

Status openKey(RootKey root, const QString& path, Handle& key)
{
    key = NullHandle;
    if (root != HKeyCurrentUser)
        return Status::InvalidHandle;
    State& s = state();
    const Locked lock(s);
    const QString wanted = normalise(path);
    // The root opens without reading the file, so it succeeds even when no store exists or the
    // store is damaged.
    if (wanted.isEmpty())
        return openHandle(s, wanted, key);
    // The handle takes the stored spelling, so later lookups find the key even when the caller's
    // case differs.
    const std::optional<QString> existing = findName(load(s).keys(), wanted);
    if (!existing)
        return Status::FileNotFound;
    return openHandle(s, *existing, key);
}

Status createKey(RootKey root, const QString& path, Handle& key)
{
    key = NullHandle;
    if (root != HKeyCurrentUser)
        return Status::InvalidHandle;
    State& s = state();
    const Locked lock(s);
    const QString wanted = normalise(path);
    if (wanted.isEmpty())
        return openHandle(s, wanted, key);

    // The file lock is taken before load so no other process can write between this read and the
    // write below.
    FileLock fileLock(storePathLocked(s));
    Store store = load(s);
    QJsonObject keys = store.keys();
    // Each missing part of the path is created, keeping the spelling of the
    // parts that exist already.
    const QStringList parts = wanted.split(QLatin1Char('\\'));
    QString current;
    bool changed = false;
    for (const QString& part : parts) {
        // Example: wanted "A\b\C" with "a" and "a\B" stored. "A" finds "a", then "a\b" finds
        // "a\B", and "a\B\C" is missing, so it is inserted with the existing spelling of its
        // parents.
        const QString candidate = current.isEmpty() ? part : current + QLatin1Char('\\') + part;
        if (const std::optional<QString> existing = findName(keys, candidate)) {
            current = *existing;
        } else {
            keys.insert(candidate, QJsonObject());
            current = candidate;
            changed = true;
        }
    }
    // Nothing is written when every part already exists, so opening an existing key does not
    // rewrite the file and works even on a damaged store.
    if (changed) {
        store.setKeys(keys);
        if (const Status written = write(store); written != Status::Success)
            return written;
    }
    return openHandle(s, current, key);
}

Status queryValue(Handle key, const QString& name, Value& value)
{
    // Reset first, so every failed call leaves value empty with type None.
    value = Value();
    State& s = state();
    const Locked lock(s);
    const QString* path = pathOf(s, key);
    if (!path)
        return Status::InvalidHandle;
    // A valid handle whose key has since vanished from the file gives FileNotFound here, not
    // InvalidHandle.
    const QJsonObject keys = load(s).keys();
    const std::optional<QString> keyName = findName(keys, *path);
    if (!keyName)
        return Status::FileNotFound;
    const QJsonObject values = keys.value(*keyName).toObject();
    const std::optional<QString> valueName = findName(values, name);
    if (!valueName)
        return Status::FileNotFound;
    value = valueFrom(values.value(*valueName).toObject());
    return Status::Success;
}

Status setValue(Handle key, const QString& name, const Value& value)
{
    State& s = state();
    const Locked lock(s);
    const QString* path = pathOf(s, key);
    if (!path)
        return Status::InvalidHandle;
    FileLock fileLock(storePathLocked(s));
    Store store = load(s);
    QJsonObject keys = store.keys();
    // A key removed from the file behind an open handle comes back.
    const QString keyName = findName(keys, *path).value_or(*path);
    QJsonObject values = keys.value(keyName).toObject();
    // An existing value keeps its name's spelling but takes the new type and data completely.
    const QString valueName = findName(values, name).value_or(name);
    values.insert(valueName, valueObject(value));
    keys.insert(keyName, values);
    store.setKeys(keys);
    // The whole document is written back; on failure the previous file stays as it was and the
    // status says why.
    return write(store);
}

Status setString(Handle key, const QString& name, const QString& text)
{
    Value value;
    value.type = ValueType::String;
    value.text = text;
    return setValue(key, name, value);
}

Status setDword(Handle key, const QString& name, std::uint32_t number)
{
    Value value;
    value.type = ValueType::Dword;
    // Little-endian bytes, lowest first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        value.data.append(static_cast<char>((number >> (8 * i)) & 0xFFu));
    return setValue(key, name, value);
}

Status deleteValue(Handle key, const QString& name)
{
    State& s = state();
    const Locked lock(s);
    const QString* path = pathOf(s, key);
    if (!path)
        return Status::InvalidHandle;
    FileLock fileLock(storePathLocked(s));
    Store store = load(s);
    QJsonObject keys = store.keys();
    const std::optional<QString> keyName = findName(keys, *path);
    if (!keyName)
        return Status::FileNotFound;
    QJsonObject values = keys.value(*keyName).toObject();
    const std::optional<QString> valueName = findName(values, name);
    if (!valueName)
        return Status::FileNotFound;
    values.remove(*valueName);
    keys.insert(*keyName, values);
    store.setKeys(keys);
    return write(store);
}

Status closeKey(Handle key)
{
    State& s = state();
    const Locked lock(s);
    // erase returns 1 only for a handle that was open, so closing it a second time gives
    // InvalidHandle.
    return s.open.erase(key) == 1 ? Status::Success : Status::InvalidHandle;
}

void setStorePath(const QString& jsonPath)
{
    State& s = state();
    const Locked lock(s);
    // An empty path restores the default because storePathLocked skips an empty override.
    s.overridePath = jsonPath;
}

QString storePath()
{
    State& s = state();
    const Locked lock(s);
    return storePathLocked(s);
}

} // namespace lv::registry
