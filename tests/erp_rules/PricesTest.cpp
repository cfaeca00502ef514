/*
 * Checks PelkErp's price lookups: by the user's price setting and the client's list, for works
 * orders, surcharges and prompt-payment discounts. The Prices fixture adds products PX and PY,
 * four user settings and six clients, and each call first sets Sessao().gstrUtilizador, which the
 * price path reads. Two tests attach to the main connection's SQLite handle to count statements or
 * read scan figures, and assert that the attachment worked. PromptPayment fills Sessao's server
 * and login so that the method can open a connection of its own.
 */
#include "erp_rules/PelkErp.h"

#include "ErpCompany.h"
#include "platform/RecordingMessageSink.h"
#include "platform/db/SqliteFile.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QSqlDriver>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

using lv::test::m;

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

class Prices : public lv::test::ErpCompany {
protected:
    void SetUp() override
    {
        ErpCompany::SetUp();
        // PX has a price in every list and cost column; PY has only PrecoVenda1, so any other list
        // gives a Null.
        run(u"insert into Produtos (Codigo, PrecoVenda1, PrecoVenda2, PrecoVenda3, UltPrecoCompra, UltPrecoCusto, "
            u"PrecoMedioCusto) values ('PX', 10, 9.5, 9, 6.25, 20, 19.5), ('PY', 1234.5, null, null, null, null, null)"_s);
        // The cases show what each setting does: 'P' takes the user's own PVP list, 'C' takes the
        // client's PrecoStock list, and 'D' gives no price with list 0. UB's Null PVP also gives
        // list 0.
        run(u"insert into utilconfgeral (utilizador, Precario, PVP) values ('UP', 'P', 3), ('UC', 'C', 3), "
            u"('UD', 'D', 3), ('UB', 'P', null)"_s);
        // KX's list is not a number: what it names must never reach a statement.
        run(u"insert into Clientes (Codigo, PrecoStock, TaxaAgravamento) values ('K0', 1, null), ('K2', 2, 0), "
            u"('K3', 3, 0), ('K9', 9, 0), ('KS', 1, 5), ('KX', '1 from Clientes --', 0)"_s);
    }
};

TEST_F(Prices, ByTheUsersPriceSetting)
{
    const struct {
        const char* what;
        const char* user;
        const char* kind;
        const char* client;
        const char* product;
        const char* price;
        // The list argument is in and out. Starting it at 7 shows which cases leave it untouched:
        // the supplier case, a kind in lower case and KX's list that is not a number.
        qint16 list;  // 7 when the list variable keeps the caller's value
    } cases[] = {
        {"the user's own list", "UP", "C", "K2", "PX", "9", 3},
        {"the client's list", "UC", "C", "K2", "PX", "9.5", 2},
        {"no client: list 1", "UC", "C", "  ", "PY", "1234.5", 1},
        {"another setting: no price", "UD", "C", "K2", "PX", "0", 0},
        {"the user's list is Null: list 0", "UB", "C", "K2", "PX", "0", 0},
        {"a user without settings", "ZZ", "C", "K2", "PX", "0", 0},
        {"supplier: last purchase price", "UC", "F", "K2", "PX", "6.25", 7},
        {"kinds compare exactly", "UC", "c", "K2", "PX", "0", 7},
        {"a list the product table lacks", "UC", "C", "K9", "PX", "0", 9},
        {"a list that is no number", "UC", "C", "KX", "PX", "0", 7},
        {"a Null price", "UP", "C", "", "PY", "0", 3},
        {"an unknown product", "UC", "C", "K2", "NOPE", "0", 2},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sessao().gstrUtilizador = q(c.user);
        qint16 list = 7;
        EXPECT_EQ(pelk.GET_PrecosProdutos_cur(q(c.kind), q(c.client), q(c.product), list), m(c.price));
        EXPECT_EQ(list, c.list);
    }
}

