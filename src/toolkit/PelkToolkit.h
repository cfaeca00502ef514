#pragma once

#include "platform/db/Dialect.h"
#include "toolkit/InOut.h"
#include "toolkit/TypedInput.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <random>

namespace lv {

class ListViewModel;

namespace db {
class Connection;
}

// The shared-helper part of the utility class Pelk. The one Pelk instance is
// assembled from a part per subsystem by inheritance; this part never reaches
// for the assembled instance, so it needs nothing above the toolkit.
class PelkToolkit {
public:
    PelkToolkit();

    // Typed-input normalisers. A window calls them when a box loses the focus
    // and writes the result back into the box.

    // The value with 1 to 10 decimals; a value that is no number becomes 0,
    // also in the caller's variable.
    QString Formata_Texto_Valor(InOut<QVariant> VarTexto, qint32 lngCasaDecimais,
                                bool blnComSeparaMilhares) const;

    // A typed date as "dd-mm-yyyy". A date that does not exist empties the
    // box, says so and puts the focus back into the box. `TextBox` is any box
    // with text(), setText() and setFocus().
    template <class TextBox>
    QString Formata_Texto_Data(TextBox& TXTtext) const
    {
        const typed::TypedDate date = typedDate(TXTtext.text());
        if (date.invalid) {
            TXTtext.setText(QString());
            reportInvalidDate();
            TXTtext.setFocus();
        }
        return date.text;
    }

    // HH:mm:ss (the caller's text is trimmed) or HH:mm (a text ending in "60"
    // is rolled over into the next hour, also in the caller's variable).
    QString FormataHora(InOut<QString> strHoraNaoFormatada, bool blnComSegundos) const;
    qint32 ConverteHora_Minutos(const QString& strHora) const;
    // Blank parts take today's, written back; always a date.
    QDate Data_Defeito_qdat(InOut<QString> strDia, InOut<QString> strMes, InOut<QString> strAno) const;
    QString ValidarGData(const QString& strGData, qint16 intDiasParaCorreccao) const;
    QString FormataDataSys_Hora(const QDateTime& strDataSys) const;

    // List views (toolkit/ListViewModel.h).

    // Empties the list and builds its columns from a column-definition
    // string; a failure shows its box and keeps the columns built so far.
    void Cria_lvwLISTA(ListViewModel& lvwLisTTview, const QString& strNome_Comp_Alinha_KEY_BARRAdireita) const;

    // Writes the records of a select into the list by the columns' tags, in
    // the mode `strAcciones` (AccaoRecarregar, AccaoActualizar, AccaoNovo or
    // any other text to append). No connection means the main one, also in
    // the caller's variable. A failure shows its box; the rows written
    // before it stay.
    void CarregaLVW_GERAL(ListViewModel& lvwListaView, const db::Sql& strSQLGeral, const QString& strAcciones,
                          bool blnCheckBox = false,
                          InOut<db::Connection*> Connetti = static_cast<db::Connection*>(nullptr)) const;

    // Sorts by the clicked column (1 = first), a date or value column through
    // its hidden twin. The direction flips at every call, whichever list or
    // column, starting with descending; the caption shows " (Des.)" or
    // " (Asc.)".
    void OrdenaLista(ListViewModel& lvwLisTTview, qint16 intColumnHeader_Index_CLICK);

    // Pops up the main window's check menu over the list and inverts, checks
    // or unchecks every row as chosen; false when the menu was dismissed.
    // These changes raise no check event.
    bool LVW_LISTA_Inverte_Check(ListViewModel& LVWlistass, bool blnCom_Rato = true) const;

    // The checked rows as a condition for the caller's where clause,
    // " And (Campo=? or Campo=?) ", whose values (each key between two
    // strAspaAdicional) are appended to `boundValues`: pass the one list of
    // the whole statement. Raises lv::RaisedError when that list would pass
    // kMaxBoundValues. With blnParaCabListagem, the keys (column
    // intColunaChave, 0 = the row's own text) joined by "/" instead.
    QString lvw_Gerar_SQL_str(const ListViewModel& lvwListta, const QString& strCampo, QVariantList& boundValues,
                              const QString& strAspaAdicional = {}, bool blnParaCabListagem = false,
                              qint16 intColunaChave = 0) const;

    // Date arithmetic and periodicity. Dates are texts read as dates
    // ("dd-mm-yyyy" or "yyyy-mm-dd"); a date text that is not blank (empty
    // after trimming; for Data_AdicionaMes only empty; Dias_Semana_str has no
    // blank case) and cannot be read raises lv::RaisedError type mismatch,
    // the same for all four date members. Period kinds ignore case; an
    // unknown kind gives 0.

