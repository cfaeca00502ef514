#pragma once

#include "platform/db/Connection.h"

namespace lv::session {

// A connection of its own to the company database for one action: opened
// from the session values through Pelk.Abre_Connexao_Local (command time-out
// 120 s, connection time-out 60 s; a failure shows the opener's box) and
// given up through Pelk.Fecha_Conneccao when it dies. An action goes on when
// the open failed: its first statement then fails on the closed connection.
class LocalConnection {
public:
    LocalConnection();
    ~LocalConnection();
    LocalConnection(const LocalConnection&) = delete;
    LocalConnection& operator=(const LocalConnection&) = delete;

    bool opened() const { return m_opened; }
    db::Connection& connection() { return m_connection; }

private:
    db::Connection m_connection;
    bool m_opened = false;
};

} // namespace lv::session
