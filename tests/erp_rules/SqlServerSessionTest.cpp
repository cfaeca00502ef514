// What the row utilities leave on a SQL Server session, seen through the
// loopback listener: row counts must stay on, a table the catalogue does not
// describe is not taken for one with nothing to clean, a table copy commits
// in batches and keeps the rows before a refused one, a source read cut short
// is an error, and a Null text is Null while an unreadable one is not.
#include "erp_rules/MenuProgress.h"
#include "erp_rules/PelkErp.h"

#include "FixtureServer.h"
#include "FullWidthClients.h"
#include "NumericLocaleScope.h"
#include "RecordingBar.h"
#include "TdsListener.h"
#include "TdsTables.h"
#include "TimeBound.h"
#include "UnfinishedCharacters.h"
#include "platform/CodePage.h"
#include "platform/RecordingMessageSink.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using lv::test::RecordingBar;
using lv::test::TdsColumn;
using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;
using lv::test::TdsRow;

lv::db::ConnectionSpec onListener(const TdsListener& listener)
{
    return {lv::test::listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s, lv::db::Authentication::Sql, 15,
            15};
}

bool names(const TdsRequest& r, const QString& text)
{
    return r.statement.contains(text, Qt::CaseInsensitive);
}

// Copies a table of the listener's company into the embedded company: the
// error the copy raised, none when it answered True.
std::optional<lv::RaisedError> copyToEmbedded(lv::db::Connection& company, lv::db::Connection& embedded,
                                              const QString& table, const QString& order)
{
    RecordingBar bar;
    try {
        if (lv::PelkErp().Transfere_Tabelas(table, {order, {}}, company, embedded, bar))
            return std::nullopt;
        return lv::RaisedError(-1, u"the copy answered False"_s);
    } catch (const lv::RaisedError& e) {
        return e;
    }
}

// A row copy's answer: the new row's identity, an int, Null when no row was
// written (an INSTEAD OF trigger, say).
TdsResult newRowNumber(const QVariant& identity)
{
    return lv::test::typedResult({{u"NumRegistoRET"_s, TdsColumn::Type::Int}}, {{identity}});
}

