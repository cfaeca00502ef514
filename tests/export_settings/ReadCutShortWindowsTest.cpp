// Every window that lists rows, with the read of its list cut short part way:
// the failure is said, a save built from the list stays off, nothing stored
// changes.
#include "export_settings/ui/frmClientes.h"
#include "export_settings/ui/frmFiltrosClientes.h"
#include "export_settings/ui/frmFiltrosMovProduto.h"
#include "export_settings/ui/frmFiltrosProdutos.h"
#include "export_settings/ui/frmLOG.h"
#include "export_settings/ui/frmPedidos.h"

#include "CriteriaWindowTestSupport.h"
#include "platform/MousePointer.h"

#include <QDate>
#include <QLabel>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Which window a case opens; seed and openWindow both switch on it.
enum class Window { Clientes, Produtos, FiltrosClientes, MovProduto, Pedidos, Log };

// One failing read per entry of kCases. A criteria window appears twice there: once with an ERP
// list failing, once with its own stored table failing.
struct CutShortCase {
    const char* name;
    Window window;
    QString failing;            // the table whose read fails part way
    QString keyColumn;          // it fails at the fourth row in this column's order
    QString readBy;             // the columns the window's read goes by
    QString stored;             // the window's own table: it must not change
    QString boxTitle;           // kOwnCaption: the window's caption
    std::optional<bool> saveOn; // "&Gravar" once open; none for a window without one
};

// gtest prints a case by its name instead of by its bytes.
void PrintTo(const CutShortCase& c, std::ostream* os) { *os << c.name; }

// The box title expected when an ERP list read fails.
const QString kCarregaLvw = u"Class - Carrega LVW"_s;
// An empty boxTitle makes the test expect the window's own title in the failure's box.
const QString kOwnCaption;

// Traced from the first two entries: with Clientes failing, the box is titled "Class - Carrega
// LVW" and the save is off; with LUMIVART_ClientesPer failing, the box carries the window's title.
// Only the equivalence grid keeps the save on. The history and log windows have no save, so their
// saveOn is empty.
const CutShortCase kCases[] = {
    {"ClassificationClients", Window::Clientes, u"Clientes"_s, u"Codigo"_s, u"Codigo"_s, u"LUMIVART_ClientesPer"_s,
     kCarregaLvw, false},
    {"ClassificationStored", Window::Clientes, u"LUMIVART_ClientesPer"_s, u"Codigo"_s, u"Codigo"_s,
     u"LUMIVART_ClientesPer"_s, kOwnCaption, false},
    {"ProductSuppliers", Window::Produtos, u"Fornece"_s, u"Codigo"_s, u"Codigo"_s, u"LUMIVART_Produtos"_s, kCarregaLvw,
     false},
    {"ProductStored", Window::Produtos, u"LUMIVART_Produtos"_s, u"Conteudo"_s, u"Patamar,Conteudo"_s,
     u"LUMIVART_Produtos"_s, kOwnCaption, false},
    {"ClientGroups", Window::FiltrosClientes, u"TabGrupoCli"_s, u"Codigo"_s, u"Codigo"_s, u"LUMIVART_Clientes"_s,
     kCarregaLvw, false},
    {"ClientStored", Window::FiltrosClientes, u"LUMIVART_Clientes"_s, u"Conteudo"_s, u"Patamar,Conteudo"_s,
     u"LUMIVART_Clientes"_s, kOwnCaption, false},
    {"MovementWarehouses", Window::MovProduto, u"Armazens"_s, u"Codigo"_s, u"Codigo"_s, u"LUMIVART_MovProduto"_s,
     kCarregaLvw, false},
    {"MovementStored", Window::MovProduto, u"LUMIVART_MovProduto"_s, u"Conteudo"_s, u"Patamar,Conteudo"_s,
     u"LUMIVART_MovProduto"_s, kOwnCaption, false},
    // The grid is no part of the editor's save: its criteria were all read.
    {"EquivalenceGrid", Window::Produtos, u"Produtos"_s, u"Codigo"_s, u"Codigo"_s, u"LUMIVART_Equivalencias"_s,
     u"Actualizar Grelha"_s, true},
    {"RequestHistory", Window::Pedidos, u"LUMIVART_Pedidos"_s, u"NumRegisto"_s, u"NumRegisto"_s, u"LUMIVART_Pedidos"_s,
     u"Refresh"_s, std::nullopt},
    {"EventLog", Window::Log, u"LUMIVART_Log"_s, u"NumRegisto"_s, u"NumRegisto"_s, u"LUMIVART_Log"_s,
     u"Falha na Gravação"_s, std::nullopt},
};

