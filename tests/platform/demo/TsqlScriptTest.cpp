/*
 * Checks the T-SQL script that demoTsqlScript produces against the embedded build. It checks that
 * quotes, bracketed names, comments and parentheses balance, that the script is the same on each
 * call, and that it escapes odd logins and passwords. It also checks that the script creates and
 * grants the same databases, carries the unique keys, and holds exactly the tables and rows of the
 * fixture's SQLite files. structureProblem scans the text as a small state machine. ScriptReader
 * parses the script's fixed layout into one Section per USE, holding its first lines and its
 * INSERTs decoded into values, which are then compared with the SQLite rows.
 */
#include "platform/demo/DemoServer.h"

#include "platform/db/EmbeddedServer.h"
#include "platform/db/SqliteFile.h"

#include "FixtureServer.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv;

namespace {

// Walks the script the way SQL Server's parser sees quotes, bracketed names
// and comments; returns what is wrong, or nothing.
QString structureProblem(const QString& script)
{
    // Brackets, quotes, '--' and parentheses only mean anything in Code; inside a string, name or
    // comment they are skipped. For example, in N'it''s]--' both the ']' and the '--' lie inside
    // the string.
    enum class State { Code, String, Name, Comment } state = State::Code;
    // Depth of open parentheses in code; going below zero is reported at once.
    int parentheses = 0;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        // A null QChar stands past the end, so the doubled-character checks need no bounds test.
        const QChar next = i + 1 < script.size() ? script.at(i + 1) : QChar();
        switch (state) {
        case State::Code:
            if (c == u'\'')
                state = State::String;
            else if (c == u'[')
                state = State::Name;
            else if (c == u'-' && next == u'-')
                state = State::Comment;
            else if (c == u'(')
                ++parentheses;
            else if (c == u')' && --parentheses < 0)
                return u"unbalanced ')' at %1"_s.arg(i);
            else if (c == u']')
                return u"stray ']' at %1"_s.arg(i);
            break;
        case State::String:
            // A doubled quote is an escaped quote: both characters are skipped and the string goes
            // on.
            if (c == u'\'' && next == u'\'')
                ++i;
            else if (c == u'\'')
                state = State::Code;
            break;
        case State::Name:
            // A doubled ']' is an escaped bracket inside a name.
            if (c == u']' && next == u']')
                ++i;
            else if (c == u']')
                state = State::Code;
            break;
        case State::Comment:
            // A '--' comment runs to the end of the line.
            if (c == u'\n')
                state = State::Code;
            break;
        }
    }
    // A comment still open at the end is accepted; an open string or name is not.
    if (state == State::String)
        return u"unterminated string"_s;
    if (state == State::Name)
        return u"unterminated name"_s;
    // Any positive depth left over means some '(' was never closed.
    if (parentheses != 0)
        return u"unbalanced '('"_s;
    return {};
}

// One value from a VALUES row. null is set for NULL and text for an N'...' literal, whose quotes
// are unescaped into content. Otherwise content holds the raw token, such as a number.
struct Value {
    bool null = false;
    bool text = false;
    QString content;
};

// One INSERT statement: its table, its column names without brackets, and its decoded rows.
struct Insert {
    QString table;
    QStringList columns;
    QList<QList<Value>> rows;
};

// What the script holds under one USE.
struct Section {
    QStringList statements;  // first lines of statements, as written
    QList<Insert> inserts;
};

// A reader for the script's own layout: "USE [db];" opens a section, an
// INSERT lists its rows one per line.
class ScriptReader {
public:
    // Keeps a reference to the script, so the string must outlive the reader. A temporary passed
    // in lives until the end of the full expression that uses it.
    explicit ScriptReader(const QString& script) : m_s(script) {}

