#pragma once

#include "controls/ui/ComboControl.h"

// The weekday combo: "Domingo" .. "Sábado", read and written as 1 .. 7
// (Sunday = 1). Numbers other than 1 .. 7 choose "Domingo"; a control just
// placed has no day chosen (Dia reads empty).
class ComboSem final : public lv::controls::NumberedCombo {
    Q_OBJECT

public:
    explicit ComboSem(QWidget* parent = nullptr);

    QVariant Dia() const { return number(); }
    void setDia(const QVariant& vNewValue) { setNumber(vNewValue); }
    QVariant dsemana() const { return itemText(); }
    // Accepted and ignored: the text follows the number.
    void setdsemana(const QVariant& vNewValue) { Q_UNUSED(vNewValue); }
};
