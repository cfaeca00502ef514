#pragma once

#include "controls/ui/TextBoxControl.h"
#include "toolkit/Money.h"

#include <QFont>
#include <QString>
#include <QVariant>

// The value box: one right-aligned text box for a money or number value.
// While it has the focus it shows the plain edit form (1234.5); left, or after
// Enter, the display form with grouping, `Decimais` decimals and the chosen
// separators (1,234.50). The value is money (four decimals), never a double.
// A typed "," groups thousands only with three digits after it; one meant
// as the point ("7,5") is refused with a message when the box is left or
// on Enter, and the value stays the one the box last took.
//
// The property Valor is read with getValor() and written with setValor(): a
// member cannot take its class's name.
class Valor final : public lv::controls::TextBoxControl {
    Q_OBJECT

public:
    explicit Valor(QWidget* parent = nullptr);

    // The text box's maximum length, 0 for none. A negative one is refused
    // (false, nothing changed).
    qint32 Comprimento() const { return m_comprimento; }
    bool setComprimento(const QVariant& vNewValue);

    // A value that is no number counts 0; one beyond 16 bits is refused
    // (false, nothing changed). Formats the box.
    qint16 Decimais() const { return m_decimais; }
    bool setDecimais(const QVariant& vNewValue);

    // The held value rounded to Decimais, a half rounding up.
    lv::Money getValor() const;
    void setValor(lv::Money vNewValue);

    // The display text of the last formatting; writing it does nothing.
    QString Texto() const { return m_texto; }
    void setTexto(const QVariant& vNewValue);

    QString Separador() const { return m_separador; }
    void setSeparador(const QVariant& vNewValue);
    // The box keeps its text until it is next formatted.
    QString SepMilhares() const { return m_sepMilhares; }
    void setSepMilhares(const QString& vNewValue);

    qint32 ForeCor() const { return m_foreCor; }
    void setForeCor(qint32 vNewValue);
    qint32 BackCor() const { return m_backCor; }
    void setBackCor(qint32 vNewValue);

    QFont Fonte() const;
    void setFonte(const QFont& NewFont);

    bool Locked() const;
    void setLocked(bool vNewValue);

    // Selects the whole text of the box.
    void SelCtrl();

    void ReadProperties(const lv::controls::PropertyBag& bag) override;
    void WriteProperties(lv::controls::PropertyBag& bag) const override;

    // Every key release in the box, after the value was read again.
    lv::controls::KeyCodeEvent KeyUp;
    // Up and Down arrows only, before the whole text is selected.
    lv::controls::KeyCodeEvent KeyDown;
    // Right after Enter, with 13; a copy: what the host writes is dropped.
    lv::controls::KeyAsciiEvent KeyPress;

signals:
    // Enter pressed in the box, after it was formatted.
    void Enter();
    // The box lost the focus, after it was formatted.
    void LostFocus();

protected:
    void layoutChildren() override;

private:
    bool text1OwnKey(const QKeyEvent& key) override;
    bool text1KeyPress(qint16 KeyAscii) override;
    void text1KeyUp(const QKeyEvent& key) override;
    void text1GotFocus() override;
    void text1LostFocus() override;
    void text1Event(const QEvent& event) override;
    void text1KeyDown(const QKeyEvent& key);
    void formatBox();
    void refuseKey();
    void refuseDecimalComma();
    void showText(const QString& text, bool displayForm);

    lv::Money m_held;
    lv::Money m_accepted; // the held value when the box was last formatted
    qint16 m_decimais = 2;
    qint32 m_comprimento = 10;
    QString m_texto;
    QString m_separador = QStringLiteral(".");
    QString m_sepMilhares = QStringLiteral(",");
    qint32 m_foreCor;
    qint32 m_backCor;
    bool m_showsDisplayForm = false; // the box's text is the last formatting's
    bool m_busy = false;             // a handler that lets other events run is under way
};