TEST(SqlServerSession, AfterARowCopyUpdatesStillReportTheirRowsAndASavedKeyKeepsOneRow)
{
    // The listener keeps the rows of one per-user key as the server would.
    int keyRows = 0;
    TdsListener listener([](const TdsRequest& r) -> std::optional<TdsResult> {
        if (names(r, u"select * from [Artigos]"_s))
            return TdsResult{u"Codigo"_s, "A"};
        if (names(r, u"NumRegistoRET"_s))
            return newRowNumber(7);
        if (names(r, u"MDataSys"_s))
            return lv::test::typedResult({{u"MDataSys"_s, TdsColumn::Type::DateTime}},
                                         {{QDateTime(QDate(2026, 12, 15), QTime(10, 0))}});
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

// The menu's bar as the calls it was given, while it lives.
struct MenuBarCalls {
    MenuBarCalls()
    {
        lv::setMenuProgress({[this](bool show, qint32 count) { calls << u"prgMenu %1 %2"_s.arg(show).arg(count); },
                             [this] { calls << u"step"_s; }});
    }
    ~MenuBarCalls() { lv::setMenuProgress({}); }
    MenuBarCalls(const MenuBarCalls&) = delete;
    MenuBarCalls& operator=(const MenuBarCalls&) = delete;
    QStringList calls;
};

TEST(SqlServerSession, ARowCopyWithoutANewRowNumberIsAnErrorNotRowZero)
{
    TdsListener listener([](const TdsRequest& r) -> std::optional<TdsResult> {
        if (names(r, u"select * from [Artigos]"_s))
            return TdsResult{u"Codigo"_s, "A"};
        if (names(r, u"NumRegistoRET"_s))
            return newRowNumber(QVariant());
        return std::nullopt;
    });
    lv::db::Connection& main = gConnLocal();
    ASSERT_TRUE(main.open(onListener(listener), u"demo"_s)) << main.lastError().description.toStdString();
    lv::db::Connection* conn = &main;
    QString destination;
    try {
        const qint32 number = lv::PelkErp().ReplicaRegistoNormal(u"Artigos"_s, 1, {}, destination, conn);
        ADD_FAILURE() << "read as row " << number;
    } catch (const lv::RaisedError& e) {
        EXPECT_EQ(e.description(), u"Não foi possível ler o número do novo registo."_s);
    }
    main.close();
    listener.stop();
}

// The insert and the read of its number are one job: a number that cannot be
// read (a Null identity, an identity past int) undoes the insert before the
// error is raised, in the copy's own transaction or, inside the caller's, back
// to the copy's savepoint, so the caller's commit keeps the caller's own work
// and no copy.
TEST(SqlServerSession, ARowCopyWhoseNumberCannotBeReadIsUndoneBeforeItRaises)
{
    const lv::test::TdsRefusal overflow{8115, u"Arithmetic overflow error converting expression to data type int."_s};
    const struct {
        const char* what;
        bool callerTransaction;
        QVariant identity;
        bool overflows;
        QStringList sent;
    } cases[] = {
        {"Null, autocommit", false, QVariant(), false, {u"TM_BEGIN_XACT"_s, u"copy"_s, u"TM_ROLLBACK_XACT"_s}},
        {"past int, autocommit", false, QVariant(), true, {u"TM_BEGIN_XACT"_s, u"copy"_s, u"TM_ROLLBACK_XACT"_s}},
        {"read, autocommit", false, 7, false, {u"TM_BEGIN_XACT"_s, u"copy"_s, u"TM_COMMIT_XACT"_s}},
        {"Null, caller's transaction", true, QVariant(), false,
         {u"TM_BEGIN_XACT"_s, u"caller's insert"_s, u"SAVE TRANSACTION lv_job1"_s, u"copy"_s,
          u"ROLLBACK TRANSACTION lv_job1"_s, u"TM_COMMIT_XACT"_s}},
        {"past int, caller's transaction", true, QVariant(), true,
         {u"TM_BEGIN_XACT"_s, u"caller's insert"_s, u"SAVE TRANSACTION lv_job1"_s, u"copy"_s,
          u"ROLLBACK TRANSACTION lv_job1"_s, u"TM_COMMIT_XACT"_s}},
        {"read, caller's transaction", true, 7, false,
         {u"TM_BEGIN_XACT"_s, u"caller's insert"_s, u"SAVE TRANSACTION lv_job1"_s, u"copy"_s, u"TM_COMMIT_XACT"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (names(r, u"select * from [Artigos]"_s))
                return TdsResult{u"Codigo"_s, "A"};
            if (!names(r, u"NumRegistoRET"_s))
                return std::nullopt;
            if (!c.overflows)
                return newRowNumber(c.identity);
            // The cast fails once the column is described, in place of the row.
            TdsResult failed = lv::test::typedResult({{u"NumRegistoRET"_s, TdsColumn::Type::Int}}, {});
            failed.failsAfterRows = overflow;
            return failed;
        });
        listener.setRowCounts([](const TdsRequest& r) -> QList<quint64> {
            if (r.statement.startsWith(u"insert"_s, Qt::CaseInsensitive))
                return {1};
            return {};
        });
        lv::db::Connection company;
        ASSERT_TRUE(company.open(onListener(listener), u"demo"_s)) << company.lastError().description.toStdString();
        if (c.callerTransaction) {
            ASSERT_TRUE(company.beginTransaction());
            ASSERT_TRUE(company.execute(lv::db::Sql(u"insert into Registo (Nota) values (?)"_s), {u"antes"_s}));
        }
        lv::db::Connection* conn = &company;
        QString destination;
        try {
            EXPECT_EQ(lv::PelkErp().ReplicaRegistoNormal(u"Artigos"_s, 1, {}, destination, conn), 7);
            EXPECT_TRUE(c.identity.isValid()) << "no error raised";
        } catch (const lv::RaisedError& e) {
            EXPECT_FALSE(c.identity.isValid()) << e.description().toStdString();
            EXPECT_EQ(e.number(), c.overflows ? 8115 : -1) << e.description().toStdString();
        }
        EXPECT_EQ(company.inTransaction(), c.callerTransaction);
        if (c.callerTransaction) {
            EXPECT_TRUE(company.commit()) << company.lastError().description.toStdString();
        }
        company.close();
        listener.stop();
        QStringList sent;
        for (const TdsRequest& r : listener.requests()) {
            if (names(r, u"NumRegistoRET"_s))
                sent << u"copy"_s;
            else if (names(r, u"Registo (Nota)"_s))
                sent << u"caller's insert"_s;
            else if (r.statement.startsWith(u"TM_"_s) || r.statement.contains(u" TRANSACTION "_s))
                sent << r.statement;
        }
        EXPECT_EQ(sent.mid(sent.indexOf(u"TM_BEGIN_XACT"_s), c.sent.size()), c.sent);
    }
}

TEST(SqlServerSession, ATableTheCatalogueDoesNotDescribeIsAnErrorNotNothingToClean)
{
    MenuBarCalls bar;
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
    EXPECT_EQ(bar.calls, (QStringList{u"prgMenu 1 2"_s, u"prgMenu 0 0"_s}));
    company.close();
    listener.stop();
    bool cataloguedAsked = false;
    for (const TdsRequest& r : listener.requests())
        cataloguedAsked = cataloguedAsked || names(r, u"sp_columns"_s);
    EXPECT_TRUE(cataloguedAsked);
}

// sp_columns' answer for columns of these names and types, all nullable.
TdsResult catalogueOf(const QList<std::pair<QString, QString>>& columns)
{
    QList<TdsRow> rows;
    for (const auto& [name, type] : columns) {
        const bool numeric = type == u"numeric"_s;
        rows << TdsRow{name, type, numeric ? 18 : type == u"int"_s ? 10 : 20,
                       numeric || type == u"int"_s ? QVariant(0) : QVariant(), 1};
    }
    return lv::test::spColumnsAnswer(rows);
}

TdsResult rowCount(int rows)
{
    return lv::test::typedResult({{u"TotReg"_s, TdsColumn::Type::Int}}, {{rows}});
}

// The row numbers, a numeric(18,0) as on a real table, Null for a row without one.
TdsResult rowNumbers(const QList<QVariant>& numbers)
{
    QList<TdsRow> rows;
    for (const QVariant& n : numbers)
        rows << TdsRow{n};
    return lv::test::typedResult({{u"NumRegisto"_s, TdsColumn::Type::Numeric, 18, 0}}, rows);
}

QStringList updatesSent(const TdsListener& listener)
{
    QStringList updates;
    for (const TdsRequest& r : listener.requests()) {
        if (r.statement.startsWith(u"update"_s))
            updates << r.statement + u" <- "_s + r.values.join(u',');
    }
    return updates;
}

// Without a condition every row is cleaned, as on the embedded server: the
// rows whose row number is Null by the Null, the others by ranges of numbers.
TEST(SqlServerSession, NullCleaningCleansTheRowsWithoutARowNumberToo)
{
    TdsListener listener([](const TdsRequest& r) -> std::optional<TdsResult> {
        if (names(r, u"TotReg"_s))
            return rowCount(3);
        if (names(r, u"sp_columns"_s))
            return catalogueOf({{u"NumRegisto"_s, u"numeric"_s}, {u"Nome"_s, u"varchar"_s}});
        if (names(r, u"Select [NumRegisto] from [Fichas]"_s))
            return rowNumbers({QVariant(), 2, 3});
        return std::nullopt;
    });
    MenuBarCalls bar;
    lv::db::Connection company;
    ASSERT_TRUE(company.open(onListener(listener), u"demo"_s)) << company.lastError().description.toStdString();
    (void)lv::PelkErp().LimpaCamposNulos(company, u"Fichas"_s, 0);
    EXPECT_FALSE(company.lastError().isError()) << company.lastError().description.toStdString();
    company.close();
    listener.stop();
    EXPECT_EQ(updatesSent(listener),
              (QStringList{u"update [Fichas] set [Nome]=@P1 where [NumRegisto]>=@P2 and [NumRegisto]<=@P3 and [Nome] "
                           u"is null <- "_s,
                           u"update [Fichas] set [Nome]=@P1 where [NumRegisto] is null and [Nome] is null <- "_s}));
    EXPECT_EQ(bar.calls, (QStringList{u"prgMenu 1 3"_s, u"step"_s, u"step"_s, u"step"_s, u"prgMenu 0 0"_s}));
}

// A row without a number that the database refuses fails its rows' statement:
// they are cleaned again one at a time, each pinned by the table's key, so the
// refused row alone keeps its Null. A table without a key cannot pin a row:
// the refused column keeps its Nulls there, the next column is still cleaned.
TEST(SqlServerSession, RowsWithoutANumberThatOneRowRefusesAreCleanedOneAtATimeByTheTablesKey)
{
    using Type = TdsColumn::Type;
    const QString codigoByNull =
        u"update [Fichas] set [Codigo]=@P1 where [NumRegisto] is null and [Codigo] is null <- "_s;
    const QString byNull = u"update [Fichas] set [Nome]=@P1 where [NumRegisto] is null and [Nome] is null"_s;
    const QString qtdByNull = u"update [Fichas] set [Qtd]=@P1 where [NumRegisto] is null and [Qtd] is null"_s;
    const QString byKey =
        u"update [Fichas] set [Nome]=@P1 where [NumRegisto] is null and [Codigo]=@P2 and [Nome] is null"_s;
    const struct {
        const char* what;
        bool keyed;  // Codigo is the primary key
        QStringList updates;
    } cases[] = {
        {"a primary key", true,
         {codigoByNull, byNull + u" <- "_s, byKey + u" <- ,A"_s, byKey + u" <- ,B"_s, byKey + u" <- ,C"_s,
          qtdByNull + u" <- "_s}},
        {"no key", false, {codigoByNull, byNull + u" <- "_s, qtdByNull + u" <- "_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (names(r, u"TotReg"_s))
                return rowCount(3);
            if (names(r, u"sp_columns"_s))
                return catalogueOf({{u"Codigo"_s, u"varchar"_s},
                                    {u"NumRegisto"_s, u"numeric"_s},
                                    {u"Nome"_s, u"varchar"_s},
                                    {u"Qtd"_s, u"int"_s}});
            if (names(r, u"Select [NumRegisto] from [Fichas]"_s))
                return rowNumbers({QVariant(), QVariant(), QVariant()});
            if (names(r, u"sys.indexes"_s)) {
                QList<lv::test::TdsRow> keys;
                if (c.keyed)
                    keys << lv::test::TdsRow{u"Codigo"_s, 0, 1, false, 1};
                return lv::test::typedResult({{u"name"_s, Type::NVarchar},
                                              {u"Tipo"_s, Type::Int},
                                              {u"index_id"_s, Type::Int},
                                              {u"is_nullable"_s, Type::Bit},
                                              {u"key_ordinal"_s, Type::SmallInt}},
                                             keys);
            }
            if (r.statement.startsWith(u"select [Codigo] from [Fichas]"_s))
                return lv::test::typedResult({{u"Codigo"_s, Type::Varchar}}, {{u"A"_s}, {u"B"_s}, {u"C"_s}});
            return std::nullopt;
        });
        // A constraint refuses row B: the statement of all three fails.
        listener.setRefusal([&](const TdsRequest& r) -> std::optional<lv::test::TdsRefusal> {
            if (r.statement == byNull || (r.statement == byKey && r.values.value(1) == u"B"_s))
                return lv::test::TdsRefusal{547, u"The UPDATE statement conflicted with the CHECK constraint."_s};
            return std::nullopt;
        });
        lv::db::Connection company;
        ASSERT_TRUE(company.open(onListener(listener), u"demo"_s)) << company.lastError().description.toStdString();
        (void)lv::PelkErp().LimpaCamposNulos(company, u"Fichas"_s, 0);
        company.close();
        listener.stop();
        EXPECT_EQ(updatesSent(listener), c.updates);
        // The rows taken are kept.
        QStringList afterUpdates;
        bool updated = false;
        for (const TdsRequest& r : listener.requests()) {
            updated = updated || r.statement.startsWith(u"update"_s);
            if (updated && r.statement.startsWith(u"TM_"_s))
                afterUpdates << r.statement;
        }
        EXPECT_EQ(afterUpdates.value(0), u"TM_COMMIT_XACT"_s) << afterUpdates.join(u' ').toStdString();
    }
}

// The source is the embedded server, which can hold many rows; the
// destination is the listener. Rows "R1" ... "Rn" named "Nome 1" ... "Nome n".
class SqlServerTableCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            source.open({fixture.server(), u"Mestrano0001"_s, fixture.login(), lv::db::Authentication::Sql, 15, 15},
                        fixture.password()))
            << source.lastError().description.toStdString();
        for (const QString& s :
             {u"drop table if exists Artigos"_s, u"create table Artigos (NumRegisto integer primary key autoincrement, "
                                                 u"Codigo varchar (10), Nome varchar (20))"_s})
            ASSERT_TRUE(source.execute(lv::db::Sql(s, s))) << source.lastError().description.toStdString();
    }

    void fill(int rows)
    {
        const QString fill = u"insert into Artigos (Codigo, Nome) with recursive n(i) as (select 1 union all "
                             u"select i + 1 from n where i < ?) select 'R' || i, 'Nome ' || i from n"_s;
        ASSERT_TRUE(source.execute(lv::db::Sql(fill, fill), {rows})) << source.lastError().description.toStdString();
    }

    // The destination's table lists its row number first and its columns
    // in another order.
    static TdsListener destination()
    {
        return TdsListener([](const TdsRequest& r) -> std::optional<TdsResult> {
            if (names(r, u"select * from [Artigos]"_s))
                return TdsResult{u"NumRegisto"_s, "1", TdsResult::Kind::Varchar, {{u"Nome"_s, ""}, {u"Codigo"_s, ""}}};
            return std::nullopt;
        });
    }

    lv::test::FixtureServer fixture;
    lv::db::Connection source;
};

