/*
 * Builds the product classification window on the shared criteria editor: three pages with six
 * criteria lists, a medicines-only check box and an equivalence grid that is given the models of
 * the group, family, subfamily and situation lists. LoadDados reads the saved criteria and the
 * medicines row on one connection, then refreshes the grid. A save writes the checked list rows,
 * plus a medicine row only when the box is fully checked. List and grid heights follow the window
 * through fitListHeights.
 */
#include "export_settings/ui/frmFiltrosProdutos.h"

#include "export_settings/CriteriaStore.h"
#include "export_settings/ui/EquivalenciasPage.h"
#include "platform/db/Connection.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QCheckBox>
#include <QTabWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// index must lie within productLists().
const lv::criteria::CriteriaList& productKind(int index)
{
    return lv::criteria::productLists()[static_cast<std::size_t>(index)];
}

} // namespace

frmFiltrosProdutos::frmFiltrosProdutos(QWidget* parent)
    : frmFiltrosBase(parent, u"frmFiltrosProdutos"_s, u"Filtros de Produtos"_s, lv::criteria::produtosTable())
{
    QWidget* page1 = addPage(u"Grupos / Famílias / Subfamílias ( &1 )"_s);
    QWidget* page2 = addPage(u"Situações / Fornecedores ( &2 )"_s);
    // The equivalence grid and its three buttons stand on this page from 4080, 480.
    QWidget* page3 = addPage(u"Vendedores e Equivalências( &3 )"_s);

    lvwGrupos = addCriteriaList(*page1, productKind(0), 120, 480, 3855, 4695);
    lvwFamilias = addCriteriaList(*page1, productKind(1), 4080, 480, 3855, 4695);
    lvwSubFamilias = addCriteriaList(*page1, productKind(2), 8040, 480, 3855, 4695);
    lvwSituacoes = addCriteriaList(*page2, productKind(3), 120, 480, 3855, 4695);
    lvwFornecedores = addCriteriaList(*page2, productKind(4), 4080, 480, 7815, 4695);

    chkApenasMedic = new QCheckBox(u"Apenas Produtos considerados Medicamentos"_s, page3);
    chkApenasMedic->setObjectName(u"chkApenasMedic"_s);
    chkApenasMedic->setProperty(lv::ui::kTagProperty, u"1"_s);
    // The caption is longer than the designed column in today's faces: the
    // column widens, in the window's font, and the equivalence grid beside
    // it gives up that much width.
    constexpr int columnWidth = 3855;
    const int needed = lv::twips::fromPixelsX(chkApenasMedic->sizeHint().width() + 4);
    // needed is the caption's width in twips; e.g. needed 4000 gives extra 175: the box spans
    // 150–4150, the list 120–4150, and the grid starts at 4255 with 7640 twips, still ending at
    // 11895.
    const int extra = std::max(0, needed + 150 - 120 - columnWidth);
    placeOnPage(*chkApenasMedic, 150, 480, columnWidth + extra - 30, 315);
    lvwVendedores = addCriteriaList(*page3, productKind(5), 120, 960, columnWidth + extra, 4215);
    setTabOrder(chkApenasMedic, lvwVendedores);
    m_equivalencias = new EquivalenciasPage(
        {lvwGrupos->list(), lvwFamilias->list(), lvwSubFamilias->list(), lvwSituacoes->list()}, page3);
    placeOnPage(*m_equivalencias, 4080 + extra, 480, 7815 - extra, 4695);

    buildCriteriaLists();
    fillCriteriaLists();
    tabPagina->setCurrentIndex(0);
    LoadDados();

    // Frames page by page, as the pages were drawn.
    tabPagina->setCurrentIndex(1);
    lv::ui::CriaShape(*this);
    tabPagina->setCurrentIndex(2);
    lv::ui::CriaShape(*this);
    tabPagina->setCurrentIndex(0);
    connect(tabPagina, &QTabWidget::currentChanged, this, &frmFiltrosProdutos::tabPagina_Click);
}

frmFiltrosProdutos::~frmFiltrosProdutos() = default;

void frmFiltrosProdutos::LoadDados()
{
    // An empty Medic read leaves the box as it was; medicineCheck may give any check state,
    // including the grey one.
    const bool opened = loadSaved([this](lv::db::Connection& connection) {
        const lv::db::DbResult<QList<lv::criteria::StoredRow>> medic =
            lv::criteria::readKind(connection, lv::criteria::selectKind(lv::criteria::produtosTable(), u"Medic"_s));
        if (!medic.ok())
            return lv::db::DbResult<>(medic.error());
        if (!medic->isEmpty())
            chkApenasMedic->setCheckState(lv::criteria::medicineCheck(medic->first().conteudo));
        return lv::db::DbResult<>();
    });
    if (!opened)
        return;
    // The grid is refreshed whenever the connection opened, even if the read failed.
    m_equivalencias->refreshGrid();
}

QList<lv::criteria::CriterionRow> frmFiltrosProdutos::rowsToSave() const
{
    QList<lv::criteria::CriterionRow> rows = listRows();
    // A grey box writes no row.
    if (chkApenasMedic->checkState() == Qt::Checked)
        rows.append(lv::criteria::medicineRow());
    return rows;
}

void frmFiltrosProdutos::fitListHeights(int tabHeight)
{
    frmFiltrosBase::fitListHeights(tabHeight);
    // Both end at the same bottom: for tabHeight 5800 the list is 4660 tall from 960 and the grid
    // 5140 from 480, each reaching 5620. The null check covers a call before the grid exists.
    setHeightOnPage(*lvwVendedores, tabHeight - 1140);
    if (m_equivalencias)
        setHeightOnPage(*m_equivalencias, tabHeight - 1140 + 480);
}

void frmFiltrosProdutos::afterResize()
{
    lv::ui::CriaShape(*this);
}

void frmFiltrosProdutos::tabPagina_Click(int page)
{
    // Only the second page redraws, and only for lvwSituacoes.
    if (page == 1)
        lv::ui::CriaShape(*this, u"lvwSituacoes"_s);
}
