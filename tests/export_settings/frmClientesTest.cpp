/*
 * Drives the client classification window as a user does. On opening it lists the ERP clients and
 * movement types and reads each saved classification from LUMIVART_ClientesPer. The user selects a
 * client, picks an option, types a percentage or checks movement types, and "&Actualizar" changes
 * only the window's working copy of that row. Only a save the user confirms writes the table and
 * logs one event. Most tests run on the session's local tables. Two build a TdsListener that
 * answers as SQL Server and reopen the local connection on it, closing it before the listener
 * stops.
 */
#include "export_settings/ui/frmClientes.h"

#include "BoxText.h"
#include "CriteriaWindowTestSupport.h"
#include "FullWidthClients.h"
#include "TdsTables.h"
#include "TimeBound.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "toolkit/SessionState.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using lv::test::TdsColumn;
using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;
using lv::test::TdsRow;
using Type = TdsColumn::Type;

// Helpers that act on the window through its controls and its list models, with no calls into the
// window's own code.
class ClassificationWindow : public lv::test::CriteriaWindows {
protected:
    // Values are bound, so an invalid QVariant stores NULL in that column.
    void storeRow(const QString& codigo, const QVariant& tipoCli, const QVariant& tipoMov, const QVariant& per)
    {
        run(u"insert into LUMIVART_ClientesPer (Codigo, TipoCli, TipoMov, Per) values (?, ?, ?, ?)"_s,
            {codigo, tipoCli, tipoMov, per});
    }

    // Read in NumRegisto order, which is insertion order, so snapshots compare row by row.
    QList<QStringList> storedRows()
    {
        return rows(u"select Codigo, TipoCli, TipoMov, Per from LUMIVART_ClientesPer order by NumRegisto"_s);
    }

    // The models behind the clients and movement types list views.
    static lv::ListViewModel& clients(const QWidget* window) { return list(window, u"lvwClientes"_s); }
    static lv::ListViewModel& types(const QWidget* window) { return list(window, u"lvwTipos"_s); }

    // As a click on the client's row.
    static void select(const QWidget* window, const QString& code)
    {
        // rowOf gives -1 for a code not listed. The ASSERT then returns from this helper only, and
        // the calling test goes on with a failure recorded.
        const int r = lv::test::rowOf(clients(window), code);
        ASSERT_GE(r, 0) << code.toStdString();
        clients(window).setSelectedRow(r);
    }

    static QStringList rowTexts(const QWidget* window, const QString& code)
    {
        const lv::ListViewModel& model = clients(window);
        const int r = lv::test::rowOf(model, code);
        // The check state, then columns 2 to 4: type, percentage as shown, movement types. For
        // instance {"checked", "Farmácia", "12.50", ""}. Column 1 is the name.
        return {model.isChecked(r) ? u"checked"_s : u"-"_s, model.text(r, 2), model.text(r, 3), model.text(r, 4)};
    }

    static void choose(const QWidget* window, const QString& option)
    {
        // A mouse click, not setChecked, so that the button reacts as it does to a user.
        QTest::mouseClick(control<QRadioButton>(window, option), Qt::LeftButton);
    }

