#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace lv::session {

// A row of the login window's company list.
struct CompanyRow {
    QString code;  // characters 9 to 12 of the database name
    QString name;  // NomeEmpresa of the first ParamGeral row; "" when none
};

enum class ListingStatus {
    Skipped,  // server, login or password blank: the list stays empty
    Refused,  // the credentials failed on the master database (its box is shown)
    Listed,   // the companies the login can open
    Failed,   // an unexpected failure (its box is shown); the rows read before it
    Busy,     // a listing or an entry already runs: nothing was done, not even clearing
};

struct CompanyListing {
    ListingStatus status = ListingStatus::Skipped;
    QList<CompanyRow> rows;
};

enum class EntryStatus {
    NothingSelected,  // no company row: nothing happens
    Refused,          // the credentials failed (its box is shown): nothing changed
    NotOpened,        // the main connection failed (its box is shown); the session values are set
    Entered,          // session values set, main connection open, entry logged
    Failed,           // an unexpected failure (its box is shown)
    Busy,             // a listing or an entry already runs: nothing was done
};

// What the login window does with the database: list the company databases
// a login can open, and enter one of them. Boxes go through the message
// sink. The window keeps one instance: while one of its calls runs, another
// (a focus or activation event arriving as a box closes) is turned away.
class LoginSession {
public:
    // Called with true before the databases are read and with false after,
    // on every path: the window hides and shows its buttons there and lets
    // pending events run.
    using BusyChanged = std::function<void(bool busy)>;

    // Checks the credentials on the master database, then opens every
    // company database found (a refused one shows its box and is left out).
    CompanyListing listCompanies(const QString& server, const QString& login, const QString& password,
                                 const BusyChanged& busyChanged = {});

    // "&Entrar": checks the credentials again, fills the session values,
    // opens the main connection, finds the ERP user and logs the entry.
    EntryStatus enter(const QString& server, const QString& login, const QString& password,
                      const std::optional<CompanyRow>& selected);

    bool isBusy() const { return m_busy; }

private:
    bool m_busy = false;
};

} // namespace lv::session
