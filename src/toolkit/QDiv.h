#pragma once

#include "platform/db/Dialect.h"
#include "platform/db/LongColumn.h"
#include "toolkit/InOut.h"
#include "toolkit/KeyFilter.h"
#include "toolkit/Money.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class QAbstractItemView;
class QWidget;
class QLabel;

namespace lv::db {
class Connection;
}

// The general helper class. One program-wide instance (gQDiv()); the date box
// keeps a private one. Each member is a thin front over the free functions of
// the toolkit; arguments written back are InOut, the others are not changed.
class QDiv {
public:
    QDiv();

    // Number formatting and rounding.
    // Half away from zero to 0..4 decimals; other counts show a box and give
    // 0. Comp 0 becomes 12 (it has no other effect).
    lv::Money Arredonda(lv::Money Num, qint16 NumCasas, lv::InOut<qint16> Comp = qint16(0)) const;
    // A money value at a ten: down toward zero (UpDown <= 0) or one ten
    // further from zero (UpDown >= 1).
    QVariant ArredondaDez(lv::Money Numero, qint16 UpDown) const;

    // Bit strings of the keyless transform.
    qint16 BinToDec(const QString& Binario) const;
    QString DecToBin(lv::InOut<qint16> Num) const;
    QString InverteBin(const QString& Bin) const;

    // Date texts: "dd-mm-yyyy" shown, "yyyy-mm-dd" stored.
    QString GData(const QString& mdata) const;
    QString PData(const QString& mdata) const;

    void GetArg(const QString& MCommand, QStringList& Argv, qint16& Argc) const;
    qint32 DataToMinutes(const QVariant& mdata) const;
    QString Zerar(const QString& Texto, lv::InOut<qint16> Nchar, lv::InOut<QString> Caracter = QString(),
                  bool blnZerarEsquerda = true) const;

    // The keyless transform; its own inverse, so both do the same.
    QString Encrypt(const QString& Frase) const;
    QString Decrypt(const QString& Frase) const;

    // Hex text of the Blowfish variant under the helper key setting. An empty
    // key setting is refused (lv::RaisedError), never used.
    QString Encrypt_Novo(const QString& Conteudo) const;
    QString Decrypt_Novo(const QString& Conteudo) const;

    // A number text in a field of 8, 14 or 18 characters.
    QString FDNum(lv::Money Numero, lv::InOut<qint32> NumDec, lv::InOut<qint16> Align = qint16(0),
                  lv::InOut<qint16> MCompRet = qint16(0), lv::InOut<QString> SMil = QString(),
                  lv::InOut<QString> sdec = QString()) const;
    QString XX_Segura_FDNum(const lv::Money& Numero, lv::InOut<qint32> NumDec, qint16 Align, qint16 MCompRet,
                            lv::InOut<QString> SMil = QString(), lv::InOut<QString> sdec = QString()) const;

    qint16 BoolToInt(bool MValor) const;
    bool IntToBool(qint16 MValor) const;

    bool StripString(QString SString, QString sChar, QVariantList& ARR) const;
    QString StripVBCRLFString(QString xString) const;
    QString Meses(qint16 Index, bool Completo = false) const;
    QString Dias(qint16 Index, bool Completo = false) const;
    void SortArray(QVariantList& aArray, qint32 ordType) const;
    QString MesesStr(qint16 Mes) const;
    QString CurToSQL(lv::Money curValue) const;
    bool FastStripString(QString StringToStrip, const QString& Character, QVariantList& aReturn) const;
    QString CheckFileName(QString FileName) const;
    QVariant IsNulo(const QVariant& Value1, const QVariant& Value2) const;

    // Keyboard. The key filter of windows with key preview: rewrites the
    // typed key in place (0 drops it) and, for Enter / Esc on a control
    // tagged "1", moves the focus to the next / previous control.
    void ControlEnter(lv::InOut<qint16> KeyAscii, const QString& Tag,
                      lv::keys::KeyTarget target = lv::keys::KeyTarget::Ordinary) const;

    // The amount in Portuguese words for a cheque, with the Euro words when
    // Cambio is the session's euro code, the Escudo words when it is empty or
    // the default code, and no currency words otherwise. Raises
    // lv::RaisedError: invalid argument from 1 000 000 000 on, type mismatch
    // when Var0 holds no number.
    QString Extenso(QVariant Var0, const QString& Cambio = QString()) const;

