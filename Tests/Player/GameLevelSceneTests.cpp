// The game level as the builder writes it: every object of the level with
// its components, the painted map's chunks and merged colliders among
// them; in the player the level runs without an error, the character
// enters at the spawn point, the path service reads the walls from the
// data and leads through the gap, and the walled-in enemy sets off; the
// follow-up scene's probe reads the lifetime keys and quits.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <utility>
#include <map>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/PhysicsRecords.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestSupport.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/GameLevelProbes.h"
#include "Tests/PlayerTestBuild/UiSelectionProbe.h"
#include "tools/DataBuilder/GameLevelAudio.h"
#include "tools/DataBuilder/GameLevelAnimators.h"
#include "tools/DataBuilder/GameLevelClips.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/FrontEndMusic.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelEffectPlacements.h"
#include "tools/DataBuilder/GameLevelEmberPulse.h"
#include "tools/DataBuilder/GameLevelMap.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelHazards.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameLevelSceneScripts.h"

namespace
{
struct WrittenObject
{
    uint32_t tag = 0;
    std::vector<const TypeRecord*> components;
};

class GameLevelObjects : public SerializedFileFixture
{
protected:
    // Every object of the open file by name (the last of a name), with its
    // components in order: the writer puts each GameObject before them.
    std::map<std::string, WrittenObject> ReadObjects(std::map<std::string, int>& counts)
    {
        std::map<std::string, WrittenObject> objects;
        WrittenObject* current = nullptr;
        for (int64_t localID = 1; const TypeRecord* type = file->FindObjectType(localID); ++localID)
        {
            if (type != &TypeRecords::GameObject)
            {
                if (current != nullptr)
                    current->components.push_back(type);
                continue;
            }
            GameObject* gameObject = Make<GameObject>();
            file->ReadObject(localID, 1, true, nullptr, nullptr, *gameObject);
            current = &objects[gameObject->GetName()];
            *current = WrittenObject();
            current->tag = gameObject->GetTag();
            ++counts[gameObject->GetName()];
        }
        return objects;
    }
};

TEST_F(GameLevelObjects, EveryObjectOfTheLevelIsWrittenWithItsComponentsAndThePaintedMap)
{
    SampleDataFiles files;
    ASSERT_TRUE(BuildScriptedDataFiles(GameLevelBuild(), files));
    // The two global files, each scene and its shared assets (the level's
    // followed by the resource file of its clips), the resource file of the
    // build's shared title loop, the resources and the built-in resources.
    ASSERT_EQ(10u, files.size());
    EXPECT_EQ("sharedassets0.resource", std::string(files[4].name.c_str()));
    EXPECT_EQ("level1", std::string(files[5].name.c_str()));
    EXPECT_EQ(kFrontEndTitleLoopResourceName, std::string(files[7].name.c_str()));
    ASSERT_EQ(kSerializedFileOpened, Open(files[2].bytes));
    std::map<std::string, int> counts;
    const std::map<std::string, WrittenObject> objects = ReadObjects(counts);

    const TypeRecord* const transform = &TypeRecords::Transform;
    const TypeRecord* const behaviour = &TypeRecords::MonoBehaviour;
    const TypeRecord* const sphere = &TypeRecords::SphereCollider;
    const TypeRecord* const body = &TypeRecords::Rigidbody;
    const TypeRecord* const sprite = &TypeRecords::SpriteRenderer;
    const TypeRecord* const animation = &TypeRecords::Animation;
    const struct
    {
        std::string name;
        const char* tag;
        std::vector<const TypeRecord*> components;
    } expected[] = {
        // Its last behaviour draws the minimap; the marked objects (the goal
        // and the enemies) end with their minimap markers.
        { GameTexts::kTileMapObjectName, nullptr, { transform, behaviour, behaviour, behaviour, behaviour } },
        { kGameCameraName, GameTexts::kMainCameraTag, { transform, &TypeRecords::Camera, &TypeRecords::AudioListener, behaviour, behaviour, behaviour } },
        { kGamePlayerSpawnName, nullptr, { transform, &TypeRecords::SpriteRenderer, behaviour } },
        { GameTexts::kEffectsPoolName, nullptr, { transform, behaviour } },
        // The level manager triggers the HUD's animator.
        { kGameHudName, nullptr, { transform, &TypeRecords::Animator, behaviour } },
        { kGameHeartsName, nullptr, { transform } },
        { kGameItemsName, nullptr, { transform, behaviour } },
        { kGameItemIconName, nullptr, { transform } },
        { "Heart7", nullptr, { transform, &TypeRecords::SpriteRenderer } },
        // The level manager and the level's unlock table.
        { GameTexts::kLevelManagerObjectName, nullptr, { transform, behaviour, behaviour } },
        // The animated children hold what moves; the colliders stay. The
        // goal's scale pulse follows its marker.
        { kGameGoalName, nullptr,
            { transform, &TypeRecords::BoxCollider, animation, &TypeRecords::Animator, &TypeRecords::AudioSource, behaviour, behaviour, behaviour } },
        { kGameMusicName, nullptr, { transform, &TypeRecords::AudioSource } },
        // The music player without a clip, which stops the front end's music.
        { kGameMusicPlayerName, nullptr, { transform, &TypeRecords::AudioSource, behaviour } },
        { kGameGoalPivotName, nullptr, { transform } },
        { kGamePickupName, nullptr, { transform, sphere, animation, behaviour } },
        // The pickup's body turns, the power-up spins.
        { kGamePickupBodyName, nullptr, { transform, sprite, behaviour } },
        { kGamePowerUpName, nullptr, { transform, sphere, sprite, behaviour, behaviour } },
        // The floor's scrolling strip.
        { kGameFloorStripName, nullptr, { transform, &TypeRecords::MeshFilter, &TypeRecords::MeshRenderer, behaviour } },
        // Its animator shows its body's frames; its weapon's shot sound
        // plays from its muzzle.
        { kGameWalledEnemyName, GameTexts::kEnemyTag, { transform, body, sphere, &TypeRecords::Animator, behaviour, behaviour, behaviour } },
        { GameActorBodyName(kGameWalledEnemyName), nullptr, { transform, sprite, animation } },
        // Its weapon's shot sound plays from its muzzle.
        { kGameWalledEnemyMuzzleName, nullptr, { transform, &TypeRecords::AudioSource } },
        { kGameLookoutName, GameTexts::kUnarmedEnemyTag, { transform, body, sphere, sprite, behaviour, behaviour } },
        { kGameSpawnerName, nullptr, { transform, behaviour } },
        { kGameSideGateName, GameTexts::kHitReactorTag, { transform, &TypeRecords::BoxCollider, behaviour } },
        { kGameSpawnMarkerName, nullptr, { transform, sprite, behaviour } },
        // The corner hazard and the spinning speed boost.
        { kGameSpikeHazardName, nullptr, { transform, &TypeRecords::BoxCollider, behaviour } },
        { kGameSpeedBoostName, nullptr, { transform, sphere, sprite, behaviour, behaviour } },
        // Made by painting: a chunk per 10 x 10 block, a merged box per
        // straight run of wall.
        { std::string(KitTexts::kChunkNamePrefix) + "1" + KitTexts::kChunkNameSeparator + "3", nullptr, { transform, behaviour } },
        { KitTexts::kMergedColliderName, nullptr, { transform, &TypeRecords::BoxCollider } },
    };
    for (const auto& entry : expected)
    {
        SCOPED_TRACE(entry.name);
        const auto found = objects.find(entry.name);
        ASSERT_NE(objects.end(), found);
        EXPECT_EQ(entry.components, found->second.components);
        EXPECT_EQ(entry.tag != nullptr ? GameTagID(entry.tag) : 0u, found->second.tag);
    }
    EXPECT_EQ(6, counts[KitTexts::kMergedColliderName]);
    int32_t chunks = 0;
    for (const auto& [name, count] : counts)
        chunks += name.rfind(KitTexts::kChunkNamePrefix, 0) == 0 ? count : 0;
    EXPECT_EQ((kGameMapRows / kGameMapChunkSize) * (kGameMapColumns / kGameMapChunkSize), chunks);
    // The prefabs stay in the shared assets.
    EXPECT_EQ(0u, objects.count(kGamePlayerCharacterName));
    EXPECT_EQ(0u, objects.count(kGameArmedEnemyName));
}

// Points of the map: the inner wall above and below its gap, the outer
// wall, the gap's two cells and the spawn point.
const struct
{
    float x, y;
    bool blocked;
} kProbedPoints[] = { { 20.5f, 5.5f, true }, { 20.5f, 14.5f, true }, { 0.5f, 10.0f, true }, { 20.5f, 9.5f, false }, { 20.5f, 10.5f, false },
    { 5.0f, 10.0f, false } };

bool AddPathProbe(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::PathProbe> probe = BehaviourOf<PlayerTests::PathProbe>(contents, "PathProbe", "PlayerTests.PathProbe");
    if (probe == nullptr)
        return false;
    probe->points = Array<TarvoEngine::Vector3>::New(sizeof(kProbedPoints) / sizeof(kProbedPoints[0]));
    for (size_t i = 0; i < sizeof(kProbedPoints) / sizeof(kProbedPoints[0]); ++i)
        (*probe->points)[int64_t(i)] = TarvoEngine::Vector3(kProbedPoints[i].x, kProbedPoints[i].y, 0.0f);
    probe->from = TarvoEngine::Vector3(kGamePlayerSpawnPosition.x, kGamePlayerSpawnPosition.y, 0.0f);
    probe->to = TarvoEngine::Vector3(kGameWalledEnemyPosition.x, kGameWalledEnemyPosition.y, 0.0f);
    return true;
}

// The effects pool's first copy of the player bullet: the engine's copy
// name and its number.
const char kFirstPlayerBullet[] = "PlayerBullet(Clone)001";

bool AddLevelProbe(const ScriptedLevelContents& contents, int32_t lastFrame)
{
    ScriptFrameScope frame;
    Ref<PlayerTests::LevelProbe> probe = BehaviourOf<PlayerTests::LevelProbe>(contents, "LevelProbe", "PlayerTests.LevelProbe");
    if (probe == nullptr)
        return false;
    probe->frames = Array<int32_t>::New(2);
    (*probe->frames)[0] = 2;
    (*probe->frames)[1] = lastFrame;
    probe->objects = New<List<Ref<String>>>();
    for (const char* name : { GameTexts::kPlayerObjectName, kGameWalledEnemyName, kFirstPlayerBullet })
        probe->objects->Add(String::NewFromUTF8(name));
    return true;
}

bool IsWallCell(float x, float y)
{
    const bool outer = x < 1.0f || x >= float(kGameMapColumns - 1) || y < 1.0f || y >= float(kGameMapRows - 1);
    const float gapTop = float(kGameMapRows - kGameMapGapRow);
    const bool inner = x >= float(kGameMapInnerWallColumn) && x < float(kGameMapInnerWallColumn + 1) && !(y < gapTop && y >= gapTop - float(kGameMapGapRows));
    return outer || inner;
}

TEST(GameLevelScene, TheLevelRunsWithTheWallsReadFromTheDataAndAPathThroughTheGap)
{
    constexpr int32_t kFrames = 40;
    ScriptedBuild build = GameLevelBuild();
    ScriptedLevel& level = GameBuildScene(build, kGameLevelSceneName);
    for (const auto& [object, className] : { std::pair{ "PathProbe", "PlayerTests.PathProbe" }, std::pair{ "LevelProbe", "PlayerTests.LevelProbe" } })
    {
        level.objects.push_back({ object, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
        level.behaviours.push_back({ object, className, true });
    }
    const auto fill = level.fill;
    level.fill = [fill](const ScriptedLevelContents& contents) { return fill(contents) && AddPathProbe(contents) && AddLevelProbe(contents, kFrames); };
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    // The player fires to the right from the first frame: its bullets come
    // from the effects pool's preset prefab pools, which the data holds.
    const std::string script = bundle.DataFolder() + "/../fire.txt";
    FILE* file = fopen(script.c_str(), "w");
    ASSERT_NE(nullptr, file);
    fputs("1 0 0 1 0 0\n", file);
    fclose(file);
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, kFrames, { "-input-script", script });
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    // The level's shared assets bring the builder's clips, each reported
    // once with the range of its curves and events, the pose clips of the
    // player, of both armed enemies, of the goal, of the HUD and of its
    // banner, and the embers' pulse.
    const std::vector<AuthoredClip> clips = GameLevelClipDescriptions(PPtr<Object>(), PPtr<Object>());
    EXPECT_EQ(clips.size() + kGamePlayerPoseClipCount + 2 * kGameEnemyPoseClipCount + kGameGoalPoseClipCount + kGameHudPoseClipCount + kGameBannerPoseClipCount + 1,
        CountLinesStartingWith(run.output, "clip "));
    EXPECT_EQ(1u, LinesStartingWith(run.output, std::string("clip ") + kGameEmbersPulseName + " ").size());
    for (const AuthoredClip& clip : clips)
    {
        const std::pair<float, float> range = AuthoredClipRange(clip);
        char line[256];
        snprintf(line, sizeof(line), "clip %s range %.9g %.9g", clip.name.c_str(), double(range.first), double(range.second));
        EXPECT_EQ(1u, LinesStartingWith(run.output, line).size()) << line;
    }
    const std::vector<std::string> bullet = LinesStartingWith(run.output, std::string("probe 2 object ") + kFirstPlayerBullet + " ");
    ASSERT_EQ(1u, bullet.size());
    EXPECT_EQ(3u, ProbedPosition(bullet[0]).size()) << bullet[0];

    const std::vector<std::string> blocked = LinesStartingWith(run.output, "blocked ");
    ASSERT_EQ(sizeof(kProbedPoints) / sizeof(kProbedPoints[0]), blocked.size());
    for (size_t i = 0; i < blocked.size(); ++i)
        EXPECT_EQ(kProbedPoints[i].blocked ? '1' : '0', blocked[i].back()) << blocked[i];

    // The path from the spawn point to the walled-in enemy keeps off the
    // walls and crosses the inner wall's column inside the gap.
    std::vector<std::pair<float, float>> path;
    for (const std::string& line : LinesStartingWith(run.output, "path "))
    {
        const size_t space = line.find(' ');
        if (space != std::string::npos)
            path.emplace_back(std::stof(line.substr(0, space)), std::stof(line.substr(space + 1)));
    }
    ASSERT_GE(path.size(), 2u);
    int32_t crossings = 0;
    const float wallX = float(kGameMapInnerWallColumn) + 0.5f;
    for (size_t i = 0; i < path.size(); ++i)
    {
        EXPECT_FALSE(IsWallCell(path[i].first, path[i].second)) << path[i].first << "," << path[i].second;
        if (i == 0 || (path[i - 1].first < wallX) == (path[i].first < wallX))
            continue;
        ++crossings;
        const float t = (wallX - path[i - 1].first) / (path[i].first - path[i - 1].first);
        const float y = path[i - 1].second + t * (path[i].second - path[i - 1].second);
        EXPECT_FALSE(IsWallCell(wallX, y)) << y;
    }
    EXPECT_EQ(1, crossings);

    // The character enters at the spawn point under the player's name with
    // its starting health and weapon; the walled-in enemy has left its start
    // and stands on the floor.
    const std::string first = "probe 2 ";
    const std::vector<std::string> entered = LinesStartingWith(run.output, first + "object " + GameTexts::kPlayerObjectName + " ");
    ASSERT_EQ(1u, entered.size());
    EXPECT_EQ((std::vector<float>{ kGamePlayerSpawnPosition.x, kGamePlayerSpawnPosition.y, 0.0f }), ProbedPosition(entered[0]));
    EXPECT_EQ((std::vector<std::string>{ "7 0" }), LinesStartingWith(run.output, first + "player "));
    const std::vector<std::string> enemy = LinesStartingWith(run.output, "probe " + std::to_string(kFrames) + " object " + kGameWalledEnemyName + " ");
    ASSERT_EQ(1u, enemy.size());
    const std::vector<float> at = ProbedPosition(enemy[0]);
    ASSERT_EQ(3u, at.size());
    EXPECT_GT(std::abs(at[0] - kGameWalledEnemyPosition.x) + std::abs(at[1] - kGameWalledEnemyPosition.y), 0.5f);
    EXPECT_FALSE(IsWallCell(at[0], at[1]));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

TEST(GameLevelScene, TheFollowUpProbeReadsTheLifetimeKeysAndQuits)
{
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(GameFollowUpScene());
    ScriptedLevel& scene = build.scenes[0];
    scene.behaviours.push_back({ kGameFollowUpObjectName, "PlayerTests.StatisticsProbe", true });
    scene.fill = [](const ScriptedLevelContents& contents) {
        ScriptFrameScope frame;
        Ref<PlayerTests::StatisticsProbe> probe = BehaviourOf<PlayerTests::StatisticsProbe>(contents, kGameFollowUpObjectName, "PlayerTests.StatisticsProbe");
        if (probe == nullptr)
            return false;
        probe->levelNumber = kGameLevelNumber;
        return true;
    };
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    // The cap is far beyond the frame the probe quits in.
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 100000);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);
    const std::vector<std::string> keys = LinesStartingWith(run.output, "statistics ");
    ASSERT_EQ(4u + 73u, keys.size());
    EXPECT_EQ("HighestLevel 0", keys[0]);
    EXPECT_EQ("Level1Completed 0", keys[1]);
    EXPECT_EQ("LifetimeStat72 0", keys.back());
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

TEST(GameLevelScene, TheFollowUpScenesEventSystemSendsEachSelectionChangeOnce)
{
    constexpr const char* kProbe = "PlayerTests.UiSelectionProbe";
    ScriptedBuild build;
    build.configureManager = &ConfigureGameManager;
    build.scenes.push_back(GameFollowUpScene());
    ScriptedLevel& scene = build.scenes[0];
    for (const char* target : { "First", "Second" })
    {
        scene.objects.push_back({ target, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
        scene.behaviours.push_back({ target, kProbe, true });
    }
    scene.behaviours.push_back({ kGameFollowUpObjectName, kProbe, true });
    scene.fill = [](const ScriptedLevelContents& contents) {
        ScriptFrameScope frame;
        Ref<PlayerTests::UiSelectionProbe> probe = BehaviourOf<PlayerTests::UiSelectionProbe>(contents, kGameFollowUpObjectName, kProbe);
        if (probe == nullptr)
            return false;
        probe->frames = Array<int32_t>::New(4);
        probe->targets = New<List<Ref<String>>>();
        const char* targets[] = { "First", "Second", "Second", "" };
        for (int32_t i = 0; i < 4; ++i)
        {
            (*probe->frames)[i] = 3 + i;
            probe->targets->Add(String::NewFromUTF8(targets[i]));
        }
        return true;
    };
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), build));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 8);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);
    // The scene's own system is current; a change deselects before it
    // selects, and selecting the selected object again sends nothing.
    const std::string system = GameTexts::kEventSystemObjectName;
    EXPECT_EQ((std::vector<std::string>{ "3 current " + system, "3 select First", "4 current " + system, "4 deselect First", "4 select Second",
                  "5 current " + system, "6 current " + system, "6 deselect Second" }),
        LinesStartingWith(run.output, "ui "));
    EXPECT_TRUE(OnlyToleratedErrors(run.output));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}
}
