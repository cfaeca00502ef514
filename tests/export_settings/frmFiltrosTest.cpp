// What the three criteria editors share, run on each of them.
#include "export_settings/ui/frmFiltrosClientes.h"
#include "export_settings/ui/frmFiltrosMovProduto.h"
#include "export_settings/ui/frmFiltrosProdutos.h"

#include "CriteriaWindowTestSupport.h"
#include "platform/MousePointer.h"
#include "toolkit/SessionState.h"

#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

using lv::criteria::CriterionRow;
using lv::test::row;

// Chooses which window class openEditor creates for a parameter case.
enum class Editor { Produtos, Clientes, MovProduto };

// One parameter row per editor. Each test reads only the fields it needs.
struct EditorCase {
    // Printed by PrintTo and used as the test-name suffix.
    const char* name;
    Editor editor;
    QString caption;
    QString table;
    // Text expected in the event log after each confirmed save, including its trailing space.
    QString event;
    QList<CriterionRow> saved;                             // in the table before the window opens
    QList<std::pair<QString, QStringList>> shown;           // list: the codes checked once it is open
    QList<std::pair<QString, QString>> userChecks;          // list, code
    QList<CriterionRow> written;                           // the table after a save
    QString erpTable;                                      // one table a list is filled from
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const EditorCase& editor, std::ostream* os)
{
    *os << editor.name;
}

// The saved rows include entries no list shows checked: lowercase msrm, supplier 999999, Situacao
// "A " with its trailing space, and Tipo INV. The written rows leave all of these out. Rows of one
// kind come out in the list's order (DERM before MSRM, BRG before PRT), while MovProduto's
// non-list rows such as Hora>= and Percentagem are kept as saved.
const EditorCase kEditors[] = {
    {"Produtos", Editor::Produtos, u"Filtros de Produtos"_s, u"LUMIVART_Produtos"_s,
     u"Actualização de Filtros de Produtos "_s,
     {row(u"Grupo"_s, u"MSRM"_s), row(u"Grupo"_s, u"msrm"_s), row(u"Familia"_s, u"ANALG"_s),
      row(u"ForneceExterno"_s, u"000003"_s), row(u"ForneceExterno"_s, u"999999"_s),
      row(u"VendedorHabitual"_s, u"99"_s), row(u"Medic"_s, u"1"_s)},
     {{u"lvwGrupos"_s, {u"MSRM"_s}},
      {u"lvwFamilias"_s, {u"ANALG"_s}},
      {u"lvwSubFamilias"_s, {}},
      {u"lvwSituacoes"_s, {}},
      {u"lvwFornecedores"_s, {u"000003"_s}},
      {u"lvwVendedores"_s, {u"99"_s}}},
     {{u"lvwSituacoes"_s, u"A"_s}, {u"lvwGrupos"_s, u"DERM"_s}, {u"lvwVendedores"_s, u"01"_s}},
     {row(u"Grupo"_s, u"DERM"_s), row(u"Grupo"_s, u"MSRM"_s), row(u"Familia"_s, u"ANALG"_s),
      row(u"Situacao"_s, u"A"_s), row(u"ForneceExterno"_s, u"000003"_s), row(u"VendedorHabitual"_s, u"01"_s),
      row(u"VendedorHabitual"_s, u"99"_s), row(u"Medic"_s, u"1"_s)},
     u"Fornece"_s},
    {"Clientes", Editor::Clientes, u"Filtros de Clientes"_s, u"LUMIVART_Clientes"_s,
     u"Actualização de Filtros de Clientes "_s,
     {row(u"Vendedor"_s, u"02"_s), row(u"Grupo"_s, u"FARM"_s), row(u"Situacao"_s, u"A "_s),
      row(u"SubFamilia"_s, u"PRT"_s), row(u"SubFamilia"_s, u"BRG"_s)},
     {{u"lvwGrupos"_s, {u"FARM"_s}},
      {u"lvwFamilias"_s, {}},
      {u"lvwSubFamilias"_s, {u"BRG"_s, u"PRT"_s}},
      {u"lvwSituacoes"_s, {}},
      {u"lvwVendedores"_s, {u"02"_s}}},
     {{u"lvwFamilias"_s, u"NORTE"_s}, {u"lvwSituacoes"_s, u"I"_s}},
     {row(u"Grupo"_s, u"FARM"_s), row(u"Familia"_s, u"NORTE"_s), row(u"SubFamilia"_s, u"BRG"_s),
      row(u"SubFamilia"_s, u"PRT"_s), row(u"Situacao"_s, u"I"_s), row(u"Vendedor"_s, u"02"_s)},
     u"TabGrupoCli"_s},
    {"MovProduto", Editor::MovProduto, u"Filtros de Movimentos de Produtos"_s, u"LUMIVART_MovProduto"_s,
     u"Actualização de Filtros de Movimentos de Produtos "_s,
     {row(u"Vendedor"_s, u"01"_s), row(u"Armazem"_s, u"2"_s), row(u"Tipo"_s, u"NC"_s, u"4"_s),
      row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"Tipo"_s, u"INV"_s, u"3"_s), row(u"Hora>="_s, u"08:00:00"_s),
      row(u"Percentagem"_s, u"10.00"_s), row(u"CasasDec"_s, u"2"_s), row(u"Arredonda"_s, u"Excesso"_s)},
     {{u"lvwVendedores"_s, {u"01"_s}}, {u"lvwArmazens"_s, {u"2"_s}}, {u"lvwTipos"_s, {u"FT"_s, u"NC"_s}}},
     {{u"lvwArmazens"_s, u"1"_s}, {u"lvwVendedores"_s, u"99"_s}},
     {row(u"Vendedor"_s, u"01"_s), row(u"Vendedor"_s, u"99"_s), row(u"Armazem"_s, u"1"_s), row(u"Armazem"_s, u"2"_s),
      row(u"Tipo"_s, u"FT"_s, u"1"_s), row(u"Tipo"_s, u"NC"_s, u"4"_s), row(u"Hora>="_s, u"08:00:00"_s),
      row(u"Percentagem"_s, u"10.00"_s), row(u"CasasDec"_s, u"2"_s), row(u"Arredonda"_s, u"Excesso"_s)},
     u"Armazens"_s},
};

