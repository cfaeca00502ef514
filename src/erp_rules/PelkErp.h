#pragma once

#include "platform/db/SqlFragment.h"
#include "toolkit/InOut.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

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
    // and gives the new row's identity. A connection that is none or closed
    // is replaced by the main one, also in the caller's variable.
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
    // A connection that is not open does nothing; every failing step is
    // passed over. Gives an empty value.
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

private:
    struct TransferProgress {
        std::function<int()> value;
        std::function<void(int)> setValue;
        std::function<void(int)> setMaximum;
    };
    bool transferTables(const QString& strTabela, const db::SqlFragment& strSQL, db::Connection& ConnOrigem,
                        db::Connection& ConnDestino, const TransferProgress& bar) const;
};

// The program-wide instance, created on first use.
PelkErp& gPelkErp();

} // namespace lv