    // Gives the box the focus and selects its whole text, letting pending
    // events run between the steps so a click that brought the focus is
    // done first. `TextBox` is any QObject with setFocus() and selectAll();
    // a box gone meanwhile is left alone.
    template <class TextBox>
    void Sel(TextBox* hWnd) const
    {
        const QPointer<TextBox> box(hWnd);
        letEventsRun();
        if (box)
            box->setFocus();
        letEventsRun();
        if (box)
            box->selectAll();
        letEventsRun();
    }

    // Keyboard, focus and window helpers. The members that take or reach
    // windows (marked "window library") are defined in
    // toolkit/ui/QDivWindows.cpp: only windows call them, and they link it.

    // Presses and releases the key of a virtual-key code in the focused
    // widget, after the current event handler. A code outside 0 to 255
    // raises an overflow and sends nothing. Window library.
    void MandaTeclas(qint32 Key) const;
    // The program never runs inside a development environment.
    bool ISDesign() const { return false; }
    // Waits `NSec` whole seconds of the monotonic clock without letting
    // window events run (a clock set back does not stretch the wait).
    void Espera(qint16 NSec) const;
    // Display modes are the window manager's on this platform: does nothing.
    void MudaResolucao(qint32 Comprimento, qint32 Altura) const;
    // Whole rows are selected in the list. Window library.
    void RowListview(QAbstractItemView& hWnd) const;
    // Keeps the window above the others at the per-user "X" / "Y" (twips)
    // of its section; a value that is no number reads as 0. Window library.
    void FormAlwaysOnTop(QWidget& mForm) const;
    // Centres the window on the screen or over `ParentForm`; gives an empty
    // value. Window library.
    QVariant CenterForm(QWidget& FormX, QWidget* ParentForm = nullptr) const;
    // Enables or disables the widgets held directly by the frame, except
    // those tagged "0"; menu actions are never touched. Window library.
    void EnableFrame(QWidget& frmForm, QWidget& fraFrame, bool blnValue) const;
    // The description of a key in a key/description list text; "" when no
    // entry has it. An entry without ":" before it raises.
    QString qselChave(const QString& Chave, const QString& Lista) const;
    // A folder picked in the folder dialog, "" when cancelled. Window library.
    QString BrowseForFolder(QWidget* lngHwnd, const QString& strPrompt) const;
    QString BrowseForOutLookContacts(bool blnTabelaCliFor) const;

    // List-choice dialog: the position (from 1) of the entry picked among
    // `Opcoes`, 0 when cancelled; also left in QDivMod::gintOpcaoEscolhida.
    // Window library.
    qint16 Alert(const QString& Titulo, const QVariantList& Opcoes) const;
    // SQL texts and database fields (QDivDatabase.cpp).
    // Statements with one "?" per value. Table and field names must be plain
    // identifiers and go in quoted for each backend; a refused name gives an
    // empty statement, which fails when it runs. In AValores, truth values
    // become -1 / 0 and money values their exact decimal text, in place.
    lv::db::Sql InsertSQL(const QString& Tabela, const QStringList& ACampos, QVariantList& AValores) const;
    // sWhere is the caller's clause with its own keyword and "?" markers; its
    // values are bound after AValores. An empty one updates every row.
    lv::db::Sql UpdateSQL(const QString& Tabela, const QStringList& ACampos, QVariantList& AValores,
                          const QString& sWhere) const;
    // The field of the first row: empty (invalid) without a row, a typed
    // null when anything fails.
    QVariant GetFieldValue(lv::db::Connection& ConnTEMP, const lv::db::Sql& strSQL, const QString& strField,
                           const QVariantList& params = {}) const;
    // The file copies of the connection's long columns; a failure is raised
    // (lv::RaisedError) with its number and description.
    void BlobToFile(lv::db::Connection& conn, const lv::db::RowColumn& fld, const QString& FName,
                    qint32 FieldSize = -1, qint32 Threshold = lv::db::kBlobThreshold) const;
    void FileToBlob(const QString& FName, lv::db::Connection& conn, const lv::db::RowColumn& fld,
                    qint32 Threshold = lv::db::kBlobThreshold) const;
    // Deletes the file, read-only or not; no file, or a failure, does nothing.
    void DeleteTempFile(const QString& FileName) const;

