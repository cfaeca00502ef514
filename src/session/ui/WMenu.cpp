#include "session/ui/WMenu.h"

#include "platform/Clock.h"
#include "platform/MessageSink.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/ScreenTwips.h"
#include "session/MainWindowSession.h"
#include "session/ProgramEnd.h"
#include "session/ui/MdiChild.h"
#include "session/ui/frmAbout.h"
#include "session/ui/frmLogin.h"
#include "toolkit/SessionState.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/ListCheckPopup.h"
#include "toolkit/ui/WidgetMenuProgressBar.h"
#include "toolkit/ui/WindowPlacement.h"
#include "toolkit/ui/frmImagem.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kMenuWindowCount = 7;

std::array<WMenu::WindowFactory, kMenuWindowCount>& menuWindowFactories()
{
    static std::array<WMenu::WindowFactory, kMenuWindowCount> factories;
    return factories;
}

std::size_t slotOf(WMenu::MenuWindow which)
{
    return static_cast<std::size_t>(which);
}

QLabel* makePanel(QWidget* parent, const QString& name)
{
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    // The company name comes from the database: never read as markup.
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

} // namespace

void WMenu::setMenuWindowFactory(MenuWindow which, WindowFactory create)
{
    menuWindowFactories()[slotOf(which)] = std::move(create);
}

WMenu::WMenu(QWidget* parent)
    : QMainWindow(parent), m_mdiArea(new QMdiArea(this)), prgMenu(new QProgressBar(this)), Timer1(new QTimer(this))
{
    setObjectName(u"WMenu"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Menu Principal - LUMIVART"_s);

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mdiArea->setObjectName(u"mdiArea"_s);
    m_mdiArea->setBackground(Qt::black);
    // After a close the next window in z-order is activated, never the
    // picture below them all (the first one created).
    m_mdiArea->setActivationOrder(QMdiArea::StackingOrder);
    // A child wider or taller than the area (a small screen) stays reachable.
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_mdiArea, 1);
    prgMenu->setObjectName(u"prgMenu"_s);
    prgMenu->setTextVisible(false);
    prgMenu->hide();
    layout->addWidget(prgMenu);
    // Pelk.prgMenu drives this bar while the window lives.
    new lv::ui::WidgetMenuProgressBar(prgMenu);
    setCentralWidget(centre);

    buildMenus();
    buildStatusBar();
    // Alt and a letter typed in a working window's box opens the menus here.
    lv::ui::installAltKeyRoute();

    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &WMenu::tick);
    Timer1->start();
}

void WMenu::buildMenus()
{
    QMenuBar* bar = menuBar();
    const auto menu = [bar](const QString& name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(name);
        return m;
    };
    const auto item = [this](QMenu* into, const QString& name, const QString& caption, void (WMenu::*handler)()) {
        QAction* action = into->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    mnuFiltros = menu(u"mnuFiltros"_s, u"Filtros"_s);
    mnuProdutos = item(mnuFiltros, u"mnuProdutos"_s, u"Produtos"_s, &WMenu::showProdutos);
    mnuClientes = item(mnuFiltros, u"mnuClientes"_s, u"Clientes"_s, &WMenu::showClientes);
    mnuMovProduto = item(mnuFiltros, u"mnuMovProduto"_s, u"Movimentos de Produtos"_s, &WMenu::showMovProduto);
    mnuClassificacao =
        item(mnuFiltros, u"mnuClassificacao"_s, u"Classificação de Clientes"_s, &WMenu::showClassificacao);
    mnuHistoricos = menu(u"mnuHistoricos"_s, u"Históricos"_s);
    mnuHistoricoPedidos =
        item(mnuHistoricos, u"mnuHistoricoPedidos"_s, u"Histórico de Pedidos"_s, &WMenu::showHistoricoPedidos);
    mnuLog = item(mnuHistoricos, u"mnuLog"_s, u"Histório de Eventos (Log Geral)"_s, &WMenu::showLog);
    mnuUtilitarios = menu(u"mnuUtilitarios"_s, u"Utilitários"_s);
    mnuConfig = item(mnuUtilitarios, u"mnuConfig"_s, u"Configurações Gerais"_s, &WMenu::showConfig);

    Informa = bar->addAction(u"Info..."_s);
    Informa->setObjectName(u"Informa"_s);
    connect(Informa, &QAction::triggered, this, &WMenu::showAbout);
    LogOff = bar->addAction(u"Log &Off"_s);
    LogOff->setObjectName(u"LogOff"_s);
    connect(LogOff, &QAction::triggered, this, &QWidget::close);

    // Hidden: the check-box lists of every window pop it up.
    Rotinas = new lv::ListCheckPopup(this);
    bar->addMenu(Rotinas);
}

void WMenu::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(u"StatusBar1"_s);
    m_panels = {makePanel(bar, u"companyPanel"_s), makePanel(bar, u"clockPanel"_s), makePanel(bar, u"userPanel"_s)};
    m_panels[0]->setMinimumWidth(lv::twips::toPixelsX(3900));
    // The clock text must fit whole in faces wider than the designed one.
    const int clockWidth = m_panels[1]->fontMetrics().horizontalAdvance(u"00-00-0000 00:00:00"_s)
                           + 2 * m_panels[1]->frameWidth() + m_panels[1]->fontMetrics().averageCharWidth();
    m_panels[1]->setFixedWidth(std::max(lv::twips::toPixelsX(1700), clockWidth));
    m_panels[2]->setFixedWidth(lv::twips::toPixelsX(3000));
    // Permanent, so no passing status message ever covers them.
    bar->addPermanentWidget(m_panels[0], 1);
    bar->addPermanentWidget(m_panels[1]);
    bar->addPermanentWidget(m_panels[2]);
}

