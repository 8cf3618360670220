/*
 * Checks batched deletion by counting destructor runs: each probe appends the name of the thread
 * that destroys it to a log owned by the test. The BatchDelete tests divert committed records into
 * a stream of their own and read them back on the test thread. The BatchDeleteThread tests use the
 * real deletion thread, which must be running when they begin; the one that stops it starts it
 * again. The last test covers the reference storage that start-up has created.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Threads/PlatformThread.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectTestClasses.h"
#include "Runtime/Player/BatchDelete/AssetReferenceStorage.h"
#include "Runtime/Player/BatchDelete/BatchDeleteTestSupport.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // The names of the threads that ran the probes' destructors.
    struct DestructorLog
    {
        // Guards threadNames, which the deletion thread appends to while the test thread polls
        // Count.
        std::mutex mutex;
        std::vector<std::string> threadNames;

        size_t Count()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return threadNames.size();
        }

        // Waits (without a time limit of its own: the test runner's applies)
        // until count destructors ran.
        void WaitFor(size_t count)
        {
            // Count takes the mutex on each poll, so once the last expected probe has logged, the
            // test may read threadNames without locking.
            while (Count() < count)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };

    // A TestObject that notes the thread of its destructor.
    class DeletionProbe : public TestObject
    {
    public:
        DeletionProbe(MemoryLabel label, ObjectCreationMode mode) : TestObject(label, mode) {}
        ~DeletionProbe() override
        {
            // One byte beyond the longest name for the terminator; zero-filled, so the buffer is a
            // valid string even if the name can't be read.
            char name[kMaxThreadNameLength + 1] = {};
            pthread_getname_np(pthread_self(), name, sizeof(name));
            std::lock_guard<std::mutex> lock(log->mutex);
            log->threadNames.push_back(name);
        }

        // Null until MakeProbe sets it, and the destructor uses it unchecked: a probe needs its
        // log before it can be destroyed, and the log must outlive it.
        DestructorLog* log = nullptr;
    };

    DeletionProbe* MakeProbe(DestructorLog& log)
    {
        // Creation must assign an instance ID, because deletion by ID and IsMapped both find the
        // probe through the instance-ID map.
        DeletionProbe* probe = static_cast<DeletionProbe*>(
            Object::AllocateAndAssignInstanceID(ObjectFactoryOf<DeletionProbe>(kMemBaseObject, kCreateObjectDefault)));
        probe->log = &log;
        return probe;
    }

    std::vector<int32_t> MakeProbeIDs(DestructorLog& log, size_t count)
    {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < count; ++i)
            ids.push_back(MakeProbe(log)->GetInstanceID());
        return ids;
    }

    // The two objects added to one batch, which is then committed.
    void DeleteInOneBatch(Object* first, Object* second)
    {
        // Two objects exactly fill the capacity of 2. Add commits a full batch only when another
        // object arrives, so the explicit Commit writes the single record.
        BatchDelete batch;
        BatchDelete::Begin(batch, 2);
        BatchDelete::Add(first, batch);
        BatchDelete::Add(second, batch);
        BatchDelete::Commit(batch);
    }

    bool IsMapped(int32_t instanceID)
    {
        InstanceIDMapLock lock;
        return GetInstanceIDMap()->Find(instanceID) != nullptr;
    }

    TEST(BatchDelete, DeletesByInstanceIDInRecordsOfAtMost256)
    {
        struct Case
        {
            size_t idCount;
            std::vector<size_t> recordSizes;
        };
        // The last record has just the size of the remainder: 600 - 2 * 256 = 88. With no IDs the
        // loop never opens a batch, so no record is written.
        const Case cases[] = {
            { 600, { 256, 256, 88 } },
            { 256, { 256 } },
            { 257, { 256, 1 } },
            { 1, { 1 } },
            { 0, {} },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.idCount);
            DestructorLog log;
            std::vector<int32_t> ids = MakeProbeIDs(log, c.idCount);
            // Every seventh ID names an object that is gone already.
            std::vector<bool> missing(ids.size());
            // Takes indexes 3, 10, 17 and so on: 86 of 600 IDs, and none in the case with one ID.
            for (size_t i = 3; i < ids.size(); i += 7)
            {
                missing[i] = true;
                DestroySingleObject(GetInstanceIDMap()->Find(ids[i]));
            }
            {
                // The stream's destructor deletes the recorded objects, so this scope must close
                // before the destructors are counted.
                RecordedBatchDeleteStream stream;
                DeleteObjectsByInstanceID(ids.data(), static_cast<uint32_t>(ids.size()));
                const std::vector<RecordedBatchDeleteStream::Record> records = stream.TakeRecords();
                std::vector<size_t> sizes;
                // Runs on across records, since slots keep the order of the IDs: slot 0 of the
                // second record belongs to ids[256].
                size_t index = 0;
                for (const RecordedBatchDeleteStream::Record& record : records)
                {
                    sizes.push_back(record.size());
                    for (Object* object : record)
                    {
                        EXPECT_EQ(missing[index], object == nullptr) << index;
                        // Pre-destroyed: out of the map, ID cleared, memory still there.
                        if (object != nullptr)
                        {
                            EXPECT_EQ(0, object->GetInstanceID());
                        }
                        EXPECT_FALSE(IsMapped(ids[index]));
                        ++index;
                    }
                }
                EXPECT_EQ(c.recordSizes, sizes);
            }
            // Includes the probes destroyed beforehand: for 600 IDs, 86 of those plus 514 from the
            // records.
            EXPECT_EQ(ids.size(), log.Count());
        }
    }

    TEST(BatchDelete, FullBatchIsCommittedAndReopenedFor256)
    {
        DestructorLog log;
        // Declared after the log so that it is destroyed first: its destructor deletes the probes,
        // which still write to the log.
        RecordedBatchDeleteStream stream;
        BatchDelete batch;
        BatchDelete::Begin(batch, 2);
        // The third Add finds the batch of 2 full, commits it and reopens for 256. The last three
        // probes take slots 0 to 2, and Commit fills slots 3 to 255 with null.
        for (int i = 0; i < 5; ++i)
            BatchDelete::Add(MakeProbe(log), batch);
        BatchDelete::Commit(batch);
        const std::vector<RecordedBatchDeleteStream::Record> records = stream.TakeRecords();
        ASSERT_EQ(2u, records.size());
        EXPECT_EQ(2u, records[0].size());
        ASSERT_EQ(256u, records[1].size());
        EXPECT_NE(nullptr, records[1][2]);
        EXPECT_EQ(nullptr, records[1][3]);
    }

    // A destroy callback that deletes another object while the batch is
    // committed: its record must reach the stream whole, and the outer record
    // only after all of its objects were pre-destroyed.
    TEST(BatchDelete, CommitInsideACommitWritesWholeRecordsInOrder)
    {
        DestructorLog log;
        DeletionProbe* first = MakeProbe(log);
        DeletionProbe* second = MakeProbe(log);
        DeletionProbe* nested = MakeProbe(log);
        int32_t nestedID = nested->GetInstanceID();
        // Runs while the outer Commit is still pre-destroying its objects. The nested call has a
        // batch of its own on the stack and writes its record at once, hence before the outer one.
        first->AddEvent([](void* userData, Object*, int32_t) { DeleteObjectsByInstanceID(static_cast<int32_t*>(userData), 1); },
            &nestedID);
        RecordedBatchDeleteStream stream;
        DeleteInOneBatch(first, second);
        const std::vector<RecordedBatchDeleteStream::Record> expected = {
            { nested },
            { first, second },
        };
        // Compares addresses only; the probes' memory stays allocated until the stream is
        // destroyed.
        EXPECT_EQ(expected, stream.TakeRecords());
    }

    // Only the mapping goes, not the object's place in its file: an asset
    // the unused-asset scan drops is read again when a later scene needs it
    // (recorded as destroyed, a revisited scene's references to it would
    // stay empty).
    TEST(BatchDelete, PersistentObjectsLoseTheirFileIdentityFirstAndStayLoadable)
    {
        DestructorLog log;
        UnpersistRecordingManager manager;
        DeletionProbe* fileObject = MakeProbe(log);
        DeletionProbe* runtimeObject = MakeProbe(log);
        fileObject->SetIsPersistent(true);
        // Kept for the final check: pre-destroying clears the object's ID, and the object itself
        // is gone once the inner scope ends.
        const int32_t fileID = fileObject->GetInstanceID();
        {
            RecordedBatchDeleteStream stream;
            const int32_t ids[] = { fileID, runtimeObject->GetInstanceID() };
            DeleteObjectsByInstanceID(ids, 2);
        }
        // Exactly one call: Add asks the manager only about persistent objects, so runtimeObject
        // leaves no entry.
        EXPECT_EQ((std::vector<std::pair<int32_t, UnpersistMode>>{ { fileID, kDontDestroyFromFile } }), manager.calls);
    }

    TEST(BatchDeleteThread, RunsTheDestructorsOnItsOwnThread)
    {
        ASSERT_TRUE(IsBatchDeleteThreadRunning());
        DestructorLog log;
        std::vector<int32_t> ids = MakeProbeIDs(log, 300);
        // Writes two records, of 256 and 44 objects. Pre-destroying happens on this thread, so the
        // IDs are unmapped on return, while the destructors may still be pending.
        DeleteObjectsByInstanceID(ids.data(), static_cast<uint32_t>(ids.size()));
        for (int32_t id : ids)
            EXPECT_FALSE(IsMapped(id));
        // Also keeps the log alive until the deletion thread has written every name into it.
        log.WaitFor(ids.size());
        // The system keeps the first 15 bytes of the name.
        const std::string expected = std::string("BatchDeleteObjects").substr(0, kMaxThreadNameLength);
        for (const std::string& name : log.threadNames)
            EXPECT_EQ(expected, name);
    }

    TEST(BatchDeleteThread, StopDeletesEverythingCommittedThenEndsTheThread)
    {
        DestructorLog log;
        std::vector<int32_t> ids = MakeProbeIDs(log, 1000);
        DeleteObjectsByInstanceID(ids.data(), static_cast<uint32_t>(ids.size()));
        // The end record queues behind the four records of the 1000 objects, and Stop waits for
        // the thread to exit, so the count is final without WaitFor.
        StopBatchDeleteThread();
        EXPECT_FALSE(IsBatchDeleteThreadRunning());
        EXPECT_EQ(ids.size(), log.Count());

        // With no deletion thread, a commit deletes on the committing thread.
        std::vector<int32_t> late = MakeProbeIDs(log, 3);
        DeleteObjectsByInstanceID(late.data(), static_cast<uint32_t>(late.size()));
        char mainName[kMaxThreadNameLength + 1] = {};
        // Read by the same call as in the probe's destructor, so a long name is cut alike on both
        // sides.
        pthread_getname_np(pthread_self(), mainName, sizeof(mainName));
        ASSERT_EQ(ids.size() + late.size(), log.Count());
        // The last name logged comes from the three late probes, since the first 1000 had all been
        // destroyed before.
        EXPECT_EQ(std::string(mainName), log.threadNames.back());

        // Other tests expect the deletion thread to be running.
        StartBatchDeleteThread();
        EXPECT_TRUE(IsBatchDeleteThreadRunning());
    }

    TEST(AssetReferenceStorage, ReleaseOfNoReferenceDoesNothing)
    {
        LogCapture capture;
        AssetReferenceStorage* storage = GetAssetReferenceStorage();
        ASSERT_NE(nullptr, storage);
        // Returns before the lookup, because 0 is the table's reserved empty key.
        storage->Release(0);
        // An ordinary key without a count: the lookup runs, finds nothing and leaves the table
        // unchanged.
        storage->Release(-12);
        EXPECT_TRUE(capture.GetMessages().empty());
    }
}
