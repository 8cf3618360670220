// The game level's global managers, read back from the bytes the builder
// writes: the game's tags and layer names resolve, physics has no gravity
// and lets dead pieces hit walls only, the fixed step is 0.02 s and the
// shipped build lists the title, the menu at index 1 (where the title's
// last page goes), level select, the level, its follow-up scene,
// statistics and the demos; a fixture's subset lists only its scenes, and
// a scene the game lacks is named; the bullets and effects are prefabs of
// the shared assets.
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/PhysicsRecords.h"
#include "Runtime/Physics/Rigidbody/Rigidbody.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/Settings/BuildSettings.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestSupport.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelExplosions.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"

namespace
{
using GameLevelManagers = SerializedFileFixture;

TEST_F(GameLevelManagers, TheGamesTagsLayersPhysicsStepAndScenesAreWritten)
{
    SampleDataFiles files;
    ASSERT_TRUE(BuildScriptedDataFiles(GameBuild(), files));
    ASSERT_EQ(kSerializedFileOpened, Open(files[0].bytes));
    // Each manager is stored under its slot + 1.
    TagManager* tags = Make<TagManager>();
    PhysicsManager* physics = Make<PhysicsManager>();
    TimeManager* time = Make<TimeManager>();
    BuildSettings* build = Make<BuildSettings>();
    file->ReadObject(3, 1, true, nullptr, nullptr, *tags);
    file->ReadObject(8, 1, true, nullptr, nullptr, *time);
    file->ReadObject(10, 1, true, nullptr, nullptr, *physics);
    file->ReadObject(11, 1, true, nullptr, nullptr, *build);

    for (const char* tag : { GameTexts::kEnemyTag, GameTexts::kUnarmedEnemyTag, GameTexts::kSidekickTag, GameTexts::kNeutralAttackerTag,
             GameTexts::kDamageZoneAttackerTag, GameTexts::kFlashExemptTag, GameTexts::kDamagerTag, GameTexts::kShatterTag, GameTexts::kMagnetTag,
             GameTexts::kPlacerAnchorTagA, GameTexts::kPlacerAnchorTagD, GameTexts::kPlayerTag, GameTexts::kMainCameraTag })
    {
        EXPECT_NE(0xFFFFFFFFu, tags->TagNameToTag(core::string(tag))) << tag;
        EXPECT_EQ(GameTagID(tag), tags->TagNameToTag(core::string(tag))) << tag;
    }
    EXPECT_EQ(kGameDeadPiecesLayer, tags->LayerNameToLayer(core::string(GameTexts::kDeadPiecesLayerName)));
    EXPECT_EQ(kGameFreedSidekickLayer, tags->LayerNameToLayer(core::string(GameTexts::kFreedSidekickLayerName)));
    EXPECT_EQ(kGamePrisonerLayer, tags->LayerNameToLayer(core::string(GameTexts::kPrisonerLayerName)));

    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), physics->m_Gravity);
    const struct
    {
        int32_t first, second;
        bool ignored;
    } pairs[] = {
        { kGameDeadPiecesLayer, kGameWallLayer, false },
        { kGameWallLayer, kGameDeadPiecesLayer, false },
        { kGameDeadPiecesLayer, kGameDeadPiecesLayer, true },
        { kGameDeadPiecesLayer, kGamePrisonerLayer, true },
        { kGameFreedSidekickLayer, kGameDeadPiecesLayer, true },
        { kGameFreedSidekickLayer, kGameWallLayer, false },
        { kGamePrisonerLayer, kGameFreedSidekickLayer, false },
    };
    for (const auto& pair : pairs)
        EXPECT_EQ(pair.ignored, physics->GetIgnoreLayerCollision(pair.first, pair.second)) << pair.first << " with " << pair.second;

    EXPECT_FLOAT_EQ(0.02f, time->GetFixedDeltaTime());
    std::vector<std::string> scenes;
    for (const core::string& scene : build->scenes)
        scenes.push_back(scene.c_str());
    EXPECT_EQ((std::vector<std::string>{ "Assets/Scenes/Title.tarvo", "Assets/Scenes/Menu.tarvo", "Assets/Scenes/LevelSelect.tarvo",
                  "Assets/Scenes/Level1.tarvo", "Assets/Scenes/Progression.tarvo", "Assets/Scenes/Statistics.tarvo", "Assets/Scenes/ExplosionBench.tarvo",
                  "Assets/Scenes/ProjectileShowcase.tarvo", "Assets/Scenes/ControlsDemo.tarvo", "Assets/Scenes/SceneKitDemo.tarvo",
                  "Assets/Scenes/PoolDemo.tarvo", "Assets/Scenes/InputTest.tarvo", "Assets/Scenes/JoinDemo.tarvo",
                  "Assets/Scenes/StatsBenchmark.tarvo", "Assets/Scenes/HumanoidDemo.tarvo",
                  "Assets/Scenes/EffectShowcase.tarvo", "Assets/Scenes/PrefabBrowser.tarvo",
                  "Assets/Scenes/TileEffectsDemo.tarvo" }),
        scenes);
    EXPECT_TRUE(build->usesOnMouseEvents) << "a point of interest answers clicks";
}

