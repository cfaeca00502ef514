#include "platform/db/Connection.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

// What the driver put into the login packet.
struct LoginPacket {
    QString user;
    QString password;
    QString server;
    QString database;
};

// A listener on a loopback port that answers the driver's pre-login with "no
// encryption", reads the login packet that follows and hangs up. Bounded in
// time: it gives up after a few seconds or when told to stop.
class TdsLoginListener {
public:
    TdsLoginListener()
    {
        std::promise<quint16> portPromise;
        auto portFuture = portPromise.get_future();
        m_thread = std::thread([this, p = std::move(portPromise)]() mutable { run(p); });
        m_port = portFuture.get();
    }
    ~TdsLoginListener() { stop(); }
    TdsLoginListener(const TdsLoginListener&) = delete;
    TdsLoginListener& operator=(const TdsLoginListener&) = delete;

    quint16 port() const { return m_port; }

    // Stops listening; true when a client connected at all.
    bool stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_connected;
    }
    const std::optional<LoginPacket>& login() const { return m_login; }

private:
    static constexpr int kTotalMs = 15000;

    void run(std::promise<quint16>& portPromise)
    {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            portPromise.set_value(0);
            return;
        }
        portPromise.set_value(server.serverPort());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTotalMs);
        while (!m_stop && std::chrono::steady_clock::now() < deadline) {
            if (!server.waitForNewConnection(50))
                continue;
            m_connected = true;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            serve(*socket);
            socket->abort();
            return;
        }
    }

    static std::optional<QByteArray> readMessage(QTcpSocket& socket, char& type)
    {
        QByteArray message;
        for (;;) {
            QByteArray header = readExactly(socket, 8);
            if (header.size() != 8)
                return std::nullopt;
            type = header[0];
            const int length = (quint8(header[2]) << 8) | quint8(header[3]);
            if (length < 8)
                return std::nullopt;
            const QByteArray body = readExactly(socket, length - 8);
            if (body.size() != length - 8)
                return std::nullopt;
            message += body;
            if (header[1] & 0x01)
                return message;
        }
    }

    static QByteArray readExactly(QTcpSocket& socket, qsizetype count)
    {
        QByteArray data;
        while (data.size() < count) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(5000))
                break;
            data += socket.read(count - data.size());
        }
        return data;
    }

    void serve(QTcpSocket& socket)
    {
        char type = 0;
        if (!readMessage(socket, type) || type != 0x12)
            return;
        // VERSION and ENCRYPTION options; encryption "not supported".
        const QByteArray payload = QByteArray::fromHex("00000b0006" "0100110001" "ff" "0f0007d00000" "02");
        QByteArray packet = QByteArray::fromHex("0401") + QByteArray(2, '\0') + QByteArray::fromHex("00000100");
        const int length = int(payload.size()) + 8;
        packet[2] = char(length >> 8);
        packet[3] = char(length & 0xFF);
        socket.write(packet + payload);
        socket.waitForBytesWritten(5000);

        const std::optional<QByteArray> login = readMessage(socket, type);
        if (!login || type != 0x10)
            return;
        m_login = parseLogin(*login);
    }

    static std::optional<LoginPacket> parseLogin(const QByteArray& p)
    {
        if (p.size() < 94)
            return std::nullopt;
        const auto field = [&](int at, bool password) -> QString {
            const int offset = quint8(p[at]) | (quint8(p[at + 1]) << 8);
            const int chars = quint8(p[at + 2]) | (quint8(p[at + 3]) << 8);
            if (offset + chars * 2 > p.size())
                return u"<out of range>"_s;
            QByteArray bytes = p.mid(offset, chars * 2);
            if (password) {
                for (char& b : bytes) {
                    const quint8 x = quint8(b) ^ 0xA5;
                    b = char(quint8((x << 4) | (x >> 4)));
                }
            }
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), chars);
        };
        return LoginPacket{field(40, false), field(44, true), field(52, false), field(68, false)};
    }

    std::thread m_thread;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_connected{false};
    std::optional<LoginPacket> m_login;
};

ConnectionSpec onListener(const TdsLoginListener& listener, const QString& database, const QString& login)
{
    return {u"127.0.0.1,"_s + QString::number(listener.port()), database, login, Authentication::Sql, 5, 5};
}

TEST(SqlServerLogin, EveryCharacterButTheClosingBraceArrivesVerbatim)
{
    const struct {
        const char* what;
        QString database;
        QString login;
        QString password;
    } cases[] = {
        {"plain", u"Mestrano0001"_s, u"lumivart"_s, u"demo"_s},
        {"separators", u"Mestrano;PORT=1"_s, u"ana;PWD={x"_s, u"a;PORT=14334;PWD={x"_s},
        {"equals and blanks", u"Mestrano 0001 = x"_s, u" ana = rui "_s, u" p = w ; "_s},
        {"accents and opening braces", u"MestranoÇÃO"_s, u"joão{"_s, u"pässwörd€{{"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsLoginListener listener;
        ASSERT_NE(listener.port(), 0);
        Connection conn;
        EXPECT_FALSE(conn.open(onListener(listener, c.database, c.login), c.password));
        EXPECT_TRUE(listener.stop()) << "the driver reached the listener's port";
        ASSERT_TRUE(listener.login().has_value()) << conn.lastError().description.toStdString();
        EXPECT_EQ(listener.login()->user, c.login);
        EXPECT_EQ(listener.login()->password, c.password);
        EXPECT_EQ(listener.login()->database, c.database);
        EXPECT_EQ(listener.login()->server, u"127.0.0.1"_s);
        EXPECT_FALSE(conn.database().databaseName().contains(c.password));
    }
}

TEST(SqlServerLogin, AClosingBraceIsRefusedBeforeAnythingIsSent)
{
    const struct {
        const char* what;
        QString server;  // appended to the listener's address when it starts with ","
        QString database;
        QString login;
        QString password;
    } cases[] = {
        {"password", QString(), u"Mestrano0001"_s, u"ana"_s, u"a};PORT={14334};PWD={x"_s},
        {"doubled in the password", QString(), u"Mestrano0001"_s, u"ana"_s, u"a}}b"_s},
        {"login", QString(), u"Mestrano0001"_s, u"ana};PWD={x"_s, u"pw"_s},
        {"database", QString(), u"Mestrano}0001"_s, u"ana"_s, u"pw"_s},
        {"server", u"127.0.0.1};PORT={1"_s, u"Mestrano0001"_s, u"ana"_s, u"pw"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsLoginListener listener;
        ConnectionSpec target = onListener(listener, c.database, c.login);
        if (!c.server.isEmpty())
            target.server = c.server + u',' + QString::number(listener.port());
        Connection conn;
        EXPECT_FALSE(conn.open(target, c.password));
        EXPECT_FALSE(listener.stop()) << "nothing reached the listener";
        EXPECT_TRUE(conn.lastError().description.startsWith(u"O carácter } não é suportado"_s))
            << conn.lastError().description.toStdString();
        EXPECT_FALSE(conn.lastError().description.contains(c.password));
        EXPECT_FALSE(conn.isOpen());
    }
}

} // namespace
