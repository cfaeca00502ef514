/*
 * Tests the demo server that the fixture builds as embedded SQLite files. It covers which
 * databases are registered and which logins each accepts, and what the program's connection layer
 * reads from the company databases. It also covers the columns and edge-case rows other tests
 * depend on, and that every text fits SQL Server's varchar and code page. The rest checks the
 * build options, refusal and replacement of an existing folder, and that two builds give identical
 * content. Small helpers run a query and return its first column as strings, count from it, or
 * dump a whole file for comparison; each test builds its own fixture or temp folder.
 */
#include "platform/demo/DemoServer.h"

#include "platform/CodePage.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"

#include "FixtureServer.h"
#include "TempDir.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv;

namespace {

// Prepares the statement, binds params positionally in list order, and returns column 0 of every
// row as text. A failed prepare or exec records a test failure but still returns whatever rows
// were read, usually none.
QStringList strings(QSqlDatabase& db, const QString& sql, const QVariantList& params = {})
{
    QSqlQuery q(db);
    // Rows are read once, in order, so a forward-only cursor is enough.
    q.setForwardOnly(true);
    EXPECT_TRUE(q.prepare(sql)) << sql.toStdString();
    for (const QVariant& p : params)
        q.addBindValue(p);
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

// Reads the first column of the first row as an int. With no rows, value(0) gives an empty string,
// so the result is 0.
int count(QSqlDatabase& db, const QString& sql) { return strings(db, sql).value(0).toInt(); }

// Every row of every table, in insertion order: equal dumps mean equal content.
QStringList dump(const QString& file)
{
    db::SqliteFile sqlite(file, true);
    EXPECT_TRUE(sqlite.isOpen()) << file.toStdString();
    QStringList out;
    // Tables are taken in name order, so two files with the same content line up regardless of the
    // order their tables were created in.
    for (const QString& table : strings(sqlite.db(), u"select name from sqlite_master where type = 'table' order by name"_s)) {
        // A header line per table keeps an empty table visible and stops rows of neighbouring
        // tables from merging in the comparison.
        out.append(u"table "_s + table);
        QSqlQuery q(sqlite.db());
        q.setForwardOnly(true);
        EXPECT_TRUE(q.exec(u"select * from [%1] order by rowid"_s.arg(table)));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values.append(q.isNull(i) ? u"<null>"_s : q.value(i).toString());
            // A row (1, NULL, 'x') becomes the single line "1|<null>|x".
            out.append(values.join(u'|'));
        }
    }
    return out;
}

// Builds the spec for one database on the fixture's server, with its login and SQL authentication.
// The password is not part of the spec and is passed to Connection::open instead.
db::ConnectionSpec target(const test::FixtureServer& fixture, const QString& database)
{
    return {fixture.server(), database, fixture.login(), db::Authentication::Sql, 15, 15};
}

TEST(DemoServer, RegistersFourDatabasesAndGrantsAllButMestrano0003)
{
    test::FixtureServer fixture;
    {
        // The names in master's sysdatabases are read in name order, so the comparison does not
        // depend on the order they were inserted.
        db::SqliteFile master(db::embedded::databaseFile(fixture.folder(), u"master"_s), true);
        ASSERT_TRUE(master.isOpen());
        EXPECT_EQ(strings(master.db(), u"select name from sysdatabases order by name"_s),
                  (QStringList{u"Arquivo2019"_s, u"Brelo0001"_s, u"Mestrano0001"_s, u"Mestrano0002"_s,
                               u"Mestrano0003"_s, u"Talvoria"_s}));
    }

    // Each case gives a database and password, and the error number checkLogin must return. 0
    // means success, 4060 is expected only for Mestrano0003 with the right password, and 18456 for
    // a wrong or empty password.
    const struct {
        QString database;
        QString password;
        int number;
    } cases[] = {
        {u"master"_s, fixture.password(), 0},
        {u"Mestrano0001"_s, fixture.password(), 0},
        {u"Mestrano0002"_s, fixture.password(), 0},
        {u"Arquivo2019"_s, fixture.password(), 0},
        {u"Mestrano0003"_s, fixture.password(), 4060},
        {u"Mestrano0001"_s, u"Demo"_s, 18456},
        {u"Mestrano0001"_s, QString(), 18456},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.database + u" / "_s + c.password).toStdString());
        // checkLogin works on the folder's files directly, without opening a Connection.
        const db::DbError e = db::embedded::checkLogin(fixture.folder(), fixture.login(), c.password, c.database);
        EXPECT_EQ(e.number, c.number) << e.description.toStdString();
        // The database file exists whether or not the login was accepted, so a refusal comes from
        // the grants or the password, not from a missing file.
        EXPECT_TRUE(QFileInfo::exists(db::embedded::databaseFile(fixture.folder(), c.database)));
    }
}

