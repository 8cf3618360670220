#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

// Constant-initialised: every entry is null and every count 0 before any code
// runs, so static initialisers of any translation unit may register.
static constinit GlobalCallbacks s_GlobalCallbacks;

GlobalCallbacks& GetGlobalCallbacks()
{
    return s_GlobalCallbacks;
}

// Every argument list shares one layout, so the size counts the slots.
static_assert(sizeof(GlobalCallbacks) == 55 * sizeof(CallbackArray<>), "GlobalCallbacks must hold exactly 55 callback arrays");
