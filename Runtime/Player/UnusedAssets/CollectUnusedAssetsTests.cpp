// The unused-asset collection over a fixture graph: assets written to a file
// and loaded (persistent), objects made at run time, the roots of every kind,
// and a script bridge double that reports the objects script code holds.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Threads/PlatformThread.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/TestFactorySupport.h"
#include "Runtime/Objects/Scripting/ScriptingBridgeTestSupport.h"
#include "Runtime/Player/BatchDelete/AssetReferenceStorage.h"
#include "Runtime/Player/UnusedAssets/CollectUnusedAssets.h"
#include "Runtime/Player/UnusedAssets/GarbageCollector.h"
#include "Runtime/Player/UnusedAssets/UnusedAssetTestClasses.h"
#include "Runtime/Serialization/PersistentManager/ObjectLoadingTestClasses.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    const char kAssets[] = "mem:/unused/sharedassets0.assets";
    // The same bit the collector tests in an object's hide flags (kHideFlagDontUnloadUnusedAsset),
    // so the two values must stay equal. It is not the collector's own kKeepWhenUnused, which is
    // bit 31 of a table entry's flags.
    const uint32_t kKeepWhenUnused = 32;

    // Script code holds the wrappers listed here; each wrapper stands for
    // the object of its instance ID.
    class HoldingBridge : public InstalledTestScriptingBridge
    {
    public:
        // Reports all held wrappers in one batch. The collector passes its MarkScriptObjects as
        // the callback, which turns each wrapper back into an ID through GetInstanceIDFromObject.
        // The array lives only until this method returns, so the callback must not keep the
        // pointer.
        void WalkLiveObjectWrappers(ScriptingObjectBatchCallback callback, void* userData) override
        {
            std::vector<ScriptingObjectPtr> wrappers;
            for (const auto& held : heldWrappers)
                wrappers.push_back(held.first);
            callback(wrappers.data(), wrappers.size(), userData);
        }
        int32_t GetInstanceIDFromObject(ScriptingObjectPtr object) override
        {
            auto found = heldWrappers.find(object);
            // An unknown wrapper answers 0, which MarkInstanceID ignores, so it marks nothing.
            return found != heldWrappers.end() ? found->second : 0;
        }
        // Records the ID and not the pointer, because the behaviour may be gone by the time the
        // test looks at the list.
        void NotifyBehaviourWillUnload(Object& behaviour) override { notified.push_back(behaviour.GetInstanceID()); }

        std::map<ScriptingObjectPtr, int32_t> heldWrappers;
        std::vector<int32_t> notified;
    };

    // One object of the fixture and whether the collection must keep it.
    struct Expectation
    {
        const char* what;
        int32_t instanceID;
        bool survives;
    };

    // SetUp empties the process of unreferenced leftovers, the helpers record the ID of what they
    // make, and TearDown destroys whatever of it the collection left. Tests therefore never have
    // to destroy a survivor themselves, but an object made without NewAsset or NewObject has to be
    // passed to Track.
    class CollectUnusedAssetsTest : public testing::Test, public PersistentManagerTest
    {
    protected:
        void SetUp() override
        {
            // Whatever the start-up left unreferenced goes first, so that the
            // counts below are the fixture's own.
            ConsoleCapture quiet;
            CollectUnusedAssets(true);
            ScanTestAsset::s_DestructorLog = &Log();
        }

        void TearDown() override
        {
            // The slots must be emptied before the objects are destroyed below. The table is
            // global, and the next collection reads the ID of whatever slots 0 to 24 point at, so
            // a pointer left in slot 24 would be followed after its object is gone.
            for (int32_t slot : { 24, 25 })
                GetManagerTable().managers[slot] = nullptr;
            // IDs are looked up afresh because many of these objects were deleted by the
            // collection under test, and destroying one entry may take a later one with it. An ID
            // that no longer resolves is skipped.
            for (int32_t instanceID : m_RuntimeObjects)
                if (Object* object = FindObjectInMemory(instanceID))
                    DestroyObjectImmediate(object);
            DestroyLoaded();
            ScanTestAsset::s_DestructorLog = nullptr;
        }

        void Track(int32_t instanceID) { m_RuntimeObjects.push_back(instanceID); }

        // The asset is not persistent and has no GameObject, so its hide flags alone decide its
        // start: with kKeepWhenUnused it is a root, with 0 it is a candidate that is deleted
        // unless something marks it.
        ScanTestAsset* NewAsset(int32_t tag, uint32_t hideFlags = 0)
        {
            auto* asset = static_cast<ScanTestAsset*>(Object::Produce(ScanTestAsset::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
            asset->tag = tag;
            asset->SetHideFlags(hideFlags);
            m_RuntimeObjects.push_back(asset->GetInstanceID());
            return asset;
        }

        // The cast to T is unchecked. T must be the class that the factory of the given type
        // makes, so for MonoBehaviour the ScanTestBehaviour test factory has to be in place before
        // the call.
        template<class T>
        T* NewObject(const TypeRecord* type)
        {
            Object* object = Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault);
            m_RuntimeObjects.push_back(object->GetInstanceID());
            return static_cast<T*>(object);
        }

        // Answers the ID under which the file's object is known without bringing it into memory.
        // Load does that by resolving the ID through a PPtr; a test that wants the load to happen
        // later calls this method alone.
        int32_t LoadedID(int64_t localID)
        {
            const int32_t instanceID = manager.GetInstanceIDFromPathAndLocalID(kAssets, localID);
            Forget(instanceID);
            return instanceID;
        }

        template<class T>
        T* Load(int64_t localID)
        {
            return PPtr<T>(LoadedID(localID));
        }

        // Waits (at most ten seconds) until the deletion thread destroyed at
        // least count assets since the last call; answers what it destroyed.
        std::vector<std::pair<int32_t, std::string>> WaitForDestructors(size_t count)
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            std::vector<std::pair<int32_t, std::string>> destroyed = Log().Take();
            // The log is cumulative, so the entries seen earlier are subtracted. With 6 seen and a
            // count of 4 the loop ends at 10 entries, and entries 6 to 9 are returned. A count of
            // 0 never waits and just moves the mark past what is there. On a timeout the shorter
            // list is returned, so the caller's comparison fails instead of the test hanging.
            while (destroyed.size() - m_SeenDestructors < count && std::chrono::steady_clock::now() < deadline)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                destroyed = Log().Take();
            }
            std::vector<std::pair<int32_t, std::string>> fresh(destroyed.begin() + static_cast<std::ptrdiff_t>(m_SeenDestructors), destroyed.end());
            m_SeenDestructors = destroyed.size();
            return fresh;
        }

        // Static: the deletion thread may still report after the test.
        static ScanDestructorLog& Log()
        {
            static ScanDestructorLog log;
            return log;
        }

    private:
        std::vector<int32_t> m_RuntimeObjects;
        size_t m_SeenDestructors = 0;
    };

    // The file: assets 1-6 (asset 6 names 5) and, at 20, a PreloadData
    // naming asset 1.
    void WriteAssetsFile()
    {
        // Makes Produce build a ScanTestPreloadData for the PreloadData type, which the cast below
        // relies on. The factory is in place only within this function, so a test that loads
        // object 20 installs its own.
        ScopedTestFactory preload(TypeRecords::PreloadData, &ObjectFactoryOf<ScanTestPreloadData>);
        SerializedFileWriter writer;
        std::vector<Object*> written;
        std::map<int64_t, ScanTestAsset*> assets;
        for (int64_t localID = 1; localID <= 6; ++localID)
        {
            auto* asset = static_cast<ScanTestAsset*>(Object::Produce(ScanTestAsset::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
            assets[localID] = asset;
            written.push_back(asset);
            writer.AddObject(*asset, localID);
        }
        // References are stored as instance IDs, so asset 5 has to exist first, which is why this
        // waits until the loop is done. The objects have to stay alive until WriteToFile has
        // returned.
        assets[6]->m_Reference.SetInstanceID(assets[5]->GetInstanceID());
        auto* preloadData = static_cast<ScanTestPreloadData*>(Object::Produce(&TypeRecords::PreloadData, 0, kMemBaseObject, kCreateObjectDefault));
        preloadData->m_Asset.SetInstanceID(assets[1]->GetInstanceID());
        written.push_back(preloadData);
        writer.AddObject(*preloadData, 20);
        ASSERT_TRUE(writer.WriteToFile(kAssets));
        for (Object* object : written)
            DestroySingleObject(object);
    }

    // Looks in memory only. Resolving the ID through a PPtr instead would load a deleted file
    // asset again and make it look like a survivor.
    bool IsAlive(int32_t instanceID) { return FindObjectInMemory(instanceID) != nullptr; }

    // The number in the first console line.
    int32_t UnloadedCount(const std::string& console)
    {
        // Stays -1 when the line is missing or its number does not parse, a value no expected
        // count can equal.
        int32_t unloaded = -1;
        int32_t loaded = -1;
        const size_t at = console.find("Unloading ");
        if (at != std::string::npos)
            sscanf(console.c_str() + at, "Unloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.", &unloaded, &loaded);
        return unloaded;
    }
}

TEST_F(CollectUnusedAssetsTest, KeepsWhatTheRootsReachAndDeletesTheRestOnTheDeletionThread)
{
    WriteAssetsFile();
    // The writer's own objects went on this thread.
    WaitForDestructors(0);
    ScopedTestFactory preloadFactory(TypeRecords::PreloadData, &ObjectFactoryOf<ScanTestPreloadData>);
    ScopedTestFactory behaviourFactory(TypeRecords::MonoBehaviour, &ObjectFactoryOf<ScanTestBehaviour>);
    HoldingBridge bridge;

    // Loaded: the PreloadData is kept by its flag, yet what it names goes.
    Object* preloadData = Load<Object>(20);
    ASSERT_NE(nullptr, preloadData);
    ASSERT_TRUE(preloadData->IsPersistent());
    preloadData->SetHideFlags(kKeepWhenUnused);
    ScanTestAsset* onlyByLeaf = Load<ScanTestAsset>(1);
    ScanTestAsset* byComponent = Load<ScanTestAsset>(2);
    ScanTestAsset* keptLoaded = Load<ScanTestAsset>(3);
    ScanTestAsset* unreferenced = Load<ScanTestAsset>(4);
    ScanTestAsset* endOfChain = Load<ScanTestAsset>(5);
    ScanTestAsset* chain = Load<ScanTestAsset>(6);
    keptLoaded->SetHideFlags(kKeepWhenUnused);
    // The destructor log reports tags, not IDs. The two loaded assets that must go get their own
    // tags here, so that they can be told apart in the set compared at the end.
    onlyByLeaf->tag = 1;
    unreferenced->tag = 4;

    // Made at run time.
    GameObject* gameObject = CreateGameObject("Unreferenced", { "Transform" });
    Track(gameObject->GetInstanceID());
    auto* component = NewObject<LoadTestComponent>(LoadTestComponent::GetStaticTypeRecord());
    // A run-time component is a root by its class alone, without a flag. Its asset is reached in
    // one step, while the next component's asset names another, so asset 5 survives only if the
    // references of marked assets are followed in turn.
    component->m_Asset.SetInstanceID(byComponent->GetInstanceID());
    auto* chainHolder = NewObject<LoadTestComponent>(LoadTestComponent::GetStaticTypeRecord());
    chainHolder->m_Asset.SetInstanceID(chain->GetInstanceID());
    auto* attachedBehaviour = NewObject<ScanTestBehaviour>(&TypeRecords::MonoBehaviour);
    // The GameObject is what makes this behaviour a root. The detached one below has neither a
    // GameObject nor the keep flag and stays a mere candidate, although both are of the same
    // class.
    attachedBehaviour->SetGameObjectInternal(gameObject);
    auto* detachedBehaviour = NewObject<ScanTestBehaviour>(&TypeRecords::MonoBehaviour);
    auto* keptBehaviour = NewObject<ScanTestBehaviour>(&TypeRecords::MonoBehaviour);
    keptBehaviour->SetHideFlags(kKeepWhenUnused);
    ScanTestAsset* runtimeUnreferenced = NewAsset(10);
    ScanTestAsset* runtimeKept = NewAsset(11, kKeepWhenUnused);
    ScanTestAsset* globalManager = NewAsset(12);
    ScanTestAsset* sceneManager = NewAsset(13);
    // The two slots sit on either side of the boundary: the collector marks slots 0 to 24, so the
    // object in 24 survives, and the one in 25 is deleted because nothing else refers to it.
    GetManagerTable().managers[24] = globalManager;
    GetManagerTable().managers[25] = sceneManager;
    ScanTestAsset* referenceCounted = NewAsset(14);
    GetAssetReferenceStorage()->GetCountsForTests().insert({ referenceCounted->GetInstanceID(), 1 });
    ScanTestAsset* heldByScript = NewAsset(15);
    // Only the address matters: it is the key in heldWrappers, and the double never reads the
    // bytes behind it.
    alignas(16) static char wrapper[32];
    bridge.heldWrappers[reinterpret_cast<ScriptingObjectPtr>(wrapper)] = heldByScript->GetInstanceID();

    // The IDs are taken before the collection because it deletes some of these objects, whose
    // pointers must not be read afterwards.
    const std::vector<Expectation> expectations = {
        { "asset named only by a PreloadData", onlyByLeaf->GetInstanceID(), false },
        { "kept PreloadData", preloadData->GetInstanceID(), true },
        { "asset of a live component", byComponent->GetInstanceID(), true },
        { "loaded asset with the keep flag", keptLoaded->GetInstanceID(), true },
        { "unreferenced loaded asset", unreferenced->GetInstanceID(), false },
        { "asset reached through another", endOfChain->GetInstanceID(), true },
        { "asset of a live component, naming another", chain->GetInstanceID(), true },
        { "run-time GameObject", gameObject->GetInstanceID(), true },
        { "run-time Transform", gameObject->FindTransform()->GetInstanceID(), true },
        { "run-time component", component->GetInstanceID(), true },
        { "behaviour on a GameObject", attachedBehaviour->GetInstanceID(), true },
        { "behaviour without a GameObject", detachedBehaviour->GetInstanceID(), false },
        { "behaviour without a GameObject, with the keep flag", keptBehaviour->GetInstanceID(), true },
        { "unreferenced run-time asset", runtimeUnreferenced->GetInstanceID(), false },
        { "run-time asset with the keep flag", runtimeKept->GetInstanceID(), true },
        { "object in manager slot 24", globalManager->GetInstanceID(), true },
        { "object in manager slot 25", sceneManager->GetInstanceID(), false },
        { "entry of the asset-reference storage", referenceCounted->GetInstanceID(), true },
        { "object held by a script object", heldByScript->GetInstanceID(), true },
    };
    const int32_t detachedID = detachedBehaviour->GetInstanceID();
    // Five rows expect deletion, so the console must say 5. The table has to name everything the
    // collection may delete here, since a deleted object without a row would make the two numbers
    // differ.
    size_t deletions = 0;
    for (const Expectation& expected : expectations)
        deletions += expected.survives ? 0 : 1;

    std::string console;
    {
        ConsoleCapture capture;
        CollectUnusedAssets(true);
        console = capture.Text();
    }
    GetAssetReferenceStorage()->Release(referenceCounted->GetInstanceID());
    // The link was needed only while the collection classified the behaviour. It is cut before
    // TearDown destroys the behaviour and the GameObject one by one.
    attachedBehaviour->SetGameObjectInternal(nullptr);

    for (const Expectation& expected : expectations)
        EXPECT_EQ(expected.survives, IsAlive(expected.instanceID)) << expected.what;
    EXPECT_EQ(static_cast<int32_t>(deletions), UnloadedCount(console)) << console;
    // The behaviour heard of its unloading before it went.
    EXPECT_EQ(std::vector<int32_t>{ detachedID }, bridge.notified);

    // The IDs stopped resolving by the time the collection returned, but the destructors run later
    // on another thread, hence the wait. Four and not five, because the fifth deleted object is
    // the detached behaviour, which is no ScanTestAsset and has no tag in the expected set.
    const auto destroyed = WaitForDestructors(4);
    std::set<int32_t> tags;
    for (const auto& [tag, thread] : destroyed)
    {
        tags.insert(tag);
        // Thread names are cut to the platform's limit, so the expected name is cut the same way.
        // A limit of 15, for example, gives BatchDeleteObje.
        EXPECT_EQ(std::string("BatchDeleteObjects").substr(0, kMaxThreadNameLength), thread);
    }
    EXPECT_EQ((std::set<int32_t>{ 1, 4, 10, 13 }), tags);
}

TEST_F(CollectUnusedAssetsTest, AnObjectHeldOnlyByScriptCodeSurvivesOnlyWithScriptReferences)
{
    // With true the wrapper walk marks the asset. With false the collector does not ask the bridge
    // at all, and the same kind of asset stays unmarked and goes. The first round's asset loses
    // its holder together with that round's bridge, so it does not disturb the second.
    for (bool includeScriptReferences : { true, false })
    {
        HoldingBridge bridge;
        const int32_t heldID = NewAsset(20)->GetInstanceID();
        alignas(16) static char wrapper[32];
        bridge.heldWrappers[reinterpret_cast<ScriptingObjectPtr>(wrapper)] = heldID;
        ConsoleCapture quiet;
        CollectUnusedAssets(includeScriptReferences);
        EXPECT_EQ(includeScriptReferences, IsAlive(heldID)) << includeScriptReferences;
    }
}

// The first line counts what went; the second gives every phase's time.
TEST_F(CollectUnusedAssetsTest, PrintsTheCountThenThePhaseTimes)
{
    // The round with 0 shows that both lines are printed even when nothing is deleted. The numbers
    // match exactly only because SetUp has already removed other unreferenced objects.
    for (int32_t unused : { 0, 3 })
    {
        for (int32_t i = 0; i < unused; ++i)
            NewAsset(30 + i);
        ConsoleCapture capture;
        CollectUnusedAssets(true);
        ASSERT_EQ(2u, capture.Lines().size());
        // Read after the collection, so the printed figure has to be the number of objects left,
        // not the number before the deletion.
        const int32_t loaded = static_cast<int32_t>(GetInstanceIDMap()->size());
        EXPECT_EQ("\nUnloading " + std::to_string(unused) + " unused Assets to reduce memory usage. Loaded Objects now: " + std::to_string(loaded) + ".\n",
            capture.Lines()[0].text);
        float total = -1, find = -1, mapping = -1, mark = -1, remove = -1;
        // The %2c conversion neither skips white space nor writes a terminator, so it captures the
        // two closing line breaks as they are, and the zeroed third byte ends the string. It is
        // the sixth conversion counted below, after the five times.
        char end[3] = {};
        ASSERT_EQ(6, sscanf(capture.Lines()[1].text.c_str(),
                         "Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)%2c", &total,
                         &find, &mapping, &mark, &remove, end))
            << capture.Lines()[1].text;
        EXPECT_STREQ("\n\n", end);
        // The phases lie within the total. The small allowance absorbs the rounding of the printed
        // times and of the float sum.
        EXPECT_GE(total, find + mapping + mark + remove - 0.001f);
    }
}

namespace
{
    // The scan callback receives nothing but the collector, so the ID to load reaches it through
    // this variable.
    int32_t s_InstanceIDToLoad = 0;

    // A scan callback that loads an object: what a broken walk would do.
    void LoadDuringScan(GenericSlowGarbageCollector&)
    {
        // The conversion to a pointer is what loads the object. The check after it makes sure a
        // load really took place, as the expected error would otherwise have no cause.
        Object* loaded = PPtr<Object>(s_InstanceIDToLoad);
        EXPECT_NE(nullptr, loaded);
    }
}

TEST_F(CollectUnusedAssetsTest, AWalkThatLoadsIsReportedAndTheCollectionStillDeletes)
{
    WriteAssetsFile();
    ScanTestAsset* unused = NewAsset(40);
    const int32_t unusedID = unused->GetInstanceID();
    s_InstanceIDToLoad = LoadedID(2);
    // The callbacks run in MarkObjects, after the table and the index were built. The object
    // loaded there is in neither, so this collection can neither mark nor delete it, while the
    // unused asset is in the table already and still goes.
    GetGlobalCallbacks().unusedAssetScan.Register(&LoadDuringScan);
    {
        LogCapture logs;
        ConsoleCapture quiet;
        CollectUnusedAssets(true);
        logs.ExpectMessage("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.", kLogTypeError);
    }
    GetGlobalCallbacks().unusedAssetScan.Unregister(&LoadDuringScan);
    EXPECT_FALSE(IsAlive(unusedID));
}

namespace
{
    // A GameObject with a Transform and a component naming the asset, all
    // made persistent as loading makes them.
    GameObject* LoadedGameObject(const char* name, Object& asset)
    {
        GameObject* gameObject = CreateGameObject(name, { "Transform" });
        auto* component = static_cast<LoadTestComponent*>(AddComponentByTypeNoChecks(*gameObject, LoadTestComponent::GetStaticTypeRecord()));
        component->m_Asset.SetInstanceID(asset.GetInstanceID());
        // Persistence changes how the collector classifies these objects. At run time the
        // GameObject and Transform would be left out of the table and the component would be a
        // root; persistent, each is a candidate that survives only by the keep flag or a
        // reference.
        for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
            gameObject->GetComponentAt(i)->SetIsPersistent(true);
        gameObject->SetIsPersistent(true);
        return gameObject;
    }
}

// A loaded GameObject keeps its components, a loaded Transform its
// GameObject and its children: from one kept GameObject the whole loaded
// hierarchy and the assets its components name survive.
TEST_F(CollectUnusedAssetsTest, ALoadedHierarchyIsReachedFromItsKeptRoot)
{
    ScanTestAsset* parentAsset = NewAsset(50);
    ScanTestAsset* childAsset = NewAsset(51);
    ScanTestAsset* strayAsset = NewAsset(52);
    GameObject* parent = LoadedGameObject("Parent", *parentAsset);
    GameObject* child = LoadedGameObject("Child", *childAsset);
    GameObject* stray = LoadedGameObject("Stray", *strayAsset);
    // This link is the only way from the kept GameObject to the child: parent, its Transform, the
    // child's Transform, the child GameObject, its component and finally the child's asset. If one
    // of these steps were not followed, the rows for the child would fail.
    ASSERT_TRUE(child->FindTransform()->SetParent(parent->FindTransform(), kWorldPositionStays));
    parent->SetHideFlags(kKeepWhenUnused);
    const std::vector<Expectation> expectations = {
        { "kept GameObject's component's asset", parentAsset->GetInstanceID(), true },
        { "child GameObject's component's asset", childAsset->GetInstanceID(), true },
        { "child GameObject", child->GetInstanceID(), true },
        { "unreferenced loaded GameObject", stray->GetInstanceID(), false },
        { "its asset", strayAsset->GetInstanceID(), false },
    };
    Track(parent->GetInstanceID());
    // Also read beforehand, to show that a stray GameObject does not leave its Transform behind.
    const int32_t strayTransform = stray->FindTransform()->GetInstanceID();
    {
        ConsoleCapture quiet;
        CollectUnusedAssets(true);
    }
    for (const Expectation& expected : expectations)
        EXPECT_EQ(expected.survives, IsAlive(expected.instanceID)) << expected.what;
    EXPECT_FALSE(IsAlive(strayTransform));
}

namespace
{
    // A walk is registered as a plain function without state of its own, so the calls are counted
    // here.
    int32_t s_WalkCalls = 0;

    // A walk that follows nothing.
    void FollowNothing(Object&, GenericSlowGarbageCollector&) { ++s_WalkCalls; }
}

// A class follows its references with the walk registered for it or for
// its nearest base; without one, with its serialized references.
TEST_F(CollectUnusedAssetsTest, ObjectsFollowTheWalkOfTheirClassOrNearestBase)
{
    // The rounds cover a walk on the class itself, one on its base NamedObject, and none. The
    // collector looks up the walk of each type when it is constructed, so registration has to come
    // before the collection.
    for (const TypeRecord* walked : std::initializer_list<const TypeRecord*>{ ScanTestAsset::GetStaticTypeRecord(), &TypeRecords::NamedObject, nullptr })
    {
        if (walked != nullptr)
            SetUnusedAssetScanFunction(*walked, &FollowNothing);
        s_WalkCalls = 0;
        ScanTestAsset* kept = NewAsset(60, kKeepWhenUnused);
        ScanTestAsset* referenced = NewAsset(61);
        // The ID is read now: the collection may delete the object.
        const int32_t referencedID = referenced->GetInstanceID();
        kept->m_Reference.SetInstanceID(referencedID);
        {
            ConsoleCapture quiet;
            CollectUnusedAssets(true);
        }
        EXPECT_EQ(walked == nullptr, IsAlive(referencedID)) << (walked != nullptr ? walked->className : "serialized references");
        // No exact count is expected: kept assets of earlier rounds are still alive and are walked
        // again, and a walk on NamedObject serves other derived classes too.
        EXPECT_EQ(walked != nullptr, s_WalkCalls > 0);
        // The registration is global. Left in place, the walk of ScanTestAsset would hide the
        // base's walk in the second round, and either one would keep the last round from using the
        // serialized references.
        if (walked != nullptr)
            SetUnusedAssetScanFunction(*walked, nullptr);
    }
}
