#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QMdiArea;
class QMdiSubWindow;

// The background picture of the main window's empty area: a borderless
// child window that always stays behind the other child windows and hands
// any activation it gets on to them. The main
// window adds it as a frameless sub-window of its MDI area and centres it on
// every resize (centreOn).
class frmImagem final : public QWidget {
    Q_OBJECT

public:
    explicit frmImagem(QWidget* parent = nullptr);

    // Puts the window behind the other child windows; the progress window,
    // the list-choice dialog and the About box call it too.
    void sendBehindOthers();

    // The place of lv::background::pictureWindowPosition for this main window.
    void centreOn(const QWidget& mainWindow);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window that moves and stacks: the sub-window holding this one, or
    // this one itself.
    QWidget& frameWindow();
    void watchSubWindow();
    void takeActivation(Qt::WindowStates oldState, Qt::WindowStates newState);
    void passActivationOn();
    void sendBehindOthersLater();

    QLabel* Image1;
    QPointer<QMdiSubWindow> m_subWindow;
    QPointer<QMdiArea> m_area;
};
