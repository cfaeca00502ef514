/*
 * Implements the date-arithmetic and periodicity members: it reads the caller's date texts through
 * dates::readDate and hands the calendar work to the periods:: helpers. requiredDate turns an
 * unreadable date into a type-mismatch RaisedError. For that reason, members where a blank date
 * has its own answer test for blank first. A kind that periods::findKind does not know gives 0.
 */
#include "toolkit/PelkToolkit.h"

#include "toolkit/DateText.h"
#include "toolkit/Periods.h"
#include "toolkit/RaisedError.h"
#include "toolkit/TextTools.h"

namespace lv {
namespace {

bool isBlank(const QString& text) { return text::trimBlanks(text).isEmpty(); }

// A date the caller gave that must be readable.
QDate requiredDate(const QString& text)
{
    const std::optional<QDate> date = dates::readDate(text);
    if (!date)
        throw RaisedError::typeMismatch();
    return *date;
}

} // namespace

QString PelkToolkit::Periodicidade_Lista() const { return periods::kindList(); }

qint32 PelkToolkit::Periodicidade_Dias(const QString& strTipoPeriodicidade, const QString& strDataInicial,
                                       const QString& strDataFinal) const
{
    // Blank dates are caught before reading, so they never raise. Both dates are read before the
    // kind lookup, so an unreadable date raises even when the kind is unknown.
    if (isBlank(strDataInicial) || isBlank(strDataFinal))
        return 0;
    const QDate start = requiredDate(strDataInicial);
    const QDate end = requiredDate(strDataFinal);
    const periods::Kind* kind = periods::findKind(strTipoPeriodicidade);
    return kind ? static_cast<qint32>(periods::periodsBetween(*kind, start, end)) : 0;
}

qint32 PelkToolkit::Periodicidade_Salta_Dias_por_Tipo_Peiodicidade(const QString& strTipoPeriodicidade,
                                                                   const QString& strData) const
{
    const periods::Kind* kind = periods::findKind(strTipoPeriodicidade);
    // With no date, the kind's daysWithoutDate is the answer.
    if (isBlank(strData))
        return kind ? kind->daysWithoutDate : 0;
    const QDate date = requiredDate(strData);
    return kind ? static_cast<qint32>(periods::daysToNextPeriod(*kind, date)) : 0;
}

QVariant PelkToolkit::Data_AdicionaMes(qint16 intNumMesesADD, const QString& strDatabase) const
{
    // Only an exactly empty text skips reading; "  " goes on to requiredDate and raises unless it
    // is readable.
    if (strDatabase.isEmpty())
        return QString();
    const std::optional<QDate> last = periods::lastDayOfMonthAhead(requiredDate(strDatabase), intNumMesesADD);
    // lastDayOfMonthAhead gives no date when the result falls out of range, and that becomes the
    // overflow error.
    if (!last)
        throw RaisedError::overflow();
    return dates::shownText(*last);
}

QString PelkToolkit::Dias_Semana_str(const QString& strGData, bool blnDiaCompleto) const
{
    // There is no blank check here, so a blank text raises unless readDate accepts it.
    return periods::weekdayName(requiredDate(strGData), blnDiaCompleto);
}

QString PelkToolkit::Gerar_Texto_Print_Datas(const QString& strGDataInicial, const QString& strGDataFinal) const
{
    // The texts are passed on unread, so nothing in this member raises.
    return periods::rangePhrase(strGDataInicial, strGDataFinal);
}

} // namespace lv
