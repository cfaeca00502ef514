/*
 * The base window for criteria editors: a tab widget (or none), a button frame with "&Gravar" and
 * "&Fechar", and check-box lists that show criteria. Sizes are kept in twips and turned into
 * pixels on each layout. m_places holds each placed control's twip rectangle, and layOutPages
 * applies it. m_lists pairs each list view with its criteria kind; building, filling, loading,
 * saving and column fitting all walk it in the order the lists were added. If reading the lists or
 * the saved checks fails, turnSaveOff disables "&Gravar" for the rest of the window's life and
 * shows m_saveOffNote.
 */
#include "export_settings/ui/frmFiltrosBase.h"

#include "export_settings/CriteriaStore.h"
#include "platform/MessageSink.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScreenTwips.h"
#include "session/LocalConnection.h"
#include "toolkit/ListViewFill.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/ui/ActionError.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/PictureButton.h"
#include "toolkit/ui/TwipGeometry.h"
#include "toolkit/ui/frmMsgBox.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

// The body (tabPagina, the button frame) leaves this much of the frame's
// width for its margins and borders.
constexpr int kFrameMargins = 435;
// The button frame's height in twips. Its top sits kFrameHeight + 500 above the window's bottom,
// so a height of 6000 puts it at 4285.
constexpr int kFrameHeight = 1215;
constexpr int kButtonTop = 240;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 855;

const QString kSaveFailed = u"Falha na Gravação"_s;
const QString kSaveOff = u"Gravação desligada: nem todos os dados foram lidos. Feche a janela e abra-a de novo."_s;

} // namespace

// tabPagina exists only for Pages::Tabbed. m_bodyWidth is the frame width less kFrameMargins, so a
// width of 9000 gives 8565.
frmFiltrosBase::frmFiltrosBase(QWidget* parent, const QString& name, const QString& caption,
                               const lv::criteria::CriteriaTable& table, Pages pages, lv::ui::FrameSize size)
    : QWidget(parent),
      tabPagina(pages == Pages::Tabbed ? new QTabWidget(this) : nullptr),
      fraButt(new QFrame(this)),
      Line1(new QFrame(fraButt)),
      cmdValidar(lv::ui::makePictureButton(fraButt, u"cmdValidar"_s, u"&Gravar"_s, QStyle::SP_DialogSaveButton, 120,
                                           kButtonTop, kButtonWidth)),
      cmdFechar(lv::ui::makePictureButton(fraButt, u"cmdFechar"_s, u"&Fechar"_s, QStyle::SP_DialogCloseButton, 1440,
                                          kButtonTop, kButtonWidth)),
      m_saveOffNote(new QLabel(kSaveOff, fraButt)),
      m_table(table),
      m_bodyWidth(size.width - kFrameMargins),
      // No control box: the editor closes through "&Fechar".
      m_frame(*this, size, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_boxes(*this, [this](QLineEdit& box) { normaliseBox(box); })
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(lv::ui::pixelSize(size.width, size.minHeight));

    if (tabPagina) {
        tabPagina->setObjectName(u"tabPagina"_s);
        // The tab area runs from 120 to minHeight - 1730. With minHeight 6000 that is 120 to 4270,
        // just above the button frame at 4285.
        tabPagina->setGeometry(lv::ui::pixelRect(120, 120, m_bodyWidth, size.minHeight - 1850));
    }

    fraButt->setObjectName(u"fraButt"_s);
    fraButt->setFrameShape(QFrame::NoFrame);
    fraButt->setGeometry(lv::ui::pixelRect(120, size.minHeight - kFrameHeight - 500, m_bodyWidth, kFrameHeight));
    Line1->setObjectName(u"Line1"_s);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(lv::ui::pixelRect(0, 60, m_bodyWidth, 60));
    m_saveOffNote->setObjectName(u"saveOffNote"_s);
    m_saveOffNote->setWordWrap(true);
    m_saveOffNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The note starts at 2760, right of "&Fechar" (1440 + 1215 = 2655), and stops 120 twips short
    // of the body's right edge.
    m_saveOffNote->setGeometry(
        lv::ui::pixelRect(2760, kButtonTop, m_bodyWidth - 2760 - 120, kButtonHeight));
    m_saveOffNote->hide();

    lv::ui::addFrameTemplates(*this);
    new lv::ui::KeyPreview(*this);

    connect(cmdValidar, &QPushButton::clicked, this, &frmFiltrosBase::cmdValidar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmFiltrosBase::cmdFechar_Click);
}

