// Requests, their pools and queues, the read slots, the ring's upkeep and
// the step that runs them.
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include <algorithm>
#include <chrono>
#include <new>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
constexpr int kInitialPoolSize = 32;
constexpr uint32_t kMegabyte = 1u << 20;
// A waiting step's time slice.
constexpr int32_t kWaitTimeSliceMs = 2;
// Sizes stay below 2 GB, as texture data does.
constexpr uint32_t kMaxRingSize = 1u << 31;

AsyncUploadRecord* RecordOfNode(AtomicNode* node)
{
    return static_cast<AsyncUploadRecord*>(node->data[0]);
}

// Queue nodes are freed by the queue when they end up as its dummy: they
// are allocated like the queue's own.
AtomicNode* NewQueueNode()
{
    void* memory = MallocWithLabel(sizeof(AtomicNode), 16, kMemThread);
    return memory != nullptr ? new (memory) AtomicNode() : nullptr;
}

// Doubles from 1, so 6 MB gives 8 MB, an exact power stays as it is and 0 gives 1. The limit in
// the loop keeps the shift from running past bit 31 to zero, which would never end.
uint32_t NextPowerOfTwoAtLeast(uint32_t value)
{
    uint32_t size = 1;
    while (size < value && size < kMaxRingSize)
        size <<= 1;
    return size;
}
}

AsyncUploadManager::AsyncUploadManager()
    : m_Incoming(CreateAtomicQueue())
    , m_Ready(CreateAtomicQueue())
    , m_IncomingNodes(CreateAtomicStack())
    , m_ReadyNodes(CreateAtomicStack())
    , m_RequestPool(CreateAtomicStack())
    , m_Records(kMemGfxDevice)
{
    // Filled up front so that the first 32 requests take their nodes and records from the pools
    // instead of allocating.
    for (int i = 0; i < kInitialPoolSize; ++i)
    {
        m_IncomingNodes->Push(NewQueueNode());
        m_ReadyNodes->Push(NewQueueNode());
        if (AsyncUploadRecord* record = AllocateRecord())
            m_RequestPool->Push(&record->poolNode);
    }
}

AsyncUploadManager::~AsyncUploadManager()
{
    // The reader writes into the ring and the slots, so its reads must have ended before either
    // goes away.
    if (GetAsyncReadManager() != nullptr)
        for (AsyncReadCommand& slot : m_ReadSlots)
            AsyncReadWaitForCompletion(slot);
    // A conversion job works on the record and its buffers, so it is waited for before they are
    // freed. The list of all records also reaches those still queued, parked in m_Pending or back
    // in the pool.
    for (AsyncUploadRecord* record : m_Records)
    {
        if (record->conversionScheduled)
            WaitForJobFence(record->conversionJob);
        if (record->ownedData != nullptr)
            FreeWithLabel(record->ownedData, kMemTempJobAlloc);
    }
    for (AtomicQueue* queue : { m_Incoming, m_Ready })
    {
        while (AtomicNode* node = queue->Dequeue())
            DeleteWithLabel(node, kMemThread);
        DestroyAtomicQueue(queue);
    }
    for (AtomicStack* pool : { m_IncomingNodes, m_ReadyNodes })
    {
        while (AtomicNode* node = pool->Pop())
            DeleteWithLabel(node, kMemThread);
        DestroyAtomicStack(pool);
    }
    // The links of this pool are members of the records, so they are not popped and deleted like
    // the queue nodes. The records themselves go last, through m_Records.
    DestroyAtomicStack(m_RequestPool);
    for (AsyncUploadRecord* record : m_Records)
        DeleteWithLabel(record, kMemGfxDevice);
}

AsyncUploadRecord* AsyncUploadManager::AllocateRecord()
{
    AsyncUploadRecord* record = NewWithLabel<AsyncUploadRecord>(kMemGfxDevice);
    if (record == nullptr)
        return nullptr;
    // Set once for the record's whole life: each time the node is popped from the request pool,
    // RecordOfNode finds the record through it.
    record->poolNode.data[0] = record;
    ScopedMutexLock lock(m_RecordsMutex);
    m_Records.push_back(record);
    return record;
}

AtomicNode* AsyncUploadManager::TakeNode(AtomicStack* pool)
{
    AtomicNode* node = pool->Pop();
    return node != nullptr ? node : NewQueueNode();
}

