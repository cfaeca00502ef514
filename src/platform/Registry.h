#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Our stand-in for the Windows registry functions RegOpenKeyA, RegCreateKeyA,
// RegQueryValueExA, RegSetValueExA and RegCloseKey: keys under
// HKEY_CURRENT_USER with typed values, kept in a JSON file of ours. Key paths
// and value names compare without regard to case ("control panel\international"
// finds "Control Panel\International") and keep the spelling they were created
// with. Every call reads or writes the file, so separate processes see each
// other's values.
namespace lv::registry {

// Root-key handles as the Windows headers number them; only the current
// user's root is kept.
using RootKey = std::uint32_t;
inline constexpr RootKey HKeyCurrentUser = 0x80000001u;

// An open key; 0 is never a valid handle.
using Handle = std::uint32_t;
inline constexpr Handle NullHandle = 0;

// Value types with the Windows numbers (REG_SZ = 1).
enum class ValueType : std::uint32_t {
    None = 0,          // REG_NONE
    String = 1,        // REG_SZ
    ExpandString = 2,  // REG_EXPAND_SZ
    Binary = 3,        // REG_BINARY
    Dword = 4,         // REG_DWORD (little endian)
    MultiString = 7,   // REG_MULTI_SZ
    Qword = 11,        // REG_QWORD (little endian)
};

// Results with the Windows error numbers (ERROR_SUCCESS = 0).
enum class Status : std::int32_t {
    Success = 0,
    FileNotFound = 2,       // key or value missing
    AccessDenied = 5,       // the store file cannot be written
    InvalidHandle = 6,      // unknown handle, or a root other than the current user's
    InvalidParameter = 87,
    DiskFull = 112,         // no room left to write the store file
};

struct Value {
    ValueType type = ValueType::None;
    // String types: the text. Other types: empty.
    QString text;
    // String types: the ANSI buffer RegQueryValueExA fills (Windows-1252 bytes
    // and a closing NUL). Other types: the raw bytes.
    QByteArray data;
};

// Opens an existing key (RegOpenKeyA). An empty path opens the root itself.
Status openKey(RootKey root, const QString& path, Handle& key);

// Opens a key, creating it and its missing parents first (RegCreateKeyA).
Status createKey(RootKey root, const QString& path, Handle& key);

// Reads a value's type and data (RegQueryValueExA). An empty name is the
// key's default value.
Status queryValue(Handle key, const QString& name, Value& value);

// Writes a REG_SZ value (RegSetValueExA with REG_SZ).
Status setString(Handle key, const QString& name, const QString& text);

// Writes a value of any type: string types take `text`, the others `data`.
// Tests use it to store a value "with another value type".
Status setValue(Handle key, const QString& name, const Value& value);
Status setDword(Handle key, const QString& name, std::uint32_t number);

// Removes a value (RegDeleteValueA); FileNotFound when it is missing.
Status deleteValue(Handle key, const QString& name);

// Releases a handle (RegCloseKey).
Status closeKey(Handle key);

// Closes a handle when it leaves its scope.
class KeyCloser {
public:
    explicit KeyCloser(Handle key) : m_key(key) {}
    ~KeyCloser() { if (m_key != NullHandle) closeKey(m_key); }
    KeyCloser(const KeyCloser&) = delete;
    KeyCloser& operator=(const KeyCloser&) = delete;

private:
    Handle m_key;
};

// The store's file: the override set here, else the environment variable
// LUMIVART_REGISTRY, else "registry.json" beside the per-user settings store.
// Empty restores the default.
void setStorePath(const QString& jsonPath);
QString storePath();

} // namespace lv::registry
