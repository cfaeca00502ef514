#include "export_settings/CriteriaStore.h"

#include "CriteriaTestSupport.h"
#include "pelk/Pelk.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/SessionState.h"

#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace {

using lv::criteria::CriterionRow;
using lv::test::row;

const QString kProdutos = u"LUMIVART_Produtos"_s;
const QString kMovProduto = u"LUMIVART_MovProduto"_s;

class CriteriaStore : public lv::test::CriteriaSession {
protected:
    bool openOwn()
    {
        lv::db::Connection* own = &m_own;
        return gPelk().Abre_Connexao_Local(own, 120, 60, false, false);
    }

    lv::db::Connection m_own;
};

// A list with its code and description columns, codes as given.
void fill(lv::ListViewModel& list, const QStringList& codes, int columns = 2)
{
    list.clearColumnHeaders();
    for (int c = 0; c < columns; ++c)
        list.addColumnHeader({{}, u"C%1"_s.arg(c), 700, lv::ListColumnAlignment::Left, {}});
    for (const QString& code : codes) {
        const std::array<QString, 2> texts{code, u"Descrição de "_s + code};
        list.addItem(texts);
    }
}

} // namespace

TEST_F(CriteriaStore, ARewriteLeavesExactlyItsRowsInOrder)
{
    store(kProdutos, {row(u"Grupo"_s, u"OLD"_s), row(u"Medic"_s, u"1"_s)});
    ASSERT_TRUE(openOwn());
    const QList<CriterionRow> rows = {row(u"Grupo"_s, u"MSRM"_s), row(u"Grupo"_s, u"DERM"_s),
                                      row(u"ForneceExterno"_s, u" 000003 "_s), lv::criteria::medicineRow()};
    const QList<CriterionRow> expected = {row(u"Grupo"_s, u"MSRM"_s), row(u"Grupo"_s, u"DERM"_s),
                                          row(u"ForneceExterno"_s, u" 000003 "_s), row(u"Medic"_s, u"1"_s)};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_TRUE(lv::criteria::rewriteTable(m_own, lv::criteria::produtosTable(), rows).ok());
        EXPECT_EQ(stored(kProdutos), expected);
    }
    EXPECT_TRUE(lv::criteria::rewriteTable(m_own, lv::criteria::produtosTable(), {}).ok());
    EXPECT_TRUE(stored(kProdutos).isEmpty());
}

TEST_F(CriteriaStore, EveryMovementRowCarriesATextTransaction)
{
    ASSERT_TRUE(openOwn());
    const QList<CriterionRow> rows = {{u"Vendedor"_s, u"01"_s, QString(), {}}, row(u"Tipo"_s, u"FT"_s, u"1"_s)};
    ASSERT_TRUE(lv::criteria::rewriteTable(m_own, lv::criteria::movProdutoTable(), rows).ok());
    const QString nulls = u"select count(*) from LUMIVART_MovProduto where Transaccao is null"_s;
    EXPECT_EQ(m_own.select(lv::db::Sql(nulls, nulls)).value(0).toInt(), 0)
        << "an empty transaction is stored as '', never Null";
    EXPECT_EQ(stored(kMovProduto), (QList<CriterionRow>{row(u"Vendedor"_s, u"01"_s), row(u"Tipo"_s, u"FT"_s, u"1"_s)}));
}

TEST_F(CriteriaStore, AFailureAfterTheDeleteLeavesTheTableAsItWas)
{
    const QList<CriterionRow> before = {row(u"Grupo"_s, u"VET"_s), row(u"Situacao"_s, u"A"_s)};
    store(kProdutos, before);
    refuseInsertOf(kProdutos, u"BAD"_s);
    ASSERT_TRUE(openOwn());

    const lv::db::DbResult<> failure = lv::criteria::rewriteTable(
        m_own, lv::criteria::produtosTable(), {row(u"Grupo"_s, u"DERM"_s), row(u"Familia"_s, u"BAD"_s)});
    ASSERT_FALSE(failure.ok());
    EXPECT_TRUE(failure.error().description.contains(u"Inserção recusada: BAD"_s))
        << failure.error().description.toStdString();
    EXPECT_EQ(stored(kProdutos), before);

    // The connection is usable again: the next save writes in full.
    EXPECT_TRUE(lv::criteria::rewriteTable(m_own, lv::criteria::produtosTable(), {row(u"Grupo"_s, u"DERM"_s)}).ok());
    EXPECT_EQ(stored(kProdutos), (QList<CriterionRow>{row(u"Grupo"_s, u"DERM"_s)}));
}

