// The pool registry, spawning and despawning with their messages, limits
// and the delayed despawn.
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/Corlib/System/SystemExceptions.h"
#include "Scripts/Engine/TarvoException.h"
#include "Scripts/Game/Pooling/PrefabDictionary.h"
#include "Scripts/Game/Pooling/PoolingTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace PoolingTests;
    using TE::Quaternion;
    using TE::Vector3;

    template<class E, class Body>
    std::string RaisedMessage(Body body)
    {
        try
        {
            body();
        }
        catch (E* exception)
        {
            // Declared before the message is read, so it lives until the returned string has been
            // built.
            HandledScriptException handled;
            return ScriptText(exception->GetMessage());
        }
        return "<none>";
    }

    // Compares identity: two references are the same only if they hold the same object, whatever
    // its name or contents.
    bool Same(const Ref<ScriptObject>& a, const Ref<ScriptObject>& b) { return a.GetObject() == b.GetObject(); }

    // Follows names through the registry: created, cleaned of the suffix, refused as duplicates,
    // looked up in vain and removed with their pool.
    TEST_F(PoolingTest, RegistryRegistersCleanNamesOnceAndKeepsTheFirstPoolOfAName)
    {
        Ref<SpawnPoolDictionary> pools = PoolManager::get_Pools();
        Ref<SpawnPool> bullets = pools->Create(Text("Bullets"));
        // The game object's name carries the suffix, the registry key doesn't: "Bullets" gives an
        // object "BulletsPool" that is found under "Bullets".
        EXPECT_EQ("BulletsPool", ScriptText(bullets->get_gameObject()->get_name()));
        EXPECT_TRUE(Same(bullets, pools->get_Item(Text("Bullets"))));
        EXPECT_EQ(1, pools->get_Count());

        Ref<TE::GameObject> owner = MakeGameObject("Owner");
        {
            LogCapture log;
            // The suffix is cut before the pool is registered, so the key is "Effects". An owner
            // passed in keeps its own name, unlike the object made for "Bullets" above.
            Ref<SpawnPool> effects = pools->Create(Text("EffectsPool"), owner);
            EXPECT_TRUE(log.ExpectMessage("The pool name 'EffectsPool' carries the pool suffix; it is used as 'Effects'.", kLogTypeWarning));
            EXPECT_TRUE(Same(effects, pools->get_Item(Text("Effects"))));
            EXPECT_EQ("Owner", ScriptText(owner->get_name()));
        }
        Ref<TE::GameObject> other = MakeGameObject("Other");
        // A duplicate gives null instead of an exception, and the owner passed in isn't renamed.
        EXPECT_TRUE(pools->Create(Text("Bullets"), other).IsNull()) << "a registered name is refused";
        EXPECT_EQ("Other", ScriptText(other->get_name()));

        // The message lists the registered keys, so it also shows that the refused duplicate added
        // no entry.
        EXPECT_EQ("No pool named 'Ghosts' is registered. Pools: [Bullets, Effects]",
                  RaisedMessage<KeyNotFoundException>([&] { pools->get_Item(Text("Ghosts")); }));

        // A second pool of a registered name is not found by name, and its
        // destruction leaves the first one registered.
        {
            LogCapture log;
            // Adding the component directly goes round Create and its refusal. The duplicate is
            // then noticed only when the component registers itself, which logs an error but still
            // leaves a live component.
            Ref<SpawnPool> second = MakeGameObject("BulletsPool")->AddComponent<SpawnPool>();
            EXPECT_TRUE(log.ExpectMessage("A pool named 'Bullets' exists already.", kLogTypeError));
            TE::Object::DestroyImmediate(second->get_gameObject());
            EXPECT_TRUE(log.ExpectMessage("No pool named 'Bullets' is registered.", kLogTypeError));
        }
        EXPECT_TRUE(Same(bullets, pools->get_Item(Text("Bullets"))));
        // Destroying the registered pool takes its key out within the call, so the name is free at
        // once.
        TE::Object::DestroyImmediate(bullets->get_gameObject());
        EXPECT_FALSE(pools->ContainsKey(Text("Bullets")));
    }

    // Callbacks are stored under a pool name before such a pool exists and run when one is
    // created.
    TEST_F(PoolingTest, CreatedCallbacksRunInOrderForEveryPoolOfTheirName)
    {
        Ref<SpawnPoolDictionary> pools = PoolManager::get_Pools();
        // The lambdas append through Received() while the checks read and clear through this
        // reference, so both must reach the same list.
        std::vector<std::string>& calls = Received();
        Ref<PoolCreatedCallback> first = PoolCreatedCallback::FromLambda([](Ref<SpawnPool> pool) { Received().push_back("first " + ScriptText(pool->poolName)); });
        Ref<PoolCreatedCallback> second = PoolCreatedCallback::FromLambda([](Ref<SpawnPool> pool) { Received().push_back("second " + ScriptText(pool->poolName)); });
        pools->AddOnCreatedCallback(Text("Sparks"), first);
        pools->AddOnCreatedCallback(Text("Sparks"), second);
        Ref<SpawnPool> sparks = MakePool("Sparks");
        EXPECT_EQ((std::vector<std::string>{ "first Sparks", "second Sparks" }), calls);

        // Destroys the pool component, which frees the name "Sparks" for the second MakePool
        // below.
        TE::Object::DestroyImmediate(sparks);
        calls.clear();
        // Removal goes by the delegate passed in: first goes, second stays stored under the same
        // name.
        pools->RemoveOnCreatedCallback(Text("Sparks"), first);
        MakePool("Sparks");
        EXPECT_EQ((std::vector<std::string>{ "second Sparks" }), calls) << "stored callbacks run again for a later pool";

        EXPECT_EQ("No callbacks wait for a pool named 'Smoke'.",
                  RaisedMessage<KeyNotFoundException>([&] { pools->RemoveOnCreatedCallback(Text("Smoke"), first); }));
    }

    // Takes one instance through its whole cycle: first spawn, despawn, two wrong despawns and two
    // reuses. The same object is checked throughout, so the steps depend on each other's order.
    TEST_F(PoolingTest, SpawnOfANewPrefabHandsOutThePreloadedInstanceUnderTheGroupWithMessages)
    {
        Ref<SpawnPool> pool = MakePool("Bullets");
        // Set before the first spawn, to show that it has no say over a newly made instance.
        pool->leaveUnparented = true;
        Ref<TE::Transform> prefab = MakePrefab("Bullet");
        Ref<TE::Transform> instance = pool->Spawn(prefab, Vector3(1, 2, 3), Quaternion::get_identity());
        ASSERT_FALSE(instance.IsNull());
        Ref<PrefabPool> prefabPool = pool->GetPrefabPool(prefab);
        ASSERT_FALSE(prefabPool.IsNull());
        // The first spawn of an unknown prefab creates its prefab pool, which preloads one
        // instance. A total of 2 would mean that the spawn had made another instead of taking that
        // one.
        EXPECT_EQ(1, prefabPool->get_TotalCount()) << "the preloaded instance is the one handed out";
        EXPECT_TRUE(Same(pool->get_group(), instance->get_parent())) << "a new prefab's instance goes under the group whatever leaveUnparented says";
        EXPECT_TRUE(Vector3(1, 2, 3) == instance->get_position());
        EXPECT_EQ("Bullet(Clone)001", ScriptText(instance->get_name()));
        // The message reaches the instance first and then its child. Each line holds the message,
        // the receiver's name, its active state and the pool's name.
        EXPECT_EQ((std::vector<std::string>{ "OnSpawned Bullet(Clone)001 active Bullets", "OnSpawned Child active Bullets" }), Received());
        EXPECT_EQ("Bullet(Clone)001 at 1 2 3 under PoolOwner", Placements()[0]) << "sent after placement and parenting";
        EXPECT_TRUE(pool->IsSpawned(instance));

        // Emptied so that the next comparison sees the despawn messages alone.
        Received().clear();
        pool->Despawn(instance);
        EXPECT_EQ((std::vector<std::string>{ "OnDespawned Bullet(Clone)001 active Bullets", "OnDespawned Child active Bullets" }), Received()) << "sent before deactivation";
        EXPECT_FALSE(instance->get_gameObject()->get_activeSelf());
        EXPECT_FALSE(pool->IsSpawned(instance));

        // Both wrong despawns are logged, not thrown: each gives exactly one error and sends no
        // message. The instance is parked at this point, which is what makes the first case a
        // repeat.
        struct Case { const char* name; Ref<SpawnPool> pool; const char* error; } cases[] = {
            { "twice", pool, "SpawnPool Bullets: Bullet(Clone)001 has been despawned already." },
            { "another pool's", MakePool("Others"), "SpawnPool Others: Bullet(Clone)001 does not belong to this pool." },
        };
        for (const Case& c : cases)
        {
            Received().clear();
            LogCapture log;
            c.pool->Despawn(instance);
            EXPECT_TRUE(log.ExpectMessage(c.error, kLogTypeError)) << c.name;
            EXPECT_EQ(1u, log.GetMessages().size()) << c.name;
            EXPECT_TRUE(Received().empty()) << c.name;
        }

        // Reuse: with leaveUnparented a foreign parent stays, without it the group takes the instance back.
        Ref<TE::Transform> foreign = MakeGameObject("Foreign")->get_transform();
        // Each round hangs the parked instance under the foreign parent, spawns it and parks it
        // again, so both settings start from the same state.
        for (bool leave : { true, false })
        {
            pool->leaveUnparented = leave;
            instance->set_parent(foreign);
            Placements().clear();
            // Without a position the spawn resets the instance to the origin; before this it stood
            // at 1 2 3.
            Ref<TE::Transform> reused = pool->Spawn(prefab);
            EXPECT_TRUE(Same(instance, reused));
            EXPECT_TRUE(Same(leave ? foreign : pool->get_group(), reused->get_parent())) << leave;
            EXPECT_EQ(leave ? "Bullet(Clone)001 at 0 0 0 under Foreign" : "Bullet(Clone)001 at 0 0 0 under PoolOwner", Placements()[0]) << leave;
            EXPECT_TRUE(Vector3(0, 0, 0) == reused->get_position()) << "a reused instance goes to the origin";
            pool->Despawn(reused);
        }
    }

    // Fills a prefab pool limited to 5 and asks for a sixth instance, once with recycling and once
    // without.
    TEST_F(PoolingTest, LimitsRecycleTheOldestOrCreateUpToTheLimit)
    {
        for (bool recycle : { true, false })
        {
            Ref<SpawnPool> pool = MakePool(recycle ? "Recycling" : "Limited");
            Ref<TE::Transform> prefab = MakePrefab("Shot");
            // The prefab pool is built by hand and its limits are set before CreatePrefabPool. A
            // plain Spawn of an unknown prefab would create one without these settings.
            Ref<PrefabPool> prefabPool = New<PrefabPool>(prefab);
            prefabPool->limitEnabled = true;
            prefabPool->limitCount = 5;
            prefabPool->limitRecycleOldest = recycle;
            pool->CreatePrefabPool(prefabPool);
            Ref<List<Ref<TE::Transform>>> out = New<List<Ref<TE::Transform>>>();
            for (int i = 0; i < 5; ++i)
                out->Add(pool->Spawn(prefab));
            EXPECT_EQ(5, prefabPool->get_TotalCount());
            Received().clear();
            Ref<TE::Transform> sixth = pool->Spawn(prefab);
            if (recycle)
            {
                // The sixth spawn first despawns instance 001, which is then the only parked one
                // and is handed out again. Five stay spawned and no sixth object is made.
                EXPECT_TRUE(Same(out->get_Item(0), sixth)) << "the oldest comes back as the longest parked";
                EXPECT_EQ("OnDespawned Shot(Clone)001 active Recycling", Received()[0]);
                EXPECT_EQ(5, pool->get_Count());
            }
            else
            {
                // Refusal is a null result, so a caller that uses a limit without recycling must
                // check what Spawn returns.
                EXPECT_TRUE(sixth.IsNull()) << "all five out: refused";
                EXPECT_TRUE(Received().empty()) << "a refused spawn broadcasts nothing";
                // Despawning the third instance leaves one parked and four out, so the next spawn
                // reuses it and the total stays 5.
                pool->Despawn(out->get_Item(2));
                EXPECT_TRUE(Same(out->get_Item(2), pool->Spawn(prefab))) << "a parked one is reused";
                EXPECT_EQ(5, prefabPool->get_TotalCount());
            }
        }
    }

    // Covers three outcomes of the delayed despawn: no delay, a delay that runs out, and an
    // instance deactivated while it waits.
    TEST_F(PoolingTest, DespawnAfterDespawnsAtOnceForZeroAndNotAfterOutsideDeactivation)
    {
        Ref<SpawnPool> pool = MakePool("Timed");
        Ref<TE::Transform> prefab = MakePrefab("Spark");
        Ref<TE::Transform> first = pool->Spawn(prefab);
        pool->DespawnAfter(first, 0);
        EXPECT_FALSE(pool->IsSpawned(first)) << "0 seconds: despawned inside the call";

        Ref<TE::Transform> kept = pool->Spawn(prefab);
        Ref<TE::Transform> stopped = pool->Spawn(prefab);
        pool->DespawnAfter(kept, 0.3f);
        pool->DespawnAfter(stopped, 0.3f);
        // Deactivating from outside ends the wait but doesn't return the instance. It stays in the
        // spawned list until something despawns it explicitly.
        stopped->get_gameObject()->SetActive(false);
        // Five frames of 1/8 s make 0.625 s, well past the 0.3 s delay, so the instance still
        // spawned isn't merely late.
        RunFrames(5);
        EXPECT_FALSE(pool->IsSpawned(kept));
        EXPECT_TRUE(pool->IsSpawned(stopped)) << "deactivated meanwhile: never despawned";
    }

    // The pool still holds a reference to a parked instance that other code has destroyed; the
    // next spawn runs into it.
    TEST_F(PoolingTest, AParkedInstanceDestroyedElsewhereLeavesNoDeadEntry)
    {
        Ref<SpawnPool> pool = MakePool("Fragile");
        Ref<TE::Transform> prefab = MakePrefab("Glass");
        Ref<TE::Transform> instance = pool->Spawn(prefab);
        pool->Despawn(instance);
        Ref<PrefabPool> prefabPool = pool->GetPrefabPool(prefab);
        TE::Object::DestroyImmediate(instance->get_gameObject());
        // This spawn fails, but the dead entry must be gone by the time the exception leaves. If
        // it stayed, later spawns would hit it again.
        EXPECT_EQ(GameTexts::kMissingInstanceText, RaisedMessage<TE::MissingReferenceException>([&] { pool->Spawn(prefab); }));
        EXPECT_EQ(0, prefabPool->get_TotalCount());
        EXPECT_FALSE(pool->Spawn(prefab).IsNull()) << "the next spawn makes a new instance";
    }
}

