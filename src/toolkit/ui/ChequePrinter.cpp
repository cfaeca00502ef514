#include "toolkit/ui/ChequePrinter.h"

#include "toolkit/RaisedError.h"
#include "toolkit/WholeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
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
constexpr double kTwipsPerMm = kTwipsPerCm / 10.0;
constexpr int kPdfResolution = 1200; // as the printers' high resolution

RaisedError noPrinter(const QString& name)
{
    return {kErrPrinter, name.isEmpty() ? u"Erro de impressora: não há impressora instalada."_s
                                        : u"Erro de impressora: a impressora %1 não existe."_s.arg(name)};
}

double widthTwips(double widthCm) { return std::round(widthCm * kTwipsPerCm); }

double heightTwips(double heightCm) { return std::round(heightCm * kTwipsPerCm); }

// A side of no size (0, below it, or no number at all) would leave the
// device on a page of its own, and the cheque would print on it.
void checkSide(const QString& side, double cm, double twips)
{
    if (!std::isfinite(twips) || twips <= 0)
        throw RaisedError(RaisedError::invalidArgument().number(),
                          u"A %1 do cheque (%2 cm) não é válida: indique um número de centímetros maior que 0."_s
                              .arg(side, QString::number(cm)));
}

// Raises lv::RaisedError (5) for a side of no size, before the page is set.
void setChequePage(QPagedPaintDevice& device, double heightCm, double widthCm)
{
    checkSide(u"altura"_s, heightCm, heightTwips(heightCm));
    checkSide(u"largura"_s, widthCm, widthTwips(widthCm));
    device.setPageLayout(
        QPageLayout(QPageSize(QSizeF(widthTwips(widthCm) / kTwipsPerPoint, heightTwips(heightCm) / kTwipsPerPoint),
                              QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
}

// False when the painter did not start or did not end the document.
bool paintCopies(QPagedPaintDevice& device, const QList<PlacedText>& texts, int copies)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setFont(chequeFont());
    PainterCanvas canvas(painter, [&device] { device.newPage(); });
    printCopies(canvas, texts, copies);
    return painter.end();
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
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull())
        throw noPrinter(name);
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

Room roomOn(const QPaintDevice& device, double heightCm, double widthCm, const QMarginsF& unprintableMm)
{
    const QFontMetricsF metrics(chequeFont(), &device);
    return {widthTwips(widthCm) / kTwipsPerMm - unprintableMm.right(),
            heightTwips(heightCm) / kTwipsPerMm - unprintableMm.bottom(),
            metrics.horizontalAdvance(u'M') * kMmPerInch / device.logicalDpiX(),
            metrics.height() * kMmPerInch / device.logicalDpiY()};
}

void printCheques(QPrinter& printer, double heightCm, double widthCm, const Cheque& cheque, const QString& words,
                  int copies)
{
    printer.setFullPage(true);
    setChequePage(printer, heightCm, widthCm);
    // The page is the whole sheet; the printer cannot print along its edges.
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QList<PlacedText> texts = copyTexts(cheque, words,
                                              roomOn(printer, heightCm, widthCm, layout.minimumMargins()));
    if (!paintCopies(printer, texts, copies) || printer.printerState() == QPrinter::Error)
        throw RaisedError(kErrPrinter,
                          u"Erro de impressora: a impressora %1 não imprimiu o cheque."_s.arg(printer.printerName()));
}

void printChequesToPdf(const QString& path, double heightCm, double widthCm, const Cheque& cheque, const QString& words,
                       int copies)
{
    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(kPdfResolution);
        setChequePage(pdf, heightCm, widthCm);
        const QList<PlacedText> texts = copyTexts(cheque, words, roomOn(pdf, heightCm, widthCm));
        if (!paintCopies(pdf, texts, copies))
            throw RaisedError(kErrPrinter, u"Erro de impressora: o cheque para %1 não foi feito."_s.arg(
                                               QDir::toNativeSeparators(path)));
    }
    files::writeWhole(path, document);
}

} // namespace lv::cheque
