#pragma once

#include "platform/db/DbError.h"

#include <QList>
#include <QString>

#include <optional>

namespace lv::db {
class Connection;
}

// The own tables: creation, extension and the existence tests they are built
// from. Names are the program's own constants, never typed text.
namespace dBASE {

// A row of the older equivalence table that the new one cannot hold.
struct SkippedEquivalence {
    QString codigoInterno;
    QString codigoNacional;
    // The column that refused it; empty when the server refused the row for
    // a text too long.
    QString column;
    lv::db::DbError why;
};

// What the one-time equivalence copy answers.
struct EquivalenceCopy {
    // The copy's own failure (the table's creation, the older table's read,
    // a copy the server ended, the commit): nothing of it is kept, and the
    // next login copies again.
    std::optional<lv::db::DbError> failure;
    // The rows passed over for their content, but a repeated internal code:
    // the first few, how many in all, and how many have their entry in
    // LUMIVART_Log (a refused entry is passed over, as the log's always are).
    QList<SkippedEquivalence> skipped;
    qsizetype skippedCount = 0;
    qsizetype loggedCount = 0;
};

// Brings the company database on the main connection up to the own schema.
// Shows nothing, and a statement the database refuses (above all because its
// object exists) is passed over. In the run that makes the equivalence table
// it copies KelEquivalenPro into it, in one transaction: a row the table
// cannot hold is passed over and the others kept; what the copy did is the
// answer.
EquivalenceCopy CriaTabelas();

// One skipped row as the notice and the event log name it.
QString describe(const SkippedEquivalence& skipped);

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
