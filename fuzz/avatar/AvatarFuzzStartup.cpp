/*
 * Puts the avatar class in the registration lists before starting the engine, because the start is
 * what uses them.
 */
#include "fuzz/avatar/AvatarFuzzStartup.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "fuzz/FuzzEngineStartup.h"

void StartEngineWithAvatarsForFuzzing()
{
    static const RegistrationLists s_Lists = { nullptr, nullptr, &RegisterAvatarClass };
    SetRegistrationLists(&s_Lists);
    StartEngineForFuzzing(nullptr);
}
