/*
 * The constructor and destructor each build a temporary PelkSession, one to open m_connection and
 * keep the result in m_opened, the other to close it.
 */
#include "session/LocalConnection.h"

#include "session/PelkSession.h"

namespace lv::session {

LocalConnection::LocalConnection()
{
    db::Connection* own = &m_connection;
    m_opened = PelkSession().Abre_Connexao_Local(own, 120, 60, false, false);
}

LocalConnection::~LocalConnection()
{
    db::Connection* own = &m_connection;
    PelkSession().Fecha_Conneccao(own);
}

} // namespace lv::session
