/*
 * Generates random money cases from a fixed seed. Each case is kept both as a text line for a
 * python3 script and as a closure that works out the same answer with the C++ code. All lines go
 * to the script in one batch, and its output lines are compared one for one with the closures'
 * results. Sizes are chosen so that some results leave the Money range, and both sides must then
 * answer "overflow". The closures write the shared ParametrosGerais values, and the test puts back
 * a saved copy at the end.
 */
#include "erp_rules/ExchangeArithmetic.h"
#include "erp_rules/PelkErp.h"
#include "toolkit/MoneyMath.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// The money arithmetic of the ERP rules against exact decimal answers that
// Python's fractions and decimal modules give for the same random cases.
class Cases {
public:
    // A fixed seed gives the same sequence of cases on every run, so a failing line can be
    // reproduced.
    explicit Cases(quint64 seed) : m_random(seed) {}

    // A money value of up to `wholeDigits` whole digits and `decimals`
    // decimals, negative now and then when `signed_`.
    lv::Money money(int wholeDigits, int decimals, bool signed_ = false)
    {
        qint64 limit = 1;
        for (int i = 0; i < wholeDigits + decimals; ++i)
            limit *= 10;
        qint64 units = static_cast<qint64>(m_random() % static_cast<quint64>(limit));
        for (int i = decimals; i < lv::Money::Decimals; ++i)
            units *= 10;
        if (signed_ && m_random() % 5 == 0)
            units = -units;
        return lv::Money::fromUnits(units);
    }
    // Half the time this is one of the listed whole rates, otherwise a value from 0 to 99.99 with
    // two decimals.
    lv::Money rate()
    {
        static const qint64 rates[] = {0, 4, 6, 9, 12, 13, 16, 22, 23};
        if (m_random() % 2 == 0)
            return *lv::Money::fromWhole(rates[m_random() % std::size(rates)]);
        return money(2, 2);
    }
    int below(int n) { return static_cast<int>(m_random() % static_cast<quint32>(n)); }

    // The line and its closure go in at the same index, which is what lets ours(i) be compared
    // with the script's i-th answer.
    void add(const QString& line, std::function<QString()> ours)
    {
        m_lines.append(line);
        m_ours.append(std::move(ours));
    }
    const QStringList& lines() const { return m_lines; }
    QString ours(qsizetype i) const { return m_ours.at(i)(); }

private:
    std::mt19937_64 m_random;
    QStringList m_lines;
    QList<std::function<QString()>> m_ours;
};

// An empty optional prints as "overflow", the same word the script's answers must use for an
// out-of-range result.
QString text(std::optional<lv::Money> value)
{
    return value ? value->toString() : u"overflow"_s;
}

QString s(lv::Money value)
{
    return value.toString();
}

lv::Decimal decimalOf(lv::Money value)
{
    return lv::decimal::fromMoney(value);
}

QStringList oracleAnswers(const QStringList& lines)
{
    QProcess python;
    python.start(u"python3"_s, {QString::fromUtf8(LV_MONEY_ORACLE)});
    if (!python.waitForStarted())
        return {};
    python.write((lines.join(u'\n') + u'\n').toUtf8());
    python.closeWriteChannel();
    python.waitForFinished(-1);
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(MoneyArithmetic, EqualsAnExactDecimalComputationForRandomCases)
{
    const lv::PelkErp pelk;
    ParametrosGeraisValues& p = ParametrosGerais();
    const ParametrosGeraisValues saved = p;
    Cases cases(20260107u);

    // Each iteration adds six cases, plus a division and a multiplication whenever the exchange
    // value is not zero.
    for (int i = 0; i < 800; ++i) {
        // Quantities and prices up to the sizes where the product leaves the range.
        const lv::Money qty = cases.money(i % 4 == 0 ? 9 : 4, 3, true);
        const lv::Money price = cases.money(i % 4 == 0 ? 9 : 5, 4, true);
        cases.add(u"product %1 %2"_s.arg(s(qty), s(price)), [=] { return text(lv::money::product(qty, price)); });

        const lv::Money rate = cases.rate();
        const lv::Money amount = cases.money(7, 4, true);
        cases.add(u"percent %1 %2"_s.arg(s(rate), s(amount)), [=] { return text(lv::money::percentOf(rate, amount)); });
        cases.add(u"without %1 %2"_s.arg(s(amount), s(rate)), [=] { return text(lv::money::withoutRate(amount, rate)); });
        cases.add(u"raised %1 %2"_s.arg(s(amount), s(rate)), [=] { return text(lv::money::raisedBy(amount, rate)); });

        const lv::Money gross = cases.money(6, 4, true);
        const lv::Money p1 = cases.money(2, 2), p2 = cases.money(2, 2), p3 = cases.money(1, 3);
        const int casadec = cases.below(5), arr = cases.below(5);
        // p is captured by reference so the closure writes the shared decimals setting just before
        // its own call, which makes the order in which closures run irrelevant.
        cases.add(u"cascade %1 %2 %3 %4 %5 %6"_s.arg(s(gross), s(p1), s(p2), s(p3)).arg(casadec).arg(arr), [=, &p] {
            p.glngCasaDec = casadec;
            // The copy is needed because Desconto_Calcular_cur rounds its amount in place, and the
            // captured gross is const inside the closure.
            lv::Money incid = gross;
            return s(pelk.Desconto_Calcular_cur(incid, p1, p2, p3, arr));
        });

        const lv::Money unit = cases.money(2, 4), units = cases.money(3, 2);
        // Every fiftieth withVat is zero, which checks the case where the base of the percentage
        // is zero.
        const lv::Money withVat = i % 50 == 0 ? lv::Money() : cases.money(4, 4);
        const lv::Money lineTotal = cases.money(6, 2);
        cases.add(u"perc %1 %2 %3 %4"_s.arg(s(unit), s(units), s(withVat), s(lineTotal)), [=, &pelk] {
            try {
                return s(pelk.DescontoVALOR_to_PERC(unit, units, withVat, lineTotal));
            } catch (const lv::RaisedError&) {
                return u"overflow"_s;
            }
        });

        const lv::Money value = cases.money(9, 4, true);
        // Every hundredth exchange value is exactly 1, and zero exchange values are skipped
        // because the division would have no answer.
        const lv::Money exchange = i % 100 == 0 ? *lv::Money::fromWhole(1) : cases.money(3, 4);
        if (!exchange.isZero()) {
            cases.add(u"divide %1 %2"_s.arg(s(value), s(exchange)), [=] {
                return lv::erp::plainText(*lv::erp::dividedBy(decimalOf(value), exchange));
            });
            // A quotient of 28 digits times a rate: a product beyond 28 digits.
            const lv::Decimal q = *lv::erp::dividedBy(decimalOf(value), exchange);
            cases.add(u"multiply %1 %2"_s.arg(lv::erp::plainText(q), s(exchange)),
                      [=] { return lv::erp::plainText(lv::erp::multipliedBy(q, exchange)); });
        }
    }

    const QStringList expected = oracleAnswers(cases.lines());
    ASSERT_EQ(expected.size(), cases.lines().size()) << "python3 did not answer every case";
    int overflows = 0;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(cases.lines().at(i).toStdString());
        EXPECT_EQ(cases.ours(i), expected.at(i));
        overflows += expected.at(i) == u"overflow"_s;
    }
    EXPECT_GT(overflows, 0) << "no case reached the edge of the money range";
    p = saved;
}

} // namespace