// The statements an embedded connection runs while it lives.
class StatementCounter {
public:
    // The Qt driver's handle is cast only when its type name is exactly sqlite3*. On any other
    // driver m_db stays null, and attached() reports it.
    explicit StatementCounter(lv::db::Connection& conn)
    {
        const QVariant handle = conn.database().driver()->handle();
        if (handle.isValid() && std::strcmp(handle.typeName(), "sqlite3*") == 0)
            m_db = *static_cast<sqlite3* const*>(handle.constData());
        if (m_db)
            sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCounter::seen, this);
    }
    // The trace is removed with a mask of 0 so SQLite never calls back into a destroyed counter;
    // copies are deleted because the registration points at this object.
    ~StatementCounter()
    {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    bool attached() const { return m_db != nullptr; }
    QStringList statements;

private:
    // For SQLITE_TRACE_STMT the last argument is the statement's text, which is appended as it
    // runs. The return value is ignored for trace callbacks.
    static int seen(unsigned, void* self, void*, void* text)
    {
        static_cast<StatementCounter*>(self)->statements.append(QString::fromUtf8(static_cast<const char*>(text)));
        return 0;
    }
    sqlite3* m_db = nullptr;
};

// One call of each kind of price, with the price the fixture gives.
const struct PriceKind {
    const char* what;
    const char* user;
    const char* kind;
    const char* client;
    const char* price;
} kPriceKinds[] = {
    {"the user's own list", "UP", "C", "K2", "9"},
    {"the client's list", "UC", "C", "K2", "9.5"},
    {"no client: list 1", "UC", "C", "", "10"},
    {"supplier", "UC", "F", "K2", "6.25"},
};

// The column check is made once per connection and name: a price costs the
// price setting and the price itself, every way it is asked.
TEST_F(Prices, APriceTakesAtMostTwoStatementsOnceItsColumnIsKnown)
{
    const auto& cases = kPriceKinds;
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sessao().gstrUtilizador = q(c.user);
        qint16 list = 0;
        // This first call, made before the counter attaches, pays for the column check. The three
        // calls after it may then take only the price setting and the price, between 3 and 6
        // statements in all.
        EXPECT_EQ(pelk.GET_PrecosProdutos_cur(q(c.kind), q(c.client), u"PX"_s, list), m(c.price));
        StatementCounter counter(gConnLocal());
        ASSERT_TRUE(counter.attached());
        for (int call = 0; call < 3; ++call)
            EXPECT_EQ(pelk.GET_PrecosProdutos_cur(q(c.kind), q(c.client), u"PX"_s, list), m(c.price));
        EXPECT_GE(counter.statements.size(), 3) << "every call reads the price";
        EXPECT_LE(counter.statements.size(), 3 * 2) << counter.statements.join(u"\n"_s).toStdString();
    }
}

// Each table a price joins is reached by its key: a call costs the same
// with 300 clients or 100,000, however many calls a loop makes. A company an
// earlier release left without the keys still gives its prices.
TEST_F(Prices, EachCallReachesItsRowsByKeyWithoutScanningATable)
{
    const lv::PelkErp pelk;
    struct Call {
        std::string what;
        std::function<lv::Money()> price;
        lv::Money expected;
    };
    std::vector<Call> calls;
    for (const auto& c : kPriceKinds) {
        calls.push_back({c.what,
                         [&pelk, c] {
                             Sessao().gstrUtilizador = q(c.user);
                             qint16 list = 0;
                             return pelk.GET_PrecosProdutos_cur(q(c.kind), q(c.client), u"PX"_s, list);
                         },
                         m(c.price)});
    }
    // A demo works order, the last of its table, as its works type is:
    // a scan would step through every row before it.
    calls.push_back({"a works order",
                     [&pelk] {
                         QString applied;
                         return pelk.GET_PrecosProdutos_OBRAS_cur(u"2026/004"_s, u"PX"_s, true, applied);
                     },
                     m("10")});
    // The first pass runs on the demo keys and checks that no automatic index or full-scan step is
    // used. The second pass runs after the indexes are dropped, and checks only that each price is
    // still the same.
    for (const bool keyed : {true, false}) {
        SCOPED_TRACE(keyed ? "keyed" : "as an earlier release left it");
        for (const Call& c : calls) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(c.price(), c.expected);
            // Measurement covers only the second call of each pair, so work done once by the first
            // call is not counted.
            const lv::db::SqliteActivity call(gConnLocal().database());
            EXPECT_EQ(c.price(), c.expected);
            if (keyed) {
                EXPECT_EQ(call.automaticIndexes(), 0);
                EXPECT_EQ(call.fullScanSteps(), 0);
            }
        }
        // Using `if exists` keeps the drops harmless when they run again after the second pass.
        for (const char* index : {"IX_Clientes_Codigo", "IX_utilconfgeral_utilizador", "IX_Obras_NumObra",
                                  "IX_TabTipoObra_Codigo"})
            run(u"drop index if exists "_s + q(index));
    }
}

