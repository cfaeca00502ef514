#pragma once

#include <QtGlobal>

class QPageSize;

namespace lv::printing {

// The printer drivers' paper code of a page size (9 A4, 1 Letter, 3 Tabloid,
// 11 A5, 40 the 8.5 x 12 inch fanfold, ...); 256 for a size they have no code for.
qint16 paperCode(const QPageSize& size);

} // namespace lv::printing
