#pragma once
// LoadOperation: the base of the operations that read objects on the
// loading thread and complete them on the main thread. The thread pushes the
// objects that still need their main-thread completion into two queues; the
// main thread drains them a few milliseconds per frame, between the
// thread's reads (through the persistent manager's integration lock, which
// it only try-locks).
#include <cstdint>
#include "Runtime/Player/Loading/LoadOperationQueue.h"
#include "Runtime/Player/Preload/PreloadManagerOperation.h"
#include "Runtime/Serialization/PersistentManager/InstanceIDSink.h"

class Object;
struct LoadProgress;

class LoadOperation : public PreloadManagerOperation, public InstanceIDSink
{
public:
    // A texture whose data is being uploaded asynchronously.
    struct UploadEntry
    {
        void* upload;
        uint64_t fence;
        int32_t instanceID;
    };
    static constexpr size_t kObjectQueueFirstBlockBytes = 4096;
    static constexpr size_t kUploadQueueFirstBlockBytes = 32768;

    // The object queue (loading thread).
    void Push(int32_t instanceID) override { m_ObjectQueue.Push(instanceID); }

    // Drains the upload queue, then the object queue, within the budget:
    // true once both are empty (and no procedural material is still being
    // made). An entry whose upload is unfinished, or the integration lock
    // held by the thread, ends the step: it is retried on the next one.
    bool CompleteOnMainThread(int32_t budgetMs) override;
    void IntegrateOnMainThread() override { FreeQueueBlocks(); }

protected:
    explicit LoadOperation(MemoryLabel label);

    // Sorts every object the thread reads into the queues; a bulk load
    // passes it as its per-object callback.
    void AddObjectReadCallback(LoadProgress& progress);
    void FreeQueueBlocks();

private:
    static void OnObjectRead(Object& object, void* operation);

    // Destroyed in reverse: the upload queue's blocks go first.
    LoadOperationQueue<int32_t> m_ObjectQueue{ kObjectQueueFirstBlockBytes };
    LoadOperationQueue<UploadEntry> m_UploadQueue{ kUploadQueueFirstBlockBytes };
};
