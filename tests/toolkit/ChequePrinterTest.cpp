#include "toolkit/ui/ChequePrinter.h"

#include "TempDir.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"
#include "toolkit/ui/PrinterPaper.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace lv::cheque;

namespace {

// A paint device that keeps the texts drawn on it: where their baseline
// starts and in which font.
class RecordingEngine final : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        drawn.append({p, item.text(), painter()->font()});
    }
    Type type() const override { return QPaintEngine::User; }

    struct Drawn {
        QPointF baseline;
        QString text;
        QFont font;
    };
    QList<Drawn> drawn;
};

class RecordingDevice final : public QPaintDevice {
public:
    static constexpr int kDpi = 300;
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 2480;
        case PdmHeight: return 1200;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 102;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return kDpi;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
};

TEST(ChequePrinter, DrawsEachTextWithItsTopLeftAtItsPlaceInMillimetres)
{
    RecordingDevice device;
    int pagesStarted = 0;
    {
        QPainter painter(&device);
        painter.setFont(chequeFont());
        PainterCanvas canvas(painter, [&] { ++pagesStarted; });
        printCopies(canvas, {{25.4, 50.8, u"Porto"_s}, {100, 10, u"5   3  2024"_s}}, 2);
    }
    ASSERT_EQ(device.engine.drawn.size(), 4);
    EXPECT_EQ(pagesStarted, 1) << "the new page after the last copy starts no sheet";
    const double perMm = RecordingDevice::kDpi / 25.4;
    const struct {
        double xMm, yMm;
        QString text;
    } expected[] = {{25.4, 50.8, u"Porto"_s}, {100, 10, u"5   3  2024"_s}};
    for (int i = 0; i < 4; ++i) {
        const auto& d = device.engine.drawn.at(i);
        const auto& e = expected[i % 2];
        SCOPED_TRACE(e.text.toStdString());
        EXPECT_EQ(d.text, e.text);
        const double ascent = QFontMetricsF(d.font, &device).ascent();
        EXPECT_NEAR(d.baseline.x(), e.xMm * perMm, 0.01);
        EXPECT_NEAR(d.baseline.y() - ascent, e.yMm * perMm, 0.01);
        EXPECT_TRUE(d.font.fixedPitch() || QFontInfo(d.font).fixedPitch()) << "figures line up in a fixed-pitch font";
    }
}

// Pages and page size of a PDF written by Qt (its page objects are plain text).
struct PdfPages {
    int count = 0;
    QString mediaBox;
};

PdfPages readPdf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(f.readAll());
    PdfPages pages;
    pages.count = static_cast<int>(text.count(QRegularExpression(u"/Type\\s*/Page\\b"_s)));
    const QRegularExpressionMatch box = QRegularExpression(u"/MediaBox\\s*\\[([^\\]]*)\\]"_s).match(text);
    pages.mediaBox = box.captured(1).simplified();
    return pages;
}

TEST(ChequePrinter, PrintsTheCopiesIntoAPdfOfTheChequeSize)
{
    lv::test::TempDir dir;
    const struct {
        int copies;
        int pages;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        const QString path = dir.file(u"cheque%1.pdf"_s.arg(c.copies));
        Cheque cheque;
        cheque.date = u"05-03-2024"_s;
        cheque.dateX = u"130"_s;
        cheque.dateY = u"40"_s;
        cheque.place = u"Porto"_s;
        cheque.placeAt = {10, 10};
        printChequesToPdf(path, 8.0, 17.5, cheque, u"Dez Escudos"_s, c.copies);
        const PdfPages pdf = readPdf(path);
        EXPECT_EQ(pdf.count, c.pages);
        // 17.5 cm = 9923 twips = 496.15 points wide; 8 cm = 4536 twips = 226.8 points high.
        const QStringList box = pdf.mediaBox.split(u' ');
        ASSERT_EQ(box.size(), 4) << pdf.mediaBox.toStdString();
        EXPECT_NEAR(box.at(2).toDouble(), 496.15, 0.5);
        EXPECT_NEAR(box.at(3).toDouble(), 226.8, 0.5);
    }
}

TEST(ChequePrinter, QDivPrintsTheChequeWithItsAmountInWords)
{
    lv::test::TempDir dir;
    const lv::Money amount = *lv::Money::parse(u"1234.56");
    const auto print = [&](const QString& path, qint16 copies, lv::Money value) {
        gQDiv().ImpCheques(8.0f, 17.5f, value, 130, 8, u"Porto"_s, 95, 40, u"05-03-2024"_s, u"130"_s, u"40"_s, 20, 18,
                           u"Farmácia Central do Porto, Lda."_s, 20, 30, copies, u"Arial"_s, true, 14, path);
    };
    const struct {
        qint16 copies;
        int pages;
    } cases[] = {{1, 1}, {2, 2}, {0, 1}};  // no copy: the document is ended all the same
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        const QString path = dir.file(u"cheque%1.pdf"_s.arg(c.copies));
        print(path, c.copies, amount);
        EXPECT_EQ(readPdf(path).count, c.pages);
    }

    // Nothing is printed when the words cannot be made.
    const QString tooLarge = dir.file(u"grande.pdf"_s);
    EXPECT_THROW(print(tooLarge, 1, *lv::Money::parse(u"1000000000")), lv::RaisedError);
    EXPECT_FALSE(QFile::exists(tooLarge));
}

