#pragma once

#include <QList>
#include <QString>
#include <QtCore/qnamespace.h>

#include <span>

namespace lv {
class ListViewModel;
}

// The rows of the criteria tables that the export service reads, and the
// check-box lists of the three criteria editors that produce them.
namespace lv::criteria {

struct CriteriaTable {
    QString name;
    bool withTransaction = false;  // only the movement table has Transaccao
    QString logEvent;              // written after every save
};

const CriteriaTable& produtosTable();
const CriteriaTable& clientesTable();
const CriteriaTable& movProdutoTable();

// One row as written. A row with its own statement is sent as that text
// (the rows with constant values); the others through one insert with bound
// values.
struct CriterionRow {
    QString patamar;
    QString conteudo;
    QString transaccao;
    QString statement;

    friend bool operator==(const CriterionRow&, const CriterionRow&) = default;
};

// A check-box list of an editor: its control name, columns, the ERP select
// that fills it on the main connection and the kind its checked rows are
// saved as. transactionColumn (movement types only) holds each row's
// transaction type.
struct CriteriaList {
    QString name;
    QString columns;
    QString erpSelect;
    QString patamar;
    int transactionColumn = -1;
};

// Each editor's lists, in the order their rows are written and read.
std::span<const CriteriaList> productLists();
std::span<const CriteriaList> clientLists();
std::span<const CriteriaList> movementLists();

// One row per checked list row, top to bottom as the list shows them. The
// code is the row's own text as shown, untrimmed.
QList<CriterionRow> checkedRows(const ListViewModel& list, const CriteriaList& kind);

// The row that limits the export to medicines.
CriterionRow medicineRow();
// The medicines box as a saved Conteudo sets it: the number it reads as,
// 1 checked, 2 grey; anything else, a non-number too, clears it.
Qt::CheckState medicineCheck(const QString& conteudo);

// The statement that reads one kind's saved rows.
QString selectKind(const CriteriaTable& table, const QString& patamar, bool ordered = true);

} // namespace lv::criteria
