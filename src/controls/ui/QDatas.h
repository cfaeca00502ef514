#pragma once

#include "controls/ui/TextBoxControl.h"

#include <QFont>
#include <QString>

#include <memory>

class QDiv;

namespace lv::controls {
class UpDownButtons;
}

// The date box: a text box for a typed short date with a spin pair at its
// right. On Enter, Esc or leaving the box the typed text is completed from
// today, checked and stored as "dd-mm-yyyy" (Conteudo); the box then shows
// "dd-mmm-yyyy". The spin pair and the Up and Down keys move a stored date by
// one day; F4 opens the calendar on the stored date.
class QDatas final : public lv::controls::TextBoxControl {
    Q_OBJECT

public:
    explicit QDatas(QWidget* parent = nullptr);
    ~QDatas() override;

    bool DataSys() const { return m_dataSys; }
    // True shows today and stores it.
    void setDataSys(bool vNewValue);

    QFont Fonte() const;
    void setFonte(const QFont& vNewValue);

    // "05 de Dezembro de 2024"; lv::RaisedError (type mismatch) when the
    // stored text is empty or no date.
    QString LongData() const;

    QString Conteudo() const { return m_conteudo; }
    // A text that is no date is refused with "Data Inválida !" and empties
    // the control; "2024-12-05" stores "05-12-2024".
    void setConteudo(const QString& vNewValue);

    void ReadProperties(const lv::controls::PropertyBag& bag) override;
    void WriteProperties(lv::controls::PropertyBag& bag) const override;

    // Enter or Esc pressed in the box, after the typed date was read; the
    // key is dropped whatever the host does with KeyAscii.
    lv::controls::KeyAsciiEvent KeyPress;

protected:
    void showEvent(QShowEvent* event) override;
    void layoutChildren() override;

private:
    bool text1OwnKey(const QKeyEvent& key) override;
    bool text1KeyPress(qint16 KeyAscii) override;
    void text1KeyUp(const QKeyEvent& key) override;
    void text1GotFocus() override;
    void text1LostFocus() override;
    void ValidaData();
    void stepDays(int days);
    void pickDate();
    void rejectDate();

    lv::controls::UpDownButtons* UpDown1;
    std::unique_ptr<QDiv> m_qdiv; // the box's own helper instance
    QString m_conteudo;
    bool m_dataSys = false;
    // Handlers that let other events run, under way: each refuses a second
    // call started meanwhile.
    bool m_releasing = false;
    bool m_leaving = false;
    bool m_picking = false;
};
