#pragma once

#include "export_settings/CriteriaRows.h"
#include "platform/db/DbResult.h"
#include "toolkit/ui/ChildWindowFrame.h"
#include "toolkit/ui/TypedBoxes.h"

#include <QList>
#include <QRect>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace lv {
class ListView;
class ListViewModel;
namespace db {
class Connection;
}
namespace ui {
class PictureButton;
}
} // namespace lv

// What the three criteria editors and the client classification share: the
// pages of tabPagina (the editors'), the button frame with "&Gravar" and
// "&Fechar", the check-box lists with their handlers, the size rule, the
// stored placement, the key filter and the save of the window's table. Each
// window adds its own controls and rows.
class frmFiltrosBase : public QWidget {
    Q_OBJECT

public:
    ~frmFiltrosBase() override;

protected:
    // Editors keep their lists on the pages of tabPagina; a window without
    // pages has none (tabPagina is null) and places its controls itself.
    enum class Pages { Tabbed, None };
    // The editors' frame: 12450 twips wide, at least 7260 high.
    static constexpr lv::ui::FrameSize kEditorSize{.width = 12450, .minHeight = 7260};

    frmFiltrosBase(QWidget* parent, const QString& name, const QString& caption,
                   const lv::criteria::CriteriaTable& table, Pages pages = Pages::Tabbed,
                   lv::ui::FrameSize size = kEditorSize);

    // A step of the window's load or resize that fails is passed over.
    template <class Step>
    static void ignoringErrors(Step&& step)
    {
        try {
            step();
        } catch (const std::exception&) {
        }
    }

    QWidget* addPage(const QString& caption);
    // Places are twips from the top-left corner of tabPagina, so they hold
    // whatever room the page tabs take.
    void placeOnPage(QWidget& control, int left, int top, int width, int height);
    void setHeightOnPage(QWidget& control, int height);
    lv::ListView* addCriteriaList(QWidget& page, const lv::criteria::CriteriaList& kind, int left, int top,
                                  int width, int height);

    // The columns of every criteria list, then their ERP rows on the main
    // connection, unchecked.
    void buildCriteriaLists();
    void fillCriteriaLists();
    // Fills a list the save is built from with the rows of an ERP select; a
    // list that did not fill turns the save off, as a failed load does: its
    // kinds would be saved as empty.
    void fillSavedList(lv::ListView& view, const QString& select);

    // The checked rows of the criteria lists, list by list.
    QList<lv::criteria::CriterionRow> listRows() const;

    // LoadDados: on a connection of its own, checks the saved criteria in the
    // lists, then reads what `more` reads on the same connection. A failure,
    // or a connection that did not open, turns the save off; false when the
    // connection did not open.
    using MoreToLoad = std::function<lv::db::DbResult<>(lv::db::Connection&)>;
    bool loadSaved(const MoreToLoad& more = {});
    // Criteria that were not read must not be wiped by a save: "&Gravar"
    // stays off until the window is opened again, and the window says why.
    void loadFailed(const std::optional<lv::db::DbError>& error);

    // A box the user types a value in. It takes its form (normaliseBox) when
    // the user leaves it, and at the save when typed in since; the save's
    // checks look only at the boxes typed in since the values were shown
    // (typedIn), so a stored text the user did not type is saved as it stands.
    void watchBox(QLineEdit& box);
    bool typedIn(const QLineEdit& box) const;
    // The boxes show stored values again.
    void forgetTyping();
    virtual void normaliseBox(QLineEdit&) {}

    // An editor's own step of a save, before the confirmation.
    virtual bool checkBeforeSaving() { return true; }
    virtual QList<lv::criteria::CriterionRow> rowsToSave() const { return listRows(); }
    // Writes the confirmed save: by default the rows to save into the
    // editor's table, in one transaction, then the log entry.
    virtual lv::db::DbResult<> writeSaved();
    // The criteria lists' heights for a page area of `tabHeight` twips (the
    // window's height less 1850, with or without pages).
    virtual void fitListHeights(int tabHeight);
    virtual void afterResize() {}

    // Widens the columns whose codes or captions the given widths cut off;
    // the description column takes what room is left in the list.
    static void fitColumns(lv::ListView& view);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTabWidget* tabPagina;
    QFrame* fraButt;
    QFrame* Line1;
    lv::ui::PictureButton* cmdValidar;
    lv::ui::PictureButton* cmdFechar;

private:
    QLabel* m_saveOffNote;
    struct CriteriaListView {
        lv::ListView* view;
        const lv::criteria::CriteriaList* kind;
    };
    struct PagePlace {
        QWidget* control;
        QRect twips;
    };

    void cmdValidar_Click();
    void cmdFechar_Click();
    void save();
    void layOut();
    void layOutPages();
    void popUpChecks(lv::ListView& list);
    void watchSubWindow();
    void takeActivation(Qt::WindowStates oldState, Qt::WindowStates newState);
    void repaintLists();
    void turnSaveOff();

    const lv::criteria::CriteriaTable& m_table;
    int m_bodyWidth;
    std::vector<QWidget*> m_pages;
    std::vector<CriteriaListView> m_lists;
    std::vector<PagePlace> m_places;
    lv::ui::ChildWindowFrame m_frame;
    lv::ui::TypedBoxes m_boxes;
    bool m_layingOut = false;
    bool m_saving = false;
};
