#pragma once

#include "platform/db/DbError.h"

#include <optional>
#include <utility>
#include <variant>

namespace lv::db {

// What a piece of database work gives back: its value, or the error that
// stopped it, as std::expected will. Asked with ok(), never by truth value:
// an error reads as "true" in the shapes this replaces.
//
//   const DbResult<StoredConfig> read = readConfig(connection);
//   if (!read.ok())
//       return show(read.error());
template <class T = void>
class [[nodiscard]] DbResult {
public:
    DbResult(T value) : m_state(std::in_place_index<0>, std::move(value)) {}  // NOLINT: a value is a success
    DbResult(DbError error) : m_state(std::in_place_index<1>, std::move(error)) {}  // NOLINT: so is an error

    bool ok() const { return m_state.index() == 0; }

    const T& value() const& { return std::get<0>(m_state); }
    T& value() & { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }
    const DbError& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, DbError> m_state;
};

// Work that gives nothing back but may fail.
template <>
class [[nodiscard]] DbResult<void> {
public:
    DbResult() = default;
    DbResult(DbError error) : m_error(std::move(error)) {}  // NOLINT: a failure

    bool ok() const { return !m_error; }
    const DbError& error() const { return *m_error; }

private:
    std::optional<DbError> m_error;
};

} // namespace lv::db
