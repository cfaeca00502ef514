#pragma once

#include "session/StartProcedure.h"

#include <QString>

#include <functional>

// The session's procedures of the module MainMod (the toolkit holds the
// others, toolkit/MainMod.h).
namespace MainMod {

// The start procedure: command line, single instance, regional symbols,
// then `showLogin`. The caller runs the event loop on Running and ends on
// anything else, keeping the result (and with it the instance lock) alive
// while the program runs.
lv::session::StartResult Main(const lv::session::StartEnvironment& environment,
                              const std::function<void()>& showLogin);

// The command line of this program (see lv::session::readCommandLine).
lv::session::CommandLineResult LeLinhaComando(const QString& strLinha);

// The ERP parameters into ParametrosGerais(), on the main connection for
// the session's ERP user (see lv::session::readErpParameters). Without an
// open main connection only registosvisualizar 0 becomes 50.
void LeParametrosGerais();

} // namespace MainMod
