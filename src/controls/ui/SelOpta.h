#pragma once

#include "controls/KeyList.h"
#include "controls/ui/ComboControl.h"

// The key/description combo: shows the descriptions of a key/description
// list string (see controls/KeyList.h) in a list-only drop-down and gives the
// key of the chosen entry. Writing Lista loads the entries and chooses the
// first; writing Chave chooses the first entry of that key (letter case
// ignored), or the first entry when none has it, and sets Found.
class SelOpta final : public lv::controls::ComboControl, public lv::controls::KeyListCombo {
    Q_OBJECT

public:
    explicit SelOpta(QWidget* parent = nullptr);

    QString Lista() const override { return m_lista; }
    void setLista(QString vNewValue) override;

    // Empty when nothing is chosen.
    QString Chave() const override;
    void setChave(QString vNewValue);

    bool Found() const { return m_found; }

    void Refresh() override { CompositeControl::Refresh(); }

    void ReadProperties(const lv::controls::PropertyBag& bag) override;
    void WriteProperties(lv::controls::PropertyBag& bag) const override;

signals:
    // An item was chosen: by the user (also the one already chosen), or by
    // a write of Lista or Chave that chooses one.
    void SelClick();

private:
    void reportChosenByCode();

    QString m_lista;
    QList<lv::controls::keylist::Entry> m_entries;
    bool m_found = false;
};
