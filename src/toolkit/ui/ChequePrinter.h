#pragma once

#include "toolkit/Cheque.h"

#include <QFont>
#include <QString>

#include <functional>
#include <memory>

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

// The printer a name stands for: empty, the system's default printer; a name
// ending in ".pdf", a PDF file at that path; otherwise the installed printer
// of that name. Raises lv::RaisedError (482) when there is none.
std::unique_ptr<QPrinter> printerFor(const QString& name);

// Prints the copies on a page of the given size (centimetres, rounded to
// whole twips as the page always was) and ends the document.
void printCheques(QPrinter& printer, double heightCm, double widthCm, const QList<PlacedText>& texts, int copies);

// The font the texts print in: a fixed-pitch 10-point face, so the figures
// line up in their field.
QFont chequeFont();

} // namespace lv::cheque
