/*
 * Writes small serialized files, loads their objects through the manager and checks what each
 * stage leaves behind. An object that has been read or merely produced waits in the manager's
 * activation map, and publishing moves it to where FindObjectInMemory sees it and awakes it. The
 * tests tell these stages apart by asking both places and by the counters that LoadTestAsset
 * keeps. Reads are recorded through a static log pointer, which has to be set just before the call
 * under test and cleared right after it, because it points to a local vector.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/PersistentManager/ObjectLoadingTestClasses.h"
#include "Runtime/Serialization/PersistentManager/PersistentManagerTestSupport.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestClasses.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    const char kLoadingLevel[] = "mem:/loading/level";
    const char kLoadingShared[] = "mem:/loading/sharedassets0.assets";

    // One stored LoadTestAsset; a reference names a local ID of the same
    // file, or of another file when one is given.
    struct StoredAsset
    {
        int64_t localID;
        int32_t value;
        // 0 means no reference, so local ID 0 can't be named as a target.
        int64_t referenceLocalID = 0;
        const char* referenceFile = nullptr;
        bool dereferenceWhenRead = false;
    };

    class ObjectLoading : public testing::Test, public PersistentManagerTest
    {
    protected:
        // Works in two passes, because a reference may name an entry further down the list: every
        // object must exist before instance IDs can be put into references. References are set
        // after AddObject, so the objects have to stay alive and may still change until
        // WriteToFile. A local reference that matches no entry is left null without a message.
        static void WriteAssets(const char* path, const std::vector<StoredAsset>& stored)
        {
            SerializedFileWriter writer;
            std::vector<LoadTestAsset*> objects;
            for (const StoredAsset& one : stored)
            {
                auto* asset = static_cast<LoadTestAsset*>(Object::Produce(LoadTestAsset::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
                asset->m_Value = one.value;
                asset->m_DereferenceWhenRead = one.dereferenceWhenRead ? 1 : 0;
                objects.push_back(asset);
                writer.AddObject(*asset, one.localID);
            }
            // Stands for objects of other files while writing.
            int32_t foreignID = 0x40000000;
            for (size_t i = 0; i < stored.size(); ++i)
            {
                const StoredAsset& one = stored[i];
                if (one.referenceLocalID == 0)
                    continue;
                if (one.referenceFile != nullptr)
                {
                    // Each reference to another file gets an ID of its own, even if two of them
                    // name the same object. The ID belongs to no live object; the writer maps it
                    // to the file and local ID given here.
                    SerializedFileWriterExternal file;
                    file.pathName = one.referenceFile;
                    writer.AddForeignObject(foreignID, file, one.referenceLocalID);
                    objects[i]->m_Reference.SetInstanceID(foreignID);
                    foreignID += 2;
                    continue;
                }
                for (size_t j = 0; j < stored.size(); ++j)
                    if (stored[j].localID == one.referenceLocalID)
                        objects[i]->m_Reference.SetInstanceID(objects[j]->GetInstanceID());
            }
            // The objects are destroyed only after the write, since the writer still needs them
            // here. ASSERT_TRUE returns from this helper alone, so the calling test goes on after
            // a failed write.
            ASSERT_TRUE(writer.WriteToFile(path));
            for (Object* object : objects)
                DestroySingleObject(object);
        }
        // Values 10 × local ID, no references.
        static void WritePlainAssets(const char* path, int count)
        {
            std::vector<StoredAsset> stored;
            for (int i = 1; i <= count; ++i)
                stored.push_back(StoredAsset{ i, 10 * i });
            WriteAssets(path, stored);
        }
        // Asking for an ID loads nothing, so tests can use it to check that an object is still
        // absent. It also works for a local ID that the file lacks. The same path and local ID
        // give the same instance ID on each call.
        int32_t IDOf(const char* path, int64_t localID)
        {
            const int32_t id = manager.GetInstanceIDFromPathAndLocalID(path, localID);
            Forget(id);
            return id;
        }
        // The load happens in the return statement, where the PPtr converts to a pointer. The
        // result is null if the object can't be loaded.
        LoadTestAsset* Load(const char* path, int64_t localID) { return PPtr<LoadTestAsset>(IDOf(path, localID)); }
    };

    TEST_F(ObjectLoading, LoadsOnDemandPublishesAndOpensReferencedFilesOnlyWhenFollowed)
    {
        // Both files hold a local ID 2 with value 20, so the value can't tell which one was
        // reached. The comparison of instance IDs further down shows that the reference leads to
        // the shared file.
        WriteAssets(kLoadingLevel, { { 1, 10, 2, kLoadingShared }, { 2, 20 } });
        WritePlainAssets(kLoadingShared, 3);
        LoadTestAsset* object = Load(kLoadingLevel, 1);
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(10, object->m_Value);
        EXPECT_TRUE(object->IsPersistent());
        EXPECT_EQ(object, FindObjectInMemory(object->GetInstanceID()));
        EXPECT_EQ(kDidLoadFromDisk, object->lastAwakeMode);
        EXPECT_EQ(nullptr, manager.FindActivatingObject(object->GetInstanceID()));
        // Has to come before the reference is followed. Reading object 1 turned its reference into
        // an instance ID without opening the file it names, and GetInstanceID below doesn't open
        // it either.
        EXPECT_FALSE(manager.IsFileOpen(kLoadingShared));

        const int32_t asset = object->m_Reference.GetInstanceID();
        EXPECT_EQ(IDOf(kLoadingShared, 2), asset);
        auto* shared = static_cast<LoadTestAsset*>(static_cast<Object*>(object->m_Reference));
        ASSERT_NE(nullptr, shared);
        EXPECT_TRUE(manager.IsFileOpen(kLoadingShared));
        EXPECT_EQ(20, shared->m_Value);
        EXPECT_EQ(shared, FindObjectInMemory(asset));
    }

    TEST_F(ObjectLoading, UnknownOrMissingObjectsLoadAsNull)
    {
        WritePlainAssets(kLoadingLevel, 2);
        // In order: the null ID, a number no file was asked for, a local ID missing from a file
        // that exists, and a file that was never written. None of them may leave an entry in the
        // activation map, and the thread-safe lookup must not produce an empty object for them.
        const int32_t cases[] = { 0, 1234567890, IDOf(kLoadingLevel, 7), IDOf("mem:/loading/missing", 1) };
        for (int32_t id : cases)
        {
            EXPECT_EQ(nullptr, manager.LoadObject(id)) << id;
            EXPECT_EQ(nullptr, manager.FindActivatingObject(id)) << id;
            EXPECT_EQ(nullptr, manager.GetOrProduceObjectThreadSafe(id)) << id;
        }
    }

    TEST_F(ObjectLoading, ExtractedObjectsLeaveTheActivationMapUnpublished)
    {
        WritePlainAssets(kLoadingLevel, 3);
        const int32_t ids[] = { IDOf(kLoadingLevel, 1), IDOf(kLoadingLevel, 2), IDOf(kLoadingLevel, 3) };
        // LoadObjectLocked expects the caller to hold the lock. Unlike LoadObject it stops after
        // the read, so the three objects stay in the activation map and FindObjectInMemory doesn't
        // know them yet.
        manager.Lock();
        for (int32_t id : ids)
            ASSERT_NE(nullptr, manager.LoadObjectLocked(id));
        manager.Unlock();
        EXPECT_NE(nullptr, manager.FindReadActivatingObject(ids[1]));
        EXPECT_EQ(nullptr, FindObjectInMemory(ids[1]));

        AwakeAfterLoadQueue queue(kMemTempAlloc);
        // The count of 2 takes the first two IDs and leaves the third for the second half of the
        // test. From here until the queue registers them, the two objects are in neither the
        // activation map nor the instance ID map.
        manager.ExtractObjectsToQueue(ids, 2, queue);
        EXPECT_EQ(nullptr, manager.FindActivatingObject(ids[0]));
        EXPECT_NE(nullptr, manager.FindActivatingObject(ids[2]));
        queue.RegisterObjectsInInstanceIDMap();
        EXPECT_NE(nullptr, FindObjectInMemory(ids[0]));

        // An object the loading thread read is published at once, awoken
        // and not read again.
        auto* third = static_cast<LoadTestAsset*>(manager.FindReadActivatingObject(ids[2]));
        ASSERT_NE(nullptr, third);
        EXPECT_EQ(third, manager.LoadObject(ids[2]));
        EXPECT_EQ(third, FindObjectInMemory(ids[2]));
        // A count of 2 would mean that LoadObject read the file again instead of taking the
        // waiting object.
        EXPECT_EQ(1, third->readCount);
        EXPECT_EQ(kDidLoadFromDisk, third->lastAwakeMode);
    }

    TEST_F(ObjectLoading, StoredClassWithoutFactoryIsLoggedAndLoadsAsNull)
    {
        SerializedFileWriter writer;
        SerializedFileWriterObject entry;
        entry.localID = 1;
        entry.classID = 30399;
        const uint8_t data[4] = {};
        entry.rawData = data;
        entry.rawDataSize = sizeof(data);
        writer.AddObject(entry);
        ASSERT_TRUE(writer.WriteToFile(kLoadingLevel));
        // The file does contain this object and its ID is valid, so the null below comes from the
        // class that can't be produced and not from a failed lookup. Neither map may keep an entry
        // for it.
        const int32_t id = IDOf(kLoadingLevel, 1);
        LogCapture log(LogCapture::kAllowErrors);
        EXPECT_EQ(nullptr, manager.LoadObject(id));
        EXPECT_EQ(nullptr, manager.FindActivatingObject(id));
        EXPECT_EQ(nullptr, FindObjectInMemory(id));
        EXPECT_TRUE(log.ExpectMessage("Could not produce class with ID 30399.\nThis could be caused by a class being stripped from the build even though it is needed. Try disabling 'Strip Engine Code' in Player Settings.", kLogTypeError));
    }

    TEST_F(ObjectLoading, DereferenceDuringAReadIsRefusedAndTheReadGoesOn)
    {
        WriteAssets(kLoadingLevel, { { 1, 10, 2, nullptr, true }, { 2, 20 } });
        // The capture must exist before the load, because the error is logged while object 1 is
        // being read.
        LogCapture log;
        LoadTestAsset* first = Load(kLoadingLevel, 1);
        ASSERT_NE(nullptr, first);
        log.ExpectMessage("Recursive Serialization is not supported. You can't dereference a PPtr while loading. "
                          "(Constructors of script classes may not load objects either; the stack trace shows where the dereference happened.)",
            kLogTypeError);
        EXPECT_TRUE(first->dereferenced);
        EXPECT_EQ(nullptr, first->dereferencedObject);
        // m_Value is stored after the reference, so 10 shows that the read went on past the
        // refused dereference. The checks after it show that the refusal did not leave object 2
        // half loaded.
        EXPECT_EQ(10, first->m_Value);
        const int32_t second = IDOf(kLoadingLevel, 2);
        EXPECT_EQ(nullptr, manager.FindActivatingObject(second));
        EXPECT_EQ(nullptr, FindObjectInMemory(second));
        // Outside a read the same reference loads.
        EXPECT_NE(nullptr, static_cast<Object*>(first->m_Reference));
    }

    TEST_F(ObjectLoading, ThreadSafeLookupProducesEmptyObjectsReadLaterInFileOrder)
    {
        WritePlainAssets(kLoadingLevel, 4);
        LoadTestAsset* published = Load(kLoadingLevel, 1);
        ASSERT_NE(nullptr, published);
        // Object 4 is asked for before object 2, so that the order of requests differs from the
        // order in the file.
        const int32_t fourth = IDOf(kLoadingLevel, 4);
        const int32_t second = IDOf(kLoadingLevel, 2);
        EXPECT_EQ(published, manager.GetOrProduceObjectThreadSafe(published->GetInstanceID()));
        auto* produced = static_cast<LoadTestAsset*>(manager.GetOrProduceObjectThreadSafe(fourth));
        ASSERT_NE(nullptr, produced);
        // A second request returns the same waiting object and doesn't produce another.
        EXPECT_EQ(produced, manager.GetOrProduceObjectThreadSafe(fourth));
        EXPECT_NE(nullptr, manager.GetOrProduceObjectThreadSafe(second));
        // The object exists but has not been read: its value is still the initial 0 where the file
        // holds 40. That is why FindActivatingObject returns it and FindReadActivatingObject
        // doesn't.
        EXPECT_EQ(0, produced->m_Value);
        EXPECT_EQ(nullptr, manager.FindReadActivatingObject(fourth));
        EXPECT_EQ(produced, manager.FindActivatingObject(fourth));
        EXPECT_EQ(nullptr, FindObjectInMemory(fourth));

        std::vector<int32_t> reads;
        LoadTestAsset::s_ReadLog = &reads;
        manager.ReadPendingObjects();
        LoadTestAsset::s_ReadLog = nullptr;
        // Requests came as 4, 2 and the reads as 2, 4, giving values 20 and 40. Object 1 was
        // already loaded and object 3 was never requested, so neither is read here.
        EXPECT_EQ((std::vector<int32_t>{ 20, 40 }), reads);
        EXPECT_EQ(produced, manager.FindReadActivatingObject(fourth));
        manager.PublishAllLoadedObjects();
        EXPECT_EQ(produced, FindObjectInMemory(fourth));
        EXPECT_EQ(kDidLoadFromDisk, produced->lastAwakeMode);
    }

    TEST_F(ObjectLoading, LoadObjectsReadsOnlyWhatIsNeitherLoadedNorUnknownAndCountsEveryID)
    {
        WritePlainAssets(kLoadingLevel, 3);
        ASSERT_NE(nullptr, Load(kLoadingLevel, 1));
        const int32_t loaded = IDOf(kLoadingLevel, 1);
        const int32_t unknown = IDOf("mem:/loading/missing", 1);
        const int32_t third = IDOf(kLoadingLevel, 3);
        struct Row
        {
            std::vector<int32_t> ids;
            std::vector<int32_t> reads;
            float progress;
        };
        // The rows run in order and share the manager, so object 3 must not appear in the first
        // row or the second would find it already read. Progress ends at current × scale ÷ total:
        // 2 × 0.5 ÷ 2 in the first row and 3 × 0.5 ÷ 3 in the second, both 0.5.
        const Row rows[] = {
            { { loaded, unknown }, {}, 0.5f },
            { { third, loaded, unknown }, { 30 }, 0.5f },
        };
        for (const Row& row : rows)
        {
            std::vector<int32_t> reads;
            std::vector<Object*> called;
            // Starts at a value that no step can store, so a missing progress update shows up.
            std::atomic<float> output{ -1.0f };
            LoadProgress progress;
            progress.progress = &output;
            progress.scale = 0.5f;
            progress.total = static_cast<float>(row.ids.size());
            progress.callbacks.push_back(LoadProgressCallback{ [](Object& object, void* userData) {
                static_cast<std::vector<Object*>*>(userData)->push_back(&object); }, &called });
            LoadTestAsset::s_ReadLog = &reads;
            manager.LoadObjects(row.ids.data(), row.ids.size(), progress, true);
            LoadTestAsset::s_ReadLog = nullptr;
            EXPECT_EQ(row.reads, reads);
            // The callback runs for objects that were read and not for skipped IDs: 0 calls in the
            // first row, 1 in the second. The progress count below covers skipped IDs as well.
            EXPECT_EQ(row.reads.size(), called.size());
            EXPECT_EQ(progress.total, progress.current);
            EXPECT_EQ(row.progress, output.load());
        }
        // Object 3 has been read but still waits in the activation map; this publishes it before
        // the test ends.
        manager.PublishAllLoadedObjects();
    }

    TEST_F(ObjectLoading, ReloadFromDiskRestoresTheStoredValues)
    {
        WritePlainAssets(kLoadingLevel, 1);
        LoadTestAsset* asset = Load(kLoadingLevel, 1);
        ASSERT_NE(nullptr, asset);
        asset->m_Value = 99;
        // The first load already set the mode to kDidLoadFromDisk, so without this reset the check
        // below would pass even if the reload did not awake the object.
        asset->lastAwakeMode = -1;
        EXPECT_TRUE(manager.ReloadFromDisk(*asset));
        EXPECT_EQ(10, asset->m_Value);
        // One read from the load and one from the reload, both into the same object.
        EXPECT_EQ(2, asset->readCount);
        EXPECT_EQ(kDidLoadFromDisk, asset->lastAwakeMode);

        // A runtime object, and one whose file lacks its local ID.
        Object* runtime = Object::Produce(LoadTestAsset::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault);
        // The ID is mapped to the file although nothing is stored under local ID 5. The object
        // therefore passes the check for being stored on disk and fails at the later search in the
        // file, which has its own message.
        Object* absent = Object::Produce(LoadTestAsset::GetStaticTypeRecord(), IDOf(kLoadingLevel, 5), kMemBaseObject, kCreateObjectDefault);
        const struct { Object* object; const char* message; } cases[] = {
            { runtime, "Trying to reload asset from disk that is not stored on disk" },
            { absent, "Trying to reload asset but can't find object on disk" },
        };
        for (const auto& c : cases)
        {
            LogCapture log;
            EXPECT_FALSE(manager.ReloadFromDisk(*c.object)) << c.message;
            log.ExpectMessage(c.message, kLogTypeError);
            ASSERT_EQ(1u, log.GetMessages().size());
            DestroySingleObject(c.object);
        }
    }

    TEST_F(ObjectLoading, CopySerializedCopiesStateOfTheSameClassOnly)
    {
        auto* source = static_cast<LoadTestAsset*>(Object::Produce(LoadTestAsset::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        auto* destination = static_cast<LoadTestAsset*>(Object::Produce(LoadTestAsset::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        Object* other = Object::Produce(SerializedFileTestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault);
        source->m_Value = 7;
        // The reference is copied as an instance ID, so source and destination end up naming the
        // same object.
        source->m_Reference.SetInstanceID(other->GetInstanceID());
        CopySerialized(*source, *destination);
        EXPECT_EQ(7, destination->m_Value);
        EXPECT_EQ(other->GetInstanceID(), destination->m_Reference.GetInstanceID());
        // A copy awakes its destination with the default mode, which sets it apart from a load or
        // reload from disk.
        EXPECT_EQ(kDefaultAwakeFromLoad, destination->lastAwakeMode);
        {
            LogCapture log;
            CopySerialized(*source, *other);
            log.ExpectMessage("Source and Destination Types do not match", kLogTypeError);
        }
        for (Object* object : { static_cast<Object*>(source), static_cast<Object*>(destination), other })
            DestroySingleObject(object);
    }

    TEST_F(ObjectLoading, CollectsEveryObjectReachableThroughStrongReferences)
    {
        // 1 → 2 → 3 → 1 and 2 → the shared file's 1; 4 stands apart.
        WriteAssets(kLoadingLevel, { { 1, 10, 2 }, { 2, 20, 1, kLoadingShared }, { 3, 30, 1 }, { 4, 40, 3 } });
        WriteAssets(kLoadingShared, { { 1, 5, 3, kLoadingLevel } });
        LoadTestAsset* first = Load(kLoadingLevel, 1);
        ASSERT_NE(nullptr, first);
        InstanceIDSet collected;
        CollectReferencedInstanceIDs(*first, collected);
        // The set includes the starting object, and the cycle ends because 1 is already in it when
        // 3 leads back there. Object 4 refers to 3 but nothing refers to 4; references are
        // followed forwards only, so it is neither collected nor loaded.
        const InstanceIDSet expected = { IDOf(kLoadingLevel, 1), IDOf(kLoadingLevel, 2), IDOf(kLoadingShared, 1), IDOf(kLoadingLevel, 3) };
        EXPECT_EQ(expected, collected);
        EXPECT_EQ(nullptr, FindObjectInMemory(IDOf(kLoadingLevel, 4)));
    }

    // Scene mode gives local IDs 1..M one range; other local IDs of the file
    // are not read, and a range that would pass INT32_MAX refuses the load.
    TEST_F(ObjectLoading, SceneLoadReadsOnlyWhatItsRangeHolds)
    {
        WriteAssets(kLoadingLevel, { { -4, 1 }, { 1, 10 }, { 3, 30 } });
        WriteAssets(kLoadingShared, { { 1, 10 }, { int64_t(1) << 40, 20 } });
        // IDs handed out earlier make absolute numbers unpredictable, so the expected IDs are
        // given relative to this one.
        const int32_t highest = manager.GetHighestInstanceID();
        dynamic_array<int64_t> localIDs(kMemTempAlloc);
        dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
        LoadProgress progress;
        {
            LogCapture log;
            // An object without a valid ID is logged and skipped, and the load still returns 0 for
            // success.
            EXPECT_EQ(0, manager.LoadFileCompletely(kLoadingLevel, localIDs, instanceIDs, true, true, progress));
            log.ExpectMessage("The object with local identifier -4 in 'mem:/loading/level' has no valid instance ID and is not loaded.", kLogTypeError);
        }
        ForgetAll(instanceIDs);
        EXPECT_EQ((std::vector<int64_t>{ -4, 1, 3 }), std::vector<int64_t>(localIDs.begin(), localIDs.end()));
        // Local ID n gets highest + 2 + 2 × n: 1 becomes highest + 4 and 3 becomes highest + 8.
        // Local ID 2 isn't stored, but its place at highest + 6 stays inside the range. The
        // skipped -4 keeps its slot with ID 0, so both arrays stay parallel.
        EXPECT_EQ((std::vector<int32_t>{ 0, highest + 4, highest + 8 }), std::vector<int32_t>(instanceIDs.begin(), instanceIDs.end()));
        EXPECT_EQ(highest + 8, manager.GetHighestInstanceID());
        EXPECT_EQ(3.0f, progress.total);
        // The skipped object counts as a step too, otherwise progress would stop at 2 of 3.
        EXPECT_EQ(3.0f, progress.current);
        manager.PublishAllLoadedObjects();
        for (int32_t id : { highest + 4, highest + 8 })
        {
            ASSERT_NE(nullptr, FindObjectInMemory(id)) << id;
            // Objects loaded in scene mode are not tied to their file, unlike those loaded on
            // demand.
            EXPECT_FALSE(FindObjectInMemory(id)->IsPersistent()) << id;
        }
        {
            LogCapture log;
            // 1 << 40 is 1099511627776, far more than the 2147483647 an instance ID can reach. The
            // whole file is refused, including local ID 1, which would have fitted.
            EXPECT_EQ(1, manager.LoadFileCompletely(kLoadingShared, localIDs, instanceIDs, true, true, progress));
            log.ExpectMessage("Failed to load 'mem:/loading/sharedassets0.assets': its local identifiers (up to 1099511627776) need more instance IDs than remain.", kLogTypeError);
        }
        // A refused load takes no IDs: the highest one is still where the first load left it.
        EXPECT_EQ(highest + 8, manager.GetHighestInstanceID());
        EXPECT_EQ(nullptr, manager.FindActivatingObject(highest + 10));
    }

    TEST_F(ObjectLoading, ObjectsNeverPublishedDieWithTheManager)
    {
        WritePlainAssets(kLoadingLevel, 2);
        // The counter is shared by all instances in the process, so the test compares against a
        // starting value and not against 0.
        const int32_t before = LoadTestAsset::s_LiveCount;
        {
            PathNamePersistentManager own;
            // The IDs come from this manager and not from IDOf, which asks the fixture's manager.
            // One object is read and the other only produced, so both kinds of unpublished object
            // are present when the scope ends and the manager is destroyed.
            own.Lock();
            EXPECT_NE(nullptr, own.LoadObjectLocked(own.GetInstanceIDFromPathAndLocalID(kLoadingLevel, 1)));
            own.Unlock();
            EXPECT_NE(nullptr, own.GetOrProduceObjectThreadSafe(own.GetInstanceIDFromPathAndLocalID(kLoadingLevel, 2)));
            EXPECT_EQ(before + 2, LoadTestAsset::s_LiveCount);
        }
        EXPECT_EQ(before, LoadTestAsset::s_LiveCount);
    }

    // The main thread dereferences objects of two files while a loading
    // thread reads them in bulk: every object is read once and published.
    TEST_F(ObjectLoading, LoadingThreadAndMainThreadShareTheFiles)
    {
        const int kCount = 200;
        WritePlainAssets(kLoadingLevel, kCount);
        WritePlainAssets(kLoadingShared, kCount);
        std::vector<int32_t> level;
        std::vector<int32_t> shared;
        for (int i = 1; i <= kCount; ++i)
        {
            // All IDs are fetched before the thread starts, so the loop further down does nothing
            // but dereference.
            level.push_back(IDOf(kLoadingLevel, i));
            shared.push_back(IDOf(kLoadingShared, i));
        }
        struct Work
        {
            // The thread receives the address of this local, so it must stay in scope until
            // WaitForExit returns.
            FilePersistentManager* manager;
            std::vector<int32_t>* shared;
        } work = { &manager, &shared };
        Thread loading;
        loading.Run([](void* userData) -> void* {
            Work& work = *static_cast<Work*>(userData);
            dynamic_array<int64_t> localIDs(kMemTempAlloc);
            dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
            LoadProgress progress;
            // Without scene mode the objects keep the IDs that IDOf returned, which lets both
            // threads meet on the same objects.
            work.manager->LoadFileCompletely(kLoadingLevel, localIDs, instanceIDs, true, false, progress);
            work.manager->LoadObjects(work.shared->data(), work.shared->size(), progress, true);
            return nullptr;
        }, &work);
        // From the back, to meet the loading thread in the middle.
        for (int i = kCount - 1; i >= 0; --i)
        {
            EXPECT_NE(nullptr, static_cast<Object*>(PPtr<LoadTestAsset>(level[i])));
            EXPECT_NE(nullptr, static_cast<Object*>(PPtr<LoadTestAsset>(shared[i])));
        }
        loading.WaitForExit(false);
        // Runs after the thread has ended, so nothing can be added to the activation map behind
        // it.
        manager.PublishAllLoadedObjects();
        for (const std::vector<int32_t>* ids : { &level, &shared })
            for (int32_t id : *ids)
            {
                auto* asset = static_cast<LoadTestAsset*>(FindObjectInMemory(id));
                ASSERT_NE(nullptr, asset) << id;
                // A read count of 2 would mean that both threads read the same object, and an
                // awake count of 2 that it was published twice. The checks cover all 400 objects,
                // whichever thread got to them first.
                EXPECT_EQ(1, asset->readCount) << id;
                EXPECT_EQ(1, asset->awakeCount) << id;
            }
    }
}
