/*
 * The three separator texts; each starts empty.
 */
#include "toolkit/Separators.h"

QString gstrSepMilhares;
QString gstrSepDecimal;
QString gstrSepData;
