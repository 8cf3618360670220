#pragma once
// The render-thread side of a threaded client: it owns the back-end device,
// reads the client's live queue on its own thread and runs every command on
// the back end, and it is where the client's waits end (the semaphores it
// signals, the fence counter, the presented frame, a statistics copy and the
// GPU-program requests). Without a thread it only plays display lists inline.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/threaded/GfxCommandStream.h"

class AtomicQueue;
struct VertexStreamSource;
struct DrawBuffersRange;
struct GfxDrawIndexedRecord;
class GfxDevice;
class GpuProgram;
class Thread;
class ThreadedDisplayList;
struct GpuProgramCreationRecord;

enum { kGfxWorkerMaxStreams = 8 };

// A GPU program the client wants made on the render thread. The caller owns
// it (label "TempJobAlloc"), queues it, and frees it after its semaphore.
struct GpuProgramRequest
{
    GpuProgramRequest(int32_t type, const void* code, size_t codeSize, GpuProgramCreationRecord* record);

    int32_t programType;
    dynamic_array<uint8_t> source;
    GpuProgramCreationRecord* record;
    GpuProgram* result = nullptr;
    Semaphore done;
};

// The fence after fence: both sides count fence commands this way, so 0 is
// never a fence and can mean none.
inline uint32_t GfxNextCPUFence(uint32_t fence)
{
    return fence == 0xFFFFFFFFu ? 1u : fence + 1;
}

class GfxDeviceWorker
{
public:
    GfxDeviceWorker(int32_t levelCount, ThreadedStreamBuffer* mainStream);
    virtual ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Makes the back end, then starts as StartWith does. Null, and nothing
    // started, when the back end cannot be made.
    GfxDevice* Startup(int32_t renderer, bool threaded, bool backendFlag);
    // Takes device as the back end (registered with the calling thread as
    // its thread); when threaded, gives its API context away and starts the
    // render thread, which takes it.
    GfxDevice* StartWith(GfxDevice* device, bool threaded);

    virtual void ReportUnhandledCommand(int32_t lastCommand, int32_t command);
    virtual int32_t GetThreadProcessor() const { return -1; }
    virtual int32_t GetThreadPriority() const { return 2; }
    // Reads and runs commands of the current stream until the quit command.
    virtual void Run();
    // Reads one command id of the current stream and runs it.
    void RunCommand();
    // Plays a display list on the calling thread; only with no list playing.
    void RunDisplayListInline(ThreadedDisplayList* list);
    // A data block of the current command's payload: the pointer it carries
    // (byPointer), the block in place (empty, or inside a display list), or
    // the block streamed into the temp block buffer.
    const void* ReadDataBlock(size_t size, bool byPointer);
    // Runs every queued program request.
    void ProcessProgramRequests();
    void QueueProgramRequest(GpuProgramRequest* request);

    GfxDevice* GetBackend() const { return m_RealDevice; }
    bool HasThread() const { return m_Thread != nullptr; }
    int32_t GetLastCommand() const { return m_LastCommand; }
    uint32_t GetExecutedFences() const { return m_FenceCounter.load(std::memory_order_acquire); }
    int32_t GetPresentedFrame() const { return m_PresentedFrame.load(std::memory_order_acquire); }
    Semaphore& GetPresentSemaphore() { return m_PresentSemaphore; }
    Semaphore& GetFenceSemaphore() { return m_FenceSemaphore; }
    Semaphore& GetCompletionSemaphore() { return m_CompletionSemaphore; }
    // The back end's statistics as of the last pull command.
    void CopyStatsTo(GfxDeviceStats& destination);

private:
    static void* ThreadEntry(void* worker);
    void SetCurrentStream(ThreadedStreamBuffer* stream, bool insideList);
    // Inside a display list the stream is the list's own bytes: no writer
    // waits for its reads to be released.
    void PublishReadPosition()
    {
        if (m_Depth == 0)
            m_Reader.ReleaseReads();
    }
    void DispatchCommand();
    bool ReadDrawStreams(int32_t count, VertexStreamSource* real);
    bool ReadDrawIndexedStreamsPieceByPiece();
    void IssueDrawIndexedStreams(const GfxDrawIndexedRecord& record, const VertexStreamSource* real, const DrawBuffersRange* ranges, int32_t drawCount);
    // Plays list (whose reference the worker now holds) at the next level;
    // past the last level the call is refused with an error and the
    // reference dropped.
    void EnterDisplayList(ThreadedDisplayList* list);
    // Publishes and frees the temp block buffer after the device call.
    void EndDataBlock();
    // A block the writer always streams (its 8-byte length, then the
    // chunks), assembled in the temp block buffer; null when empty.
    const void* ReadStreamedBlock(uint64_t& length);
    // A block of a staged chunk read into destination; null drops it.
    void ReadChunkBlock(void* destination, size_t length);

    // One handler per command of the table; false for a command this worker
    // does not run yet.
#define GFX_WORKER_DECLARE_HANDLER(id, name, publish, record, size) bool Run##name();
    GFX_COMMANDS(GFX_WORKER_DECLARE_HANDLER)
#undef GFX_WORKER_DECLARE_HANDLER

    dynamic_array<uint8_t> m_TempBlock;
    // The chunk the last staged data went into on the back end's buffer:
    // the next chunk draw draws it.
    DynamicVBOChunkHandle m_LastDynamicChunk;
    Semaphore m_PresentSemaphore;
    Semaphore m_SpareSemaphores[2];
    Semaphore m_FenceSemaphore;
    Semaphore m_CompletionSemaphore;
    Mutex m_StatsMutex;
    GfxDeviceStats m_Stats;
    int32_t m_LastCommand = 0;
    GfxDevice* m_RealDevice = nullptr;
    Thread* m_Thread = nullptr;
    ThreadedStreamBuffer* m_CurrentStream;
    ThreadedStreamBuffer* m_MainStream;
    ThreadedStreamBuffer** m_LevelStreams = nullptr;
    ThreadedDisplayList** m_LevelLists = nullptr;
    int32_t m_Depth = 0;
    int32_t m_LevelCount;
    std::atomic<uint32_t> m_FenceCounter{ 0 };
    std::atomic<int32_t> m_PresentedFrame{ 0 };
    bool m_OwnsContext = true;
    bool m_Quit = false;
    AtomicQueue* m_ProgramRequests;
    GfxCommandReader m_Reader;
};

GfxDeviceWorker* CreateGfxDeviceWorker(int32_t levelCount, ThreadedStreamBuffer* mainStream);
void DestroyGfxDeviceWorker(GfxDeviceWorker* worker);
