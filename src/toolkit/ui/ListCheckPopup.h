#pragma once

#include "toolkit/ListViewPopup.h"

#include <QMenu>

class QAction;

namespace lv {

class ListViewModel;

// The hidden menu "Rotinas" of the main window, holding the list check popup
// "ListView_Inverte". Each of its items only sets its own flag (see
// SessionState.h). While it lives it is the popup that
// Pelk.LVW_LISTA_Inverte_Check shows; the main window owns it and adds it to
// its menu bar, where it stays hidden.
class ListCheckPopup final : public QMenu {
    Q_OBJECT

public:
    explicit ListCheckPopup(QWidget* parent = nullptr);
    ~ListCheckPopup() override;

private:
    void popUpOver(const ListViewModel& list, bool atMouse);
    QPoint fixedPointNear(const ListViewModel& list) const;
    void chooseInvert();
    void chooseCheckAll();
    void chooseUncheckAll();

    QMenu* ListView_Inverte;
    QAction* Inverte_Select;
    QAction* Inverte_Select_Liga;
    QAction* Inverte_Select_Desliga;
    ListPopupHandler m_previousHandler;
};

} // namespace lv