    // Walks the script line by line. USE switches the current section, an INSERT is parsed whole,
    // and any other line not starting with a space goes into statements. Lines before any USE land
    // under the empty name.
    QMap<QString, Section> sections()
    {
        QMap<QString, Section> out;
        QString current;
        while (m_pos < m_s.size()) {
            if (lookingAt(u"USE "_s)) {
                // Skips "USE " and reads the bracketed database name. The rest of that line, such
                // as the ';', then goes through the line handling below.
                m_pos += 4;
                current = name();
            } else if (lookingAt(u"INSERT INTO "_s)) {
                // Skips "INSERT INTO ". insert() stops just past the character after its last row,
                // so the loop carries on from there without the line step.
                m_pos += 12;
                out[current].inserts.append(insert());
                continue;
            }
            const qsizetype end = m_s.indexOf(u'\n', m_pos);
            const qsizetype stop = end < 0 ? m_s.size() : end;
            const QString line = m_s.mid(m_pos, stop - m_pos);
            // Indented lines and empty lines are not counted as statements.
            if (!line.isEmpty() && !line.startsWith(u' '))
                out[current].statements.append(line);
            // Moves past the newline; on the last line this goes beyond the end and ends the loop.
            m_pos = stop + 1;
        }
        return out;
    }

private:
    // Compares at the cursor through a view, without copying the rest of the script.
    bool lookingAt(const QString& text) const { return QStringView(m_s).mid(m_pos).startsWith(text); }

    // A mismatch is recorded as a test failure, but the cursor still advances, so parsing goes on
    // and later checks report too.
    void expect(const QString& text)
    {
        EXPECT_TRUE(lookingAt(text)) << "expected \"" << text.toStdString() << "\" at " << m_pos << ": "
                                     << m_s.mid(m_pos, 40).toStdString();
        m_pos += text.size();
    }

    void skipBlanks()
    {
        while (m_pos < m_s.size() && m_s.at(m_pos).isSpace())
            ++m_pos;
    }

    // Reads a bracketed name, turning ']]' into one ']': "[o'brien]]x]" gives "o'brien]x". An
    // unterminated name returns whatever was read.
    QString name()
    {
        expect(u"["_s);
        QString out;
        while (m_pos < m_s.size()) {
            const QChar c = m_s.at(m_pos++);
            if (c == u']') {
                if (m_pos < m_s.size() && m_s.at(m_pos) == u']') {
                    ++m_pos;
                } else {
                    return out;
                }
            }
            out += c;
        }
        return out;
    }

    // Decodes one value at the cursor: NULL, an N-prefixed string in which '' is an escaped quote,
    // or else every character up to the next ',' or ')'.
    Value value()
    {
        Value v;
        if (lookingAt(u"NULL"_s)) {
            m_pos += 4;
            v.null = true;
        } else if (lookingAt(u"N'"_s)) {
            m_pos += 2;
            v.text = true;
            while (m_pos < m_s.size()) {
                const QChar c = m_s.at(m_pos++);
                if (c == u'\'') {
                    if (m_pos < m_s.size() && m_s.at(m_pos) == u'\'')
                        ++m_pos;
                    else
                        break;
                }
                v.content += c;
            }
        } else {
            while (m_pos < m_s.size() && m_s.at(m_pos) != u',' && m_s.at(m_pos) != u')')
                v.content += m_s.at(m_pos++);
        }
        return v;
    }

    // Parses "[T] ([a], [b]) VALUES", then rows "(v, v)" separated by a comma and any whitespace.
    // It stops at the first character after a row that is not a comma.
    Insert insert()
    {
        Insert ins;
        ins.table = name();
        expect(u" ("_s);
        for (;;) {
            ins.columns.append(name());
            if (!lookingAt(u", "_s))
                break;
            m_pos += 2;
        }
        expect(u") VALUES"_s);
        for (;;) {
            skipBlanks();
            expect(u"("_s);
            QList<Value> row;
            for (;;) {
                row.append(value());
                if (!lookingAt(u", "_s))
                    break;
                m_pos += 2;
            }
            expect(u")"_s);
            ins.rows.append(row);
            // That character is consumed in either case, and the caller resumes just after it.
            if (m_pos >= m_s.size() || m_s.at(m_pos++) != u',')
                break;
        }
        return ins;
    }

    const QString& m_s;
    qsizetype m_pos = 0;
};

// Returns the file's own tables in name order, without SQLite's sequence table.
QStringList sqliteTables(QSqlDatabase& db)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(u"select name from sqlite_master where type = 'table' and name <> 'sqlite_sequence' "
                       u"order by name"_s));
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

// The databases compared with the script; master is not among them.
const QStringList kDatabases = {u"Arquivo2019"_s, u"Mestrano0001"_s, u"Mestrano0002"_s, u"Mestrano0003"_s};

