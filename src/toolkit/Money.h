#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

namespace lv {

// Amounts, prices, quantities and percentages: 64-bit fixed point with four
// decimals. Binary floating point never takes part in reading, rounding or
// writing one, so 2.675 stays 2.675.
class Money {
public:
    static constexpr int Decimals = 4;
    static constexpr qint64 UnitsPerWhole = 10000;

    constexpr Money() noexcept = default;

    // From ten-thousandths.
    static constexpr Money fromUnits(qint64 units) noexcept { return Money(units); }
    static constexpr Money max() noexcept { return Money(std::numeric_limits<qint64>::max()); }
    static constexpr Money min() noexcept { return Money(std::numeric_limits<qint64>::min()); }
    // nullopt when the whole number does not fit.
    static std::optional<Money> fromWhole(qint64 whole) noexcept;

    // A plain decimal text: blanks around, an optional sign, digits with at
    // most one point and at most four decimals. nullopt for anything else or
    // a value out of range.
    static std::optional<Money> parse(QStringView text);

    constexpr qint64 units() const noexcept { return m_units; }
    constexpr bool isZero() const noexcept { return m_units == 0; }
    constexpr bool isNegative() const noexcept { return m_units < 0; }

    // The size of the value in ten-thousandths; holds the size of min() too.
    constexpr std::uint64_t magnitude() const noexcept
    {
        return m_units < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(m_units)
                           : static_cast<std::uint64_t>(m_units);
    }

    // Plain text with "." as the point, no grouping and no trailing decimal
    // zeros: "1234.5", "-0.25", "10".
    QString toString() const;

    friend constexpr bool operator==(Money, Money) noexcept = default;
    friend constexpr auto operator<=>(Money, Money) noexcept = default;

private:
    constexpr explicit Money(qint64 units) noexcept : m_units(units) {}

    qint64 m_units = 0;
};

// Half away from zero, the rule of the number formatters. Decimals outside
// 0..4 are clamped; nullopt when the rounded value leaves the range.
std::optional<Money> roundHalfAwayFromZero(Money value, int decimals);

} // namespace lv

Q_DECLARE_METATYPE(lv::Money)
