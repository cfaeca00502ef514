#include "HistoryTestSupport.h"

#include "toolkit/ListViewModel.h"

using namespace Qt::StringLiterals;

namespace lv::test {

void HistorySession::addRequestRow(const QVariant& pedido, const QVariant& data, const QVariant& processado)
{
    run(u"insert into LUMIVART_Pedidos (Pedido,Data,Processado) values (?,?,?)"_s, {pedido, data, processado});
}

void HistorySession::addLogRow(const QVariant& utilizador, const QVariant& data, const QVariant& hora,
                               const QVariant& evento)
{
    run(u"insert into LUMIVART_Log (Utilizador,Data,Hora,Evento) values (?,?,?,?)"_s,
        {utilizador, data, hora, evento});
}

QList<QStringList> listRows(const ListViewModel& list)
{
    QList<QStringList> result;
    for (int row = 0; row < list.itemCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < list.columnHeaderCount(); ++column)
            texts << list.text(row, column);
        result << texts;
    }
    return result;
}

} // namespace lv::test
