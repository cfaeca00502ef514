/*
 * gtest's PrintTo overloads for Qt types, so a failed assertion shows a quoted string, a byte
 * array in hex, a list joined by '|', or a variant's type name and text.
 */
#include "QtPrinters.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
void PrintTo(const QByteArray& b, std::ostream* os) { *os << "0x" << b.toHex().toStdString(); }
void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u"|").toStdString() << ']'; }
void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << "QVariant(" << v.typeName() << ", " << v.toString().toStdString() << ')';
}