bool isInsert(const TdsRequest& r) { return r.statement.startsWith(u"insert into [Artigos]"_s); }

// The requests in short: a run of inserts becomes "<count> inserts",
// the transaction requests "begin", "commit" and "rollback"; the driver's
// unprepare requests (no statement) are left out.
QStringList outline(const QList<TdsRequest>& requests)
{
    QStringList out;
    int inserts = 0;
    const auto endRun = [&] {
        if (inserts > 0)
            out << u"%1 inserts"_s.arg(inserts);
        inserts = 0;
    };
    for (const TdsRequest& r : requests) {
        if (isInsert(r)) {
            ++inserts;
            continue;
        }
        if (r.statement.isEmpty())
            continue;
        endRun();
        if (r.statement == u"TM_BEGIN_XACT"_s)
            out << u"begin"_s;
        else if (r.statement == u"TM_COMMIT_XACT"_s)
            out << u"commit"_s;
        else if (r.statement == u"TM_ROLLBACK_XACT"_s)
            out << u"rollback"_s;
        else
            out << r.statement;
    }
    endRun();
    return out;
}

// The codes a server keeps of the inserts it was sent: at its transaction's
// commit, or at once outside a transaction. The refused insert is never
// kept; a refusal that ends the transaction drops the rows sent in it.
QStringList keptCodes(const QList<TdsRequest>& requests, const QString& refused, bool refusalEnds)
{
    QStringList kept;
    QStringList pending;
    bool open = false;
    for (const TdsRequest& r : requests) {
        if (r.statement == u"TM_BEGIN_XACT"_s) {
            open = true;
        } else if (r.statement == u"TM_COMMIT_XACT"_s || r.statement == u"TM_ROLLBACK_XACT"_s) {
            if (open && r.statement == u"TM_COMMIT_XACT"_s)
                kept += pending;
            pending.clear();
            open = false;
        } else if (isInsert(r) && r.values.value(1) == refused) {
            if (refusalEnds) {
                pending.clear();
                open = false;
            }
        } else if (isInsert(r)) {
            (open ? pending : kept) << r.values.value(1);
        }
    }
    return kept;
}

