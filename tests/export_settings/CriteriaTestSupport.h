#pragma once

#include "CompanySession.h"
#include "export_settings/CriteriaRows.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

namespace lv {
class ListViewModel;
}

namespace lv::criteria {
inline void PrintTo(const CriterionRow& row, std::ostream* os)
{
    *os << "{" << row.patamar.toStdString() << ", \"" << row.conteudo.toStdString() << "\", \""
        << row.transaccao.toStdString() << "\"" << (row.statement.isEmpty() ? "" : ", own statement") << "}";
}
} // namespace lv::criteria

namespace lv::test {

// A company session with the criteria tables read and written directly.
class CriteriaSession : public CompanySession {
protected:
    // The rows a criteria table holds, in the order they were written; the
    // statement member stays empty.
    QList<criteria::CriterionRow> stored(const QString& table);
    // Writes rows as another program would (Null where a value is null).
    void store(const QString& table, const QList<criteria::CriterionRow>& rows);
    // Makes the embedded table refuse the insert of one Conteudo.
    void refuseInsertOf(const QString& table, const QString& conteudo);
};

// A (Patamar, Conteudo) row, and one with a transaction type, as read back.
criteria::CriterionRow row(const QString& patamar, const QString& conteudo, const QString& transaccao = {});

// The row of a list whose first column is `code`, or -1.
int rowOf(const ListViewModel& list, const QString& code);
QStringList checkedCodes(const ListViewModel& list);

} // namespace lv::test
