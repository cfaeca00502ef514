#pragma once

#include "TdsListener.h"

#include <QList>
#include <QString>

#include <optional>

// Values SQL Server stores legally that end in an unfinished character
// (nchar(55357), left(N'a😀', 2), a name cut to its column by another
// program), beside guards that read whole. Converted to UTF-8, the driver
// writes what comes before such an end and then nothing, saying "more, length
// unknown" at every call.
namespace lv::test {

struct CharacterCell {
    const char* what;
    TdsColumn column; // named Texto
    QVariant sent;    // a text, or the bytes as stored
    // As read: a lone surrogate or half a code unit of an N value is U+FFFD;
    // none for a value the program cannot read.
    std::optional<QString> read;
};

inline QList<CharacterCell> unfinishedCharacterCells()
{
    using namespace Qt::StringLiterals;
    using Type = TdsColumn::Type;
    const QString high(QChar(0xD83D));
    const QString low(QChar(0xDE00));
    const QString replaced(QChar::ReplacementCharacter);
    const auto column = [](Type type, quint16 width = 8000, quint16 codePage = 1252) {
        return TdsColumn{.name = u"Texto"_s, .type = type, .width = width, .codePage = codePage};
    };
    return {
        {"an nvarchar(20) ending in a high surrogate", column(Type::NVarchar, 20), u"ab"_s + high, u"ab"_s + replaced},
        {"an nchar(1) of a high surrogate", column(Type::NChar, 1), high, replaced},
        {"an nvarchar(max) of 5,000 letters and a high surrogate", column(Type::NVarcharMax),
         QString(5000, u'a') + high, QString(5000, u'a') + replaced},
        {"an ntext ending in a high surrogate", column(Type::NText), u"abc"_s + high, u"abc"_s + replaced},
        {"an nvarchar of odd byte length", column(Type::NVarchar, 20), QByteArray("a\0b", 3), u"a"_s + replaced},
        {"a varchar of code page 932 ending in a lead byte", column(Type::Varchar, 10, 932), QByteArray("ab\x82"),
         std::nullopt},
        // Guards.
        {"a high surrogate inside an nvarchar", column(Type::NVarchar, 20), u"a"_s + high + u"b"_s,
         u"a"_s + replaced + u"b"_s},
        {"an nvarchar ending in a low surrogate", column(Type::NVarchar, 20), u"ab"_s + low, u"ab"_s + replaced},
        {"an empty nvarchar", column(Type::NVarchar, 20), u""_s, u""_s},
        {"a character of code page 932 whole", column(Type::Varchar, 10, 932), QByteArray("ab\x82\xa0"), u"abあ"_s},
        // The first piece holds 2,047 UTF-16 code units, 4,095 bytes of UTF-8.
        {"an nvarchar(max) whose surrogate pair is split between pieces", column(Type::NVarcharMax),
         QString(2046, u'a') + u"😀b"_s, QString(2046, u'a') + u"😀b"_s},
        {"a varchar(max) whose UTF-8 character is split between pieces", column(Type::VarcharMax),
         QString(4094, u'a') + u"éb"_s, QString(4094, u'a') + u"éb"_s},
        {"a text of code page 932 whose character is split between pieces", column(Type::Text, 8000, 932),
         QByteArray(4094, 'a') + "\x82\xa0", QString(4094, u'a') + u"あ"_s},
    };
}

} // namespace lv::test
