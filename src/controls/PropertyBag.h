#pragma once

#include "toolkit/Money.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <optional>

// The design-time properties of the composite input controls, saved and
// loaded through a key/value store that the host window hands over.
//
// Rules every control relies on:
// - keys match without regard to case ("Valor" and "valor" are one key);
// - a value equal to the default given to the write is not stored (and a
//   value stored before is removed); a write without a default always stores;
// - a key that is absent reads as the default given to the read;
// - values are kept as text, so a store can be an INI section as well as a
//   map in memory.
//
// A control loads by calling its property writes in its own order with the
// values the bag reads (see CompositeControl::ReadProperties).
namespace lv::controls {

class PropertyStore {
public:
    virtual ~PropertyStore() = default;
    // nullopt when the key is absent.
    virtual std::optional<QString> find(const QString& key) const = 0;
    virtual void put(const QString& key, const QString& value) = 0;
    virtual void erase(const QString& key) = 0;
};

// A store in memory (what a window holds between save and load, and what
// tests use).
class MemoryPropertyStore final : public PropertyStore {
public:
    std::optional<QString> find(const QString& key) const override;
    void put(const QString& key, const QString& value) override;
    void erase(const QString& key) override;

    int size() const { return int(m_values.size()); }
    bool contains(const QString& key) const { return find(key).has_value(); }

private:
    QHash<QString, QString> m_values; // by case-folded key
};

// A section of the program's settings store (INI).
class SettingsPropertyStore final : public PropertyStore {
public:
    SettingsPropertyStore(QString application, QString section);
    std::optional<QString> find(const QString& key) const override;
    void put(const QString& key, const QString& value) override;
    void erase(const QString& key) override;

private:
    QString m_application;
    QString m_section;
};

// Typed reads and writes over a store.
class PropertyBag {
public:
    explicit PropertyBag(PropertyStore& store) : m_store(&store) {}

    QString readText(const QString& key, const QString& defaultValue) const;
    bool readBool(const QString& key, bool defaultValue) const;
    qint32 readInt(const QString& key, qint32 defaultValue) const;
    Money readMoney(const QString& key, Money defaultValue) const;
    QFont readFont(const QString& key, const QFont& defaultValue) const;

    void writeText(const QString& key, const QString& value, std::optional<QString> defaultValue);
    void writeBool(const QString& key, bool value, std::optional<bool> defaultValue);
    void writeInt(const QString& key, qint32 value, std::optional<qint32> defaultValue);
    void writeMoney(const QString& key, Money value, std::optional<Money> defaultValue);
    void writeFont(const QString& key, const QFont& value); // always stored

private:
    template <class T>
    void write(const QString& key, const T& value, const std::optional<T>& defaultValue, const QString& text);

    PropertyStore* m_store;
};

} // namespace lv::controls
