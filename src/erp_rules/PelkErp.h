#pragma once

#include "platform/db/DbResult.h"
#include "toolkit/InOut.h"

#include <QString>

namespace lv {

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

    // ---- Connectors to the companion databases (PelkErpConnectors.cpp) ----
    // They read the products' settings from the company database and open
    // through companionOpener(). Database names built from stored values must
    // be plain names; a connection time-out of 0 becomes a finite one (the
    // command time-out keeps "no limit"). Passwords exist in plain form only
    // for the open call.

    // Opens gConnContab() on the accounting product and returns its
    // connection string (without the password; values brace-quoted); empty
    // when the open fails.
    QString Abre_Conn_Contab_string_NAO_USAR(bool blnConfig) const;
    // Reopens the caller's connection object on the database "Talvoria".
    bool Abre_Conn_Talvoria_bln(db::Connection* connetiis, bool blnMostraMensagemErro = true) const;
    bool Abre_Connexao_Contabilidade(InOut<db::Connection*> Connecxao, bool blnConfig, qint16 intConnTimeOut = 30,
                                     bool blnSNC = false, bool blnMostraMensagem = true,
                                     InOut<db::Connection*> ConnLigaParamGeral = nullptr) const;
    bool Abre_Connexao_Kiravo(InOut<db::Connection*> Connecxao, bool blnConfig, qint16 intConnTimeOut = 30) const;
    bool Abre_Connexao_Tembrisa(InOut<db::Connection*> Connecxao, bool blnConfig,
                                qint16 intConnTimeOut = 30) const;
    bool Abre_Connexao_Jostra(InOut<db::Connection*> Connecxao, bool blnConfig, qint16 intConnTimeOut = 30) const;
    bool Ver_se_Existe_Login(const QString& strServidor, const QString& strPassWDSQL, const QString& strLogin) const;
    // The embedded server detaches nothing: false, and no file is touched.
    bool Sp_Detach_Db(db::Connection& connYY, const QString& strEmpresa) const;
    // Copies the company's Talvoria settings into master's VendedoresZQV
    // (blnGravarNoMaster) or back. A statement that fails ends the copy and
    // comes back as the error; a failed open has shown the opener's box.
    db::DbResult<> ZQV_Rasto(bool blnGravarNoMaster, const QString& strServerr, const QString& strLogiin,
                             InOut<QString> strPassW_Decript, const QString& strPassW_Encript,
                             const QString& strCodigoEmprisa) const;
};

// The program-wide instance, created on first use.
PelkErp& gPelkErp();

} // namespace lv
