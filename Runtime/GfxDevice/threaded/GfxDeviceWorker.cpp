/*
 * Runs recorded graphics commands on a back-end device, either on a dedicated render thread or
 * inline while a display list plays. Startup registers the device and passes its API context to
 * the thread, which loops reading a command id, calling that command's handler and releasing
 * consumed stream space so the writer can go on. Handlers fetch larger payloads through the data
 * block methods, which copy streamed chunks into one shared temporary buffer that must be released
 * after use. GPU program requests travel separately through an atomic queue and report back
 * through a semaphore. Shutdown reverses the context handover, so the thread must have ended
 * before the device is destroyed.
 */
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"

namespace
{
enum : int32_t
{
    kWorkerPublishInterval = 128,
    // 0x40000 is 262144 bytes, or 256 KiB.
    kWorkerStackSize = 0x40000
};

// Commands after which the worker publishes its read position at once,
// besides the regular interval: the writer may be waiting for their room.
constexpr bool PublishesAfterRunning(int32_t id)
{
    switch (id)
    {
        case 10003: case 10008: case 10009: case 10010: case 10011: case 10032: case 10037: case 10039:
        case 10041: case 10042: case 10045: case 10046: case 10064: case 10065: case 10078: case 10079:
        case 10082: case 10084: case 10086: case 10093: case 10094: case 10096: case 10104: case 10118:
        case 10144: case 10153: case 10154: case 10157: case 10159: case 10181:
            return true;
        default:
            // Both ends of each range are included: 10054 and 10062 publish, 10063 doesn't, and
            // 10064 does because it is in the case list above.
            return (id >= 10054 && id <= 10062) || (id >= 10068 && id <= 10077) || (id >= 10087 && id <= 10091)
                || (id >= 10112 && id <= 10116) || (id >= 10127 && id <= 10129);
    }
}
}

// The code is copied into the request's own array, so the render thread never reads the caller's
// buffer. The creation record is only pointed to and has to stay alive until done is signalled.
GpuProgramRequest::GpuProgramRequest(int32_t type, const void* code, size_t codeSize, GpuProgramCreationRecord* creationRecord)
    : programType(type), source(kMemTempJobAlloc), record(creationRecord)
{
    source.resize_uninitialized(codeSize);
    // The copy is skipped for empty code, where the pointer may be null, and when the array could
    // not grow to the full size, where memcpy would write past its end.
    if (codeSize != 0 && source.size() == codeSize)
        memcpy(source.data(), code, codeSize);
}

// The stream is dereferenced to build the reader, so mainStream must not be null. A negative
// levelCount becomes 0.
GfxDeviceWorker::GfxDeviceWorker(int32_t levelCount, ThreadedStreamBuffer* mainStream)
    : m_CurrentStream(mainStream), m_MainStream(mainStream), m_LevelCount(levelCount > 0 ? levelCount : 0),
      m_ProgramRequests(CreateAtomicQueue()), m_Reader(*mainStream, false)
{
    m_Stats.ResetCounters();
    if (m_LevelCount == 0)
        return;
    m_LevelStreams = static_cast<ThreadedStreamBuffer**>(MallocWithLabel(sizeof(ThreadedStreamBuffer*) * m_LevelCount, 8, kMemGfxThread, kAllocateOptionNone, __FILE__, __LINE__));
    m_LevelLists = static_cast<ThreadedDisplayList**>(MallocWithLabel(sizeof(ThreadedDisplayList*) * m_LevelCount, 8, kMemGfxThread, kAllocateOptionNone, __FILE__, __LINE__));
    // If either array is missing, both are dropped and the level count becomes 0, which keeps the
    // loops over levels from indexing a null array.
    if (m_LevelStreams == nullptr || m_LevelLists == nullptr)
    {
        FreeWithLabel(m_LevelStreams, kMemGfxThread);
        FreeWithLabel(m_LevelLists, kMemGfxThread);
        m_LevelStreams = nullptr;
        m_LevelLists = nullptr;
        m_LevelCount = 0;
        return;
    }
    for (int32_t level = 0; level < m_LevelCount; ++level)
    {
        m_LevelStreams[level] = NewWithLabel<ThreadedStreamBuffer>(kMemGfxThread);
        m_LevelLists[level] = nullptr;
    }
}

