#pragma once

#include <QString>

#include <optional>

namespace lv::db {
class Connection;
}

// The second way into the main window: a caller hands over one command
// string instead of the login window. The window layer shows the main window
// (lv::ui::EntradaDirectaMenu).
namespace lv::session {

// "[server];[company code];[SQL login];[password];[SQL or WIN];": a field
// left out is absent and keeps the session value it would set.
struct DirectEntryCommand {
    std::optional<QString> server;
    std::optional<QString> companyCode;
    std::optional<QString> login;
    std::optional<QString> password;
    std::optional<QString> authentication;
};

// Cuts at every "];" and trims each piece of blanks; a value is its piece
// without the first character (the "["), at most 150 characters. The empty
// piece after the last "];" is no field.
DirectEntryCommand readDirectEntryCommand(const QString& command);

// The login the server knows an open connection by: SUSER_SNAME() on SQL
// Server, the login that opened it on the embedded server. Absent when it
// cannot be read (the connection's lastError() then says why, if it can).
std::optional<QString> serverLogin(db::Connection& connection);

// Whose ERP user the session is. Under Windows authentication no password
// proves the command's login field, so the server says who connected;
// under SQL authentication the login is the one the password was checked
// for.
std::optional<QString> erpIdentity(db::Connection& connection, const QString& authentication,
                                   const QString& commandLogin);

// A company code becomes part of a database name: four ASCII letters or digits.
bool isCompanyCode(const QString& code);

enum class DirectEntryStatus {
    Incomplete,    // server or company code blank: nothing shown
    BadCompanyCode,  // not a company code (a box says so); nothing opened
    NotOpened,     // the main connection failed (its box is shown)
    Unidentified,  // the server did not say who connected (a box says why)
    NotErpUser,    // the refusal box is shown; the main connection stays open
    Ready,         // session filled, connections open: show the main window
};

// Fills the session values from the command, opens gConnLocal, finds the
// ERP user and, for one, opens gConnAux1 and gConnAux2 and reads the company
// name. Writes no event-log entry.
DirectEntryStatus enterDirectly(const QString& command);

} // namespace lv::session
