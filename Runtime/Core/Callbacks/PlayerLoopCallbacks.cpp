#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"

// Constant-initialised: null in every slot before any code runs, so module
// start-up of any order may fill it.
static constinit PlayerLoopCallbacks s_PlayerLoopCallbacks{};

PlayerLoopCallbacks& GetPlayerLoopCallbacks()
{
    return s_PlayerLoopCallbacks;
}

static_assert(sizeof(PlayerLoopCallbacks) == 120 * sizeof(void*), "PlayerLoopCallbacks must hold exactly 120 function pointers");
