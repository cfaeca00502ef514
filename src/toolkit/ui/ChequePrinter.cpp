#include "toolkit/ui/ChequePrinter.h"

#include "toolkit/RaisedError.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace lv::cheque {

namespace {

constexpr int kErrPrinter = 482;
constexpr double kMmPerInch = 25.4;
constexpr double kTwipsPerCm = 567.0;
constexpr double kTwipsPerPoint = 20.0;

RaisedError noPrinter(const QString& name)
{
    return {kErrPrinter, name.isEmpty() ? u"Erro de impressora: não há impressora instalada."_s
                                        : u"Erro de impressora: a impressora %1 não existe."_s.arg(name)};
}

} // namespace

PainterCanvas::PainterCanvas(QPainter& painter, std::function<void()> startPage)
    : m_painter(painter), m_startPage(std::move(startPage))
{
}

void PainterCanvas::text(const PlacedText& placed)
{
    if (m_pageDone) {
        m_startPage();
        m_pageDone = false;
    }
    QPaintDevice* device = m_painter.device();
    const double x = placed.xMm * device->logicalDpiX() / kMmPerInch;
    const double y = placed.yMm * device->logicalDpiY() / kMmPerInch;
    const QFontMetricsF metrics(m_painter.font(), device);
    m_painter.drawText(QPointF(x, y + metrics.ascent()), placed.text);
}

QFont chequeFont()
{
    // Courier's metrics, or the nearest fixed-pitch face the system has.
    QFont font(u"Courier New"_s, 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

std::unique_ptr<QPrinter> printerFor(const QString& name)
{
    if (name.endsWith(u".pdf"_s, Qt::CaseInsensitive)) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(name);
        return printer;
    }
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        throw noPrinter(name);
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void printCheques(QPrinter& printer, double heightCm, double widthCm, const QList<PlacedText>& texts, int copies)
{
    const double heightTwips = std::round(heightCm * kTwipsPerCm);
    const double widthTwips = std::round(widthCm * kTwipsPerCm);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(
        QPageSize(QSizeF(widthTwips / kTwipsPerPoint, heightTwips / kTwipsPerPoint), QPageSize::Point, QString(),
                  QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw noPrinter(printer.printerName());
    painter.setFont(chequeFont());
    PainterCanvas canvas(painter, [&printer] { printer.newPage(); });
    printCopies(canvas, texts, copies);
    painter.end();
}

} // namespace lv::cheque
