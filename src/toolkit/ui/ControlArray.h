#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

// Numbered families of controls (cmdOpcao(0..2), Shape(0), ...): every member
// carries the family's name as objectName and its number in the dynamic
// property "Index", so a search by name finds the whole family.
namespace lv::ui {

inline constexpr char kIndexProperty[] = "Index";

inline void setArrayIndex(QObject& member, int index)
{
    member.setProperty(kIndexProperty, index);
}

inline std::optional<int> arrayIndex(const QObject& member)
{
    const QVariant index = member.property(kIndexProperty);
    if (!index.isValid())
        return std::nullopt;
    return index.toInt();
}

// The member `index` of the family `name` among the descendants of `parent`.
template <class T>
T* arrayMember(const QObject& parent, const QString& name, int index)
{
    for (T* member : parent.findChildren<T*>(name)) {
        if (arrayIndex(*member) == index)
            return member;
    }
    return nullptr;
}

} // namespace lv::ui