WMenu* WMenu::open()
{
    auto* menu = new WMenu;
    if (!menu->load()) {
        // Ends at once: no closing steps, no "Saida do Aplicativo".
        delete menu;
        lv::session::endProgram();
        return nullptr;
    }
    // Restoring puts the window back inside the screen, caption included,
    // where the user can take it; where no window manager maximises, it
    // still covers most of the screen.
    if (const QScreen* screen = menu->screen()) {
        const QRect available = screen->availableGeometry();
        const int insetX = available.width() / 16;
        const int insetY = available.height() / 16;
        lv::ui::setOuterGeometry(*menu, available.adjusted(insetX, insetY, -insetX, -insetY));
    }
    menu->showMaximized();
    menu->activateWindow();
    return menu;
}

bool WMenu::load()
{
    const SessaoValues& session = Sessao();
    m_panels[0]->setText(session.gstrNomeEmpresa);
    m_panels[2]->setText(lv::session::userPanelText(session));
    const lv::session::PreparedCompany prepared = lv::session::prepareCompany();
    if (!prepared.copyNotice.isEmpty())
        lv::msgBox(prepared.copyNotice, lv::MsgIcon::Exclamation);
    const lv::db::DbResult<bool>& configured = prepared.configured;
    if (configured.ok() && *configured)
        return true;
    if (configured.ok())
        lv::msgBox(u"Empresa não está devidamente configurada!"_s, lv::MsgIcon::Critical);
    else
        lv::msgBox(lv::errorText(configured.error().number, configured.error().description), lv::MsgIcon::Critical);
    return false;
}

QWidget* WMenu::showMenuWindow(MenuWindow which)
{
    const WindowFactory& create = menuWindowFactories()[slotOf(which)];
    return lv::ui::showChild(*m_mdiArea, m_menuWindows[slotOf(which)],
                             [&]() -> QWidget* { return create ? create(this) : nullptr; });
}

void WMenu::closeEvent(QCloseEvent* event)
{
    lv::session::closeSession();
    // Each child writes its own settings as it closes.
    m_mdiArea->closeAllSubWindows();
    // Shown before this window goes, so the program never finds itself
    // without a window.
    frmLogin::showLogin(Sessao().gstrPassword);
    event->accept();
}

void WMenu::keyPressEvent(QKeyEvent* event)
{
    // Alt and the first letter of a menu's caption open it, as the menus
    // of the system's own windows do; mnemonics of the working windows come
    // first, as shortcuts.
    if (event->modifiers() == Qt::AltModifier && !event->text().isEmpty()) {
        const QChar letter = event->text().at(0).toUpper();
        for (QMenu* menu : {mnuFiltros, mnuHistoricos, mnuUtilitarios}) {
            const QString caption = menu->title().remove(u'&');
            if (!caption.isEmpty() && caption.at(0).toUpper() == letter && menu->menuAction()->isVisible()) {
                menuBar()->setActiveAction(menu->menuAction());
                // As the bar's own access keys do: Enter then opens the first item.
                for (QAction* action : menu->actions()) {
                    if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
                        menu->setActiveAction(action);
                        break;
                    }
                }
                event->accept();
                return;
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}

void WMenu::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    placePicture();
}

// The picture comes with the first resize, when the window is first shown.
void WMenu::placePicture()
{
    if (!m_frmImagem) {
        auto* picture = new frmImagem(this);
        QMdiSubWindow* subWindow = m_mdiArea->addSubWindow(picture, Qt::FramelessWindowHint);
        m_frmImagem = picture;
        subWindow->show();
        picture->sendBehindOthers();
    }
    m_frmImagem->centreOn(*this);
}

void WMenu::tick()
{
    m_panels[1]->setText(lv::session::clockPanelText(lv::clock::now()));
}

void WMenu::showProdutos()
{
    showMenuWindow(MenuWindow::frmFiltrosProdutos);
}

void WMenu::showClientes()
{
    showMenuWindow(MenuWindow::frmFiltrosClientes);
}

void WMenu::showMovProduto()
{
    showMenuWindow(MenuWindow::frmFiltrosMovProduto);
}

void WMenu::showClassificacao()
{
    showMenuWindow(MenuWindow::frmClientes);
}

void WMenu::showHistoricoPedidos()
{
    showMenuWindow(MenuWindow::frmPedidos);
}

void WMenu::showLog()
{
    showMenuWindow(MenuWindow::frmLOG);
}

void WMenu::showConfig()
{
    showMenuWindow(MenuWindow::frmConfig);
}

void WMenu::showAbout()
{
    frmAbout about(this, m_frmImagem);
    lv::execDialog(about);
}
