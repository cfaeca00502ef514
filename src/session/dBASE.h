#pragma once

#include "platform/db/DbError.h"

#include <QString>

#include <optional>

namespace lv::db {
class Connection;
}

// The own tables: creation, extension and the existence tests they are built
// from. Names are the program's own constants, never typed text.
namespace dBASE {

// Brings the company database on the main connection up to the own schema.
// Shows nothing, and a statement the database refuses (above all because its
// object exists) is passed over. The one failure it answers is that of the
// one-time copy from the older equivalence table (KelEquivalenPro), when that
// table exists: its read, a row refused for anything but an internal code
// already copied, or the commit. Then the equivalence table is not made, and
// the next login copies again.
std::optional<lv::db::DbError> CriaTabelas();

// The error of a statement that failed because the table is missing.
bool isMissingTable(const lv::db::DbError& error, const QString& table);

// One of tables 1 to 12 with its columns, as CriaTabelas makes it; what
// exists stays as it is.
void createOwnTable(lv::db::Connection& ConnLiga, const QString& strTabela);

bool ExisteTabela(lv::db::Connection& ConnLiga, const QString& strTabela);
bool ExisteCampo(lv::db::Connection& ConnLiga, const QString& strTabela, const QString& strCampo);
// True when the object was created now.
bool CriaTabela(lv::db::Connection& ConnLiga, const QString& strTabela);
bool CriaCampo(lv::db::Connection& ConnLiga, const QString& strTabela, const QString& strCampo,
               const QString& strTipo);
bool CriaIndice(lv::db::Connection& ConnLiga, const QString& strNomeIndice, const QString& strTabela,
                const QString& strCampos, bool blnUnico);

} // namespace dBASE