// Codes in short: a run "R1", "R2", ... "Rn" becomes "R1-Rn".
QStringList runs(const QStringList& codes)
{
    QStringList out;
    int first = 0;
    int last = 0;
    const auto endRun = [&] {
        if (first > 0)
            out << (first == last ? u"R%1"_s.arg(first) : u"R%1-R%2"_s.arg(first).arg(last));
        first = 0;
    };
    for (const QString& code : codes) {
        bool numbered = false;
        const int n = code.startsWith(u'R') ? code.mid(1).toInt(&numbered) : 0;
        if (numbered && first > 0 && n == last + 1) {
            last = n;
            continue;
        }
        endRun();
        if (numbered)
            first = last = n;
        else
            out << code;
    }
    endRun();
    return out;
}

TEST_F(SqlServerTableCopy, SendsEachRowsValuesAndCommitsEveryFiveThousandRows)
{
    // One more row than a batch holds.
    constexpr int kRows = 5001;
    fill(kRows);
    TdsListener listener = destination();
    lv::db::Connection company;
    ASSERT_TRUE(company.open(onListener(listener), u"demo"_s)) << company.lastError().description.toStdString();
    RecordingBar bar;
    EXPECT_TRUE(lv::PelkErp().Transfere_Tabelas(u"Artigos"_s, {u" order by NumRegisto"_s, {}}, source, company, bar));
    company.close();
    listener.stop();

    EXPECT_EQ(outline(listener.requests()),
              (QStringList{u"SET TEXTSIZE 2147483647"_s, u"select * from [Artigos] where 1=0"_s, u"begin"_s,
                           u"5000 inserts"_s, u"commit"_s,
                           u"rollback"_s, u"begin"_s, u"1 inserts"_s, u"commit"_s, u"rollback"_s}));
    QStringList sent;
    bool valuesMatch = true;
    for (const TdsRequest& r : listener.requests()) {
        if (!isInsert(r))
            continue;
        EXPECT_EQ(r.statement, u"insert into [Artigos] ([Nome],[Codigo]) values (@P1,@P2)"_s);
        sent << r.values.value(1);
        valuesMatch = valuesMatch && r.values.value(0) == u"Nome "_s + r.values.value(1).mid(1);
    }
    EXPECT_TRUE(valuesMatch);
    EXPECT_EQ(runs(sent), QStringList{u"R1-R5001"_s});
    EXPECT_EQ(runs(keptCodes(listener.requests(), {}, false)), QStringList{u"R1-R5001"_s});
    EXPECT_EQ(bar.maximum, kRows + 1);
    ASSERT_EQ(bar.values.size(), kRows + 2);
    EXPECT_EQ(bar.values.value(kRows), kRows);
    EXPECT_EQ(bar.values.last(), 0);
}

// As on the embedded server, a refused row ends the copy with the rows
// before it kept: the committed batch, and the rows of the refused row's
// batch, written again when the server ended that transaction itself.
TEST_F(SqlServerTableCopy, ARefusedRowOfTheSecondBatchEndsTheCopyAndTheRowsBeforeItStay)
{
    const struct {
        const char* what;
        int number;
        bool endsTransaction;
    } cases[] = {{"duplicate key, the transaction goes on", 2627, false},
                 {"deadlock victim, the transaction ended", 1205, true}};
    fill(5010);
    const QString refused = u"R5003"_s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsListener listener = destination();
        listener.setRefusal([&](const TdsRequest& r) -> std::optional<lv::test::TdsRefusal> {
            if (isInsert(r) && r.values.value(1) == refused)
                return lv::test::TdsRefusal{c.number, u"Recusado"_s, c.endsTransaction};
            return std::nullopt;
        });
        lv::db::Connection company;
        ASSERT_TRUE(company.open(onListener(listener), u"demo"_s)) << company.lastError().description.toStdString();
        RecordingBar bar;
        try {
            (void)lv::PelkErp().Transfere_Tabelas(u"Artigos"_s, {u" order by NumRegisto"_s, {}}, source, company, bar);
            ADD_FAILURE() << "the refusal did not reach the caller";
        } catch (const lv::RaisedError& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_TRUE(e.description().contains(u"Recusado"_s)) << e.what();
        }
        // The connection goes on in autocommit.
        EXPECT_TRUE(company.execute(lv::db::Sql(u"insert into [Artigos] ([Nome],[Codigo]) values (?,?)"_s),
                                    {u"depois"_s, u"depois"_s}))
            << company.lastError().description.toStdString();
        company.close();
        listener.stop();

        int largest = 0;
        for (const QString& step : outline(listener.requests())) {
            if (step.endsWith(u" inserts"_s))
                largest = std::max(largest, step.section(u' ', 0, 0).toInt());
        }
        EXPECT_EQ(largest, 5000);
        const QStringList kept = keptCodes(listener.requests(), refused, c.endsTransaction);
        EXPECT_EQ(runs(kept), (QStringList{u"R1-R5002"_s, u"depois"_s}))
            << outline(listener.requests()).join(u", "_s).toStdString();
    }
}

// The source is the listener; the destination is the embedded server. A read
// cut short must not pass for a copy.
TEST_F(SqlServerTableCopy, ASourceReadCutShortIsAnErrorNotTheEndOfTheRows)
{
    const struct {
        const char* what;
        TdsResult answer;
        QString error;
        int kept;  // the rows before the failure stay, as before a refused row
    } cases[] = {
        {"an error after three rows",
         TdsResult{u"Codigo"_s, "S1", TdsResult::Kind::Varchar, {{u"Nome"_s, "n"}}, false, {"S2", "S3"},
                   lv::test::TdsRefusal{8115, u"Arithmetic overflow error."_s}},
         u"Arithmetic overflow"_s, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(source.execute(lv::db::Sql(u"delete from Artigos"_s, u"delete from Artigos"_s)));
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (names(r, u"TotReg"_s))
                return TdsResult{u"TotReg"_s, "4"};
            if (names(r, u"select * from [Artigos]"_s))
                return c.answer;
            return std::nullopt;
        });
        lv::db::Connection company;
        ASSERT_TRUE(company.open(onListener(listener), u"demo"_s)) << company.lastError().description.toStdString();
        const std::optional<lv::RaisedError> failed =
            copyToEmbedded(company, source, u"Artigos"_s, u" order by NumRegisto"_s);
        ASSERT_TRUE(failed.has_value()) << "the copy was reported as done";
        EXPECT_TRUE(failed->description().contains(c.error)) << failed->what();
        company.close();
        listener.stop();
        lv::db::Recordset rs =
            source.select(lv::db::Sql(u"select count(*) from Artigos"_s, u"select count(*) from Artigos"_s));
        EXPECT_EQ(rs.value(0).toInt(), c.kept);
    }
}