// Joins the criteria-window fixture with gtest's parameter access, so every TEST_P below runs once
// per kEditors entry.
class CriteriaEditor : public lv::test::CriteriaWindows, public ::testing::WithParamInterface<EditorCase> {
protected:
    QWidget* openEditor()
    {
        // MovProduto breaks out of the switch, so the function has a return on every path while
        // the switch still lists every enum value.
        switch (GetParam().editor) {
        case Editor::Produtos:
            return open<frmFiltrosProdutos>();
        case Editor::Clientes:
            return open<frmFiltrosClientes>();
        case Editor::MovProduto:
            break;
        }
        return open<frmFiltrosMovProduto>();
    }

    // Checks go through userCheck, the user's route. Unlike a load, it must also make the checked
    // row the selected one.
    void checkAsTheUser(QWidget* window)
    {
        for (const auto& [name, code] : GetParam().userChecks) {
            lv::ListViewModel& model = list(window, name);
            userCheck(model, code);
            EXPECT_EQ(model.selectedRow(), lv::test::rowOf(model, code)) << "the checked row becomes the selected one";
        }
    }
};

TEST_P(CriteriaEditor, OpensWithTheSavedCriteriaChecked)
{
    store(GetParam().table, GetParam().saved);
    QWidget* window = openEditor();

    EXPECT_EQ(window->windowTitle(), GetParam().caption);
    for (const auto& [name, codes] : GetParam().shown) {
        SCOPED_TRACE(name.toStdString());
        const lv::ListViewModel& model = list(window, name);
        EXPECT_GT(model.itemCount(), 0) << "filled from the ERP";
        EXPECT_EQ(lv::test::checkedCodes(model), codes);
        // A selectedRow of −1 shows the load set its checks without the selection that a user
        // check causes.
        EXPECT_EQ(model.selectedRow(), -1) << "checks made by the load raise no check event";
    }
    EXPECT_TRUE(control<QPushButton>(window, u"cmdValidar"_s)->isEnabled());
    // gtest streams the message only on failure, so sink.last() runs only when the sink is not
    // empty.
    EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
}

TEST_P(CriteriaEditor, ASaveWritesExactlyTheCheckedRowsInOrderAndLogsIt)
{
    store(GetParam().table, GetParam().saved);
    QWidget* window = openEditor();
    checkAsTheUser(window);

    // Saving twice with the same checks must give the same rows with no duplicates.
    // QStringList(pass, event) builds pass copies of the event, so the log grows by one entry per
    // save.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(save(window, 1), 1);
        EXPECT_EQ(stored(GetParam().table), GetParam().written);
        EXPECT_EQ(loggedEvents(), QStringList(pass, GetParam().event));
    }
    EXPECT_TRUE(sink.empty()) << sink.last().text.toStdString();
    // After a save, focus goes to the close button and the mouse pointer is back to normal.
    EXPECT_EQ(window->focusWidget(), control<QWidget>(window, u"cmdFechar"_s));
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
    EXPECT_TRUE(window->isVisible()) << "the window stays open";
}

TEST_P(CriteriaEditor, NoOrAClosedConfirmationWritesNothing)
{
    store(GetParam().table, GetParam().saved);
    QWidget* window = openEditor();
    checkAsTheUser(window);

    // Per the test name, 2 is a No and 0 a closed box. Each is still counted as one confirmation
    // asked, and the table keeps the saved rows.
    for (const int answer : {2, 0}) {
        SCOPED_TRACE(answer);
        ASSERT_EQ(save(window, answer), 1);
        EXPECT_EQ(stored(GetParam().table), GetParam().saved);
    }
    EXPECT_TRUE(loggedEvents().isEmpty());
    EXPECT_TRUE(sink.empty());
}

