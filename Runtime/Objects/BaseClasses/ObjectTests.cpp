/*
 * Follows objects from construction or production, through look-up by instance ID, to destruction.
 * Most tests produce objects of the test classes, check their header bits, IDs or PPtr resolution,
 * and destroy them again; a leftover would upset the tests that count objects or expect an ID to
 * be free. Two recording classes take the place of the script bridge and the persistent manager.
 * Their fixtures install them in SetUp and take them out in TearDown, and the tests compare the
 * recorded calls in order.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
    TEST(Object, ConstructorPacksTheLabelAndLeavesTheObjectUnidentified)
    {
        const uint32_t labels[] = { kMemBaseObject, kMemManager, kMemLabelLimit - 1, 0xFFFF };
        for (uint32_t label : labels)
        {
            // Built on the stack and not through Object::Produce, so nothing gives it an instance
            // ID or a type index.
            TestObject object(static_cast<MemoryLabel>(label), kCreateObjectDefault);
            // The label keeps the low 11 bits, and the type index in the top 11 is all ones while
            // unset. For 0xFFFF this gives 0x7FF | 0xFFE00000 = 0xFFE007FF.
            EXPECT_EQ((label & 0x7FFu) | 0xFFE00000u, object.GetObjectBits()) << label;
            EXPECT_EQ(0x7FFu, object.GetRuntimeTypeIndex());
            EXPECT_EQ(0, object.GetInstanceID());
            EXPECT_FALSE(object.GetScriptingObjectHandle().HasHandle());
            EXPECT_EQ(0, object.GetScriptingObjectHandle().kind);
        }
    }

    TEST(Object, HideFlagsAndPersistentBitChangeOnlyTheirOwnBits)
    {
        TestObject* object = ProduceTestObject<TestObject>();
        ASSERT_NE(nullptr, object);
        // Set before the snapshot, so the checks below can see that changing the hide flags leaves
        // it alone.
        object->SetIsPersistent(true);
        const uint32_t before = object->GetObjectBits();

        // Too large for the seven bits on purpose: 200 & 0x7F = 72. The dropped bit, shifted by
        // 13, would land on bit 20, which is the persistent flag.
        object->SetHideFlags(200);
        EXPECT_EQ(200u & 0x7Fu, object->GetHideFlags());
        EXPECT_EQ(before & ~(0x7Fu << 13), object->GetObjectBits() & ~(0x7Fu << 13));
        EXPECT_TRUE(object->IsPersistent());

        object->SetIsPersistent(false);
        // Hide flags of 72 add 72 << 13 = 0x90000 to the earlier word, and only bit 20 is taken
        // away.
        EXPECT_EQ((before & ~(1u << 20)) | ((200u & 0x7Fu) << 13), object->GetObjectBits());
        DestroySingleObject(object);
    }

    TEST(Object, InstanceIDSitsRightAfterTheVirtualTable)
    {
        TestObject* object = ProduceTestObject<TestObject>();
        ASSERT_NE(nullptr, object);
        // The pointer to the virtual table takes 8 bytes on a 64-bit platform, and the ID follows
        // it without a gap. Reading it with memcpy checks the raw layout without going through the
        // class.
        EXPECT_EQ(8, GetInstanceIDOffsetInNativeObject());
        int32_t stored = 0;
        memcpy(&stored, reinterpret_cast<const char*>(object) + GetInstanceIDOffsetInNativeObject(), sizeof(stored));
        EXPECT_EQ(object->GetInstanceID(), stored);
        DestroySingleObject(object);
    }

    TEST(ObjectProduce, RefusesTypesWithoutFactory)
    {
        // EditorExtension does have a factory set, AbstractObjectFactory, and must give null all
        // the same. A null type is refused too.
        const TypeRecord* types[] = { nullptr, &TypeRecords::Object, &TypeRecords::EditorExtension, &TypeRecords::Int };
        for (const TypeRecord* type : types)
            EXPECT_EQ(nullptr, Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // Each row produces one object and says whether PPtr resolution finds it
    // right away.
    struct ProduceCase
    {
        // 0 asks Object::Produce for a new runtime ID; another value is used as it is.
        int32_t instanceID;
        ObjectCreationMode mode;
        bool mapped;
    };

    TEST(ObjectProduce, IdentifiesAndMapsByMode)
    {
        // The thread mode alone does not hide an object: with ID 0 it is mapped at once in all
        // three modes. Only the loading thread's mode together with a given ID leaves it out of
        // the map.
        const ProduceCase cases[] = {
            { 0, kCreateObjectDefault, true },
            { 0, kCreateObjectDefaultNoLock, true },
            { 0, kCreateObjectFromNonMainThread, true },
            { 1000, kCreateObjectDefault, true },
            { 1002, kCreateObjectDefaultNoLock, true },
            // Made on the loading thread: invisible until published.
            { 1004, kCreateObjectFromNonMainThread, false },
        };
        for (const ProduceCase& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "id " << c.instanceID << " mode " << c.mode);
            Object* object;
            {
                // Mode 2 expects the caller to hold the lock; the lock is recursive.
                InstanceIDMapLock lock;
                object = Object::Produce(DerivedTestObject::GetStaticTypeRecord(), c.instanceID, kMemBaseObject, c.mode);
            }
            ASSERT_NE(nullptr, object);
            const int32_t id = object->GetInstanceID();
            if (c.instanceID == 0)
            {
                // Runtime IDs are negative, even and below -10: -12 would pass, -10 and -13 would
                // not.
                EXPECT_LT(id, -10);
                EXPECT_EQ(0, id % 2);
            }
            else
                EXPECT_EQ(c.instanceID, id);
            // Checked before the publishing step, so an object that is not yet in the map must
            // already carry its type index.
            EXPECT_EQ(DerivedTestObject::GetStaticTypeRecord()->runtimeTypeIndex, object->GetRuntimeTypeIndex());
            EXPECT_EQ(c.mapped ? object : nullptr, static_cast<Object*>(PPtr<Object>(id)));

            if (!c.mapped)
            {
                InstanceIDMapLock lock;
                // Publishes the object under the instance-ID lock. From here on the last row
                // behaves like the others.
                Object::AssignTypeIndexAndInsert(object);
            }
            EXPECT_EQ(object, static_cast<DerivedTestObject*>(PPtr<DerivedTestObject>(id)));
            DestroySingleObject(object);
            EXPECT_EQ(nullptr, static_cast<Object*>(PPtr<Object>(id)));
        }
    }

    TEST(ObjectDestruction, UnpublishedDuplicateLeavesTheMappedObjectAlone)
    {
        Object* mapped = Object::Produce(TestObject::GetStaticTypeRecord(), 7000, kMemBaseObject, kCreateObjectDefault);
        Object* duplicate = Object::Produce(TestObject::GetStaticTypeRecord(), 7000, kMemBaseObject, kCreateObjectFromNonMainThread);
        ASSERT_TRUE(mapped != nullptr && duplicate != nullptr);
        // Both objects carry ID 7000, but the map's entry points to mapped. PreDestroy compares
        // the entry with the object it destroys and so leaves it in place.
        DestroyOneObject(duplicate);
        EXPECT_EQ(mapped, static_cast<Object*>(PPtr<Object>(7000)));
        DestroyOneObject(mapped);
        EXPECT_EQ(nullptr, static_cast<Object*>(PPtr<Object>(7000)));
    }

    TEST(PPtr, ConvertsOnlyToTheObjectsOwnClassOrItsBases)
    {
        TestObject* base = ProduceTestObject<TestObject>();
        DerivedTestObject* derived = ProduceTestObject<DerivedTestObject>();
        OtherTestObject* other = ProduceTestObject<OtherTestObject>();
        ASSERT_TRUE(base != nullptr && derived != nullptr && other != nullptr);

        EXPECT_EQ(derived, static_cast<TestObject*>(PPtr<TestObject>(derived)));
        EXPECT_EQ(derived, static_cast<Object*>(PPtr<Object>(derived->GetInstanceID())));
        // Resolution checks the object's class as well as its ID: a plain TestObject is no
        // DerivedTestObject, and a sibling class is no TestObject. Both give null instead of a
        // wrongly typed pointer.
        EXPECT_EQ(nullptr, static_cast<DerivedTestObject*>(PPtr<DerivedTestObject>(base->GetInstanceID())));
        EXPECT_EQ(nullptr, static_cast<TestObject*>(PPtr<TestObject>(other->GetInstanceID())));
        EXPECT_EQ(nullptr, static_cast<Object*>(PPtr<Object>()));
        // A PPtr made from a pointer equals one made from the same object's ID.
        EXPECT_TRUE(PPtr<TestObject>(derived) == PPtr<TestObject>(derived->GetInstanceID()));

        DestroySingleObject(base);
        DestroySingleObject(derived);
        DestroySingleObject(other);
    }

    TEST(ObjectFindObjectsOfType, AppendsTheFamilyAndSortsByInstanceID)
    {
        // The order of creation matters: each later runtime ID is lower than the one before.
        // Ascending order is therefore runtimeDerived, runtimeBase, other, and then the positive
        // 2000.
        OtherTestObject* other = ProduceTestObject<OtherTestObject>();
        TestObject* runtimeBase = ProduceTestObject<TestObject>();
        DerivedTestObject* runtimeDerived = ProduceTestObject<DerivedTestObject>();
        Object* persistent = Object::Produce(TestObject::GetStaticTypeRecord(), 2000, kMemBaseObject, kCreateObjectDefault);
        ASSERT_TRUE(other != nullptr && runtimeBase != nullptr && runtimeDerived != nullptr && persistent != nullptr);

        // The earlier element is kept although it is no TestObject.
        dynamic_array<Object*> objects;
        objects.push_back(other);
        // The sort covers the whole array, not just the appended part, so other moves from first
        // place to third.
        Object::FindObjectsOfType(TestObject::GetStaticTypeRecord(), objects, true);
        const std::vector<Object*> expected = { runtimeDerived, runtimeBase, other, persistent };
        EXPECT_EQ(expected, std::vector<Object*>(objects.begin(), objects.end()));

        dynamic_array<Object*> unsorted;
        Object::FindObjectsOfType(TestObject::GetStaticTypeRecord(), unsorted, false);
        // The family is runtimeBase, runtimeDerived and persistent. Only the count is checked,
        // because no order was asked for.
        EXPECT_EQ(3u, unsorted.size());

        dynamic_array<int32_t> ids;
        // Already in the array and not looked up: it is kept, and sorted between the negative
        // runtime IDs and 2000.
        ids.push_back(1);
        Object::FindInstanceIDsOfType(TestObject::GetStaticTypeRecord(), ids, true);
        const std::vector<int32_t> expectedIDs = { runtimeDerived->GetInstanceID(), runtimeBase->GetInstanceID(), 1, 2000 };
        EXPECT_EQ(expectedIDs, std::vector<int32_t>(ids.begin(), ids.end()));

        dynamic_array<Object*> none;
        Object::FindObjectsOfType(nullptr, none, true);
        EXPECT_TRUE(none.empty());

        // The expected list holds all four objects, other included, so this loop cleans up
        // completely.
        for (Object* object : expected)
            DestroySingleObject(object);
    }

    TEST(ObjectDestruction, CleanupRunsAfterTheObjectLeftTheMap)
    {
        TestObject* object = ProduceTestObject<TestObject>();
        ASSERT_NE(nullptr, object);
        // Lives on the stack beyond the destruction, so what the object wrote can be read after it
        // is gone.
        CleanupObservation observation;
        object->cleanupObservation = &observation;
        const int32_t id = object->GetInstanceID();

        DestroyOneObject(object);
        EXPECT_TRUE(observation.called);
        EXPECT_EQ(id, observation.instanceIDField);
        EXPECT_EQ(nullptr, observation.lookedUp);
        DestroyOneObject(nullptr);
    }

    // Stands in for the script bridge and records what the object model asks.
    class RecordingScriptingBridge : public ScriptingBridge
    {
    public:
        uint64_t NewStrongHandle(ScriptingObjectPtr) override
        {
            calls.push_back("NewStrongHandle");
            // The number comes back as "FreeHandle 7", which shows that the handle freed is the
            // one given out here.
            return 7;
        }
        void FreeHandle(uint64_t handle) override { calls.push_back("FreeHandle " + std::to_string(handle)); }
        ScriptingObjectPtr GetHandleTarget(uint64_t) override
        {
            calls.push_back("GetHandleTarget");
            return nullptr;
        }
        void SetWrapperNativePtr(ScriptingObjectPtr wrapper, Object* object) override
        {
            // Writes words in place of addresses, so the expected log can be a fixed text.
            calls.push_back(std::string("SetWrapperNativePtr ") + (wrapper == expectedWrapper ? "wrapper" : "other") +
                (object == nullptr ? " null" : " object"));
        }

        ScriptingObjectPtr expectedWrapper = nullptr;
        std::vector<std::string> calls;
    };

    class ObjectScriptWrapper : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // Only an address is needed: the bridge compares this pointer and does not look behind
            // it.
            bridge.expectedWrapper = reinterpret_cast<ScriptingObjectPtr>(&wrapperStorage);
            SetScriptingBridge(&bridge);
        }
        // The bridge is a member of the fixture and goes away with it, so the global pointer must
        // be cleared first.
        void TearDown() override { SetScriptingBridge(nullptr); }

        RecordingScriptingBridge bridge;
        alignas(16) char wrapperStorage[32] = {};
    };

    TEST_F(ObjectScriptWrapper, DestructionUnlinksTheWrapperThenReleasesTheHandle)
    {
        TestObject* object = ProduceTestObject<TestObject>();
        ASSERT_NE(nullptr, object);
        // Takes a strong handle but leaves the wrapper's native pointer alone; the log shows no
        // SetWrapperNativePtr call for this step.
        object->SetScriptWrapper(bridge.expectedWrapper);
        const ScriptingObjectHandle& handle = object->GetScriptingObjectHandle();
        EXPECT_EQ(7u, handle.handle);
        EXPECT_EQ(kScriptingHandleStrong, handle.kind);
        EXPECT_EQ(bridge.expectedWrapper, handle.object);

        DestroyOneObject(object);
        // The last two entries come from PreDestroy, which calls SetScriptWrapper(nullptr). The
        // wrapper loses its native pointer while the handle still holds it, and only then is the
        // handle freed.
        const std::vector<std::string> expected = { "NewStrongHandle", "SetWrapperNativePtr wrapper null", "FreeHandle 7" };
        EXPECT_EQ(expected, bridge.calls);
    }

    TEST_F(ObjectScriptWrapper, WithoutBridgeNoHandleIsTaken)
    {
        // Takes out the bridge that SetUp installed, while the member stays alive to show that
        // nothing reached it.
        SetScriptingBridge(nullptr);
        TestObject* object = ProduceTestObject<TestObject>();
        ASSERT_NE(nullptr, object);
        object->SetScriptWrapper(bridge.expectedWrapper);
        EXPECT_FALSE(object->GetScriptingObjectHandle().HasHandle());
        EXPECT_EQ(0, object->GetScriptingObjectHandle().kind);
        // With no handle held, PreDestroy skips the SetScriptWrapper step.
        DestroyOneObject(object);
        EXPECT_TRUE(bridge.calls.empty());
    }

    // Stands in for the persistent manager: knows one loadable object and
    // records every call.
    class RecordingPersistentManager : public PersistentManager
    {
    public:
        Object* LoadObject(int32_t id) override { return Record("LoadObject", id, loadable); }
        Object* GetOrProduceObjectThreadSafe(int32_t id) override { return Record("GetOrProduceObjectThreadSafe", id, loadable); }
        Object* FindReadActivatingObject(int32_t id) override { return Record("FindReadActivatingObject", id, loadable); }
        // True for whatever ID is asked once loadable is set; the ID itself only goes into the
        // log.
        bool IsInstanceIDAvailable(int32_t id) override { return Record("IsInstanceIDAvailable", id, loadable) != nullptr; }
        void MakeObjectUnpersistent(int32_t id, UnpersistMode mode) override
        {
            // The mode is logged as its number: 1 for kDestroyFromFile, 0 for
            // kDontDestroyFromFile.
            Record("MakeObjectUnpersistent " + std::to_string(mode), id, nullptr);
        }
        bool ReloadFromDisk(Object& object) override { return Record("ReloadFromDisk", object.GetInstanceID(), nullptr) != nullptr; }
        FileIDAndPathID InstanceIDToLocalFileID(int32_t id) override
        {
            Record("InstanceIDToLocalFileID", id, nullptr);
            // A simple reversible rule, path ID = 10 * instance ID, so 5 becomes 50 here and 30
            // becomes 3 in the opposite direction.
            return FileIDAndPathID{ 1, int64_t(id) * 10 };
        }
        int32_t LocalFileIDToInstanceID(const FileIDAndPathID& reference) override
        {
            Record("LocalFileIDToInstanceID", reference.m_FileID, nullptr);
            return static_cast<int32_t>(reference.m_PathID / 10);
        }

        Object* loadable = nullptr;
        std::vector<std::string> calls;

    private:
        // Passes the result through unchanged, so an override can log and answer in one
        // expression.
        Object* Record(const std::string& call, int32_t id, Object* result)
        {
            calls.push_back(call + " " + std::to_string(id));
            return result;
        }
    };

    class ObjectPersistentManager : public testing::Test
    {
    protected:
        void SetUp() override { SetPersistentManager(&manager); }
        void TearDown() override { SetPersistentManager(nullptr); }

        RecordingPersistentManager manager;
    };

    TEST_F(ObjectPersistentManager, IsAskedOnlyForPositiveIDsMissingFromTheMap)
    {
        TestObject* mapped = ProduceTestObject<TestObject>();
        ASSERT_NE(nullptr, mapped);
        // Never entered in the map, so a look-up can get it only from the manager. It belongs to
        // this scope and must not go to DestroySingleObject, which would free its memory.
        TestObject loadable(kMemBaseObject, kCreateObjectDefault);
        manager.loadable = &loadable;

        EXPECT_EQ(mapped, static_cast<TestObject*>(PPtr<TestObject>(mapped)));
        // Runtime IDs lie below -10, so no object has this one. Being negative, it ends at the
        // map, and 0 is turned away as well.
        EXPECT_EQ(nullptr, static_cast<Object*>(PPtr<Object>(-4)));
        EXPECT_EQ(nullptr, LoadPersistentObject(0));
        EXPECT_TRUE(manager.calls.empty());

        // The three look-up functions each reach a different method of the manager. Every call
        // uses its own ID, so an entry in the log can be matched to its line.
        EXPECT_EQ(&loadable, static_cast<Object*>(PPtr<Object>(4000)));
        EXPECT_EQ(&loadable, GetObjectByInstanceID(4002, true));
        // Found in the map, so this call adds nothing to the log.
        EXPECT_EQ(mapped, Object::IDToPointerThreadSafe(mapped->GetInstanceID(), 1));
        EXPECT_EQ(&loadable, Object::IDToPointerThreadSafe(4004, 1));
        EXPECT_TRUE(DoesObjectWithInstanceIDExist(mapped->GetInstanceID()));
        EXPECT_TRUE(DoesObjectWithInstanceIDExist(4006));
        EXPECT_FALSE(DoesObjectWithInstanceIDExist(0));
        // 30 / 10 = 3; the log records the file ID, 2.
        EXPECT_EQ(3, FileIDAndPathIDToInstanceID(2, 30));
        EXPECT_EQ(50, InstanceIDToFileIDAndPathID(5).m_PathID);
        const std::vector<std::string> expected = { "LoadObject 4000", "GetOrProduceObjectThreadSafe 4002",
            "FindReadActivatingObject 4004", "IsInstanceIDAvailable 4006", "LocalFileIDToInstanceID 2",
            "InstanceIDToLocalFileID 5" };
        EXPECT_EQ(expected, manager.calls);
        DestroySingleObject(mapped);
    }

    TEST_F(ObjectPersistentManager, ForgetsFileObjectsBeforeDestroyingThem)
    {
        Object* fileObject = Object::Produce(TestObject::GetStaticTypeRecord(), 3000, kMemBaseObject, kCreateObjectDefault);
        Object* runtimeObject = ProduceTestObject<TestObject>();
        Object* byID = Object::Produce(TestObject::GetStaticTypeRecord(), 3002, kMemBaseObject, kCreateObjectDefault);
        ASSERT_TRUE(fileObject != nullptr && runtimeObject != nullptr && byID != nullptr);
        // Of the three, only this object is marked persistent, so it is the only one for which
        // DestroyOneObject calls the manager.
        fileObject->SetIsPersistent(true);

        DestroyOneObject(fileObject);
        DestroyOneObject(runtimeObject);
        // Calls the manager without looking at the persistent flag, which is why 3002 appears in
        // the log although it was never marked. The mode is 0 here, where DestroyOneObject passes
        // 1.
        DestroyObjectFromInstanceID(3002);
        const std::vector<std::string> expected = { "MakeObjectUnpersistent 1 3000", "MakeObjectUnpersistent 0 3002" };
        EXPECT_EQ(expected, manager.calls);
        // Asks the map itself, because a PPtr with a positive ID would go on to the manager.
        EXPECT_EQ(nullptr, GetInstanceIDMap()->Find(3002));
    }

    TEST(ObjectWithoutPersistentManager, AnswersFromTheMapAlone)
    {
        TestObject* mapped = ProduceTestObject<TestObject>();
        ASSERT_NE(nullptr, mapped);
        const int32_t id = mapped->GetInstanceID();
        EXPECT_EQ(nullptr, static_cast<Object*>(PPtr<Object>(4000)));
        EXPECT_EQ(mapped, GetObjectByInstanceID(id, true));
        EXPECT_EQ(nullptr, GetObjectByInstanceID(4000, true));
        EXPECT_EQ(nullptr, Object::IDToPointerThreadSafe(4000, 1));
        EXPECT_EQ(0, FileIDAndPathIDToInstanceID(0, 5));
        // One loaded ID, one positive ID without an object, and one that looks like a runtime ID
        // but is not in use.
        int32_t ids[] = { id, 4000, id - 2 };
        EXPECT_FALSE(DoesObjectWithInstanceIDExist(4000));
        {
            // The caller holds the lock during the call, so the map cannot change between the
            // three look-ups.
            InstanceIDMapLock lock;
            RemoveLoadedInstanceIDs(ids, 3);
        }
        // IDs of loaded objects are overwritten with 0 and the others stay in their places; the
        // array is not closed up.
        EXPECT_EQ(0, ids[0]);
        EXPECT_EQ(4000, ids[1]);
        EXPECT_EQ(id - 2, ids[2]);
        DestroySingleObject(mapped);
    }
}
