/*
 * Turns a table of scenes into a build that BuildScriptedData can write. GameBuild adds the shared
 * audio first, then looks up each name, runs that scene's maker and stores the result beside its
 * path; GameBuildScene later finds a scene through the same path. Global managers are set up
 * through the configureManager callback, which gives them tags, layer names and collision rules.
 * GameTagID answers from the same tag table that registration walks, so the IDs put on objects
 * agree with those in the tag manager.
 */
#include "tools/DataBuilder/GameLevelData.h"

#include <cstring>
#include <stdexcept>
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/ControlsDemoScene.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/EffectStageScenes.h"
#include "tools/DataBuilder/ExplosionBenchScene.h"
#include "tools/DataBuilder/FrontEndScenes.h"
#include "tools/DataBuilder/GameBuildAudio.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/HumanoidDemoScene.h"
#include "tools/DataBuilder/InputTestScene.h"
#include "tools/DataBuilder/JoinDemoScene.h"
#include "tools/DataBuilder/StatsBenchmarkScene.h"
#include "tools/DataBuilder/TileEffectsDemoScene.h"
#include "tools/DataBuilder/PoolDemoScene.h"
#include "tools/DataBuilder/ProjectileShowcaseScene.h"
#include "tools/DataBuilder/SceneKitDemoScene.h"

const char kGameLevelSceneName[] = "Level1";

// The build's paths and GameBuildScene's search both come from here, so they cannot differ in
// spelling: Level1 gives Assets/Scenes/Level1.tarvo.
core::string GameScenePath(const char* name) { return FormatString("Assets/Scenes/%s.tarvo", name); }

// The movement motor moves after the actors that steer it have set its
// direction for the step.
const ScriptedClassOrder kGameLevelClasses[] = {
    { "TarvoGame.Player", 0 },
    { "TarvoGame.Enemy", 0 },
    { "TarvoGame.UnarmedEnemy", 0 },
    { "TarvoGame.MovementMotor", 100 },
    { "TarvoGame.Bullet", 0 },
    { "TarvoGame.PlayerSpawnPoint", 0 },
    { "TarvoGame.GameCamera", 0 },
    { "TarvoGame.CameraMover", 0 },
    { "Camera2DKit.PixelCamera", 0 },
    { "TileMapKit.TileSystem", 0 },
    { "TileMapKit.Chunk", 0 },
    { "TarvoGame.JumpPointGrid", 0 },
    { "TarvoGame.TilePathService", 0 },
    { "TarvoGame.SpawnPool", 0 },
    { "TarvoGame.HealthMeter", 0 },
    { "TarvoGame.LevelManager", 0 },
    { "TarvoGame.LevelGoal", 0 },
    { "TarvoGame.ItemPickup", 0 },
    { "TarvoGame.TimedPoolSpawner", 0 },
    { "TarvoGame.WeaponPowerUp", 0 },
    { "TarvoGame.TouchControlHub", 0 },
    { "TarvoGame.ScreenStick", 0 },
    { "TarvoGame.ScreenButton", 0 },
    { "TarvoGame.ScreenSwipeArea", 0 },
};
const size_t kGameLevelClassCount = sizeof(kGameLevelClasses) / sizeof(kGameLevelClasses[0]);

