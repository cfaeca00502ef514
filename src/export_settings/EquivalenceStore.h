#pragma once

#include "platform/db/DbResult.h"
#include "platform/db/Dialect.h"

#include <QString>
#include <QVariantList>

#include <optional>

namespace lv {

class ListViewModel;

namespace db {
class Connection;
}

// The product-code equivalences (LUMIVART_Equivalencias, read by the export
// service): one national code per ERP product code.
namespace equivalences {

inline constexpr auto kTable = u"LUMIVART_Equivalencias";

// The product editor's check lists that choose the grid's products; a list
// without a checked row does not filter.
struct FilterLists {
    const ListViewModel& grupos;
    const ListViewModel& familias;
    const ListViewModel& subFamilias;
    const ListViewModel& situacoes;
};

// The grid's statement: code, description and national code ("" for none)
// of the chosen products, ordered by code. The checked codes go to
// `boundValues`; too many of them raise lv::RaisedError.
db::Sql gridQuery(const FilterLists& lists, QVariantList& boundValues);

// Empties the grid and adds a row per record: code, description, national
// code. The error of the statement, or of the first record that cannot be
// read; the rows added before it stay.
db::DbResult<> fillGrid(db::Connection& connection, ListViewModel& grid, const db::Sql& query,
                        const QVariantList& boundValues);

// The product's national code; none when the product has no row.
db::DbResult<std::optional<QString>> readNationalCode(db::Connection& connection, const QString& codigoInterno);

// Sets the product's national code, adding its row when it has none. One
// statement: nothing is written unless it succeeds. Codes longer than their
// columns are refused before it.
db::DbResult<> saveNationalCode(db::Connection& connection, const QString& codigoInterno,
                                const QString& codigoNacional);

// Removes every row of the product; none is no failure.
db::DbResult<> deleteEquivalence(db::Connection& connection, const QString& codigoInterno);

} // namespace equivalences
} // namespace lv
