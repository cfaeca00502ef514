/*
 * Keeps a money value behind a right-aligned line edit whose text switches between two forms.
 * formatBox copies m_held to m_accepted, builds the display text into m_texto and shows it with
 * m_showsDisplayForm set; gaining the focus, typing into the display form and reading on key-up
 * use the edit form instead. Each key release reads the text again into m_held, so m_held follows
 * the typing while m_accepted stays at the last formatted value, to which refuseDecimalComma falls
 * back. Enter and leaving the box both check for a decimal comma and reformat before their events
 * are raised.
 */
#include "controls/ui/Valor.h"

#include "controls/OleColor.h"
#include "controls/ValueText.h"
#include "platform/MessageSink.h"
#include "toolkit/Decimal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>

#include <limits>

using namespace lv::controls;
using lv::Money;

Valor::Valor(QWidget* parent)
    : TextBoxControl(parent, 2040, 1110), m_foreCor(kSystemWindowText), m_backCor(kSystemWindowBackground)
{
    setObjectName(QStringLiteral("Valor"));
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    formatBox();
    layoutChildren();
}

bool Valor::setComprimento(const QVariant& vNewValue)
{
    bool ok = false;
    const qlonglong length = vNewValue.toLongLong(&ok);
    // A length that is no integer, is negative, or is beyond qint32 returns false and leaves
    // m_comprimento as it was.
    if (!ok || length < 0 || length > std::numeric_limits<qint32>::max())
        return false;
    m_comprimento = qint32(length);
    return true;
}

bool Valor::setDecimais(const QVariant& vNewValue)
{
    bool ok = false;
    qlonglong decimals = vNewValue.toLongLong(&ok);
    if (!ok)
        decimals = 0;
    // The range test comes after the fallback to 0, so a value that is no number always succeeds,
    // while 70000 returns false.
    if (decimals < std::numeric_limits<qint16>::min() || decimals > std::numeric_limits<qint16>::max())
        return false;
    m_decimais = qint16(decimals);
    // Reformats at once, so the held value is shown with the new number of decimals.
    formatBox();
    return true;
}

Money Valor::getValor() const
{
    return valuebox::valorOf(m_held, m_decimais);
}

void Valor::setValor(Money vNewValue)
{
    m_held = vNewValue;
    formatBox();
}

void Valor::setTexto(const QVariant& vNewValue)
{
    Q_UNUSED(vNewValue)
}

void Valor::setSeparador(const QVariant& vNewValue)
{
    m_separador = vNewValue.toString();
    formatBox();
}

void Valor::setSepMilhares(const QString& vNewValue)
{
    m_sepMilhares = vNewValue;
}

void Valor::setForeCor(qint32 vNewValue)
{
    m_foreCor = vNewValue;
    applyColors(*Text1, m_foreCor, m_backCor);
}

void Valor::setBackCor(qint32 vNewValue)
{
    m_backCor = vNewValue;
    applyColors(*Text1, m_foreCor, m_backCor);
}

QFont Valor::Fonte() const
{
    return Text1->font();
}

void Valor::setFonte(const QFont& NewFont)
{
    Text1->setFont(NewFont);
}

bool Valor::Locked() const
{
    return Text1->isReadOnly();
}

void Valor::setLocked(bool vNewValue)
{
    Text1->setReadOnly(vNewValue);
}

void Valor::SelCtrl()
{
    Text1->selectAll();
}

void Valor::ReadProperties(const PropertyBag& bag)
{
    setComprimento(bag.readInt(QStringLiteral("Comprimento"), 10));
    setDecimais(bag.readInt(QStringLiteral("Decimais"), 2));
    setAcesso(bag.readBool(QStringLiteral("Acesso"), true));
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    setValor(bag.readMoney(QStringLiteral("valor"), Money()));
    setTexto(bag.readText(QStringLiteral("texto"), QStringLiteral("0")));
    setSeparador(bag.readText(QStringLiteral("separador"), QStringLiteral(".")));
    setBackCor(bag.readInt(QStringLiteral("backcor"), kSystemWindowBackground));
    setForeCor(bag.readInt(QStringLiteral("forecor"), kSystemWindowText));
    setLocked(bag.readBool(QStringLiteral("Locked"), false));
    setFonte(bag.readFont(QStringLiteral("Fontes"), Text1->font()));
    setSepMilhares(bag.readText(QStringLiteral("SepMilhares"), QStringLiteral(",")));
    // Rounds the held value to the Decimais just read, so m_held matches what getValor reports
    // before the box is formatted.
    m_held = getValor();
    formatBox();
}

void Valor::WriteProperties(PropertyBag& bag) const
{
    bag.writeInt(QStringLiteral("Comprimento"), m_comprimento, 10);
    bag.writeInt(QStringLiteral("Decimais"), m_decimais, 2);
    bag.writeBool(QStringLiteral("Acesso"), Acesso(), true);
    bag.writeBool(QStringLiteral("Enabled"), Enabled(), true);
    bag.writeMoney(QStringLiteral("valor"), getValor(), Money());
    bag.writeText(QStringLiteral("texto"), m_texto, QStringLiteral("0"));
    bag.writeText(QStringLiteral("separador"), m_separador, QStringLiteral("."));
    bag.writeInt(QStringLiteral("backcor"), m_backCor, kSystemWindowBackground);
    bag.writeInt(QStringLiteral("forecor"), m_foreCor, kSystemWindowText);
    bag.writeFont(QStringLiteral("Fontes"), Text1->font());
    bag.writeBool(QStringLiteral("Locked"), Locked(), false);
    bag.writeText(QStringLiteral("SepMilhares"), m_sepMilhares, QStringLiteral(","));
}

