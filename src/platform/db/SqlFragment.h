#pragma once

#include "platform/db/Dialect.h"

#include <QString>
#include <QVariantList>

#include <utility>

namespace lv::db {

// A piece of a statement that a caller hands over, such as a condition or a
// whole select: program text with "?" markers, and the values bound to those
// markers in order. Values never become statement text.
//
//   gPelk().ContaRegistos_lng(u"Clientes"_s, campo, {u" and Zona=?"_s, {zona}});
struct SqlFragment {
    SqlFragment() : sql(QString()) {}
    SqlFragment(const QString& text, QVariantList bound = {})  // NOLINT: plain text is the usual case
        : sql(text), values(std::move(bound))
    {
    }
    SqlFragment(Sql text, QVariantList bound = {})  // NOLINT: a text with its own embedded form
        : sql(std::move(text)), values(std::move(bound))
    {
    }

    // Empty or only blanks.
    bool isBlank() const { return sql.sqlServer.trimmed().isEmpty(); }

    Sql sql;
    QVariantList values;
};

} // namespace lv::db
