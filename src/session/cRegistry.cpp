/*
 * Implements cRegistry over the platform registry calls. Each method converts the path and names
 * to code-page text, opens or creates the key, and lets a KeyCloser close it on every return.
 */
#include "session/cRegistry.h"

#include "platform/CodePage.h"

namespace {

// What an ANSI registry call receives of a text.
QString ansi(const QString& text)
{
    // The round trip through code-page bytes leaves only what the code page can express.
    return lv::codepage::toText(lv::codepage::toBytes(text));
}

} // namespace

QVariant cRegistry::GetString(lv::registry::RootKey Hkey, const QString& strPath, const QString& strValue) const
{
    using namespace lv::registry;
    Handle key = NullHandle;
    if (openKey(Hkey, ansi(strPath), key) != Status::Success)
        return {};
    // The closer is declared right after a successful open, so every later return closes the key.
    const KeyCloser closer(key);
    Value value;
    if (queryValue(key, ansi(strValue), value) != Status::Success || value.type != ValueType::String)
        return {};
    // Only the data before the first NUL is kept. With no NUL, the whole data is used.
    const qsizetype end = value.data.indexOf('\0');
    return lv::codepage::toText(end < 0 ? value.data : value.data.left(end));
}

void cRegistry::SaveString(lv::registry::RootKey Hkey, const QString& strPath, const QString& strValue,
                           const QString& strData) const
{
    using namespace lv::registry;
    Handle key = NullHandle;
    // A failure to create or open the key returns without a word, as the class promises.
    if (createKey(Hkey, ansi(strPath), key) != Status::Success)
        return;
    const KeyCloser closer(key);
    setString(key, ansi(strValue), ansi(strData));
}
