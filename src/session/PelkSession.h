#pragma once

#include "toolkit/InOut.h"

#include <QString>
#include <QVariant>

namespace lv {

namespace db {
class Connection;
}

// The session part of the utility class Pelk: the connection openers. It
// holds no state, so code of the session library uses an instance of its own.
//
// A connection variable names a connection object that its owner keeps (a
// local lv::db::Connection, or a program-wide one such as gConnLocal()). An
// opener closes that object when it is open and opens it anew on the new
// target, so the variable then names a fresh connection: open on success,
// closed and holding the failure otherwise. An empty variable (nullptr) has
// no object to receive the connection: the opener fails.
//
// Passwords go to the open call only: they are never kept in a connection,
// a setting, a log or a message.
class PelkSession {
public:
    // Opens a database of any server. A blank server gives false at once,
    // without a box and with the variable unchanged. A blank authentication
    // type becomes "SQL", also in the caller's variable; "SQL" and "WIN"
    // compare after upper-casing, anything else fails. An encrypted password
    // (hex text of the Blowfish variant under the key in the settings,
    // section "Cifras", key "ChaveLigacao", 12 characters) replaces the plain
    // one, also in the caller's variable; one that the key does not open is
    // refused before the connection is touched. A failure shows the number and
    // description under "Ligação à Base de Dados (" server ")" unless
    // `blnInibirMensagemERRO`.
    bool Abre_Connexao(InOut<db::Connection*> Connecxao, const QString& strServer, const QString& strEmpresa,
                       const QString& strLogin, InOut<QString> strPasswordDesencriptada,
                       const QString& strPasswordEncriptada, InOut<QString> strTipoAutentica,
                       qint16 intCommandTimeOut = 120, qint16 intConnectionTimeOut = 60,
                       bool blnInibirMensagemERRO = false) const;

    // Opens the session's company database ("Mestrano" + company code) with
    // the session's server, login, password and authentication type (no
    // default: a blank type fails). A failure restores the default pointer
    // and shows its box under "Ligação à Base de Dados (" server ") Abrir
    // Ligação" unless `blnInibirMensagemERRO`. `blnComPooling` put a
    // session-pooling setting into the old provider's connection string; our
    // database layer has no such setting, so the flag changes nothing.
    bool Abre_Connexao_Local(InOut<db::Connection*> Connecxao, qint16 intCommandTimeOut = 120,
                             qint16 intConnectionTimeOut = 60, bool blnInibirMensagemERRO = false,
                             bool blnComPooling = false) const;

    // Closes the connection when it is open and empties the variable; never
    // reports anything. Gives an empty value.
    QVariant Fecha_Conneccao(InOut<db::Connection*> conn) const;
};

} // namespace lv
