#pragma once

#include <QFlags>
#include <QPointer>
#include <QtCore/qnamespace.h>

#include <optional>

class QMdiSubWindow;
class QWidget;

namespace lv::ui {

// The widget that carries a window's size and place: the MDI sub-window
// holding it, or the window itself when it stands alone.
QWidget& placementFrame(QWidget& window);

// The size rule of a child window, in twips of its frame's outer size: the
// width stays fixed, the height at least minHeight.
struct FrameSize {
    int width = 0;
    int minHeight = 0;
};

// The frame of a child window that keeps its own size and place: the flags
// of its MDI sub-window, the size rule and the placement stored under the
// window's objectName ("Me_Height", "Me_Top", "Me_Left", see
// WindowPlacement.h). The window calls it from its own event handlers, so
// the order of its events and what it lays out afterwards stay its own.
class ChildWindowFrame final {
public:
    enum class Option {
        // Flags given to a shown sub-window hide it: give them only before.
        FlagsWhileHidden = 0x1,
        // A fixed border: the user cannot resize the frame.
        FixedSize = 0x2,
    };
    Q_DECLARE_FLAGS(Options, Option)

    // No `subWindowFlags` leaves the area's defaults.
    ChildWindowFrame(QWidget& window, FrameSize size,
                     std::optional<Qt::WindowFlags> subWindowFlags = std::nullopt, Options options = {});

    QWidget& frame() const;
    // The sub-window the last adoptSubWindow() found, if any.
    QMdiSubWindow* subWindow() const;

    // On QEvent::ParentChange: true when the window sits in another
    // sub-window than before (or in none now); a new one gets the flags.
    bool adoptSubWindow();

    bool placed() const { return m_placed; }
    // Applies the stored placement to the frame the first time and does
    // nothing afterwards. Call once the window sits in its frame (its first
    // show).
    void loadPlacement();
    void savePlacement() const;

    // The size rule: a maximised frame goes back to normal, the width stays
    // fixed and the height at least minHeight (a fixed frame then keeps its
    // size). False while the frame is minimised or on its way back to
    // normal, when the window's controls need not move.
    bool keepSize();

    // The frame's outer height in twips, which the controls are laid out by.
    int heightTwips() const;

private:
    QWidget& m_window;
    FrameSize m_size;
    std::optional<Qt::WindowFlags> m_subWindowFlags;
    Options m_options;
    QPointer<QMdiSubWindow> m_subWindow;
    bool m_placed = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ChildWindowFrame::Options)

} // namespace lv::ui
