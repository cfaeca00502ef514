#pragma once

#include "controls/ui/ComboControl.h"

// The month combo: "Janeiro" .. "Dezembro", read and written as 1 .. 12.
// Numbers other than 1 .. 12 (and texts that are no number) choose
// "Janeiro"; a control just placed has no month chosen (Mes reads empty).
class ComboMes final : public lv::controls::NumberedCombo {
    Q_OBJECT

public:
    explicit ComboMes(QWidget* parent = nullptr);

    QVariant Mes() const { return number(); }
    void setMes(const QVariant& vNewValue) { setNumber(vNewValue); }
    QVariant DMes() const { return itemText(); }
    // Accepted and ignored: the text follows the number.
    void setDMes(const QVariant& vNewValue) { Q_UNUSED(vNewValue); }
};
