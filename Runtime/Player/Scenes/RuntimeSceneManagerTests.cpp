/*
 * Checks the scene manager that the fixture's Scenes() returns: how a load request becomes file
 * names or an error, which scene counts as active, which scene a new root joins, and what happens
 * to per-scene managers and roots when scenes go away. Most tests build scenes in memory, either
 * with CreateAndActivateEmptyScene or as a bare TarvoScene pushed through the activation steps by
 * hand. Where a call destroys objects, the tests copy handles and instance IDs beforehand and look
 * those up afterwards. Unload events reach the tests through one file-wide pointer, so a single
 * UnloadRecorder may live at a time.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Player/Loading/LoadSceneOperation.h"
#include "Runtime/Player/Scenes/SceneTestSupport.h"
#include "Runtime/Player/UnusedAssets/CollectUnusedAssets.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // The registered callback is a plain function without a context argument, so this pointer
    // tells it which recorder's vector to fill. It is null while no recorder lives.
    std::vector<int32_t>* s_Unloaded = nullptr;

    void RecordUnloaded(int32_t handle)
    {
        if (s_Unloaded != nullptr)
            s_Unloaded->push_back(handle);
    }

    // Records the scene-unloaded events while it lives.
    class UnloadRecorder
    {
    public:
        UnloadRecorder()
        {
            // Set before registering, so the first event already has a vector to go to. A second
            // recorder alive at the same time would take over this pointer, and its destructor
            // would null it for the first.
            s_Unloaded = &handles;
            GetGlobalCallbacks().beforeSceneUnload.Register(&RecordUnloaded);
        }
        ~UnloadRecorder()
        {
            // Unregistering comes first, and the pointer is cleared because the vector it names is
            // a member that dies with this object.
            GetGlobalCallbacks().beforeSceneUnload.Unregister(&RecordUnloaded);
            s_Unloaded = nullptr;
        }
        // Scene handles in the order their events arrived. Tests compare the whole vector, so a
        // repeated event or a changed order fails as well as a missing one.
        std::vector<int32_t> handles;
    };

    class SceneManagement : public SceneManagerTest
    {
    };

    TEST_F(SceneManagement, ResolvesNamesPathsAndIndicesThroughTheBuildSettings)
    {
        struct Row
        {
            const char* name;
            int32_t buildIndex;
            const char* scenePath;
            const char* fileName;
            const char* sharedAssets;
        };
        // The first two rows pass build index -1 and are looked up by name, once by short name and
        // once by full path. The third passes index 1, which selects the scene although the name
        // is empty.
        const Row resolved[] = {
            { "menu", -1, kMenuScene, "level0", "sharedassets0.assets" },
            { kLevelScene, -1, kLevelScene, "level1", "sharedassets1.assets" },
            { "", 1, kLevelScene, "level1", "sharedassets1.assets" },
        };
        for (const Row& row : resolved)
        {
            SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.buildIndex));
            SceneLookup lookup;
            ASSERT_TRUE(Scenes().ResolveSceneToLoad(core::string(row.name), row.buildIndex, lookup));
            EXPECT_STREQ(row.scenePath, lookup.scenePath.c_str());
            EXPECT_STREQ(row.fileName, lookup.fileName.c_str());
            EXPECT_STREQ(row.sharedAssets, lookup.sharedAssetsPath.c_str());
        }

        struct Failure
        {
            const char* name;
            int32_t buildIndex;
            const char* message;
        };
        // Index 1 resolves above, so 2 is the first index past the end of the build list. With an
        // empty name, -1 has nothing to look up and ends in the same invalid-request message as
        // -2, while "Unknown" with -1 gets as far as the name lookup.
        const Failure failures[] = {
            { "", 2, "Scene with build index: 2 couldn't be loaded because it has not been added to the build settings.\n"
                     "To add a scene to the build settings use the menu File->Build Settings..." },
            { "Unknown", -1, "Scene 'Unknown' couldn't be loaded because it has not been added to the build settings or the AssetBundle has not been loaded.\n"
                             "To add a scene to the build settings use the menu File->Build Settings..." },
            { "", -2, "Cannot load scene: Invalid scene name (empty string) and invalid build index -2" },
            { "", -1, "Cannot load scene: Invalid scene name (empty string) and invalid build index -1" },
        };
        for (const Failure& failure : failures)
        {
            SCOPED_TRACE(failure.message);
            LogCapture log;
            EXPECT_EQ(nullptr, Scenes().LoadSceneAsync(core::string(failure.name), failure.buildIndex, false, false));
            log.ExpectMessage(failure.message, kLogTypeError);
        }
        // A refused request must leave nothing behind: no scene in the list and no operation in
        // the preload queue.
        dynamic_array<TarvoScene*> scenes;
        Scenes().GetLoadedScenes(scenes);
        EXPECT_TRUE(scenes.empty());
        EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    }

    TEST_F(SceneManagement, ActiveSceneActivationStackAndWhereNewRootsGo)
    {
        // Made directly, not through the manager, so it is not in the manager's scene list and the
        // test holds the creation reference until the Release at the end.
        TarvoScene* loading = NewWithLabel<TarvoScene>(kMemSceneManager, kMemSceneLoad, core::string("Assets/Scenes/Loading.tarvo"), core::string(), GUID(), -1);
        loading->SetState(TarvoScene::kLoading);
        EXPECT_STREQ("Loading", loading->GetName().c_str());
        {
            TestGameObjects objects;
            EXPECT_EQ(nullptr, Scenes().GetActiveScene());
            Scenes().PushActivatingScene(*loading);
            EXPECT_EQ(loading, Scenes().GetActiveScene());
            EXPECT_FALSE(Scenes().SetActiveScene(loading));

            TarvoScene* active = Scenes().CreateAndActivateEmptyScene();
            // A real active scene now takes precedence over the fallback, even though loading is
            // still on the activation stack.
            EXPECT_EQ(active, Scenes().GetActiveScene());
            EXPECT_FALSE(Scenes().SetActiveScene(active));
            // Scene handles share the runtime instance-ID sequence.
            for (const TarvoScene* scene : { loading, active, &Scenes().GetDontDestroyOnLoadScene() })
            {
                EXPECT_LT(scene->GetHandle(), 0);
                EXPECT_EQ(0, scene->GetHandle() % 2);
            }
            EXPECT_EQ(active, Scenes().GetSceneByHandle(active->GetHandle()));
            // This scene is not in the list of scenes and is found by the separate check that
            // follows the list search.
            EXPECT_EQ(&Scenes().GetDontDestroyOnLoadScene(), Scenes().GetSceneByHandle(Scenes().GetDontDestroyOnLoadScene().GetHandle()));

            GameObject* duringActivation = objects.MakeGameObject("Activating");
            TestGameObjects::BuildHierarchy(*duringActivation);
            // While a scene activates, new roots join it and not the active scene, so objects
            // created during activation belong to the scene being loaded.
            EXPECT_EQ(loading, duringActivation->FindTransform()->GetScene());
            Scenes().SceneLoaded(*loading, kLoadSceneAdditive);
            EXPECT_EQ(TarvoScene::kLoaded, loading->GetState());
            EXPECT_EQ(nullptr, Scenes().GetActivatingScene());
            // Finishing an activation makes the scene active only when none is, so the earlier
            // choice stays.
            EXPECT_EQ(active, Scenes().GetActiveScene());
            GameObject* afterwards = objects.MakeGameObject("Later");
            TestGameObjects::BuildHierarchy(*afterwards);
            EXPECT_EQ(active, afterwards->FindTransform()->GetScene());
            // The same call was refused before SceneLoaded; the state change to loaded is what
            // lets it through.
            EXPECT_TRUE(Scenes().SetActiveScene(loading));
            EXPECT_EQ(loading, Scenes().GetActiveScene());
        }
        loading->Release();
    }

    TEST_F(SceneManagement, DontDestroyOnLoadMovesOnlyRoots)
    {
        TarvoScene* active = Scenes().CreateAndActivateEmptyScene();
        TestGameObjects objects;
        GameObject* parent = objects.MakeGameObject("Parent");
        GameObject* child = objects.MakeGameObject("Child");
        TestGameObjects::Link(*parent, *child);
        TestGameObjects::BuildHierarchy(*parent);
        TestComponent* component = objects.AddComponent<TestComponent>(*child);
        {
            LogCapture log;
            // The component stands for its GameObject, the child, whose Transform has a parent.
            // The request is refused with a warning and the hierarchy stays as it was.
            EXPECT_FALSE(Scenes().DontDestroyOnLoad(*component));
            log.ExpectMessage("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.", kLogTypeWarning);
        }
        EXPECT_EQ(parent->FindTransform(), child->FindTransform()->GetParent());
        EXPECT_EQ(active, parent->FindTransform()->GetScene());
        // An object that is neither a GameObject nor a component has no Transform to move, so the
        // answer is false.
        EXPECT_FALSE(Scenes().DontDestroyOnLoad(*objects.Make<TestObject>()));

        EXPECT_TRUE(Scenes().DontDestroyOnLoad(*parent));
        EXPECT_EQ(&Scenes().GetDontDestroyOnLoadScene(), parent->FindTransform()->GetScene());
        // A root is in exactly one scene's list, so joining the DontDestroyOnLoad scene must also
        // take it out of its former one.
        EXPECT_TRUE(active->GetRoots().empty());
        InstanceIDSet kept;
        // Only the parent is a root there; the child, its Transform and its component must be
        // reached by following references from it.
        Scenes().CollectDontDestroyOnLoadIDs(kept);
        for (Object* object : { static_cast<Object*>(parent), static_cast<Object*>(parent->FindTransform()), static_cast<Object*>(child),
                 static_cast<Object*>(child->FindTransform()), static_cast<Object*>(component) })
            EXPECT_EQ(1u, kept.count(object->GetInstanceID())) << object->GetName();
    }

    TEST_F(SceneManagement, PerSceneManagersAreFoundOnceOrMadeAndUnloadedWithTheirScene)
    {
        TestGameObjects objects;
        Object* first = objects.Keep(Object::Produce(&TypeRecords::RenderSettings, 0, kMemBaseObject, kCreateObjectDefault));
        Object* second = objects.Keep(Object::Produce(&TypeRecords::RenderSettings, 0, kMemBaseObject, kCreateObjectDefault));
        AwakeAfterLoadQueue queue(kMemTempAlloc);
        // Queue order decides: the first RenderSettings is used, and the second is reported and
        // left out.
        queue.Add(*first);
        queue.Add(*second);
        TarvoScene* probe = NewWithLabel<TarvoScene>(kMemSceneManager, kMemSceneLoad, core::string(), core::string(), GUID(), -1);
        {
            LogCapture log;
            Scenes().CollectSceneManagers(*probe, &queue);
            log.ExpectMessage("Multiple managers are loaded of type: RenderSettings", kLogTypeError);
        }
        // Slots 0 and 3 stay 0 here, as neither a queued object nor a newly made one fills them.
        // GetLevelManagerID takes a slot while GetLevelGameManager and GetGlobalManager take a
        // manager index; slot 1 goes with index 26.
        EXPECT_EQ(0, probe->GetLevelManagerID(0));
        EXPECT_EQ(first->GetInstanceID(), probe->GetLevelManagerID(1));
        // The queue held no LightmapSettings, so CollectSceneManagers made this one.
        Object* lightmaps = objects.Keep(probe->GetLevelGameManager(27));
        ASSERT_NE(nullptr, lightmaps);
        EXPECT_STREQ("LightmapSettings", lightmaps->GetName());
        EXPECT_EQ(0, probe->GetLevelManagerID(3));
        RuntimeSceneManager::MakeSceneManagersCurrent(*probe);
        EXPECT_EQ(first, GetGlobalManager(26));
        EXPECT_EQ(lightmaps, GetGlobalManager(27));
        probe->Release();

        TarvoScene* scenes[] = { Scenes().CreateAndActivateEmptyScene(), Scenes().CreateAndActivateEmptyScene() };
        // Handles and manager IDs are copied now, because the scene pointers must not be used once
        // RemoveLoadedScenes has dropped the scenes.
        const std::vector<int32_t> handles = { scenes[0]->GetHandle(), scenes[1]->GetHandle() };
        const int32_t managers[] = { scenes[0]->GetLevelManagerID(1), scenes[0]->GetLevelManagerID(2), scenes[1]->GetLevelManagerID(2) };
        // The second scene was activated last, so its managers are the current ones.
        EXPECT_EQ(scenes[1]->GetLevelGameManager(27), GetGlobalManager(27));
        UnloadRecorder unloaded;
        Scenes().RemoveLoadedScenes();
        EXPECT_EQ(handles, unloaded.handles);
        EXPECT_EQ(nullptr, Scenes().GetActiveScene());
        dynamic_array<TarvoScene*> loaded;
        Scenes().GetLoadedScenes(loaded);
        EXPECT_TRUE(loaded.empty());
        for (int32_t manager : managers)
        {
            EXPECT_NE(0, manager);
            EXPECT_EQ(nullptr, FindObjectInMemory(manager));
        }
        // The current-manager entries must read null after the managers are destroyed, not keep
        // pointing at them.
        EXPECT_EQ(nullptr, GetGlobalManager(26));
        EXPECT_EQ(nullptr, GetGlobalManager(27));
    }

    TEST_F(SceneManagement, ReleaseLoadingScenesEmptiesAndDropsEveryLoadingScene)
    {
        // A fresh preload manager: its thread starts only on a poll.
        ReleasePreloadManager();
        TarvoScene* loading[2] = {};
        LoadSceneOperation* operations[2];
        for (int i = 0; i < 2; ++i)
            operations[i] = Scenes().CreateSceneAndLoad(core::string("Assets/Missing.tarvo"), core::string("missing"), core::string(), GUID(), -1,
                kLoadSceneAdditive, false, &loading[i]);
        // The scene list, the loading list and the operation.
        EXPECT_EQ(3, loading[0]->GetRefCount());
        EXPECT_EQ(TarvoScene::kLoading, loading[0]->GetState());
        TestGameObjects objects;
        GameObject* root = objects.MakeGameObject("Loading");
        TestGameObjects::BuildHierarchy(*root);
        // No activation is running, so the root is put into the second loading scene explicitly.
        // This gives ReleaseLoadingScenes something to empty.
        Scenes().AddRootToScene(*loading[1], *root->FindTransform());
        const int32_t rootID = root->GetInstanceID();

        // The thread never started: stopping drops the queued operations.
        StopPreloadManager();
        const std::vector<int32_t> handles = { loading[0]->GetHandle(), loading[1]->GetHandle() };
        UnloadRecorder unloaded;
        Scenes().ReleaseLoadingScenes();
        EXPECT_EQ(handles, unloaded.handles);
        EXPECT_EQ(nullptr, FindObjectInMemory(rootID));
        // Of the three references, the scene list's and the loading list's are gone. The
        // operation's remains, which is why the scene can still be read on the next line.
        EXPECT_EQ(1, loading[0]->GetRefCount());
        EXPECT_EQ(TarvoScene::kNotLoaded, loading[0]->GetState());
        dynamic_array<TarvoScene*> loaded;
        Scenes().GetLoadedScenes(loaded);
        EXPECT_TRUE(loaded.empty());
        for (LoadSceneOperation* operation : operations)
            operation->Release();
        ReleasePreloadManager();
    }

    TEST_F(SceneManagement, UnusedAssetCollectionKeepsEveryScenesManagers)
    {
        // Creating the second scene makes its managers current, so the first scene's are no longer
        // held that way. They survive the collection only because the manager marks those of every
        // scene, active or not.
        TarvoScene* first = Scenes().CreateAndActivateEmptyScene();
        Scenes().CreateAndActivateEmptyScene();
        const int32_t kept[] = { first->GetLevelManagerID(1), first->GetLevelManagerID(2) };
        // Same class as a kept manager but belonging to no scene, so it must be collected. Only
        // its ID is stored, as the object will be gone.
        const int32_t loose = Object::Produce(&TypeRecords::RenderSettings, 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID();
        {
            ConsoleCapture quiet;
            CollectUnusedAssets(true);
        }
        for (int32_t manager : kept)
            EXPECT_NE(nullptr, FindObjectInMemory(manager));
        EXPECT_EQ(nullptr, FindObjectInMemory(loose));
        Scenes().RemoveLoadedScenes();
    }
}
