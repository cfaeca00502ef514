#pragma once

#include "controls/ui/CompositeControl.h"

#include <QFont>
#include <QStringList>
#include <QVariant>

class QComboBox;

// The base of the combos: one list-only drop-down `Combo1` at the control's
// full width, the control always exactly as high as the list, and KeyPress
// raised for every character the list receives before the list acts on it
// (the list then acts on the code the host leaves; 0 drops the character).
namespace lv::controls {

class ComboControl : public CompositeControl {
    Q_OBJECT

public:
    QFont Fonte() const;
    void setFonte(const QFont& vNewValue);

    KeyAsciiEvent KeyPress;

protected:
    ComboControl(QWidget* parent, int designWidth, int designHeight, int listWidth);

    QComboBox* combo() const { return Combo1; }
    void layoutChildren() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* Combo1;
    bool m_resending = false;
};

// The month and weekday combos: fixed items numbered from 1, read and
// written as a number, with colours and persisted properties.
class NumberedCombo : public ComboControl {
    Q_OBJECT

public:
    qint32 ForeCor() const { return m_foreCor; }
    void setForeCor(qint32 vNewValue);
    qint32 BackCor() const { return m_backCor; }
    void setBackCor(qint32 vNewValue);

    void ReadProperties(const PropertyBag& bag) override;
    void WriteProperties(PropertyBag& bag) const override;

protected:
    struct Design {
        QStringList items;
        QString numberKey;      // persisted key of the number
        int (*currentNumber)(); // the default number: today's
        int width, height, listWidth;
    };
    NumberedCombo(QWidget* parent, const Design& design);

    // Empty when no item is chosen.
    QVariant number() const;
    void setNumber(const QVariant& vNewValue);
    QVariant itemText() const;

private:
    QString m_numberKey;
    int (*m_currentNumber)();
    qint32 m_foreCor = 0;
    qint32 m_backCor = 0xFFFFFF;
};

} // namespace lv::controls