    static void typePercentage(const QWidget* window, const QString& text)
    {
        // The focus and select-all let the keys replace the text. No Tab follows, so the box is
        // not left.
        auto* box = control<QLineEdit>(window, u"txtPerc"_s);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    static void actualizar(const QWidget* window)
    {
        QTest::mouseClick(control<QPushButton>(window, u"cmdActualizar"_s), Qt::LeftButton);
    }

    // The window lists each client (code and name) whole, with no box and
    // "&Gravar" on; it is closed after.
    void listsWhole(QWidget* window, const QList<std::pair<QString, QString>>& named)
    {
        // sink.last() in the message runs only on failure, when the sink is not empty.
        EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
        for (const auto& [code, name] : named) {
            SCOPED_TRACE(code.toStdString());
            const int row = lv::test::rowOf(clients(window), code);
            ASSERT_GE(row, 0);
            // The name must match in full, with no truncation and no loss of characters.
            EXPECT_TRUE(lv::test::sameText(clients(window).text(row, 1), name));
        }
        EXPECT_TRUE(control<QPushButton>(window, u"cmdValidar"_s)->isEnabled());
        // Closes the window's frame, so that the next window opens into the area alone.
        window->parentWidget()->close();
    }

    // The session as after a login to a company on SQL Server whose clients'
    // names (code and name) are in a column of 100 of this type; the
    // classifications table is empty.
    std::unique_ptr<TdsListener> companyOnSqlServer(Type nameType, const QList<std::pair<QString, QString>>& named)
    {
        // Each client row gives its code and name, "" for MVazio and " " for VVazio.
        QList<TdsRow> rows;
        for (const auto& [code, name] : named)
            rows << TdsRow{code, name, u""_s, u" "_s};
        // The classification table's columns as the listener describes them; Per is money.
        const QList<TdsColumn> classifications = {{.name = u"NumRegisto"_s, .type = Type::Numeric},
                                                  {.name = u"Codigo"_s, .type = Type::Varchar, .width = 20},
                                                  {.name = u"TipoCli"_s, .type = Type::Varchar, .width = 20},
                                                  {.name = u"TipoMov"_s, .type = Type::Text},
                                                  {.name = u"Per"_s, .type = Type::Money}};
        // The listener answers by the statement's text. Any other statement gets nullopt.
        auto listener = std::make_unique<TdsListener>([=](const TdsRequest& r) -> std::optional<TdsResult> {
            if (r.statement.contains(u"from Clientes"_s))
                return lv::test::typedResult({{.name = u"Codigo"_s, .type = Type::Varchar, .width = 10},
                                              {.name = u"Descricao"_s, .type = nameType, .width = 100},
                                              {.name = u"MVazio"_s, .type = Type::Varchar, .width = 1},
                                              {.name = u"VVazio"_s, .type = Type::Varchar, .width = 1}},
                                             rows);
            if (r.statement.contains(u"from TabTipoMov"_s))
                return lv::test::typedResult({{.name = u"Codigo"_s, .type = Type::Varchar, .width = 10},
                                              {.name = u"Descricao"_s, .type = Type::Varchar, .width = 50},
                                              {.name = u"Modulo"_s, .type = Type::Varchar, .width = 2},
                                              {.name = u"AfectaStk"_s, .type = Type::Varchar, .width = 1},
                                              {.name = u"MVazio"_s, .type = Type::Varchar, .width = 1}},
                                             {{u"FT"_s, u"Factura"_s, u"FC"_s, u"S"_s, u""_s}});
            // The column catalogue question is tested before the table name, so a catalogue query
            // that names LUMIVART_ClientesPer gets the column list, not rows.
            if (lv::test::asksForColumns(r))
                return lv::test::catalogueAnswer(classifications);
            if (r.statement.contains(u"LUMIVART_ClientesPer"_s))
                return lv::test::rowsAnswer(r, classifications, {});
            return std::nullopt;
        });
        // The local connection closes before it is reopened on the listener, and the session names
        // the listener as its server.
        gConnLocal().close();
        Sessao().gstrServidor = lv::test::listenerServer(*listener);
        EXPECT_TRUE(gConnLocal().open({lv::test::listenerServer(*listener), u"Mestrano0001"_s, Sessao().gstrLogin,
                                       lv::db::Authentication::Sql, 5, 5},
                                      Sessao().gstrPassword))
            << gConnLocal().lastError().description.toStdString();
        // The caller owns the listener and must close the connection before it stops the listener.
        return listener;
    }

    // Returned as a list, so a test also sees when no option or more than one is checked.
    static QStringList checkedOption(const QWidget* window)
    {
        QStringList on;
        for (const QString& name : {u"optSemEfeito"_s, u"optFamacia"_s, u"optArmazenista"_s}) {
            if (control<QRadioButton>(window, name)->isChecked())
                on << name;
        }
        return on;
    }
};

TEST_F(ClassificationWindow, OpensWithTheSavedClassificationsAndShowsTheSelectedClient)
{
    // 000004 is stored with NULLs, and 999999 has no client in the ERP list.
    storeRow(u"000002"_s, u"Farmácia"_s, u""_s, 12.5);
    storeRow(u"000003"_s, u"Armazenista"_s, u"GDX/FT/"_s, 0);
    storeRow(u"000004"_s, QVariant(), QVariant(), QVariant());
    storeRow(u"999999"_s, u"Farmácia"_s, u""_s, 3);
    QWidget* window = open<frmClientes>();

    EXPECT_EQ(window->windowTitle(), u"Clientes"_s);
    EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
    EXPECT_TRUE(control<QPushButton>(window, u"cmdValidar"_s)->isEnabled());
    // 000001 has no stored row: unchecked, with " " for the percentage.
    EXPECT_EQ(rowTexts(window, u"000001"_s), (QStringList{u"-"_s, u""_s, u" "_s, u""_s}));
    EXPECT_EQ(rowTexts(window, u"000002"_s), (QStringList{u"checked"_s, u"Farmácia"_s, u"12.50"_s, u""_s}));
    EXPECT_EQ(rowTexts(window, u"000003"_s), (QStringList{u"checked"_s, u"Armazenista"_s, u"0.00"_s, u"GDX/FT/"_s}));
    EXPECT_EQ(rowTexts(window, u"000004"_s), (QStringList{u"checked"_s, u""_s, u"0.00"_s, u""_s})) << "Null reads empty";
    // A stored row for a client the ERP does not list does not appear.
    EXPECT_EQ(lv::test::rowOf(clients(window), u"999999"_s), -1);
    EXPECT_GT(types(window).itemCount(), 0);
    // The first row is selected on opening, and its option is "Sem Efeito".
    EXPECT_EQ(clients(window).selectedRow(), 0);
    EXPECT_EQ(checkedOption(window), QStringList{u"optSemEfeito"_s});

    auto* txtPerc = control<QLineEdit>(window, u"txtPerc"_s);
    auto* lvwTipos = control<QWidget>(window, u"lvwTipos"_s);
    // A wholesaler: the percentage is read-only, and the types list is on and checked from the
    // stored TipoMov.
    select(window, u"000003"_s);
    EXPECT_EQ(checkedOption(window), QStringList{u"optArmazenista"_s});
    EXPECT_TRUE(txtPerc->isReadOnly());
    EXPECT_TRUE(lvwTipos->isEnabled());
    EXPECT_EQ(lv::test::checkedCodes(types(window)), QStringList{u"FT"_s}) << "GD is no whole code of GDX/FT/";

    // A pharmacy: the percentage is editable and shown to two places, and the types list is off
    // with nothing checked.
    select(window, u"000002"_s);
    EXPECT_EQ(checkedOption(window), QStringList{u"optFamacia"_s});
    EXPECT_EQ(txtPerc->text(), u"12.50"_s);
    EXPECT_FALSE(txtPerc->isReadOnly());
    EXPECT_FALSE(lvwTipos->isEnabled());
    EXPECT_TRUE(lv::test::checkedCodes(types(window)).isEmpty());

    // "Sem Efeito" leaves the box and the list as they are.
    select(window, u"000003"_s);
    // Only the option changes; the box keeps the read-only state of the wholesaler that was shown.
    choose(window, u"optSemEfeito"_s);
    EXPECT_TRUE(txtPerc->isReadOnly());
}

// A client whose name fills its column (varchar(100)) with accented letters
// is listed whole on both back ends, with no box and "&Gravar" on. From SQL
// Server the driver gave such a name as no value: the list showed it blank,
// a box told of the failure and "&Gravar" was off.
TEST_F(ClassificationWindow, AClientWhoseNameFillsItsColumnIsListedWholeOnBothBackEnds)
{
    const QString name = u"Associação Farmacêutica de São Brás — Conceição, Gonçalves, Simões, Araújo, Brandão & "
                         u"Magalhães Lda."_s;
    // The literal must fill the column's 100 characters for the test to mean anything.
    ASSERT_EQ(name.size(), 100);
    const QList<std::pair<QString, QString>> named = {{u"000001"_s, name}, {u"000002"_s, u"Conceição"_s}};
    {
        SCOPED_TRACE("embedded");
        // On the embedded back end the names are written into Clientes directly.
        for (const auto& [code, text] : named)
            run(u"update Clientes set Descricao=? where Codigo=?"_s, {text, code});
        listsWhole(open<frmClientes>(), named);
    }
    {
        SCOPED_TRACE("SQL Server");
        // The listener serves the same two names in a varchar(100) column.
        const auto listener = companyOnSqlServer(Type::Varchar, named);
        listsWhole(open<frmClientes>(), named);
        // The connection closes before the listener stops.
        gConnLocal().close();
        listener->stop();
    }
}

// A client whose name ends in an unfinished character (an emoji cut to its
// nvarchar column by another program) is listed with U+FFFD for it, with no
// box and "&Gravar" on. The driver said "more" at every call for such a name:
// the window never opened.
TEST_F(ClassificationWindow, AClientWhoseNameEndsInAnUnfinishedCharacterIsListedOnSqlServer)
{
    const lv::test::TimeBound bound("the client window of a name ending in a high surrogate");
    // 0xD83D is a high surrogate with no low one after it: an unfinished character.
    const auto listener = companyOnSqlServer(
        Type::NVarchar, {{u"000001"_s, u"Ana "_s + QChar(0xD83D)}, {u"000002"_s, u"Conceição"_s}});
    // The lone surrogate is expected to read as U+FFFD; the second client must still list as it
    // is.
    listsWhole(open<frmClientes>(),
               {{u"000001"_s, u"Ana "_s + QChar(QChar::ReplacementCharacter)}, {u"000002"_s, u"Conceição"_s}});
    gConnLocal().close();
    listener->stop();
}

TEST_F(ClassificationWindow, APharmacyAndAWholesalerAreSavedExactlyAndLogged)
{
    // 000009 starts stored; a click on its check box below removes it.
    storeRow(u"000009"_s, u"Farmácia"_s, u""_s, 5);
    QWidget* window = open<frmClientes>();

    select(window, u"000001"_s);
    choose(window, u"optFamacia"_s);
    typePercentage(window, u"7.5"_s);
    actualizar(window);
    // The row shows the percentage to two places; the table will get the text typed.
    EXPECT_EQ(rowTexts(window, u"000001"_s), (QStringList{u"checked"_s, u"Farmácia"_s, u"7.50"_s, u""_s}));

    select(window, u"000002"_s);
    choose(window, u"optArmazenista"_s);
    // NC is checked before FT, yet the row reads "FT/NC/": the codes follow the list's order, not
    // the order of the clicks.
    userCheck(types(window), u"NC"_s);
    userCheck(types(window), u"FT"_s);
    actualizar(window);
    EXPECT_EQ(rowTexts(window, u"000002"_s), (QStringList{u"checked"_s, u"Armazenista"_s, u" "_s, u"FT/NC/"_s}));

    // A click on a check box only ever removes a classification.
    userCheck(clients(window), u"000009"_s, false);
    userCheck(clients(window), u"000005"_s, true);
    // Both rows read as having no classification: 000009 lost its own, and 000005 gained none.
    EXPECT_EQ(rowTexts(window, u"000009"_s), (QStringList{u"-"_s, u""_s, u" "_s, u""_s}));
    EXPECT_EQ(rowTexts(window, u"000005"_s), (QStringList{u"-"_s, u""_s, u" "_s, u""_s}));

    const QList<QStringList> before = storedRows();
    // Answers 2 and 0 each get one question and store nothing; no event is logged.
    for (const int answer : {2, 0}) {
        ASSERT_EQ(save(window, answer), 1);
        EXPECT_EQ(storedRows(), before);
    }
    EXPECT_TRUE(loggedEvents().isEmpty());

    ASSERT_EQ(save(window, 1), 1);
    // 000009 is gone. The percentage is stored as typed ("7.5") and the wholesaler's Per as 0.
    EXPECT_EQ(storedRows(), (QList<QStringList>{{u"000001"_s, u"Farmácia"_s, u""_s, u"7.5"_s},
                                                {u"000002"_s, u"Armazenista"_s, u"FT/NC/"_s, u"0"_s}}));
    EXPECT_EQ(loggedEvents(), QStringList{u"Actualização de Filtros de Clientes (Per) "_s});
    EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
    // After the save the focus goes to "Fechar", and the pointer is back to the default.
    EXPECT_EQ(window->focusWidget(), control<QWidget>(window, u"cmdFechar"_s));
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
}

// The list shows two decimals; a row the user did not change keeps its
// stored value whole.
TEST_F(ClassificationWindow, AStoredPercentageTheUserDidNotChangeIsSavedWhole)
{
    // The percentage is stored as text with four decimals, more than the list shows.
    storeRow(u"000002"_s, u"Farmácia"_s, u""_s, u"12.3456"_s);
    QWidget* window = open<frmClientes>();
    // Shown rounded, 12.3456 to 12.35.
    EXPECT_EQ(rowTexts(window, u"000002"_s).value(2), u"12.35"_s);
    select(window, u"000001"_s);
    choose(window, u"optFamacia"_s);
    typePercentage(window, u"4.25"_s);
    actualizar(window);
    ASSERT_EQ(save(window, 1), 1);
    // The untouched row is written back as "12.3456", not as the 12.35 shown.
    EXPECT_EQ(storedRows(), (QList<QStringList>{{u"000001"_s, u"Farmácia"_s, u""_s, u"4.25"_s},
                                                {u"000002"_s, u"Farmácia"_s, u""_s, u"12.3456"_s}}));

    // Applied again without an edit of its box, even one the focus passed
    // through, the row keeps its value whole.
    select(window, u"000002"_s);
    auto* txtPerc = control<QLineEdit>(window, u"txtPerc"_s);
    // The focus passes through the box and leaves it with no edit made.
    txtPerc->setFocus();
    control<QWidget>(window, u"lvwClientes"_s)->setFocus();
    actualizar(window);
    EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
    EXPECT_EQ(rowTexts(window, u"000002"_s).value(2), u"12.35"_s);
    ASSERT_EQ(save(window, 1), 1);
    EXPECT_EQ(storedRows().value(1), (QStringList{u"000002"_s, u"Farmácia"_s, u""_s, u"12.3456"_s}));

    // Typed, even as the box showed it, the value is the one typed.
    typePercentage(window, u"12.35"_s);
    actualizar(window);
    ASSERT_EQ(save(window, 1), 1);
    EXPECT_EQ(storedRows().value(1), (QStringList{u"000002"_s, u"Farmácia"_s, u""_s, u"12.35"_s}));
}

// The percentage box shows the selected client's own value: with the focus
// resting in it, a save by "&Gravar" or Alt+G leaves its text as it came.
TEST_F(ClassificationWindow, ThePercentageBoxTheFocusRestsInKeepsItsTextAtTheSave)
{
    storeRow(u"000002"_s, u"Farmácia"_s, u""_s, u"12.3456"_s);
    storeRow(u"000009"_s, u"Armazenista"_s, u"FT/"_s, 0);
    const QList<QStringList> before = storedRows();
    QWidget* window = open<frmClientes>();
    auto* txtPerc = control<QLineEdit>(window, u"txtPerc"_s);
    const struct {
        QString code;
        QString shown;
    } cases[] = {{u"000002"_s, u"12.35"_s}, {u"000009"_s, u"0.00"_s}, {u"000001"_s, u" "_s}};
    for (const auto& c : cases) {
        // Each client is saved twice, by the access key and by a click.
        for (const SaveBy by : {SaveBy::AccessKey, SaveBy::Click}) {
            SCOPED_TRACE(c.code.toStdString() + (by == SaveBy::Click ? ", Gravar" : ", Alt+G"));
            select(window, c.code);
            EXPECT_EQ(txtPerc->text(), c.shown);
            // A click puts the focus in the box, where it rests during the save.
            QTest::mouseClick(txtPerc, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), txtPerc);
            sink.clear();
            // One question is asked and nothing changes: no row was edited.
            EXPECT_EQ(save(window, 1, by), 1);
            EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
            EXPECT_EQ(txtPerc->text(), c.shown);
            EXPECT_EQ(storedRows(), before);
            // The confirmation left the area inactive.
            area.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
        }
    }
}

