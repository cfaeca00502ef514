#include "pelk/Pelk.h"

Pelk& gPelk()
{
    // Holds plain values only, so it may outlive the application object.
    static Pelk instance;
    return instance;
}
