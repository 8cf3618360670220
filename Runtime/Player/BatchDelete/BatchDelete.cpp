#include "Runtime/Player/BatchDelete/BatchDelete.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/PersistentManager.h"

namespace
{
const uint32_t kStreamSize = 0x100000;

struct BatchDeleteThread
{
    Thread thread;
    ThreadedStreamBuffer stream{ ThreadedStreamBuffer::kModeRing, kStreamSize, kMemGarbageCollector };
    // Signalled once the thread has started: its start-up allocations are
    // over when StartBatchDeleteThread returns.
    Semaphore started;
};

BatchDeleteThread* s_Thread = nullptr;
ThreadedStreamBuffer* s_StreamOverride = nullptr;

ThreadedStreamBuffer* GetStream()
{
    if (s_StreamOverride != nullptr)
        return s_StreamOverride;
    return s_Thread != nullptr ? &s_Thread->stream : nullptr;
}

// Reads one record and deletes its objects; false for the end record.
bool DeleteObjectsOfNextRecord(ThreadedStreamBuffer& stream)
{
    const uint32_t count = stream.ReadValue<uint32_t>();
    if (count == 0)
        return false;
    Object* const* objects = static_cast<Object* const*>(stream.GetReadPointer(count * sizeof(Object*), alignof(Object*)));
    if (objects != nullptr)
        for (uint32_t i = 0; i < count; ++i)
            if (objects[i] != nullptr)
                DeleteObjectAfterPreDestroy(objects[i]);
    stream.ReleaseReads();
    return true;
}

void* BatchDeleteThreadEntry(void* userData)
{
    BatchDeleteThread& deleter = *static_cast<BatchDeleteThread*>(userData);
    deleter.started.Signal();
    ThreadedStreamBuffer& stream = deleter.stream;
    while (DeleteObjectsOfNextRecord(stream))
    {
    }
    return nullptr;
}

void WriteRecord(ThreadedStreamBuffer& stream, const BatchDelete& batch)
{
    stream.WriteValue<uint32_t>(batch.capacity);
    const uint32_t size = batch.capacity * sizeof(Object*);
    if (void* target = stream.GetWritePointer(size, alignof(Object*)))
        memcpy(target, batch.objects, size);
    stream.SubmitWrites();
}
}

void BatchDelete::Begin(BatchDelete& batch, uint32_t requested)
{
    batch.capacity = std::min(requested, kMaxBatchSize);
    batch.count = 0;
}

void BatchDelete::Add(Object* object, BatchDelete& batch)
{
    // Outside the instance-ID lock: the persistent manager's lock comes first.
    // Only the mapping goes: an asset the unused-asset scan drops is read
    // again from its file when a later scene needs it.
    if (object != nullptr && object->IsPersistent())
        if (PersistentManager* manager = GetPersistentManagerPtr())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), kDontDestroyFromFile);
    if (batch.count == batch.capacity)
    {
        Commit(batch);
        Begin(batch, kMaxBatchSize);
    }
    batch.objects[batch.count++] = object;
}

void BatchDelete::Commit(BatchDelete& batch)
{
    // A record of count 0 would end the deletion thread.
    if (batch.capacity == 0)
        return;
    std::fill(batch.objects + batch.count, batch.objects + batch.capacity, nullptr);
    {
        InstanceIDMapLock lock;
        for (uint32_t i = 0; i < batch.count; ++i)
            if (batch.objects[i] != nullptr)
                Object::PreDestroy(batch.objects[i]);
    }
    if (ThreadedStreamBuffer* stream = GetStream())
    {
        WriteRecord(*stream, batch);
        return;
    }
    for (uint32_t i = 0; i < batch.count; ++i)
        if (batch.objects[i] != nullptr)
            DeleteObjectAfterPreDestroy(batch.objects[i]);
}

void DeleteObjectsByInstanceID(const int32_t* instanceIDs, uint32_t count)
{
    if (instanceIDs == nullptr)
        return;
    BatchDelete batch;
    for (uint32_t start = 0; start < count; start += BatchDelete::kMaxBatchSize)
    {
        const uint32_t chunk = std::min(count - start, BatchDelete::kMaxBatchSize);
        BatchDelete::Begin(batch, chunk);
        for (uint32_t i = start; i < start + chunk; ++i)
        {
            BatchDelete::Add(FindObjectInMemory(instanceIDs[i]), batch);
        }
        BatchDelete::Commit(batch);
    }
}

void StartBatchDeleteThread()
{
    if (s_Thread != nullptr)
        return;
    s_Thread = NewWithLabel<BatchDeleteThread>(kMemGarbageCollector);
    // Nothing waits on the destructors: an idle reader sleeps as soon as it
    // finds the stream empty, rather than yielding the processor thousands
    // of times first and taking it from the threads that have work.
    s_Thread->stream.SetSpinCount(0);
    s_Thread->thread.SetName("BatchDeleteObjects");
    s_Thread->thread.SetPriority(kBelowNormalPriority);
    s_Thread->thread.Run(&BatchDeleteThreadEntry, s_Thread, 0, -1);
    // A thread the system refused never signals.
    if (s_Thread->thread.IsRunning())
        s_Thread->started.WaitForSignal();
}

void StopBatchDeleteThread()
{
    if (s_Thread == nullptr)
        return;
    s_Thread->stream.WriteValue<uint32_t>(0);
    s_Thread->stream.SubmitWrites();
    s_Thread->thread.WaitForExit(true);
    DeleteWithLabel(s_Thread, kMemGarbageCollector);
    s_Thread = nullptr;
}

bool IsBatchDeleteThreadRunning()
{
    return s_Thread != nullptr;
}

ThreadedStreamBuffer* SetBatchDeleteStream(ThreadedStreamBuffer* stream)
{
    ThreadedStreamBuffer* previous = s_StreamOverride;
    s_StreamOverride = stream;
    return previous;
}
