/*
 * Each accessor returns one function-local static, built on its first call and shared for the life
 * of the program.
 */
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

bool gblnInverte_Select = false;
bool gblnInverte_Select_Liga = false;
bool gblnInverte_Select_Desliga = false;
