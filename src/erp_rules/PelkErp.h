#pragma once

#include "toolkit/InOut.h"

#include <QString>
#include <QVariantList>

namespace lv {

namespace controls {
class KeyListCombo;
}
namespace db {
class Connection;
}

// The ERP rules and database utilities of the utility class Pelk. This part
// is its own instance (gPelkErp), not a base of the assembled Pelk: the
// windows below this library reach Pelk without linking the ERP rules, and
// code here reaches the toolkit and session parts through gPelk().
class PelkErp {
public:
    PelkErp() = default;

    // ---- Captions of ERP column and table names ----
    // The caption of a name (case ignored, blanks kept); a name without one
    // comes back as passed.
    QString Campos_Equivalencias_str(const QString& strNomeCampo) const;

    // ---- Loaders of the key/description combo ----
    // Fills the combo with the distinct key/description pairs of a table,
    // ordered by key. Table and column names must be plain identifiers; the
    // condition ("where ...") is program text whose values come in
    // whereParams, bound to its "?". A blank description column becomes the
    // key column (written back). Always returns "".
    QString Carregar_QSEL(controls::KeyListCombo& qselLista, const QString& strCampoChave,
                          InOut<QString> strCampoDescricao, const QString& strTabela, db::Connection* Connectyys,
                          const QString& strWhere_Completo = QString(), const QVariantList& whereParams = {});
    // The description of the chosen entry, "" when there is none.
    QString Descricao_Qsel(const controls::KeyListCombo& qselNomeQSEL) const;

private:
    bool m_loadingQsel = false;
};

// The program-wide instance, created on first use.
PelkErp& gPelkErp();

} // namespace lv