TEST_F(CriteriaStore, ValuesTheServerWouldRefuseFailBeforeAnythingIsWritten)
{
    const struct {
        const char* what;
        const lv::criteria::CriteriaTable& table;
        CriterionRow row;
        QString refused;  // the value the error names; empty when it fits
    } cases[] = {
        {"a code of 10 characters fits", lv::criteria::produtosTable(), row(u"ForneceExterno"_s, u"1234567890"_s), {}},
        {"a code of 11 does not", lv::criteria::produtosTable(), row(u"ForneceExterno"_s, u"12345678901"_s),
         u"12345678901"_s},
        {"blanks past the width do not count", lv::criteria::clientesTable(), row(u"Grupo"_s, u"FARM       "_s), {}},
        {"other characters do", lv::criteria::clientesTable(), row(u"Grupo"_s, u"FARM      ."_s), u"FARM      ."_s},
        {"a kind of 20 fits", lv::criteria::clientesTable(), row(u"G1234567890123456789"_s, u"1"_s), {}},
        {"a kind over 20 does not", lv::criteria::clientesTable(), row(u"G12345678901234567890"_s, u"1"_s),
         u"G12345678901234567890"_s},
        {"a transaction of two characters", lv::criteria::movProdutoTable(), row(u"Tipo"_s, u"FT"_s, u"12"_s),
         u"12"_s},
        {"a percentage rewritten past 10", lv::criteria::movProdutoTable(), row(u"Percentagem"_s, u"12345678.00"_s),
         u"12345678.00"_s},
    };
    ASSERT_TRUE(openOwn());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<CriterionRow> before = {row(u"Grupo"_s, u"KEEP"_s)};
        ASSERT_TRUE(lv::criteria::rewriteTable(m_own, c.table, before).ok());
        const lv::db::DbResult<> failure =
            lv::criteria::rewriteTable(m_own, c.table, {row(u"Grupo"_s, u"NEW"_s), c.row});
        EXPECT_EQ(!failure.ok(), !c.refused.isEmpty());
        if (!failure.ok()) {
            EXPECT_EQ(failure.error().number, 8152);
            EXPECT_TRUE(failure.error().description.contains(u'"' + c.refused + u'"'))
                << failure.error().description.toStdString();
            EXPECT_EQ(stored(c.table.name), before);
        }
    }
}

TEST_F(CriteriaStore, ASaveLogsItsEventOnlyOnceCommitted)
{
    EXPECT_TRUE(lv::criteria::saveCriteria(lv::criteria::clientesTable(), {row(u"Vendedor"_s, u"99"_s)}).ok());
    EXPECT_EQ(stored(u"LUMIVART_Clientes"_s), (QList<CriterionRow>{row(u"Vendedor"_s, u"99"_s)}));
    EXPECT_EQ(loggedEvents(), QStringList{u"Actualização de Filtros de Clientes "_s});
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);

    refuseInsertOf(u"LUMIVART_Clientes"_s, u"BAD"_s);
    EXPECT_FALSE(lv::criteria::saveCriteria(lv::criteria::clientesTable(), {row(u"Grupo"_s, u"BAD"_s)}).ok());
    EXPECT_EQ(stored(u"LUMIVART_Clientes"_s), (QList<CriterionRow>{row(u"Vendedor"_s, u"99"_s)}));
    EXPECT_EQ(loggedEvents().size(), 1);
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
}

