#include "export_settings/ui/EquivalenciasPage.h"

#include "export_settings/ui/frmFiltrosProdutos_EquivalenciaINS.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScreenTwips.h"
#include "session/LocalConnection.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/MainMod.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/SessionState.h"
#include "toolkit/ui/ActionError.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/TwipGeometry.h"
#include "toolkit/ui/frmMsgBox.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using lv::ui::pixelRect;

namespace {

// Twips from the area's corner, which stands at 4080, 480 on the page.
constexpr int kGridTop = 480;
constexpr int kWidth = 7815;
constexpr int kHeight = 4695;
constexpr int kDescriptionWidth = 3950;
constexpr int kColumnsWidth = 7500;

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setProperty(lv::ui::kTagProperty, u"1"_s);
    return button;
}

QString storedNationalCode(const QString& codigoInterno)
{
    return MainMod::DevolveCampo(u"LUMIVART_Equivalencias"_s, u"CodigoNacional"_s, u"CodigoInterno"_s,
                                 codigoInterno, QString(), nullptr);
}

} // namespace

EquivalenciasPage::EquivalenciasPage(lv::equivalences::FilterLists lists, QWidget* parent)
    : QWidget(parent), m_lists(lists)
{
    setObjectName(u"EquivalenciasPage"_s);
    resize(lv::ui::pixelSize(kWidth, kHeight));

    cmdAlterar = makeButton(this, u"cmdAlterar"_s, u"A&lterar Equivalência"_s, pixelRect(0, 0, 1935, 350));
    cmdActualizaEquiva =
        makeButton(this, u"cmdActualizaEquiva"_s, u"Actualizar Grelha"_s, pixelRect(2040, 0, 1935, 350));
    cmdActualizaEquiva->setToolTip(u"De acordo com os Filtros anteriores"_s);
    cmdEliminar = makeButton(this, u"cmdEliminar"_s, u"&Eliminar Equivalência"_s, pixelRect(6000, 0, 1815, 350));
    // Its caption is wider than the design width in most fonts: it grows to
    // the left, keeping its right edge on the grid's.
    if (const int needed = cmdEliminar->sizeHint().width(); needed > cmdEliminar->width())
        cmdEliminar->setGeometry(cmdEliminar->geometry().adjusted(cmdEliminar->width() - needed, 0, 0, 0));

    lvwEquivalencias = new lv::ListView(this);
    lvwEquivalencias->setObjectName(u"lvwEquivalencias"_s);
    lvwEquivalencias->setProperty(lv::ui::kTagProperty, u"1"_s);
    lvwEquivalencias->setGeometry(pixelRect(0, kGridTop, kWidth, kHeight - kGridTop));
    lv::gPelkToolkit().Cria_lvwLISTA(lvwEquivalencias->list(),
                                     u"Código Interno,1900/Descrição,3950/Equivalência,1650/"_s);
    static_assert(kColumnsWidth == 1900 + kDescriptionWidth + 1650);

    connect(cmdActualizaEquiva, &QPushButton::clicked, this, &EquivalenciasPage::refreshGrid);
    connect(cmdAlterar, &QPushButton::clicked, this, &EquivalenciasPage::cmdAlterar_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &EquivalenciasPage::cmdEliminar_Click);
    connect(lvwEquivalencias, &lv::ListView::doubleClicked, this, &EquivalenciasPage::cmdAlterar_Click);
    connect(lvwEquivalencias, &lv::ListView::ColumnClick, this, &EquivalenciasPage::lvwEquivalencias_ColumnClick);
}

void EquivalenciasPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int top = lv::twips::toPixelsY(kGridTop);
    lvwEquivalencias->setGeometry(0, top, width(), std::max(1, height() - top));
    // On a page narrower than designed the last button keeps to the right
    // edge and the description gives up the width, so that the equivalence
    // column stays in sight.
    cmdEliminar->move(width() - cmdEliminar->width(), cmdEliminar->y());
    const int inside = lvwEquivalencias->width() - 2 * lvwEquivalencias->frameWidth()
                       - lvwEquivalencias->verticalScrollBar()->sizeHint().width();
    const double missing = kColumnsWidth - lv::twips::fromPixelsX(inside);
    lvwEquivalencias->list().setColumnWidth(
        1, std::clamp(kDescriptionWidth - missing, kDescriptionWidth / 2.0, double(kDescriptionWidth)));
}

void EquivalenciasPage::refreshGrid()
{
    const QString title = u"Actualizar Grelha"_s;
    lv::ui::runAction(title, [this, &title] {
        // Built first: too many checked codes stop here, before the grid is
        // touched, rather than list products the user did not choose.
        QVariantList boundValues;
        const lv::db::Sql query = lv::equivalences::gridQuery(m_lists, boundValues);

        bool opened = false;
        lv::db::DbResult<> filled;
        {
            lv::session::LocalConnection own;
            opened = own.opened();
            lv::HourglassGuard hourglass;
            filled = lv::equivalences::fillGrid(own.connection(), lvwEquivalencias->list(), query, boundValues);
        }
        // An empty grid must not pass for "no products": say why it is empty.
        // A connection that did not open has said so already.
        if (!filled.ok() && opened)
            lv::ui::showActionError(filled.error().number, filled.error().description, title);
        focusGrid();
    });
}

int EquivalenciasPage::selectedRow() const
{
    const lv::ListViewModel& grid = lvwEquivalencias->list();
    const int row = grid.selectedRow();
    return grid.itemCount() > 0 && row >= 0 && row < grid.itemCount() ? row : -1;
}

void EquivalenciasPage::cmdAlterar_Click()
{
    lv::ui::runAction(u"Equivalências de Produtos"_s, [this] {
        const int row = selectedRow();
        if (row < 0)
            return;
        auto* dialog = new frmFiltrosProdutos_EquivalenciaINS(this);
        if (dialog->Abrir(lvwEquivalencias->list().text(row, 0)))
            showStoredCode(row);
        focusGrid();
    });
}

void EquivalenciasPage::cmdEliminar_Click()
{
    const QString title = u"Eliminar Equivalência"_s;
    lv::ui::runAction(title, [this, &title] {
        const int row = selectedRow();
        if (row < 0)
            return;
        if (frmMsgBox::Mensagem_int(u"Confirma a eliminação?"_s, 0, u"&Sim"_s, u"&Não"_s, false)
            != RespostaMsgBox::RespostaBotao1)
            return;
        const QString code = lvwEquivalencias->list().text(row, 0);
        if (const lv::db::DbResult<> removed = lv::equivalences::deleteEquivalence(gConnLocal(), code);
            !removed.ok()) {
            // The table is as it was, and so is the grid.
            lv::ui::showActionError(removed.error().number, removed.error().description, title);
            return;
        }
        showStoredCode(row);
        QCoreApplication::processEvents();
        focusGrid();
    });
}

void EquivalenciasPage::lvwEquivalencias_ColumnClick(qint16 column)
{
    lv::gPelkToolkit().OrdenaLista(lvwEquivalencias->list(), column);
}

void EquivalenciasPage::showStoredCode(int row)
{
    lv::ListViewModel& grid = lvwEquivalencias->list();
    if (row < grid.itemCount())
        grid.setText(row, 2, storedNationalCode(grid.text(row, 0)));
}

void EquivalenciasPage::focusGrid()
{
    if (lvwEquivalencias->isVisible())
        lvwEquivalencias->setFocus();
}
