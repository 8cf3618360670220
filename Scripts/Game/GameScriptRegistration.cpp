/*
 * Registers the game's script classes in three batches: level, actors and front end. Each entry
 * function opens its own ScriptRegistration on the same game image, passes it by reference through
 * a chain of group functions and returns the error count gathered on the way. The pathfinding
 * classes are described here in full, member by member, while the other groups are described by
 * functions that the included headers declare. Order matters where one group builds on another, as
 * the scene classes do on the power-ups.
 */
#include "Scripts/Game/GameScriptRegistration.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Game/Actors/ActorRegistration.h"
#include "Scripts/Game/Actors/HudRegistration.h"
#include "Scripts/Game/Actors/PowerUps/PowerUpRegistration.h"
#include "Scripts/Game/Actors/Props/PropRegistration.h"
#include "Scripts/Game/Actors/Spawning/SpawningRegistration.h"
#include "Scripts/Game/Actors/SidekickRegistration.h"
#include "Scripts/Game/Actors/UnarmedCombatRegistration.h"
#include "Scripts/Game/FrontEnd/FrontEndRegistration.h"
#include "Scripts/Game/Pathfinding/JumpPointGrid.h"
#include "Scripts/Game/Pathfinding/JumpPointPathTester.h"
#include "Scripts/Game/Pathfinding/JumpPointSearch.h"
#include "Scripts/Game/Pathfinding/SearchPath.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"
#include "Scripts/Game/Controls/ControlsRegistration.h"
#include "Scripts/Game/Demo/DemoRegistration.h"
#include "Scripts/Game/Effects/EffectsRegistration.h"
#include "Scripts/Game/Humanoid/HandReach.h"
#include "Scripts/Game/Level/LevelRegistration.h"
#include "Scripts/Game/Minimap/MinimapRegistration.h"
#include "Scripts/Game/Panels/PanelRegistration.h"
#include "Scripts/Game/Showcase/ShowcaseRegistration.h"
#include "Scripts/Game/Scene/SceneRegistration.h"
#include "Scripts/Game/Pooling/PoolingRegistration.h"
#include "Scripts/Game/Spawning/LevelSpawnerRegistration.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TarvoGame
{
    namespace
    {
        constexpr uint32_t kPublic = kFieldPublic;
        // Two flags joined: the field is private and also left out of serialization. It marks
        // working state such as a found tile system or the current path, as opposed to settings.
        constexpr uint32_t kCache = kFieldPrivate | kFieldNotSerialized;

        // Describes the enumeration and the node first, then the search, and after them the grid,
        // the service and the tester. A member renamed in its class has to be renamed in its entry
        // here too.
        void RegisterPathfinding(ScriptRegistration& r)
        {
            const char* ns = GameTexts::kGameNamespace;
            // The values come from the C++ enumerators, so the order of these lines does not set
            // the numbers. A direction added to the enumeration needs a line of its own here.
            r.Class<JumpDirection>(ns, "JumpDirection")
                .Value("Up", JumpDirection::Up)
                .Value("Right", JumpDirection::Right)
                .Value("Down", JumpDirection::Down)
                .Value("Left", JumpDirection::Left)
                .Value("UpRight", JumpDirection::UpRight)
                .Value("DownRight", JumpDirection::DownRight)
                .Value("DownLeft", JumpDirection::DownLeft)
                .Value("UpLeft", JumpDirection::UpLeft);
            r.Class<JumpPointNode>(ns, "JumpPointNode")
                .TARVO_FIELD(JumpPointNode, parent, kPublic)
                .TARVO_FIELD(JumpPointNode, cell, kPublic)
                .TARVO_FIELD(JumpPointNode, cost, kPublic)
                .TARVO_FIELD(JumpPointNode, direction, kPublic)
                .TARVO_METHOD(JumpPointNode, Create)
                .TARVO_METHOD(JumpPointNode, Release);
            // The search's working state is registered as public throughout, unlike the grid's,
            // which is all kCache. Like the node, this class registers no message methods.
            r.Class<JumpPointSearch>(ns, "JumpPointSearch")
                .TARVO_FIELD(JumpPointSearch, grid, kPublic)
                .TARVO_FIELD(JumpPointSearch, successors, kPublic)
                .TARVO_FIELD(JumpPointSearch, successorCount, kPublic)
                .TARVO_FIELD(JumpPointSearch, goal, kPublic)
                .TARVO_FIELD(JumpPointSearch, isSearching, kPublic)
                .TARVO_FIELD(JumpPointSearch, closedStamps, kPublic)
                .TARVO_FIELD(JumpPointSearch, closedStamp, kPublic)
                .TARVO_FIELD(JumpPointSearch, openList, kPublic)
                .TARVO_FIELD(JumpPointSearch, activeNodes, kPublic)
                .TARVO_METHOD(JumpPointSearch, Begin)
                .TARVO_METHOD(JumpPointSearch, Step)
                .TARVO_METHOD(JumpPointSearch, BuildPath)
                .TARVO_METHOD(JumpPointSearch, Reset)
                .TARVO_METHOD(JumpPointSearch, JumpFrom)
                .TARVO_METHOD(JumpPointSearch, Jump)
                .TARVO_METHOD(JumpPointSearch, NeighbourDirections)
                .TARVO_METHOD(JumpPointSearch, NaturalDirections)
                .TARVO_METHOD(JumpPointSearch, StepInDirection)
                .TARVO_METHOD(JumpPointSearch, DirectionBetween)
                .TARVO_METHOD(JumpPointSearch, Distance);
            // The first of three classes here that also register their message methods; the
            // service and the tester are the others.
            r.Class<JumpPointGrid>(ns, "JumpPointGrid")
                .TARVO_FIELD(JumpPointGrid, tileSystem, kCache)
                .TARVO_FIELD(JumpPointGrid, rows, kCache)
                .TARVO_FIELD(JumpPointGrid, columns, kCache)
                .TARVO_FIELD(JumpPointGrid, blocked, kCache)
                .TARVO_FIELD(JumpPointGrid, cellValues, kCache)
                .TARVO_FIELD(JumpPointGrid, search, kCache)
                .MessageMethods()
                .TARVO_METHOD(JumpPointGrid, BlockBorder)
                .TARVO_METHOD(JumpPointGrid, ReadTiles)
                .TARVO_METHOD(JumpPointGrid, DirectionIndex)
                .TARVO_METHOD(JumpPointGrid, InBounds)
                .TARVO_METHOD(JumpPointGrid, FindPath);
            // Four lookups appear twice, once under the plain name and once with the suffix
            // Static, so the two forms stay distinct by name. IsWalkableAt has a single entry
            // without the suffix.
            r.Class<TilePathService>(ns, "TilePathService")
                .TARVO_FIELD(TilePathService, tileSystem, kCache)
                .TARVO_FIELD(TilePathService, grid, kCache)
                .TARVO_FIELD(TilePathService, pathCells, kCache)
                .MessageMethods()
                .TARVO_METHOD(TilePathService, FindPath)
                .TARVO_METHOD(TilePathService, IsBlockedAt)
                .TARVO_METHOD(TilePathService, CellValueAt)
                .TARVO_METHOD(TilePathService, TileHasFlag)
                .TARVO_METHOD(TilePathService, FindPathStatic)
                .TARVO_METHOD(TilePathService, IsBlockedAtStatic)
                .TARVO_METHOD(TilePathService, IsWalkableAt)
                .TARVO_METHOD(TilePathService, CellValueAtStatic)
                .TARVO_METHOD(TilePathService, TileHasFlagStatic)
                .TARVO_METHOD(TilePathService, get_Instance);
            // Of the ten fields, speed is the one registered as public; the other nine are private
            // state of the walk and are not serialized.
            r.Class<JumpPointPathTester>(ns, "JumpPointPathTester")
                .TARVO_FIELD(JumpPointPathTester, mover, kCache)
                .TARVO_FIELD(JumpPointPathTester, tileSystem, kCache)
                .TARVO_FIELD(JumpPointPathTester, grid, kCache)
                .TARVO_FIELD(JumpPointPathTester, lastTarget, kCache)
                .TARVO_FIELD(JumpPointPathTester, pathCells, kCache)
                .TARVO_FIELD(JumpPointPathTester, speed, kPublic)
                .TARVO_FIELD(JumpPointPathTester, nextIndex, kCache)
                .TARVO_FIELD(JumpPointPathTester, segmentStart, kCache)
                .TARVO_FIELD(JumpPointPathTester, segmentEnd, kCache)
                .TARVO_FIELD(JumpPointPathTester, progress, kCache)
                .MessageMethods()
                .TARVO_METHOD(JumpPointPathTester, MoveTo);
        }
    }
}