frmFiltrosBase::~frmFiltrosBase() = default;

QWidget* frmFiltrosBase::addPage(const QString& caption)
{
    // Valid only for tabbed windows, since tabPagina is null otherwise.
    auto* page = new QWidget(tabPagina);
    tabPagina->addTab(page, caption);
    m_pages.push_back(page);
    // The page area is known only once the tabs are laid out.
    page->installEventFilter(this);
    return page;
}

void frmFiltrosBase::placeOnPage(QWidget& control, int left, int top, int width, int height)
{
    // The rectangle is kept in twips relative to tabPagina, not to the page, and every placed
    // control is laid out again at once.
    m_places.push_back({&control, QRect(left, top, width, height)});
    layOutPages();
}

void frmFiltrosBase::setHeightOnPage(QWidget& control, int height)
{
    // Only the stored twips change. The control resizes at the next layOutPages, which layOut runs
    // after fitListHeights.
    for (PagePlace& place : m_places) {
        if (place.control == &control)
            place.twips.setHeight(height);
    }
}

lv::ListView* frmFiltrosBase::addCriteriaList(QWidget& page, const lv::criteria::CriteriaList& kind, int left,
                                              int top, int width, int height)
{
    auto* view = new lv::ListView(&page);
    view->setObjectName(kind.name);
    view->setProperty(lv::ui::kTagProperty, u"1"_s);
    view->list().setCheckboxes(true);
    placeOnPage(*view, left, top, width, height);
    m_lists.push_back({view, &kind});

    lv::ListViewModel* model = &view->list();
    // ColumnClick gives a 1-based column, hence section = column - 1. A sort error is ignored, but
    // the width check still runs.
    connect(view, &lv::ListView::ColumnClick, this, [view, model](qint16 column) {
        ignoringErrors([&] { lv::gPelkToolkit().OrdenaLista(*model, column); });
        // The sort mark lengthens the caption.
        const int section = column - 1;
        const int needed = view->header()->sectionSizeHint(section);
        if (needed > view->columnWidth(section))
            view->setColumnWidth(section, needed);
    });
    // Ticking a row also selects it, as long as the list has items.
    connect(model, &lv::ListViewModel::ItemCheck, this, [model](int row) {
        if (model->itemCount() > 0)
            model->setSelectedRow(row);
    });
    // The view gets the context-menu key and its viewport gets the right button; eventFilter pops
    // up the check menu for both.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    return view;
}

void frmFiltrosBase::buildCriteriaLists()
{
    // Cria_lvwLISTA builds each list's columns from its kind. A failure leaves that list as it is
    // and the next one is still built.
    for (const CriteriaListView& list : m_lists)
        ignoringErrors([&] { lv::gPelkToolkit().Cria_lvwLISTA(list.view->list(), list.kind->columns); });
}

void frmFiltrosBase::fillCriteriaLists()
{
    for (const CriteriaListView& list : m_lists)
        fillSavedList(*list.view, list.kind->erpSelect);
}

void frmFiltrosBase::fillSavedList(lv::ListView& view, const QString& select)
{
    // filled stays false when fillList throws as well as when it returns false, so either way
    // turns saving off.
    bool filled = false;
    ignoringErrors(
        [&] { filled = lv::gPelkToolkit().fillList(view.list(), lv::db::Sql(select), lv::AccaoRecarregar); });
    if (!filled)
        turnSaveOff();
}

QList<lv::criteria::CriterionRow> frmFiltrosBase::listRows() const
{
    QList<lv::criteria::CriterionRow> rows;
    for (const CriteriaListView& list : m_lists)
        rows += lv::criteria::checkedRows(list.view->list(), *list.kind);
    return rows;
}

bool frmFiltrosBase::loadSaved(const MoreToLoad& more)
{
    lv::db::DbResult<> loaded;
    {
        // The scoped block closes the local connection before any error box shows.
        lv::session::LocalConnection own;
        if (!own.opened()) {
            loadFailed(std::nullopt);
            // Returns false only when the connection did not open. A failed read still returns
            // true, with saving off.
            return false;
        }
        std::vector<lv::criteria::CriteriaList> kinds;
        std::vector<lv::ListViewModel*> models;
        for (const CriteriaListView& list : m_lists) {
            kinds.push_back(*list.kind);
            models.push_back(&list.view->list());
        }
        loaded = lv::criteria::loadListKinds(own.connection(), m_table, kinds, models);
        // The caller's extra load runs only after the lists loaded, on the same connection.
        if (loaded.ok() && more)
            loaded = more(own.connection());
    }
    if (!loaded.ok())
        loadFailed(loaded.error());
    return true;
}