TEST_F(Prices, AClosedConnectionIsReplacedByTheMainOneAndWrittenBack)
{
    Sessao().gstrUtilizador = u"UC"_s;
    lv::db::Connection closed;
    lv::db::Connection* conn = &closed;
    qint16 list = 0;
    EXPECT_EQ(lv::PelkErp().GET_PrecosProdutos_cur(u"C"_s, u"K2"_s, u"PX"_s, list, conn), m("9.5"));
    EXPECT_EQ(conn, &gConnLocal());
    conn = nullptr;
    QString applied;
    // A demo works order of an institution: the price list of its works type.
    EXPECT_EQ(lv::PelkErp().GET_PrecosProdutos_OBRAS_cur(u"2026/001"_s, u"PX"_s, false, applied, conn), m("9"));
    EXPECT_EQ(applied, u"PrecoVenda3"_s);
    EXPECT_EQ(conn, &gConnLocal());
}

TEST_F(Prices, OfAWorksOrder)
{
    // The price decimals matter here because percentages and surcharges round to them.
    ParametrosGerais().glngCasaDecPreco = 2;
    run(u"insert into TabTipoObra (Codigo, Precario) values ('TSTK', 'PrecoStock'), ('TBLK', '  '), "
        u"('TCOST', 'UltPrecoCusto'), ('TMED', 'precomediocusto'), ('TBAD', 'Codigo'), ('TNUL', null)"_s);
    run(u"insert into Obras (NumObra, Cliente, TipoObra) values ('W1', 'K3', 'TSTK'), ('W2', 'K0', 'TBLK'), "
        u"('W3', 'K0', 'TCOST'), ('W4', 'K0', 'TBAD'), ('W5', 'KS', 'TCOST'), ('W6', 'K0', 'TMED'), "
        u"('W7', 'K0', 'TNUL'), ('W8', 'KS', 'TSTK')"_s);
    // ConfigObras: list PrecoVenda1, 10 % on cost prices.
    const struct {
        const char* works;
        bool addPercentage;
        const char* price;
        const char* applied;
    } cases[] = {
        {"W1", false, "9", "PrecoVenda3"},      // the client's sale list
        {"W2", false, "10", "PrecoVenda1"},     // a blank list: the default one
        {"W7", false, "10", "PrecoVenda1"},     // a Null list too
        {"W3", true, "22", "UltPrecoCusto"},    // cost 20 + 10 %
        {"W3", false, "20", "UltPrecoCusto"},
        {"W6", true, "21.45", "precomediocusto"},  // 19.5 + 10 %, any case
        {"W4", true, "0", "Codigo"},           // not a price column
        {"W5", true, "23.1", "UltPrecoCusto"},  // 22 and the client's 5 % surcharge
        {"W8", true, "10.5", "PrecoVenda1"},    // sale lists take no percentage
        {"NONE", true, "0", "keep"},           // unknown works order
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.works) + (c.addPercentage ? " with" : " without") + " percentage");
        QString applied = u"keep"_s;
        EXPECT_EQ(pelk.GET_PrecosProdutos_OBRAS_cur(q(c.works), u"PX"_s, c.addPercentage, applied), m(c.price));
        EXPECT_EQ(applied, q(c.applied));
    }
}