TEST(TsqlScript, IsWellFormedAndDeterministic)
{
    const QString script = demo::demoTsqlScript();
    // The message is streamed so that a failure shows what structureProblem found.
    EXPECT_EQ(structureProblem(script), QString()) << structureProblem(script).toStdString();
    // A second call must give the same text.
    EXPECT_EQ(script, demo::demoTsqlScript());
    EXPECT_TRUE(script.contains(u"CREATE LOGIN [lumivart] WITH PASSWORD = N'demo'"_s));

    // Names and passwords with quotes and brackets stay inside their literals.
    demo::DemoOptions odd;
    // A ']' in the login and a quote and '--' in the password exercise both escaping rules.
    odd.login = u"o'brien]x"_s;
    odd.password = u"it's]--"_s;
    const QString oddScript = demo::demoTsqlScript(odd);
    EXPECT_EQ(structureProblem(oddScript), QString()) << structureProblem(oddScript).toStdString();
    // In a bracketed name the ']' is doubled; in an N'...' literal the quote is doubled.
    EXPECT_TRUE(oddScript.contains(u"CREATE LOGIN [o'brien]]x] WITH PASSWORD = N'it''s]--'"_s));
    EXPECT_TRUE(oddScript.contains(u"ALTER ROLE [db_owner] ADD MEMBER [o'brien]]x];"_s));
}

TEST(TsqlScript, CreatesTheDatabasesAndGrantsAsTheEmbeddedServerDoes)
{
    // The script is parsed once, and sections are keyed by the name after USE.
    const QMap<QString, Section> sections = ScriptReader(demo::demoTsqlScript()).sections();
    const QString script = demo::demoTsqlScript();
    for (const QString& database : kDatabases) {
        SCOPED_TRACE(database.toStdString());
        // Each creation is checked as one exact statement, collation included.
        EXPECT_TRUE(script.contains(u"CREATE DATABASE [%1] COLLATE Latin1_General_CI_AS;"_s.arg(database)));
        ASSERT_TRUE(sections.contains(database));
        // Granted means the section holds the exact CREATE USER line. Only Mestrano0003 must lack
        // it, matching the 4060 that checkLogin gives for it on the embedded side.
        const bool granted = sections[database].statements.contains(u"CREATE USER [lumivart] FOR LOGIN [lumivart];"_s);
        EXPECT_EQ(granted, database != u"Mestrano0003"_s);
    }
}

// Products, clients and works types are looked up by code, a works order by
// its number, a user's settings by the user: both builds carry the ERP's
// unique keys.
TEST(TsqlScript, LookedUpTablesHaveTheErpsUniqueKeysInBothBuilds)
{
    const struct {
        QString table;
        QString column;
        QString index;
    } cases[] = {
        {u"Produtos"_s, u"Codigo"_s, u"IX_Produtos_Codigo"_s},
        {u"Clientes"_s, u"Codigo"_s, u"IX_Clientes_Codigo"_s},
        {u"Obras"_s, u"NumObra"_s, u"IX_Obras_NumObra"_s},
        {u"TabTipoObra"_s, u"Codigo"_s, u"IX_TabTipoObra_Codigo"_s},
        {u"utilconfgeral"_s, u"utilizador"_s, u"IX_utilconfgeral_utilizador"_s},
    };
    test::FixtureServer fixture;
    const QMap<QString, Section> sections = ScriptReader(demo::demoTsqlScript()).sections();
    for (const QString& database : kDatabases) {
        for (const auto& c : cases) {
            SCOPED_TRACE((database + u' ' + c.table).toStdString());
            // Each case opens the database file afresh.
            db::SqliteFile sqlite(db::embedded::databaseFile(fixture.folder(), database), true);
            ASSERT_TRUE(sqlite.isOpen());
            QSqlQuery q(sqlite.db());
            ASSERT_TRUE(q.prepare(u"select count(*) from sqlite_master where name = ?"_s));
            q.addBindValue(c.table);
            ASSERT_TRUE(q.exec() && q.next());
            // A table absent from this database is skipped.
            if (q.value(0).toInt() == 0)
                continue;
            // Finds unique indexes whose column list, joined by group_concat, is exactly the one
            // column. A unique index over that column plus another would not match.
            ASSERT_TRUE(q.prepare(u"select il.name from pragma_index_list(?) il where il.[unique] = 1 and "
                                  u"(select group_concat(name) from pragma_index_info(il.name)) = ?"_s));
            q.addBindValue(c.table);
            q.addBindValue(c.column);
            ASSERT_TRUE(q.exec());
            EXPECT_TRUE(q.next()) << "no unique index on the code";
            // The script's section must hold the same index as one exact first line.
            EXPECT_TRUE(sections.value(database).statements.contains(u"CREATE UNIQUE INDEX ["_s + c.index + u"] ON ["_s
                                                                     + c.table + u"] (["_s + c.column + u"]);"_s));
        }
    }
}

