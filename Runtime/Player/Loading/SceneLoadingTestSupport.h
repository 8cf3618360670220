#pragma once
// A data folder for scene loads, written with the fixture writer into the
// memory file system and reached through path remaps of the persistent
// manager:
// - "level0": GameObjects A (root, active) with child B and root D, a
//   recording component on A and on B, a scene manager object, a
//   RenderSettings, build settings (a global manager, never loaded with a
//   level) and an asset of value 500;
// - "sharedassets0.assets": its PreloadData at file ID 1 names the asset at
//   file ID 3 (value 103); file ID 2 holds one of value 102;
// - "level1": GameObject C (root, active) with a recording component;
// - "sharedassets1.assets": one asset (value 201), no PreloadData.
// Objects made by the test are destroyed afterwards, GameObjects through
// the world unload, the files unloaded.
#include <set>
#include <vector>
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Player/Loading/UnloadCurrentWorld.h"
#include "Runtime/Player/Scenes/SceneTestSupport.h"
#include "Runtime/Serialization/PersistentManager/FilePersistentManager.h"
#include "Runtime/Serialization/PersistentManager/ObjectLoadingTestClasses.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerStartup.h"
#include "Tests/Support/ConsoleCapture.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

class SceneLoadingTest : public SceneManagerTest
{
protected:
    static constexpr const char* kFiles[] = { "level0", "sharedassets0.assets", "level1", "sharedassets1.assets" };

    SceneLoadingTest()
    {
        GetFileSystem()->AcquireMemoryFileSystem();
        for (const char* file : kFiles)
            Files().SetPathRemap(core::string(file), Stored(file));
        WriteLevel0();
        WriteSharedAssets0();
        WriteLevel1();
        WriteSharedAssets1();
        Object::FindInstanceIDsOfType(&TypeRecords::Object, m_Before, false);
    }

    ~SceneLoadingTest() override
    {
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        LoadTestAsset::s_ReadLog = nullptr;
        SceneLevelTestComponent::s_LevelLoads = nullptr;
        {
            ConsoleCapture quiet;
            UnloadCurrentWorld();
        }
        DestroyObjectsMadeSince(m_Before);
        // Closed files keep the local IDs the collection destroyed: each is
        // opened once more so that closing it forgets them.
        for (const char* file : kFiles)
        {
            Files().Lock();
            Files().GetSerializedFile(core::string(file));
            Files().Unlock();
            Files().UnloadFile(core::string(file), true);
        }
        GetFileSystem()->ReleaseMemoryFileSystem();
    }

    static FilePersistentManager& Files() { return *GetPersistentManager(); }
    static core::string Stored(const char* file) { return core::string("mem:/scenes/") + file; }

    // The root of the scene with that name; null when none.
    static GameObject* FindRoot(TarvoScene& scene, const char* name)
    {
        for (Transform::SceneRootNode& node : scene.GetRoots())
        {
            GameObject* gameObject = node.GetOwner()->GetGameObject();
            if (gameObject != nullptr && strcmp(gameObject->GetName(), name) == 0)
                return gameObject;
        }
        return nullptr;
    }

    static int32_t CountObjectsOf(const TypeRecord* type)
    {
        dynamic_array<int32_t> ids(kMemTempAlloc);
        Object::FindInstanceIDsOfType(type, ids, false);
        return static_cast<int32_t>(ids.size());
    }

private:
    // Objects the loads left (scene assets, managers, shared assets) go;
    // GameObjects went with the world.
    static void DestroyObjectsMadeSince(const dynamic_array<int32_t>& before)
    {
        const std::set<int32_t> kept(before.begin(), before.end());
        dynamic_array<int32_t> now(kMemTempAlloc);
        Object::FindInstanceIDsOfType(&TypeRecords::Object, now, false);
        for (int32_t id : now)
            if (kept.count(id) == 0)
                if (Object* object = FindObjectInMemory(id))
                {
                    object->SetIsPersistent(false);
                    DestroySingleObject(object);
                }
    }

    static GameObject* MakeActiveRoot(TestGameObjects& objects, const char* name)
    {
        GameObject* gameObject = objects.MakeGameObject(name);
        TestGameObjects::BuildHierarchy(*gameObject);
        gameObject->SetActive(true);
        return gameObject;
    }

    static void WriteLevel0()
    {
        TestGameObjects objects;
        GameObject* a = objects.MakeGameObject("A");
        GameObject* b = objects.MakeGameObject("B");
        TestGameObjects::Link(*a, *b);
        TestGameObjects::BuildHierarchy(*a);
        b->SetActive(true);
        a->SetActive(true);
        GameObject* d = MakeActiveRoot(objects, "D");
        SceneLevelTestComponent* onA = objects.AddComponent<SceneLevelTestComponent>(*a);
        SceneLevelTestComponent* onB = objects.AddComponent<SceneLevelTestComponent>(*b);
        LoadTestManager* manager = objects.Make<LoadTestManager>();
        Object* renderSettings = objects.Keep(Object::Produce(&TypeRecords::RenderSettings, 0, kMemBaseObject, kCreateObjectDefault));
        Object* buildSettings = objects.Keep(Object::Produce(&TypeRecords::BuildSettings, 0, kMemBaseObject, kCreateObjectDefault));
        LoadTestAsset* asset = objects.Make<LoadTestAsset>();
        asset->m_Value = 500;

        SerializedFileWriter writer;
        Object* const stored[] = { a, a->FindTransform(), b, b->FindTransform(), d, d->FindTransform(), onA, onB, manager, renderSettings, buildSettings, asset };
        for (int64_t i = 0; i < static_cast<int64_t>(sizeof(stored) / sizeof(stored[0])); ++i)
            writer.AddObject(*stored[i], i + 1);
        ASSERT_TRUE(writer.WriteToFile(Stored("level0")));
    }

    static void WriteSharedAssets0()
    {
        TestGameObjects objects;
        PreloadData* preload = objects.Make<PreloadData>();
        SerializedFileWriter writer;
        writer.AddObject(*preload, 1);
        for (int64_t localID : { 2, 3 })
        {
            LoadTestAsset* asset = objects.Make<LoadTestAsset>();
            asset->m_Value = static_cast<int32_t>(100 + localID);
            writer.AddObject(*asset, localID);
            if (localID == 3)
                preload->m_Assets.push_back(PPtr<Object>(asset->GetInstanceID()));
        }
        ASSERT_TRUE(writer.WriteToFile(Stored("sharedassets0.assets")));
    }

    static void WriteLevel1()
    {
        TestGameObjects objects;
        GameObject* c = MakeActiveRoot(objects, "C");
        SceneLevelTestComponent* onC = objects.AddComponent<SceneLevelTestComponent>(*c);
        SerializedFileWriter writer;
        writer.AddObject(*c, 1);
        writer.AddObject(*c->FindTransform(), 2);
        writer.AddObject(*onC, 3);
        ASSERT_TRUE(writer.WriteToFile(Stored("level1")));
    }

    static void WriteSharedAssets1()
    {
        TestGameObjects objects;
        LoadTestAsset* asset = objects.Make<LoadTestAsset>();
        asset->m_Value = 201;
        SerializedFileWriter writer;
        writer.AddObject(*asset, 1);
        ASSERT_TRUE(writer.WriteToFile(Stored("sharedassets1.assets")));
    }

    dynamic_array<int32_t> m_Before{ kMemDynamicArray };
};