namespace
{
// The tags the game's scripts compare with; "Player" and "MainCamera" are
// built in.
const char* const kGameTags[] = { GameTexts::kEnemyTag, GameTexts::kSidekickTag, GameTexts::kUnarmedEnemyTag, GameTexts::kNeutralAttackerTag,
    GameTexts::kDamageZoneAttackerTag, GameTexts::kDestructibleTag, GameTexts::kHitReactorTag, GameTexts::kAlertTriggerTag, GameTexts::kWhitePiecesTag,
    GameTexts::kFlashExemptTag, GameTexts::kDamagerTag, GameTexts::kClearTag, GameTexts::kRemoveTag, GameTexts::kShatterTag, GameTexts::kMagnetTag,
    GameTexts::kPlacerAnchorTagA, GameTexts::kPlacerAnchorTagB, GameTexts::kPlacerAnchorTagC, GameTexts::kPlacerAnchorTagD };

// The engine's built-in tags the game's objects carry.
const struct
{
    const char* name;
    // A fixed ID that must equal the tag manager's own; ConfigureTags does not register these.
    uint32_t tag;
} kBuiltinTags[] = { { GameTexts::kPlayerTag, 6 }, { GameTexts::kMainCameraTag, 5 } };

void ConfigureTags(TagManager& tags)
{
    // A tag's ID is the first user ID plus its place in the table: kEnemyTag, at place 0, gets
    // kFirstUserTag itself and kSidekickTag the one after. Inserting or reordering entries shifts
    // the IDs behind them, so data written before such a change no longer matches.
    for (size_t i = 0; i < sizeof(kGameTags) / sizeof(kGameTags[0]); ++i)
        tags.RegisterTag(TagManager::kFirstUserTag + uint32_t(i), core::string(kGameTags[i]));
    tags.RegisterLayer(kGameFreedSidekickLayer, core::string(GameTexts::kFreedSidekickLayerName));
    tags.RegisterLayer(kGameDeadPiecesLayer, core::string(GameTexts::kDeadPiecesLayerName));
    tags.RegisterLayer(kGamePrisonerLayer, core::string(GameTexts::kPrisonerLayerName));
    tags.RegisterLayer(kGameMinimapRevealLayer, core::string(GameTexts::kMinimapRevealLayerName));
}

// The game is played in the x/y plane without gravity; a dead actor's
// pieces hit the walls and nothing else.
void ConfigurePhysics(PhysicsManager& physics)
{
    physics.m_Gravity = Vector3f(0.0f, 0.0f, 0.0f);
    // One row per layer, with one bit for each layer it may hit. A pair of layers appears in both
    // rows, so the loop and the line after it change the two sides together.
    dynamic_array<uint32_t>& matrix = physics.m_LayerCollisionMatrix;
    for (int32_t layer = 0; layer < int32_t(matrix.size()); ++layer)
    {
        // Every row but the walls' loses bit 12, the mask 0x1000. The walls' row keeps the bit as
        // it stands, which is its half of the one pair that stays on.
        if (layer != kGameWallLayer)
            matrix[size_t(layer)] &= ~(1u << kGameDeadPiecesLayer);
    }
    // The pieces' own row is replaced whole: 1u << 0 is 1, so only the walls' bit is left and
    // pieces do not hit each other either. The matrix must have more than 12 rows.
    matrix[size_t(kGameDeadPiecesLayer)] = 1u << kGameWallLayer;
}
}

// The manager's dynamic type picks the setup, and just one branch runs. Whatever is neither tags,
// physics nor build settings goes on to OrientLandscapeLeft.
void ConfigureGameManager(Object& manager)
{
    if (TagManager* tags = dynamic_cast<TagManager*>(&manager))
        ConfigureTags(*tags);
    else if (PhysicsManager* physics = dynamic_cast<PhysicsManager*>(&manager))
        ConfigurePhysics(*physics);
    else if (BuildSettings* build = dynamic_cast<BuildSettings*>(&manager))
    {
        // A point of interest answers the click on its collider.
        build->usesOnMouseEvents = true;
    }
    else
        OrientLandscapeLeft(manager);
}

uint32_t GameTagID(const char* tag)
{
    // The same sum as in ConfigureTags; the two have to change together.
    for (size_t i = 0; i < sizeof(kGameTags) / sizeof(kGameTags[0]); ++i)
        if (strcmp(kGameTags[i], tag) == 0)
            return TagManager::kFirstUserTag + uint32_t(i);
    for (const auto& builtin : kBuiltinTags)
        if (strcmp(builtin.name, tag) == 0)
            return builtin.tag;
    // A misspelt tag ends here too, so the caller sees no error, only an untagged object.
    return 0;
}

