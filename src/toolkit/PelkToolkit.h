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

protected:
    // Seeded from the clock when the instance is made, so random colours
    // differ from run to run.
    std::mt19937 m_random;

private:
    qint32 CorAleatoria();

    // One direction for every list of the run: 1 descending, 0 ascending.
    qint16 intSentidoOrdem = 0;

    static typed::TypedDate typedDate(const QString& typed);
    static void reportInvalidDate();
};

} // namespace lv