// Long texts of the source are copied whole from one plain select, at any
// length: Qt's ODBC plugin read a varchar(max) past 255 bytes and a text past
// 64 KiB as no value.
TEST_F(SqlServerTableCopy, LongTextsOfTheSourceAreCopiedWhole)
{
    using Type = TdsColumn::Type;
    const struct {
        const char* what;
        Type type;
        QString text;
    } cases[] = {
        {"a varchar(max) of 300 bytes", Type::VarcharMax, lv::test::accentedText(300)},
        {"a text of 70,000 bytes", Type::Text, lv::test::accentedText(70000)},
        {"an nvarchar(max) of 5,000 characters", Type::NVarcharMax, lv::test::accentedText(5000)},
        {"an ntext of 70,000 characters", Type::NText, lv::test::accentedText(70000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& s :
             {u"drop table if exists Notas"_s, u"create table Notas (Codigo varchar (10), Texto text)"_s})
            ASSERT_TRUE(source.execute(lv::db::Sql(s, s))) << source.lastError().description.toStdString();
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (names(r, u"from [Notas]"_s) && !names(r, u"TotReg"_s))
                return lv::test::typedResult({{u"Texto"_s, c.type}, {u"Codigo"_s, Type::Varchar}},
                                             {{c.text, u"C1"_s}, {u"curto"_s, u"C2"_s}});
            return std::nullopt;
        });
        lv::db::Connection company;
        ASSERT_TRUE(company.open(onListener(listener), u"demo"_s)) << company.lastError().description.toStdString();
        const std::optional<lv::RaisedError> failed =
            copyToEmbedded(company, source, u"Notas"_s, u" order by Codigo"_s);
        EXPECT_FALSE(failed.has_value()) << failed->what();
        company.close();
        listener.stop();
        QStringList selects;
        for (const TdsRequest& r : listener.requests()) {
            if ((names(r, u"from [Notas]"_s) && !names(r, u"TotReg"_s)) || lv::test::asksForColumns(r))
                selects << r.statement;
        }
        EXPECT_EQ(selects, QStringList{u"select * from [Notas]  order by Codigo"_s});

        lv::db::Recordset rs = source.select(lv::db::Sql(u"select Texto, Codigo from Notas order by rowid"_s,
                                                         u"select Texto, Codigo from Notas order by rowid"_s));
        ASSERT_FALSE(rs.eof());
        EXPECT_TRUE(rs.value(0).toString() == c.text)
            << "a value of " << rs.value(0).toString().size() << " characters";
        EXPECT_EQ(rs.value(1).toString(), u"C1"_s);
        ASSERT_TRUE(rs.moveNext());
        EXPECT_EQ(rs.value(0).toString(), u"curto"_s);
        EXPECT_FALSE(rs.moveNext());
    }
}

// A value of the source that ends in an unfinished character is copied as
// read, what is no character in an N value as U+FFFD; one the driver cannot
// convert stops the copy with the program's words, and the source's
// connection goes on. The driver said "more" at every call for such a value,
// and the copy never answered.
TEST_F(SqlServerTableCopy, AValueEndingInAnUnfinishedCharacterIsCopiedAsReadOrStopsTheCopy)
{
    using Type = TdsColumn::Type;
    for (const lv::test::CharacterCell& c : lv::test::unfinishedCharacterCells()) {
        SCOPED_TRACE(c.what);
        const lv::test::TimeBound bound(c.what);
        for (const QString& s :
             {u"drop table if exists Notas"_s, u"create table Notas (Codigo varchar (10), Texto text)"_s})
            ASSERT_TRUE(source.execute(lv::db::Sql(s, s))) << source.lastError().description.toStdString();
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (names(r, u"TotReg"_s))
                return rowCount(2);
            if (names(r, u"from [Notas]"_s))
                return lv::test::typedResult({{.name = u"Codigo"_s, .type = Type::Varchar, .width = 10}, c.column},
                                             {{u"C1"_s, u"c"_s}, {u"C2"_s, c.sent}});
            if (names(r, u"from Guarda"_s))
                return lv::test::typedResult({{.name = u"Codigo"_s, .type = Type::Varchar, .width = 10}},
                                             {{u"G1"_s}});
            return std::nullopt;
        });
        lv::db::Connection company;
        ASSERT_TRUE(company.open(onListener(listener), u"demo"_s)) << company.lastError().description.toStdString();
        const std::optional<lv::RaisedError> failed =
            copyToEmbedded(company, source, u"Notas"_s, u" order by Codigo"_s);
        EXPECT_EQ(failed.has_value(), !c.read.has_value())
            << (failed ? failed->what() : "the copy was reported as done");
        if (failed && !c.read) {
            EXPECT_EQ(failed->description(), u"O valor da coluna Texto não pôde ser lido."_s);
        }
        lv::db::Recordset next = company.select(lv::db::Sql(u"select Codigo from Guarda"_s));
        ASSERT_FALSE(next.eof()) << next.error().description.toStdString();
        EXPECT_EQ(next.text(u"Codigo"_s), u"G1"_s);
        next.close();
        company.close();
        listener.stop();

        const QString read = u"select Codigo, Texto from Notas order by Codigo"_s;
        lv::db::Recordset rs = source.select(lv::db::Sql(read, read));
        ASSERT_FALSE(rs.eof()) << "the row before it did not arrive";
        EXPECT_EQ(rs.text(u"Texto"_s), u"c"_s);
        const bool second = rs.moveNext();
        EXPECT_EQ(second, c.read.has_value());
        if (second && c.read) {
            EXPECT_EQ(rs.text(u"Codigo"_s), u"C2"_s);
            EXPECT_TRUE(lv::test::sameText(rs.text(u"Texto"_s), *c.read));
        }
    }
}

// A SQL Server client whose character columns are filled to their widths
// with accented or non-Latin-1 letters arrives whole in the embedded company,
// beside the guards and a row of Nulls. The driver read such a value as no
// value, and the copy stopped at that row ("O valor da coluna ... não pôde
// ser lido.").
TEST_F(SqlServerTableCopy, ColumnsFilledToTheirWidthsArriveWhole)
{
    const lv::test::ClientTable table = lv::test::fullWidthClients();
    for (const QString& s : {u"drop table if exists Clientes"_s, table.creation()})
        ASSERT_TRUE(source.execute(lv::db::Sql(s, s))) << source.lastError().description.toStdString();
    TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
        if (lv::test::asksForColumns(r))
            return lv::test::catalogueAnswer(table.columns);
        if (names(r, u"TotReg"_s))
            return rowCount(int(table.rows.size()));
        if (names(r, u"from [Clientes]"_s))
            return lv::test::rowsAnswer(r, table.columns, table.rows);
        return std::nullopt;
    });
    lv::db::Connection company;
    ASSERT_TRUE(company.open(onListener(listener), u"demo"_s)) << company.lastError().description.toStdString();
    RecordingBar bar;
    try {
        EXPECT_TRUE(lv::PelkErp().Transfere_Tabelas(u"Clientes"_s, {u" order by Codigo"_s, {}}, company, source, bar));
    } catch (const lv::RaisedError& e) {
        ADD_FAILURE() << e.what();
    }
    company.close();
    listener.stop();

    const QString read = u"select * from Clientes order by Codigo"_s;
    lv::db::Recordset rs = source.select(lv::db::Sql(read, read));
    for (const TdsRow& row : table.rows) {
        SCOPED_TRACE(row.value(0).toString().toStdString());
        ASSERT_FALSE(rs.eof()) << "the row did not arrive";
        for (qsizetype i = 0; i < table.columns.size(); ++i) {
            const QString& name = table.columns.at(i).name;
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(rs.isNull(name), !row.at(i).isValid());
            EXPECT_TRUE(lv::test::sameText(rs.text(name), row.at(i).toString()));
        }
        rs.moveNext();
    }
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
}

