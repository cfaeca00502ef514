#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QTimer;
class frmImagem;

namespace lv {
class ListCheckPopup;
}

// The main window of a session: an MDI frame with the menus, the hidden
// list check popup, the status bar with the clock and the background
// picture. Closing it ends the session and brings the login window back.
class WMenu final : public QMainWindow {
    Q_OBJECT

public:
    // The working windows of the menus live in a library above this one:
    // the program hands in how each is made, a new window with the given
    // parent, before the first login.
    enum class MenuWindow {
        frmFiltrosProdutos,
        frmFiltrosClientes,
        frmFiltrosMovProduto,
        frmPedidos,
        frmLOG,
        frmConfig,
        frmClientes,
    };
    using WindowFactory = std::function<QWidget*(QWidget* parent)>;
    static void setMenuWindowFactory(MenuWindow which, WindowFactory create);

    // Loads the main window for the session just opened and shows it
    // maximised. An unconfigured company says so and ends the program:
    // then nullptr.
    static WMenu* open();

    // The one instance of a menu's window as an MDI child: brought to the
    // front when open, otherwise made by its factory (nothing without one).
    QWidget* showMenuWindow(MenuWindow which);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit WMenu(QWidget* parent = nullptr);

    void buildMenus();
    void buildStatusBar();
    bool load();
    void tick();
    void placePicture();

    void showProdutos();
    void showClientes();
    void showMovProduto();
    void showClassificacao();
    void showHistoricoPedidos();
    void showLog();
    void showConfig();
    void showAbout();

    QMdiArea* m_mdiArea;
    QProgressBar* prgMenu;
    QMenu* mnuFiltros = nullptr;
    QAction* mnuProdutos = nullptr;
    QAction* mnuClientes = nullptr;
    QAction* mnuMovProduto = nullptr;
    QAction* mnuClassificacao = nullptr;
    QMenu* mnuHistoricos = nullptr;
    QAction* mnuHistoricoPedidos = nullptr;
    QAction* mnuLog = nullptr;
    QMenu* mnuUtilitarios = nullptr;
    QAction* mnuConfig = nullptr;
    QAction* Informa = nullptr;
    QAction* LogOff = nullptr;
    lv::ListCheckPopup* Rotinas = nullptr;
    std::array<QLabel*, 3> m_panels{};
    QTimer* Timer1;

    QPointer<frmImagem> m_frmImagem;
    std::array<QPointer<QWidget>, 7> m_menuWindows;
};
