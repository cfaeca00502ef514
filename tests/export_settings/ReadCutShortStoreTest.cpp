// The stores' reads, cut short part way: the error comes back, not the rows
// read before it.
#include "export_settings/ClientClassification.h"
#include "export_settings/CriteriaStore.h"
#include "export_settings/EquivalenceStore.h"
#include "export_settings/History.h"

#include "CriteriaTestSupport.h"
#include "pelk/Pelk.h"
#include "platform/db/Connection.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/SessionState.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Fixture for the store reads. Each Case names the table whose read fails part way, the column
// whose order decides where it fails, and the columns the store's read goes by; cutReadShort takes
// those three.
class StoreReadCutShort : public lv::test::CriteriaSession {
protected:
    // One store read under test. seed writes the rows the read meets before its failure.
    struct Case {
        const char* name;
        std::function<void()> seed; // at least four rows to read
        QString failing;
        QString keyColumn;
        QString readBy;
        // Every read is wrapped to return DbResult<> only, so cases whose reads yield different
        // row types fit in one array.
        std::function<lv::db::DbResult<>()> read;
    };

    // The model the grid and history reads fill. It is a member so that the lambdas capturing this
    // can reach it.
    lv::ListViewModel list;
};

// Drops the rows of a successful read and keeps only the error of a failed one. The test then sees
// no rows that were read before the failure.
template <class T> lv::db::DbResult<> withoutRows(const lv::db::DbResult<T>& read)
{
    if (read.ok())
        return {};
    return read.error();
}

TEST_F(StoreReadCutShort, EveryReadReturnsTheErrorAndLogsNothing)
{
    // The request and log rows carry today's date in yyyy-MM-dd.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    const Case cases[] = {
        {"criteria kind",
         [this] {
             // Four group criteria of kind Grupo, enough rows for the read of that kind to meet
             // its failure part way.
             for (const QString& code : {u"G1"_s, u"G2"_s, u"G3"_s, u"G4"_s})
                 store(u"LUMIVART_Produtos"_s, {lv::test::row(u"Grupo"_s, code)});
         },
         u"LUMIVART_Produtos"_s, u"Conteudo"_s, u"Patamar,Conteudo"_s,
         [] {
             // selectKind builds the statement for the Grupo kind in the products table; readKind
             // runs it on the local connection.
             return withoutRows(lv::criteria::readKind(
                 gConnLocal(), lv::criteria::selectKind(lv::criteria::produtosTable(), u"Grupo"_s)));
         }},
        {"client classifications",
         [this] {
             for (int i = 1; i <= 4; ++i)
                 run(u"insert into LUMIVART_ClientesPer (Codigo,TipoCli,TipoMov,Per) values (?,'Farmácia','',1)"_s,
                     {u"C"_s + QString::number(i)});
         },
         u"LUMIVART_ClientesPer"_s, u"Codigo"_s, u"Codigo"_s,
         [] { return withoutRows(lv::classification::readClassifications(gConnLocal())); }},
        {"equivalence grid", [] {}, u"Produtos"_s, u"Codigo"_s, u"Codigo"_s,
         [this] {
             // Four empty models stand for the grid's filters. gridQuery builds the statement from
             // them and puts its bound values in values, which fillGrid then passes with it.
             const lv::ListViewModel none;
             QVariantList values;
             const lv::db::Sql query = lv::equivalences::gridQuery({none, none, none, none}, values);
             return lv::equivalences::fillGrid(gConnLocal(), list, query, values);
         }},
        {"request history",
         [this, &today] {
             for (int i = 1; i <= 4; ++i)
                 run(u"insert into LUMIVART_Pedidos (Pedido,Data,Processado) values ('diario',?,0)"_s, {today});
         },
         u"LUMIVART_Pedidos"_s, u"NumRegisto"_s, u"NumRegisto"_s,
         [this] {
             // The list gets its request columns before the search fills it; the event case below
             // does the same with the event columns.
             gPelk().Cria_lvwLISTA(list, lv::history::kRequestColumns);
             return lv::history::searchRequests(list, QString());
         }},
        {"event log",
         [this, &today] {
             for (int i = 1; i <= 4; ++i)
                 run(u"insert into LUMIVART_Log (Utilizador,Data,Hora,Evento) values ('lumivart',?,'09:00:00','E')"_s,
                     {today});
         },
         u"LUMIVART_Log"_s, u"NumRegisto"_s, u"NumRegisto"_s,
         [this] {
             gPelk().Cria_lvwLISTA(list, lv::history::kEventColumns);
             return lv::history::searchEvents(list, QString(), QString());
         }},
    };
    // SCOPED_TRACE labels any failure inside the loop with the case's name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding comes before the cut. Once a table is cut short its rows lie in a table named
        // with the __rows suffix, under the table's own name.
        c.seed();
        cutReadShort(c.failing, c.keyColumn, c.readBy);
        // The log snapshot must read the stored rows. In the event log case LUMIVART_Log is the
        // table that fails, so its rows are read from LUMIVART_Log__rows; every other case reads
        // LUMIVART_Log directly.
        const QString log = c.failing == u"LUMIVART_Log"_s ? u"LUMIVART_Log__rows"_s : u"LUMIVART_Log"_s;
        const QList<QStringList> logged = rows(u"select * from "_s + log);

        // The read runs after the snapshot, so any event it logged would show up in the comparison
        // below.
        const lv::db::DbResult<> read = c.read();

        EXPECT_FALSE(read.ok()) << "a read cut short passed for the whole";
        // error() is asked for only when the read failed; a read that passed has already failed
        // the expectation above.
        if (!read.ok()) {
            EXPECT_TRUE(read.error().description.contains(u"integer overflow"_s))
                << read.error().description.toStdString();
        }
        EXPECT_EQ(rows(u"select * from "_s + log), logged) << "nothing logged";
    }
}

} // namespace