namespace
{
    using namespace PoolingTests;

    // Looks up prefabs by name and by instance, then reads the dictionary behind the names.
    TEST_F(PoolingTest, PrefabsAreFoundByNameAndByTheirInstances)
    {
        Ref<SpawnPool> pool = MakePool("Named");
        Ref<TE::Transform> prefab = MakePrefab("Arrow");
        // Registers the prefab explicitly, because a spawn by name can find only prefabs the pool
        // already knows.
        pool->CreatePrefabPool(New<PrefabPool>(prefab));
        Ref<TE::Transform> out = pool->Spawn(Text("Arrow"), TE::Vector3(0, 1, 0), TE::Quaternion::get_identity());
        ASSERT_FALSE(out.IsNull());
        // The first instance is still out, so this is a second one. Parking it gives the loop
        // below one instance in each state.
        Ref<TE::Transform> parked = pool->Spawn(Text("Arrow"));
        pool->Despawn(parked);
        for (const Ref<TE::Transform>& instance : { out, parked })
        {
            EXPECT_TRUE(Same(prefab, pool->GetPrefab(instance))) << "spawned or parked";
            EXPECT_TRUE(Same(prefab->get_gameObject(), pool->GetPrefab(instance->get_gameObject())));
        }
        // Objects the pool didn't make give null rather than an exception, and the prefab itself
        // counts among them.
        EXPECT_TRUE(pool->GetPrefab(prefab).IsNull()) << "the prefab is no instance";
        EXPECT_TRUE(pool->GetPrefab(MakeGameObject("Stranger")).IsNull());

        EXPECT_EQ("No prefab named 'Bolt' is in this pool. Prefabs: [Arrow]",
                  RaisedMessage<KeyNotFoundException>([&] { pool->Spawn(Text("Bolt"), pool->get_group()); }));
        // Only the instance still out is counted; the parked one isn't part of the pool's count.
        EXPECT_EQ(1, pool->get_Count()) << "nothing spawned";

        // The prefab dictionary: its pairs, keys and values, and no changes.
        Ref<TE::Transform> dart = MakePrefab("Dart");
        // Spawning an unknown prefab also enters it in the dictionary, so Dart is listed without a
        // CreatePrefabPool call.
        pool->Spawn(dart);
        Ref<PrefabDictionary> prefabs = pool->prefabsByName;
        std::vector<std::string> pairs;
        // Arrow was registered first and is expected first. Index 1 must then be Dart in both Keys
        // and Values, so the two lists keep the same order.
        Ref<Generic::IEnumerator<PrefabDictionary::Entry>> walk = prefabs->GetEnumerator();
        while (walk->MoveNext())
            pairs.push_back(ScriptText(walk->get_TypedCurrent().key) + "=" + ScriptText(walk->get_TypedCurrent().value->get_name()));
        EXPECT_EQ((std::vector<std::string>{ "Arrow=Arrow", "Dart=Dart" }), pairs);
        EXPECT_EQ("Dart", ScriptText(prefabs->get_Keys()->get_Item(1)));
        EXPECT_TRUE(Same(dart, prefabs->get_Values()->get_Item(1)));
        EXPECT_TRUE(prefabs->get_IsReadOnly());
        EXPECT_EQ(GameTexts::kPoolReadOnlyText, RaisedMessage<NotImplementedException>([&] { prefabs->Remove(Text("Arrow")); }));
        EXPECT_EQ(GameTexts::kPoolReadOnlyText, RaisedMessage<NotImplementedException>([&] { prefabs->CopyTo(Array<PrefabDictionary::Entry>::New(2), 0); }));
        // The refused Remove must have changed nothing: both entries are still there.
        EXPECT_EQ(2, prefabs->get_Count());
    }