    // "DIA:Diário;SEMANA:Semanal;...", the key/description list form.
    QString Periodicidade_Lista() const;
    // Periods between two dates on calendar boundaries; 0 when either is blank.
    qint32 Periodicidade_Dias(const QString& strTipoPeriodicidade, const QString& strDataInicial,
                              const QString& strDataFinal) const;
    // Days from the date to the start of its next period, or the kind's
    // length when the date is blank.
    qint32 Periodicidade_Salta_Dias_por_Tipo_Peiodicidade(const QString& strTipoPeriodicidade,
                                                          const QString& strData) const;
    // The last day of the month intNumMesesADD months after that of
    // strDatabase, as "dd-mm-yyyy"; empty text for an empty date. Any count
    // works, negative ones too; a result outside the years 1 to 9999 raises
    // lv::RaisedError overflow.
    QVariant Data_AdicionaMes(qint16 intNumMesesADD, const QString& strDatabase) const;
    // "SEG".."DOM", or "Segunda-feira".."Domingo"; the week begins on Monday.
    QString Dias_Semana_str(const QString& strGData, bool blnDiaCompleto = false) const;
    // " entre a e b", " a partir de a", " até b" or empty, for a printout's
    // heading; never fails.
    QString Gerar_Texto_Print_Datas(const QString& strGDataInicial, const QString& strGDataFinal) const;

    // Code and text cleaners. "Blank" is empty or blanks only; texts of any
    // length work. None shows a message.

    // Codes padded with "0" in front to 10 / 15 / 10 characters when the
    // session's flag is 1; a blank client or supplier code gives an empty
    // text, a blank product code comes back as it is.
    QString Zerar_Cliente_str(const QString& strCodigoCliente) const;
    QString Zerar_Produto_str(const QString& strCodigoProduto) const;
    QString Zerar_Fornece_str(const QString& strCodigoFornece) const;
    QString Tirar_Espacos_str(const QString& strString, const QString& strTipoEspaco = QStringLiteral(" ")) const;
    QString Tirar_Letras_e_Substituir_str(const QString& strString,
                                          const QString& strTipoCaracter = QStringLiteral("`"),
                                          const QString& strTipoCaracterSubstituir = QStringLiteral("'")) const;
    QString Tirar_Zeros_Esquerda_str(const QString& strString,
                                     const QString& strTipoCaracter = QStringLiteral("0")) const;
    // Leaves strPalavra upper-cased; an empty word leaves the text as it is.
    QString Tirar_Palavras_str(const QString& strString, InOut<QString> strPalavra,
                               const QString& strPalavraSubstituta) const;
    QString TiraPontos(const QString& strContaCP) const;
    QString Tira_Enter_Texto_str(const QString& strTexto) const;
    QString Tira_Letras_dos_Numeros(const QString& strConteudo) const;
    // Leaves strConteudo trimmed of blanks.
    QString Tira_Primeiras_DUAS_Letras(InOut<QString> strConteudo) const;
    // Leaves a letter that is not blank upper-cased.
    qint32 ContaLetras_lng(const QString& strTexto, InOut<QString> strLetra_a_Contar) const;
    QString Inverte_Texto(const QString& strTexto) const;
    // strTexto holds the result afterwards.
    QString TiraAcentos(InOut<QString> strTexto) const;
    QString FormatValores_str(double dblValor, qint16 lngDecimais, const QString& strSeparador_Decimas,
                              const QString& strSeparador_Grupos) const;
    // One folder level; false when something of that name exists or the
    // creation fails.
    bool Cria_Directorio(const QString& strCaminho_Directorio) const;
    // Paths as texts with "\" between their parts.
    QString Nome_do_Ficheiro_str(const QString& strCaminhoCompleto) const;
    QString Directorio_Actual(const QString& strCaminho_Completo,
                              const QString& strSeparador_ = QStringLiteral("\\")) const;
    QString Directorio_Completo(const QString& strCaminho_Completo,
                                const QString& strSeparador_ = QStringLiteral("\\")) const;
    QString Descricao_Lista(const QString& qselLista, const QString& strChave) const;
    // The result character of a list "0,N;1,S;" for a number; an empty
    // variant when none matches, the 16-bit 0 when blnRetornaValor. Raises
    // lv::RaisedError type mismatch when varValor is no number (empty is 0).
    QVariant Conversor_Div(const QVariant& varValor,
                           const QString& strEquivalenciaRetorno = QStringLiteral("0,N;1,S;"),
                           bool blnRetornaValor = false) const;

    // SQL Server takes at most 2100 parameters in a statement; this leaves
    // room for the caller's own.
    static constexpr int kMaxBoundValues = 2000;

protected:
    // Seeded from the clock when the instance is made, so random colours
    // differ from run to run.
    std::mt19937 m_random;

private:
    // One direction for every list of the run: 1 descending, 0 ascending.
    qint16 intSentidoOrdem = 0;

    static typed::TypedDate typedDate(const QString& typed);
    static void reportInvalidDate();
};

} // namespace lv
