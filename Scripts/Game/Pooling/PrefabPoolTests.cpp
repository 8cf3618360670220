// Prefab pools: placement and names of new instances, preloading over
// frames, culling on the manual clock, adoption of scene objects and the
// pool's destruction.
#include "Scripts/Game/Pooling/PoolingTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace PoolingTests;
    using TE::Quaternion;
    using TE::Vector3;

    // Compares identity, so two instances with equal names or poses still count as different.
    bool SameObject(const Ref<ScriptObject>& a, const Ref<ScriptObject>& b) { return a.GetObject() == b.GetObject(); }

    TEST_F(PoolingTest, NewInstancesTakeTheGroupPoseNumberedNamesScaleAndLayer)
    {
        Ref<SpawnPool> pool = MakePool("Placed");
        Ref<TE::Transform> group = pool->get_group();
        group->set_position(Vector3(4, 5, 6));
        group->set_rotation(Quaternion::Euler(0, 0, 90));
        pool->get_gameObject()->set_layer(7);
        pool->resetScale = true;
        pool->applyPoolLayer = true;
        Ref<TE::Transform> prefab = MakePrefab("Crate");
        // A scale of 2 on the prefab shows that the 1 expected below comes from resetScale and not
        // from the clone.
        prefab->set_localScale(Vector3(2, 2, 2));
        Ref<PrefabPool> prefabPool = New<PrefabPool>(prefab);
        prefabPool->preloadCount = 0; // the first spawn creates its instance
        pool->CreatePrefabPool(prefabPool);

        // With a preloaded instance parked, this spawn would reuse it and put it at the origin
        // instead of the group's pose.
        Ref<TE::Transform> first = pool->Spawn(prefab);
        EXPECT_TRUE(Vector3(4, 5, 6) == first->get_position()) << "a new instance at exactly the origin takes the group's position";
        EXPECT_TRUE(Quaternion::Euler(0, 0, 90) == first->get_rotation());
        EXPECT_TRUE(Vector3(1, 1, 1) == first->get_localScale());
        EXPECT_EQ(7, first->get_gameObject()->get_layer());
        EXPECT_EQ(7, first->GetChild(0)->get_gameObject()->get_layer()) << "descendants too";
        // This position is not zero and is kept. The name counts the one existing instance plus
        // the new one, hence 002.
        Ref<TE::Transform> second = pool->Spawn(prefab, Vector3(1, 0, 0), Quaternion::get_identity());
        EXPECT_EQ("Crate(Clone)002", ScriptText(second->get_name()));

        pool->Despawn(first);
        // Changed while parked, so the checks below can tell whether reuse resets them.
        first->set_localScale(Vector3(3, 3, 3));
        first->get_gameObject()->set_layer(2);
        Ref<TE::Transform> reused = pool->Spawn(prefab);
        EXPECT_TRUE(SameObject(first, reused));
        EXPECT_TRUE(Vector3(0, 0, 0) == reused->get_position()) << "a reused one goes to the origin";
        EXPECT_TRUE(Vector3(3, 3, 3) == reused->get_localScale()) << "scale and layer apply to new instances only";
        EXPECT_EQ(2, reused->get_gameObject()->get_layer());
    }

    TEST_F(PoolingTest, PreloadingOverFramesCreatesOneInstancePerFrame)
    {
        // totals lists the instance count after each frame. 5 over 2 makes groups of 2 and 3,
        // still one instance per frame. 0 frames makes no group, so nothing appears. A limit of 4
        // lowers 6 to 4, two groups of 2. The repeated last value shows that creation has stopped.
        struct Case { int32_t count; int32_t frames; int32_t limit; std::vector<int32_t> totals; } cases[] = {
            { 5, 2, 0, { 1, 2, 3, 4, 5, 5 } },
            { 3, 0, 0, { 0, 0, 0 } },
            { 6, 2, 4, { 1, 2, 3, 4, 4 } },
        };
        for (const Case& c : cases)
        {
            Ref<SpawnPool> pool = MakePool("Preloaded");
            Ref<PrefabPool> prefabPool = New<PrefabPool>(MakePrefab("Coin"));
            prefabPool->preloadCount = c.count;
            prefabPool->preloadOverFrames = true;
            prefabPool->preloadFrameCount = c.frames;
            // A limit of 0 in the table means no limit.
            prefabPool->limitEnabled = c.limit > 0;
            prefabPool->limitCount = c.limit;
            // The capture has to exist before CreatePrefabPool, which writes the warning during
            // the call.
            LogCapture log;
            pool->CreatePrefabPool(prefabPool);
            if (c.limit > 0)
            {
                EXPECT_EQ(c.limit, prefabPool->preloadCount) << "a limit below the preload count lowers it";
                EXPECT_TRUE(log.ExpectMessage("SpawnPool Preloaded (Coin): the limit is below the preload count; the preload count is lowered to it.", kLogTypeWarning));
            }
            std::vector<int32_t> totals;
            for (size_t frame = 0; frame < c.totals.size(); ++frame)
            {
                RunFrames(1);
                totals.push_back(prefabPool->get_TotalCount());
            }
            EXPECT_EQ(c.totals, totals) << c.count << " over " << c.frames;
            // Each instance is parked right after it is created, so none stays out.
            EXPECT_EQ(0, prefabPool->spawnedInstances->get_Count());
            // The next case uses the same pool name, so this pool has to leave the registry first.
            TE::Object::DestroyImmediate(pool);
        }
    }

    TEST_F(PoolingTest, CullingTrimsParkedInstancesPassByPassAndEndsWithItsFlagClear)
    {
        Ref<SpawnPool> pool = MakePool("Culled");
        Ref<TE::Transform> prefab = MakePrefab("Leaf");
        Ref<PrefabPool> prefabPool = New<PrefabPool>(prefab);
        // Preloading parks the eleventh instance above the threshold of 10, which already sets the
        // culling flag before the spawn below.
        prefabPool->preloadCount = 14;
        prefabPool->cullEnabled = true;
        prefabPool->cullThreshold = 10;
        prefabPool->cullDelay = 1;
        prefabPool->cullPerPass = 5;
        pool->CreatePrefabPool(prefabPool);
        // Takes a parked instance, so the total stays at 14 through this spawn and the despawn
        // after it.
        Ref<TE::Transform> out = pool->Spawn(prefab);
        pool->Despawn(out);
        EXPECT_TRUE(prefabPool->cullingRunning) << "the despawn above the threshold starts culling";
        // The manual clock reads 0, 0.02, then 0.125 s more each frame.
        RunFrames(9);
        EXPECT_EQ(14, prefabPool->get_TotalCount()) << "nothing before the delay";
        // The ninth frame read 0.895 s; the tenth reads 1.02 s, the first one past the delay of a
        // second.
        RunFrames(1);
        EXPECT_EQ(10, prefabPool->get_TotalCount()) << "one pass destroys four a second after culling starts";
        // The second wait runs from 1.02 s to 2.02 s, which is eight frames of 0.125 s. Only after
        // it does the loop see ten instances and clear the flag.
        RunFrames(7);
        EXPECT_TRUE(prefabPool->cullingRunning);
        RunFrames(1);
        EXPECT_FALSE(prefabPool->cullingRunning) << "ends a second after the pass";

        // Spawned instances are never culled; deactivating the pool ends culling and clears its flag.
        Ref<List<Ref<TE::Transform>>> spawned = New<List<Ref<TE::Transform>>>();
        // Ten of these come from the parked list and two are new, so twelve are out and none is
        // parked. One despawn then leaves the total at 12, above the threshold.
        for (int i = 0; i < 12; ++i)
            spawned->Add(pool->Spawn(prefab));
        pool->Despawn(spawned->get_Item(0));
        EXPECT_TRUE(prefabPool->cullingRunning);
        // Twenty frames are 2.5 s: enough for the pass that destroys the parked instance and for a
        // later one that finds nothing to cull.
        RunFrames(20);
        EXPECT_EQ(11, prefabPool->get_TotalCount()) << "the parked one is culled, the eleven spawned ones stay";
        EXPECT_EQ(11, prefabPool->spawnedInstances->get_Count());
        EXPECT_TRUE(prefabPool->cullingRunning) << "still above the threshold: culling waits";
        // Goes through SpawnPool::OnDisable, which stops the coroutines.
        pool->get_gameObject()->SetActive(false);
        EXPECT_FALSE(prefabPool->cullingRunning);
        pool->get_gameObject()->SetActive(true);
        pool->Despawn(spawned->get_Item(1));
        EXPECT_TRUE(prefabPool->cullingRunning) << "culling starts again after the pool was deactivated";
    }

    TEST_F(PoolingTest, PreRuntimeItemsJoinAPresetPoolAndDestructionEndsEverything)
    {
        Ref<TE::GameObject> owner = MakeGameObject("Effects");
        // No name is set, so Awake takes the pool's name from its object, and the item below can
        // ask for "Effects".
        Ref<SpawnPool> pool = owner->AddComponent<SpawnPool>();
        Ref<TE::Transform> prefab = MakePrefab("Puff");
        pool->CreatePrefabPool(New<PrefabPool>(prefab));
        // Takes out the one instance preloaded by default, so the scene object will be the only
        // parked one.
        Ref<TE::Transform> out = pool->Spawn(prefab);

        Ref<PreRuntimePoolItem> placed = MakeComponent<PreRuntimePoolItem>("Puff");
        placed->poolName = Text("Effects");
        placed->prefabName = Text("Puff");
        Ref<PreRuntimePoolItem> lost = MakeComponent<PreRuntimePoolItem>("Stray");
        lost->poolName = Text("Nowhere");
        {
            LogCapture log;
            // Both items act in Start, which needs a frame to run.
            RunFrames(1);
            EXPECT_TRUE(log.ExpectMessage("Stray: no pool named 'Nowhere' is registered.", kLogTypeError));
        }
        Ref<PrefabPool> prefabPool = pool->GetPrefabPool(prefab);
        EXPECT_TRUE(prefabPool->despawnedInstances->Contains(placed->get_transform()));
        EXPECT_FALSE(placed->get_gameObject()->get_activeSelf());
        EXPECT_TRUE(SameObject(pool->get_group(), placed->get_transform()->get_parent()));

        // Kept for the checks at the end: a reference to a destroyed object converts to false.
        Ref<TE::GameObject> placedObject = placed->get_gameObject();
        Ref<TE::GameObject> outObject = out->get_gameObject();
        // Leaves a delayed despawn pending, so the pool is destroyed with a coroutine still
        // waiting on it.
        pool->DespawnAfter(out, 5);
        TE::Object::DestroyImmediate(pool);
        EXPECT_FALSE(PoolManager::get_Pools()->ContainsKey(Text("Effects")));
        // Object::Destroy takes effect at the end of a frame, not at the call.
        RunFrames(1);
        EXPECT_FALSE(placedObject) << "parked instances are destroyed";
        EXPECT_FALSE(outObject) << "spawned ones too";
    }
}
