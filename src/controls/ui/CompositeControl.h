#pragma once

#include "controls/ControlEvents.h"
#include "controls/PropertyBag.h"

#include <QSize>
#include <QWidget>

// The base of the composite input controls (date box, value box, integer
// spin box, and the combos built the same way).
//
// What every control gets from here:
// - Acesso and Enabled name one state, the widget's own enabled state;
// - it is never lower than 315 twips (the height of one text box), and its
//   children are placed by layoutChildren() on every resize;
// - its design size in twips is its size hint;
// - Refresh() repaints at once;
// - design-time properties are saved and loaded through a PropertyBag:
//   WriteProperties writes each key with its default, ReadProperties reads
//   each key with its default and hands the value to the property's write,
//   in the control's own order;
// - colours (ForeCor, BackCor) are 0x00BBGGRR or system-colour values and
//   reach a child through applyColors.
// Events whose arguments are by reference are EventHook members (see
// controls/ControlEvents.h); events without arguments are signals.
//
// A new control: derive, pass the design size to the constructor, create
// the children with their given names as objectName, place them in
// layoutChildren(), make the text box the focus proxy, and handle the
// children's keys in an event filter (the filter sees keys before the box:
// return true to drop one); a control around one text box that reads its keys
// derives from TextBoxControl, which does this part. Handlers that let other events run (message
// boxes, dialogs, QCoreApplication::processEvents) guard themselves with a
// flag of their own and QScopedValueRollback.
namespace lv::controls {

inline constexpr int kMinimumHeightTwips = 315;

class CompositeControl : public QWidget {
    Q_OBJECT

public:
    bool Acesso() const { return Enabled(); }
    void setAcesso(bool vNewValue) { setEnabled(vNewValue); }
    // The control's own state, whatever its host's.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

    void Refresh() { repaint(); }

    virtual void ReadProperties(const PropertyBag& bag) = 0;
    virtual void WriteProperties(PropertyBag& bag) const = 0;

    QSize sizeHint() const override { return m_designSize; }

protected:
    // `designWidth` x `designHeight` in twips.
    CompositeControl(QWidget* parent, int designWidth, int designHeight);

    virtual void layoutChildren() = 0;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize m_designSize;
};

// Gives a child the text and background colours (0x00BBGGRR or system
// colours, which follow the child's default palette).
void applyColors(QWidget& child, qint32 foreColor, qint32 backColor);

} // namespace lv::controls
