/*
 * Implements the two property stores and the bag's typed reads and writes over whichever store it
 * was given. The memory store case-folds every key on find, put and erase, so callers using any
 * letter case reach one entry. The settings store passes keys to the settings helper. Each typed
 * read turns an absent key or unreadable text into the caller's default. Each typed write except
 * the font one goes through one template, which erases the key instead of storing when the value
 * equals the given default.
 */
#include "controls/PropertyBag.h"

#include "platform/Settings.h"

#include <utility>

namespace lv::controls {
namespace {

QString folded(const QString& key)
{
    // Folding on every access means the hash holds at most one entry per key, whatever case the
    // callers used.
    return key.toCaseFolded();
}

} // namespace

std::optional<QString> MemoryPropertyStore::find(const QString& key) const
{
    const auto it = m_values.constFind(folded(key));
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

void MemoryPropertyStore::put(const QString& key, const QString& value)
{
    // insert replaces a value stored earlier under the same key in another case.
    m_values.insert(folded(key), value);
}

void MemoryPropertyStore::erase(const QString& key)
{
    m_values.remove(folded(key));
}

SettingsPropertyStore::SettingsPropertyStore(QString application, QString section)
    : m_application(std::move(application)), m_section(std::move(section))
{
}

// The settings store itself matches keys without regard to case.
std::optional<QString> SettingsPropertyStore::find(const QString& key) const
{
    return settings::find(m_application, m_section, key);
}

void SettingsPropertyStore::put(const QString& key, const QString& value)
{
    settings::save(m_application, m_section, key, value);
}

void SettingsPropertyStore::erase(const QString& key)
{
    settings::remove(m_application, m_section, key);
}

QString PropertyBag::readText(const QString& key, const QString& defaultValue) const
{
    return m_store->find(key).value_or(defaultValue);
}

bool PropertyBag::readBool(const QString& key, bool defaultValue) const
{
    const std::optional<QString> text = m_store->find(key);
    if (!text)
        return defaultValue;
    const QString t = text->trimmed();
    // Text other than True or False is read as an integer, so "0" is false, "-1" true, and "yes"
    // gives the default.
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int number = t.toInt(&ok);
    return ok ? number != 0 : defaultValue;
}

qint32 PropertyBag::readInt(const QString& key, qint32 defaultValue) const
{
    const std::optional<QString> text = m_store->find(key);
    if (!text)
        return defaultValue;
    bool ok = false;
    // Blanks around the number are allowed; text such as "12abc" or a number beyond 32 bits gives
    // the default.
    const qint32 number = text->trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

Money PropertyBag::readMoney(const QString& key, Money defaultValue) const
{
    const std::optional<QString> text = m_store->find(key);
    if (!text)
        return defaultValue;
    // Text that Money::parse rejects gives the default rather than zero.
    return Money::parse(*text).value_or(defaultValue);
}

QFont PropertyBag::readFont(const QString& key, const QFont& defaultValue) const
{
    const std::optional<QString> text = m_store->find(key);
    QFont font = defaultValue;
    // A failed fromString may leave the copy partly changed, so the default itself is returned,
    // not the copy.
    if (!text || !font.fromString(*text))
        return defaultValue;
    return font;
}

template <class T>
void PropertyBag::write(const QString& key, const T& value, const std::optional<T>& defaultValue,
                        const QString& text)
{
    // Without a default the value is always stored. With one, an equal value also removes an
    // earlier stored value, so the key reads back as the default.
    if (defaultValue && value == *defaultValue)
        m_store->erase(key);
    else
        m_store->put(key, text);
}

void PropertyBag::writeText(const QString& key, const QString& value, std::optional<QString> defaultValue)
{
    write(key, value, defaultValue, value);
}

void PropertyBag::writeBool(const QString& key, bool value, std::optional<bool> defaultValue)
{
    // Stored as True or False, which readBool accepts in any case.
    write(key, value, defaultValue, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void PropertyBag::writeInt(const QString& key, qint32 value, std::optional<qint32> defaultValue)
{
    write(key, value, defaultValue, QString::number(value));
}

void PropertyBag::writeMoney(const QString& key, Money value, std::optional<Money> defaultValue)
{
    write(key, value, defaultValue, value.toString());
}

void PropertyBag::writeFont(const QString& key, const QFont& value)
{
    // Fonts have no default to compare with, so Qt's string form of the font is always put.
    m_store->put(key, value.toString());
}

} // namespace lv::controls
