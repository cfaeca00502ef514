/*
 * Copies a company's connection settings between its own database and a row of the VendedoresZQV
 * table in the master database, in either direction. ZQV_Rasto opens both databases with the same
 * credentials, makes sure the master table and its added columns exist, and then saves or restores
 * according to its flag. The five pairs in kCopied map each settings column to its master column.
 * Afterwards the company connection leaves its database, both connections are closed, and one more
 * connection to Master is opened and closed.
 */
#include "erp_rules/PelkErp.h"

#include "erp_rules/CompanionOpener.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "session/dBASE.h"
#include "toolkit/QDiv.h"

#include <QCoreApplication>

#include <optional>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

const QString kTable = u"VendedoresZQV"_s;

// Talvoria_Config column -> VendedoresZQV column.
const std::pair<QString, QString> kCopied[] = {
    {u"Codigo"_s, u"ZQV"_s},     {u"CodigoSEDE"_s, u"ZQV_Sede"_s}, {u"Servidor"_s, u"Server"_s},
    {u"Login"_s, u"Login"_s},    {u"Password"_s, u"Password"_s},
};

// Returns an error only when the table is missing and cannot be created. Column additions are not
// checked, so an older table picks up the added columns on this run.
std::optional<db::DbError> prepareMaster(db::Connection& master)
{
    if (!dBASE::ExisteTabela(master, kTable) && !master.execute(db::dialect::createVendedoresZqv()))
        return master.lastError();
    // A column that exists already makes its call fail quietly.
    for (const auto& [column, type] : db::dialect::vendedoresZqvAddedColumns())
        dBASE::CriaCampo(master, kTable, column, type);
    return std::nullopt;
}

std::optional<db::DbError> saveToMaster(db::Connection& company, db::Connection& master, const QString& code)
{
    db::ColumnValues values;
    {
        db::Recordset config = company.select(db::Sql(u"Select * from Talvoria_Config"_s));
        if (config.failed())
            return config.error();
        // An empty settings table leaves the master untouched and counts as success.
        if (config.eof())
            return std::nullopt;
        // Values are named by their master columns and read from the first row the select returns.
        for (const auto& [from, to] : kCopied)
            values.append({to, config.value(from)});
    }
    QVariant row;
    {
        db::Recordset saved =
            master.select(db::Sql(u"Select NumRegisto from VendedoresZQV where CodigoEmpresa = ?"_s), {code});
        if (saved.failed())
            return saved.error();
        if (!saved.eof())
            row = saved.value(u"NumRegisto"_s);
    }
    // A company already saved keeps its master row, found by NumRegisto. A new one gets a row
    // whose CodigoEmpresa ties it to the company.
    const bool ok = row.isValid()
                        ? master.updateRows(kTable, values, u"NumRegisto = ?"_s, {row})
                        : master.insertRow(kTable, db::ColumnValues{{u"CodigoEmpresa"_s, code}} + values);
    if (!ok)
        return master.lastError();
    return std::nullopt;
}

std::optional<db::DbError> restoreFromMaster(db::Connection& company, db::Connection& master, const QString& code)
{
    db::ColumnValues values;
    {
        db::Recordset saved = master.select(db::Sql(u"Select * from VendedoresZQV where CodigoEmpresa = ?"_s), {code});
        if (saved.failed())
            return saved.error();
        // No saved row for this company means there is nothing to restore, and that is no error.
        if (saved.eof())
            return std::nullopt;
        // The pair is read the other way here: values are named by the settings columns and taken
        // from the master row.
        for (const auto& [to, from] : kCopied)
            values.append({to, saved.value(from)});
    }
    QVariant row;
    {
        db::Recordset config = company.select(db::Sql(u"Select * from Talvoria_Config"_s));
        if (config.failed())
            return config.error();
        if (config.eof())
            return std::nullopt;
        row = config.value(u"NumRegisto"_s);
    }
    // The first row when the table numbers its rows; the row otherwise.
    const bool ok = row.isValid() && !row.isNull()
                        ? company.updateRows(u"Talvoria_Config"_s, values, u"NumRegisto = ?"_s, {row})
                        : company.updateRows(u"Talvoria_Config"_s, values);
    if (!ok)
        return company.lastError();
    return std::nullopt;
}

} // namespace

db::DbResult<> PelkErp::ZQV_Rasto(bool blnGravarNoMaster, const QString& strServerr, const QString& strLogiin,
                                  InOut<QString> strPassW_Decript, const QString& strPassW_Encript,
                                  const QString& strCodigoEmprisa) const
{
    // For code 07 the company database is Mestrano07. A name that refusedDatabaseName rejects for
    // this server ends the call with error -1 before anything is opened.
    const QString companyDatabase = u"Mestrano"_s + strCodigoEmprisa;
    if (const QString refusal = refusedDatabaseName(strServerr, companyDatabase); !refusal.isEmpty())
        return db::DbError{-1, refusal};

    // A connection time-out of 0 would let an unreachable server freeze the window.
    const auto openOn = [&](db::Connection& connection, const QString& database) {
        db::Connection* variable = &connection;
        QString type = u"SQL"_s;
        return companionOpener().Abre_Connexao(variable, strServerr, database, strLogiin, strPassW_Decript.get(),
                                               strPassW_Encript, type, 15, 60, false);
    };

    db::Connection company;
    db::Connection master;
    // If either database fails to open, nothing is copied and the call still returns success after
    // the cleanup below. The master is never opened when the company fails.
    if (openOn(company, companyDatabase) && openOn(master, u"MASTER"_s)) {
        if (std::optional<db::DbError> e = prepareMaster(master))
            return *e;
        // True saves the company's settings to the master; false writes the master's saved copy
        // back into the company's settings.
        const std::optional<db::DbError> e = blnGravarNoMaster
                                                 ? saveToMaster(company, master, strCodigoEmprisa)
                                                 : restoreFromMaster(company, master, strCodigoEmprisa);
        // An error returns at once, skipping the Use Master, the closes and the final open below.
        if (e)
            return *e;
    }

    // The embedded server has no current database to leave.
    if (company.isOpen() && company.backend() == db::Backend::SqlServer)
        company.execute(db::Sql(u"Use Master"_s, QString()));
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    company.close();
    master.close();

    gQDiv().Espera(2);
    db::Connection last;
    // Its result is not checked, so the call returns success whatever this open gives.
    openOn(last, u"Master"_s);
    last.close();
    return {};
}

} // namespace lv