TEST_F(CriteriaStore, ASaveWithoutItsConnectionChangesNothing)
{
    store(kProdutos, {row(u"Grupo"_s, u"VET"_s)});
    Sessao().gstrPassword = u"wrong"_s;
    const lv::db::DbResult<> failure =
        lv::criteria::saveCriteria(lv::criteria::produtosTable(), {row(u"Grupo"_s, u"DERM"_s)});
    ASSERT_FALSE(failure.ok());
    EXPECT_EQ(failure.error().number, 3704) << "the save fails on the closed connection";
    ASSERT_EQ(sink.count(), 1) << "the opener's box; the log writer cannot open either, and is not asked";
    EXPECT_TRUE(sink.last().title.endsWith(u") Abrir Ligação"_s));
    Sessao().gstrPassword = fixture.password();
    EXPECT_EQ(stored(kProdutos), (QList<CriterionRow>{row(u"Grupo"_s, u"VET"_s)}));
    EXPECT_TRUE(loggedEvents().isEmpty());
}

TEST_F(CriteriaStore, ALoadChecksTheFirstRowWithExactlyTheStoredCode)
{
    store(kProdutos, {row(u"Grupo"_s, u"02"_s), row(u"Grupo"_s, u"ab"_s), row(u"Grupo"_s, u"C"_s),
                      row(u"Grupo"_s, u"99"_s), row(u"Grupo"_s, QString()), row(u"Familia"_s, u"01"_s)});
    lv::ListViewModel list;
    // "AB" and "ab" differ; "C " is not "C"; the second "02" is never reached.
    fill(list, {u""_s, u"01"_s, u"02"_s, u"02"_s, u"AB"_s, u"ab"_s, u"C "_s});
    list.setSelectedRow(1);
    int checkEvents = 0;
    QObject::connect(&list, &lv::ListViewModel::ItemCheck, [&checkEvents] { ++checkEvents; });

    ASSERT_TRUE(openOwn());
    const auto read =
        lv::criteria::readKind(m_own, lv::criteria::selectKind(lv::criteria::produtosTable(), u"Grupo"_s));
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read->size(), 5);
    lv::criteria::checkStoredRows(list, *read);

    EXPECT_EQ(lv::test::checkedCodes(list), (QStringList{u"02"_s, u"ab"_s}));
    EXPECT_TRUE(list.isChecked(2));
    EXPECT_FALSE(list.isChecked(0)) << "a Null code matches no row, not even an empty one";
    EXPECT_EQ(checkEvents, 0);
    EXPECT_EQ(list.selectedRow(), 1);
}

// An ERP list of char(15) codes gives them padded with blanks: a save keeps
// such a code cut to its column's width, as SQL Server does, and the next load
// checks its row again. A code equal to it only up to blanks is another one.
TEST_F(CriteriaStore, ACodeThatComesPaddedIsStoredCutAndCheckedAgainAtLoad)
{
    const QString padded = u"F09"_s + QString(12, u' ');
    ASSERT_TRUE(openOwn());
    ASSERT_TRUE(lv::criteria::rewriteTable(m_own, lv::criteria::produtosTable(), {row(u"Familia"_s, padded)}).ok());
    EXPECT_EQ(stored(kProdutos), (QList<CriterionRow>{row(u"Familia"_s, padded.left(10))}));

    lv::ListViewModel list;
    fill(list, {u"F09"_s, padded, u"F09 "_s});
    const auto read =
        lv::criteria::readKind(m_own, lv::criteria::selectKind(lv::criteria::produtosTable(), u"Familia"_s));
    ASSERT_TRUE(read.ok());
    lv::criteria::checkStoredRows(list, *read);
    EXPECT_FALSE(list.isChecked(0));
    EXPECT_TRUE(list.isChecked(1));
    EXPECT_FALSE(list.isChecked(2));
}

