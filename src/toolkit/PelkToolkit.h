#pragma once

#include "platform/db/Dialect.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/InOut.h"
#include "toolkit/TextTools.h"
#include "toolkit/TypedInput.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <random>

class QLabel;
class QPushButton;
class QWidget;

namespace lv {

class Chart;
class ListViewModel;

namespace ui {
class PictureBox;
}

namespace db {
class Connection;
}

// The shared-helper part of the utility class Pelk. The one Pelk instance is
// assembled from a part per subsystem by inheritance (pelk/Pelk.h); this part
// never reaches for the assembled instance, so it needs nothing above the
// toolkit. Code below the assembly uses gPelkToolkit().
class PelkToolkit {
public:
    // A run of its own: its first sort is descending, its random colours
    // have their own seed.
    PelkToolkit();

    // Joins the program's one run, which gPelkToolkit() and gPelk() share.
    struct ProgramRun {};
    explicit PelkToolkit(ProgramRun);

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
    // CarregaLVW_GERAL for a window that must know the outcome: false when
    // the list could not be filled (no main connection set up, a refused
    // select, a field it cannot write); a refusal has shown its box.
    bool fillList(ListViewModel& list, const db::Sql& select, const QString& acciones) const;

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
    // Windows, controls, progress, pictures and colours. The members that
    // take or reach windows (marked "window library") are defined in
    // toolkit/ui/PelkWindows.cpp: only windows call them, and they link it.

    // Windows by name: the name asked is trimmed and upper-cased, also in the
    // caller's variable; a window's name is compared in upper case. Loaded
    // windows are the top-level windows and the main window's child windows.
    // Window library.
    bool IsLoaded(InOut<QString> strNomeForm) const;
    void Form_Fecha(InOut<QString> strNomeForm) const;
    // Closes every loaded window but the main window "WMenu".
    void Form_Fecha_TODAS() const;
    // Always false.
    bool Enabled_FORM(InOut<QString> strNomeForm, bool blnEnabled_Form) const;

    // By the tag a control's name begins with: Enabled_Objectos DISABLES the
    // kinds whose flag is true (labels left alone by default) and
    // Enabled_Objectos_FALSE ENABLES them (all by default). Window library.
    void Enabled_Objectos(QWidget& Forme, bool FechaTXT = true, bool FechaCMD = true, bool FechaQVAL = true,
                          bool FechaQINT = true, bool FechaQDAT = true, bool FechaCHK = true,
                          bool FechaQSEL = true, bool FechaCMB = true, bool FechaOPT = true,
                          bool FechaLBL = false) const;
    void Enabled_Objectos_FALSE(QWidget& Forme, bool AbreTXT = true, bool AbreCMD = true, bool AbreQVAL = true,
                                bool AbreQINT = true, bool AbreQDAT = true, bool AbreCHK = true,
                                bool AbreQSEL = true, bool AbreCMB = true, bool AbreOPT = true,
                                bool AbreLBL = true) const;

    // Shows the wait window with its bar at lngValor of lngTotal (bar shown
    // when blnMostraBarra) and closes it when the value reaches the total.
    // A total the bar cannot take leaves the bar as it was. Window library.
    void Barras(qint32 lngValor, qint32 lngTotal, bool blnMostraBarra) const;

    // Prints a text into a picture box at intX, intY (twips) in the font
    // given; an unknown font or a size that is no number keeps the box's own.
    // Window library.
    void Print_no_Pricture(ui::PictureBox& Picture, qint16 intX, qint16 intY, const QString& strTexto,
                           const QString& strFonte_Nome = QStringLiteral("Times New Roman"),
                           const QString& intFonte_Tamanho = QStringLiteral("10")) const;

    // Shrinks an image (a label showing a picture, its contents scaled) into
    // a box of lngLargura_Max x lngAltura_Max twips keeping its proportions,
    // and centres it in the box plus the offsets when they are above 0.
    // Negative bounds leave the image as it was. Window library.
    void Imagem_Ajustrar(QLabel& ImgImagemm, qint32 lngAltura_Max, qint32 lngLargura_Max,
                         qint32 lngCentrar_Left = 0, qint32 lngCentrar_Top = 0) const;

    // Steps the chart to the next type it accepts, after 15 back to 0.
    void Grafico_MudaTipo(Chart& chkGraficco) const;

    // A right click (intBotaoRato 2) asks for a new caption for the button
    // and keeps it in the settings under the button's window and name.
    // Window library.
    void AlterarCaptions(QPushButton& cmdBotao, qint16 intBotaoRato) const;

    // The complement of a colour; raises an overflow below -2130706432.
    qint32 Inverte_Cores(qint32 lngCorOrigem) const;
    // The colour of a key in the caller's colour table (rows by number, row 0
    // unused), a random new one written into the first free row when the key
    // is not there; 0 when the table is full.
    qint32 GetCores(QList<QVariantList>& varCores, const QString& strChave);