    // The pool offers the list interface over its spawned instances, but changes go through Spawn
    // and Despawn alone.
    TEST_F(PoolingTest, APoolReadsAsAReadOnlyListOfItsSpawnedInstances)
    {
        Ref<SpawnPool> pool = MakePool("Listed");
        Ref<TE::Transform> prefab = MakePrefab("Dot");
        Ref<TE::Transform> first = pool->Spawn(prefab);
        Ref<TE::Transform> second = pool->Spawn(prefab);
        EXPECT_EQ(2, pool->get_Count());
        EXPECT_EQ("Dot(Clone)001, Dot(Clone)002", ScriptText(pool->ToString()));
        // With two instances the last index is 1, so 2 is the first one out of range. Only the
        // exception's type matters here, not its text.
        EXPECT_NE("<none>", RaisedMessage<ArgumentOutOfRangeException>([&] { pool->get_Item(2); }));

        // Enumeration reads the count at each step: a despawn during it shortens the walk.
        Ref<IEnumerator> walk = pool->GetEnumerator();
        int32_t steps = 0;
        // The first MoveNext succeeds with two instances out. DespawnAll then empties the list, so
        // the second finds a count of 0 and ends the walk after one step.
        while (walk->MoveNext())
        {
            ++steps;
            pool->DespawnAll();
        }
        EXPECT_EQ(1, steps);
        EXPECT_EQ(0, pool->get_Count()) << "DespawnAll walks a copy";

        EXPECT_EQ(GameTexts::kPoolReadOnlyText, RaisedMessage<NotImplementedException>([&] { pool->Add(first); }));
        // Contains raises too, although it would change nothing; IsSpawned is the call that
        // answers this question.
        EXPECT_EQ(GameTexts::kPoolReadOnlyText, RaisedMessage<NotImplementedException>([&] { pool->Contains(second); }));
    }
}