AsyncUploadRequest* AsyncUploadManager::NewRequest()
{
    AtomicNode* node = m_RequestPool->Pop();
    AsyncUploadRecord* record = node != nullptr ? RecordOfNode(node) : AllocateRecord();
    if (record == nullptr)
        return nullptr;
    // This assignment resets only the AsyncUploadRequest part. The record's own fields are reset
    // one by one below, because a pooled record still carries the values of its last request.
    static_cast<AsyncUploadRequest&>(*record) = AsyncUploadRequest();
    record->imageCount = 1;
    record->data = nullptr;
    record->ownedData = nullptr;
    record->convertedImage = nullptr;
    record->convertedImage2 = nullptr;
    record->reservedSize = 0;
    record->conversionJob = JobFence();
    record->conversionScheduled = false;
    record->readFailed = false;
    // The fence is stored before inFlight is raised. IsFenceDone reads them the other way round,
    // so it cannot pair a raised flag with the previous fence.
    record->fence.store(m_NextFence.fetch_add(1));
    record->inFlight = true;
    return record;
}

AsyncUploadHandle AsyncUploadManager::QueueRequest(AsyncUploadRequest* request)
{
    // The request must come from NewRequest: the cast relies on it being the base part of a whole
    // record.
    AsyncUploadRecord* record = static_cast<AsyncUploadRecord*>(request);
    // The texture's flag word carries the conversion, secondary-texture and
    // mip-map bits.
    record->bits = (record->bits & 0x1FFFFFFFu) | (record->layoutFlags & (AsyncUploadRecord::kNeedsConversion | AsyncUploadRecord::kHasSecondaryTexture
        | AsyncUploadRecord::kHasMipMaps));
    // The handle is taken before the record is enqueued. After that the uploading thread may
    // complete the request and move its fence on, and the handle would then name a fence that is
    // not this request's.
    const AsyncUploadHandle handle = { record, record->fence.load() };
    AtomicNode* node = TakeNode(m_IncomingNodes);
    node->data[0] = record;
    // Counted before it can be dequeued, so KeepBuffer does not take the manager for idle while
    // this request is already in the queue.
    m_QueuedCount.fetch_add(1);
    m_Incoming->Enqueue(node);
    return handle;
}

// Done means that the record has moved on from the handle's fence. If a request was queued with
// fence 5 and completed with 9, handle 5 stays done even when the record is reused with fence 12.
// A handle without a request is done too.
bool AsyncUploadManager::IsRequestDone(const AsyncUploadHandle& handle) const
{
    const AsyncUploadRecord* record = static_cast<const AsyncUploadRecord*>(handle.request);
    return record == nullptr || record->fence.load() != handle.fence;
}

AsyncUploadHandle AsyncUploadManager::GetPendingRequest(Object& object) const
{
    if (!object.IsDerivedFrom(&TypeRecords::Texture))
        return AsyncUploadHandle();
    return static_cast<Texture&>(object).GetAsyncUploadHandle();
}

// Scans all records under the lock, since NewRequest may grow the list from another thread. A
// fence that no request in flight holds, including one never given out, counts as done.
bool AsyncUploadManager::IsFenceDone(int32_t fence) const
{
    ScopedMutexLock lock(m_RecordsMutex);
    for (const AsyncUploadRecord* record : m_Records)
        if (record->inFlight && record->fence.load() == fence)
            return false;
    return true;
}

// Runs in the order the reads were issued, so the ring gets its space back in the order it was
// reserved. The push to the pool comes last: from then on another thread's NewRequest may take and
// overwrite the record.
void AsyncUploadManager::CompleteRequest(AsyncUploadRecord& record)
{
    m_Ring.Release(record.reservedSize);
    record.reservedSize = 0;
    if (record.ownedData != nullptr)
        FreeWithLabel(record.ownedData, kMemTempJobAlloc);
    record.ownedData = nullptr;
    ++m_CompletedCount;
    record.inFlight = false;
    record.fence.store(m_NextFence.fetch_add(1));
    m_RequestPool->Push(&record.poolNode);
}

// Walks the slots in issue order and stops at the first one that is not finished. With slots 3 and
// 5 done and 4 still reading, only 3 is handed on; 5 waits for a later step. This keeps m_Ready in
// the order of the ring's reservations.
void AsyncUploadManager::HandleCompletedReads()
{
    for (int scanned = 0; scanned < kReadSlotCount; ++scanned)
    {
        AsyncReadCommand& slot = m_ReadSlots[m_NextCompletedSlot];
        AsyncUploadRecord* record = static_cast<AsyncUploadRecord*>(slot.userData);
        const int32_t status = slot.status.load();
        if (status == AsyncReadCommand::kStatusDone || status == AsyncReadCommand::kStatusFailed)
        {
            record->readFailed = status == AsyncReadCommand::kStatusFailed;
            if (!record->readFailed && (record->bits & AsyncUploadRecord::kNeedsConversion) != 0)
            {
                // A slot is visited again on each step while its job runs; the flag keeps the
                // conversion from being started twice. Without worker threads the conversion runs
                // right here.
                if (!record->conversionScheduled)
                {
                    record->conversionScheduled = true;
                    if (GetJobQueue() == nullptr || GetWorkerThreadCount() == 0)
                        ConvertAsyncUploadData(record);
                    else
                        ScheduleJob(record->conversionJob, &ConvertAsyncUploadData, record);
                }
                // Leaving the loop here keeps the slot's status and record, so the next step comes
                // back to the same slot and later reads cannot overtake it.
                if (!IsJobFenceDone(record->conversionJob))
                    break;
            }
            // A failed read waits for its turn too: ring space is given back
            // in the order it was reserved, never under data still waiting.
            AtomicNode* node = TakeNode(m_ReadyNodes);
            node->data[0] = record;
            m_Ready->Enqueue(node);
        }
        else
            break;
        // IssueReads takes this status as a free slot, so it is set only after the record has been
        // handed to m_Ready.
        slot.status.store(AsyncReadCommand::kStatusNotQueued);
        slot.userData = nullptr;
        m_NextCompletedSlot = (m_NextCompletedSlot + 1) % kReadSlotCount;
    }
}

