// Prefabs of the scripted builder: a root object named as a prefab goes,
// with its children and behaviours, into the shared assets; a level field
// that refers to it loads it from there in the player, where only its copy
// wakes; the game's bullets load there too. A prefab that is not a root
// fails the build naming it.
#include <gtest/gtest.h>
#include <string>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Tests/Player/GameLevelLog.h"
#include "Tests/Player/PlayerBundle.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"
#include "Tests/Support/LogSink.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace
{
using namespace PlayerTests;

// The spawner's prefab field refers to the object.
bool SetPrefab(const ScriptedLevelContents& contents, const char* object)
{
    ScriptFrameScope frame;
    Ref<PrefabSpawner> spawner =
        As<PrefabSpawner>(Ref<ScriptObject>::FromObject(ToScriptObject(contents.FindBehaviour("Spawner", "PlayerTests.PrefabSpawner"))));
    GameObject* prefab = contents.FindGameObject(object);
    if (spawner == nullptr || prefab == nullptr)
        return false;
    spawner->prefab = As<TarvoEngine::GameObject>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(prefab))));
    return spawner->prefab != nullptr;
}

ScriptedLevel MakePrefabLevel(const char* prefab)
{
    ScriptedLevel level;
    level.objects = {
        { "Spawner", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) },
        { "Shot", nullptr, true, Vector3f(4.0f, 0.0f, 0.0f) },
        { "Spark", "Shot", true, Vector3f(0.0f, 1.0f, 0.0f) },
    };
    level.behaviours = {
        { "Spawner", "PlayerTests.PrefabSpawner", true },
        { "Shot", "PlayerTests.Messenger", true },
        { "Spark", "PlayerTests.Messenger", true },
    };
    level.prefabs = { prefab };
    level.fill = [](const ScriptedLevelContents& contents) { return SetPrefab(contents, "Shot"); };
    return level;
}

TEST(ScriptedPrefabs, ALevelFieldLoadsItsPrefabFromTheSharedAssetsWhereOnlyTheCopyWakes)
{
    PlayerBundle bundle;
    ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), MakePrefabLevel("Shot")));
    const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 5);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(0, run.exitStatus);
    EXPECT_TRUE(HasLineStartingWith(run.output, "Spawner PrefabSpawner.Spawned Shot(Clone) frame "));
    // The copy and its child wake; the prefab, an asset, never does.
    EXPECT_TRUE(HasLineStartingWith(run.output, "Shot(Clone) Messenger.Awake frame "));
    EXPECT_TRUE(HasLineStartingWith(run.output, "Spark Messenger.Awake frame "));
    EXPECT_FALSE(HasLineStartingWith(run.output, "Shot Messenger."));
    if (HasFailure())
        ADD_FAILURE() << run.output;
}

// Each of the game's prefabs loads in the player with its components and
// the prefabs it refers to in the same file, and its copy runs without an
// error logged.
TEST(ScriptedPrefabs, TheGamesPrefabsLoadInThePlayer)
{
    for (const char* prefab : { kGameEnemyBulletName, kGameHitEffectName, kGamePlayerCharacterName, kGameArmedEnemyName, kGameUnarmedEnemyName })
    {
        SCOPED_TRACE(prefab);
        ScriptedLevel level;
        AddGameBulletsAndEffects(level);
        AddGameActors(level);
        level.objects.push_back({ "Spawner", nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
        level.behaviours.push_back({ "Spawner", "PlayerTests.PrefabSpawner", true });
        level.fill = [prefab](const ScriptedLevelContents& contents) {
            return FillGameBulletsAndEffects(contents) && FillGameActors(contents) && SetPrefab(contents, prefab);
        };
        PlayerBundle bundle;
        ASSERT_TRUE(BuildScriptedData(core::string(bundle.DataFolder().c_str()), level));
        const ChildProcessResult run = bundle.Run(TARVO_PLAYER_TEST_BUILD, 5);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(0, run.exitStatus);
        EXPECT_TRUE(HasLineStartingWith(run.output, std::string("Spawner PrefabSpawner.Spawned ") + prefab + "(Clone) frame "));
        EXPECT_TRUE(OnlyToleratedErrors(run.output));
        if (HasFailure())
        {
            ADD_FAILURE() << run.output;
            return;
        }
    }
}

TEST(ScriptedPrefabs, APrefabThatIsNotARootFailsTheBuildNamingIt)
{
    LogCapture log;
    SampleDataFiles files;
    EXPECT_FALSE(BuildScriptedDataFiles(MakePrefabLevel("Spark"), files));
    log.ExpectMessage("Sample data: the prefab Spark is not a root of the level's objects.", kLogTypeError);
    log.ExpectMessage("Sample data: \"level0\" could not be written.", kLogTypeError);
}
}
