/*
 * Registers the script classes of the engine, the UI, the three kits and the game, in that order,
 * and adds up the refusals the calls return. Each group must come after the groups its classes
 * build on.
 */
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Engine/EngineScriptRegistration.h"
#include "Scripts/Game/GameScriptRegistration.h"
#include "Scripts/Kits/Camera2D/Camera2DKitRegistration.h"
#include "Scripts/Kits/Input/InputKitRegistration.h"
#include "Scripts/Kits/TileMap/TileMapKitRegistration.h"
#include "Scripts/UI/UIScriptRegistration.h"

int32_t RegisterScriptImages()
{
    // The game's image builds on the engine's classes.
    int32_t refusals = RegisterEngineScriptClasses();
    // A refusal does not stop the run: the groups that follow still register, and the total tells
    // the caller how many failed.
    refusals += RegisterUIScriptClasses();
    refusals += RegisterTileMapKitClasses();
    refusals += RegisterCamera2DKitClasses();
    refusals += RegisterInputKitClasses();
    // The game's classes build on the kits'.
    refusals += RegisterGameLevelClasses();
    refusals += RegisterGameActorClasses();
    refusals += RegisterGameFrontEndClasses();
    return refusals;
}
