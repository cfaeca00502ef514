// The printing members of QDiv: they need Qt's print support, so they live
// in the window library.
#include "toolkit/QDiv.h"

#include "toolkit/ui/ChequePrinter.h"
#include "toolkit/ui/PrinterPaper.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace lv::printing {

qint16 paperCode(const QPageSize& size)
{
    constexpr int kUserDefined = 256;
    const int id = size.isValid() ? size.windowsId() : 0;
    return static_cast<qint16>(id > 0 ? id : kUserDefined);
}

} // namespace lv::printing

bool QDiv::GetPrinterSettings(const QString& szPrinterName, qint32 hdc, lv::InOut<qint16> PaperSize) const
{
    Q_UNUSED(hdc);
    const QPrinterInfo printer = QPrinterInfo::printerInfo(szPrinterName);
    if (printer.isNull()) {
        *PaperSize = 0;
        return false;
    }
    *PaperSize = lv::printing::paperCode(printer.defaultPageSize());
    return true;
}

void QDiv::ImpCheques(float Alt_cm, float Comp_cm, lv::Money SValor, qint32 xValor, qint32 yValor,
                      const QString& sLocEmi, qint32 xLocEmi, qint32 yLocEmi, const QString& sData,
                      const QString& xData, const QString& yData, qint32 xExtenso, qint32 yExtenso,
                      const QString& sOrdem, qint32 xOrdem, qint32 yOrdem, qint16 nVias, const QString& NFont,
                      bool FBold, qint16 FSize, const QString& Printer) const
{
    // The printer's own font prints the texts, as it always has.
    Q_UNUSED(NFont);
    Q_UNUSED(FBold);
    Q_UNUSED(FSize);
    lv::cheque::Cheque cheque;
    cheque.amount = SValor;
    cheque.amountAt = {double(xValor), double(yValor)};
    cheque.place = sLocEmi;
    cheque.placeAt = {double(xLocEmi), double(yLocEmi)};
    cheque.date = sData;
    cheque.dateX = xData;
    cheque.dateY = yData;
    cheque.wordsAt = {double(xExtenso), double(yExtenso)};
    cheque.payee = sOrdem;
    cheque.payeeAt = {double(xOrdem), double(yOrdem)};
    // The words, and every text with them, are made before the printer
    // opens: an amount too large for words, or for the cheque, or a date that
    // cannot be read leaves no half-printed document.
    const QString words = lv::cheque::amountInWords(SValor);
    if (Printer.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        lv::cheque::printChequesToPdf(Printer, Alt_cm, Comp_cm, cheque, words, nVias);
        return;
    }
    const std::unique_ptr<QPrinter> printer = lv::cheque::printerFor(Printer);
    lv::cheque::printCheques(*printer, Alt_cm, Comp_cm, cheque, words, nVias);
}
