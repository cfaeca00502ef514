#pragma once

#include <QHash>
#include <QString>

#include <cstddef>
#include <list>
#include <utility>

namespace lv::db {

// Prepared statements a connection keeps by their text, at most kCapacity:
// when full, the one used least recently goes. A caller that goes round more
// texts than that still keeps those it uses most, and one that goes round
// fewer (a store into many tables in turn) parses none of them again.
template <class T>
class KeptByText {
public:
    // A job rarely sends more texts again and again than this.
    static constexpr std::size_t kCapacity = 64;

    // The value kept for text, now the most recently used; null when none is.
    T* find(const QString& text)
    {
        const auto at = m_index.constFind(text);
        if (at == m_index.cend())
            return nullptr;
        m_entries.splice(m_entries.begin(), m_entries, *at);
        return &m_entries.front().second;
    }

    // Keeps value for a text not kept yet, making room when full.
    T& keep(const QString& text, T value)
    {
        if (m_entries.size() == kCapacity) {
            m_index.remove(m_entries.back().first);
            m_entries.pop_back();
        }
        m_entries.emplace_front(text, std::move(value));
        m_index.insert(text, m_entries.begin());
        return m_entries.front().second;
    }

    void clear()
    {
        m_index.clear();
        m_entries.clear();
    }

private:
    using Entries = std::list<std::pair<QString, T>>;
    // The most recently used first.
    Entries m_entries;
    QHash<QString, typename Entries::iterator> m_index;
};

} // namespace lv::db