TEST(ChequePrinter, QDivRefusesWordsThatTheChequeCannotHoldBeforeThePrinterOpens)
{
    lv::test::TempDir dir;
    const QString path = dir.file(u"cheque.pdf"_s);
    const lv::Money largest = *lv::Money::parse(u"987654321.99");
    // Three lines of words from 18 mm down on a cheque 8 cm high: printed whole.
    gQDiv().ImpCheques(8.0f, 17.5f, largest, 130, 8, u"Porto"_s, 95, 40, u"05-03-2024"_s, u"130"_s, u"40"_s, 20, 18,
                       QString(), 0, 0, 1, QString(), false, 10, path);
    EXPECT_EQ(readPdf(path).count, 1);
    const QByteArray printed = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // The same words from 70 mm down would end below the page; at 160 mm
    // from the left not even a word fits. The old file stays.
    const struct {
        qint32 x, y;
    } cases[] = {{20, 70}, {160, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        try {
            gQDiv().ImpCheques(8.0f, 17.5f, largest, 130, 8, u"Porto"_s, 95, 40, u"05-03-2024"_s, u"130"_s, u"40"_s,
                               c.x, c.y, QString(), 0, 0, 1, QString(), false, 10, path);
            ADD_FAILURE() << "the words were cut";
        } catch (const lv::RaisedError& e) {
            EXPECT_EQ(e.number(), 5);
            EXPECT_TRUE(e.description().startsWith(u"O valor por extenso não cabe no cheque: Novecentos e Oitenta"_s))
                << e.description().toStdString();
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == printed) << "the old file was replaced";
    }
}

TEST(ChequePrinter, QDivRefusesAPageOfNoSizeOrFiguresPlaceOrDateOffThePageOrAtNoNumberBeforeThePrinterOpens)
{
    lv::test::TempDir dir;
    const QString path = dir.file(u"cheque.pdf"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // A cheque 17.5 cm wide and 8 cm high, unless a case says otherwise.
    const QString cut = u" não cabe no cheque: "_s;
    const QString unread = lv::RaisedError::typeMismatch().description();
    const QString height = u"A altura do cheque ("_s;
    const QString width = u"A largura do cheque ("_s;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        qint32 xValor;
        qint32 xLocEmi;
        QString xData, yData;
        int number;
        QString refusal; // how the description starts
        float altCm = 8.0f;
        float compCm = 17.5f;
    } cases[] = {
        {"figures past the right edge", 160, 95, u"130"_s, u"40"_s, 5, u"O valor em algarismos"_s + cut},
        {"place past the right edge", 130, 172, u"130"_s, u"40"_s, 5, u"O local de emissão"_s + cut},
        {"date past the right edge", 130, 95, u"165"_s, u"40"_s, 5, u"A data"_s + cut},
        {"date below the foot", 130, 95, u"130"_s, u"79"_s, 5, u"A data"_s + cut},
        {"figures left of the page", -20, 95, u"130"_s, u"40"_s, 5, u"O valor em algarismos"_s + cut},
        {"place left of the page", 130, -1, u"130"_s, u"40"_s, 5, u"O local de emissão"_s + cut},
        {"date above the page", 130, 95, u"130"_s, u"-2"_s, 5, u"A data"_s + cut},
        {"date at x inf", 130, 95, u"inf"_s, u"40"_s, 13, unread},
        {"date at x -inf", 130, 95, u"-inf"_s, u"40"_s, 13, unread},
        {"date at y nan", 130, 95, u"130"_s, u"nan"_s, 13, unread},
        {"date at y NaN", 130, 95, u"130"_s, u"NaN"_s, 13, unread},
        // A page of no size would come out on the printer's own paper.
        {"height nan", 130, 95, u"130"_s, u"40"_s, 5, height + u"nan cm)"_s, nan},
        {"height inf", 130, 95, u"130"_s, u"40"_s, 5, height + u"inf cm)"_s, inf},
        {"height -inf", 130, 95, u"130"_s, u"40"_s, 5, height + u"-inf cm)"_s, -inf},
        {"height 0", 130, 95, u"130"_s, u"40"_s, 5, height + u"0 cm)"_s, 0.0f},
        {"height -8", 130, 95, u"130"_s, u"40"_s, 5, height + u"-8 cm)"_s, -8.0f},
        {"width nan", 130, 95, u"130"_s, u"40"_s, 5, width + u"nan cm)"_s, 8.0f, nan},
        {"width inf", 130, 95, u"130"_s, u"40"_s, 5, width + u"inf cm)"_s, 8.0f, inf},
        {"width -inf", 130, 95, u"130"_s, u"40"_s, 5, width + u"-inf cm)"_s, 8.0f, -inf},
        {"width 0", 130, 95, u"130"_s, u"40"_s, 5, width + u"0 cm)"_s, 8.0f, 0.0f},
        {"width -17.5", 130, 95, u"130"_s, u"40"_s, 5, width + u"-17.5 cm)"_s, 8.0f, -17.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            gQDiv().ImpCheques(c.altCm, c.compCm, *lv::Money::parse(u"1234.56"), c.xValor, 8, u"Porto"_s, c.xLocEmi, 40,
                               u"05-03-2024"_s, c.xData, c.yData, 20, 18, QString(), 0, 0, 1, QString(), false, 10,
                               path);
            ADD_FAILURE() << "printed";
        } catch (const lv::RaisedError& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_TRUE(e.description().startsWith(c.refusal)) << e.description().toStdString();
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
    }

    // Nor does a printer start a page of no size.
    Cheque cheque;
    cheque.date = u"05-03-2024"_s;
    cheque.dateX = u"130"_s;
    cheque.dateY = u"40"_s;
    for (const auto& c : cases) {
        if (c.altCm == 8.0f && c.compCm == 17.5f)
            continue;
        SCOPED_TRACE(c.what);
        const QString printed = dir.file(u"impressora.pdf"_s);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        try {
            printCheques(printer, c.altCm, c.compCm, cheque, u"Dez Euros"_s, 1);
            ADD_FAILURE() << "printed";
        } catch (const lv::RaisedError& e) {
            EXPECT_EQ(e.number(), 5);
            EXPECT_TRUE(e.description().startsWith(c.refusal)) << e.description().toStdString();
        }
        EXPECT_FALSE(QFile::exists(printed));
    }
}

TEST(ChequePrinter, QDivWritesAPdfWholeOrRaisesAnErrorThatNamesIt)
{
    lv::test::TempDir dir;
    const auto print = [&](const QString& path) {
        gQDiv().ImpCheques(8.0f, 17.5f, *lv::Money::parse(u"10"), 130, 8, u"Porto"_s, 95, 40, u"05-03-2024"_s, u"130"_s,
                           u"40"_s, 20, 18, QString(), 0, 0, 1, QString(), false, 10, path);
    };
    const QString readOnly = dir.file(u"antigo.pdf"_s);
    {
        QFile f(readOnly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    const QString full = dir.file(u"cheio.pdf"_s);
    const bool haveFull = QFile::exists(u"/dev/full"_s) && QFile::link(u"/dev/full"_s, full);
    const struct {
        const char* what;
        QString path;
        int number;
    } cases[] = {
        {"missing folder", dir.file(u"nao/existe/cheque.pdf"_s), 76},
        {"read-only file", readOnly, 75},
        {"full disk", full, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.path == full && !haveFull)
            continue;
        try {
            print(c.path);
            ADD_FAILURE() << "no error";
        } catch (const lv::RaisedError& e) {
            EXPECT_EQ(e.number(), c.number) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(c.path)) << e.description().toStdString();
        }
    }
    QFile old(readOnly);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST(ChequePrinter, AnUnknownPrinterIsAnError)
{
    try {
        printerFor(u"Impressora que não existe"_s);
        FAIL() << "no printer of that name";
    } catch (const lv::RaisedError& e) {
        EXPECT_EQ(e.number(), 482);
    }
    qint16 paper = 77;
    EXPECT_FALSE(gQDiv().GetPrinterSettings(u"Impressora que não existe"_s, 0, paper));
    EXPECT_EQ(paper, 0);
}

TEST(PrinterPaper, GivesTheDriversPaperCodes)
{
    const struct {
        QPageSize size;
        qint16 code;
    } cases[] = {
        {QPageSize(QPageSize::A4), 9},
        {QPageSize(QPageSize::Letter), 1},
        {QPageSize(QPageSize::Tabloid), 3},
        {QPageSize(QPageSize::A5), 11},
        {QPageSize(QSizeF(8.5, 12), QPageSize::Inch), 40},
        {QPageSize(QSizeF(100, 70), QPageSize::Millimeter, QString(), QPageSize::ExactMatch), 256},
        {QPageSize(), 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.name().toStdString());
        EXPECT_EQ(lv::printing::paperCode(c.size), c.code);
    }
    EXPECT_EQ(gQDiv().FillListaPrinterPaperSize(),
              u"9:A4 210x297mm;40:Letter 8.5x12;1:Letter 8.5x11;3:Tabloid 11x17;11:A5 148x210;256:Definido;"_s);
}

TEST(QDivColours, HoldTheirFixedValues)
{
    const QDiv& q = gQDiv();
    const struct {
        qint32 value;
        qint32 expected;
    } cases[] = {
        {q.VERDE_ESCURO(), 32768}, {q.MAGNENTA(), 16711935}, {q.CINZENTO(), 12632256},
        {q.BRANCO(), 16777215},    {q.PRETO(), 0},           {q.AMARELO(), 65535},
        {q.VERMELHO(), 255},       {q.VERDE(), 65280},       {q.AZUL(), 12582912},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected);
}

} // namespace
