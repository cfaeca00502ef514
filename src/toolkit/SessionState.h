#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace lv::db {
class Connection;
}

// Program-wide session state. The session subsystem fills it at login; the
// helpers below it only read it. Nothing clears it at log-off: the next login
// overwrites what it can read.

struct SessaoValues {
    QString gstrServidor;
    QString gstrLogin;
    QString gstrPassword;        // memory only: never logged, shown or stored
    QString gstrTipoAutentica;   // "SQL" or "WIN"
    QString gstrCodigoEmpresa;
    QString gstrNomeEmpresa;
    QString gstrUtilizador;
    QString gstrLoginUtilizador;
};

// The ERP parameters the rest of the program reads; the reader fills the
// remaining columns as it is built.
struct ParametrosGeraisValues {
    qint32 glngCasaDec = 0;
    qint32 glngCasaDecPreco = 0;
    qint32 glngCasaDecQuant = 0;
    QString gstrCambioDef;
    QString gstrCambioEuro;
    qint16 gintZerarClientes = 0;
    qint16 gintZerarFornece = 0;
    qint16 gintZerarProduto = 0;
    bool gblnGridLine = false;
    QString gstrAnoCalculo;
    QString gstrCaixa;
};

SessaoValues& Sessao();
ParametrosGeraisValues& ParametrosGerais();

// The main connection to the company database, open from login to log-off.
lv::db::Connection& gConnLocal();
