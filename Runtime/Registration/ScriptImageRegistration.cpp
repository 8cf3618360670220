#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Engine/EngineScriptRegistration.h"
#include "Scripts/Kits/TileMap/TileMapKitRegistration.h"

int32_t RegisterScriptImages()
{
    // The game's image builds on the engine's classes.
    int32_t refusals = RegisterEngineScriptClasses();
    refusals += RegisterTileMapKitClasses();
    return refusals;
}