void AsyncUploadManager::ProcessUploads(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB, TextureID waitTextureID)
{
    // The order lets one step do the most: finished reads are uploaded in the same step, the
    // uploads give KeepBuffer the chance to free or replace the ring, and the new reads go into
    // the ring it leaves.
    HandleCompletedReads();
    UploadReady(device, double(std::max(timeSliceMs, 0)) / 1000.0, waitTextureID);
    KeepBuffer(bufferSizeMB);
    IssueReads();
}

// The time is tested before each upload, so the last one may overrun the budget, and a budget of 0
// uploads nothing. With a slice of 2 ms and uploads of 1 ms at least, no more than two are done.
void AsyncUploadManager::UploadReady(GfxDevice& device, double budgetSeconds, TextureID waitTextureID)
{
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < budgetSeconds)
    {
        AtomicNode* node = m_Ready->Dequeue();
        if (node == nullptr)
            break;
        AsyncUploadRecord* record = RecordOfNode(node);
        m_ReadyNodes->Push(node);
        if (record->readFailed)
            PrintToConsole("async texture load: failed to load %s from %s\n", record->name.c_str(), record->filePath.c_str());
        else
            UploadAsyncRecord(device, *record);
        // Copied first, because CompleteRequest returns the record to the pool, where it may be
        // reset for another texture.
        const TextureID uploaded = record->textureID;
        CompleteRequest(*record);
        if (waitTextureID != 0 && uploaded == waitTextureID)
            break;
    }
}

void AsyncUploadManager::KeepBuffer(int32_t bufferSizeMB)
{
    // Idle: every queued request issued and completed. The counters are
    // tested and reset together.
    int32_t queued = int32_t(m_IssuedCount);
    // The exchange succeeds only while the queued count still equals the issued one. With 10
    // queued, issued and completed, all return to 0 and the ring is freed; if an eleventh request
    // arrives in between, the exchange fails and the ring stays.
    if (m_IssuedCount == m_CompletedCount && m_QueuedCount.compare_exchange_strong(queued, 0))
    {
        m_Ring.Destroy();
        m_BufferSize = m_RequestedBufferSize = m_IssuedCount = m_CompletedCount = 0;
        return;
    }
    // The wish only grows until the next idle reset. The upper bound of 2047 keeps the product
    // below 2 GB, within 32 bits.
    m_RequestedBufferSize = std::max(m_RequestedBufferSize, uint32_t(std::clamp(bufferSizeMB, 0, 2047)) * kMegabyte);
    // The ring is replaced only when no issued request still has data in it. If the new ring
    // cannot be made, the size of 0 makes the next step try again.
    if (m_RequestedBufferSize > m_BufferSize && m_IssuedCount == m_CompletedCount)
    {
        const uint32_t size = NextPowerOfTwoAtLeast(m_RequestedBufferSize);
        if (m_Ring.Create(size))
        {
            m_BufferSize = size;
            m_PeakBufferSize = std::max(m_PeakBufferSize, size);
        }
        else
            m_BufferSize = 0;
    }
}

uint32_t AsyncUploadManager::RequestSize(const AsyncUploadRecord& record) const
{
    const uint64_t images = uint64_t(std::max(record.imageCount, 1));
    uint64_t size = record.dataSize * images + uint64_t(GetUncompressedBytesPerPixel(record.format));
    if ((record.bits & AsyncUploadRecord::kNeedsConversion) != 0)
        for (const int32_t format : { record.format, record.convertedFormat })
            size += ConvertedImageSize(record, format) * images + uint64_t(GetUncompressedBytesPerPixel(format));
    // Rounds up to a multiple of 4: 65 becomes 68, and 68 stays. The sum is kept in 64 bits so
    // that an oversized request is capped below instead of wrapping to a small size.
    size = (size + 3) & ~uint64_t(3);
    return size > uint64_t(kMaxRingSize) ? kMaxRingSize : uint32_t(size);
}

