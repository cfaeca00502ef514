#include "platform/db/Dialect.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

// The statements of the ERP part's database utilities: the SQL Server text the
// company databases have always received (names now quoted) and its
// embedded-server counterpart.
TEST(UtilityDialect, EachStatementHasItsSqlServerTextAndItsEmbeddedForm)
{
    const struct {
        const char* what;
        Sql sql;
        QString sqlServer;
        QString embedded;
    } cases[] = {
        {"count", dialect::countRows(u"Docs"_s, u"NumRegisto"_s, false),
         u"Select TotReg=Count([Docs].[NumRegisto]) from [Docs] with (nolock) "_s,
         u"Select Count(\"Docs\".\"NumRegisto\") AS TotReg from \"Docs\" "_s},
        {"distinct count", dialect::countRows(u"Docs"_s, u"Cliente"_s, true),
         u"Select TotReg=Count( Distinct [Docs].[Cliente]) from [Docs] with (nolock) "_s,
         u"Select Count( Distinct \"Docs\".\"Cliente\") AS TotReg from \"Docs\" "_s},
        {"row filter", dialect::positiveRowFilter(u"LinRec"_s, u"NumRegsito"_s),
         u" where [LinRec].[NumRegsito]>0 "_s, u" where \"LinRec\".\"NumRegsito\">0 "_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.sql.sqlServer, c.sqlServer);
        EXPECT_EQ(c.sql.embedded, c.embedded);
    }
}

} // namespace
