#pragma once
// Test support for batched deletion. RecordedBatchDeleteStream catches the
// deletion records in a stream of the test's own while it lives, so that a
// test can read them back; objects of records it read or still holds are
// deleted when it goes. UnpersistRecordingManager notes how objects lose
// their file identity.
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Player/BatchDelete/BatchDelete.h"
#include "Runtime/Serialization/PersistentManager.h"

class RecordedBatchDeleteStream
{
public:
    typedef std::vector<Object*> Record;

    RecordedBatchDeleteStream()
        : m_Stream(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility), m_Previous(SetBatchDeleteStream(&m_Stream))
    {
    }

    ~RecordedBatchDeleteStream()
    {
        SetBatchDeleteStream(m_Previous);
        TakeRecords();
        for (const Record& record : m_Taken)
            for (Object* object : record)
                if (object != nullptr)
                    DeleteObjectAfterPreDestroy(object);
    }

    RecordedBatchDeleteStream(const RecordedBatchDeleteStream&) = delete;
    RecordedBatchDeleteStream& operator=(const RecordedBatchDeleteStream&) = delete;

    // The records committed since the last call, read as the deletion
    // thread reads them.
    std::vector<Record> TakeRecords()
    {
        std::vector<Record> records;
        while (m_ReadSize < m_Stream.GetWrittenSize())
        {
            const uint32_t count = m_Stream.ReadValue<uint32_t>();
            Object* const* objects = static_cast<Object* const*>(m_Stream.GetReadPointer(count * sizeof(Object*), alignof(Object*)));
            records.emplace_back(objects, objects + count);
            m_ReadSize = static_cast<uint32_t>(static_cast<const uint8_t*>(static_cast<const void*>(objects + count)) - m_Stream.GetReadBuffer());
        }
        m_Taken.insert(m_Taken.end(), records.begin(), records.end());
        return records;
    }

private:
    ThreadedStreamBuffer m_Stream;
    ThreadedStreamBuffer* m_Previous;
    uint32_t m_ReadSize = 0;
    std::vector<Record> m_Taken;
};

// The persistent manager while it lives: notes each MakeObjectUnpersistent
// call, which must come while the object is still mapped, and clears the
// object's persistent flag as the file-backed manager does.
class UnpersistRecordingManager : public PersistentManager
{
public:
    UnpersistRecordingManager() { SetPersistentManager(this); }
    ~UnpersistRecordingManager() override { SetPersistentManager(nullptr); }

    Object* LoadObject(int32_t) override { return nullptr; }
    Object* GetOrProduceObjectThreadSafe(int32_t) override { return nullptr; }
    Object* FindReadActivatingObject(int32_t) override { return nullptr; }
    bool IsInstanceIDAvailable(int32_t) override { return false; }
    void MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode) override
    {
        InstanceIDMapLock lock;
        Object* object = GetInstanceIDMap()->Find(instanceID);
        EXPECT_NE(nullptr, object) << "the file identity goes before the object does";
        if (object != nullptr)
            object->SetIsPersistent(false);
        calls.push_back({ instanceID, mode });
    }
    bool ReloadFromDisk(Object&) override { return false; }
    FileIDAndPathID InstanceIDToLocalFileID(int32_t) override { return FileIDAndPathID{ 0, 0 }; }
    int32_t LocalFileIDToInstanceID(const FileIDAndPathID&) override { return 0; }

    std::vector<std::pair<int32_t, UnpersistMode>> calls;
};