// The script and the SQLite files come from one description: every table and
// row of the fixture must come back out of the script, quotes and all.
TEST(TsqlScript, HoldsTheSameTablesAndRowsAsTheFixture)
{
    test::FixtureServer fixture;
    const QString script = demo::demoTsqlScript();
    const QMap<QString, Section> sections = ScriptReader(script).sections();

    for (const QString& database : kDatabases) {
        SCOPED_TRACE(database.toStdString());
        db::SqliteFile sqlite(db::embedded::databaseFile(fixture.folder(), database), true);
        ASSERT_TRUE(sqlite.isOpen());
        // value() returns an empty Section for a database the script lacks, so the table
        // comparison below fails rather than crashing.
        const Section section = sections.value(database);

        QStringList scriptTables;
        for (const QString& statement : section.statements) {
            // 14 is the length of "CREATE TABLE [", and the name runs to the first ']'.
            if (statement.startsWith(u"CREATE TABLE ["_s))
                scriptTables.append(statement.mid(14, statement.indexOf(u']') - 14));
        }
        // Both lists are sorted ignoring case, because SQLite treats table names that way.
        scriptTables.sort(Qt::CaseInsensitive);
        QStringList tables = sqliteTables(sqlite.db());
        tables.sort(Qt::CaseInsensitive);
        EXPECT_EQ(scriptTables, tables);

        QMap<QString, qsizetype> scriptRows;
        // A table's rows may span several INSERTs of at most 1000 rows each. For 3000 rows in
        // three INSERTs, the offsets read would be 0, 1000 and 2000.
        QMap<QString, qsizetype> compared;  // rows of the table already checked
        for (const Insert& ins : section.inserts) {
            SCOPED_TRACE(ins.table.toStdString());
            EXPECT_LE(ins.rows.size(), 1000) << "SQL Server takes at most 1000 rows per VALUES";
            scriptRows[ins.table] += ins.rows.size();

            QStringList columns;
            for (const QString& c : ins.columns)
                columns.append(u'[' + c + u']');
            QSqlQuery q(sqlite.db());
            q.setForwardOnly(true);
            // In SQLite a limit of -1 means no limit, so the offset alone picks where this
            // INSERT's rows start.
            ASSERT_TRUE(q.exec(u"select %1 from [%2] order by rowid limit -1 offset %3"_s.arg(
                columns.join(u", "_s), ins.table).arg(compared[ins.table])));
            for (const QList<Value>& row : ins.rows) {
                ASSERT_TRUE(q.next());
                ASSERT_EQ(row.size(), ins.columns.size());
                for (qsizetype i = 0; i < row.size(); ++i) {
                    const Value& v = row.at(i);
                    const QVariant stored = q.value(static_cast<int>(i));
                    SCOPED_TRACE(ins.columns.at(i).toStdString() + " = " + v.content.toStdString());
                    // Null must agree on both sides.
                    ASSERT_EQ(v.null, stored.isNull());
                    // Text compares exactly, so escaped quotes must come back unchanged.
                    if (v.text) {
                        ASSERT_EQ(v.content, stored.toString());
                    } else if (!v.null) {
                        // Other values compare as numbers, so "1" and 1.0 are equal.
                        ASSERT_DOUBLE_EQ(v.content.toDouble(), stored.toDouble());
                    }
                }
            }
            compared[ins.table] += ins.rows.size();
        }
        for (const QString& table : tables) {
            QSqlQuery q(sqlite.db());
            ASSERT_TRUE(q.exec(u"select count(*) from [%1]"_s.arg(table)) && q.next());
            // Row totals per table must match, and a table with no INSERT counts as 0 rows.
            EXPECT_EQ(scriptRows.value(table), q.value(0).toLongLong()) << table.toStdString();
        }
    }
}

} // namespace
