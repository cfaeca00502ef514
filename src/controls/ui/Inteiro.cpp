/*
 * Joins a Valor box and an UpDownButtons pair. Value, colours and font are forwarded to the box,
 * and Minimo and Maximo live in the spin pair's range. The spin arrows and the Up and Down keys
 * step through spin::stepUp and spin::stepDown and then emit Change. Losing the focus clamps the
 * value with spin::withinBounds. Enter in the box is raised again as the control's KeyPress.
 */
#include "controls/ui/Inteiro.h"

#include "controls/ValueText.h"
#include "controls/ui/UpDownButtons.h"
#include "controls/ui/Valor.h"
#include "platform/ui/ScreenTwips.h"

#include <QToolButton>

#include <algorithm>

using namespace lv::controls;
using lv::Money;

Inteiro::Inteiro(QWidget* parent)
    : CompositeControl(parent, 1920, 1410), Valor1(new Valor(this)), UpDown1(new UpDownButtons(this))
{
    setObjectName(QStringLiteral("Inteiro"));
    Valor1->setObjectName(QStringLiteral("Valor1"));
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    setFocusProxy(Valor1);
    // The arrows step what is being typed: taking the focus would end the
    // editing and apply the bounds before the step.
    for (QWidget* arrow : {static_cast<QWidget*>(UpDown1), static_cast<QWidget*>(UpDown1->upButton()),
                           static_cast<QWidget*>(UpDown1->downButton())})
        arrow->setFocusPolicy(Qt::NoFocus);

    // The box as placed: two decimals, "." and ",", ten characters, a small font.
    Valor1->setSeparador(QStringLiteral("."));
    QFont font = Valor1->Fonte();
    font.setPointSizeF(8.25);
    Valor1->setFonte(font);

    connect(UpDown1, &UpDownButtons::UpClick, this, &Inteiro::stepUp);
    connect(UpDown1, &UpDownButtons::DownClick, this, &Inteiro::stepDown);
    // Moves of the spin pair's own position also reach the host as Change.
    connect(UpDown1, &UpDownButtons::Change, this, &Inteiro::Change);
    connect(Valor1, &Valor::Enter, this, [this] {
        qint16 copy = kKeyEnter;
        KeyPress.raise(copy);
    });
    // Bounds are applied only here, never by setValor, so a value set in code may lie outside
    // them.
    connect(Valor1, &Valor::LostFocus, this, &Inteiro::applyBounds);
    Valor1->KeyDown.set([this](qint16& KeyCode, qint16&) {
        // KeyCode is left unchanged, so the box still gets the arrow key after the step.
        if (KeyCode == kKeyUp)
            stepUp();
        else if (KeyCode == kKeyDown)
            stepDown();
    });
    Valor1->KeyUp.set([this](qint16& KeyCode, qint16&) {
        if (KeyCode == kKeyUp || KeyCode == kKeyDown)
            Valor1->SelCtrl();
    });
    layoutChildren();
}

Money Inteiro::getValor() const
{
    return Valor1->getValor();
}

void Inteiro::setValor(Money vNewValue)
{
    Valor1->setValor(vNewValue);
}

qint32 Inteiro::BackCor() const
{
    return Valor1->BackCor();
}

void Inteiro::setBackCor(qint32 vNewValue)
{
    Valor1->setBackCor(vNewValue);
}

qint32 Inteiro::ForeCor() const
{
    return Valor1->ForeCor();
}

void Inteiro::setForeCor(qint32 vNewValue)
{
    Valor1->setForeCor(vNewValue);
}

QFont Inteiro::Fonte() const
{
    return Valor1->Fonte();
}

void Inteiro::setFonte(const QFont& vNewValue)
{
    Valor1->setFonte(vNewValue);
}

qint16 Inteiro::Maximo() const
{
    // The range is held as int; setMaximo and setMinimo only ever store qint16 values into it.
    return qint16(UpDown1->maximum());
}

void Inteiro::setMaximo(qint16 vNewValue)
{
    UpDown1->setMaximum(vNewValue);
}

qint16 Inteiro::Minimo() const
{
    return qint16(UpDown1->minimum());
}

void Inteiro::setMinimo(qint16 vNewValue)
{
    UpDown1->setMinimum(vNewValue);
}

void Inteiro::ReadProperties(const PropertyBag& bag)
{
    setValor(bag.readMoney(QStringLiteral("valor"), Money()));
    setAcesso(bag.readBool(QStringLiteral("Acesso"), true));
    setEnabled(bag.readBool(QStringLiteral("Enabled"), true));
    setBackCor(bag.readInt(QStringLiteral("backcor"), 0xFFFFFF));
    setForeCor(bag.readInt(QStringLiteral("forecor"), 0));
    // Clamping before the cast keeps a saved 40000 at 32767 instead of letting it wrap.
    setMaximo(qint16(std::clamp(bag.readInt(QStringLiteral("Maximo"), 10), -32768, 32767)));
    setMinimo(qint16(std::clamp(bag.readInt(QStringLiteral("Minimo"), 0), -32768, 32767)));
    setFonte(bag.readFont(QStringLiteral("fonte"), Valor1->Fonte()));
}

void Inteiro::WriteProperties(PropertyBag& bag) const
{
    bag.writeMoney(QStringLiteral("valor"), getValor(), Money());
    bag.writeBool(QStringLiteral("Acesso"), Acesso(), true);
    bag.writeBool(QStringLiteral("Enabled"), Enabled(), true);
    bag.writeInt(QStringLiteral("backcor"), BackCor(), 0xFFFFFF);
    bag.writeInt(QStringLiteral("forecor"), ForeCor(), 0);
    bag.writeFont(QStringLiteral("fonte"), Valor1->Fonte());
    // The bounds are written with no default to compare against.
    bag.writeInt(QStringLiteral("Maximo"), Maximo(), std::nullopt);
    bag.writeInt(QStringLiteral("Minimo"), Minimo(), std::nullopt);
}

void Inteiro::mousePressEvent(QMouseEvent* event)
{
    CompositeControl::mousePressEvent(event);
    // The control repaints at once after the base class has handled the press.
    Refresh();
}

void Inteiro::layoutChildren()
{
    const int spinWidth = lv::twips::toPixelsX(kSpinWidthTwips);
    // The box takes all the width but the spin pair's, and at least one pixel; the pair sits at
    // its right edge with the same height.
    Valor1->setGeometry(0, 0, std::max(1, width() - spinWidth), height());
    UpDown1->setGeometry(Valor1->width(), 0, spinWidth, Valor1->height());
}

// A step only looks at its own bound: 9.5 stepped up under a maximum of 10
// is 10.5, and 25 stepped down is 24. Leaving the box brings it within.
void Inteiro::stepUp()
{
    setValor(spin::stepUp(getValor(), Maximo()));
    // Change is emitted even when a bound left the value as it was.
    emit Change();
}

void Inteiro::stepDown()
{
    setValor(spin::stepDown(getValor(), Minimo()));
    emit Change();
}

void Inteiro::applyBounds()
{
    // With Minimo 0 and Maximo 10, 12.5 becomes 10 and -3 becomes 0.
    setValor(spin::withinBounds(getValor(), Minimo(), Maximo()));
}
