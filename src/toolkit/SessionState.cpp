#include "toolkit/SessionState.h"

SessaoValues& Sessao()
{
    static SessaoValues values;
    return values;
}

ParametrosGeraisValues& ParametrosGerais()
{
    static ParametrosGeraisValues values;
    return values;
}
