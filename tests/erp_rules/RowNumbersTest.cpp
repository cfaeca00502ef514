#include "erp_rules/RowNumbers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using lv::rownumbers::Use;

namespace {

TEST(RowNumbers, EachOperationTakesTheColumnItsTableIsNumberedBy)
{
    const struct {
        QString table;
        QString count;
        QString transfer;
        QString replica;
    } cases[] = {
        {u"LinRec"_s, u"NumRegisto"_s, u"NUMREGSITO"_s, u"NumRegisto"_s},
        {u"PCAMPOS"_s, u"ID"_s, u"ID"_s, u"ID"_s},
        {u"ConMovProcessos_PCampos"_s, u"NumRegisto"_s, u"ID"_s, u"NumRegisto"_s},
        {u"pdocumentos"_s, u"Record"_s, u"RECORD"_s, u"Record"_s},
        {u"CONMOVPROCESSOS_PDOCUMENTOS"_s, u"NumRegisto"_s, u"RECORD"_s, u"NumRegisto"_s},
        {u"Clientes"_s, u"NumRegisto"_s, u"NUMREGISTO"_s, u"NumRegisto"_s},
        {u"PCAMPOS2"_s, u"NumRegisto"_s, u"NUMREGISTO"_s, u"NumRegisto"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        EXPECT_EQ(lv::rownumbers::rowNumberColumn(c.table, Use::Count), c.count);
        EXPECT_EQ(lv::rownumbers::rowNumberColumn(c.table, Use::Transfer), c.transfer);
        EXPECT_EQ(lv::rownumbers::rowNumberColumn(c.table, Use::Replica), c.replica);
    }
    for (const QString& name : {u"NumRegisto"_s, u"NUMREGSITO"_s, u"id"_s, u"Record"_s})
        EXPECT_TRUE(lv::rownumbers::isRowNumberName(name)) << name.toStdString();
    for (const QString& name : {u"NumRegistos"_s, u"IDs"_s, u"Registo"_s, QString()})
        EXPECT_FALSE(lv::rownumbers::isRowNumberName(name)) << name.toStdString();
}

} // namespace
