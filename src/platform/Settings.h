#pragma once

#include <QString>

#include <optional>

namespace lv::settings {

// Per-user string values by application, section and key, kept in an INI file.
// The application is the program file's name.
QString get(const QString& application, const QString& section, const QString& key,
            const QString& defaultValue = {});
// The stored value, or nullopt when the key is absent (an empty value is
// not absent).
std::optional<QString> find(const QString& application, const QString& section, const QString& key);
void save(const QString& application, const QString& section, const QString& key,
          const QString& value);
void remove(const QString& application, const QString& section, const QString& key);

// The program file's name without its folder ("lumivart").
QString applicationName();

// Points the store at another file (tests use a temporary one); empty restores
// the per-user default location.
void setStorePath(const QString& iniPath);
QString storePath();

} // namespace lv::settings