TEST_F(ClassificationWindow, AFailureAfterTheDeleteLeavesTheTableAsItWas)
{
    storeRow(u"000009"_s, u"Armazenista"_s, u"SS/"_s, 0);
    // The trigger aborts the insert for 000002 only; 000001 can be inserted before it.
    run(u"create trigger refuse_classification before insert on LUMIVART_ClientesPer when new.Codigo = '000002' "
        u"begin select raise(abort, 'Inserção recusada'); end"_s);
    QWidget* window = open<frmClientes>();
    for (const QString& code : {u"000001"_s, u"000002"_s}) {
        select(window, code);
        choose(window, u"optFamacia"_s);
        typePercentage(window, u"10"_s);
        actualizar(window);
    }
    // The snapshot holds only 000009, which the failed save must leave in place.
    const QList<QStringList> before = storedRows();

    // The question is asked, then the failure gets one critical box.
    ASSERT_EQ(save(window, 1), 1);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().title, u"Falha na Gravação"_s);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    EXPECT_TRUE(sink.last().text.contains(u"Inserção recusada"_s)) << sink.last().text.toStdString();
    EXPECT_EQ(storedRows(), before);
    EXPECT_TRUE(loggedEvents().isEmpty());
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
    // The row 000002 in the list keeps its working copy, so the user can save again.
    EXPECT_EQ(rowTexts(window, u"000002"_s).value(1), u"Farmácia"_s) << "the working copy stays";
}

