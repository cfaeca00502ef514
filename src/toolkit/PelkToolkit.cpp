/*
 * Implements the toolkit's formatting, date, chart and colour entry points as thin wrappers. Each
 * method fixes up the global separators where needed, then calls a typed, windows or decimal
 * helper. Each instance owns a Run holding a Mersenne Twister seeded from the high-resolution
 * clock. Instances built with ProgramRun all share one Run, created once, so their random colours
 * come from a single sequence.
 */
#include "toolkit/PelkToolkit.h"

#include "platform/Clock.h"
#include "platform/MessageSink.h"
#include "toolkit/Decimal.h"
#include "toolkit/Separators.h"
#include "toolkit/Chart.h"
#include "toolkit/RaisedError.h"
#include "toolkit/TextTools.h"
#include "toolkit/WindowRules.h"

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

void ensureDateSeparator()
{
    // A blank date separator is replaced by "-" in the global itself, so later callers also see
    // "-".
    if (text::trimBlanks(gstrSepData).isEmpty())
        gstrSepData = u"-"_s;
}

std::mt19937::result_type clockSeed()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // The tick count is narrowed to the seed type, which keeps only the bits that fit.
    return static_cast<std::mt19937::result_type>(ticks);
}

} // namespace

PelkToolkit::PelkToolkit() : m_run(std::make_shared<Run>(Run{std::mt19937(clockSeed())})) {}

PelkToolkit::PelkToolkit(ProgramRun)
{
    // The static is built once, from the Run of a default-constructed toolkit. Every later
    // ProgramRun instance points at that same Run, and C++ makes this one-time initialisation
    // thread-safe.
    static const std::shared_ptr<Run> program = PelkToolkit().m_run;
    m_run = program;
}

PelkToolkit& gPelkToolkit()
{
    // Holds plain values only, so it may outlive the application object.
    static PelkToolkit instance{PelkToolkit::ProgramRun{}};
    return instance;
}

QString PelkToolkit::Formata_Texto_Valor(InOut<QVariant> VarTexto, qint32 lngCasaDecimais,
                                         bool blnComSeparaMilhares) const
{
    // A blank decimal separator is set to "." in the global before formatting, and stays that way.
    if (text::trimBlanks(gstrSepDecimal).isEmpty())
        gstrSepDecimal = u"."_s;
    std::optional<Decimal> value = decimal::fromVariant(*VarTexto);
    // Unreadable input is overwritten with 0 in the caller's variant. The text is then formatted
    // from a default Decimal.
    if (!value) {
        *VarTexto = 0;
        value = Decimal{};
    }
    const QString thousands = blnComSeparaMilhares ? gstrSepMilhares : QString();
    return typed::valueText(*value, lngCasaDecimais, thousands, gstrSepDecimal);
}

QString PelkToolkit::FormataHora(InOut<QString> strHoraNaoFormatada, bool blnComSegundos) const
{
    // In both branches the caller's text is replaced, with the trimmed text or with
    // rollOverSixty's result, before it is formatted.
    if (blnComSegundos) {
        *strHoraNaoFormatada = text::trimBlanks(*strHoraNaoFormatada);
        return typed::longTime(*strHoraNaoFormatada);
    }
    *strHoraNaoFormatada = typed::rollOverSixty(*strHoraNaoFormatada);
    return typed::shortTime(*strHoraNaoFormatada);
}

qint32 PelkToolkit::ConverteHora_Minutos(const QString& strHora) const
{
    return typed::timeTextToMinutes(strHora);
}

QDate PelkToolkit::Data_Defeito_qdat(InOut<QString> strDia, InOut<QString> strMes,
                                     InOut<QString> strAno) const
{
    ensureDateSeparator();
    return typed::dateFromParts(*strDia, *strMes, *strAno, clock::today(), gstrSepData);
}

QString PelkToolkit::ValidarGData(const QString& strGData, qint16 intDiasParaCorreccao) const
{
    return typed::correctDay(strGData, intDiasParaCorreccao);
}

QString PelkToolkit::FormataDataSys_Hora(const QDateTime& strDataSys) const
{
    return typed::timeOfDay(strDataSys);
}

typed::TypedDate PelkToolkit::typedDate(const QString& typed)
{
    ensureDateSeparator();
    return typed::typedToShown(typed, clock::today(), gstrSepData);
}

void PelkToolkit::reportInvalidDate()
{
    msgBox(u"Data Inválida!"_s, MsgIcon::Critical);
}

void PelkToolkit::Grafico_MudaTipo(Chart& chkGraficco) const
{
    const std::optional<int> next =
        windows::nextChartType(chkGraficco.chartType(), [&chkGraficco](int type) { return chkGraficco.accepts(type); });
    // When nextChartType gives nullopt, the chart keeps its current type.
    if (next)
        chkGraficco.setChartType(*next);
}

qint32 PelkToolkit::Inverte_Cores(qint32 lngCorOrigem) const
{
    const std::optional<qint32> complement = windows::complementColour(lngCorOrigem);
    // A colour with no complement raises the overflow error instead of returning a value.
    if (!complement)
        throw RaisedError::overflow();
    return *complement;
}

qint32 PelkToolkit::GetCores(QList<QVariantList>& varCores, const QString& strChave)
{
    // The lambda gives windows::colourForKey this instance's random colour source, so each use
    // advances the shared Run's sequence.
    return windows::colourForKey(varCores, strChave, [this] { return CorAleatoria(); });
}

qint32 PelkToolkit::CorAleatoria()
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The distribution gives values in [0, 1), so multiplying by 256 gives 0 to 255; for example,
    // 0.5 becomes 128. The min caps a draw of exactly 1.0 at 255.
    const auto channel = [&] { return std::min(255, static_cast<int>(unit(m_run->random) * 256)); };
    // Separate statements fix the draw order as red, then green, then blue. Inside a single call's
    // argument list, that order would be unspecified.
    const int red = channel();
    const int green = channel();
    const int blue = channel();
    return windows::colourOf(red, green, blue);
}

} // namespace lv
