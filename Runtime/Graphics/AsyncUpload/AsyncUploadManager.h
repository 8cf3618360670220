#pragma once
// The asynchronous upload of streamed texture data. Textures queue requests
// (from the loading thread); the manager reads their data into one ring
// buffer through the asynchronous reader, converts it on a job when the
// device cannot take the stored size, and uploads in time-sliced steps on
// the thread that owns the graphics API. Fences are unique across requests:
// a request's fence moves on to a fresh value when it completes (uploaded
// or failed), so a fence alone names one pending upload.
#include <atomic>
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Threads/AtomicNode.h"
#include "Runtime/Files/Async/AsyncReadManager.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadRing.h"
#include "Runtime/Graphics/Texture/Texture.h"

class AtomicQueue;
class AtomicStack;
class GfxDevice;
class Object;

// The manager's whole record of one request.
struct AsyncUploadRecord : AsyncUploadRequest
{
    // The packed settings word's flags.
    enum : uint32_t
    {
        kNeedsConversion = 1u << 29,
        kHasSecondaryTexture = 1u << 30,
        kHasMipMaps = 1u << 31
    };

    std::atomic<int32_t> fence{ 0 };
    std::atomic<bool> inFlight{ false };
    // The read failed: the request completes in its turn without an upload.
    bool readFailed = false;
    uint8_t* data = nullptr;
    uint8_t* ownedData = nullptr;
    // Conversion targets at the device size, each image's levels one after
    // another: convertedImage in the stored format with the data repeated
    // to the device size, convertedImage2 in the converted format with the
    // data scaled to it.
    uint8_t* convertedImage = nullptr;
    uint8_t* convertedImage2 = nullptr;
    uint32_t reservedSize = 0;
    JobFence conversionJob;
    bool conversionScheduled = false;
    // The link of the request pool.
    AtomicNode poolNode;
};

class AsyncUploadManager : public IAsyncUploadManager
{
public:
    static constexpr int kReadSlotCount = 32;

    AsyncUploadManager();
    ~AsyncUploadManager() override;
    AsyncUploadManager(const AsyncUploadManager&) = delete;
    AsyncUploadManager& operator=(const AsyncUploadManager&) = delete;

    AsyncUploadRequest* NewRequest() override;
    AsyncUploadHandle QueueRequest(AsyncUploadRequest* request) override;
    bool IsRequestDone(const AsyncUploadHandle& handle) const override;
    // The pending request of a texture, or none for other objects.
    AsyncUploadHandle GetPendingRequest(Object& object) const;
    // False while a request holds the fence.
    bool IsFenceDone(int32_t fence) const;

    // One step on the thread that owns the graphics API: completed reads
    // handed on, uploads for at most timeSliceMs (stopping after
    // waitTextureID), the ring kept or freed, new reads issued.
    void ProcessUploads(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB, TextureID waitTextureID);
    // Steps until the request is done, blocking on the next read whenever a
    // step left requests queued.
    void WaitForRequest(GfxDevice& device, TextureID textureID, const AsyncUploadHandle& handle, int32_t bufferSizeMB);
    // Blocks until the read the next step looks at first has finished.
    void WaitForNextRead();

    uint32_t GetBufferSize() const { return m_BufferSize; }
    uint32_t GetPeakBufferSize() const { return m_PeakBufferSize; }
    uint32_t GetIssuedCount() const { return m_IssuedCount; }
    uint32_t GetCompletedCount() const { return m_CompletedCount; }
    int32_t GetQueuedCount() const { return m_QueuedCount.load(); }

private:
    AsyncUploadRecord* AllocateRecord();
    AtomicNode* TakeNode(AtomicStack* pool);
    void CompleteRequest(AsyncUploadRecord& record);
    void HandleCompletedReads();
    void UploadReady(GfxDevice& device, double budgetSeconds, TextureID waitTextureID);
    void KeepBuffer(int32_t bufferSizeMB);
    void IssueReads();
    uint32_t RequestSize(const AsyncUploadRecord& record) const;
    AsyncUploadRecord* DequeueIncoming();

    uint32_t m_IssuedCount = 0;
    uint32_t m_CompletedCount = 0;
    std::atomic<int32_t> m_QueuedCount{ 0 };
    uint32_t m_BufferSize = 0;
    uint32_t m_RequestedBufferSize = 0;
    uint32_t m_PeakBufferSize = 0;
    int m_NextCompletedSlot = 0;
    int m_NextIssueSlot = 0;
    std::atomic<int32_t> m_NextFence{ 1 };
    AtomicQueue* m_Incoming;
    AtomicQueue* m_Ready;
    AsyncUploadRecord* m_Pending = nullptr;
    AsyncReadCommand m_ReadSlots[kReadSlotCount];
    AsyncUploadRing m_Ring;
    AtomicStack* m_IncomingNodes;
    AtomicStack* m_ReadyNodes;
    AtomicStack* m_RequestPool;
    // Every record made, for the fence queries and the destructor; grows
    // under its own lock (records are made rarely).
    dynamic_array<AsyncUploadRecord*> m_Records;
    mutable Mutex m_RecordsMutex;
};

// Bytes of one converted image of the request in format: the request's
// levels at the device size.
uint64_t ConvertedImageSize(const AsyncUploadRecord& record, int32_t format);
// The upload of one request whose data is in memory; false (logged) when the
// device or its caps cannot take it.
bool UploadAsyncRecord(GfxDevice& device, AsyncUploadRecord& record);

// The process-wide manager, made by the texture module's start-up.
AsyncUploadManager* GetAsyncUploadManagerInstance();
void CreateAsyncUploadManager();
void DestroyAsyncUploadManager();

// The conversion job of one request (its user data): the stored data scaled
// and padded into the converted images.
void ConvertAsyncUploadData(void* record);