TEST_P(CriteriaEditor, AFailureAfterTheDeleteLeavesTheTableAsItWas)
{
    store(GetParam().table, GetParam().saved);
    // Refuses the insert of the last user-checked code. Because the old rows are deleted first, an
    // unchanged table shows that the delete is undone when the insert fails.
    refuseInsertOf(GetParam().table, GetParam().userChecks.last().second);
    QWidget* window = openEditor();
    checkAsTheUser(window);

    ASSERT_EQ(save(window, 1), 1);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().title, u"Falha na Gravação"_s);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    // The error text is expected to hold an error number, a CR LF break and then the description.
    EXPECT_TRUE(sink.last().text.contains(u"\r\n"_s)) << "number, line break, description";
    EXPECT_TRUE(sink.last().text.contains(u"Inserção recusada"_s)) << sink.last().text.toStdString();
    EXPECT_EQ(stored(GetParam().table), GetParam().saved);
    EXPECT_TRUE(loggedEvents().isEmpty());
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
    const auto& [name, code] = GetParam().userChecks.last();
    EXPECT_TRUE(lv::test::checkedCodes(list(window, name)).contains(code)) << "the user's checks stay";
}

TEST_P(CriteriaEditor, ALoadThatFailsTurnsTheSaveOffUntilTheWindowOpensAgain)
{
    // The two cases break the load in different ways. A wrong password fails the connection, and
    // the box is titled with the server name. A renamed Conteudo column makes the server refuse
    // the statement, and the box is titled with the window caption.
    const struct {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        QString boxTitle;
    } cases[] = {
        {"its connection does not open", [] { Sessao().gstrPassword = u"wrong"_s; },
         [this] { Sessao().gstrPassword = fixture.password(); },
         u"Ligação à Base de Dados ("_s + fixture.server() + u") Abrir Ligação"_s},
        {"the server refuses its statement",
         [this] { run(u"alter table "_s + GetParam().table + u" rename column Conteudo to Valor"_s); },
         [this] { run(u"alter table "_s + GetParam().table + u" rename column Valor to Conteudo"_s); },
         GetParam().caption},
    };
    store(GetParam().table, GetParam().saved);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sink.clear();
        c.breakIt();
        QPointer<QWidget> window = openEditor();
        // The damage is mended right after opening, so only this window's load is affected.
        c.mendIt();

        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().title, c.boxTitle);
        auto* cmdValidar = control<QPushButton>(window, u"cmdValidar"_s);
        EXPECT_FALSE(cmdValidar->isEnabled());
        // A result of 0 means no confirmation was asked, so the disabled save also ignores a
        // direct save request.
        EXPECT_EQ(save(window, 1), 0) << "nothing is asked, nothing written";
        EXPECT_EQ(stored(GetParam().table), GetParam().saved);

        control<QPushButton>(window, u"cmdFechar"_s)->click();
        // Runs the pending deferred deletions so the QPointer turns null if closing scheduled the
        // window for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "closed and deleted";
        // A fresh window loads against the mended database, so save must be enabled again. The
        // disabled state belonged to the failed window alone.
        window = openEditor();
        EXPECT_TRUE(control<QPushButton>(window, u"cmdValidar"_s)->isEnabled());
        // Closes the frame so the next case starts with no editor open.
        window->parentWidget()->close();
    }
}

TEST_P(CriteriaEditor, AnErpListThatDoesNotFillTurnsTheSaveOffAndSaysWhy)
{
    store(GetParam().table, GetParam().saved);
    const QString table = GetParam().erpTable;
    // Renames the ERP table the list is filled from, and restores it right after the window opens,
    // so only the fill fails.
    run(u"alter table "_s + table + u" rename to Away"_s);
    QWidget* window = openEditor();
    run(u"alter table Away rename to "_s + table);

    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().title, u"Class - Carrega LVW"_s);
    // The error text may name either the renamed table or the original one, so both are accepted.
    EXPECT_TRUE(sink.last().text.contains(u"Away"_s) || sink.last().text.contains(table))
        << sink.last().text.toStdString();
    EXPECT_FALSE(control<QPushButton>(window, u"cmdValidar"_s)->isEnabled());
    auto* note = control<QLabel>(window, u"saveOffNote"_s);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().startsWith(u"Gravação desligada"_s)) << note->text().toStdString();
    EXPECT_EQ(save(window, 1), 0) << "nothing is asked";
    // Alt+G is pressed as well, and the table must still be unchanged with no event logged.
    QTest::keyClick(window, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(stored(GetParam().table), GetParam().saved) << "the kind that was not read keeps its rows";
    EXPECT_TRUE(loggedEvents().isEmpty());
}

// Names each instance after EditorCase::name, for example
// Editors/CriteriaEditor.OpensWithTheSavedCriteriaChecked/Produtos.
INSTANTIATE_TEST_SUITE_P(Editors, CriteriaEditor, ::testing::ValuesIn(kEditors),
                         [](const ::testing::TestParamInfo<EditorCase>& editor) {
                             return std::string(editor.param.name);
                         });

} // namespace