void frmFiltrosBase::loadFailed(const std::optional<lv::db::DbError>& error)
{
    // A connection that did not open has shown its own box.
    if (error)
        lv::msgBox(lv::errorText(error->number, error->description), lv::MsgIcon::Critical, lv::MsgButtons::Ok,
                   windowTitle());
    turnSaveOff();
}

void frmFiltrosBase::turnSaveOff()
{
    cmdValidar->setEnabled(false);
    m_saveOffNote->show();
}

void frmFiltrosBase::fitListHeights(int tabHeight)
{
    for (const CriteriaListView& list : m_lists)
        setHeightOnPage(*list.view, tabHeight - 650);
}

void frmFiltrosBase::fitColumns(lv::ListView& view)
{
    // The design widths were made for a narrower font, and the check box
    // shares the first column with the code.
    QHeaderView* header = view.header();
    const QAbstractItemView& items = view;
    const auto needed = [&](int column) {
        return std::max(items.sizeHintForColumn(column), header->sectionSizeHint(column));
    };
    // used adds up every visible column except column 1, which then gets whatever room is left.
    int used = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (column == 1 || view.isColumnHidden(column))
            continue;
        if (const int width = needed(column); width > view.columnWidth(column))
            view.setColumnWidth(column, width);
        used += view.columnWidth(column);
    }
    if (header->count() < 2 || view.isColumnHidden(1))
        return;
    const int scrollBar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    const int room = view.contentsRect().width() - scrollBar - used;
    const int wanted = needed(1);
    // With room 300, wanted 200 and a current width of 250, column 1 keeps 250. With wanted 400 it
    // shrinks to 300, but never below its header's hint.
    view.setColumnWidth(1, wanted <= room ? std::max(wanted, std::min(view.columnWidth(1), room))
                                          : std::max(room, header->sectionSizeHint(1)));
}

void frmFiltrosBase::cmdValidar_Click()
{
    // The boxes this handler shows hand focus and activation back to the window.
    if (m_saving || !cmdValidar->isEnabled())
        return;
    // The guard resets m_saving even when save throws; runAction reports that under kSaveFailed.
    const QScopedValueRollback guard(m_saving, true);
    lv::ui::runAction(kSaveFailed, [this] { save(); });
}

void frmFiltrosBase::save()
{
    // Typed boxes are committed before the checks read them.
    m_boxes.leaveTyped();
    if (!checkBeforeSaving())
        return;
    // Only "&Sim" (button 1) goes on to write.
    if (frmMsgBox::Mensagem_int(u"Confirma a Gravação?"_s, 1, u"&Sim"_s, u"&Não"_s, false)
        != RespostaMsgBox::RespostaBotao1)
        return;
    if (const lv::db::DbResult<> saved = writeSaved(); !saved.ok()) {
        // The pointer is reset before the error box so the user is not left with a busy cursor.
        lv::setMousePointer(lv::Pointer::Default);
        lv::ui::showActionError(saved.error().number, saved.error().description, kSaveFailed);
        return;
    }
    // Focus moves to "&Fechar" only after a write that succeeded.
    cmdFechar->setFocus();
}

void frmFiltrosBase::watchBox(QLineEdit& box)
{
    m_boxes.watch(box);
}

bool frmFiltrosBase::typedIn(const QLineEdit& box) const
{
    return m_boxes.typedIn(box);
}

void frmFiltrosBase::forgetTyping()
{
    m_boxes.forget();
}

lv::db::DbResult<> frmFiltrosBase::writeSaved()
{
    // Writes whatever rowsToSave returns into m_table.
    return lv::criteria::saveCriteria(m_table, rowsToSave());
}

void frmFiltrosBase::cmdFechar_Click()
{
    m_frame.frame().close();
}

