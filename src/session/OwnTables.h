#pragma once

#include <QString>

#include <span>

namespace lv::session {

// The program's own tables in the company database, in the order they are
// created, with their columns in the order they are added. Every type text
// starts with one blank, as the statements have always been written.
struct OwnColumn {
    const char16_t* name;
    const char16_t* type;
};

struct OwnTable {
    const char16_t* name;
    std::span<const OwnColumn> columns;
};

// Tables 1 to 12 and the client classification; the equivalence table is
// created on its own, once.
std::span<const OwnTable> ownTables();

inline constexpr auto kEquivalencias = u"LUMIVART_Equivalencias";
std::span<const OwnColumn> equivalenciasColumns();

} // namespace lv::session
