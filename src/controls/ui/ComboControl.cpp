/*
 * Hosts one non-editable QComboBox that fills the control, and keeps the control exactly as high
 * as the list. An event filter hands every key the list gets to the host's KeyPress first. If the
 * host changes the code, the original key is dropped and a new key with the new code is sent to
 * the list. NumberedCombo fills the list with items whose data is their 1-based number, so the
 * number maps to the current item. It also colours the list and saves and loads its properties
 * through a PropertyBag.
 */
#include "controls/ui/ComboControl.h"

#include "controls/KeyList.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/KeyFilter.h"

#include <QSignalBlocker>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace lv::controls {

ComboControl::ComboControl(QWidget* parent, int designWidth, int designHeight, int listWidth)
    : CompositeControl(parent, designWidth, designHeight), Combo1(new QComboBox(this))
{
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    // The starting size uses listWidth, but layoutChildren at the end of the constructor stretches
    // the list to the control's width.
    Combo1->resize(twips::toPixelsX(listWidth), twips::toPixelsY(kMinimumHeightTwips));
    // The filter lets eventFilter see each key before the combo acts on it.
    Combo1->installEventFilter(this);
    setFocusProxy(Combo1);
    layoutChildren();
}

QFont ComboControl::Fonte() const { return Combo1->font(); }

void ComboControl::setFonte(const QFont& vNewValue)
{
    Combo1->setFont(vNewValue);
    layoutChildren(); // another font, another list height
}

void ComboControl::layoutChildren()
{
    // A larger font raises sizeHint, so the list never ends up smaller than the minimum height or
    // its font.
    const int listHeight = std::max(twips::toPixelsY(kMinimumHeightTwips), Combo1->sizeHint().height());
    Combo1->setGeometry(0, 0, width(), listHeight);
    // The resize leads back here through resizeEvent; by then the heights match, so it goes no
    // further.
    if (height() != listHeight)
        resize(width(), listHeight);
}

bool ComboControl::eventFilter(QObject* watched, QEvent* event)
{
    // While m_resending is set, the replacement key passes straight to the list.
    if (watched != Combo1 || event->type() != QEvent::KeyPress || m_resending)
        return CompositeControl::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<qint16> typed = keys::keyAsciiOf(key->key(), key->text());
    // Keys without a character code, such as arrows, reach the list without any KeyPress.
    if (!typed)
        return false;
    qint16 KeyAscii = *typed;
    KeyPress.raise(KeyAscii);
    if (KeyAscii == *typed)
        return false;
    if (KeyAscii != 0) {
        // The list acts on the host's code instead of the typed one.
        const QChar changed{char16_t(quint16(KeyAscii))};
        // The key code is the upper-case letter, as key codes for letters are, and the text keeps
        // the host's case. If the host turns 97 into 98, the list gets key 'B' with text "b".
        QKeyEvent replacement(QEvent::KeyPress, changed.toUpper().unicode(), key->modifiers(), QString(changed));
        const QScopedValueRollback guard(m_resending, true);
        QCoreApplication::sendEvent(Combo1, &replacement);
    }
    // Returning true drops the original key; a host code of 0 sends nothing in its place.
    return true;
}

NumberedCombo::NumberedCombo(QWidget* parent, const Design& design)
    : ComboControl(parent, design.width, design.height, design.listWidth),
      m_numberKey(design.numberKey),
      m_currentNumber(design.currentNumber)
{
    for (int i = 0; i < design.items.size(); ++i)
        combo()->addItem(design.items.at(i), i + 1);
    // Just placed, nothing is chosen until a number is written or loaded.
    combo()->setCurrentIndex(-1);
    applyColors(*combo(), m_foreCor, m_backCor);
}

void NumberedCombo::setForeCor(qint32 vNewValue)
{
    m_foreCor = vNewValue;
    applyColors(*combo(), m_foreCor, m_backCor);
}

void NumberedCombo::setBackCor(qint32 vNewValue)
{
    m_backCor = vNewValue;
    applyColors(*combo(), m_foreCor, m_backCor);
}

QVariant NumberedCombo::number() const
{
    const int index = combo()->currentIndex();
    if (index < 0)
        return {};
    // The number comes from the item's data, not its index.
    return QVariant(qint32(combo()->itemData(index).toInt()));
}

void NumberedCombo::setNumber(const QVariant& vNewValue)
{
    const QSignalBlocker quiet(combo()); // choosing an item raises no event
    combo()->setCurrentIndex(named::itemForNumber(vNewValue, combo()->count()));
}

QVariant NumberedCombo::itemText() const
{
    if (combo()->currentIndex() < 0)
        return {};
    return combo()->currentText();
}

void NumberedCombo::ReadProperties(const PropertyBag& bag)
{
    // The default comes from calling m_currentNumber each time properties are read.
    setNumber(bag.readInt(m_numberKey, m_currentNumber()));
    setForeCor(bag.readInt(QStringLiteral("ForeCor"), 0));
    setBackCor(bag.readInt(QStringLiteral("BackCor"), 0xFFFFFF));
    setAcesso(bag.readBool(QStringLiteral("Acesso"), true));
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    setFonte(bag.readFont(QStringLiteral("Fonte"), Fonte()));
}

void NumberedCombo::WriteProperties(PropertyBag& bag) const
{
    // No item chosen reads as 0, which differs from any default.
    bag.writeInt(m_numberKey, number().toInt(), m_currentNumber());
    bag.writeInt(QStringLiteral("ForeCor"), ForeCor(), 0);
    bag.writeInt(QStringLiteral("BackCor"), BackCor(), 0xFFFFFF);
    bag.writeBool(QStringLiteral("Acesso"), Acesso(), true);
    bag.writeBool(QStringLiteral("Enabled"), Enabled(), true);
    bag.writeFont(QStringLiteral("fonte"), Fonte());
}

} // namespace lv::controls
