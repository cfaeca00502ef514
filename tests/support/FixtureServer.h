#pragma once

#include <QString>
#include <QTemporaryDir>

namespace lv::test {

// A private copy of the demo server: login "lumivart", password "demo";
// Mestrano0001 (configured), Mestrano0002 (empty ParamGeral), Mestrano0003
// (not granted) and Arquivo2019. The server is built once per test run (the
// folder LV_FIXTURE_SERVER names), else once per test process; each instance
// only copies its files into a folder of its own, so a test may change it
// freely.
class FixtureServer {
public:
    FixtureServer();

    QString server() const;  // "sqlite:<folder>"
    QString folder() const { return m_dir.path(); }
    QString login() const;
    QString password() const;

private:
    QTemporaryDir m_dir;
};

} // namespace lv::test
