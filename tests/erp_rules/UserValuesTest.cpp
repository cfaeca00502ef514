#include "DbUtilitiesTestSupport.h"

#include "erp_rules/MenuProgress.h"
#include "erp_rules/PelkErp.h"
#include "pelk/Pelk.h"
#include "platform/db/SqliteFile.h"
#include "toolkit/Money.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace lv::test {
namespace {

class UserValues : public DbUtilitiesTest {
protected:
    void SetUp() override
    {
        DbUtilitiesTest::SetUp();
        run(u"create table UtilConfig_Div (NumRegisto integer primary key autoincrement, Utilizador varchar (10), "
            u"NomeForm varchar (50), Chave varchar (50), Conteudo varchar (255), TipoConteudo varchar (20), "
            u"DataSys datetime)"_s);
    }

    QStringList stored()
    {
        return rows(u"select Utilizador, NomeForm, Chave, Conteudo, TipoConteudo from UtilConfig_Div "
                    u"order by NumRegisto"_s);
    }
};

TEST_F(UserValues, EachKindIsStoredWithItsTypeAndReadBackAsThatType)
{
    const struct {
        const char* what;
        QVariant value;
        QString text;
        QString type;
        QVariant readBack;
    } cases[] = {
        {"money", QVariant::fromValue(*Money::parse(u"1234.5"_s)), u"1234.5"_s, u"Currency"_s,
         QVariant::fromValue(*Money::parse(u"1234.5"_s))},
        {"negative money", QVariant::fromValue(*Money::parse(u"-0.0001"_s)), u"-0.0001"_s, u"Currency"_s,
         QVariant::fromValue(*Money::parse(u"-0.0001"_s))},
        {"32-bit whole number", QVariant(qint32(-70000)), u"-70000"_s, u"Long"_s, QVariant(qint32(-70000))},
        {"16-bit whole number", QVariant::fromValue(qint16(12)), u"12"_s, u"Integer"_s, QVariant::fromValue(qint16(12))},
        {"single", QVariant(1.5f), u"1.5"_s, u"Single"_s, QVariant(1.5f)},
        {"double", QVariant(0.1), u"0.1"_s, u"Double"_s, QVariant(0.1)},
        {"true", QVariant(true), u"True"_s, u"Boolean"_s, QVariant(true)},
        {"false", QVariant(false), u"False"_s, u"Boolean"_s, QVariant(false)},
        {"text", QVariant(u"Olá, 'mundo'"_s), u"Olá, 'mundo'"_s, u"String"_s, QVariant(u"Olá, 'mundo'"_s)},
        {"empty text", QVariant(QString()), QString(), u"String"_s, QVariant(QString())},
        {"date", QVariant(QDate(2026, 3, 7)), u"2026-03-07"_s, u"String"_s, QVariant(u"2026-03-07"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(u"delete from UtilConfig_Div"_s);
        ASSERT_TRUE(gPelk().UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"Chave"_s, c.value));
        EXPECT_EQ(stored(), QStringList{u"U1|frmX|Chave|"_s + c.text + u'|' + c.type});
        const QVariant back = gPelk().UtilConfig_Div_Retorna_var(u"U1"_s, u"frmX"_s, u"Chave"_s);
        EXPECT_EQ(back.metaType(), c.readBack.metaType());
        EXPECT_EQ(back, c.readBack);
    }
}

TEST_F(UserValues, ASecondSaveReplacesTheFirstAndRenewsItsDate)
{
    ASSERT_TRUE(gPelk().UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"Largura"_s, QVariant(qint32(10))));
    ASSERT_TRUE(gPelk().UtilConfig_Div_Guarda_bln(u"U2"_s, u"frmX"_s, u"Largura"_s, QVariant(qint32(20))));
    run(u"update UtilConfig_Div set DataSys='2000-01-01T00:00:00'"_s);
    ASSERT_TRUE(gPelk().UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"Largura"_s, QVariant(u"largo"_s)));
    EXPECT_EQ(stored(), (QStringList{u"U1|frmX|Largura|largo|String"_s, u"U2|frmX|Largura|20|Long"_s}));
    const QVariantList dates = column(u"select DataSys from UtilConfig_Div order by NumRegisto"_s);
    EXPECT_GT(QDateTime::fromString(dates.value(0).toString(), Qt::ISODateWithMs).date().year(), 2000);
    EXPECT_TRUE(dates.value(1).toString().startsWith(u"2000"_s));
}