// Per is money: every percentage it holds is taken, shown whole and saved
// as it was.
TEST_F(ClassificationWindow, StoredPercentagesOfAnySizeShowWholeAndSaveUnchanged)
{
    // 12345678 and 99999.99 are stored; both must show with two places and no loss.
    storeRow(u"000001"_s, u"Farmácia"_s, u""_s, 12345678);
    storeRow(u"000002"_s, u"Farmácia"_s, u""_s, 99999.99);
    const QList<QStringList> before = storedRows();
    QWidget* window = open<frmClientes>();
    auto* txtPerc = control<QLineEdit>(window, u"txtPerc"_s);
    const std::pair<QString, QString> shown[] = {{u"000001"_s, u"12345678.00"_s}, {u"000002"_s, u"99999.99"_s}};
    for (const auto& [code, text] : shown) {
        SCOPED_TRACE(code.toStdString());
        select(window, code);
        EXPECT_EQ(rowTexts(window, code).value(2), text);
        EXPECT_EQ(txtPerc->text(), text);
    }
    // A save with no edit leaves both rows as they were.
    ASSERT_EQ(save(window, 1), 1);
    EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
    EXPECT_EQ(storedRows(), before);

    // The largest the column holds is taken; one more is refused, naming it.
    select(window, u"000001"_s);
    typePercentage(window, u"922337203685477.58"_s);
    actualizar(window);
    EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
    EXPECT_EQ(rowTexts(window, u"000001"_s).value(2), u"922337203685477.58"_s);
    // One cent over the largest value is refused with an exclamation box naming the client and the
    // limit.
    typePercentage(window, u"922337203685477.59"_s);
    actualizar(window);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Exclamation);
    EXPECT_TRUE(sink.last().text.endsWith(u"do cliente 000001 não é um valor válido: indique uma percentagem até "
                                          u"922,337,203,685,477.58."_s))
        << sink.last().text.toStdString();
    // The refused value leaves the row unchanged and the focus in the box, to be mended.
    EXPECT_EQ(rowTexts(window, u"000001"_s).value(2), u"922337203685477.58"_s) << "the row is unchanged";
    EXPECT_EQ(window->focusWidget(), txtPerc);
    // With the thousands grouped, as a company's settings may have them.
    EXPECT_TRUE(lv::test::showsWhole(*txtPerc, u"-922,337,203,685,477.58"_s));
}

