/*
 * Names the row-number column each kind of operation uses for a table, and tells whether a column
 * name is one of those row-number names.
 */
#include "erp_rules/RowNumbers.h"

using namespace Qt::StringLiterals;

namespace lv::rownumbers {

bool isRowNumberName(const QString& column)
{
    const QString upper = column.toUpper();
    // Both sides are compared in capitals, so numregisto and Id match too.
    return upper == u"NUMREGISTO"_s || upper == u"NUMREGSITO"_s || upper == u"ID"_s || upper == u"RECORD"_s;
}

QString rowNumberColumn(const QString& table, Use use)
{
    const QString t = table.toUpper();
    // For LINREC a transfer takes NUMREGSITO while counting and replication take NumRegisto. Any
    // table not listed gets NumRegisto, in capitals for a transfer.
    if (t == u"LINREC"_s)
        return use == Use::Transfer ? u"NUMREGSITO"_s : u"NumRegisto"_s;
    if (t == u"PCAMPOS"_s)
        return u"ID"_s;
    if (t == u"CONMOVPROCESSOS_PCAMPOS"_s)
        return use == Use::Transfer ? u"ID"_s : u"NumRegisto"_s;
    if (t == u"PDOCUMENTOS"_s)
        return use == Use::Transfer ? u"RECORD"_s : u"Record"_s;
    if (t == u"CONMOVPROCESSOS_PDOCUMENTOS"_s)
        return use == Use::Transfer ? u"RECORD"_s : u"NumRegisto"_s;
    return use == Use::Transfer ? u"NUMREGISTO"_s : u"NumRegisto"_s;
}

} // namespace lv::rownumbers
