#pragma once
// Catches the deletion records in a stream of the test's own while it lives,
// so that a test can read them back. Objects of records it read or still
// holds are deleted when it goes.
#include <vector>
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/BatchDelete/BatchDelete.h"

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