TEST_F(Prices, SurchargeRoundedToThePriceDecimals)
{
    ParametrosGerais().glngCasaDecPreco = 2;
    const lv::PelkErp pelk;
    const struct {
        const char* client;
        const char* price;
        const char* expected;
    } cases[] = {
        {"KS", "10", "10.5"}, {"K0", "10.005", "10.01"}, {"NOBODY", "10.005", "10.01"}, {"KS", "-3.33", "-3.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client);
        EXPECT_EQ(pelk.TaxaAgravamento_cur(q(c.client), m(c.price)), m(c.expected));
    }
    // Money::max() raised by 5 % leaves the range, and the error is raised rather than returned as
    // a value.
    EXPECT_THROW(pelk.TaxaAgravamento_cur(u"KS"_s, lv::Money::max()), lv::RaisedError);
}

class PromptPayment : public lv::test::ErpCompany {
protected:
    void SetUp() override
    {
        ErpCompany::SetUp();
        SessaoValues& s = Sessao();
        s.gstrServidor = fixture.server();
        s.gstrLogin = fixture.login();
        s.gstrPassword = fixture.password();
        s.gstrTipoAutentica = u"SQL"_s;
        s.gstrCodigoEmpresa = u"0001"_s;
        // TDP affects the client account ('D+') and the supplier account ('C+'); the movement
        // codes used in cases but not inserted here give 0.
        run(u"insert into TabTipoMov (Codigo, AfectaCli, AfectaFor) values ('TDP', 'D+', 'C+')"_s);
        run(u"insert into Clientes (Codigo, DescontoPP) values ('DP', 2.5)"_s);
        run(u"insert into Fornece (Codigo, DescontoPP) values ('SP', 3)"_s);
    }
};

TEST_F(PromptPayment, WhenTheMovementTypeAffectsTheEntitysAccount)
{
    const struct {
        const char* kind;
        const char* entity;
        const char* amount;
        const char* movement;
        const char* percentage;
    } cases[] = {
        {"C", "DP", "100", "TDP", "2.5"}, {"c", "DP", "0.01", "TDP", "2.5"}, {"C", "DP", "100", "FT", "0"},
        {"F", "SP", "100", "TDP", "3"},   {"f", "SP", "100", "TDP", "3"},    {"F", "SP", "100", "VFA", "0"},
        {"X", "DP", "100", "TDP", "0"},   {"C", "NOBODY", "100", "TDP", "0"},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.entity + " " + c.movement);
        std::unique_ptr<lv::db::Connection> own;
        // Whatever the percentage, even 0 for kind X or an unknown entity, the call hands back an
        // open connection of its own that is not the main one.
        EXPECT_EQ(pelk.DescontoPP_Percentagem_cur(q(c.kind), q(c.entity), m(c.amount), q(c.movement), own),
                  m(c.percentage));
        ASSERT_TRUE(own) << "the connection opened is handed back";
        EXPECT_TRUE(own->isOpen());
        EXPECT_NE(own.get(), &gConnLocal());
    }
}

TEST_F(PromptPayment, OpensAClosedConnectionAndNothingForNoAmount)
{
    const lv::PelkErp pelk;
    // An amount of zero or below gives 0 at once and leaves the unique_ptr empty.
    for (const char* amount : {"0", "-5"}) {
        std::unique_ptr<lv::db::Connection> none;
        EXPECT_EQ(pelk.DescontoPP_Percentagem_cur(u"C"_s, u"DP"_s, m(amount), u"TDP"_s, none), m("0"));
        EXPECT_FALSE(none) << "nothing is opened";
    }
    auto closed = std::make_unique<lv::db::Connection>();
    lv::db::Connection* const given = closed.get();
    // The given closed connection object is kept rather than replaced, and comes back open.
    EXPECT_EQ(pelk.DescontoPP_Percentagem_cur(u"C"_s, u"DP"_s, m("10"), u"TDP"_s, closed), m("2.5"));
    EXPECT_EQ(closed.get(), given);
    EXPECT_TRUE(closed->isOpen());
}

TEST_F(PromptPayment, AFailedOpenShowsTheOpenersBoxAndGivesZero)
{
    Sessao().gstrCodigoEmpresa = u"9999"_s;
    lv::ScopedRecordingMessageSink sink;
    std::unique_ptr<lv::db::Connection> own;
    EXPECT_EQ(lv::PelkErp().DescontoPP_Percentagem_cur(u"C"_s, u"DP"_s, m("10"), u"TDP"_s, own), m("0"));
    // The failed open shows exactly one message box, whose title ends with the opener's ") Abrir
    // Ligação", and the percentage is 0.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.last().title.endsWith(u") Abrir Ligação"_s)) << sink.last().title.toStdString();
}

} // namespace