void frmFiltrosBase::layOut()
{
    // setGeometry calls below raise resize events that land here again; m_layingOut stops that
    // nesting.
    if (m_layingOut)
        return;
    const QScopedValueRollback guard(m_layingOut, true);
    // When keepSize reports false, nothing is laid out.
    if (!m_frame.keepSize())
        return;
    const int height = m_frame.heightTwips();
    // A window 7000 twips high gets a tab area 5150 high and lists 4500 high, and the button frame
    // moves to 5285.
    const int tabHeight = height - 1850;
    if (tabPagina)
        tabPagina->setGeometry(lv::ui::pixelRect(120, 120, m_bodyWidth, tabHeight));
    fitListHeights(tabHeight);
    layOutPages();
    // Only the button frame's vertical position follows the height; its x stays put.
    fraButt->move(fraButt->x(), lv::twips::toPixelsY(height - kFrameHeight - 500));
    ignoringErrors([this] { afterResize(); });
}

void frmFiltrosBase::layOutPages()
{
    for (const PagePlace& place : m_places) {
        QWidget* page = place.control->parentWidget();
        // Twips are relative to tabPagina, so the page's offset inside it is taken off. A page at
        // pixel (2, 25) turns a wanted (8, 8) into (6, -17).
        const QPoint pageOrigin = page->mapTo(tabPagina, QPoint(0, 0));
        const QRect wanted = lv::ui::pixelRect(place.twips.x(), place.twips.y(), place.twips.width(),
                                               place.twips.height())
                                 .translated(-pageOrigin);
        // Geometry is set only when it differs, so page resize events that call this again do not
        // loop.
        if (place.control->geometry() != wanted)
            place.control->setGeometry(wanted);
    }
}

void frmFiltrosBase::popUpChecks(lv::ListView& list)
{
    ignoringErrors([&] { lv::gPelkToolkit().LVW_LISTA_Inverte_Check(list.list(), true); });
}

void frmFiltrosBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // placed() keeps the placement load, layout and column fitting to the first show.
    if (m_frame.placed())
        return;
    // Only now does the window sit in its frame (the MDI sub-window).
    ignoringErrors([this] { m_frame.loadPlacement(); });
    layOut();
    // Columns are fitted after layOut, so contentsRect has the list's final width.
    for (const CriteriaListView& list : m_lists)
        fitColumns(*list.view);
}

void frmFiltrosBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void frmFiltrosBase::closeEvent(QCloseEvent* event)
{
    // The placement is saved on every close, even if saving it fails.
    ignoringErrors([this] { m_frame.savePlacement(); });
    event->accept();
}

bool frmFiltrosBase::event(QEvent* event)
{
    // ParentChange comes when the window is put into its MDI sub-window, which must be watched for
    // state changes.
    if (event->type() == QEvent::ParentChange)
        watchSubWindow();
    else if (event->type() == QEvent::WindowActivate)
        repaintLists();
    return QWidget::event(event);
}

bool frmFiltrosBase::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    m_boxes.filterEvent(watched, *event, *cmdValidar);
    if ((type == QEvent::Resize || type == QEvent::Move)
        && std::find(m_pages.begin(), m_pages.end(), watched) != m_pages.end()) {
        layOutPages();
        return false;
    }
    for (const CriteriaListView& list : m_lists) {
        // The context-menu key (code 93) and the right button pop up the check menu.
        if (watched == list.view && type == QEvent::KeyRelease
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Menu) {
            popUpChecks(*list.view);
            break;
        }
        if (watched == list.view->viewport() && type == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            popUpChecks(*list.view);
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmFiltrosBase::watchSubWindow()
{
    // Kept so its signals can be dropped once a new sub-window is adopted.
    QMdiSubWindow* previous = m_frame.subWindow();
    // If adoptSubWindow fails, the existing connection stays as it is.
    if (!m_frame.adoptSubWindow())
        return;
    if (previous)
        disconnect(previous, nullptr, this, nullptr);
    if (QMdiSubWindow* subWindow = m_frame.subWindow())
        connect(subWindow, &QMdiSubWindow::windowStateChanged, this, &frmFiltrosBase::takeActivation);
}

void frmFiltrosBase::takeActivation(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    // Only the change from inactive to active repaints, not every state change.
    if (newState.testFlag(Qt::WindowActive) && !oldState.testFlag(Qt::WindowActive))
        repaintLists();
    // Maximizing changes the size and reruns the layout.
    if (newState.testFlag(Qt::WindowMaximized))
        layOut();
}

void frmFiltrosBase::repaintLists()
{
    // Only the viewports are updated; the list contents stay untouched.
    for (const CriteriaListView& list : m_lists)
        list.view->viewport()->update();
}
