#pragma once

#include "CompanySession.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace lv {
class ListViewModel;
}

namespace lv::test {

// A company session with rows added to the request history and the event
// log directly.
class HistorySession : public CompanySession {
protected:
    void addRequestRow(const QVariant& pedido, const QVariant& data, const QVariant& processado);
    void addLogRow(const QVariant& utilizador, const QVariant& data, const QVariant& hora, const QVariant& evento);
};

// The texts of a list's rows, every column.
QList<QStringList> listRows(const ListViewModel& list);

} // namespace lv::test
