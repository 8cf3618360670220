// A level written by the fixture writer stands up as a scene: read on a
// loading thread in scene mode, integrated on the main thread.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Serialization/PersistentManager/InstanceIDSink.h"
#include "Runtime/Serialization/PersistentManager/ObjectLoadingTestClasses.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    const char kSceneLevel[] = "mem:/scene/level0";
    // The level stores this short name for its external; the fixture remaps it to the path where
    // the file really is.
    const char kSceneShared[] = "sharedassets0.assets";
    const char kSharedStored[] = "mem:/scene/sharedassets0.assets";

    // Local IDs of the level: GameObjects A (root), B (A's child), C (B's
    // child) and D (root), their Transforms, D's component and a manager.
    enum LevelObject
    {
        // Each GameObject is followed by its Transform, so kA + 2 * i and kTransformA + 2 * i step
        // through the four pairs: i = 2 gives kC = 5 and kTransformC = 6. The component is 9 and
        // the manager 10, which is also the count. Inserting an enumerator between the pairs would
        // break this arithmetic.
        kA = 1, kTransformA, kB, kTransformB, kC, kTransformC, kD, kTransformD, kComponent, kManager, kLevelObjectCount = kManager
    };
    const char* const kNames[] = { "A", "B", "C", "D" };
    const int64_t kAssetLocalID = 3;

    // Keeps the IDs in the order they arrive, because the test checks that order.
    class RecordingSink : public InstanceIDSink
    {
    public:
        void Push(int32_t instanceID) override { pushed.push_back(instanceID); }
        std::vector<int32_t> pushed;
    };

    void WriteLevel()
    {
        TestGameObjects objects;
        GameObject* gameObjects[4];
        for (int i = 0; i < 4; ++i)
            gameObjects[i] = objects.MakeGameObject(kNames[i]);
        // The parent links are made before BuildHierarchy, which is called for the two roots A and
        // D only.
        TestGameObjects::Link(*gameObjects[0], *gameObjects[1]);
        TestGameObjects::Link(*gameObjects[1], *gameObjects[2]);
        TestGameObjects::BuildHierarchy(*gameObjects[0]);
        TestGameObjects::BuildHierarchy(*gameObjects[3]);
        // The scale of 2 on A makes the final position of C depend on the whole parent chain and
        // not just on a sum of offsets.
        gameObjects[0]->FindTransform()->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        gameObjects[0]->FindTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        gameObjects[1]->FindTransform()->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
        gameObjects[2]->FindTransform()->SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
        LoadTestComponent* component = objects.AddComponent<LoadTestComponent>(*gameObjects[3]);
        component->m_Value = 42;
        LoadTestManager* levelManager = objects.Make<LoadTestManager>();

        SerializedFileWriter writer;
        for (int i = 0; i < 4; ++i)
        {
            writer.AddObject(*gameObjects[i], kA + 2 * i);
            writer.AddObject(*gameObjects[i]->FindTransform(), kTransformA + 2 * i);
        }
        writer.AddObject(*component, kComponent);
        writer.AddObject(*levelManager, kManager);
        // The asset lives in the shared file, named as the level's external.
        const int32_t assetStandIn = 0x40000000;
        SerializedFileWriterExternal shared;
        shared.pathName = kSceneShared;
        // The number only connects the reference in the component with the pair (shared file,
        // local ID 3). It is set after the component was added to the writer, but it has to be set
        // before WriteToFile, which stores the reference.
        writer.AddForeignObject(assetStandIn, shared, kAssetLocalID);
        component->m_Asset.SetInstanceID(assetStandIn);
        ASSERT_TRUE(writer.WriteToFile(kSceneLevel));
    }

    void WriteSharedAssets()
    {
        SerializedFileWriter writer;
        std::vector<Object*> assets;
        for (int64_t localID = 1; localID <= kAssetLocalID; ++localID)
        {
            auto* asset = static_cast<LoadTestAsset*>(Object::Produce(LoadTestAsset::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
            // The value encodes the local ID, so reading 103 later proves that asset 3 was loaded
            // and not one of its neighbours.
            asset->m_Value = static_cast<int32_t>(100 + localID);
            assets.push_back(asset);
            writer.AddObject(*asset, localID);
        }
        ASSERT_TRUE(writer.WriteToFile(kSharedStored));
        for (Object* asset : assets)
            DestroySingleObject(asset);
    }

    class LevelLoading : public testing::Test, public PersistentManagerTest
    {
    protected:
        LevelLoading()
        {
            // The manager comes from a base class, so it already exists in this body. The files
            // are written once here, and the test then reads the same level twice.
            manager.SetPathRemap(kSceneShared, kSharedStored);
            WriteLevel();
            WriteSharedAssets();
        }

        // The level read in scene mode on a loading thread.
        void ReadLevel()
        {
            // Some objects before: the level's range starts above them.
            manager.GetInstanceIDFromPathAndLocalID("mem:/scene/other", 1);
            highestBefore = manager.GetHighestInstanceID();
            ASSERT_EQ(0, ReadSceneOnLoadingThread(kSceneLevel, localIDs, instanceIDs));
        }

        // Searches the two parallel arrays that the read filled. An object that was not loaded
        // gives 0, the null ID.
        int32_t IDOf(LevelObject object) const
        {
            for (size_t i = 0; i < localIDs.size(); ++i)
                if (localIDs[i] == object)
                    return instanceIDs[i];
            return 0;
        }
        Transform* TransformOf(LevelObject object) const { return PPtr<Transform>(IDOf(object)); }

        int32_t highestBefore = 0;
        // Filled on the loading thread.
        dynamic_array<int64_t> localIDs{ kMemDynamicArray };
        dynamic_array<int32_t> instanceIDs{ kMemDynamicArray };
    };

    TEST_F(LevelLoading, StandsUpAsASceneWhicheverWayTheMainThreadIntegrates)
    {
        // Both passes use the same manager, so the second pass also shows that a level can be
        // loaded again after its objects were destroyed, in a range of its own.
        for (bool asSceneLoad : { false, true })
        {
            SCOPED_TRACE(asSceneLoad ? "as the scene load" : "publishing everything");
            TestSceneRoots scenes;
            TestSceneRoots::Scene scene;
            // Set before the level is read and integrated, so the root Transforms have a scene to
            // register with.
            scenes.activeScene = TestSceneRoots::AsScene(scene);
            ReadLevel();

            // One range above everything given out before, no map entries.
            ASSERT_EQ(static_cast<size_t>(kLevelObjectCount), instanceIDs.size());
            // With a highest ID of 2 before the read, the range would start at 4, A would get 6,
            // and the manager, local ID 10, would get 24, the end of the range.
            const int32_t rangeStart = highestBefore + 2;
            for (size_t i = 0; i < localIDs.size(); ++i)
                EXPECT_EQ(rangeStart + 2 * localIDs[i], instanceIDs[i]) << localIDs[i];
            const int32_t rangeEnd = rangeStart + 2 * kLevelObjectCount;
            // Not an equality: the level's reference to the shared file may take an ID above the
            // range.
            EXPECT_LE(rangeEnd, manager.GetHighestInstanceID());
            manager.Lock();
            SerializedFileIndexAndLocalID stored;
            // The range is closed once the read is over, and its IDs have no map entries, so a
            // scene object can't be traced back to its file.
            EXPECT_FALSE(manager.InstanceIDToSerializedFileIndexAndLocalID(IDOf(kA), stored));
            manager.Unlock();
            // The objects have been read but not yet integrated, so the normal lookup does not
            // find them.
            EXPECT_EQ(nullptr, FindObjectInMemory(IDOf(kA)));

            if (asSceneLoad)
            {
                // Managers first, then GameObjects, Transforms and components.
                RecordingSink sink;
                manager.CollectActivatingInstanceIDs(sink);
                // The ten IDs come in groups of 1, 4, 4 and 1. Sets are compared for the two
                // middle groups because the order inside a group is left open.
                ASSERT_EQ(static_cast<size_t>(kLevelObjectCount), sink.pushed.size());
                EXPECT_EQ(IDOf(kManager), sink.pushed[0]);
                EXPECT_EQ((std::set<int32_t>{ IDOf(kA), IDOf(kB), IDOf(kC), IDOf(kD) }), std::set<int32_t>(sink.pushed.begin() + 1, sink.pushed.begin() + 5));
                EXPECT_EQ((std::set<int32_t>{ IDOf(kTransformA), IDOf(kTransformB), IDOf(kTransformC), IDOf(kTransformD) }),
                    std::set<int32_t>(sink.pushed.begin() + 5, sink.pushed.begin() + 9));
                EXPECT_EQ(IDOf(kComponent), sink.pushed[9]);

                AwakeAsSceneLoad(instanceIDs);
            }
            else
                manager.PublishAllLoadedObjects();
            // Either way of integrating must leave nothing waiting.
            EXPECT_EQ(nullptr, manager.FindActivatingObject(IDOf(kA)));

            for (int i = 0; i < 4; ++i)
            {
                GameObject* gameObject = PPtr<GameObject>(IDOf(static_cast<LevelObject>(kA + 2 * i)));
                ASSERT_NE(nullptr, gameObject) << kNames[i];
                EXPECT_STREQ(kNames[i], gameObject->GetName());
                // Scene objects belong to no file once loaded, in contrast to the asset further
                // down, which is persistent.
                EXPECT_FALSE(gameObject->IsPersistent());
                Transform* transform = TransformOf(static_cast<LevelObject>(kTransformA + 2 * i));
                ASSERT_NE(nullptr, transform) << kNames[i];
                EXPECT_FALSE(transform->IsPersistent());
                EXPECT_EQ(transform, gameObject->FindTransform());
                EXPECT_EQ(gameObject, transform->GetGameObject());
            }
            EXPECT_EQ(nullptr, TransformOf(kTransformA)->GetParent());
            EXPECT_EQ(TransformOf(kTransformA), TransformOf(kTransformB)->GetParent());
            EXPECT_EQ(TransformOf(kTransformB), TransformOf(kTransformC)->GetParent());
            EXPECT_EQ(nullptr, TransformOf(kTransformD)->GetParent());
            // (1, 2, 3) + 2 × ((1, 0, 0) + (0, 1, 0))
            const Vector3f world = TransformOf(kTransformC)->GetPosition();
            EXPECT_EQ(3.0f, world.x);
            EXPECT_EQ(4.0f, world.y);
            EXPECT_EQ(3.0f, world.z);
            std::set<Transform*> roots;
            for (Transform::SceneRootNode& node : scene.roots)
                roots.insert(node.GetOwner());
            // B and C have parents and must not be listed as roots.
            EXPECT_EQ((std::set<Transform*>{ TransformOf(kTransformA), TransformOf(kTransformD) }), roots);
            LoadTestManager* levelManager = PPtr<LoadTestManager>(IDOf(kManager));
            ASSERT_NE(nullptr, levelManager);
            EXPECT_EQ(kDidLoadFromDisk, levelManager->lastAwakeMode);

            // The asset's file opens only when the reference is followed.
            LoadTestComponent* component = PPtr<LoadTestComponent>(IDOf(kComponent));
            ASSERT_NE(nullptr, component);
            EXPECT_EQ(42, component->m_Value);
            EXPECT_EQ(PPtr<GameObject>(IDOf(kD)), PPtr<GameObject>(component->GetGameObject()));
            // Reads the stored ID without following the reference, so the shared file stays
            // closed.
            const int32_t assetID = component->m_Asset.GetInstanceID();
            Forget(assetID);
            EXPECT_EQ(manager.GetInstanceIDFromPathAndLocalID(kSceneShared, kAssetLocalID), assetID);
            // The ID comes from the maps and may lie on either side of the range, but inside it
            // would collide with a scene object.
            EXPECT_TRUE(assetID < rangeStart || assetID > rangeEnd);
            EXPECT_GT(assetID, 0);
            EXPECT_EQ(0, assetID % 2);
            EXPECT_FALSE(manager.IsFileOpen(kSceneShared));
            // Converting the reference to a pointer is what loads the asset and opens its file.
            LoadTestAsset* asset = component->m_Asset;
            ASSERT_NE(nullptr, asset);
            EXPECT_TRUE(manager.IsFileOpen(kSceneShared));
            EXPECT_EQ(103, asset->m_Value);
            EXPECT_TRUE(asset->IsPersistent());
            EXPECT_EQ(kDidLoadFromDisk, asset->lastAwakeMode);
            // Following the reference again must return the same object; the counts of 1 below
            // show that it was neither read nor awakened twice.
            EXPECT_EQ(asset, static_cast<LoadTestAsset*>(component->m_Asset));
            EXPECT_EQ(1, asset->readCount);
            EXPECT_EQ(1, asset->awakeCount);

            // The scene is local to this pass, so no Transform may still be in its root list when
            // it goes away.
            DestroyLoaded();
            EXPECT_TRUE(scene.roots.empty());
            // Without this the shared file would still be open in the second pass, and the check
            // that it opens only on demand would fail.
            manager.UnloadFile(kSceneShared, true);
        }
    }
}
