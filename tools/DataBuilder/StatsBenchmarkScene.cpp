#include "tools/DataBuilder/StatsBenchmarkScene.h"

#include <memory>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Scripts/Game/FrontEnd/Debug/StatsOverlay.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

const char kStatsBenchmarkCameraName[] = "StatsCamera";

// The scene's own names, in a namespace of their own: the builder's
// sources are compiled in batches.
namespace StatsBenchmarkParts
{
const char kOverlayClass[] = "TarvoGame.StatsOverlay";
const char kRateWindowName[] = "StatsRateWindow";
const char kRateLabelName[] = "StatsRateLabel";

void AddStatsObjects(ScriptedLevel& scene)
{
    // The grid spans 0 to 51 on each axis: the camera looks at it from
    // beyond its near corner.
    scene.objects.push_back({ kStatsBenchmarkCameraName, nullptr, true, Vector3f(25.5f, 25.5f, -60.0f) });
    scene.components.push_back(DemoCamera(kStatsBenchmarkCameraName));
    scene.components.push_back({ kStatsBenchmarkCameraName, &TypeRecords::GUILayer, nullptr });
    scene.behaviours.push_back({ kStatsBenchmarkCameraName, kOverlayClass, true });
    scene.behaviours.push_back({ kStatsBenchmarkCameraName, "TarvoGame.CubeGridBenchmark", true });
    scene.behaviours.push_back({ kStatsBenchmarkCameraName, "TarvoGame.FrameTimeLabel", true });
    scene.objects.push_back({ kRateWindowName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ kRateWindowName, "TarvoGame.HUDFPS2", true });
    scene.objects.push_back({ kRateLabelName, nullptr, true, Vector3f(0.9f, 0.05f, 0.0f) });
    scene.components.push_back({ kRateLabelName, &TypeRecords::GUIText, nullptr });
    scene.behaviours.push_back({ kRateLabelName, "TarvoGame.FrameRateLabel", true });
}

bool FillStats(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TarvoGame::StatsOverlay> overlay = BehaviourOf<TarvoGame::StatsOverlay>(contents, kStatsBenchmarkCameraName, kOverlayClass);
    if (overlay == nullptr)
        return false;
    overlay->audioFeedback = true;
    // The graph at the bottom left, clear of the frame-time label and the
    // frame-rate window at the top left.
    overlay->anchor = TarvoEngine::Vector2(0.0f, 1.0f);
    return SetGameTag(contents, kStatsBenchmarkCameraName, GameTexts::kMainCameraTag);
}
}

ScriptedLevel StatsBenchmarkScene()
{
    using namespace StatsBenchmarkParts;
    ScriptedLevel scene;
    std::shared_ptr<GameLevelVisuals> visuals = AddDemoSceneVisuals(scene);
    if (visuals)
        AddStatsObjects(scene);
    scene.fill = [visuals](const ScriptedLevelContents& contents) { return visuals && FillStats(contents); };
    return scene;
}
