#include "tools/DataBuilder/GameLevelData.h"

#include <cstring>
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/ScriptedData.h"

const char kGameLevelScenePath[] = "Assets/Scenes/Level1.tarvo";
const char kGameFollowUpScenePath[] = "Assets/Scenes/LevelSelect.tarvo";

// The movement motor moves after the actors that steer it have set its
// direction for the step.
const GameLevelClass kGameLevelClasses[] = {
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
};
const size_t kGameLevelClassCount = sizeof(kGameLevelClasses) / sizeof(kGameLevelClasses[0]);

namespace
{
// The tags the game's scripts compare with; "Player" and "MainCamera" are
// built in.
const char* const kGameTags[] = { GameTexts::kEnemyTag, GameTexts::kSidekickTag, GameTexts::kUnarmedEnemyTag, GameTexts::kNeutralAttackerTag,
    GameTexts::kDamageZoneAttackerTag, GameTexts::kDestructibleTag, GameTexts::kHitReactorTag, GameTexts::kAlertTriggerTag, GameTexts::kWhitePiecesTag,
    GameTexts::kFlashExemptTag, GameTexts::kDamagerTag, GameTexts::kClearTag, GameTexts::kRemoveTag };

void ConfigureTags(TagManager& tags)
{
    for (size_t i = 0; i < sizeof(kGameTags) / sizeof(kGameTags[0]); ++i)
        tags.RegisterTag(TagManager::kFirstUserTag + uint32_t(i), core::string(kGameTags[i]));
    tags.RegisterLayer(kGameFreedSidekickLayer, core::string(GameTexts::kFreedSidekickLayerName));
    tags.RegisterLayer(kGameDeadPiecesLayer, core::string(GameTexts::kDeadPiecesLayerName));
    tags.RegisterLayer(kGamePrisonerLayer, core::string(GameTexts::kPrisonerLayerName));
}

// The game is played in the x/y plane without gravity; a dead actor's
// pieces hit the walls and nothing else.
void ConfigurePhysics(PhysicsManager& physics)
{
    physics.m_Gravity = Vector3f(0.0f, 0.0f, 0.0f);
    dynamic_array<uint32_t>& matrix = physics.m_LayerCollisionMatrix;
    for (int32_t layer = 0; layer < int32_t(matrix.size()); ++layer)
    {
        if (layer != kGameWallLayer)
            matrix[size_t(layer)] &= ~(1u << kGameDeadPiecesLayer);
    }
    matrix[size_t(kGameDeadPiecesLayer)] = 1u << kGameWallLayer;
}

void ConfigureGameManager(Object& manager)
{
    if (TagManager* tags = dynamic_cast<TagManager*>(&manager))
        ConfigureTags(*tags);
    else if (PhysicsManager* physics = dynamic_cast<PhysicsManager*>(&manager))
        ConfigurePhysics(*physics);
    else if (BuildSettings* build = dynamic_cast<BuildSettings*>(&manager))
        build->scenes = { core::string(kGameLevelScenePath), core::string(kGameFollowUpScenePath) };
}
}

uint32_t GameTagID(const char* tag)
{
    for (size_t i = 0; i < sizeof(kGameTags) / sizeof(kGameTags[0]); ++i)
        if (strcmp(kGameTags[i], tag) == 0)
            return TagManager::kFirstUserTag + uint32_t(i);
    return 0;
}

bool MakeGameLevelScripts(SampleObjects& objects, SampleScripts& scripts)
{
    for (size_t i = 0; i < kGameLevelClassCount; ++i)
    {
        const ScriptClass* klass = FindRegisteredClass(kGameLevelClasses[i].className);
        MonoScript* script = klass != nullptr ? static_cast<MonoScript*>(objects.Keep(MonoScript::CreateForClass(klass))) : nullptr;
        if (script == nullptr)
            return false;
        script->SetExecutionOrder(kGameLevelClasses[i].order);
        scripts.scripts.push_back(script);
    }
    return true;
}

bool WriteGameGlobalManagers(const SampleScripts& scripts, const SampleResources* resources, dynamic_array<uint8_t>& bytes)
{
    return WriteGlobalGameManagers(bytes, &scripts, resources, false, &ConfigureGameManager);
}
