#pragma once

// Readable failure output for Qt values; forced into every test file, so it
// only declares (the definitions are in QtPrinters.cpp).
#include <QtCore/qcontainerfwd.h>

#include <iosfwd>

QT_BEGIN_NAMESPACE
class QByteArray;
class QString;
QT_END_NAMESPACE

void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QByteArray& b, std::ostream* os);
void PrintTo(const QStringList& l, std::ostream* os);
void PrintTo(const QVariant& v, std::ostream* os);
