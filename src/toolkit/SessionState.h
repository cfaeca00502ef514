#pragma once

#include "toolkit/Money.h"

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

    // The other columns the parameter reader takes, each under its column's
    // name; nothing reads them yet. Of paramgeral:
    qint16 ActualizaUPC = 0;
    lv::Money taxajuromora;
    lv::Money impostoselo;
    QString tipojuromora;
    qint32 registosvisualizar = 0;  // 0 is read as 50
    QString tipoavencas;
    QString txivaavencas;
    lv::Money LimiteRecapitulativos;
    qint16 ControlaProdutoFornecedor = 0;
    // Rounding ("arre") and decimal places ("dec") of client, supplier, cash
    // and bank amounts.
    qint32 cliarrevalor = 0, cliarreiva = 0, cliarredesc = 0, cliarremerlin = 0, cliarredesclin = 0,
           cliarreivalin = 0, cliarremergeral = 0, cliarredescgeral = 0, cliarreivageral = 0,
           cliarretotalgeral = 0;
    qint32 clidecvalor = 0, clideciva = 0, clidecdesc = 0, clidecmerlin = 0, clidecdesclin = 0,
           clidecivalin = 0, clidecmergeral = 0, clidecdescgeral = 0, clidecivageral = 0,
           clidectotalgeral = 0;
    qint32 forarrevalor = 0, forarreiva = 0, forarredesc = 0, forarremerlin = 0, forarredesclin = 0,
           forarreivalin = 0, forarremergeral = 0, forarredescgeral = 0, forarreivageral = 0,
           forarretotalgeral = 0;
    qint32 fordecvalor = 0, fordeciva = 0, fordecdesc = 0, fordecmerlin = 0, fordecdesclin = 0,
           fordecivalin = 0, fordecmergeral = 0, fordecdescgeral = 0, fordecivageral = 0,
           fordectotalgeral = 0;
    qint32 caidecmergeral = 0, caidecdescgeral = 0, caidecivageral = 0, caidectotalgeral = 0;
    qint32 caiarremergeral = 0, caiarredescgeral = 0, caiarreivageral = 0, caiarretotalgeral = 0;
    qint32 banarre = 0, bandec = 0;
    QString controlaquant;
    QString clidiversos;
    QString forndiversos;
    QString proddiversos;
    QString ProdDiversos2;
    QString ano;
    QString mes;
    QString controlaano;
    QString controlames;
    bool ContinuaAdicionar = false;
    QString AfectaDep;
    QString AfectaLev;
    qint16 prontovestir = 0;
    QString Lotes;
    // Entries 1 to 7: NomeEstacao, NomeSexo, NomeReferencia, NomeModelo,
    // NomeCor, NomeTamanho, NomeComprimento; the others stay empty.
    std::array<QString, 11> NomesCaracteristicas;
    // Of the user's utilconfgeral row:
    QString armazem;  // the warehouse whose armazens row is read
    QString tipofac;
    qint16 NaoLancLocZero = 0;
    QString docaberto;
    QString MensagCli;
    QString Mensagfor;
    QString Mensagpro;
    QString MensagproPMC;
    // Of the user's armazens row:
    QString linha2;
    QString linha3;
    QString linha4;
    QString linha5;
    QString linha6;
    QString linha7;
};

SessaoValues& Sessao();
ParametrosGeraisValues& ParametrosGerais();

// The main connection to the company database, open from login to log-off.
lv::db::Connection& gConnLocal();

// Flags of the main window's list check popup ("Rotinas" > "ListView_Inverte"):
// each item sets its own; only Pelk.LVW_LISTA_Inverte_Check clears and reads
// them. False at start.
extern bool gblnInverte_Select;          // "Inverte Selecção"
extern bool gblnInverte_Select_Liga;     // "Ligar Todos"
extern bool gblnInverte_Select_Desliga;  // "Desligar Todos"
