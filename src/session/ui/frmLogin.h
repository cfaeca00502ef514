#pragma once

#include "session/LoginSession.h"

#include <QWidget>

#include <array>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QModelIndex;

namespace lv {
class ListView;
}
namespace lv::ui {
class PictureButton;
}

// The login window: a server, an SQL login and its password; the company
// databases that login can open; "&Entrar" hands over to the main window.
// A top-level window, deleted when it closes.
class frmLogin final : public QWidget {
    Q_OBJECT

public:
    explicit frmLogin(QWidget* parent = nullptr);

    // Shows a new login window; after log-off it gets the session's password,
    // and the activation then lists the companies again.
    static frmLogin* showLogin(const QString& password = {});

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void applyLayout();
    void activated();
    void listCompaniesAfterPassword();
    void listCompanies();
    void enter();
    void enterFromList(const QModelIndex& index);
    void sortByColumn(qint16 column);
    void showButtons(bool visible);
    std::optional<lv::session::CompanyRow> selectedCompany() const;
    void remember() const;

    std::array<QLabel*, 4> Label1{};
    QLineEdit* txtServidor;
    QLineEdit* txtLogin;
    QLineEdit* txtPassword;
    lv::ListView* lvwEmpresas;
    QFrame* fraButt;
    lv::ui::PictureButton* cmdValidar;
    lv::ui::PictureButton* cmdFechar;
    QFrame* Line1;

    lv::session::LoginSession m_login;
    // Boxes and the pending events the handlers let run bring activation and
    // focus events: a handler that arrives while another runs does nothing.
    bool m_busy = false;
    // Only the activation that follows showing the window lists the
    // companies, not the one a closing message box brings.
    bool m_activationPending = false;
};
