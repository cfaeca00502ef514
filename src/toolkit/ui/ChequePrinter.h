#pragma once

#include "toolkit/Cheque.h"

#include <QFont>
#include <QMarginsF>
#include <QString>

#include <functional>
#include <memory>

class QPaintDevice;
class QPainter;
class QPrinter;

namespace lv::cheque {

// Draws the texts with their top-left corner at their place, converting
// millimetres to the device's units. A new page is started through
// startPage only when a text follows newPage().
class PainterCanvas final : public Canvas {
public:
    PainterCanvas(QPainter& painter, std::function<void()> startPage);

    void text(const PlacedText& placed) override;
    void newPage() override { m_pageDone = true; }

private:
    QPainter& m_painter;
    std::function<void()> m_startPage;
    bool m_pageDone = false;
};

// The installed printer a name stands for: empty, the system's default
// printer. Raises lv::RaisedError (482) when there is none.
std::unique_ptr<QPrinter> printerFor(const QString& name);

// The room the cheque font leaves for the words on a page of the given size
// (centimetres) on this device, less the edges it cannot print on.
Room roomOn(const QPaintDevice& device, double heightCm, double widthCm, const QMarginsF& unprintableMm = {});

// Prints the copies on the printer, on a page of the given size
// (centimetres, rounded to whole twips as the page always was), and ends the
// document. The texts are laid out before the printer starts, so a text
// that does not fit (see copyTexts) prints nothing; nor does a height or
// width that is no number above 0 (lv::RaisedError 5). Raises
// lv::RaisedError (482) when the printer does not start or does not end the
// document.
void printCheques(QPrinter& printer, double heightCm, double widthCm, const Cheque& cheque, const QString& words,
                  int copies);

// The same into a PDF file: the document is made whole first, then written
// beside the file and put in its place only when complete (see
// lv::files::writeWhole), so a failure leaves the old file as it was.
void printChequesToPdf(const QString& path, double heightCm, double widthCm, const Cheque& cheque, const QString& words,
                       int copies);

// The font the texts print in: a fixed-pitch 10-point face, so the figures
// line up in their field.
QFont chequeFont();

} // namespace lv::cheque
