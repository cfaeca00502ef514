// The printing members of QDiv: they need Qt's print support, so they live
// in the window library.
#include "toolkit/QDiv.h"

#include "toolkit/ui/PrinterPaper.h"

#include <QPageSize>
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
