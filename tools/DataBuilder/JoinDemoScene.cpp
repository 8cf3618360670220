/*
 * Describes a small scene as lists of objects, components, behaviours and prefabs, and leaves a
 * fill step to finish it. JoinDemoScene has AddJoinObjects write the lists; the fill, run later
 * against the scene's contents, finds the listed items again by name, tags the camera and hands
 * the cube to the join behaviour. Both halves use the same name constants, and a behaviour or cube
 * that can't be found makes the fill return false.
 */
#include "tools/DataBuilder/JoinDemoScene.h"

#include <memory>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Game/Demo/DemoDeviceJoin.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

const char kJoinDemoCubeName[] = "JoinCube";

// The scene's own names, in a namespace of their own: the builder's
// sources are compiled in batches.
namespace JoinDemoParts
{
const char kCameraName[] = "JoinCamera";
const char kJoinName[] = "DeviceJoin";
const char kJoinClass[] = "TarvoGame.DemoDeviceJoin";

void AddJoinObjects(ScriptedLevel& scene, const GameLevelVisuals& visuals)
{
    // The players stand at z -10, a little apart: the camera looks at them
    // from 6 behind.
    scene.objects.push_back({ kCameraName, nullptr, true, Vector3f(0.0f, 0.0f, -16.0f) });
    scene.components.push_back(DemoCamera(kCameraName));
    scene.objects.push_back({ kJoinDemoCubeName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.components.push_back({ kJoinDemoCubeName, &TypeRecords::SpriteRenderer, visuals.SpriteRendererSetUp(kGameSpriteItemPickup) });
    scene.behaviours.push_back({ kJoinDemoCubeName, "TarvoGame.DemoCube", true });
    scene.prefabs.push_back(kJoinDemoCubeName);
    scene.objects.push_back({ kJoinName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kJoinName, kJoinClass, true });
}

bool FillJoin(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::DemoDeviceJoin> join = BehaviourOf<TarvoGame::DemoDeviceJoin>(contents, kJoinName, kJoinClass);
    if (join == nullptr || !SetGameTag(contents, kCameraName, GameTexts::kMainCameraTag))
        return false;
    // Tested on return, so a cube that can't be found fails the fill instead of leaving the field
    // null unnoticed.
    join->playerPrefab = GameObjectOf(contents, kJoinDemoCubeName);
    return join->playerPrefab != nullptr;
}
}

ScriptedLevel JoinDemoScene()
{
    using namespace JoinDemoParts;
    ScriptedLevel scene;
    std::shared_ptr<GameLevelVisuals> visuals = AddDemoSceneVisuals(scene);
    if (visuals)
        AddJoinObjects(scene, *visuals);
    // The lambda shares ownership of the visuals, so they outlive this function while the fill is
    // kept. Null visuals mean no objects were listed, and the fill then returns false without a
    // lookup.
    scene.fill = [visuals](const ScriptedLevelContents& contents) { return visuals && FillJoin(contents); };
    return scene;
}
