/*
 * Builds the client classification window on the shared criteria editor: two pages holding five
 * check-box lists, each tied by index to one entry of clientLists(), saved into clientesTable().
 * The constructor's order matters: the lists are added, then their columns built and their rows
 * filled, before LoadDados checks the saved criteria in them.
 */
#include "export_settings/ui/frmFiltrosClientes.h"

#include "platform/db/Connection.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/ListView.h"

#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// index must lie within clientLists(); the cast only turns it into the size_t the subscript takes.
const lv::criteria::CriteriaList& clientKind(int index)
{
    return lv::criteria::clientLists()[static_cast<std::size_t>(index)];
}

} // namespace

frmFiltrosClientes::frmFiltrosClientes(QWidget* parent)
    : frmFiltrosBase(parent, u"frmFiltrosClientes"_s, u"Filtros de Clientes"_s, lv::criteria::clientesTable())
{
    QWidget* page1 = addPage(u"Grupos / Famílias / Subfamílias ( &1 )"_s);
    QWidget* page2 = addPage(u"Situações / Vendedores ( &2 )"_s);

    lvwGrupos = addCriteriaList(*page1, clientKind(0), 120, 480, 3855, 4695);
    lvwFamilias = addCriteriaList(*page1, clientKind(1), 4080, 480, 3855, 4695);
    lvwSubFamilias = addCriteriaList(*page1, clientKind(2), 8040, 480, 3855, 4695);
    lvwSituacoes = addCriteriaList(*page2, clientKind(3), 120, 480, 3855, 4695);
    lvwVendedores = addCriteriaList(*page2, clientKind(4), 4080, 480, 7815, 4695);

    buildCriteriaLists();
    fillCriteriaLists();
    tabPagina->setCurrentIndex(0);
    LoadDados();

    // CriaShape runs with the second page current, and the first page is then made current again,
    // so the window opens on page 1.
    tabPagina->setCurrentIndex(1);
    lv::ui::CriaShape(*this);
    tabPagina->setCurrentIndex(0);
}

frmFiltrosClientes::~frmFiltrosClientes() = default;

void frmFiltrosClientes::LoadDados()
{
    loadSaved();
}

QList<lv::criteria::CriterionRow> frmFiltrosClientes::rowsToSave() const
{
    return listRows();
}

// Frames follow the controls when the window is laid out (shown or resized).
void frmFiltrosClientes::afterResize()
{
    lv::ui::CriaShape(*this);
}