    // SQL Server takes at most 2100 parameters in a statement; this leaves
    // room for the caller's own.
    static constexpr int kMaxBoundValues = 2000;

    // The main window's progress bar (toolkit/MenuProgress.h). prgMenu hides
    // it, then with blnActivaPRG and a count above 0 shows it empty with that
    // maximum; prgMenu_Value steps a shown bar by one and, at each whole
    // tenth, repaints it and lets pending events run once.
    void prgMenu(bool blnActivaPRG, qint32 lngContaReggitt) const;
    void prgMenu_Value() const;

    // List-view utilities (toolkit/ListViewUtilities.h). Rows and sub-items
    // are numbered as the callers number them: row 1 is the first, sub-item 1
    // the second column.

    // Selects row strRegSelect (its leading number, a half to the even row),
    // lets pending events run once, then gives the whole row the colour
    // (red + 256 × green + 65536 × blue) and boldness. A row outside the
    // list changes nothing; a colour that is no such number is passed over.
    void LVW_Lista_Cor_Registo(ListViewModel& LVWlistass, qint32 Cores, const QString& strRegSelect,
                               bool blnBold) const;
    qint32 Conta_LVW_Registos_Checked(const ListViewModel& lvwListaParaContar) const;
    // The largest leading number of sub-item intColuna plus one, at least 1.
    // Raises lv::RaisedError for a sub-item outside the columns or a result
    // past 16 bits.
    qint16 Proxima_Ordem_EDI_int(const ListViewModel& lvwListVieww, qint16 intColuna) const;
    // Refills the list with TabTipoMov on the main connection: Codigo,
    // Descricao and then the chosen fields. strSQL_AND is an extra condition
    // the calling code composes ("" for none), never text a user typed. A
    // selection that fails leaves the list empty.
    void Carregar_TiposMovimento_lvw(ListViewModel& lvwListinha, const db::Sql& strSQL_AND, bool blnCarregaModulo,
                                     bool blnCarregaAfecta_Cli, bool blnCarregaAfecta_For,
                                     bool blnCarregaAfecta_STK, bool blnItemCheck,
                                     bool blnCarregaAfecta_CAIXA = false, bool blnCarregaAfecta_Banco = false) const;
    // Column widths in the settings store, section strNomeForm, key the
    // list's name, "_" and the column number; by position.
    void LVW_Lista_SaveSettings(const ListViewModel& LVWlistass, const QString& strNomeForm) const;
    void LVW_Lista_GetSettings(ListViewModel& LVWlistass, const QString& strNomeForm) const;
    // Appends the source's columns and, by default, its rows to the
    // destination. No source: nothing; no destination: lv::RaisedError 91.
    void LVW_Copiar_para_Outro(const ListViewModel* lvwOriggem, ListViewModel* lvwDesttino,
                               bool blnPassaRegistos_da_Origem = true) const;
    // Moves the selected row's sub-items one row up or down (the first
    // column, checks and looks stay) and selects that row.
    void LVW_PassaRegisto_Cima_Baixo(ListViewModel* lvwOriggem, bool blnParaCima, bool blnParaBaixo) const;
    // Merges rows equal in every column but sub-item intColunaAcumuladora,
    // adding that column up (quantity decimals of the ERP parameters).
    // Raises lv::RaisedError for a sub-item outside the columns.
    void LVW_AcumularColuna(ListViewModel& lvwListita, qint16 intColunaAcumuladora) const;

    // Rebuilds the hidden date and value sort columns of row lngRegisto_LVW
    // (1 = first), or of every row for 0 stepping the main window's progress
    // bar, from the texts the list shows; the list ends sorted. A list
    // without a DATA or VALOR key is left as it is. Raises lv::RaisedError
    // for a row outside the list.
    void Carrega_Lista_CamposESPCIAL(ListViewModel& lvwLisTTview, qint32 lngRegisto_LVW = 0) const;
    // The number text with six decimals, also in the caller's variable; a
    // whole number takes gstrSepDecimal, "." while that is blank.
    QString AcertaDecimais(InOut<QString> strValor) const;

    // Grid and combo helpers (toolkit/GridHelpers.h). They are templates so
    // that this library needs no widgets: `ComboBox` is a QComboBox, `Grid`
    // the flex grid of toolkit/ui/FlexGrid.h.

