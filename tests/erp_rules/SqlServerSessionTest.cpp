// What the row utilities leave on a SQL Server session, seen through the
// loopback listener: row counts must stay on, and a table the catalogue
// does not describe is not taken for one with nothing to clean.
#include "erp_rules/MenuProgress.h"
#include "erp_rules/PelkErp.h"

#include "TdsListener.h"
#include "platform/db/Connection.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;

lv::db::ConnectionSpec onListener(const TdsListener& listener)
{
    return {lv::test::listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s, lv::db::Authentication::Sql, 15,
            15};
}

bool names(const TdsRequest& r, const QString& text)
{
    return r.statement.contains(text, Qt::CaseInsensitive);
}

TEST(SqlServerSession, AfterARowCopyUpdatesStillReportTheirRowsAndASavedKeyKeepsOneRow)
{
    // The listener keeps the rows of one per-user key as the server would.
    int keyRows = 0;
    TdsListener listener([](const TdsRequest& r) -> std::optional<TdsResult> {
        if (names(r, u"select * from [Artigos]"_s))
            return TdsResult{u"Codigo"_s, "A"};
        if (names(r, u"NumRegistoRET"_s))
            return TdsResult{u"NumRegistoRET"_s, "7"};
        if (names(r, u"MDataSys"_s))
            return TdsResult{u"MDataSys"_s, "2026-12-15T10:00:00"};
        return std::nullopt;
    });
    listener.setRowCounts([&](const TdsRequest& r) -> QList<quint64> {
        if (names(r, u"UtilConfig_Div"_s)) {
            if (r.statement.startsWith(u"MERGE"_s, Qt::CaseInsensitive)) {
                keyRows = std::max(keyRows, 1);
                return {1};
            }
            if (r.statement.startsWith(u"update"_s, Qt::CaseInsensitive))
                return {quint64(keyRows)};
            if (r.statement.startsWith(u"insert"_s, Qt::CaseInsensitive))
                return {quint64(++keyRows)};
        }
        if (r.statement.startsWith(u"Insert Into"_s) || r.statement.startsWith(u"update"_s))
            return {1};
        return {};
    });

    lv::db::Connection& main = gConnLocal();
    ASSERT_TRUE(main.open(onListener(listener), u"demo"_s)) << main.lastError().description.toStdString();
    const lv::PelkErp pelk;
    lv::db::Connection* conn = &main;
    QString destination;
    EXPECT_EQ(pelk.ReplicaRegistoNormal(u"Artigos"_s, 1, {}, destination, conn), 7);

    int changed = -1;
    EXPECT_TRUE(main.execute(lv::db::Sql(u"update Artigos set Nome=? where NumRegisto=?"_s), {u"x"_s, 7}, &changed))
        << main.lastError().description.toStdString();
    EXPECT_EQ(changed, 1);

    EXPECT_TRUE(pelk.UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"Largura"_s, QVariant(10)));
    EXPECT_TRUE(pelk.UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"Largura"_s, QVariant(20)));
    main.close();
    listener.stop();
    EXPECT_EQ(keyRows, 1);
}

TEST(SqlServerSession, ATableTheCatalogueDoesNotDescribeIsAnErrorNotNothingToClean)
{
    QStringList bar;
    lv::setMenuProgress({[&](bool show, qint32 count) { bar << u"prgMenu %1 %2"_s.arg(show).arg(count); },
                         [&] { bar << u"step"_s; }});
    // sp_columns answers no row; the table itself answers a select.
    TdsListener listener([](const TdsRequest& r) -> std::optional<TdsResult> {
        if (names(r, u"TotReg"_s))
            return TdsResult{u"TotReg"_s, "2"};
        if (names(r, u"from [Fichas]"_s) && !names(r, u"sp_columns"_s))
            return TdsResult{u"Nome"_s, "a"};
        return std::nullopt;
    });
    lv::db::Connection company;
    ASSERT_TRUE(company.open(onListener(listener), u"demo"_s)) << company.lastError().description.toStdString();
    const lv::PelkErp pelk;
    EXPECT_THROW((void)pelk.LimpaCamposNulos(company, u"Fichas"_s, 0), lv::RaisedError);
    EXPECT_EQ(bar, (QStringList{u"prgMenu 1 2"_s, u"prgMenu 0 0"_s}));
    company.close();
    listener.stop();
    lv::setMenuProgress({});
    bool cataloguedAsked = false;
    for (const TdsRequest& r : listener.requests())
        cataloguedAsked = cataloguedAsked || names(r, u"sp_columns"_s);
    EXPECT_TRUE(cataloguedAsked);
}

} // namespace
