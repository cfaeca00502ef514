#pragma once

#include <QString>

// Program-wide default separators of number and date texts. All start empty.
// Thousands: nothing sets it, so defaulted number texts carry no grouping.
extern QString gstrSepMilhares;
// Decimal: set to "." by the typed-value normaliser the first time it finds it blank.
extern QString gstrSepDecimal;
// Between year, month and day of built dates: set to "-" when found blank.
extern QString gstrSepData;