TEST_F(UserValues, DefaultsAndFailures)
{
    ASSERT_TRUE(gPelk().UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"Branco"_s, QVariant(u"   "_s)));
    ASSERT_TRUE(gPelk().UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"Zero"_s, QVariant(qint32(0))));
    const struct {
        const char* what;
        QString key;
        QVariant fallback;
        QVariant expected;
    } cases[] = {
        {"no row, no default", u"Nada"_s, {}, QString()},
        {"no row, a default", u"Nada"_s, 7, 7},
        {"a blank text takes the default", u"Branco"_s, u"d"_s, u"d"_s},
        {"a blank text without one", u"Branco"_s, {}, u"   "_s},
        {"a stored 0 is a value", u"Zero"_s, 5, qint32(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(gPelk().UtilConfig_Div_Retorna_var(u"U1"_s, u"frmX"_s, c.key, c.fallback), c.expected);
    }

    // A Null has no text form: nothing is saved.
    EXPECT_FALSE(gPelk().UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"Nulo"_s, QVariant()));
    EXPECT_EQ(column(u"select count(*) from UtilConfig_Div"_s).value(0).toInt(), 2);

    run(u"alter table UtilConfig_Div rename to Outra"_s);
    EXPECT_FALSE(gPelk().UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"K"_s, QVariant(1)));
    EXPECT_THROW((void)gPelk().UtilConfig_Div_Retorna_var(u"U1"_s, u"frmX"_s, u"K"_s), RaisedError);

    gConnLocal().close();
    EXPECT_FALSE(gPelk().UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"K"_s, QVariant(1)));
    EXPECT_FALSE(gPelk().UtilConfig_Div_Retorna_var(u"U1"_s, u"frmX"_s, u"Zero"_s, 5).isValid());
}

// Several processes saving the same new keys at once: each user, group and
// key keeps one row. The savers are this test program run again, each with
// its own main connection, all starting when the go file appears.
constexpr int kSharedKeys = 100;

TEST(UserValuesSaver, DISABLED_SavesTheSharedKeysWhenToldToGo)
{
    const QString server = qEnvironmentVariable("LV_SAVER_SERVER");
    const QString go = qEnvironmentVariable("LV_SAVER_GO");
    ASSERT_FALSE(server.isEmpty());
    ASSERT_TRUE(gConnLocal().open({server, u"Mestrano0001"_s, qEnvironmentVariable("LV_SAVER_LOGIN"),
                                   db::Authentication::Sql, 30, 15},
                                  qEnvironmentVariable("LV_SAVER_PASSWORD")));
    QFile ready(go + qEnvironmentVariable("LV_SAVER_NUMBER"));
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    QDeadlineTimer waiting(60000);
    while (!QFile::exists(go) && !waiting.hasExpired())
        QThread::usleep(200);
    for (int i = 0; i < kSharedKeys; ++i)
        ASSERT_TRUE(gPelk().UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"K%1"_s.arg(i), QVariant(i)));
    gConnLocal().close();
}