GfxDeviceWorker::~GfxDeviceWorker()
{
    // The thread has to be gone before the device, streams and queue it uses are torn down. Run
    // ends only once m_Quit is set, and nothing here sets it, so the quit command must have been
    // queued beforehand.
    if (m_Thread != nullptr)
        m_Thread->WaitForExit(true);
    // The device is destroyed only while it is still the registered back end, since
    // DestroyBackendGfxDevice takes no argument and would otherwise act on a different device.
    if (m_RealDevice != nullptr && GetBackendGfxDeviceUnchecked() == m_RealDevice)
    {
        // Without a thread the context was never given away, so there is nothing to take back.
        if (m_Thread != nullptr)
            m_RealDevice->AcquireApiContext();
        ClaimBackendGfxDeviceThread();
        DestroyBackendGfxDevice();
    }
    m_RealDevice = nullptr;
    DeleteWithLabel(m_Thread, kMemThread);
    m_Thread = nullptr;
    for (int32_t level = 0; level < m_LevelCount; ++level)
        DeleteWithLabel(m_LevelStreams[level], kMemGfxThread);
    FreeWithLabel(m_LevelStreams, kMemGfxThread);
    FreeWithLabel(m_LevelLists, kMemGfxThread);
    DestroyAtomicQueue(m_ProgramRequests);
}

GfxDevice* GfxDeviceWorker::Startup(int32_t renderer, bool threaded, bool backendFlag)
{
    GfxDevice* device = CreateBackendGfxDevice(renderer, backendFlag);
    return device != nullptr ? StartWith(device, threaded) : nullptr;
}

GfxDevice* GfxDeviceWorker::StartWith(GfxDevice* device, bool threaded)
{
    m_RealDevice = device;
    SetBackendGfxDevice(device);
    if (!threaded)
        return device;
    m_Thread = NewWithLabel<Thread>(kMemThread);
    if (m_Thread == nullptr)
    {
        ErrorString("GfxDeviceWorker: the render thread could not be made");
        m_RealDevice = nullptr;
        return nullptr;
    }
    m_Thread->SetName("TarvoGfxDeviceWorker");
    // The context must be released before the thread starts, because acquiring it is the first
    // thing ThreadEntry does.
    device->ReleaseApiContext();
    m_Thread->Run(&GfxDeviceWorker::ThreadEntry, this, kWorkerStackSize, GetThreadProcessor());
    m_Thread->SetPriority(GetThreadPriority());
    return device;
}

void* GfxDeviceWorker::ThreadEntry(void* argument)
{
    GfxDeviceWorker* worker = static_cast<GfxDeviceWorker*>(argument);
    worker->m_RealDevice->AcquireApiContext();
    ClaimBackendGfxDeviceThread();
    // The notification is optional: a back end that doesn't implement GfxThreadableDevice gives a
    // null cast and is skipped. It comes after the context is acquired and the thread claimed, and
    // before any command runs.
    if (GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(worker->m_RealDevice))
        threadable->OnDeviceCreated(true);
    worker->Run();
    // The device is destroyed on the thread that destroys the worker, which
    // needs the context.
    if (worker->m_OwnsContext)
        worker->m_RealDevice->ReleaseApiContext();
    return nullptr;
}

// The stream and the reader must change together, since the handlers read through m_Reader while
// Run looks at m_CurrentStream.
void GfxDeviceWorker::SetCurrentStream(ThreadedStreamBuffer* stream, bool insideList)
{
    m_CurrentStream = stream;
    m_Reader = GfxCommandReader(*stream, insideList);
}

// RunCommand's body, inline in the worker's own loop: the call into it
// cost a third of a short command's dispatch. Each case folds its own
// publish decision, so a command takes one switch and not a second one on
// its id after running.
[[gnu::always_inline]] inline void GfxDeviceWorker::DispatchCommand()
{
    const int32_t id = m_Reader.ReadCommand();
    bool handled = false;
    bool publish = false;
    switch (id)
    {
// Each row of the command table becomes one case. The id is a constant there, so
// PublishesAfterRunning can be evaluated at compile time.
#define GFX_WORKER_DISPATCH(commandId, name, publishes, record, size) \
    case commandId: \
        handled = Run##name(); \
        publish = PublishesAfterRunning(commandId); \
        break;
        GFX_COMMANDS(GFX_WORKER_DISPATCH)
#undef GFX_WORKER_DISPATCH
        default:
            break;
    }
    // Publishing waits until the handler has returned, so the writer can't reuse the space while
    // its payload is being read. m_LastCommand is updated last so that an error names the
    // preceding command: if 10045 fails after 10041, the report gives 10045 with 10041 as the last
    // command.
    if (!handled)
        ReportUnhandledCommand(m_LastCommand, id);
    else if (publish)
        PublishReadPosition();
    m_LastCommand = id;
}

void GfxDeviceWorker::Run()
{
    const bool ring = m_CurrentStream->GetMode() == ThreadedStreamBuffer::kModeRing;
    int32_t sincePublish = 0;
    // Platforms with an autorelease pool open one around each command; this
    // one has none.
    while (!m_Quit)
    {
        DispatchCommand();
        // Without this, a long run of commands that don't publish by themselves could leave the
        // writer waiting for room in the ring. The count covers every dispatched command,
        // including those inside a display list, where publishing does nothing but the count still
        // restarts.
        if (ring && ++sincePublish == kWorkerPublishInterval)
        {
            PublishReadPosition();
            sincePublish = 0;
        }
    }
}

