/*
 * Drives a list-only combo from a key/description list. setLista parses the list into m_entries
 * and adds their descriptions in the same order, so a combo index is also an entry index, which
 * Chave uses to return the key. setLista and setChave change the selection with the combo's
 * signals blocked, then raise SelClick themselves when an item ends up chosen. A user's choice
 * reaches SelClick through the connection made in the constructor.
 */
#include "controls/ui/SelOpta.h"

#include <QComboBox>
#include <QSignalBlocker>

using namespace lv::controls;

SelOpta::SelOpta(QWidget* parent) : ComboControl(parent, 2490, 1065, 2175)
{
    setObjectName(QStringLiteral("SelOpta"));
    connect(combo(), &QComboBox::activated, this, &SelOpta::SelClick);
}

void SelOpta::setLista(QString vNewValue)
{
    m_lista = std::move(vNewValue);
    m_entries = keylist::parse(m_lista);
    const QSignalBlocker quiet(combo());
    combo()->clear();
    for (const keylist::Entry& entry : std::as_const(m_entries))
        combo()->addItem(entry.description);
    combo()->setCurrentIndex(m_entries.isEmpty() ? -1 : 0);
    reportChosenByCode();
}

QString SelOpta::Chave() const
{
    const int index = combo()->currentIndex();
    if (index < 0 || index >= m_entries.size())
        return {};
    return m_entries.at(index).key;
}

void SelOpta::setChave(QString vNewValue)
{
    const std::optional<int> found = keylist::findKey(m_entries, vNewValue);
    m_found = found.has_value();
    const QSignalBlocker quiet(combo());
    // An unknown key still chooses entry 0, with m_found false; an empty list leaves nothing
    // chosen (-1), and then no SelClick is raised.
    combo()->setCurrentIndex(m_entries.isEmpty() ? -1 : found.value_or(0));
    reportChosenByCode();
}

void SelOpta::reportChosenByCode()
{
    // The platform's combo reports a click when code chooses an item too.
    if (combo()->currentIndex() >= 0)
        emit SelClick();
}

void SelOpta::ReadProperties(const PropertyBag& bag)
{
    setLista(bag.readText(QStringLiteral("Lista"), QString()));
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    setFonte(bag.readFont(QStringLiteral("Fonte"), Fonte()));
}

void SelOpta::WriteProperties(PropertyBag& bag) const
{
    bag.writeText(QStringLiteral("Lista"), m_lista, QString());
    bag.writeFont(QStringLiteral("Fonte"), Fonte());
    bag.writeBool(QStringLiteral("Enabled"), Enabled(), true);
}