TEST_F(ClassificationWindow, ACommaMeantAsThePointIsRefusedWithAMessage)
{
    // Traced from the cases: "7,500" is a valid grouping and gives 7500.00. "0,500" is refused,
    // since a group never follows a lone zero. "1234,567" is refused, since four digits stand
    // before its comma.
    QWidget* window = open<frmClientes>();
    auto* txtPerc = control<QLineEdit>(window, u"txtPerc"_s);
    const struct {
        QString typed;
        QString row; // the row's Percentagem after "&Actualizar"; empty when refused
    } cases[] = {
        {u"7,5"_s, QString()},
        {u"12,5"_s, QString()},
        {u"1,2345"_s, QString()},
        // Half a percent is no 500 %: a group stands after one to three
        // digits not led by a zero, and never after the point.
        {u"0,500"_s, QString()},
        {u"0,125"_s, QString()},
        {u"00,250"_s, QString()},
        {u",500"_s, QString()},
        {u"-,500"_s, QString()},
        {u"1234,567"_s, QString()},
        {u"1.5,000"_s, QString()},
        {u"1,234.50"_s, u"1234.50"_s},
        {u"1,234,567"_s, u"1234567.00"_s},
        {u"7,500"_s, u"7500.00"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        sink.clear();
        // Each case selects the client again and picks the pharmacy option, so only the typed text
        // differs.
        select(window, u"000001"_s);
        choose(window, u"optFamacia"_s);
        typePercentage(window, c.typed);
        actualizar(window);
        if (c.row.isEmpty()) {
            // A refusal is one box that quotes the text and shows both ways to write it.
            ASSERT_EQ(sink.count(), 1);
            EXPECT_EQ(sink.last().text, u"A percentagem \""_s + c.typed
                                            + u"\" do cliente 000001 não é um valor válido. A vírgula só separa os "
                                              u"milhares (1,234.50): use o ponto para as casas decimais (7.5)."_s);
            // The row stays as it opened.
            EXPECT_EQ(rowTexts(window, u"000001"_s), (QStringList{u"-"_s, u""_s, u" "_s, u""_s}));
            EXPECT_EQ(txtPerc->text(), c.typed) << "left as typed, to be mended";
            EXPECT_EQ(window->focusWidget(), txtPerc);
        } else {
            EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
            EXPECT_EQ(rowTexts(window, u"000001"_s).value(2), c.row);
        }
    }
}

TEST_F(ClassificationWindow, AnUnreadableTableTurnsTheSaveOff)
{
    storeRow(u"000002"_s, u"Farmácia"_s, u""_s, 12.5);
    // The table is renamed, so the window's read of it fails.
    run(u"alter table LUMIVART_ClientesPer rename to Guardada"_s);
    QWidget* window = open<frmClientes>();

    // One box, under the window's own title.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().title, u"Clientes"_s);
    EXPECT_FALSE(control<QPushButton>(window, u"cmdValidar"_s)->isEnabled());
    // The save is off, so nothing is asked.
    EXPECT_EQ(save(window, 1), 0) << "nothing is asked";
    // A row that could not be read shows unchecked.
    EXPECT_EQ(rowTexts(window, u"000002"_s).value(0), u"-"_s);
}

TEST_F(ClassificationWindow, AnErpListThatDoesNotFillTurnsTheSaveOffAndSaysWhy)
{
    storeRow(u"000002"_s, u"Farmácia"_s, u""_s, 12.5);
    storeRow(u"000003"_s, u"Armazenista"_s, u"FT/"_s, QVariant());
    const QList<QStringList> before = storedRows();
    for (const QString& table : {u"Clientes"_s, u"TabTipoMov"_s}) {
        SCOPED_TRACE(table.toStdString());
        sink.clear();
        // Each ERP table is away only while the window opens. It is put back at once, so
        // storedRows and the next open read normally.
        run(u"alter table "_s + table + u" rename to Away"_s);
        QWidget* window = open<frmClientes>();
        run(u"alter table Away rename to "_s + table);

        // An ERP list that fails gives one box, titled "Class - Carrega LVW".
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().title, u"Class - Carrega LVW"_s);
        EXPECT_FALSE(control<QPushButton>(window, u"cmdValidar"_s)->isEnabled());
        EXPECT_TRUE(control<QLabel>(window, u"saveOffNote"_s)->isVisible());
        EXPECT_EQ(save(window, 1), 0) << "nothing is asked";
        // Alt+G must not save either.
        QTest::keyClick(window, Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(storedRows(), before);
        // The window closes before the next table is moved.
        window->parentWidget()->close();
    }
}

TEST_F(ClassificationWindow, EnterLandsOnTheCheckedOptionAndPassesTheOthers)
{
    storeRow(u"000003"_s, u"Armazenista"_s, u"FT/"_s, 0);
    QWidget* window = open<frmClientes>();
    auto* lvwClientes = control<QWidget>(window, u"lvwClientes"_s);
    // The user was on another option before going back to the list.
    select(window, u"000001"_s);
    // Another option was chosen and dropped first, so Enter must go by the checked option, not by
    // the one touched last.
    choose(window, u"optFamacia"_s);
    choose(window, u"optSemEfeito"_s);
    select(window, u"000003"_s);
    ASSERT_EQ(checkedOption(window), QStringList{u"optArmazenista"_s});

    lvwClientes->setFocus();
    // Enter leaves the list for the checked option.
    QTest::keyClick(lvwClientes, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(window, u"optArmazenista"_s));
    // A second Enter passes the other options and lands in the percentage box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(window, u"txtPerc"_s)) << "one stop for the options";
    // Escape goes back one stop, to the checked option.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(window, u"optArmazenista"_s));
}

TEST_F(ClassificationWindow, ThePercentageBoxShowsWhatTheRowGot)
{
    QWidget* window = open<frmClientes>();
    auto* txtPerc = control<QLineEdit>(window, u"txtPerc"_s);
    const struct {
        QString typed;
        QString row;
    } cases[] = {{u"-1"_s, u" "_s}, {u"0"_s, u" "_s}, {u"12.5"_s, u"12.50"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        select(window, u"000001"_s);
        choose(window, u"optFamacia"_s);
        typePercentage(window, c.typed);
        actualizar(window);
        EXPECT_EQ(rowTexts(window, u"000001"_s).value(2), c.row);
        // The texts are compared trimmed, since the row's blank is " ".
        EXPECT_EQ(txtPerc->text().trimmed(), c.row.trimmed());
    }
}

TEST_F(ClassificationWindow, EnterAndEscMoveThroughTheControlsInTheirOrder)
{
    QWidget* window = open<frmClientes>();
    auto* lvwClientes = control<QWidget>(window, u"lvwClientes"_s);
    lvwClientes->setFocus();
    // Enter from the list lands on the first option; Escape goes back to the list.
    QTest::keyClick(lvwClientes, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(window, u"optSemEfeito"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), lvwClientes);

    auto* cmdActualizar = control<QWidget>(window, u"cmdActualizar"_s);
    cmdActualizar->setFocus();
    // Enter on "&Actualizar" moves to "&Gravar".
    QTest::keyClick(cmdActualizar, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(window, u"cmdValidar"_s));
}

} // namespace
