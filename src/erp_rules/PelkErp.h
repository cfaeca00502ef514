#pragma once

#include "platform/db/DbResult.h"
#include "platform/db/SqlFragment.h"
#include "toolkit/Decimal.h"
#include "toolkit/InOut.h"
#include "toolkit/Money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace lv {

namespace controls {
class KeyListCombo;
}

namespace db {
class Connection;
}

// The ERP-rules part of the utility class Pelk: business rules and database
// utilities for the ERP's own screens, assembled into the one Pelk instance
// (session/Pelk.h says how without the libraries below linking this one).
// This header declares only: members are defined in lv_erp_rules, the part
// has no virtual member and nothing constructed out of line, and it includes nothing
// above the toolkit.
class PelkErp {
public:
    // Database utilities: counters and one-value reads.
    //
    // A connection that is nullptr means the main connection (gConnLocal).
    // Table and column names must be plain identifiers (letters, digits and
    // "_"); they go into the statements quoted. Conditions, joins and selects
    // are program text with "?" markers and their values (db::SqlFragment).

    // The number of rows of a table, 0 when it cannot be counted. A blank
    // counted column is chosen by the table (NumRegisto as a rule) and written
    // back. A condition is added after " where T.<row number>>0 ", so it goes
    // on with " and ..."; a join comes before it. Shows the hourglass while
    // it counts and leaves the pointer as it found it.
    qint32 ContaRegistos_lng(const QString& strTabela, InOut<QString> strCampoContador,
                             const db::SqlFragment& strWhere_Geral, db::Connection* Connass = nullptr,
                             const db::SqlFragment& strInnerJoin = {}, bool blnComDistinct = false) const;

    // The column `strCampo_Retorno` of the first row of a whole select, of
    // the column's own type; "" (0 with blnRetornaCampoValor) when there is
    // no row, the value is Null or anything fails. A connection that is none
    // or closed is replaced by the main one, also in the caller's variable.
    QVariant Select_Retorna_Campo_var(const db::SqlFragment& strSelect_Completo, const QString& strCampo_Retorno,
                                      InOut<db::Connection*> connectyon, bool blnRetornaCampoValor = false) const;

    // Database utilities: scripts and copies. Unless a member says otherwise,
    // a failure (a closed connection, a missing table or column, a name that
    // is no plain identifier) raises lv::RaisedError to the caller, and what
    // was done until then stays done.

    // The table's creation statement, rebuilt from the server's catalogue for
    // the connection's backend: the row-number column (NumRegisto, NumRegsito,
    // ID or Record; NumRegisto when it has none) as a numeric identity and
    // nonclustered primary key, then the other columns with their types,
    // sizes and nullability. "" for a table the server does not know.
    QString GetScripTABELA_str(db::Connection& connexas, const QString& strTabela) const;

    // One create-index statement per index of the table, each ended by a
    // carriage return and line feed; the primary key on the row number alone
    // is left to the creation statement. Appends ";" and the name of each
    // index scripted to `strListaIndexados`.
    QString GetScripINDEXADOS_str(db::Connection& connexas, const QString& strTabela,
                                  InOut<QString> strListaIndexados = QString()) const;

    // Creates the global temporary table "##" + strTabela holding the row
    // number alone (on the embedded server a temporary table of the
    // connection, named the same); false when it cannot.
    bool Cria_Tabela_Temporaria(db::Connection& Connectass, const QString& strTabela) const;

    // The number the greatest value of the column begins with, plus 1, as
    // text: "1" for an empty table, "42" after 41. For a text column the
    // greatest value is the greatest text, not the greatest number.
    QString GetProximoCodigo(db::Connection& conn, const QString& strTabela,
                             const QString& strCampo = QStringLiteral("Codigo")) const;