// The login window's listing, done through the program's own connection layer:
// two companies open, the unconfigured one with an empty name.
TEST(DemoServer, CompanyListingFindsNamesThroughTheConnectionLayer)
{
    test::FixtureServer fixture;
    // Connects to master first, because the listing query runs there.
    db::Connection master;
    ASSERT_TRUE(master.open(target(fixture, u"master"_s), fixture.password())) << master.lastError().description.toStdString();
    QStringList names;
    // Walks the recordset with eof and moveNext, reading each database name from its Name column.
    for (db::Recordset rs = master.select(db::dialect::companyDatabases()); !rs.eof(); rs.moveNext())
        names.append(rs.text(u"Name"_s));
    // Sorted before comparing, so the test does not depend on the order the listing returns.
    names.sort();
    // Only the Mestrano databases come back, although master also lists Arquivo2019, Brelo0001 and
    // Talvoria, so the listing leaves those out.
    ASSERT_EQ(names, (QStringList{u"Mestrano0001"_s, u"Mestrano0002"_s, u"Mestrano0003"_s}));

    const struct {
        QString database;
        bool opens;
        QString companyName;
    } cases[] = {
        {u"Mestrano0001"_s, true, u"Farmácia Central do Porto, Lda."_s},
        {u"Mestrano0002"_s, true, QString()},
        {u"Mestrano0003"_s, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        db::Connection company;
        // open's bool result must match the case: Mestrano0003 is registered, yet its open fails.
        ASSERT_EQ(company.open(target(fixture, c.database), fixture.password()), c.opens);
        if (!c.opens) {
            // The refusal carries the same 4060 that checkLogin gives for this database in the
            // test above.
            EXPECT_EQ(company.lastError().number, 4060);
            continue;
        }
        // ParamGeral has one row in Mestrano0001 and none in Mestrano0002, as the tests below
        // check.
        db::Recordset rs = company.select(u"Select NomeEmpresa from ParamGeral"_s);
        ASSERT_FALSE(rs.failed()) << rs.error().description.toStdString();
        // An empty table is at eof at once. That is mapped to an empty string, which matches the
        // unconfigured company's expected empty name.
        EXPECT_EQ(rs.eof() ? QString() : rs.text(u"NomeEmpresa"_s), c.companyName);
    }
}

// The statements the windows fill their ERP lists with, run as the program runs them.
TEST(DemoServer, ErpListStatementsReturnRowsInMestrano0001)
{
    test::FixtureServer fixture;
    db::Connection company;
    ASSERT_TRUE(company.open(target(fixture, u"Mestrano0001"_s), fixture.password()));
    // The statements are written in SQL Server form, with With (NoLock) hints and alias=expression
    // columns such as MVazio=''. Each is paired with a lower bound on its rows rather than an
    // exact count.
    const struct {
        QString sql;
        int minimumRows;
    } cases[] = {
        {u"Select Codigo,Descricao from TabGrupoPro With (NoLock) Order by Codigo"_s, 3},
        {u"Select Codigo,Descricao from TabFamPro With (NoLock) Order by Codigo"_s, 3},
        {u"Select Codigo,Descricao from TabSubFamPro With (NoLock) Order by Codigo"_s, 3},
        {u"Select Codigo,Descricao from TabSituacao With (NoLock) Order by Codigo"_s, 3},
        {u"Select Codigo,Descricao from Fornece With (NoLock) Order by Codigo"_s, 3},
        {u"Select Codigo,Descricao from TabVendedor With (NoLock) Order by Codigo"_s, 3},
        {u"Select Codigo,Descricao from TabGrupoCli With (NoLock) Order by Codigo"_s, 3},
        {u"Select Codigo,Descricao from TabFamCli With (NoLock) Order by Codigo"_s, 3},
        {u"Select Codigo,Descricao from TabSubFamCli With (NoLock) Order by Codigo"_s, 3},
        {u"Select Codigo,Descricao from Armazens With (NoLock) Order by Codigo"_s, 2},
        {u"Select Codigo,Descricao,Modulo,AfectaStk,MVazio='' from TabTipoMov With (NoLock) Where (Modulo='FC' or "
         u"Modulo='ST') and (AfectaSTK='S+' or AfectaSTK='S-')  Order by Codigo"_s, 5},
        {u"Select * from TabTipoMov With (NoLock) where Numregisto>0  order by Modulo,Descricao"_s, 10},
        {u"Select Codigo,Descricao,MVazio='',VVazio=' ' from Clientes With (NoLock) Order by Codigo"_s, 100},
        {u"Select * from KelEquivalenPro order By CodigoInterno"_s, 10},
        {u"Select Produtos.Codigo AS MProduto, Produtos.Descricao AS MProdutoDescricao, Produtos.Grupo, "
         u"Produtos.Familia, Produtos.SubFamilia, Produtos.Situacao from Produtos where Produtos.NumRegisto > 0 "
         u"order by Produtos.Codigo"_s, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        // select must accept these statements as written; a failed recordset stops the case and
        // shows the error text.
        db::Recordset rs = company.select(c.sql);
        ASSERT_FALSE(rs.failed()) << rs.error().description.toStdString();
        int rows = 0;
        // Rows are counted by walking the recordset to eof.
        for (; !rs.eof(); rs.moveNext())
            ++rows;
        EXPECT_GE(rows, c.minimumRows);
    }
}

// The columns other parts of the program read; tests elsewhere rely on them.
TEST(DemoServer, Mestrano0001HasTheErpColumns)
{
    test::FixtureServer fixture;
    // Opens the file directly through SqliteFile, bypassing the connection layer, to inspect its
    // schema.
    db::SqliteFile sqlite(db::embedded::databaseFile(fixture.folder(), u"Mestrano0001"_s), true);
    ASSERT_TRUE(sqlite.isOpen());
    const struct {
        QString table;
        QStringList columns;
    } cases[] = {
        {u"ParamGeral"_s, {u"NomeEmpresa"_s, u"casadec"_s, u"casadecpreco"_s, u"casadecquant"_s, u"cambiodef"_s,
                           u"cambioeuro"_s, u"zerarclientes"_s, u"zerarfornece"_s, u"zerarproduto"_s, u"GridLine"_s,
                           u"anoCalculo"_s, u"registosvisualizar"_s, u"taxajuromora"_s, u"cliarrevalor"_s,
                           u"clidectotalgeral"_s, u"fordecvalor"_s, u"caiarretotalgeral"_s, u"bandec"_s,
                           u"ContinuaAdicionar"_s, u"NomeComprimento"_s}},
        {u"Utilizador"_s, {u"Codigo"_s, u"Login"_s, u"Nome"_s}},
        {u"utilconfgeral"_s, {u"utilizador"_s, u"armazem"_s, u"caixa"_s, u"tipofac"_s, u"NaoLancLocZero"_s,
                              u"docaberto"_s, u"MensagCli"_s, u"Mensagfor"_s, u"Mensagpro"_s, u"MensagproPMC"_s}},
        {u"armazens"_s, {u"codigo"_s, u"descricao"_s, u"linha2"_s, u"linha3"_s, u"linha4"_s, u"linha5"_s,
                         u"linha6"_s, u"linha7"_s}},
        {u"KelEquivalenPro"_s, {u"CodigoInterno"_s, u"CodigoNacional"_s}},
        {u"TabTipoMov"_s, {u"Numregisto"_s, u"Codigo"_s, u"Descricao"_s, u"Modulo"_s, u"AfectaCli"_s,
                           u"AfectaFor"_s, u"AfectaSTK"_s, u"AfectaCAIXA"_s, u"AfectaBan"_s}},
        {u"Produtos"_s, {u"NumRegisto"_s, u"Codigo"_s, u"Descricao"_s, u"Grupo"_s, u"Familia"_s, u"SubFamilia"_s,
                         u"Situacao"_s, u"ForneceExterno"_s, u"VendedorHabitual"_s, u"Medicamento"_s}},
        {u"Clientes"_s, {u"NumRegisto"_s, u"Codigo"_s, u"Descricao"_s, u"Grupo"_s, u"Familia"_s, u"SubFamilia"_s,
                         u"Situacao"_s, u"Vendedor"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        // record() of a missing table is empty, so every column of that table then fails, with
        // indexOf returning -1.
        const QSqlRecord record = sqlite.db().record(c.table);
        for (const QString& column : c.columns)
            EXPECT_GE(record.indexOf(column), 0) << column.toStdString();
    }

    // 90 parameter columns plus the name, all filled in the one row.
    const QSqlRecord param = sqlite.db().record(u"ParamGeral"_s);
    // With NumRegisto, the companion products' settings and the three
    // switches of the ERP checks (VAT zones, barcodes, deletion of integrated
    // documents).
    EXPECT_EQ(param.count(), 92 + 18 + 3);
    // All parameters live in a single row.
    EXPECT_EQ(count(sqlite.db(), u"select count(*) from ParamGeral"_s), 1);
    QSqlQuery q(sqlite.db());
    // select * returns columns in the same declared order as record(), so index i below names the
    // same field.
    ASSERT_TRUE(q.exec(u"select * from ParamGeral"_s) && q.next());
    // No column of that row is null, so any parameter read from it has a value.
    for (int i = 0; i < param.count(); ++i)
        EXPECT_FALSE(q.isNull(i)) << param.fieldName(i).toStdString();
}

TEST(DemoServer, Mestrano0001ParametersAndUserSettings)
{
    test::FixtureServer fixture;
    db::SqliteFile sqlite(db::embedded::databaseFile(fixture.folder(), u"Mestrano0001"_s), true);
    ASSERT_TRUE(sqlite.isOpen());

    // Expected values are text because strings() converts each value with toString; a numeric 2
    // compares as "2".
    const struct {
        QString column;
        QString value;
    } params[] = {
        {u"NomeEmpresa"_s, u"Farmácia Central do Porto, Lda."_s},
        {u"casadec"_s, u"2"_s},
        {u"casadecpreco"_s, u"3"_s},
        {u"casadecquant"_s, u"2"_s},
        {u"cambiodef"_s, u"EUR"_s},
        {u"cambioeuro"_s, u"EUR"_s},
        {u"GridLine"_s, u"1"_s},
        {u"anoCalculo"_s, u"2026"_s},
        {u"registosvisualizar"_s, u"0"_s},
    };
    for (const auto& p : params) {
        SCOPED_TRACE(p.column.toStdString());
        // The column name is bracket-quoted into the statement. The table name is written in lower
        // case, which SQLite matches regardless of case.
        EXPECT_EQ(strings(sqlite.db(), u"select [%1] from paramgeral"_s.arg(p.column)), QStringList{p.value});
    }

    // The login's ERP user, found without regard to case as SQL Server finds it,
    // then its settings row and its warehouse's address lines.
    const QStringList code = strings(sqlite.db(), u"select Codigo from Utilizador where Login = ?"_s,
                                     {fixture.login().toUpper()});
    // Exactly one user matches the upper-cased login.
    ASSERT_EQ(code.size(), 1);
    const QStringList warehouse =
        strings(sqlite.db(), u"select armazem from utilconfgeral where utilizador = ?"_s, {code.first()});
    // That user has exactly one settings row, and that row names its warehouse.
    ASSERT_EQ(warehouse.size(), 1);
    QSqlQuery lines(sqlite.db());
    lines.prepare(u"select linha2, linha3, linha4, linha5, linha6, linha7 from armazens where codigo = ?"_s);
    lines.addBindValue(warehouse.first());
    ASSERT_TRUE(lines.exec() && lines.next());
    // All six address lines of the warehouse hold more than blanks.
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(lines.value(i).toString().trimmed().isEmpty()) << "linha" << i + 2;
    // At least one user has no settings row, an edge case for any code that reads utilconfgeral.
    EXPECT_GE(count(sqlite.db(), u"select count(*) from Utilizador where Codigo not in (select utilizador from utilconfgeral)"_s), 1)
        << "a user without settings";
}

TEST(DemoServer, Mestrano0001DataEdgeCases)
{
    test::FixtureServer fixture;
    db::SqliteFile sqlite(db::embedded::databaseFile(fixture.folder(), u"Mestrano0001"_s), true);
    ASSERT_TRUE(sqlite.isOpen());
    QSqlDatabase& db = sqlite.db();

    // The default build makes exactly 3000 products.
    EXPECT_EQ(count(db, u"select count(*) from Produtos"_s), 3000);
    EXPECT_GE(count(db, u"select count(*) from Clientes"_s), 100);
    // Exactly one internal code has more than one equivalence row.
    EXPECT_EQ(count(db, u"select count(*) from (select CodigoInterno from KelEquivalenPro group by CodigoInterno "
                        u"having count(*) > 1)"_s), 1);
    // Exactly one equivalence lacks its national code.
    EXPECT_EQ(count(db, u"select count(*) from KelEquivalenPro where CodigoNacional is null"_s), 1);
    // Every equivalence points at an existing product.
    EXPECT_EQ(count(db, u"select count(*) from KelEquivalenPro where CodigoInterno not in (select Codigo from Produtos)"_s), 0);
    // Both kinds of product exist, so the medicines filter has something to drop.
    EXPECT_GT(count(db, u"select count(*) from Produtos where Medicamento = 1"_s), 0);
    EXPECT_GT(count(db, u"select count(*) from Produtos where Medicamento = 0"_s), 0);
    // Product codes are unique: no code appears on two products.
    EXPECT_EQ(count(db, u"select count(*) from Produtos where Codigo in (select Codigo from Produtos group by Codigo "
                        u"having count(*) > 1)"_s), 0);
    // Movement types outside the export filter exist beside the ones it keeps.
    EXPECT_GT(count(db, u"select count(*) from TabTipoMov where not ((Modulo='FC' or Modulo='ST') and "
                        u"(AfectaSTK='S+' or AfectaSTK='S-'))"_s), 0);
    // The rows the filter keeps cover both modules, FC and ST.
    EXPECT_EQ(strings(db, u"select distinct Modulo from TabTipoMov where (Modulo='FC' or Modulo='ST') and "
                          u"(AfectaSTK='S+' or AfectaSTK='S-') order by Modulo"_s),
              (QStringList{u"FC"_s, u"ST"_s}));
    // Text compares like SQL Server's usual collation: case does not matter.
    EXPECT_EQ(count(db, u"select count(*) from TabGrupoPro where Codigo = 'msrm'"_s), 1);
}

TEST(DemoServer, Mestrano0002IsUnconfigured)
{
    test::FixtureServer fixture;
    db::SqliteFile sqlite(db::embedded::databaseFile(fixture.folder(), u"Mestrano0002"_s), true);
    ASSERT_TRUE(sqlite.isOpen());
    // The table and its name column exist even though the company is unconfigured.
    EXPECT_GE(sqlite.db().record(u"ParamGeral"_s).indexOf(u"NomeEmpresa"_s), 0);
    // ParamGeral has no row, which is why this company's name comes back empty in the listing
    // test.
    EXPECT_EQ(count(sqlite.db(), u"select count(*) from ParamGeral"_s), 0);
    // The fixture login exists as an ERP user here too, with the same case.
    EXPECT_EQ(strings(sqlite.db(), u"select Login from Utilizador where Login = ?"_s, {fixture.login()}),
              QStringList{fixture.login()});
}

// SQLite takes any text; SQL Server's varchar (n) of a Latin1 database takes
// n characters of the Windows code page. The T-SQL script must load there too.
TEST(DemoServer, EveryTextFitsSqlServerVarchar)
{
    test::FixtureServer fixture;
    // Matches declared types such as "varchar (40)" and captures the length 40. Case is ignored
    // and the match is anchored at the start, so other types are skipped.
    const QRegularExpression varchar(u"^varchar \\((\\d+)\\)"_s, QRegularExpression::CaseInsensitiveOption);
    for (const QString& database : {u"Mestrano0001"_s, u"Mestrano0002"_s, u"Mestrano0003"_s}) {
        db::SqliteFile sqlite(db::embedded::databaseFile(fixture.folder(), database), true);
        ASSERT_TRUE(sqlite.isOpen());
        for (const QString& table : strings(sqlite.db(), u"select name from sqlite_master where type = 'table' "
                                                         u"and name <> 'sqlite_sequence'"_s)) {
            QSqlQuery columns(sqlite.db());
            ASSERT_TRUE(columns.exec(u"pragma table_info([%1])"_s.arg(table)));
            while (columns.next()) {
                const QString column = columns.value(u"name"_s).toString();
                const QRegularExpressionMatch m = varchar.match(columns.value(u"type"_s).toString());
                // Only varchar columns have a length to check.
                if (!m.hasMatch())
                    continue;
                const int length = m.captured(1).toInt();
                // Every non-null value of the column is checked.
                for (const QString& value : strings(sqlite.db(), u"select [%1] from [%2] where [%1] is not null"_s
                                                                     .arg(column, table))) {
                    SCOPED_TRACE((database + u'.' + table + u'.' + column + u" = "_s + value).toStdString());
                    // The length in QString code units must not exceed the declared n, so a
                    // 41-character value in a varchar (40) fails.
                    EXPECT_LE(value.size(), length);
                    // Converting to code-page bytes and back must give the same text, so every
                    // character must exist in that code page.
                    EXPECT_EQ(codepage::toText(codepage::toBytes(value)), value);
                }
            }
        }
    }
}

TEST(DemoServer, OtherOptionsAndReplacingAServer)
{
    // Uses a fresh temp folder rather than the fixture, so the build options can be chosen.
    test::TempDir dir;
    const QString folder = dir.file(u"server"_s);
    demo::DemoOptions options;
    // The login and password contain quotes, a semicolon and a brace.
    options.login = u"o'brien"_s;
    options.password = u"pa;ss'}"_s;
    // Builds only ten products instead of the default count.
    options.products = 10;
    ASSERT_FALSE(demo::buildDemoServer(folder, options).isError());
    // The chosen login works, and the default one is refused with 18456.
    EXPECT_EQ(db::embedded::checkLogin(folder, options.login, options.password, u"Mestrano0001"_s).number, 0);
    EXPECT_EQ(db::embedded::checkLogin(folder, u"lumivart"_s, u"demo"_s, u"Mestrano0001"_s).number, 18456);
    {
        db::SqliteFile sqlite(db::embedded::databaseFile(folder, u"Mestrano0001"_s), true);
        EXPECT_EQ(count(sqlite.db(), u"select count(*) from Produtos"_s), 10);
        EXPECT_EQ(strings(sqlite.db(), u"select Login from Utilizador where Login = ?"_s, {options.login}),
                  QStringList{options.login});
    }

    // A folder that holds a server is refused unless it is to be replaced.
    const db::DbError refused = demo::buildDemoServer(folder);
    EXPECT_TRUE(refused.isError());
    // The refused build left the existing server as it was: the chosen login still works.
    EXPECT_EQ(db::embedded::checkLogin(folder, options.login, options.password, u"Mestrano0001"_s).number, 0);

    demo::DemoOptions replace;
    // Only replaceExisting is set, so everything else is default, which means the default login
    // and 3000 products.
    replace.replaceExisting = true;
    const db::DbError replaced = demo::buildDemoServer(folder, replace);
    ASSERT_FALSE(replaced.isError()) << replaced.description.toStdString();
    EXPECT_EQ(db::embedded::checkLogin(folder, u"lumivart"_s, u"demo"_s, u"Mestrano0001"_s).number, 0);
    // After replacement, the old login is refused.
    EXPECT_EQ(db::embedded::checkLogin(folder, options.login, options.password, u"Mestrano0001"_s).number, 18456);
    db::SqliteFile sqlite(db::embedded::databaseFile(folder, u"Mestrano0001"_s), true);
    EXPECT_EQ(count(sqlite.db(), u"select count(*) from Produtos"_s), 3000);
}

TEST(DemoServer, BuildIsDeterministic)
{
    test::TempDir dir;
    // Two independent builds go into separate folders.
    ASSERT_FALSE(demo::buildDemoServer(dir.file(u"a"_s)).isError());
    ASSERT_FALSE(demo::buildDemoServer(dir.file(u"b"_s)).isError());

    // Each database is dumped from both folders, and the dumps must match row for row.
    for (const QString& database : {u"Mestrano0001"_s, u"Mestrano0002"_s, u"Mestrano0003"_s, u"Arquivo2019"_s}) {
        SCOPED_TRACE(database.toStdString());
        const QStringList a = dump(db::embedded::databaseFile(dir.file(u"a"_s), database));
        const QStringList b = dump(db::embedded::databaseFile(dir.file(u"b"_s), database));
        EXPECT_EQ(a, b);
    }
}

} // namespace
