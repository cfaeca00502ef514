#pragma once

#include "toolkit/InOut.h"

#include <QString>

// The scrambled form of the FTP and ZIP passwords in LUMIVART_Config. The
// export service reads this form, so it never changes. A decoded password
// is a secret: never log or show it.
namespace KEL {

// The password with a fixed three-character filler after its first
// character, then reversed. The filler-inserted text is written back into
// the caller's variable; an empty password gives an empty text.
QString CodificaPassword(lv::InOut<QString> strPassword);

// Reverses the stored text and drops its second to fourth characters (the
// filler, whatever it holds).
QString DescodificaPassword(const QString& strGuardada);

} // namespace KEL