namespace
{
// A scene with music or sound takes the build's shared audio.
struct GameScene
{
    // The key for GameSceneNamed and the stem of the scene's path. It has to be unique, since both
    // searches stop at the first match.
    const char* name;
    // Each row sets exactly one of the two makers. GameBuild tries this one first and calls the
    // other without a null check, so a new row must not leave both empty.
    ScriptedLevel (*make)();
    ScriptedLevel (*makeWithAudio)(const GameBuildAudio& audio) = nullptr;
};

// The shipped build order. The title's last page loads build index 1, the
// menu; the level manager, the menus and the demo list load the others by
// name. Scenes added later go at the end of the demo list.
const GameScene kGameScenes[] = {
    { GameTexts::kTitleSceneName, nullptr, &GameTitleScene },
    { GameTexts::kMenuSceneName, nullptr, &GameMenuScene },
    { GameTexts::kLevelSelectSceneName, &GameLevelSelectScene },
    { kGameLevelSceneName, nullptr, &GameLevel },
    { GameTexts::kProgressionSceneName, &GameProgressionScene },
    { GameTexts::kStatisticsSceneName, &GameStatisticsScene },
    { GameTexts::kExplosionBenchSceneName, &ExplosionBenchScene },
    { GameTexts::kProjectileShowcaseSceneName, &ProjectileShowcaseScene },
    { GameTexts::kControlsDemoSceneName, &ControlsDemoScene },
    { GameTexts::kSceneKitDemoSceneName, &SceneKitDemoScene },
    { GameTexts::kPoolDemoSceneName, &PoolDemoScene },
    { GameTexts::kInputTestSceneName, &InputTestScene },
    { GameTexts::kJoinDemoSceneName, &JoinDemoScene },
    { GameTexts::kStatsBenchmarkSceneName, &StatsBenchmarkScene },
    { kHumanoidDemoSceneName, &HumanoidDemoScene },
    { GameTexts::kEffectShowcaseSceneName, &EffectShowcaseScene },
    { GameTexts::kPrefabBrowserSceneName, &PrefabBrowserScene },
    { GameTexts::kTileEffectsDemoSceneName, &TileEffectsDemoScene },
};

// The result refers into the static table, so it stays valid after the call.
const GameScene& GameSceneNamed(const char* name)
{
    for (const GameScene& scene : kGameScenes)
        if (strcmp(scene.name, name) == 0)
            return scene;
    throw std::out_of_range(FormatString("The game has no scene \"%s\".", name).c_str());
}
}

ScriptedBuild GameBuild()
{
    // The full build takes the same path as a subset, with the table's order as the build order.
    std::vector<const char*> names;
    for (const GameScene& scene : kGameScenes)
        names.push_back(scene.name);
    return GameBuild(names);
}

ScriptedBuild GameBuild(const std::vector<const char*>& names)
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    // Added once and before the loop, because the makers with sound all take it. It is a local
    // passed by reference, so a maker must not hold on to that reference after it returns.
    const GameBuildAudio audio = AddGameBuildAudio(build);
    for (const char* name : names)
    {
        const GameScene& scene = GameSceneNamed(name);
        // Scenes and paths are pushed in pairs, since GameBuildScene uses the index of one list
        // for the other. An unknown name throws before either list grows for it.
        build.scenes.push_back(scene.make != nullptr ? scene.make() : scene.makeWithAudio(audio));
        build.scenePaths.push_back(GameScenePath(name));
    }
    return build;
}

// The list order is the build index order: the level gets index 0 and its follow-up index 1.
ScriptedBuild GameLevelBuild() { return GameBuild({ kGameLevelSceneName, GameTexts::kProgressionSceneName }); }

// The result refers into build.scenes, so finish with it before adding further scenes. When a name
// was listed twice, the first scene is the one found.
ScriptedLevel& GameBuildScene(ScriptedBuild& build, const char* name)
{
    const core::string path = GameScenePath(name);
    for (size_t i = 0; i < build.scenePaths.size() && i < build.scenes.size(); ++i)
        if (build.scenePaths[i] == path)
            return build.scenes[i];
    throw std::out_of_range(FormatString("The build has no scene \"%s\".", name).c_str());
}

bool BuildGameData(const core::string& folder) { return BuildScriptedData(folder, GameBuild()); }
bool BuildGameLevelData(const core::string& folder) { return BuildScriptedData(folder, GameLevelBuild()); }