// Parameterised over kCases: each instance opens one window with one read cut short.
class ReadCutShort : public lv::test::CriteriaWindows, public ::testing::WithParamInterface<CutShortCase> {
protected:
    // Four rows in the window's own table, the ones its load reads first.
    void seed()
    {
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        // Four rows, each with a different value in the varying column, so the read meets its
        // failure after some rows.
        for (int i = 1; i <= 4; ++i) {
            const QString n = QString::number(i);
            switch (GetParam().window) {
            case Window::Clientes:
                // Per takes i, so the four classification rows differ in their percentage as well
                // as in their code.
                run(u"insert into LUMIVART_ClientesPer (Codigo,TipoCli,TipoMov,Per) values (?,?,?,?)"_s,
                    {u"C"_s + n, u"Farmácia"_s, u""_s, i});
                break;
            case Window::Produtos:
                store(u"LUMIVART_Produtos"_s, {lv::test::row(u"Grupo"_s, u"G"_s + n)});
                break;
            case Window::FiltrosClientes:
                store(u"LUMIVART_Clientes"_s, {lv::test::row(u"Grupo"_s, u"G"_s + n)});
                break;
            case Window::MovProduto:
                store(u"LUMIVART_MovProduto"_s, {lv::test::row(u"Vendedor"_s, u"V"_s + n)});
                break;
            case Window::Pedidos:
                run(u"insert into LUMIVART_Pedidos (Pedido,Data,Processado) values (?,?,0)"_s,
                    {u"diario"_s + n, today});
                break;
            case Window::Log:
                run(u"insert into LUMIVART_Log (Utilizador,Data,Hora,Evento) values ('lumivart',?,'09:00:00',?)"_s,
                    {today, u"Evento "_s + n});
                break;
            }
        }
    }

    // The Log case breaks out of the switch, so that the function returns after it on every path.
    QWidget* openWindow()
    {
        switch (GetParam().window) {
        case Window::Clientes:
            return open<frmClientes>();
        case Window::Produtos:
            return open<frmFiltrosProdutos>();
        case Window::FiltrosClientes:
            return open<frmFiltrosClientes>();
        case Window::MovProduto:
            return open<frmFiltrosMovProduto>();
        case Window::Pedidos:
            return open<frmPedidos>();
        case Window::Log:
            break;
        }
        return open<frmLOG>();
    }

    // The rows as they lie: under a failing view, the table it hides.
    QList<QStringList> storedRows()
    {
        const CutShortCase& c = GetParam();
        // When the window's own table is the failing one, its rows lie under the view in the
        // __rows table. ClassificationStored reads LUMIVART_ClientesPer__rows;
        // ClassificationClients, whose failing table is Clientes, reads LUMIVART_ClientesPer
        // itself.
        const QString table = c.stored == c.failing ? c.stored + u"__rows"_s : c.stored;
        // Ordered by NumRegisto, so two snapshots compare row by row.
        return rows(u"select * from "_s + table + u" order by NumRegisto"_s);
    }
};

TEST_P(ReadCutShort, SaysSoKeepsTheSaveOffAndChangesNothingStored)
{
    const CutShortCase& c = GetParam();
    // Seeding comes before the cut, which puts the table's rows under a view.
    seed();
    cutReadShort(c.failing, c.keyColumn, c.readBy);
    const QList<QStringList> before = storedRows();
    // With no rows the comparison at the end would pass however the window behaved.
    ASSERT_FALSE(before.isEmpty());

    QWidget* window = openWindow();

    // Exactly one box: the failure's, with no second box from the same load.
    ASSERT_EQ(sink.count(), 1) << "one box, the failure's";
    EXPECT_EQ(sink.last().title, c.boxTitle.isEmpty() ? window->windowTitle() : c.boxTitle);
    EXPECT_TRUE(sink.last().text.contains(u"integer overflow"_s)) << sink.last().text.toStdString();
    // The mouse pointer is back to the default after the failed load.
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
    if (c.saveOn) {
        auto* cmdValidar = control<QPushButton>(window, u"cmdValidar"_s);
        EXPECT_EQ(cmdValidar->isEnabled(), *c.saveOn);
        // The note shows exactly when the save is off.
        EXPECT_EQ(control<QLabel>(window, u"saveOffNote"_s)->isVisible(), !*c.saveOn);
        if (!*c.saveOn) {
            // save returns how many confirmations were asked. 0 means the click did nothing. Alt+G
            // then tries the access key, so that path must not store anything either.
            EXPECT_EQ(save(window, 1), 0) << "nothing is asked";
            QTest::keyClick(window, Qt::Key_G, Qt::AltModifier);
        }
    }
    // Nothing stored changed, whether the save was tried or the window has none.
    EXPECT_EQ(storedRows(), before);
}

// Each instance is named after its case, as in Windows/ReadCutShort.ClassificationStored.
INSTANTIATE_TEST_SUITE_P(Windows, ReadCutShort, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CutShortCase>& c) { return std::string(c.param.name); });

} // namespace