// A whole decimal reaches a whole-number column exactly: as a 64-bit integer
// where it fits, or as its text without its fraction of zeros; a double lost
// every whole value past 2^53 (9007199254740993 arrived as ...992). A decimal
// with a real fraction still goes as a number (SQL Server converts no text
// with a fraction to an int), and into a decimal column as its exact text.
TEST_F(SqlServerTableCopy, DecimalsThatAreWholeReachWholeNumberColumnsExactly)
{
    using Type = TdsColumn::Type;
    const struct {
        TdsColumn from;
        QString value;
        Type into;          // a SQL Server destination's column
        QVariant sent;      // what is bound to it
        QString embedded;   // the embedded destination's column, when there is one
        QString stored;     // and what it holds: value and type
    } columns[] = {
        {{u"Qtd"_s, Type::Numeric, 9, 2}, u"12.00"_s, Type::Int, qint64(12), u"int"_s, u"12|integer"_s},
        {{u"Grande"_s, Type::Numeric, 19, 0}, u"9007199254740993"_s, Type::BigInt, qint64(9007199254740993),
         u"int"_s, u"9007199254740993|integer"_s},
        {{u"Negativo"_s, Type::Decimal, 20, 4}, u"-9007199254740993.0000"_s, Type::BigInt,
         qint64(-9007199254740993), u"int"_s, u"-9007199254740993|integer"_s},
        {{u"Saldo"_s, Type::Money}, u"-3.0000"_s, Type::Int, qint64(-3), u"int"_s, u"-3|integer"_s},
        {{u"Enorme"_s, Type::Numeric, 22, 2}, u"99999999999999999999.00"_s, Type::BigInt,
         u"99999999999999999999"_s, {}, {}},
        {{u"Meio"_s, Type::Numeric, 9, 2}, u"12.50"_s, Type::Int, 12.5, u"int"_s, u"12.5|real"_s},
        {{u"Preco"_s, Type::Numeric, 9, 2}, u"-12.50"_s, Type::Numeric, u"-12.50"_s, u"numeric (9,2)"_s,
         u"-12.5|real"_s},
    };
    QList<TdsColumn> decimals;
    QList<TdsColumn> wholes;
    TdsRow row;
    QVariantList sent;
    QStringList embedded;
    QStringList read;
    QStringList stored;
    for (const auto& c : columns) {
        decimals << c.from;
        row << c.value;
        wholes << TdsColumn{c.from.name, c.into, 9, 2};
        sent << c.sent;
        if (!c.embedded.isEmpty()) {
            embedded << c.from.name + u' ' + c.embedded;
            read << c.from.name + u", typeof("_s + c.from.name + u')';
            stored << c.stored;
        }
    }
    TdsListener from([&](const TdsRequest& r) -> std::optional<TdsResult> {
        if (names(r, u"from [Stock]"_s) && !names(r, u"TotReg"_s))
            return lv::test::typedResult(decimals, {row});
        return std::nullopt;
    });
    TdsListener to([&](const TdsRequest& r) -> std::optional<TdsResult> {
        if (names(r, u"select * from [Stock]"_s))
            return lv::test::typedResult(wholes, {});
        return std::nullopt;
    });
    for (const QString& s :
         {u"drop table if exists Stock"_s, u"create table Stock ("_s + embedded.join(u", "_s) + u')'})
        ASSERT_TRUE(source.execute(lv::db::Sql(s, s))) << source.lastError().description.toStdString();
    lv::db::Connection company;
    ASSERT_TRUE(company.open(onListener(from), u"demo"_s)) << company.lastError().description.toStdString();
    lv::db::Connection other;
    ASSERT_TRUE(other.open(onListener(to), u"demo"_s)) << other.lastError().description.toStdString();
    RecordingBar bar;
    try {
        EXPECT_TRUE(lv::PelkErp().Transfere_Tabelas(u"Stock"_s, {}, company, other, bar));
        EXPECT_TRUE(lv::PelkErp().Transfere_Tabelas(u"Stock"_s, {}, company, source, bar));
    } catch (const lv::RaisedError& e) {
        ADD_FAILURE() << e.what();
    }
    company.close();
    other.close();
    from.stop();
    to.stop();

    const auto typed = [](const QVariant& v) { return QString::fromLatin1(v.typeName()) + u':' + v.toString(); };
    QList<QVariantList> inserts;
    for (const TdsRequest& r : to.requests()) {
        if (r.statement.startsWith(u"insert into [Stock]"_s))
            inserts << r.bound;
    }
    ASSERT_EQ(inserts.size(), 1);
    for (qsizetype i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(decimals.at(i).name.toStdString());
        EXPECT_EQ(typed(inserts.first().value(i)), typed(sent.at(i)));
    }

    const QString select = u"select "_s + read.join(u", "_s) + u" from Stock"_s;
    lv::db::Recordset rs = source.select(lv::db::Sql(select, select));
    ASSERT_FALSE(rs.eof()) << rs.error().description.toStdString();
    for (qsizetype i = 0; i < stored.size(); ++i)
        EXPECT_EQ(rs.text(int(2 * i)) + u'|' + rs.text(int(2 * i + 1)), stored.at(i));
}