void GfxDeviceWorker::RunCommand()
{
    DispatchCommand();
}

// Here, beside the loop above, so that a list played without a render thread
// dispatches its commands inline too.
void GfxDeviceWorker::RunDisplayListInline(ThreadedDisplayList* list)
{
    if (m_Depth != 0 || list == nullptr)
    {
        ErrorString("GfxDeviceWorker: a display list is played inline only when no other is playing");
        return;
    }
    // EnterDisplayList takes over one reference, so this adds one for it and the caller keeps its
    // own.
    list->Retain();
    EnterDisplayList(list);
    // Nested lists raise m_Depth, so the loop ends only when the outermost list has finished. If
    // EnterDisplayList refuses the list, the depth stays 0 and nothing is dispatched.
    while (m_Depth > 0)
        DispatchCommand();
}

void GfxDeviceWorker::ReportUnhandledCommand(int32_t lastCommand, int32_t command)
{
    ErrorString(FormatStringTemp("Gfx command not handled: %d (Last command: %d)", command, lastCommand).c_str());
}

const void* GfxDeviceWorker::ReadDataBlock(size_t size, bool byPointer)
{
    if (byPointer || size == 0 || m_Depth > 0)
    {
        const void* block = byPointer ? m_Reader.ReadPointer() : m_Reader.ReadInlineData(size);
        // The position can be released before the caller uses the block: a carried pointer doesn't
        // refer to stream bytes, an empty block has none, and inside a display list this call does
        // nothing.
        PublishReadPosition();
        return block;
    }
    m_TempBlock.resize_uninitialized(size);
    if (m_TempBlock.size() != size)
    {
        // The chunks still have to be read to stay in step with the writer.
        m_Reader.ReadBufferData(nullptr, size, false);
        return nullptr;
    }
    // The result lives in m_TempBlock, so it lasts only until the next block read or EndDataBlock.
    return m_Reader.ReadBufferData(m_TempBlock.data(), size, false);
}

const void* GfxDeviceWorker::ReadStreamedBlock(uint64_t& length)
{
    length = m_Reader.ReadU64();
    if (length == 0)
        return nullptr;
    m_TempBlock.resize_uninitialized(length);
    // If the buffer can't grow, ReadChunked still consumes the chunks with a null destination,
    // which keeps the reader in step. The length is then set to 0, so the caller sees the same
    // result as for an empty block.
    void* destination = m_TempBlock.size() == length ? m_TempBlock.data() : nullptr;
    m_Reader.ReadChunked(destination, length);
    if (destination == nullptr)
        length = 0;
    return destination;
}

// Call this only after the device has finished with the block, because the buffer's memory is
// freed here.
void GfxDeviceWorker::EndDataBlock()
{
    PublishReadPosition();
    m_TempBlock.clear_dealloc();
}

void GfxDeviceWorker::QueueProgramRequest(GpuProgramRequest* request)
{
    AtomicNode* node = NewWithLabel<AtomicNode>(kMemThread);
    if (node == nullptr)
    {
        ErrorString("GfxDeviceWorker: a GPU program request could not be queued");
        // The request is signalled even though it never ran; its result stays null, and a client
        // waiting on the semaphore isn't left blocked.
        request->done.Signal();
        return;
    }
    node->data[0] = request;
    m_ProgramRequests->Enqueue(node);
}

void GfxDeviceWorker::ProcessProgramRequests()
{
    while (AtomicNode* node = m_ProgramRequests->Dequeue())
    {
        GpuProgramRequest* request = static_cast<GpuProgramRequest*>(node->data[0]);
        request->result = m_RealDevice->CreateGpuProgram(request->programType, request->source.data(), request->source.size(), request->record);
        // The result must be stored before the signal. Afterwards the client may free the request,
        // so only the separately allocated node is touched from here on.
        request->done.Signal();
        DeleteWithLabel(node, kMemThread);
    }
}

void GfxDeviceWorker::CopyStatsTo(GfxDeviceStats& destination)
{
    // The lock is held for the whole copy, so a writer that takes the same mutex can't change the
    // figures midway.
    ScopedMutexLock lock(m_StatsMutex);
    destination.CopyAllFrom(m_Stats);
}

GfxDeviceWorker* CreateGfxDeviceWorker(int32_t levelCount, ThreadedStreamBuffer* mainStream)
{
    return NewWithLabel<GfxDeviceWorker>(kMemNewDelete, levelCount, mainStream);
}

void DestroyGfxDeviceWorker(GfxDeviceWorker* worker)
{
    // The label has to match the one used in CreateGfxDeviceWorker.
    if (worker != nullptr)
        DeleteWithLabel(worker, kMemNewDelete);
}
