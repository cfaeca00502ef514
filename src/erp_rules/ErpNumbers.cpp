/*
 * Number helpers on text: reading the number a text begins with, printing a double, and checking
 * for a string of plain digits.
 */
#include "erp_rules/ErpNumbers.h"

#include <cmath>

namespace lv::erp {

double leadingNumber(const QString& text)
{
    QString kept;
    bool digits = false;
    bool point = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        // A sign is kept only as the first kept character, so " - 12" reads -12 while "1-2" stops
        // at the sign and reads 1.
        if ((c == u'-' || c == u'+') && kept.isEmpty()) {
            kept += c;
        } else if (c >= u'0' && c <= u'9') {
            kept += c;
            digits = true;
        } else if (c == u'.' && !point) {
            kept += c;
            point = true;
        } else {
            break;
        }
    }
    // A sign or point with no digits, such as "-" or ".", gives 0.
    return digits ? kept.toDouble() : 0.0;
}

QString numberText(double value)
{
    // The bound keeps the cast within qint64: 3.0 prints "3", while 1e19 prints through 'g' as
    // "1e+19".
    if (value == std::floor(value) && std::fabs(value) < 9e18)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

bool isDigitString(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace lv::erp
