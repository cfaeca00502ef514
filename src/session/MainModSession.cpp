/*
 * MainMod entry points that forward to the session functions: the start procedure, command-line
 * reading for this program, and reading the ERP parameters on gConnLocal for the session's user.
 */
#include "session/MainModSession.h"

#include "session/ParameterReader.h"
#include "toolkit/SessionState.h"

namespace MainMod {

lv::session::StartResult Main(const lv::session::StartEnvironment& environment,
                              const std::function<void()>& showLogin)
{
    return lv::session::runStart(environment, showLogin);
}

lv::session::CommandLineResult LeLinhaComando(const QString& strLinha)
{
    return lv::session::readCommandLine(strLinha, lv::session::thisProgram());
}

void LeParametrosGerais()
{
    lv::session::readErpParameters(gConnLocal(), Sessao().gstrUtilizador, ParametrosGerais());
}

} // namespace MainMod