    // The screen's font families in the order the system lists them, then
    // the text "Times New Roman": an editable combo shows it as typed; a
    // combo that only lists selects it when it is there, otherwise keeps
    // the first family.
    template <class ComboBox>
    void CarregarFontes(ComboBox& cmb_Combo) const
    {
        cmb_Combo.clear();
        for (const QString& family : combo::screenFontFamilies())
            cmb_Combo.addItem(family);
        const QString wanted = QStringLiteral("Times New Roman");
        if (cmb_Combo.isEditable())
            cmb_Combo.setEditText(wanted);
        else if (const int at = cmb_Combo.findText(wanted); at >= 0)
            cmb_Combo.setCurrentIndex(at);
    }

    // The distinct values of one field, or of two joined by " - ", of a
    // table on the connection. strCampo and strTabela must be plain names
    // (lv::RaisedError 5 otherwise); strWhere_Completo (with its keyword)
    // and strUNION are program text. A closed connection leaves the combo
    // alone; a selection that fails keeps the items added so far.
    template <class ComboBox>
    QString Carregar_CMB(ComboBox& cmb_Combo, const QString& strCampo, const QString& strTabela,
                         db::Connection& Connectyys, const db::Sql& strWhere_Completo = QString(),
                         const db::Sql& strUNION = QString()) const
    {
        const QPointer<ComboBox> box(&cmb_Combo);
        combo::loadDistinct({[&box] { return !box.isNull(); },
                             [&box] {
                                 box->clear();
                                 box->repaint();
                             },
                             [&box](const QString& item) { box->addItem(item); }},
                            strCampo, strTabela, Connectyys, strWhere_Completo, strUNION);
        return {};
    }

    // Background colour, text colour and font of cell (intLinha, intColuna),
    // or of every cell of the row for a column of 0 or less; the grid's
    // current cell stays on the last one set. A row or column outside the
    // grid raises lv::RaisedError.
    template <class Grid>
    void Flex_Back_Cor(Grid& mFlex, qint32 Mcor, qint16 intLinha, qint16 intColuna) const
    {
        forEachCell(mFlex, intLinha, intColuna, [&] { mFlex.setCellBackColor(Mcor); });
    }
    template <class Grid>
    void Flex_Fore_Cor(Grid& mFlex, qint32 Mcor, qint16 intLinha, qint16 intColuna) const
    {
        forEachCell(mFlex, intLinha, intColuna, [&] { mFlex.setCellForeColor(Mcor); });
    }
    template <class Grid>
    void Flex_Fonte(Grid& mFlex, const QString& strFonte, qint16 intTamanho, bool blnBolt, qint16 intLinha,
                    qint16 intColuna) const
    {
        forEachCell(mFlex, intLinha, intColuna, [&] {
            if (!text::trimBlanks(strFonte).isEmpty())
                mFlex.setCellFontName(strFonte);
            if (intTamanho > 0)
                mFlex.setCellFontSize(intTamanho);
            mFlex.setCellFontBold(blnBolt);
        });
    }

    // Appends a header row of the captions (each followed by a tab) and sets
    // the widths and alignments of the captioned columns by segment number.
    // A captioned segment without width and alignment raises lv::RaisedError
    // once the row and the columns before it are set.
    template <class Grid>
    void Flex_Colunas_Tamanhos(Grid& mFlex, const QString& strCompletos) const
    {
        const grid::HeaderPlan plan = grid::headerPlan(strCompletos);
        mFlex.AddItem(plan.headerRow);
        for (const grid::ColumnLayout& column : plan.columns) {
            mFlex.setColWidth(column.column, column.widthTwips);
            if (column.alignment)
                mFlex.setColAlignment(column.column, *column.alignment);
        }
        if (plan.shortSegment)
            grid::raiseShortSegment(*plan.shortSegment);
    }

private:
    // What a run keeps from call to call.
    struct Run {
        // Seeded from the clock when the run starts, so random colours differ
        // from run to run.
        std::mt19937 random;
        // One direction for every list of the run: 1 descending, 0 ascending.
        qint16 intSentidoOrdem = 0;
    };

    qint32 CorAleatoria();
    bool fillFrom(db::Connection& connection, ListViewModel& list, const db::Sql& select, const QString& acciones,
                  bool checkRows) const;

    std::shared_ptr<Run> m_run; // the program's run is shared, and so is a copy's

    static typed::TypedDate typedDate(const QString& typed);

    template <class Grid, class Setting>
    static void forEachCell(Grid& grid, qint16 row, qint16 column, const Setting& set)
    {
        grid.setRow(row);
        for (const int c : grid::cellColumns(column, grid.Cols())) {
            grid.setCol(c);
            set();
        }
    }
    static void reportInvalidDate();
};

// The program-wide toolkit part, created on first use: the instance for code
// below the assembled Pelk. It shares its run with gPelk(), so a sort or a
// random colour continues the program's one sequence whichever of the two
// made the call before.
PelkToolkit& gPelkToolkit();

} // namespace lv