TEST(GameBuildScenes, ASubsetListsItsScenesInItsOrderAndAnUnknownNameIsNamed)
{
    ScriptedBuild level = GameLevelBuild();
    EXPECT_EQ((std::vector<core::string>{ "Assets/Scenes/Level1.tarvo", "Assets/Scenes/Progression.tarvo" }), level.scenePaths);
    // The lookup goes by name, not by place: the follow-up scene is the
    // second, the one with the level manager the first.
    EXPECT_EQ(&level.scenes[1], &GameBuildScene(level, GameTexts::kProgressionSceneName));
    EXPECT_EQ(&level.scenes[0], &GameBuildScene(level, kGameLevelSceneName));
    for (const char* missing : { GameTexts::kTitleSceneName, "Level2" })
    {
        SCOPED_TRACE(missing);
        try
        {
            GameBuildScene(level, missing);
            ADD_FAILURE() << "no error";
        }
        catch (const std::out_of_range& error)
        {
            EXPECT_EQ(std::string("The build has no scene \"") + missing + "\".", error.what());
        }
    }
    try
    {
        GameBuild({ GameTexts::kMenuSceneName, "Level2" });
        ADD_FAILURE() << "no error";
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ("The game has no scene \"Level2\".", error.what());
    }
}
}

namespace
{
// The prefabs are written into the shared assets in the order the level
// lists them: a bullet as its GameObject, Transform, sphere collider and
// Bullet; an effect as its GameObject and Transform, both inactive; an
// explosion active, with its composer and its authored parts; an
// actor, active and tagged, with its body, collider and behaviours, then
// its children (first the body child that the level's visuals give the
// sprite and the clips). The level holds none of them, only its render and
// lightmap settings.
TEST_F(GameLevelManagers, ThePrefabsAreWrittenIntoTheSharedAssetsWithTheirComponents)
{
    ScriptedLevel level;
    AddGameBulletsAndEffects(level);
    AddGameActors(level);
    level.fill = [](const ScriptedLevelContents& contents) { return FillGameBulletsAndEffects(contents) && FillGameActors(contents); };
    SampleDataFiles files;
    ASSERT_TRUE(BuildScriptedDataFiles(level, files));
    ASSERT_EQ(kSerializedFileOpened, Open(files[2].bytes));
    EXPECT_EQ(&TypeRecords::RenderSettings, file->FindObjectType(1));
    EXPECT_EQ(&TypeRecords::LightmapSettings, file->FindObjectType(2));
    EXPECT_EQ(nullptr, file->FindObjectType(3));
    ASSERT_EQ(kSerializedFileOpened, Open(files[3].bytes));
    const TypeRecord* const bullet[] = { &TypeRecords::GameObject, &TypeRecords::Transform, &TypeRecords::SphereCollider, &TypeRecords::MonoBehaviour };
    const TypeRecord* const effect[] = { &TypeRecords::GameObject, &TypeRecords::Transform };
    const TypeRecord* const deathBlast[] = { &TypeRecords::GameObject, &TypeRecords::Transform, &TypeRecords::MonoBehaviour, &TypeRecords::MonoBehaviour,
        &TypeRecords::MonoBehaviour, &TypeRecords::MonoBehaviour, &TypeRecords::MonoBehaviour };
    const TypeRecord* const impactBlast[] = { &TypeRecords::GameObject, &TypeRecords::Transform, &TypeRecords::MonoBehaviour, &TypeRecords::MonoBehaviour };
    const TypeRecord* const actor[] = { &TypeRecords::GameObject, &TypeRecords::Transform, &TypeRecords::Rigidbody, &TypeRecords::SphereCollider,
        &TypeRecords::MonoBehaviour, &TypeRecords::MonoBehaviour };
    const TypeRecord* const unarmed[] = { &TypeRecords::GameObject, &TypeRecords::Transform, &TypeRecords::Rigidbody, &TypeRecords::SphereCollider,
        &TypeRecords::MonoBehaviour };
    const TypeRecord* const child[] = { &TypeRecords::GameObject, &TypeRecords::Transform };
    const TypeRecord* const aimLine[] = { &TypeRecords::GameObject, &TypeRecords::Transform, &TypeRecords::LineRenderer };
    int64_t localID = kFirstPrefabLocalID;
    const struct
    {
        const char* name;
        bool active;
        uint32_t tag;
        size_t count;
        const TypeRecord* const* types;
    } prefabs[] = { { kGamePlayerBulletName, false, 0, 4, bullet }, { kGameEnemyBulletName, false, 0, 4, bullet },
        { kGameHitEffectName, false, 0, 2, effect }, { kGameDeathEffectName, false, 0, 2, effect },
        { kGameEnemyDeathBlastName, true, 0, 7, deathBlast }, { kGameImpactBlastName, true, 0, 4, impactBlast },
        { kGamePlayerCharacterName, true, GameTagID(GameTexts::kPlayerTag), 6, actor }, { GameActorBodyName(kGamePlayerCharacterName), true, 0, 2, child },
        { kGamePlayerMuzzleNames[0], true, 0, 2, child },
        { kGamePlayerMuzzleNames[1], true, 0, 2, child }, { kGamePlayerMuzzleNames[2], true, 0, 2, child }, { kGamePlayerMuzzleNames[3], true, 0, 2, child },
        { kGamePlayerMuzzleNames[4], true, 0, 2, child }, { kGamePlayerHitPointName, true, 0, 2, child }, { kGamePlayerReticleName, true, 0, 2, child },
        { kGamePlayerAimLineName, true, 0, 3, aimLine }, { kGameArmedEnemyName, true, GameTagID(GameTexts::kEnemyTag), 6, actor },
        { GameActorBodyName(kGameArmedEnemyName), true, 0, 2, child }, { kGameArmedEnemyMuzzleName, true, 0, 2, child }, { kGameUnarmedEnemyName, true, GameTagID(GameTexts::kUnarmedEnemyTag), 5, unarmed } };
    for (const auto& prefab : prefabs)
    {
        SCOPED_TRACE(prefab.name);
        GameObject* gameObject = Make<GameObject>();
        file->ReadObject(localID, 1, true, nullptr, nullptr, *gameObject);
        EXPECT_STREQ(prefab.name, gameObject->GetName());
        EXPECT_EQ(prefab.active, gameObject->IsSelfActive());
        EXPECT_EQ(prefab.tag, gameObject->GetTag());
        for (size_t i = 0; i < prefab.count; ++i)
            EXPECT_EQ(prefab.types[i], file->FindObjectType(localID++)) << i;
    }
    EXPECT_EQ(nullptr, file->FindObjectType(localID));
    Rigidbody* body = Make<Rigidbody>();
    file->ReadObject(kFirstPrefabLocalID + 25, 1, true, nullptr, nullptr, *body);
    EXPECT_EQ(uint32_t(kFreezeRotationX | kFreezeRotationY), body->GetConstraints());
    SphereCollider* collider = Make<SphereCollider>();
    file->ReadObject(kFirstPrefabLocalID + 2, 1, true, nullptr, nullptr, *collider);
    EXPECT_EQ(0.1f, collider->GetRadius());
}
}