// A whole decimal past 64 bits is refused by a whole-number column of the
// embedded server with SQL Server's overflow error, as SQL Server refuses it:
// nothing of its row is kept, the rows before it are. SQLite kept such digits
// in an int or bigint column as a float (9223372036854775808 as
// 9.2233720368547758e18) and the copy answered True. Qt's driver gives a
// bigint column as a text column; SQLite gives it integer affinity as an int.
TEST_F(SqlServerTableCopy, WholeDecimalsPast64BitsAreRefusedByEmbeddedWholeNumberColumns)
{
    using Type = TdsColumn::Type;
    const TdsColumn whole{u"Qtd"_s, Type::Numeric, 20, 0};
    const struct {
        TdsColumn from;
        QString value;
        QString stored;  // what the column keeps; empty when the row is refused
    } cases[] = {
        {whole, u"9223372036854775808"_s, {}},
        {whole, u"99999999999999999999"_s, {}},
        {whole, u"-9223372036854775809"_s, {}},
        {whole, u"9223372036854775807"_s, u"9223372036854775807"_s},
        {whole, u"-9223372036854775808"_s, u"-9223372036854775808"_s},
        {{u"Qtd"_s, Type::Numeric, 9, 2}, u"12.00"_s, u"12"_s},
    };
    for (const QString& into : {u"int"_s, u"bigint"_s}) {
        for (const auto& c : cases) {
            SCOPED_TRACE((into + u" column, "_s + c.value).toStdString());
            for (const QString& s :
                 {u"drop table if exists Stock"_s, u"create table Stock (Codigo varchar (10), Qtd "_s + into + u')'})
                ASSERT_TRUE(source.execute(lv::db::Sql(s, s))) << source.lastError().description.toStdString();
            TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
                if (names(r, u"from [Stock]"_s) && !names(r, u"TotReg"_s))
                    return lv::test::typedResult({{.name = u"Codigo"_s, .type = Type::Varchar, .width = 10}, c.from},
                                                 {{u"A"_s, u"1"_s}, {u"B"_s, c.value}, {u"C"_s, u"2"_s}});
                return std::nullopt;
            });
            lv::db::Connection company;
            ASSERT_TRUE(company.open(onListener(listener), u"demo"_s))
                << company.lastError().description.toStdString();
            const std::optional<lv::RaisedError> failed =
                copyToEmbedded(company, source, u"Stock"_s, u" order by Codigo"_s);
            company.close();
            listener.stop();

            QStringList expected{u"A|1|integer"_s};
            if (c.stored.isEmpty()) {
                EXPECT_TRUE(failed.has_value()) << "the copy was reported as done";
                if (failed) {
                    EXPECT_EQ(failed->number(), 8115);
                    EXPECT_EQ(failed->description(),
                              u"Arithmetic overflow error converting numeric to data type "_s + into + u'.');
                }
            } else {
                EXPECT_FALSE(failed.has_value()) << failed->what();
                expected << u"B|"_s + c.stored + u"|integer"_s << u"C|2|integer"_s;
            }
            const QString read = u"select Codigo, Qtd, typeof(Qtd) from Stock order by Codigo"_s;
            QStringList stored;
            for (lv::db::Recordset rs = source.select(lv::db::Sql(read, read)); !rs.eof(); rs.moveNext())
                stored << rs.text(0) + u'|' + rs.text(1) + u'|' + rs.text(2);
            EXPECT_EQ(stored, expected);
        }
    }
}

// A Null read carries no type of its own: it goes in as a Null of the
// destination column's type, as SQL Server refuses a text Null for a binary
// column (257, no implicit conversion). The destination's columns come in
// another order than the source's.
TEST_F(SqlServerTableCopy, NullsGoInAsNullsOfTheDestinationColumnsTypes)
{
    using Type = TdsColumn::Type;
    for (const QString& s : {u"drop table if exists Fotos"_s,
                             u"create table Fotos (Codigo varchar (10), Qtd int, Data datetime, Foto image)"_s,
                             u"insert into Fotos (Codigo) values ('F1')"_s})
        ASSERT_TRUE(source.execute(lv::db::Sql(s, s))) << source.lastError().description.toStdString();
    const QList<TdsColumn> columns{{u"NumRegisto"_s, Type::Numeric, 18, 0},
                                   {u"Foto"_s, Type::Image},
                                   {u"Codigo"_s, Type::Varchar},
                                   {u"Qtd"_s, Type::Int},
                                   {u"Data"_s, Type::DateTime}};
    const auto isInsert = [](const TdsRequest& r) { return r.statement.startsWith(u"insert into [Fotos]"_s); };
    // The declared type of each parameter, without its size.
    const auto declared = [](const TdsRequest& r) {
        QStringList types;
        static const QRegularExpression each(u"@P\\d+ (\\w+)"_s);
        for (const QRegularExpressionMatch& m : each.globalMatch(r.parameters))
            types << m.captured(1).toLower();
        return types;
    };
    TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
        if (names(r, u"select * from [Fotos]"_s))
            return lv::test::typedResult(columns, {});
        return std::nullopt;
    });
    listener.setRefusal([&](const TdsRequest& r) -> std::optional<lv::test::TdsRefusal> {
        if (isInsert(r) && declared(r).value(0) == u"varchar"_s)
            return lv::test::TdsRefusal{257, u"Implicit conversion from data type varchar to image is not allowed."_s};
        return std::nullopt;
    });
    lv::db::Connection company;
    ASSERT_TRUE(company.open(onListener(listener), u"demo"_s)) << company.lastError().description.toStdString();
    RecordingBar bar;
    try {
        EXPECT_TRUE(lv::PelkErp().Transfere_Tabelas(u"Fotos"_s, {}, source, company, bar));
    } catch (const lv::RaisedError& e) {
        ADD_FAILURE() << e.what();
    }
    company.close();
    listener.stop();
    QList<QStringList> inserts;
    for (const TdsRequest& r : listener.requests()) {
        if (isInsert(r))
            inserts << declared(r);
    }
    ASSERT_EQ(inserts.size(), 1);
    EXPECT_EQ(inserts.first(), (QStringList{u"varbinary"_s, u"varchar"_s, u"int"_s, u"datetime2"_s}));
}

