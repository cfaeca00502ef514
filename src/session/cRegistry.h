#pragma once

#include "platform/Registry.h"

#include <QString>
#include <QVariant>

// String values of the per-user registry. Without state: every call opens
// and closes its own key. Names and data pass as ANSI (Windows-1252) text,
// so a character outside the code page arrives as "?".
class cRegistry {
public:
    // The text of a string value (REG_SZ) up to its first NUL; an empty
    // variant when the key or value is missing or of another type.
    QVariant GetString(lv::registry::RootKey Hkey, const QString& strPath, const QString& strValue) const;

    // Writes a string value, creating the key when it is missing. Failures
    // are silent.
    void SaveString(lv::registry::RootKey Hkey, const QString& strPath, const QString& strValue,
                    const QString& strData) const;
};