TEST_F(UserValues, SeveralProcessesSavingTheSameNewKeysLeaveOneRowEach)
{
    const QString go = fixture.folder() + u"/go"_s;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LV_SAVER_SERVER"_s, fixture.server());
    env.insert(u"LV_SAVER_LOGIN"_s, fixture.login());
    env.insert(u"LV_SAVER_PASSWORD"_s, fixture.password());
    env.insert(u"LV_SAVER_GO"_s, go);
    std::vector<std::unique_ptr<QProcess>> savers;
    constexpr int processes = 4;
    for (int i = 0; i < processes; ++i) {
        auto& p = savers.emplace_back(std::make_unique<QProcess>());
        env.insert(u"LV_SAVER_NUMBER"_s, QString::number(i));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {u"--gtest_filter=UserValuesSaver.DISABLED_SavesTheSharedKeysWhenToldToGo"_s,
                  u"--gtest_also_run_disabled_tests"_s});
        ASSERT_TRUE(p->waitForStarted(10000));
    }
    // Go when every saver has its connection open.
    QDeadlineTimer starting(60000);
    const auto allReady = [&] {
        for (int i = 0; i < processes; ++i) {
            if (!QFile::exists(go + QString::number(i)))
                return false;
        }
        return true;
    };
    while (!allReady() && !starting.hasExpired())
        QThread::msleep(5);
    QFile flag(go);
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    flag.close();
    for (auto& p : savers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    EXPECT_EQ(column(u"select count(*) from UtilConfig_Div"_s).value(0).toInt(), kSharedKeys);
    EXPECT_EQ(column(u"select count(*) from (select distinct Utilizador, NomeForm, Chave from UtilConfig_Div)"_s)
                  .value(0)
                  .toInt(),
              kSharedKeys);
}

// The main window's bar as the cleaner drives it.
struct BarLog {
    QStringList calls;
};

class NullCleaner : public DbUtilitiesTest {
protected:
    void SetUp() override
    {
        DbUtilitiesTest::SetUp();
        setMenuProgress({[this](bool show, qint32 count) { bar.calls << u"prgMenu %1 %2"_s.arg(show).arg(count); },
                         [this] { bar.calls << u"step"_s; }});
        run(QStringList{
            u"create table Fichas (NumRegisto integer primary key autoincrement, Nome varchar (10), Nota text, "
            u"Qtd int, Valor money, Preco numeric (18,2), Activo bit, Data datetime, Foto image, "
            u"ConfPassa varchar (10), ID int, Record int, NumRegsito int)"_s,
            u"insert into Fichas (Nome) values ('a'), (null), (null)"_s,
        });
    }
    void TearDown() override
    {
        setMenuProgress({});
        DbUtilitiesTest::TearDown();
    }

    BarLog bar;
};

TEST_F(NullCleaner, TextBecomesEmptyNumbersZeroAndDatesAndBinaryStayNull)
{
    (void)gPelk().LimpaCamposNulos(company, u"Fichas"_s, 0);
    const QString untouched = u"|<null>|<null>|<null>|<null>|<null>|<null>"_s;
    EXPECT_EQ(rows(u"select * from Fichas order by NumRegisto"_s),
              (QStringList{u"1|a||0|0|0|0"_s + untouched, u"2|||0|0|0|0"_s + untouched,
                           u"3|||0|0|0|0"_s + untouched}));
    EXPECT_EQ(bar.calls, (QStringList{u"prgMenu 1 3"_s, u"step"_s, u"step"_s, u"step"_s, u"prgMenu 0 0"_s}));
}

TEST_F(NullCleaner, OneRowOrTheRowsOfACondition)
{
    (void)gPelk().LimpaCamposNulos(company, u"Fichas"_s, 2);
    EXPECT_EQ(column(u"select coalesce(Qtd, 'null') from Fichas order by NumRegisto"_s),
              (QVariantList{u"null"_s, 0, u"null"_s}));

    (void)gPelk().LimpaCamposNulos(company, u"Fichas"_s, 0, {u" and Nome=?"_s, {u"a"_s}});
    EXPECT_EQ(column(u"select coalesce(Qtd, 'null') from Fichas order by NumRegisto"_s),
              (QVariantList{0, 0, u"null"_s}));

    // A connection that is not open does nothing, not even show the bar.
    bar.calls.clear();
    db::Connection closed;
    (void)gPelk().LimpaCamposNulos(closed, u"Fichas"_s, 0);
    EXPECT_TRUE(bar.calls.isEmpty());

    // A missing table passes every step over and hides the bar at the end.
    (void)gPelk().LimpaCamposNulos(company, u"Nada"_s, 0);
    EXPECT_EQ(bar.calls, (QStringList{u"prgMenu 1 0"_s, u"prgMenu 0 0"_s}));
}