// The decimals of a SQL Server table arrive as stored under any numeric
// locale of the C library (under pt_PT the driver cut their fractions and the
// copy kept the cut values): into SQL Server digit for digit, as texts the
// server converts; into the embedded server as its numbers. A real keeps its
// value, never the text "2,25".
TEST_F(SqlServerTableCopy, DecimalsArriveAsStoredUnderAnyNumericLocale)
{
    using Type = TdsColumn::Type;
    const QList<TdsColumn> columns{{u"NumRegisto"_s, Type::Numeric, 18, 0}, {u"Preco"_s, Type::Numeric, 9, 2},
                                   {u"Custo"_s, Type::Decimal, 18, 4},     {u"Valor"_s, Type::Money},
                                   {u"Troco"_s, Type::SmallMoney},         {u"Taxa"_s, Type::Real}};
    const QList<TdsRow> rows{{1, u"-12.50"_s, u"98765432109876.5432"_s, u"922337203685477.5807"_s, u"0.125"_s, 2.25},
                             {2, u"0.13"_s, u"0.0001"_s, u"-1.5"_s, u"-3"_s, QVariant()}};
    const auto isInsert = [](const TdsRequest& r) { return r.statement.startsWith(u"insert into [Precos]"_s); };
    for (const char* locale : lv::test::kNumericLocales) {
        SCOPED_TRACE(locale);
        const lv::test::NumericLocaleScope scope(locale);
        ASSERT_TRUE(scope.ok()) << locale << " is not installed (scripts/deps lv_install_locales generates it)";
        for (const QString& s : {u"drop table if exists Precos"_s,
                                 u"create table Precos (NumRegisto integer primary key autoincrement, "
                                 u"Preco numeric (9,2), Custo decimal (18,4), Valor money, Troco smallmoney, "
                                 u"Taxa real)"_s})
            ASSERT_TRUE(source.execute(lv::db::Sql(s, s))) << source.lastError().description.toStdString();
        TdsListener from([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (lv::test::asksForColumns(r))
                return lv::test::catalogueAnswer(columns);
            if (names(r, u"from [Precos]"_s) && !names(r, u"TotReg"_s))
                return lv::test::typedResult(columns, rows);
            return std::nullopt;
        });
        TdsListener to([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (names(r, u"select * from [Precos]"_s))
                return lv::test::typedResult(columns, {});
            return std::nullopt;
        });
        lv::db::Connection company;
        ASSERT_TRUE(company.open(onListener(from), u"demo"_s)) << company.lastError().description.toStdString();
        lv::db::Connection other;
        ASSERT_TRUE(other.open(onListener(to), u"demo"_s)) << other.lastError().description.toStdString();
        RecordingBar bar;
        try {
            EXPECT_TRUE(lv::PelkErp().Transfere_Tabelas(u"Precos"_s, {}, company, source, bar));
            EXPECT_TRUE(lv::PelkErp().Transfere_Tabelas(u"Precos"_s, {}, company, other, bar));
        } catch (const lv::RaisedError& e) {
            ADD_FAILURE() << e.what();
        }
        company.close();
        other.close();
        from.stop();
        to.stop();

        QList<QStringList> sent;
        for (const TdsRequest& r : to.requests()) {
            if (isInsert(r))
                sent << r.values;
        }
        EXPECT_EQ(sent, (QList<QStringList>{
                            {u"-12.50"_s, u"98765432109876.5432"_s, u"922337203685477.5807"_s, u"0.1250"_s, u"2.25"_s},
                            {u"0.13"_s, u"0.0001"_s, u"-1.5000"_s, u"-3.0000"_s}}));
        const QString read = u"select Preco, Custo, Valor, Troco, Taxa, typeof(Taxa) from Precos order by NumRegisto"_s;
        lv::db::Recordset rs = source.select(lv::db::Sql(read, read));
        QStringList stored;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << (rs.isNull(rs.fieldName(i)) ? u"<null>"_s : rs.text(i));
            stored << row.join(u'|');
        }
        EXPECT_EQ(stored, (QStringList{u"-12.5|98765432109876.55|922337203685477.6|0.125|2.25|real"_s,
                                       u"0.13|1e-04|-1.5|-3|<null>|null"_s}));
    }
}

// A Null varchar is Null; a long text, which Qt's ODBC plugin read as no
// value, comes whole.
TEST(SqlServerNulls, ANullTextIsNullAndALongOneIsReadWhole)
{
    const QByteArray list = QByteArray("P1\xa3") + QByteArray(300, 'x') + "\xa3";
    const struct {
        const char* what;
        TdsResult answer;
        bool blocked;
        QVariant substituted;  // IsNulo of the read value and "-"
    } cases[] = {
        {"Null", TdsResult{u"BloqProduto"_s, {}, TdsResult::Kind::Varchar, {}, true}, false, QVariant(u"-"_s)},
        {"a list", TdsResult{u"BloqProduto"_s, "P1\xa3"}, true, QVariant(u"P1£"_s)},
        {"a long list", TdsResult{u"BloqProduto"_s, list, TdsResult::Kind::VarcharMax}, true,
         QVariant(lv::codepage::toText(list))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (names(r, u"BloqProduto"_s))
                return c.answer;
            return std::nullopt;
        });
        lv::db::Connection& main = gConnLocal();
        ASSERT_TRUE(main.open(onListener(listener), u"demo"_s)) << main.lastError().description.toStdString();
        QString user = u"U1"_s;
        EXPECT_EQ(lv::PelkErp().VerBloqueioUtilproduto(u"P1"_s, user), c.blocked);
        {
            lv::db::Recordset rs =
                main.select(lv::db::Sql(u"Select BloqProduto from utilconfgeral"_s, u"Select BloqProduto from utilconfgeral"_s));
            ASSERT_FALSE(rs.eof()) << rs.error().description.toStdString();
            EXPECT_EQ(gQDiv().IsNulo(rs.value(u"BloqProduto"_s), u"-"_s), c.substituted);
        }
        main.close();
        listener.stop();
    }
}

// A long note and a long user value, which Qt's ODBC plugin read as no value,
// reach their readers whole: the note beside its table's label, the value
// instead of the default.
TEST(SqlServerNulls, ALongNoteOrUserValueIsReadWhole)
{
    const QByteArray longText = lv::codepage::toBytes(lv::test::accentedText(1000));
    TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
        if (names(r, u"from [Produtos]"_s))
            return TdsResult{u"Situacao"_s, "B"};
        if (names(r, u"from TabSituacao"_s))
            return TdsResult{u"NotaBloqueio"_s,
                             longText,
                             TdsResult::Kind::VarcharMax,
                             {{u"codigo"_s, "B"}, {u"Movimenta"_s, "0"}, {u"Descricao"_s, "Bloqueado"}}};
        if (names(r, u"from UtilConfig_Div"_s))
            return TdsResult{u"Conteudo"_s, longText, TdsResult::Kind::VarcharMax, {{u"TipoConteudo"_s, "String"}}};
        return std::nullopt;
    });
    lv::db::Connection& main = gConnLocal();
    ASSERT_TRUE(main.open(onListener(listener), u"demo"_s)) << main.lastError().description.toStdString();
    const lv::PelkErp pelk;
    {
        lv::ScopedRecordingMessageSink sink;
        QString column;
        EXPECT_FALSE(pelk.Situacao_bln(u"Produtos"_s, column, {}, true));
        ASSERT_EQ(sink.count(), 1);
        EXPECT_TRUE(sink.last().text.contains(lv::test::accentedText(1000))) << sink.last().text.size();
        EXPECT_TRUE(sink.last().text.startsWith(u"Situação -> B-Bloqueado"_s));
    }
    try {
        EXPECT_TRUE(pelk.UtilConfig_Div_Retorna_var(u"U1"_s, u"frmX"_s, u"Chave"_s, u"omissão"_s).toString()
                    == lv::test::accentedText(1000));
    } catch (const lv::RaisedError& e) {
        ADD_FAILURE() << e.what();
    }
    main.close();
    listener.stop();
}

} // namespace
