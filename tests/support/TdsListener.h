#pragma once

#include <QByteArray>
#include <QVariant>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

class QTcpSocket;

namespace lv::test {

// What the driver put into the login packet.
struct TdsLogin {
    QString user;
    QString password;
    QString server;
    QString database;
};

// One request the driver sent after the login: the statement, and the texts
// bound to it in order (other values are not kept); with bound values, the
// parameters as the driver declared them ("@P1 varchar(max),@P2 int").
struct TdsRequest {
    QString statement;
    QStringList values;
    QString parameters{};
    // Every value bound, in order: a text as text, a whole number as qint64,
    // a float as double; any other value, and a Null number, invalid.
    QVariantList bound{};
};

// How the listener refuses a request, as a server would: an error message
// (the number 0 sends none), the open transaction ended with it, the
// connection dropped instead of any answer, or no answer at all until the
// client gives up waiting (its query time-out sends an attention, which is
// acknowledged).
struct TdsRefusal {
    int number = 0;
    QString text;
    bool endsTransaction = false;
    bool hangsUp = false;
    bool neverAnswers = false;
};

// A column of a result as a real table's column travels: its type, with the
// precision and scale of a numeric and the declared width of a character or
// binary column (the n of varchar(n), char(n), nvarchar(n), nchar(n),
// varbinary(n)), from which Qt's ODBC plugin sized its first read of a value.
// Char and NChar values go padded with blanks to the width, as a server sends
// them. Text, NText and Image travel as the old long types do (text pointer,
// timestamp, length), as a server sends a text column: the plugin read such a
// text whole up to 64 KiB only. The max kinds come in pieces: the plugin read
// a varchar(max) over 255 bytes not at all.
struct TdsColumn {
    enum class Type {
        Varchar, NVarchar, Char, NChar, Varbinary, VarcharMax, NVarcharMax, VarbinaryMax, Text, NText, Image,
        Int, SmallInt, BigInt, Bit, Numeric, Decimal, Money, SmallMoney, Float, Real, DateTime
    };
    QString name;
    Type type = Type::Varchar;
    quint8 precision = 18;
    quint8 scale = 0;
    quint16 width = 8000;
    // A character column's collation, by its code page: 1252 (Latin1_General,
    // the company databases') or 932 (Japanese, double-byte), whose values are
    // given as their bytes.
    quint16 codePage = 1252;

    // The N kinds take two bytes a character.
    bool wide() const { return type == Type::NVarchar || type == Type::NChar; }
    // The most bytes a value takes, as the column is announced and as the
    // catalogue's max_length tells it (8,000 at most).
    quint16 bytes() const { return quint16(qMin(wide() ? 2 * int(width) : int(width), 8000)); }
};

// A row of such a result: one value per column, an invalid QVariant for Null.
// Texts are QStrings (sent in code page 1252, or UTF-16 for the N types) or
// their bytes as stored, binaries QByteArrays, whole numbers and bits numbers
// or bools, a numeric, decimal or money a number or a text such as "-12.50",
// a float or real a double, a datetime a QDateTime.
using TdsRow = QList<QVariant>;

// A result of one row (more when told) whose first column is a varchar of
// code page 1252 (the usual collation of company databases). Without a column
// name it is no result set, only "one row affected" (an update that found its
// row).
struct TdsResult {
    QString column;
    QByteArray cp1252;
    // How the first value travels instead: as bytes (varbinary), or as a
    // long value in pieces (varchar(max), varbinary(max)).
    enum class Kind { Varchar, Varbinary, VarcharMax, VarbinaryMax } kind = Kind::Varchar;
    // Further varchar columns of the row: name and value.
    QList<std::pair<QString, QByteArray>> more{};
    // The first value is Null instead.
    bool null = false;
    // Rows after the first: the first column's value (the others as in the
    // first row).
    QList<QByteArray> laterRows{};
    // An error after the rows: the read fails part way, as a server that
    // meets an overflow or a damaged page while it sends a result.
    std::optional<TdsRefusal> failsAfterRows{};
    // The further columns of the rows after the first, a list a row, when
    // they differ from the first row's.
    QList<QList<QByteArray>> laterMore{};
    // A result of any shape instead: when there are columns, the result is
    // exactly these columns and rows, and the fields above but failsAfterRows
    // are not used.
    QList<TdsColumn> columns{};
    QList<TdsRow> rows{};
    // After the rows nothing more, until the client gives up waiting (its
    // query time-out sends an attention, which is acknowledged): a server
    // that stalls part way through a result.
    bool stallsAfterRows = false;
};

// A result of these columns and rows.
inline TdsResult typedResult(QList<TdsColumn> columns, QList<TdsRow> rows)
{
    TdsResult result;
    result.columns = std::move(columns);
    result.rows = std::move(rows);
    return result;
}

// A server on a loopback port that speaks just enough of the wire protocol to
// see what the ODBC driver sends. Without an answer it reads the login packet
// and hangs up; with one it accepts the login and answers each request whose
// text the function accepts with its result, every other request with "done".
// Bounded in time: it gives up after some seconds in which no client connected
// or sent a byte, or when told to stop.
// Transactions follow the transaction manager requests: begin, commit and
// rollback, and a commit or rollback without an open transaction is refused
// (3902, 3903) as the server did. They are kept as requests named
// "TM_BEGIN_XACT", "TM_COMMIT_XACT" and "TM_ROLLBACK_XACT". "select @@TRANCOUNT"
// is answered from that state (1 or 0).
class TdsListener {
public:
    using Answer = std::function<std::optional<TdsResult>(const TdsRequest&)>;
    using Refuse = std::function<std::optional<TdsRefusal>(const TdsRequest&)>;

    explicit TdsListener(Answer answer = {});
    ~TdsListener();
    TdsListener(const TdsListener&) = delete;
    TdsListener& operator=(const TdsListener&) = delete;

    quint16 port() const { return m_port; }

    // Refuses the requests the function picks (set before the client connects).
    void setRefusal(Refuse refuse);

    // The row counts a request's writing statements report, in order, before
    // its result (an update reporting 1, say). As on SQL Server, a session
    // whose batch said "SET NOCOUNT ON" (and not OFF after it) reports none
    // from then on. Set before the first connection.
    using RowCounts = std::function<QList<quint64>(const TdsRequest&)>;
    void setRowCounts(RowCounts counts) { m_rowCounts = std::move(counts); }

    // Stops listening; true when a client connected at all. Read the login
    // and the requests only after this.
    bool stop();
    const std::optional<TdsLogin>& login() const { return m_login; }
    const QList<TdsRequest>& requests() const { return m_requests; }

private:
    void run(std::promise<quint16>& portPromise);
    void serve(QTcpSocket& socket);
    std::optional<QByteArray> readMessage(QTcpSocket& socket, char& type);
    QByteArray readExactly(QTcpSocket& socket, qsizetype count);
    void heard();  // a client spoke: the time limit starts again

    Answer m_answer;
    Refuse m_refuse;
    RowCounts m_rowCounts;
    std::atomic<std::chrono::steady_clock::time_point> m_deadline;
    std::thread m_thread;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_connected{false};
    std::mutex m_mutex;  // the login and the requests, written by the connections' threads
    std::optional<TdsLogin> m_login;
    QList<TdsRequest> m_requests;
};

// The embedded server is not reached by a listener: "127.0.0.1,<port>".
QString listenerServer(const TdsListener& listener);

} // namespace lv::test
