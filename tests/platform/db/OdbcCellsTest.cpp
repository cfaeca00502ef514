// A cell read from a driver that answers as no driver of ours does today,
// but another may: the read ends, and gives only bytes the driver wrote or no
// value at all.
#include "platform/db/OdbcCells.h"

#include "TimeBound.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <cstring>

using namespace Qt::StringLiterals;
using lv::db::detail::OdbcCell;
using lv::db::detail::OdbcKind;

namespace {

// One answer of SQLGetData: what it returns, the length it tells and the
// bytes it writes into the buffer (a character piece's NUL among them).
struct Answer {
    SQLRETURN result;
    SQLLEN indicator;
    QByteArray written;
};

// A driver that gives its answers in turn, and its last one again at every
// later call, as FreeTDS does when it can convert no more.
struct Driver {
    QList<Answer> answers;
    int calls = 0;

    static SQLRETURN getData(SQLHSTMT stmt, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER buffer, SQLLEN size,
                             SQLLEN* indicator)
    {
        auto& self = *static_cast<Driver*>(stmt);
        const Answer& a = self.answers.at(qMin(self.calls++, int(self.answers.size()) - 1));
        std::memcpy(buffer, a.written.constData(), std::size_t(qMin(SQLLEN(a.written.size()), size)));
        *indicator = a.indicator;
        return a.result;
    }
};

// A full first piece of text: 4,095 bytes and the NUL.
QByteArray fullPiece(char c) { return QByteArray(4095, c) + '\0'; }

TEST(OdbcCells, AReadEndsWithTheBytesTheDriverWroteOrNoValue)
{
    const SQLLEN beyondAnyValue = SQLLEN{3} * 0x7FFFFFFF + 1;
    const struct {
        const char* what;
        OdbcKind kind;
        QList<Answer> answers;
        std::optional<QVariant> read; // none: unreadable
    } cases[] = {
        {"the end without its length",
         OdbcKind::Text,
         {{SQL_SUCCESS, SQL_NO_TOTAL, QByteArray("abc\0", 4)}},
         std::nullopt},
        {"the end with a length past the buffer", OdbcKind::Text, {{SQL_SUCCESS, 5000, fullPiece('a')}}, std::nullopt},
        {"more of unknown length in a piece that did not fill the buffer",
         OdbcKind::Text,
         {{SQL_SUCCESS_WITH_INFO, SQL_NO_TOTAL, QByteArray("ab\0", 3)},
          {SQL_SUCCESS_WITH_INFO, SQL_NO_TOTAL, QByteArray("\0", 1)}},
         std::nullopt},
        {"a later piece that did not fill the buffer",
         OdbcKind::WideText,
         {{SQL_SUCCESS_WITH_INFO, SQL_NO_TOTAL, QByteArray(4094, 'a') + QByteArray(2, '\0')},
          {SQL_SUCCESS_WITH_INFO, SQL_NO_TOTAL, QByteArray(4, '\0')}},
         std::nullopt},
        {"more of a told length in a piece that did not fill the buffer",
         OdbcKind::Text,
         {{SQL_SUCCESS_WITH_INFO, 5000, QByteArray("ab\0", 3)}},
         std::nullopt},
        {"a length past the largest value a server sends",
         OdbcKind::Text,
         {{SQL_SUCCESS_WITH_INFO, beyondAnyValue, fullPiece('a')}},
         std::nullopt},
        {"a Null after a piece",
         OdbcKind::Text,
         {{SQL_SUCCESS_WITH_INFO, SQL_NO_TOTAL, fullPiece('a')}, {SQL_SUCCESS, SQL_NULL_DATA, {}}},
         std::nullopt},
        // Guards.
        {"a text in pieces of unknown length",
         OdbcKind::Text,
         {{SQL_SUCCESS_WITH_INFO, SQL_NO_TOTAL, fullPiece('a')}, {SQL_SUCCESS, 3, QByteArray("bcd\0", 4)}},
         QVariant(QString(4095, u'a') + u"bcd"_s)},
        {"a text in pieces of told length",
         OdbcKind::Text,
         {{SQL_SUCCESS_WITH_INFO, 4098, fullPiece('a')}, {SQL_SUCCESS, 3, QByteArray("bcd\0", 4)}},
         QVariant(QString(4095, u'a') + u"bcd"_s)},
        {"a binary value in pieces of unknown length",
         OdbcKind::Binary,
         {{SQL_SUCCESS_WITH_INFO, SQL_NO_TOTAL, QByteArray(4096, '\0')}, {SQL_SUCCESS, 2, QByteArray("\1\2", 2)}},
         QVariant(QByteArray(4096, '\0') + "\1\2")},
        {"a Null", OdbcKind::WideText, {{SQL_SUCCESS, SQL_NULL_DATA, {}}}, QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const lv::test::TimeBound bound(c.what);
        Driver driver{c.answers};
        QByteArray scratch;
        const OdbcCell cell = lv::db::detail::readOdbcCell(&driver, 0, c.kind, scratch, &Driver::getData);
        if (!c.read) {
            EXPECT_EQ(cell.state, OdbcCell::State::Unreadable);
        } else if (!c.read->isValid()) {
            EXPECT_EQ(cell.state, OdbcCell::State::Null);
        } else {
            EXPECT_EQ(cell.state, OdbcCell::State::Value);
            EXPECT_EQ(cell.value, *c.read);
        }
        EXPECT_LE(driver.calls, c.answers.size()) << "asked again after the driver said all it could";
    }
}

} // namespace