void AsyncUploadManager::IssueReads()
{
    // A request that was dequeued but could not be issued waits in m_Pending and goes ahead of the
    // queue, which keeps the requests in order.
    AsyncUploadRecord* record = m_Pending;
    if (record == nullptr)
        record = DequeueIncoming();
    if (record != nullptr && !m_Ring.IsCreated())
    {
        // Without a buffer setting the request itself sizes the next ring.
        m_Pending = record;
        m_RequestedBufferSize = std::max(m_RequestedBufferSize, RequestSize(*record));
        return;
    }
    while (record != nullptr)
    {
        AsyncReadCommand& slot = m_ReadSlots[m_NextIssueSlot];
        m_Pending = record;
        // The next slot in turn is still in use, so all slots after it are older reads; the
        // request stays parked for a later step.
        if (slot.status.load() != AsyncReadCommand::kStatusNotQueued)
            return;
        const uint32_t size = RequestSize(*record);
        // Lets KeepBuffer build a larger ring once the issued requests have completed. A 6 MB
        // request meeting a 4 MB ring is parked here and finds 8 MB later.
        if (size >= m_BufferSize)
            m_RequestedBufferSize = std::max(m_RequestedBufferSize, size);
        uint8_t* data = m_Ring.Reserve(size);
        if (data == nullptr)
            return;
        record->reservedSize = size;
        record->data = data;
        const uint64_t readSize = record->dataSize * uint64_t(std::max(record->imageCount, 1));
        // RequestSize adds up the same pieces as these offsets, spare pixels included; the two
        // must change together or the images run past the reserved space.
        if ((record->bits & AsyncUploadRecord::kNeedsConversion) != 0)
        {
            // The scaled image follows the raw data and its spare pixel, the
            // padded one the scaled image and its spare pixel.
            const uint64_t images = uint64_t(std::max(record->imageCount, 1));
            record->convertedImage2 = data + readSize + GetUncompressedBytesPerPixel(record->format);
            record->convertedImage = record->convertedImage2 + ConvertedImageSize(*record, record->convertedFormat) * images
                + GetUncompressedBytesPerPixel(record->convertedFormat);
        }
        slot.path = record->filePath;
        slot.buffer = data;
        slot.size = readSize;
        slot.offset = record->fileOffset;
        slot.kind = AsyncReadCommand::kKindRead;
        slot.userData = record;
        // Without the reader the read fails, and the request with it.
        if (GetAsyncReadManager() != nullptr)
            AsyncReadRequest(slot);
        else
            slot.status.store(AsyncReadCommand::kStatusFailed);
        // Failed reads are counted too. They also complete in their turn, so the issued and
        // completed counts meet again.
        ++m_IssuedCount;
        m_NextIssueSlot = (m_NextIssueSlot + 1) % kReadSlotCount;
        m_Pending = nullptr;
        record = DequeueIncoming();
    }
}

AsyncUploadRecord* AsyncUploadManager::DequeueIncoming()
{
    AtomicNode* node = m_Incoming->Dequeue();
    if (node == nullptr)
        return nullptr;
    AsyncUploadRecord* record = RecordOfNode(node);
    m_IncomingNodes->Push(node);
    return record;
}

// Must run on the thread that owns the graphics API, since it performs whole steps. Passing the
// texture ends the upload pass right after the wanted one instead of spending the slice on those
// behind it.
void AsyncUploadManager::WaitForRequest(GfxDevice& device, TextureID textureID, const AsyncUploadHandle& handle, int32_t bufferSizeMB)
{
    while (!IsRequestDone(handle))
    {
        ProcessUploads(device, kWaitTimeSliceMs, bufferSizeMB, textureID);
        if (!IsRequestDone(handle))
            WaitForNextRead();
    }
}

void AsyncUploadManager::WaitForNextRead()
{
    if (m_QueuedCount.load() == 0)
        return;
    AsyncReadCommand& slot = m_ReadSlots[m_NextCompletedSlot];
    // Blocks only on a read still under way. When the read is finished but its conversion is
    // running, this returns at once and the caller's loop steps again.
    if (slot.status.load() == AsyncReadCommand::kStatusQueued)
        AsyncReadWaitForCompletion(slot);
}

namespace
{
AsyncUploadManager* s_AsyncUploadManager = nullptr;
}

AsyncUploadManager* GetAsyncUploadManagerInstance()
{
    return s_AsyncUploadManager;
}

void CreateAsyncUploadManager()
{
    if (s_AsyncUploadManager == nullptr)
        s_AsyncUploadManager = NewWithLabel<AsyncUploadManager>(kMemDefault);
}

void DestroyAsyncUploadManager()
{
    if (s_AsyncUploadManager != nullptr)
        DeleteWithLabel(s_AsyncUploadManager, kMemDefault);
    s_AsyncUploadManager = nullptr;
}