    // Copies one row (chosen by the table's row-number column) into
    // `strTabelaDestino` (blank: the same table, also in the caller's
    // variable), leaving out the row-number columns and `strCampoExcepcao`,
    // and gives the new row's identity. A copy that fails, its new row's
    // number unreadable included, raises and leaves no row; inside the
    // caller's transaction it undoes only itself. A connection that is none
    // or closed is replaced by the main one, also in the caller's variable.
    qint32 ReplicaRegistoNormal(const QString& strTabela, qint32 lngNumRegisto, const QString& strCampoExcepcao = {},
                                InOut<QString> strTabelaDestino = QString(),
                                InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr)) const;

    // A select-list item "<strCampoRet>=..." that shows a column stored as
    // "yyyy-mm-dd" as "dd-mm-yyyy"; a blank name becomes "M" + strCampo, also
    // in the caller's variable. Written for the main connection's backend;
    // "" when a name is no plain identifier. Nothing is run.
    QVariant Select_Retorna_GData(const QString& strCampo, InOut<QString> strCampoRet = QString()) const;

    // Copies the rows of `strTabela` selected by "select * from T " and
    // `strSQL` (a where clause, say) from one connection into the table of
    // the same name on the other, one insert per row, each kept at once. The
    // destination's columns decide what is copied, never its row-number
    // columns (it numbers its own rows). The bar (any object with value(),
    // setValue() and setMaximum(), such as a QProgressBar) counts the rows:
    // its maximum is the source table's whole count + 1, its value is back at
    // 0 at the end. True when every row was copied; a failure raises
    // lv::RaisedError and the rows copied until then stay.
    template <class ProgressBar>
    bool Transfere_Tabelas(const QString& strTabela, const db::SqlFragment& strSQL, db::Connection& ConnOrigem,
                           db::Connection& ConnDestino, ProgressBar& prgBarrita) const
    {
        return transferTables(strTabela, strSQL, ConnOrigem, ConnDestino,
                              {[&] { return int(prgBarrita.value()); }, [&](int v) { prgBarrita.setValue(v); },
                               [&](int m) { prgBarrita.setMaximum(m); }});
    }

    // Writes the table's rows, in row-number order, to "<folder>/<table>.xml"
    // in the rowset persistence format (schema, then the rows; a Null is an
    // absent attribute). An older file of that name is deleted first; an
    // empty table writes none. True when a file was written; false on any
    // failure, and for a table name that could leave the folder.
    bool XML_Exportar_Tabelas_bln(const QString& strNomeTabela, const QString& strCaminhoDestino) const;

    // Files in long columns (long text or long binary) of one row of a table
    // on the main connection: the row whose NumRegisto is lngNumRegisto, or
    // (0 or less) the first row. strFicheiroNome takes part in nothing.
    //
    // Replaces the file at the path by the column's content, and says
    // whether a file is there afterwards (one that was there counts when no
    // row matched). False, with the file untouched, for a column that holds
    // no files.
    bool FicheiroSqlToDisk(const QString& strFicheiroNome, const QString& strFicheiroCaminho,
                           const QString& strTabela, const QString& strNomeCampo, qint32 lngNumRegisto) const;
    // Stores the file in the column of that row alone; false for a blank path,
    // no such row or a column that holds no files. A file that cannot be read
    // raises lv::RaisedError and leaves the stored content as it was; so do
    // database failures, in both members.
    bool FicheiroDiskToSql(const QString& strFicheiroNome, const QString& strFicheiroCaminho,
                           const QString& strTabela, const QString& strNomeCampo, qint32 lngNumRegisto) const;

    // Per-user values in the ERP's table UtilConfig_Div, found by user, group
    // (as a rule a window's name) and key, on the main connection.

    // Saves a value with the name of its type: Money "Currency", qint32
    // "Long", float "Single", qint16 "Integer", double "Double", bool
    // "Boolean", anything else "String" (its text). A second save under the
    // same user, group and key replaces the first. False when nothing was
    // saved (a Null value, a closed main connection, a missing table).
    bool UtilConfig_Div_Guarda_bln(const QString& strUtilizador, const QString& strNomeForme,
                                   const QString& strChave, const QVariant& Conteudo) const;

    // The value read back as the type it was saved with; "" when there is no
    // row; the default (when one is given) for no row or a blank text; an
    // empty variant when the main connection is closed. A failing read raises
    // lv::RaisedError.
    QVariant UtilConfig_Div_Retorna_var(const QString& strUtilizador, const QString& strNomeForme,
                                        const QString& strChave, const QVariant& strDefault = QVariant()) const;

    // Replaces the Nulls of a table's rows (one row when lngNumRegisto is not
    // 0, else the rows of " where Numregisto>0 " and the condition, else all)
    // by the empty text in text columns and 0 in number columns; dates,
    // binary data, the row-number columns and ConfPassa stay as they are.
    // Shows and steps the main window's progress bar, and hides it at the end.
    // A connection that is not open does nothing; a row the database refuses
    // is passed over, and a failure every row would meet (busy, locked,
    // time-out, ...) stops the work at its batch and stays the connection's
    // error. Gives an empty value.
    QVariant LimpaCamposNulos(db::Connection& Coneccao, const QString& strTabela, qint32 lngNumRegisto,
                              const db::SqlFragment& strSQL_AND = {}) const;

    // Whether the table exists on the connection; false when the test fails.
    bool Ver_Se_Existe_Tabela_bln(const QString& strNomeTabela, db::Connection& conn) const;

    // The server's date and time, its date at 00:00:00, and the expression a
    // statement for that connection can hold (" Convert(DateTime,'yyyy-mm-ddThh:mm:ss') "
    // on SQL Server). A failing read raises lv::RaisedError.
    QDateTime Get_DataSysServer(db::Connection& connDataSys) const;
    QDateTime Get_DataServer(db::Connection& connDataSys) const;
    QString Get_DataSysServer_InsertIntoSQL(db::Connection& connDataSys) const;

    // The date-time cut to its day's start (Get_DataServer's rule).
    static QDateTime startOfDay(const QDateTime& at);


    // ---- VAT, prices without VAT and currency conversion ------------------
    //
    // Here and in the next group an optional connection argument that is
    // none or closed stands for the main connection, which is then written
    // back into the caller's variable.

    // The VAT of an amount under a VAT table (TabIva). When the table's amounts
    // include VAT, the VAT is taken out of the amount first and the amount
    // without it is written back. An unknown table gives 0; failing steps are
    // skipped. No rounding beyond four decimals.
    Money IVA_Calcular_IVA_cur(const QString& strTabIva, InOut<Money> curValorIncid,
                               InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr)) const;

    // The intra-community VAT (the table's TaxaInerente) of an amount, rounded
    // by the VAT rule of the client ("C"), the supplier ("F") or the cash desk
    // ("CX"), kinds compared in capitals. Without a rule the VAT is cut to
    // whole units.
    Money IVA_IntraComunitario_cur(const QString& strTabIva, Money curValorIncid, const QString& strCliFor,
                                   const QString& strTerceiro,
                                   InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr)) const;

    // The price without VAT. A medicine takes out its purchase VAT and comes
    // back at four decimals; otherwise a table that includes VAT takes it out
    // and the price is rounded half up to `lngCasaDecPreco` decimals (a
    // negative number becomes the company's price decimals, written back). An
    // unknown table gives the price as it came.
    Money Preco_Sem_IVA_cur(const QString& strTabIva, Money curValorIncid, const QString& strProduto = QString(),
                            InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr),
                            InOut<qint32> lngCasaDecPreco = -1) const;

    // The VAT table that replaces `strTabIva` for a client; "" when none. Runs
    // on the main connection; a failing read or a Null equivalent raises
    // lv::RaisedError.
    QString ClientesTabIva_str(const QString& strCliente, const QString& strTabIva) const;

    // Converts between the company's default currency and another one through
    // the euro's rate (table cambios, on the main connection): "-" from the
    // default currency into `strCambio`, "+" the other way. A blank code is
    // the default one (written back), which converts to the value itself.
    // Quotients and products keep 28 significant digits, a tie going to the
    // even digit. No value for another direction, a value that is no number,
    // a rate that cannot be read or a zero rate.
    std::optional<Decimal> ConverteCambio_SEIS_Decimais(const QVariant& varValor, InOut<QString> strCambio,
                                                        const QString& Sentido = QStringLiteral("+")) const;

    // ---- Cascaded discounts, line totals and per-entity rounding ----------

    // Rounds by the rule that a client ("C") or supplier ("F"), kinds compared
    // in capitals, holds for one kind of value (1 to 10, see
    // erp::roundingColumns), never to more decimals than `lngCasaDec` (a
    // negative number becomes the company's decimals, written back): when the
    // rule asks for more, those decimals apply half up. Without a rule the
    // value is cut to whole units.
    Money Arredonda_Valores_cur(const QString& strCliFor, const QString& strEntidade, Money curValor_a_Arredondar,
                                qint32 intTipoArredonda,
                                InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr),
                                InOut<qint32> lngCasaDec = -1) const;

    // Three cascaded percentage discounts, each on what the earlier ones left,
    // their sum rounded half up to `lngArrCasaDec` decimals. The amount is
    // first rounded half up to the company's decimals (written back).
    Money Desconto_Calcular_cur(InOut<Money> curValorIncid, Money curDescontoPer1, Money curDescontoPer2,
                                Money curDescontoPer3, qint32 lngArrCasaDec = 4) const;

    // The total with VAT of a document line: goods value, discount and VAT
    // each rounded by the entity's rule, on the main connection. An overflow
    // raises lv::RaisedError.
    Money Linha_Calcular_cur(const QString& strCliFor, const QString& strEntidade, Money curQuantidade,
                             Money curPreco, Money curDescontoPer1, Money curDescontoPer2, Money curDescontoPer3,
                             const QString& strTabIva) const;

    // A discount given per unit as a percentage of the line's gross value
    // (price with VAT × quantity), the difference between that and the line
    // total counted in; 0 when the gross value is 0. An overflow raises
    // lv::RaisedError.
    Money DescontoVALOR_to_PERC(Money curValorDescontoUnitario, Money curQuantidade, Money curPrecoComIva,
                                Money curTotalLinha) const;

    // ---- Price lookups, prompt-payment discount and surcharge -------------
    //
    // A price list is a price column of Produtos: "PrecoVenda" and the list's
    // number, PrecoMedioCusto, UltPrecoCusto or UltPrecoCompra. A list named
    // by a row that is no such column of the company's Produtos gives price 0.

    // The price of a product for a client ("C", exact) by the ERP user's
    // setting in UtilConfGeral ("P" the user's own sale list PVP, "C" the
    // client's PrecoStock, list 1 without a client; the list's number is
    // written back, 0 for any other setting, which gives price 0), or for a
    // supplier ("F") its last purchase price. Failing steps are skipped.
    Money GET_PrecosProdutos_cur(const QString& strCliFor, const QString& strEntidade, const QString& strProduto,
                                 InOut<qint16> intRetPrecario = qint16(0),
                                 InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr)) const;

    // The price of a product supplied to a works order: by the works type's
    // list ("PrecoStock": the client's sale list), else the default list of
    // ConfigObras; the list used is written back. Cost prices may be raised by
    // the works percentage (then rounded half up to the price decimals); the
    // client's surcharge applies last. 0 for an unknown works order, whose
    // list variable is left alone. Failing steps are skipped.
    Money GET_PrecosProdutos_OBRAS_cur(const QString& strNumObra, const QString& strProduto,
                                       bool blnAdicionaPercentagemREQ, InOut<QString> strPrecarioAplicado,
                                       InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr)) const;

    // The price raised by the client's surcharge percentage and rounded half
    // up to the price decimals, on the main connection. An overflow raises
    // lv::RaisedError.
    Money TaxaAgravamento_cur(const QString& strCliente, Money curPreco) const;

    // The prompt-payment discount percentage of a client ("C", when the
    // movement type's AfectaCli is "D+") or a supplier ("F", AfectaFor "C+"),
    // kinds compared in capitals; 0 otherwise and for an amount not above 0.
    // Runs on a connection of its own, never the main one: an empty `ConnLanca`
    // receives a new connection to the company, a closed one is opened; it
    // stays open and the caller owns it. A failed open shows the opener's box
    // and gives 0.
    Money DescontoPP_Percentagem_cur(const QString& strCliFor, const QString& strCodigoEntidade,
                                     Money curIncidencia, const QString& strTipoMov,
                                     InOut<std::unique_ptr<db::Connection>> ConnLanca) const;
    // Without `ConnLanca`: the connection opened is closed again at the end.
    Money DescontoPP_Percentagem_cur(const QString& strCliFor, const QString& strCodigoEntidade,
                                     Money curIncidencia, const QString& strTipoMov) const;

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
    // ---- Taxpayer-number, VAT-zone and numbering checks -------------------
    //
    // A check that refuses or warns shows its own box; the caller acts on the
    // result. `ConnLiga` none or closed stands for the main connection, written
    // back.

    // True when the taxpayer number holds a character that is not a digit;
    // the warning is shown unless blnMostraMSG is false.
    bool VerContribuinteComLetras(const QString& strContribuinte, bool blnMostraMSG = true) const;

    // Warns when another client ("C...") or supplier ("F...") than
    // `strCodigoIgnorar` holds the number's characters in that order (with
    // anything between or after them). Gives an empty value.
    QVariant VerContribuinte(const QString& strCliFor, const QString& strCodigoIgnorar,
                             const QString& strContribuinte) const;

    // True when the document stays within four VAT tables with `strTabIva`
    // added (written back in capitals). A failing read or a Null VAT table on a
    // line raises lv::RaisedError.
    bool Ver_4_Ivas_MovProduto_bln(InOut<QString> strTabIva, const QString& strTipo, const QString& strNumero,
                                   const QString& strAno, const QString& strTerceiro, const QString& strCliFor,
                                   const QString& strUtilizador,
                                   InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr)) const;

    // False, with the box, when the company controls VAT zones and the
    // document's VAT tables belong to two different non-blank zones. A failing
    // read raises lv::RaisedError.
    bool Ver_Zonas_IVA_MovProduto_bln(const QString& strTipo, const QString& strNumero, const QString& strAno,
                                      const QString& strTerceiro, const QString& strCliFor,
                                      const QString& strUtilizador,
                                      InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr)) const;

    // False, with the warning, when the user asked for it and the latest
    // document of the type dated after `strPData` has a lower number. Two digit
    // strings compare as numbers, anything else as text.
    bool Ver_Compara_Numero_Data_bln(const QString& strModulo, const QString& strTipo, const QString& strNumero,
                                     const QString& strPData) const;

    // The next number of a movement type, at least eight digits; "" for an
    // unknown type. A failing read or a Null last number raises lv::RaisedError.
    QString ProximoNumTabTipoMov(const QString& strTipo,
                                 InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr)) const;

    // Raises the last number of a movement type to `Numero` (as given) when it
    // is greater; the row is only written if nobody changed it since it was
    // read. Always false; failures are passed over.
    bool ActTabTipoMov(const QString& Tipo, const QString& Numero,
                       InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr)) const;

    // ---- Barcodes and payment-reference check digits ----------------------
    //
    // Barcodes work only while ParamGeral's CodigoBarras is "1" (a switch that
    // cannot be read is off). Past the switch a failing statement raises
    // lv::RaisedError.

    // The barcode of a product with its variant (products managed by
    // reference) or its batch (managed by batch), or of the product alone;
    // created on its movement lines when there is none and blnApenasLeitura is
    // false. Creation takes the switch row's lock in one transaction, so two
    // connections never give out the same code. "" when there is none.
    QString CodigoBarras_Retorna_NovoCodigoBarras(
        const QString& strCodigoProduto, const QString& strEstacao, const QString& strSexo,
        const QString& strReferencia, const QString& strModelo, const QString& strCor, const QString& strTamanho,
        const QString& strComprimento, const QString& strFornece, const QString& strLote,
        const QString& strPDataFabrico, const QString& strPDataValidade, bool blnApenasLeitura = false,
        InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr)) const;

    // The product of a barcode, on the main connection; "" when there is none
    // and for a blank barcode.
    QString CodigoBarras_Retorna_CodigoProduto(const QString& strCodigoBarras) const;

    // Fills the product, variant and batch of a barcode; false (outputs left
    // alone) when it is blank or not found.
    bool CodigoBarras_Retorna_Referencias(const QString& strCodigoBarras, InOut<QString> strCodigoProduto,
                                          InOut<QString> strEstacao, InOut<QString> strSexo,
                                          InOut<QString> strReferencia, InOut<QString> strModelo,
                                          InOut<QString> strCor, InOut<QString> strTamanho,
                                          InOut<QString> strComprimento, InOut<QString> strFornece,
                                          InOut<QString> strLote, InOut<QString> strPDataFabrico,
                                          InOut<QString> strPDataValidade) const;

    // The payment reference: the document number's last seven characters and
    // the MOD 97-10 check digits over the company's entity number (AssPubConfig),
    // that reference and the amount. Never fails.
    QString CheckDigit_MB(const QString& strNumDocumento, Money curTotalDoc) const;

    // ---- Per-user rights and settings checks -------------------------------
    //
    // The user is the session's ERP user (gstrUtilizador) unless one is given;
    // everything runs on the main connection.

    // True when the session user may use the option keyed by the program name
    // the ERP stored (a setting, the executable's base name by default), the
    // form name, caption and object name. The administrator (a setting; blank
    // never matches, and a blank user is never administrator) passes at once.
    // Denied shows "Acesso Negado!" unless blnMostraMensagem is false. A
    // failing read raises lv::RaisedError.
    bool Acesso(const QString& strNomeForm, const QString& strCaptionForm, const QString& strNomeObjecto,
                bool blnMostraMensagem = true) const;

    // The settings Acesso reads: section "ERP", keys "NomePrograma" and
    // "UtilizadorAdministrador".
    static QString programNameForRights();
    static QString administratorCode();

    // True when the session user holds the right (a column of
    // UtilizadorProduto) for the product: no row, or no such column, allows;
    // a value other than "1" denies, and so does a failed read.
    bool Acesso_Utilizador_Produto(const QString& strProduto, const QString& strCampo) const;

    // True when the product is in the user's blocked list (codes each ended by
    // "£", compared in capitals). A blank user becomes the session's, written
    // back.
    bool VerBloqueioUtilproduto(const QString& strProduto, InOut<QString> strUtilizador = QString()) const;

    // True when the user may use the movement type: a row for the type, or no
    // row for the user at all. Otherwise shows the refusal unless the type is
    // blank. A failing read raises lv::RaisedError.
    bool TipoMov_Utilizador_bln(const QString& strTipoMov, const QString& strUtilizador) const;

    // False when the user may not change the cash desk: the text box then
    // shows the session's cash desk and both controls are disabled; true (both
    // enabled) when the user may; true with the controls untouched for a user
    // without settings. Any failure locks. The controls are any objects with
    // setText() and setEnabled() (a QLineEdit and a QPushButton, say).
    template <class TextBox, class Button>
    bool Utilizador_Caixa_Controlo(const QString& strUtilizz, TextBox& txtTexty, Button& cmdBott_Pesca) const
    {
        const CashDeskControl control = cashDeskControl(strUtilizz);
        if (control == CashDeskControl::NoSettings)
            return true;
        const bool free = control == CashDeskControl::Free;
        if (!free)
            txtTexty.setText(lockedCashDesk());
        txtTexty.setEnabled(free);
        cmdBott_Pesca.setEnabled(free);
        return free;
    }

    // True when the user's closing confirmation is on for the module (CL, FO,
    // ST, FC, FF, CA, BA; exact case).
    bool ConfirmacaoEncerramento_bln(const QString& strModulo, const QString& strUtilizador) const;

    // ---- Delivery-note and document-deletion rules ------------------------
    //
    // On the main connection. Refusals show their own box and answer false.
    // Unless a member says otherwise a failing read raises lv::RaisedError.

    // True when a line of the closed delivery note (of `strProduto` alone when
    // it is not blank) has no return.
    bool Ver_se_Guia_Activa_bln(const QString& strTipo, const QString& strNumero, const QString& strAno,
                                const QString& strProduto = QString()) const;

    // True when a return line of that delivery-note line exists.
    bool Ver_se_ExisteDevolv_Guia_bln(const QString& strProdutoDAguia, const QString& strNumOrdemGuias,
                                      const QString& strTipoGuia, const QString& strNumGuia,
                                      const QString& strP_DataGuia) const;

    // The quantity of a delivery note, or of one product line of it, still to
    // satisfy, for the client ("CL") or invoicing ("FC") module; 0 for any
    // other. Without a product, "CL" writes the note's total into curQtyBase.
    Money Ver_se_Guia_Mov_CL_cur(const QString& strModulo, InOut<Money> curQtyBase, const QString& strProduto,
                                 const QString& strNumOrdemGuias, const QString& strTipoGuia,
                                 const QString& strNumeroGuia, const QString& strPDataGuia,
                                 bool blnExcepcao = false) const;

    // The title of a client or supplier listing, "" for an unknown code.
    QString NomeListagem(const QString& strCodigoListagem, const QString& strCliFor) const;

    // True when the record's situation lets it be moved. The situation column
    // (blank: "Situacao") is written back trimmed; `strAnd_SQL` goes on from
    // " where NumRegisto>0 ". Reports no error: a failing step is passed over.
    bool Situacao_bln(const QString& strTabela, InOut<QString> strCampoSit, const db::SqlFragment& strAnd_SQL,
                      bool blnMostraMensagens = true,
                      const QString& strTitulo = QStringLiteral("O Registo Não pode ser Movimentado!")) const;

    // True when no advertising (or subscription) contract holds the product.
    bool Ver_Se_Pode_EliminaProdutoAssiPub(bool blnPublicidade, const QString& strProdutoAssiPub) const;

    // True unless the company forbids it and the document was integrated into
    // the accounting.
    bool Eliminar_Doc_Ver_IntegracaoContab(const QString& strTabelaMov, qint32 lngNumRegisto) const;

    // True unless the document (or, with blnProc_Atribuicao, the receipt) is in
    // the automatic receipt processing.
    bool Eliminar_Doc_Ver_LINREC(const QString& strTipo, const QString& strNumero, const QString& strAno,
                                 bool blnProc_Atribuicao) const;

    // True unless the user may not delete reflected cash ("CA") or bank ("BA")
    // movements and the document is a reflection of another module's.
    bool Pode_Eliminar_Documento_Refletido_bln(const QString& strModulo_CA_BA, const QString& strUtilizador,
                                               const QString& strTipo, const QString& strNumero,
                                               const QString& strAno, qint32 lngNumRegisto = 0) const;

private:
    enum class CashDeskControl { NoSettings, Free, Locked };
    CashDeskControl cashDeskControl(const QString& user) const;
    static QString lockedCashDesk();

    struct TransferProgress {
        std::function<int()> value;
        std::function<void(int)> setValue;
        std::function<void(int)> setMaximum;
    };
    bool transferTables(const QString& strTabela, const db::SqlFragment& strSQL, db::Connection& ConnOrigem,
                        db::Connection& ConnDestino, const TransferProgress& bar) const;
    bool m_loadingQsel = false;  // a load lets events run
};

} // namespace lv