// A refusal does not stop the run: all nine groups are registered in turn and the count is read
// once at the end, so 0 means that none of them was refused anything.
int32_t RegisterGameLevelClasses()
{
    // The registrar lives for this call alone, so its count covers this batch. With two refusals
    // here and one among the actors, the callers get 2 and 1, not a total of 3, and each result
    // has to be checked.
    ScriptRegistration r(KitTexts::kGameImage);
    // Defined in the unnamed namespace inside TarvoGame, yet reachable by this qualified name
    // because the call is in the same source file.
    TarvoGame::RegisterPathfinding(r);
    TarvoGame::RegisterPooling(r);
    TarvoGame::RegisterLevel(r);
    TarvoGame::RegisterLevelSpawners(r);
    TarvoGame::RegisterDemo(r);
    TarvoGame::RegisterGameControlClasses(r);
    TarvoGame::RegisterGameEffectClasses(r);
    TarvoGame::RegisterMinimap(r);
    TarvoGame::RegisterHumanoid(r);
    return r.GetErrorCount();
}

// Works like the level batch, with a registrar of its own. A group that refers to another group's
// classes belongs after it in this list.
int32_t RegisterGameActorClasses()
{
    ScriptRegistration r(KitTexts::kGameImage);
    TarvoGame::RegisterActors(r);
    TarvoGame::RegisterSpawning(r);
    TarvoGame::RegisterSidekicks(r);
    TarvoGame::RegisterUnarmedCombat(r);
    TarvoGame::RegisterPowerUps(r);
    TarvoGame::RegisterProps(r);
    // After the power-ups: the speed pick-up is one.
    TarvoGame::RegisterGameSceneClasses(r);
    // Includes refusals from the scene classes, since they share the registrar with the groups
    // before them.
    return r.GetErrorCount();
}

// The HUD goes in with this batch although its header sits among the actors', so a refused HUD
// class shows up in this count and not in the actors' one.
int32_t RegisterGameFrontEndClasses()
{
    ScriptRegistration r(KitTexts::kGameImage);
    TarvoGame::RegisterHud(r);
    TarvoGame::RegisterFrontEnd(r);
    TarvoGame::RegisterGamePanels(r);
    TarvoGame::RegisterGameShowcase(r);
    return r.GetErrorCount();
}
