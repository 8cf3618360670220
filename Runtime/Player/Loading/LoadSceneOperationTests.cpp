/*
 * Runs scene loads against stored test files and checks what they leave behind: the world's
 * objects, the current managers, awake order, progress, messages and logged errors. The fixture
 * points static logs at its own vectors, and the tests advance the main-thread half step by step
 * or frame by frame while the loading thread reads. Two tests call the steps of an operation
 * directly, to look at the state between them.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Objects/Modules/AudioModule.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"
#include "Runtime/Player/Loading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Player/RuntimeInitialize/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/Loading/LoadSceneOperation.h"
#include "Runtime/Player/Loading/SceneLoadingTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Pairs of the receiving GameObject's instance ID and the build index it was told.
    typedef std::vector<std::pair<int32_t, int32_t> > LevelLoads;

    // The level's manager object's last awake mode; -3 when the scene has
    // none.
    int32_t LevelManagerAwakeMode()
    {
        dynamic_array<Object*> managers(kMemTempAlloc);
        Object::FindObjectsOfType(LoadTestManager::GetStaticTypeRecord(), managers, false);
        // A manager that exists but was not awoken reads as -1 in the first-scene test, so -3
        // keeps "no manager" apart from "not awoken yet".
        return managers.empty() ? -3 : static_cast<LoadTestManager*>(managers[0])->lastAwakeMode;
    }

    // Runs the game's runtime-initialize methods "Before" and "After" of
    // class "Startup" in "Game.dll" and records, at each call, the level's
    // manager's awake mode and the state of the scene being loaded.
    class RuntimeInitializeBridge : public InstalledTestScriptingBridge
    {
    public:
        struct Call
        {
            std::string method;
            int32_t managerAwakeMode;
            int32_t sceneState;
        };

        const ScriptClass* FindClassInAssembly(const char* assemblyName, const char* nameSpace, const char* className) override
        {
            const bool found = std::string(assemblyName) == "Game.dll" && std::string(nameSpace).empty() && std::string(className) == "Startup";
            // The bridge's own address serves as a non-null class handle. GetMethodByName ignores
            // it, so it is never read as a ScriptClass.
            return found ? reinterpret_cast<const ScriptClass*>(this) : nullptr;
        }
        const ScriptMethodInfo* GetMethodByName(const ScriptClass*, const char* methodName, int32_t parameterCount) override
        {
            // The handle given out is the address of an element of m_Methods. It stays valid as
            // long as the bridge, and InvokeStaticMethod casts it back to the string.
            for (const std::string& method : m_Methods)
                if (method == methodName && parameterCount == 0)
                    return reinterpret_cast<const ScriptMethodInfo*>(&method);
            return nullptr;
        }
        void InvokeStaticMethod(const ScriptMethodInfo* method) override
        {
            // Samples the world at the moment of the call; looking after the load would show only
            // the final state. A scene state of -1 means that no scene was set.
            calls.push_back({ *reinterpret_cast<const std::string*>(method), LevelManagerAwakeMode(), scene != nullptr ? scene->GetState() : -1 });
        }

        // Has to be set before the first update of the load, since the calls arrive during
        // activation.
        const TarvoScene* scene = nullptr;
        std::vector<Call> calls;

    private:
        const std::string m_Methods[2] = { "Before", "After" };
    };

    RuntimeInitializeOnLoadManager* MakeRuntimeInitializeManager()
    {
        auto* manager = static_cast<RuntimeInitializeOnLoadManager*>(
            Object::Produce(&TypeRecords::RuntimeInitializeOnLoadManager, 0, kMemBaseObject, kCreateObjectDefault));
        manager->m_AssemblyNames = { "Game.dll" };
        manager->m_NamespaceNames = { "" };
        // The tables refer to each other by index: the zeros lead to the single assembly and
        // namespace name above, and "Startup" is the only class.
        manager->m_ClassInfos = { ClassInfo{ 0, 0, "Startup", 2, 0, false } };
        manager->m_ClassMethodInfos = { ClassMethodInfo{ 0, "Before", 0 }, ClassMethodInfo{ 0, "After", 1 } };
        // The before-list holds 0 and the after-list 1, which lead to the entries "Before" and
        // "After"; each method therefore runs from one list only.
        manager->m_BeforeMethodExecutionOrders = { 0 };
        manager->m_AfterMethodExecutionOrders = { 1 };
        return manager;
    }

    // Sees whether the watched object still lives when the world unload is
    // announced.
    class WorldUnloadAudio : public IAudio
    {
    public:
        void PrepareForWorldUnload() override
        {
            ++calls;
            // Looks the object up by ID during the call, because a pointer kept from before could
            // not tell whether it still lives.
            watchedAlive = FindObjectInMemory(watched) != nullptr;
        }
        int32_t watched = 0;
        int calls = 0;
        bool watchedAlive = false;
    };

    class SceneLoading : public SceneLoadingTest
    {
    protected:
        SceneLoading()
        {
            // The logs are static while the vectors belong to the fixture. Each test gets a new
            // fixture, so the pointers are set again and every test starts with empty logs.
            LoadTestAsset::s_ReadLog = &reads;
            SceneLevelTestComponent::s_LevelLoads = &levelLoads;
        }

        // Loads level0 as the first scene, waiting.
        TarvoScene* LoadFirstScene()
        {
            // A first-scene load replaces the current world, so there has to be a start-up scene
            // for it to replace.
            Scenes().CreateAndActivateEmptyScene();
            return Scenes().LoadSceneNow(kMenuScene, "level0", "sharedassets0.assets", GUID(), 0, kLoadSceneFirst);
        }

        // One main-thread step per frame until the operation is done (each
        // step finishes at most one operation); false when it never is.
        static bool StepUntilDone(const PreloadManagerOperation& operation)
        {
            // The limit turns a load that never finishes into a failed test instead of a hang.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!operation.IsDone())
            {
                if (std::chrono::steady_clock::now() > deadline)
                    return false;
                // Uses single steps rather than whole updates so that an operation queued behind
                // the watched one is still waiting when this returns. The single-load test depends
                // on that.
                GetPreloadManager().UpdatePreloadingSingleStep(0, 4);
                std::this_thread::yield();
            }
            return true;
        }

        std::vector<int32_t> reads;
        LevelLoads levelLoads;
    };

    TEST_F(SceneLoading, FirstSceneReplacesTheStartUpSceneWithProgressAndAwakeOrder)
    {
        TarvoScene* startup = Scenes().CreateAndActivateEmptyScene();
        // Only the ID is kept: the object should be destroyed by the load, and the ID can still be
        // looked up afterwards.
        const int32_t startupLightmaps = startup->GetLevelManagerID(2);
        ASSERT_NE(0, startupLightmaps);
        // One more afterwards would mean that a global manager stored in the level had been
        // loaded, which ListSceneObjects has to prevent.
        const int32_t buildSettingsBefore = CountObjectsOf(&TypeRecords::BuildSettings);
        // The physics manager's stand-in records its awakes.
        LoadTestAsset* physics = static_cast<LoadTestAsset*>(Object::Produce(LoadTestAsset::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        // ReplaceWorld fetches this slot on a first-scene load and awakes what it finds there.
        SetManager(9, physics);
        RuntimeInitializeOnLoadManager* initializeOnLoad = MakeRuntimeInitializeManager();
        SetManager(kRuntimeInitializeOnLoadManagerSlot, initializeOnLoad);
        RuntimeInitializeBridge bridge;

        TarvoScene* scene = nullptr;
        LoadSceneOperation* operation;
        std::string console;
        {
            ConsoleCapture capture;
            operation = Scenes().CreateSceneAndLoad(kMenuScene, "level0", "sharedassets0.assets", GUID(), 0, kLoadSceneFirst, false, &scene);
            // Nothing has been updated yet, so both recorded calls will see the scene.
            bridge.scene = scene;
            EXPECT_EQ(0.0f, operation->GetProgress());
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!operation->IsDone() && std::chrono::steady_clock::now() < deadline)
            {
                // The state is read before the progress on purpose. Perform stores 0.9 before the
                // operation counts as performed, so a performed state guarantees 0.9; read the
                // other way round, an older progress could meet a newer state. The 1.0 of the
                // activation never shows up in here, because the loop condition ends the loop
                // first.
                const bool performed = operation->GetState() == PreloadManagerOperation::kPerformed;
                const float progress = operation->GetProgress();
                EXPECT_LE(progress, 0.9f);
                if (performed)
                {
                    EXPECT_EQ(0.9f, progress);
                }
                GetPreloadManager().UpdatePreloading();
            }
            console = capture.Text();
        }
        ASSERT_TRUE(operation->IsDone());
        EXPECT_EQ(1.0f, operation->GetProgress());
        // Gives back the caller's reference, so the operation must not be used below this line.
        operation->Release();

        // The preload list, the rest of the shared assets, then the scene.
        EXPECT_EQ((std::vector<int32_t>{ 103, 102, 500 }), reads);
        EXPECT_EQ(buildSettingsBefore, CountObjectsOf(&TypeRecords::BuildSettings));
        // The start-up scene and its managers are gone; the new one is active.
        dynamic_array<TarvoScene*> loaded;
        Scenes().GetLoadedScenes(loaded);
        ASSERT_EQ(1u, loaded.size());
        EXPECT_EQ(scene, loaded[0]);
        EXPECT_EQ(scene, Scenes().GetActiveScene());
        EXPECT_EQ(TarvoScene::kLoaded, scene->GetState());
        EXPECT_EQ(nullptr, FindObjectInMemory(startupLightmaps));
        // Roots woken during the activation joined the scene.
        ASSERT_NE(nullptr, FindRoot(*scene, "A"));
        EXPECT_NE(nullptr, FindRoot(*scene, "D"));
        // "B" is loaded as a child of "A", so it may not appear among the roots.
        EXPECT_EQ(nullptr, FindRoot(*scene, "B"));
        // The stored RenderSettings and a made LightmapSettings are current.
        EXPECT_EQ(nullptr, GetGlobalManager(25));
        EXPECT_EQ(scene->GetLevelGameManager(26), GetGlobalManager(26));
        ASSERT_NE(nullptr, GetGlobalManager(26));
        EXPECT_TRUE(GetGlobalManager(26)->IsDerivedFrom(&TypeRecords::RenderSettings));
        ASSERT_NE(nullptr, GetGlobalManager(27));
        EXPECT_EQ(scene->GetLevelGameManager(27), GetGlobalManager(27));
        EXPECT_STREQ("LightmapSettings", GetGlobalManager(27)->GetName());
        EXPECT_EQ(nullptr, GetGlobalManager(28));
        // The before-list runs before the scene is awoken, the after-list
        // once it is loaded; the physics manager was awoken with mode 0.
        ASSERT_EQ(2u, bridge.calls.size());
        EXPECT_EQ("Before", bridge.calls[0].method);
        EXPECT_EQ(-1, bridge.calls[0].managerAwakeMode);
        EXPECT_EQ(TarvoScene::kLoading, bridge.calls[0].sceneState);
        EXPECT_EQ("After", bridge.calls[1].method);
        EXPECT_EQ(kDidLoadFromDisk, bridge.calls[1].managerAwakeMode);
        EXPECT_EQ(TarvoScene::kLoaded, bridge.calls[1].sceneState);
        EXPECT_EQ(kDefaultAwakeFromLoad, physics->lastAwakeMode);
        // No "OnLevelWasLoaded" for the first scene.
        EXPECT_TRUE(levelLoads.empty());
        // The world unload writes its timing to the console; finding it shows that the start-up
        // world went through that path.
        EXPECT_NE(std::string::npos, console.find("UnloadTime: ")) << console;
        EXPECT_NE(std::string::npos, console.find(" ms\n")) << console;
        // The slot is emptied before the object is destroyed, so the manager table never holds a
        // pointer to a destroyed object.
        SetManager(9, nullptr);
        DestroySingleObject(physics);
        SetManager(kRuntimeInitializeOnLoadManagerSlot, nullptr);
        DestroySingleObject(initializeOnLoad);
    }

    TEST_F(SceneLoading, SingleLoadReplacesTheWorldButKeepsDontDestroyOnLoadRoots)
    {
        TarvoScene* first = LoadFirstScene();
        ASSERT_NE(nullptr, first);
        EXPECT_EQ(TarvoScene::kLoaded, first->GetState());
        EXPECT_EQ(first, Scenes().GetActiveScene());
        GameObject* a = FindRoot(*first, "A");
        GameObject* d = FindRoot(*first, "D");
        ASSERT_NE(nullptr, a);
        ASSERT_NE(nullptr, d);
        // The IDs are taken before the load because "D" will be destroyed with the old world and
        // its pointer may not be used afterwards.
        const int32_t aID = a->GetInstanceID();
        const int32_t bID = a->FindTransform()->GetChild(0)->GetGameObject()->GetInstanceID();
        const int32_t dID = d->GetInstanceID();
        // MarkKeptObjects changes these flags for the time of the unload; the comparison after the
        // load shows that they came back unchanged.
        const uint32_t aHideFlags = a->GetHideFlags();
        const int32_t oldRenderSettings = first->GetLevelManagerID(1);
        EXPECT_TRUE(Scenes().DontDestroyOnLoad(*a));
        WorldUnloadAudio audio;
        // "D" is not kept, so it tells the order: still found when the audio module is called,
        // gone once the load is done.
        audio.watched = dID;
        SetIAudio(&audio);

        // With an empty name the scene is chosen by its build index, here 1; the first false asks
        // for a single load.
        LoadSceneOperation* operation = Scenes().LoadSceneAsync(core::string(), 1, false, false);
        ASSERT_NE(nullptr, operation);
        TarvoScene& level = operation->GetScene();
        const bool done = StepUntilDone(*operation);
        // The module is a local of this test, so it is taken out before the assertion below, which
        // leaves the function when it fails.
        SetIAudio(nullptr);
        ASSERT_TRUE(done);
        EXPECT_EQ(1, audio.calls);
        EXPECT_TRUE(audio.watchedAlive);
        // The unused-asset unload follows in the queue.
        EXPECT_TRUE(GetPreloadManager().IsLoadingOrQueued());
        operation->Release();

        EXPECT_EQ(nullptr, FindObjectInMemory(dID));
        // Comparing the pointer as well as the ID shows that "A" itself survived and was not
        // replaced by a new object.
        ASSERT_EQ(a, FindObjectInMemory(aID));
        EXPECT_EQ(aHideFlags, a->GetHideFlags());
        EXPECT_EQ(&Scenes().GetDontDestroyOnLoadScene(), a->FindTransform()->GetScene());
        GameObject* c = FindRoot(level, "C");
        ASSERT_NE(nullptr, c);
        // Scene objects are allocated with the scene's label.
        EXPECT_EQ(kMemSceneLoad, c->GetMemoryLabel());
        // The kept "A" and its child "B" hear of the new level just like the new "C", each with
        // build index 1. "D" was destroyed before the broadcast and has no entry.
        LevelLoads expected = { { aID, 1 }, { bID, 1 }, { c->GetInstanceID(), 1 } };
        // Both lists are sorted because the order in which GameObjects receive the broadcast is
        // not part of the check.
        std::sort(levelLoads.begin(), levelLoads.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, levelLoads);
        EXPECT_EQ(nullptr, FindObjectInMemory(oldRenderSettings));
        EXPECT_EQ(level.GetLevelGameManager(26), GetGlobalManager(26));
        EXPECT_EQ(level.GetLevelGameManager(27), GetGlobalManager(27));
        dynamic_array<TarvoScene*> loaded;
        Scenes().GetLoadedScenes(loaded);
        ASSERT_EQ(1u, loaded.size());
        EXPECT_EQ(&level, loaded[0]);
        EXPECT_EQ(&level, Scenes().GetActiveScene());
    }

    TEST_F(SceneLoading, AdditiveLoadKeepsTheWorldAndItsManagers)
    {
        TarvoScene* first = LoadFirstScene();
        ASSERT_NE(nullptr, first);
        // "D" was not marked to be kept, so its survival shows that no world unload took place.
        const int32_t dID = FindRoot(*first, "D")->GetInstanceID();
        Object* renderSettings = GetGlobalManager(26);
        Object* lightmaps = GetGlobalManager(27);

        LoadSceneOperation* operation = Scenes().LoadSceneAsync(core::string("level1"), -1, true, false);
        ASSERT_NE(nullptr, operation);
        TarvoScene& level = operation->GetScene();
        ASSERT_TRUE(StepUntilDone(*operation));
        // A single load leaves an unused-asset unload in the queue; after an additive one the
        // queue has to be empty.
        EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
        operation->Release();

        EXPECT_NE(nullptr, FindObjectInMemory(dID));
        // The level message belongs to single loads, so the objects of the first scene hear
        // nothing.
        EXPECT_TRUE(levelLoads.empty());
        EXPECT_EQ(renderSettings, GetGlobalManager(26));
        EXPECT_EQ(lightmaps, GetGlobalManager(27));
        EXPECT_NE(nullptr, FindRoot(level, "C"));
        EXPECT_EQ(first, Scenes().GetActiveScene());
        dynamic_array<TarvoScene*> loaded;
        Scenes().GetLoadedScenes(loaded);
        EXPECT_EQ(2u, loaded.size());
    }

    TEST_F(SceneLoading, ActivationWaitsUntilAllowedAndHoldsTheQueueBehindIt)
    {
        ASSERT_NE(nullptr, LoadFirstScene());
        LoadSceneOperation* held = Scenes().LoadSceneAsync(core::string(), 1, false, false);
        LoadSceneOperation* behind = Scenes().LoadSceneAsync(core::string("menu"), -1, true, false);
        ASSERT_NE(nullptr, held);
        ASSERT_NE(nullptr, behind);
        // Activation is allowed by default, so it has to be forbidden before the first update
        // gives the load a chance to finish.
        held->SetAllowSceneActivation(false);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (held->GetState() != PreloadManagerOperation::kPerformed && std::chrono::steady_clock::now() < deadline)
            GetPreloadManager().UpdatePreloading();
        // These updates leave time to complete the read objects, after which only the forbidden
        // activation holds the load back. Progress then rests at 0.9, and the operation behind it
        // may not overtake.
        for (int frame = 0; frame < 20; ++frame)
            GetPreloadManager().UpdatePreloading();
        EXPECT_EQ(0.9f, held->GetProgress());
        EXPECT_FALSE(held->IsDone());
        EXPECT_FALSE(behind->IsDone());

        held->SetAllowSceneActivation(true);
        ASSERT_TRUE(PollUntilDone(*held));
        EXPECT_EQ(1.0f, held->GetProgress());
        ASSERT_TRUE(PollUntilDone(*behind));
        // The single load replaced the world; the additive one joined it.
        EXPECT_EQ(&held->GetScene(), Scenes().GetActiveScene());
        held->Release();
        behind->Release();
    }

    // The step that completes the last read object reports "not finished"
    // once more, so activation comes in the next step at the earliest.
    TEST_F(SceneLoading, ActivationComesOneStepAfterTheStepThatCompletedTheLastObject)
    {
        ASSERT_NE(nullptr, LoadFirstScene());
        LoadSceneOperation* operation = Scenes().LoadSceneAsync(core::string("level1"), -1, true, false);
        ASSERT_NE(nullptr, operation);
        // Starts the loading thread; a zero budget completes nothing.
        EXPECT_FALSE(GetPreloadManager().UpdatePreloadingSingleStep(0, 0));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Only waits and does no stepping, so the loading thread finishes reading while nothing is
        // completed on the main thread.
        while (operation->GetState() != PreloadManagerOperation::kPerformed && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_EQ(PreloadManagerOperation::kPerformed, operation->GetState());
        // Objects that were read but not completed are not published, so the ID must not lead to
        // an object yet.
        const int32_t asset = Files().GetInstanceIDFromPathAndLocalID(core::string("sharedassets1.assets"), 1);
        EXPECT_EQ(nullptr, FindObjectInMemory(asset));

        const int32_t unlimited = INT32_MAX;
        // The budget is large enough to complete everything in one step. The asset can be found
        // afterwards, yet the scene is still loading, because CompleteOnMainThread answers false
        // once more after the queue has run empty.
        EXPECT_FALSE(GetPreloadManager().UpdatePreloadingSingleStep(0, unlimited));
        EXPECT_NE(nullptr, FindObjectInMemory(asset));
        EXPECT_EQ(TarvoScene::kLoading, operation->GetScene().GetState());
        EXPECT_FALSE(operation->IsDone());

        // The second step gets true from CompleteOnMainThread and activates the scene.
        EXPECT_TRUE(GetPreloadManager().UpdatePreloadingSingleStep(0, unlimited));
        EXPECT_EQ(TarvoScene::kLoaded, operation->GetScene().GetState());
        EXPECT_TRUE(operation->IsDone());
        EXPECT_TRUE(operation->FilesRead());
        operation->Release();
    }

    // A file of the scene that is missing or damaged is named; the scene
    // still activates with what could be read, and the load tells.
    TEST_F(SceneLoading, UnreadableSceneFilesAreNamedAndTheLoadTellsItsFilesWereNotRead)
    {
        const char* const files[] = { "level1", "sharedassets1.assets" };
        // Keeps the undamaged bytes of both files in memory, as the cases below delete or cut the
        // stored ones.
        std::string intact[2];
        for (int i = 0; i < 2; ++i)
        {
            core::string stored;
            ASSERT_TRUE(ReadTextFile(stored, Stored(files[i])));
            intact[i].assign(stored.c_str(), stored.size());
        }
        const struct
        {
            const char* name;
            int file;
            bool remove;
            const char* message;
        } cases[] = {
            { "level deleted", 0, true, "Failed to load 'level1' because the file does not exist." },
            { "level truncated", 0, false, "Unknown error occurred while loading 'level1'." },
            { "shared assets deleted", 1, true, "Failed to load 'sharedassets1.assets' because the file does not exist." },
            { "shared assets truncated", 1, false, "Unknown error occurred while loading 'sharedassets1.assets'." },
            { "intact", -1, false, nullptr },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            // Both files are restored for each case, so the damage of the case before does not
            // carry over. The last case, with file -1, leaves them intact.
            for (int i = 0; i < 2; ++i)
                ASSERT_TRUE(WriteBytesToFile(intact[i].data(), intact[i].size(), Stored(files[i])));
            if (c.file >= 0 && c.remove)
            {
                ASSERT_TRUE(DeleteFileOrDirectory(Stored(files[c.file])));
            }
            else if (c.file >= 0)
            {
                // Half of the bytes leave a file that exists but cannot be read, which gives a
                // different message from a missing one.
                ASSERT_TRUE(WriteBytesToFile(intact[c.file].data(), intact[c.file].size() / 2, Stored(files[c.file])));
            }
            // Starts with the opposite of the expected answer: true where a message is expected
            // and false for the intact case. The check below can then pass only if the load has
            // written the flag.
            bool filesRead = c.message != nullptr;
            TarvoScene* scene = nullptr;
            {
                // One capture per case, so a message logged for one case cannot satisfy the next.
                LogCapture log;
                scene = Scenes().LoadSceneNow(kLevelScene, "level1", "sharedassets1.assets", GUID(), 1, kLoadSceneAdditive, &filesRead);
                if (c.message != nullptr)
                    log.ExpectMessage(c.message, kLogTypeError);
            }
            EXPECT_EQ(c.message == nullptr, filesRead);
            ASSERT_NE(nullptr, scene);
            EXPECT_EQ(TarvoScene::kLoaded, scene->GetState());
        }
    }

    TEST_F(SceneLoading, QueuedSingleLoadsRunInOrderAndLoadNowReturnsTheScene)
    {
        std::vector<int32_t> order;
        // The callback must not capture, so that the lambda converts to a plain function pointer.
        // It reaches the local vector through this static pointer, which is set again on each run.
        static std::vector<int32_t>* s_Order;
        s_Order = &order;
        auto record = [](const SceneLoadTimes& times, const char*) { s_Order->push_back(times.buildIndex); };
        GetSceneLoadTimesCallbacks().Register(record);
        LoadSceneOperation* first = Scenes().LoadSceneAsync(core::string(), 1, false, false);
        LoadSceneOperation* second = Scenes().LoadSceneAsync(core::string(), 0, false, false);
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, second);
        // Waits for the second load only; the first being done as well then shows that the queue
        // kept its order.
        EXPECT_TRUE(PollUntilDone(*second));
        EXPECT_TRUE(first->IsDone());
        TarvoScene* now = Scenes().LoadSceneNow(kLevelScene, "level1", "sharedassets1.assets", GUID(), 1, kLoadSceneSingle);
        // Ends the recording while the vector still exists. By then three loads have reported:
        // build index 1, then 0, then 1 from the waiting load.
        GetSceneLoadTimesCallbacks().Unregister(record);
        EXPECT_EQ((std::vector<int32_t>{ 1, 0, 1 }), order);
        ASSERT_NE(nullptr, now);
        EXPECT_EQ(TarvoScene::kLoaded, now->GetState());
        EXPECT_EQ(now, Scenes().GetActiveScene());
        EXPECT_NE(nullptr, FindRoot(*now, "C"));
        dynamic_array<TarvoScene*> loaded;
        Scenes().GetLoadedScenes(loaded);
        ASSERT_EQ(1u, loaded.size());
        EXPECT_EQ(now, loaded[0]);
        first->Release();
        second->Release();
    }

    TEST_F(SceneLoading, TheMainThreadNeverWaitsForTheIntegrationLock)
    {
        Scenes().CreateAndActivateEmptyScene();
        // Scene and operation are made by hand and not queued, so no update of the preload manager
        // touches them and the test decides when each step runs.
        TarvoScene* scene = NewWithLabel<TarvoScene>(kMemSceneManager, kMemSceneLoad, core::string(kMenuScene), core::string("sharedassets0.assets"), GUID(), 0);
        LoadSceneOperation* operation = NewWithLabel<LoadSceneOperation>(kMemSceneManager, kMemSceneManager, *scene, core::string("level0"), kLoadSceneAdditive, false);
        // Calls Perform directly, so the operation is never marked as performed and the extra step
        // before activation is left out below. After the join everything is read and nothing
        // completed.
        std::thread reader([operation] { operation->Perform(); });
        reader.join();
        const int32_t preloaded = Files().GetInstanceIDFromPathAndLocalID(core::string("sharedassets0.assets"), 3);
        EXPECT_EQ(nullptr, FindObjectInMemory(preloaded));

        // A thread standing for the reader holds the lock.
        std::atomic<int> latch{ 0 };
        // The latch goes from 0 to 1 when the lock is held and to 2 when it may be released, so
        // the main thread tries while another thread owns the lock.
        std::thread holder([&latch] {
            Files().LockIntegration();
            latch = 1;
            while (latch.load() != 2)
                std::this_thread::yield();
            Files().UnlockIntegration();
        });
        while (latch.load() != 1)
            std::this_thread::yield();
        // The budget is generous, so only the held lock can stop the completion. The call has to
        // give up and answer false; if it waited for the lock, the test would hang, because the
        // holder is released only further down.
        EXPECT_FALSE(operation->CompleteOnMainThread(1000000));
        EXPECT_EQ(nullptr, FindObjectInMemory(preloaded));
        latch = 2;
        // Once the thread is joined the lock is free, so the next attempt cannot fail on it by
        // chance.
        holder.join();

        EXPECT_TRUE(operation->CompleteOnMainThread(1000000));
        LoadTestAsset* asset = static_cast<LoadTestAsset*>(FindObjectInMemory(preloaded));
        ASSERT_NE(nullptr, asset);
        // The attempt that failed must not have awoken the asset, so one awake is counted in
        // total.
        EXPECT_EQ(1, asset->awakeCount);
        EXPECT_EQ(kDidLoadFromDisk, asset->lastAwakeMode);
        operation->IntegrateOnMainThread();
        EXPECT_EQ(TarvoScene::kLoaded, scene->GetState());
        EXPECT_NE(nullptr, FindRoot(*scene, "A"));
        operation->Release();
        // The world's GameObjects go with the fixture; the scene record here.
        {
            ConsoleCapture quiet;
            UnloadCurrentWorld();
        }
        // Gives back the reference from creating the scene; the operation gave up its own when it
        // was destroyed.
        scene->Release();
    }

    TEST_F(SceneLoading, ANewerSceneFileIsReportedAndTheSceneStillActivates)
    {
        core::string stored;
        ASSERT_TRUE(ReadTextFile(stored, Stored("level1")));
        std::string bytes(stored.c_str(), stored.size());
        // The header's format version word (big-endian, at 8).
        bytes[8] = 0; bytes[9] = 0; bytes[10] = 0; bytes[11] = 18;
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), Stored("level1")));
        Scenes().CreateAndActivateEmptyScene();
        // The load is expected to log an error here, so the capture has to allow errors.
        LogCapture log(LogCapture::kAllowErrors);
        LoadSceneOperation* operation = Scenes().LoadSceneAsync(core::string(), 1, true, false);
        ASSERT_NE(nullptr, operation);
        ASSERT_TRUE(PollUntilDone(*operation));
        log.ExpectMessage("Failed to load 'level1' because its serialized file version is higher than what this version of Tarvo supports.", kLogTypeError);
        EXPECT_EQ(TarvoScene::kLoaded, operation->GetScene().GetState());
        EXPECT_EQ(1.0f, operation->GetProgress());
        operation->Release();
    }

    TEST_F(SceneLoading, UnloadUnusedAssetsClosesUnusedFilesThenCollectsOnTheMainThread)
    {
        UnloadUnusedAssetsOperation* operation = NewWithLabel<UnloadUnusedAssetsOperation>(kMemSceneManager, kMemSceneManager, 1);
        // The thread performs nothing more until the collection has run.
        EXPECT_FALSE(operation->CanPerformWhileIntegrating());
        // Nothing refers to this object, which makes it a candidate for the collection. Its ID is
        // kept to see in which step it goes.
        const int32_t unused = Object::Produce(LoadTestAsset::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID();
        {
            ConsoleCapture console;
            operation->Perform();
            // A position of 0 means that the console text begins with this word, not merely that
            // it contains it.
            EXPECT_EQ(0u, console.Text().find("Unloading ")) << console.Text();
            EXPECT_NE(std::string::npos, console.Text().find(" Unused Serialized files (Serialized files now loaded: ")) << console.Text();
        }
        // Perform only closes files; the object has to live until the main-thread step below
        // collects it.
        EXPECT_NE(nullptr, FindObjectInMemory(unused));
        {
            ConsoleCapture quiet;
            operation->IntegrateOnMainThread();
        }
        EXPECT_EQ(nullptr, FindObjectInMemory(unused));
        EXPECT_EQ(1.0f, operation->GetProgress());
        operation->Release();
    }
}
