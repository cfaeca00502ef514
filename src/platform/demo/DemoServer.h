#pragma once

#include "platform/db/DbError.h"

#include <QString>

namespace lv::demo {

// The demo server: one login that is also an ERP user, and four databases:
//   Mestrano0001  configured company, full ERP data (granted)
//   Mestrano0002  unconfigured company: ParamGeral exists but is empty (granted)
//   Mestrano0003  company the login may not open (registered, not granted)
//   Arquivo2019   a database outside the company name pattern (granted)
// The default login is "lumivart" with the password "demo".
struct DemoOptions {
    QString login = QStringLiteral("lumivart");
    QString password = QStringLiteral("demo");
    int products = 3000;        // rows of Produtos in Mestrano0001
    bool replaceExisting = false;  // otherwise a folder holding a server is refused
};

// Writes the server into a folder (created when missing) as the embedded
// server's SQLite files.
db::DbError buildDemoServer(const QString& folder, const DemoOptions& options = {});

// The same server as a T-SQL script for a real SQL Server.
QString demoTsqlScript(const DemoOptions& options = {});

} // namespace lv::demo