TEST_F(CriteriaStore, ALoadNeverUnchecksAndShowsTheTransactionOfAMatchedType)
{
    store(kMovProduto,
          {row(u"Tipo"_s, u"FT"_s, u"3"_s), {u"Tipo"_s, u"NC"_s, QString(), {}}, row(u"Tipo"_s, u"XX"_s, u"5"_s)});
    lv::ListViewModel tipos;
    fill(tipos, {u"FT"_s, u"NC"_s, u"VD"_s}, 5);
    tipos.setChecked(2, true);
    tipos.setText(1, 4, u"9"_s);

    ASSERT_TRUE(openOwn());
    const auto read =
        lv::criteria::readKind(m_own, lv::criteria::selectKind(lv::criteria::movProdutoTable(), u"Tipo"_s));
    ASSERT_TRUE(read.ok());
    lv::criteria::checkStoredRows(tipos, *read, 4);

    EXPECT_EQ(lv::test::checkedCodes(tipos), (QStringList{u"FT"_s, u"NC"_s, u"VD"_s}));
    EXPECT_EQ(tipos.text(0, 4), u"3"_s);
    EXPECT_EQ(tipos.text(1, 4), u""_s) << "a Null transaction reads as the empty text";
    EXPECT_EQ(tipos.text(2, 4), u""_s);
}

TEST_F(CriteriaStore, AStatementTheServerRefusesIsTheLoadsError)
{
    run(u"drop table LUMIVART_Clientes"_s);
    lv::ListViewModel grupos;
    fill(grupos, {u"FARM"_s});
    ASSERT_TRUE(openOwn());
    const std::array<lv::ListViewModel*, 1> lists{&grupos};
    const lv::db::DbResult<> failure = lv::criteria::loadListKinds(
        m_own, lv::criteria::clientesTable(), lv::criteria::clientLists().first(1), lists);
    ASSERT_FALSE(failure.ok());
    EXPECT_TRUE(failure.error().description.contains(u"LUMIVART_Clientes"_s))
        << failure.error().description.toStdString();
}

TEST(CriteriaRows, CheckedRowsFollowTheListAsShownWithCodesUntrimmed)
{
    lv::ListViewModel list;
    list.addColumnHeader({{}, u"Código"_s, 700, lv::ListColumnAlignment::Left, {}});
    list.addColumnHeader({{}, u"Descrição"_s, 2850, lv::ListColumnAlignment::Left, {}});
    list.addColumnHeader({{}, u"Tp"_s, 700, lv::ListColumnAlignment::Left, {}});
    const QString rows[][3] = {
        {u"A1"_s, u"Zeta"_s, u"1"_s}, {u" B2 "_s, u"Alfa"_s, u"2"_s}, {u"C3"_s, u"Meio"_s, u""_s}};
    for (const auto& texts : rows)
        list.addItem(texts);
    list.setChecked(0, true);
    list.setChecked(1, true);
    list.setSorting(true, 1, lv::ListSortOrder::Ascending);

    const lv::criteria::CriteriaList tipos{u"lvwTipos"_s, {}, {}, u"Tipo"_s, 2};
    EXPECT_EQ(lv::criteria::checkedRows(list, tipos),
              (QList<CriterionRow>{row(u"Tipo"_s, u" B2 "_s, u"2"_s), row(u"Tipo"_s, u"A1"_s, u"1"_s)}));
    const lv::criteria::CriteriaList grupos{u"lvwGrupos"_s, {}, {}, u"Grupo"_s};
    EXPECT_EQ(lv::criteria::checkedRows(list, grupos),
              (QList<CriterionRow>{row(u"Grupo"_s, u" B2 "_s), row(u"Grupo"_s, u"A1"_s)}));
}

TEST(CriteriaRows, TheMedicinesBoxTakesTheNumberItsRowReadsAs)
{
    const struct {
        QString conteudo;
        Qt::CheckState state;
    } cases[] = {
        {u"1"_s, Qt::Checked},          {u" 1"_s, Qt::Checked},   {u"1.0"_s, Qt::Checked},
        {u"2"_s, Qt::PartiallyChecked}, {u"0"_s, Qt::Unchecked},  {u"Sim"_s, Qt::Unchecked},
        {u""_s, Qt::Unchecked},         {u"7"_s, Qt::Unchecked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.conteudo.toStdString());
        EXPECT_EQ(lv::criteria::medicineCheck(c.conteudo), c.state);
    }
}
