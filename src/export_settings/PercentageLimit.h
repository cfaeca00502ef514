#pragma once

#include "session/ColumnLimits.h"
#include "session/OwnTables.h"
#include "toolkit/Decimal.h"
#include "toolkit/Money.h"

#include <QString>

// The percentages the windows take: whatever their columns hold, each shown
// whole by its box.
namespace lv::percentage {

// The classification's Per is money, shown with two decimals: the largest
// value and the widest text its box shows.
inline QString largestPerText()
{
    return decimal::writeFixed(decimal::fromMoney(Money::max()), 2, true);
}

inline QString widestPerText()
{
    return u'-' + largestPerText();
}

// The movement editor's Percentagem is stored as its text, as it stands:
// the length of LUMIVART_MovProduto.Conteudo.
inline int movementTextLength()
{
    for (const session::OwnTable& own : session::ownTables()) {
        if (QStringView(own.name) == u"LUMIVART_MovProduto")
            return columns::textLength(own.columns, u"Conteudo").value_or(0);
    }
    return 0;
}

} // namespace lv::percentage