TEST_F(NullCleaner, TablesWithoutNumRegistoAreCleanedToo)
{
    const struct {
        const char* table;
        const char* create;
    } cases[] = {
        {"Livre", "create table Livre (Codigo varchar (10), Qtd int, Data datetime)"},
        {"Campos", "create table Campos (ID integer primary key autoincrement, Codigo varchar (10), Qtd int, "
                   "Data datetime)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        run(QString::fromLatin1(c.create));
        run(u"insert into "_s + table + u" (Codigo, Qtd) values ('a', null), (null, 2), (null, null)"_s);
        bar.calls.clear();
        (void)gPelk().LimpaCamposNulos(company, table, 0);
        EXPECT_EQ(rows(u"select Codigo, Qtd, Data from "_s + table + u" order by Qtd, Codigo"_s),
                  (QStringList{u"|0|<null>"_s, u"a|0|<null>"_s, u"|2|<null>"_s}));
        EXPECT_EQ(bar.calls.count(u"step"_s), 3);
        EXPECT_EQ(bar.calls.last(), u"prgMenu 0 0"_s);
    }
}

TEST_F(NullCleaner, ALargeTableIsCleanedInBatchesNotOneCommitPerRow)
{
    constexpr int n = 12000;
    const QString fill = u"insert into Fichas (Nome, Qtd) with recursive n(i) as (select 1 union all select i + 1 "
                         u"from n where i < ?) select case when i % 2 = 0 then 'x' end, case when i % 3 = 0 then i "
                         u"end from n"_s;
    run(fill, {n});
    {
        const db::SqliteActivity work(company.database());
        (void)gPelk().LimpaCamposNulos(company, u"Fichas"_s, 0, {u" and NumRegisto>?"_s, {3}});
        EXPECT_LE(work.commits(), 3);
        // Count, catalogue, numbers, then per batch: begin, one update per cleaned column, commit.
        EXPECT_LE(work.statements(), 3 + 3 * (1 + 6 + 1));
    }
    EXPECT_EQ(column(u"select count(*) from Fichas where Nome is null or Qtd is null or Valor is null"_s)
                  .value(0)
                  .toInt(),
              3);
    EXPECT_EQ(column(u"select count(*) from Fichas where Nome = '' and Qtd = 0"_s).value(0).toInt(),
              n - n / 2 - n / 3 + n / 6);
    EXPECT_EQ(bar.calls.count(u"step"_s), n);
    EXPECT_EQ(bar.calls.first(), u"prgMenu 1 %1"_s.arg(n));
}

// Every batch goes to its rows by a key, never by scanning the table again:
// the table is read through a few times, whatever its row number's index.
TEST_F(NullCleaner, ATableIsScannedAFewTimesNotOncePerBatch)
{
    constexpr int n = 12000;
    const struct {
        const char* table;
        const char* create;
    } cases[] = {
        {"Chave", "create table Chave (NumRegisto integer primary key, Nome varchar (10), Nota text, Qtd int, "
                  "Valor money)"},
        {"SemIndice", "create table SemIndice (NumRegisto int, Nome varchar (10), Nota text, Qtd int, Valor money)"},
        {"SemNumero", "create table SemNumero (Nome varchar (10), Nota text, Qtd int, Valor money)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        run(QString::fromLatin1(c.create));
        const QString numbered = table == u"SemNumero"_s ? QString() : u"NumRegisto, "_s;
        const QString number = numbered.isEmpty() ? QString() : u"i, "_s;
        run(u"insert into "_s + table + u" ("_s + numbered + u"Nome) with recursive n(i) as (select 1 union all "
                                                             u"select i + 1 from n where i < ?) select "_s
                + number + u"case when i % 2 = 0 then 'x' end from n"_s,
            {n});
        qint64 scanned = 0;
        {
            const db::SqliteActivity work(company.database());
            (void)gPelk().LimpaCamposNulos(company, table, 0);
            scanned = work.fullScanSteps();
        }
        EXPECT_LE(scanned, 3 * n);
        EXPECT_EQ(column(u"select count(*) from "_s + table + u" where Nome is null or Nota is null or Qtd is null "
                                                              u"or Valor is null"_s)
                      .value(0)
                      .toInt(),
                  0);
    }
}

// A row the database refuses fails its batch's statement: it alone stays with
// its Nulls, the other rows are cleaned, inside a caller's transaction too.
TEST_F(NullCleaner, ARowTheDatabaseRefusesCostsOnlyItself)
{
    for (const bool inCallersTransaction : {false, true}) {
        SCOPED_TRACE(inCallersTransaction ? "inside the caller's transaction" : "on its own");
        run(QStringList{
            u"drop trigger if exists Recusa"_s,
            u"delete from Fichas"_s,
            u"insert into Fichas (NumRegisto) with recursive n(i) as (select 1 union all select i + 1 from n where "
            u"i < 10) select i from n"_s,
            u"create trigger Recusa before update on Fichas when old.NumRegisto = 5 begin select raise(ABORT, "
            u"'recusado'); end"_s,
        });
        if (inCallersTransaction) {
            ASSERT_TRUE(company.beginTransaction());
        }
        (void)gPelk().LimpaCamposNulos(company, u"Fichas"_s, 0);
        if (inCallersTransaction) {
            ASSERT_TRUE(company.commit());
        }
        EXPECT_EQ(column(u"select NumRegisto from Fichas where Nome = '' and Qtd = 0 order by NumRegisto"_s),
                  (QVariantList{1, 2, 3, 4, 6, 7, 8, 9, 10}));
        EXPECT_EQ(column(u"select coalesce(Nome, 'null') from Fichas where NumRegisto = 5"_s),
                  QVariantList{u"null"_s});
    }
}

// A table whose own column is named rowid hides SQLite's row id under that
// name, and its values (Null, texts) number no row: the rows go by the row id
// under a name the table leaves free. A row the database refuses costs only
// itself.
TEST_F(NullCleaner, ATableThatHidesTheRowIdIsCleanedByTheRowIdAroundARefusedRow)
{
    run(QStringList{
        u"create table Sombra (rowid varchar (10), Nome varchar (10), Qtd int not null)"_s,
        u"insert into Sombra (rowid, Qtd) values (null, 1), (null, 2), ('x', 3), ('7', 4)"_s,
        u"create trigger RecusaSombra before update on Sombra when old.Qtd = 2 begin select raise(ABORT, "
        u"'recusado'); end"_s,
    });
    (void)gPelk().LimpaCamposNulos(company, u"Sombra"_s, 0);
    EXPECT_EQ(rows(u"select Qtd, Nome from Sombra order by Qtd"_s),
              (QStringList{u"1|"_s, u"2|<null>"_s, u"3|"_s, u"4|"_s}));
}

// A failure the next row would meet too (the command time-out, another
// connection's write lock) stops the cleaning at its batch and stays the
// connection's error: the batches before it are kept as far as the
// transaction they ran in is kept, and no batch after it runs, even once the
// lock is gone.
TEST_F(NullCleaner, AFailureEveryRowWouldMeetStopsTheWorkAndStaysItsError)
{
    run(u"delete from Fichas"_s);
    run(u"insert into Fichas (NumRegisto) with recursive n(i) as (select 1 union all select i + 1 from n where "
        u"i < ?) select i from n"_s,
        {12000});
    run(QStringList{
        u"create table Muitos (x int)"_s,
        u"insert into Muitos with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
        u"select i from n"_s,
    });
    const struct {
        const char* what;
        bool timeOut;  // a slow row in the second batch; else another connection's lock
        bool inCallersTransaction;
        int lockedFromStep;  // the lock is taken as this row's step is shown
        int unlockedAtStep;
        qint64 keptRows;
    } cases[] = {
        {"time-out", true, false, 0, 0, 5000},
        {"time-out inside the caller's transaction", true, true, 0, 0, 0},
        {"lock", false, false, 5001, 10001, 5000},
        {"lock inside the caller's transaction", false, true, 1, 5001, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(QStringList{u"drop trigger if exists Lento"_s, u"update Fichas set Nome=null, Qtd=null"_s});
        if (c.timeOut) {
            run(u"create trigger Lento before update on Fichas when old.NumRegisto = 7000 begin select count(*) "
                u"from Muitos a, Muitos b; end"_s);
        }
        db::Connection cleaner;
        ASSERT_TRUE(cleaner.open({fixture.server(), u"Mestrano0001"_s, fixture.login(), db::Authentication::Sql, 1, 15},
                                 fixture.password()))
            << cleaner.lastError().description.toStdString();
        db::Connection other;
        ASSERT_TRUE(open(other));
        int steps = 0;
        bool locked = c.lockedFromStep == 0;
        setMenuProgress({[](bool, qint32) {},
                         [&] {
                             ++steps;
                             if (steps == c.lockedFromStep)
                                 locked = other.beginWriteTransaction();
                             if (steps == c.unlockedAtStep)
                                 (void)other.rollback();
                         }});
        if (c.inCallersTransaction) {
            ASSERT_TRUE(cleaner.beginTransaction());
        }
        (void)gPelk().LimpaCamposNulos(cleaner, u"Fichas"_s, 0);
        EXPECT_TRUE(locked);
        const db::DbError seen = cleaner.lastError();
        if (c.timeOut) {
            EXPECT_EQ(seen.number, db::kErrTimeout) << seen.description.toStdString();
        } else {
            EXPECT_EQ(seen.number & 0xFF, 5) << seen.number << ' ' << seen.description.toStdString();  // busy
        }
        if (c.inCallersTransaction)
            (void)cleaner.rollback();
        if (other.inTransaction())
            (void)other.rollback();
        EXPECT_EQ(column(u"select count(*) from Fichas where Nome = '' and Qtd = 0"_s).value(0).toLongLong(),
                  c.keptRows);
        EXPECT_EQ(column(u"select count(*) from Fichas where NumRegisto > 5000 and (Nome is not null or Qtd is not "
                         u"null)"_s)
                      .value(0)
                      .toLongLong(),
                  0);
        EXPECT_LE(steps, 2 * 5000);
    }
}

using ServerDate = DbUtilitiesTest;

TEST_F(ServerDate, ReadsTheServersClockAndWritesItAsAnExpressionTheBackendReads)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime now = gPelk().Get_DataSysServer(company);
    EXPECT_GE(now, before);
    EXPECT_LE(now, QDateTime::currentDateTime().addSecs(2));
    EXPECT_EQ(gPelk().Get_DataServer(company).time(), QTime(0, 0));

    const QString expression = gPelk().Get_DataSysServer_InsertIntoSQL(company);
    EXPECT_TRUE(expression.startsWith(u" datetime('"_s)) << expression.toStdString();
    run(u"create table Quando (NumRegisto integer primary key autoincrement, Data datetime)"_s);
    run(u"insert into Quando (Data) values ("_s + expression + u')');
    const QDateTime stored = QDateTime::fromString(column(u"select Data from Quando"_s).value(0).toString(),
                                                   u"yyyy-MM-dd HH:mm:ss"_s);
    EXPECT_LE(qAbs(stored.secsTo(now)), 2);

    // The day's last second still belongs to that day.
    EXPECT_EQ(PelkErp::startOfDay(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999))),
              QDateTime(QDate(2026, 12, 31), QTime(0, 0)));

    EXPECT_TRUE(gPelk().Ver_Se_Existe_Tabela_bln(u"Quando"_s, company));
    EXPECT_TRUE(gPelk().Ver_Se_Existe_Tabela_bln(u"quando"_s, company));
    EXPECT_FALSE(gPelk().Ver_Se_Existe_Tabela_bln(u"Nada"_s, company));
    db::Connection closed;
    EXPECT_FALSE(gPelk().Ver_Se_Existe_Tabela_bln(u"Quando"_s, closed));
    EXPECT_THROW((void)gPelk().Get_DataSysServer(closed), RaisedError);
}

} // namespace
} // namespace lv::test
