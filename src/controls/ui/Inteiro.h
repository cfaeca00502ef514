#pragma once

#include "controls/ui/CompositeControl.h"
#include "toolkit/Money.h"

#include <QFont>

class Valor;

namespace lv::controls {
class UpDownButtons;
}

// The integer spin box: a value box with a spin pair at its right. The spin
// arrows and the Up and Down keys step the number by one while it is below
// Maximo (up) or above Minimo (down), and apply no other bound; leaving the
// box brings the number back within them. The
// number is money, shown with two decimals; a typed fraction stays one.
//
// The property Valor is read with getValor() and written with setValor(), as
// on the value box.
class Inteiro final : public lv::controls::CompositeControl {
    Q_OBJECT

public:
    explicit Inteiro(QWidget* parent = nullptr);

    lv::Money getValor() const;
    // No bounds are applied.
    void setValor(lv::Money vNewValue);

    qint32 BackCor() const;
    void setBackCor(qint32 vNewValue);
    qint32 ForeCor() const;
    void setForeCor(qint32 vNewValue);

    QFont Fonte() const;
    void setFonte(const QFont& vNewValue);

    qint16 Maximo() const;
    void setMaximo(qint16 vNewValue);
    qint16 Minimo() const;
    void setMinimo(qint16 vNewValue);

    void ReadProperties(const lv::controls::PropertyBag& bag) override;
    void WriteProperties(lv::controls::PropertyBag& bag) const override;

    // Enter in the box, always with 13; a copy: what the host writes is dropped.
    lv::controls::KeyAsciiEvent KeyPress;

signals:
    // After every step (also at a bound) and whenever the spin pair's own
    // position moves.
    void Change();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void layoutChildren() override;

private:
    void stepUp();
    void stepDown();
    void applyBounds();

    Valor* Valor1;
    lv::controls::UpDownButtons* UpDown1;
};
