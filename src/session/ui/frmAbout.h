#pragma once

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QUrl;
class frmImagem;

// The modal About box of "Info...": title, version, legal notice and a link
// to the home page.
class frmAbout final : public QDialog {
    Q_OBJECT

public:
    // `background` is the main window's picture, sent behind the other child
    // windows whenever this box loses the activation.
    explicit frmAbout(QWidget* parent, frmImagem* background = nullptr);

    // How a web page is opened; QDesktopServices::openUrl unless replaced
    // (tests). Returns the one it replaces.
    using WebOpener = std::function<bool(const QUrl&)>;
    static WebOpener setWebOpener(WebOpener opener);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openHomePage();
    void showLinkHot(bool hot);

    QLabel* lblTitle;
    QLabel* lblVersion;
    std::array<QWidget*, 2> Line1{};
    QLabel* Label1;
    QLabel* lblHomePage;
    QLabel* lblCR;
    QPushButton* cmdOK;
    QPointer<frmImagem> m_background;
};