void Valor::layoutChildren()
{
    Text1->setGeometry(0, 0, width(), height());
}

bool Valor::text1OwnKey(const QKeyEvent& key)
{
    // Only Up and Down are taken from Text1; they go to KeyDown instead.
    if (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down)
        return false;
    text1KeyDown(key);
    return true;
}

void Valor::text1LostFocus()
{
    // The comma check runs before formatBox, which copies m_held into m_accepted; the other way
    // round, a refused value would already be the accepted one.
    refuseDecimalComma();
    formatBox();
    emit LostFocus();
}

void Valor::text1Event(const QEvent& event)
{
    // A click into a box that already has the focus does the got-focus work again: the edit form
    // and the whole text selected.
    if (event.type() == QEvent::MouseButtonRelease && Text1->hasFocus())
        text1GotFocus();
}

// True when the key is dropped.
bool Valor::text1KeyPress(qint16 KeyAscii)
{
    switch (valuebox::pressVerdict(KeyAscii, Text1->text(), m_comprimento, m_sepMilhares)) {
    case valuebox::KeyVerdict::Enter: {
        refuseDecimalComma();
        formatBox();
        emit Enter();
        qint16 copy = kKeyEnter;
        KeyPress.raise(copy);
        return true; // a one-line box: the key has nothing more to do
    }
    case valuebox::KeyVerdict::Refuse:
        refuseKey();
        return true;
    case valuebox::KeyVerdict::RefuseComma:
        refuseKey();
        lv::msgBox(lv::decimal::decimalCommaText(), lv::MsgIcon::Exclamation);
        return true;
    case valuebox::KeyVerdict::Accept:
        break;
    }
    // The box's own maximum length drops a character silently.
    const qsizetype kept = Text1->text().size() - Text1->selectedText().size();
    // Backspace is always let through, so a full box can still be shortened.
    if (KeyAscii != kKeyBackspace && m_comprimento > 0 && kept >= m_comprimento)
        return true;
    if (m_showsDisplayForm) {
        // Typing into the display form (after Enter) goes on in the edit form,
        // or the number would end at the first grouping mark.
        const bool whole = Text1->selectedText() == Text1->text();
        showText(valuebox::editForm(Text1->text(), m_separador, m_sepMilhares), false);
        // When the whole display text was selected, it stays selected in the edit form, so the
        // typed key replaces all of it.
        if (whole)
            Text1->selectAll();
    }
    return false;
}

void Valor::refuseKey()
{
    Text1->setFocus();
    Text1->end(false);
    QApplication::beep();
}

// A comma meant as the point ("7,5") would be read as grouping (75) or end
// the number (7): the value typed is refused whole, back to the last one
// the box took.
void Valor::refuseDecimalComma()
{
    // A text the control formatted, or one whose commas each have three digits after them, passes;
    // only a typed decimal comma is refused.
    if (m_showsDisplayForm || lv::decimal::commasGroupThousands(Text1->text()))
        return;
    m_held = m_accepted;
    lv::msgBox(lv::decimal::decimalCommaText(), lv::MsgIcon::Exclamation);
}

void Valor::text1KeyDown(const QKeyEvent& key)
{
    // m_busy refuses a key-down that arrives while processEvents below runs the event loop, such
    // as an auto-repeated arrow.
    if (m_busy)
        return;
    const QScopedValueRollback busy(m_busy, true);
    qint16 KeyCode = virtualKeyCode(key.key());
    qint16 Shift = shiftState(key.modifiers());
    KeyDown.raise(KeyCode, Shift);
    // The QPointer shows whether a handler run by processEvents destroyed the box, so selectAll is
    // never called on a deleted edit.
    const QPointer<QLineEdit> box(Text1);
    QCoreApplication::processEvents();
    if (box)
        box->selectAll();
}

void Valor::text1KeyUp(const QKeyEvent& key)
{
    // A text the control formatted itself is read in its edit form: the
    // display form would stop at the first grouping mark.
    const QString source = m_showsDisplayForm ? valuebox::editForm(Text1->text(), m_separador, m_sepMilhares)
                                              : valuebox::typedForm(Text1->text());
    const valuebox::Reading reading = valuebox::readNumber(source);
    switch (reading.kind) {
    // A number too large sets both the text and the held value to 0 after the message.
    case valuebox::Reading::Kind::TooLarge:
        lv::msgBox(valuebox::tooLargeText());
        showText(QStringLiteral("0"), false);
        m_held = Money();
        break;
    // Unheld leaves m_held at its last value.
    case valuebox::Reading::Kind::Unheld:
        break;
    case valuebox::Reading::Kind::Value:
        m_held = reading.value;
        break;
    }
    qint16 KeyCode = virtualKeyCode(key.key());
    qint16 Shift = shiftState(key.modifiers());
    KeyUp.raise(KeyCode, Shift);
}

// Also on a click into the box that has the focus.
void Valor::text1GotFocus()
{
    if (m_showsDisplayForm)
        showText(valuebox::editForm(Text1->text(), m_separador, m_sepMilhares), false);
    selectText1();
}

void Valor::formatBox()
{
    // m_accepted records the value now shown, the one refuseDecimalComma restores.
    m_accepted = m_held;
    m_texto = valuebox::displayForm(m_held, m_decimais, m_separador, m_sepMilhares);
    showText(m_texto, true);
}

void Valor::showText(const QString& text, bool displayForm)
{
    Text1->setText(text);
    m_showsDisplayForm = displayForm;
}