    // Pictures in a binary column (window library, toolkit/ui/QDivPictures.cpp).
    // sqlWHERE is a condition with "?" markers, its values in whereParams.
    // Shows the column of the first row in the image control, straight from
    // memory: no row clears it; a failure, or bytes that are no picture,
    // leave it as it was, without a message. Always an empty result.
    QVariant GetImagemFromTable(QLabel& ctrlPicture, lv::db::Connection& ConnDB, const QString& strTable,
                                const QString& strField, const QString& sqlWHERE,
                                const QVariantList& whereParams = {}) const;
    // Stores the picture file in the column of the first row the condition picks
    // and shows it in the control; an empty path stores two zero bytes and
    // leaves the control alone. A failure shows its description and number.
    // Always false.
    bool AddImagemToTable(const QString& strImgFilePath, QLabel& ctrlPicture, lv::db::Connection& ConnDB,
                          const QString& strTable, const QString& strField, const QString& sqlWHERE,
                          const QVariantList& whereParams = {}) const;

    // Printing (the printer and cheque members are in the window library,
    // toolkit/ui/QDivPrinting.cpp: printing needs Qt's print support).
    // Colours as 0x00BBGGRR: red in the lowest byte.
    qint32 VERDE_ESCURO() const { return 32768; }
    qint32 MAGNENTA() const { return 16711935; }
    qint32 CINZENTO() const { return 12632256; }
    qint32 BRANCO() const { return 16777215; }
    qint32 PRETO() const { return 0; }
    qint32 AMARELO() const { return 65535; }
    qint32 VERMELHO() const { return 255; }
    qint32 VERDE() const { return 65280; }
    qint32 AZUL() const { return 12582912; }  // blue 192, not 255
    // The paper sizes the printers offer, as a key/description list text
    // keyed by the printer drivers' paper codes.
    QString FillListaPrinterPaperSize() const
    {
        return QStringLiteral("9:A4 210x297mm;40:Letter 8.5x12;1:Letter 8.5x11;3:Tabloid 11x17;11:A5 148x210;"
                              "256:Definido;");
    }
    // The paper code (above) the named printer is set to; false and 0 when
    // no printer has that name. hdc is not used.
    bool GetPrinterSettings(const QString& szPrinterName, qint32 hdc, lv::InOut<qint16> PaperSize) const;
    // Prints the cheque nVias times on a page of Alt_cm x Comp_cm: the amount
    // in figures and in words (in the company's default currency, on lines
    // of up to 48 characters that stay within the page, each 5 mm below the
    // one before), the place, the date and the payee, at positions in
    // millimetres from the page's top-left corner. NFont, FBold and FSize
    // change nothing. Printer: empty for the system's default printer, a
    // printer's name, or the path of a ".pdf" file, replaced only by a whole
    // document. Raises lv::RaisedError (no printer, a file that cannot be
    // written, a height or width that is no number above 0, a date or
    // position that cannot be read, an amount too large for words, a text
    // that the page would cut).
    void ImpCheques(float Alt_cm, float Comp_cm, lv::Money SValor, qint32 xValor, qint32 yValor,
                    const QString& sLocEmi, qint32 xLocEmi, qint32 yLocEmi, const QString& sData,
                    const QString& xData, const QString& yData, qint32 xExtenso, qint32 yExtenso,
                    const QString& sOrdem = QString(), qint32 xOrdem = 0, qint32 yOrdem = 0, qint16 nVias = 1,
                    const QString& NFont = QStringLiteral("Courier new"), bool FBold = false, qint16 FSize = 10,
                    const QString& Printer = QString()) const;

private:
    QStringList m_monthNames; // 12 full names, filled once

    void EnviaTab() const;
    void EnviaShiftTab() const;
    static void letEventsRun();
};

// The program-wide instance, created on first use.
QDiv& gQDiv();

namespace QDivMod {
// The last answer of the list-choice dialog: 0 cancelled, k the k-th entry.
inline qint16 gintOpcaoEscolhida = 0;
} // namespace QDivMod
