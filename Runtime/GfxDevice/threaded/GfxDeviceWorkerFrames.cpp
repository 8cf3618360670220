// The worker's handlers for frames, presents, fences, statistics, the API
// context, surfaces and the commands the client waits for. Every result the
// client reads is stored before the semaphore it waits on is signalled.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/threaded/ClientProxies.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

namespace
{
// Translates an untyped client surface pointer from the stream into the back end's surface.
RenderSurfaceBase* WorkerSurfaceOf(void* record)
{
    return BackendSurfaceOf(static_cast<RenderSurfaceBase*>(record));
}

// The real record of a client record whose objects are about to be made or
// retargeted, with the client's description copied in.
RenderSurfaceBase* WorkerDescribedSurface(void* record)
{
    // Null comes back when there is no client record or no real record behind it yet, and the
    // create handlers then skip the back end. The assignment copies the RenderSurfaceBase part
    // alone, so the client's own backendSurface pointer is not carried over.
    ClientSurfaceRecord* client = static_cast<ClientSurfaceRecord*>(record);
    if (client == nullptr || client->backendSurface == nullptr)
        return nullptr;
    *client->backendSurface = static_cast<const RenderSurfaceBase&>(*client);
    return client->backendSurface;
}
}

// Frames and presents

bool GfxDeviceWorker::RunBeginFrame()
{
    m_RealDevice->BeginFrame();
    return true;
}

bool GfxDeviceWorker::RunEndFrame()
{
    m_RealDevice->EndFrame();
    return true;
}

bool GfxDeviceWorker::RunPresentFrameWithVSync()
{
    const GfxPresentRecord record = m_Reader.ReadRecord<GfxPresentRecord>();
    // An interval of -1 selects the plain present. Other values, 0 included, are passed to the
    // back end as the interval.
    if (record.vsyncInterval == -1)
        m_RealDevice->PresentFrame();
    else
        m_RealDevice->PresentFrameWithVSync(record.vsyncInterval);
    if (record.signalWhenPresented)
        m_PresentSemaphore.Signal();
    // Stored with release after the present, so a thread that sees this number through an acquire
    // load also sees what the worker wrote before it.
    m_PresentedFrame.store(record.presentNumber, std::memory_order_release);
    return true;
}

bool GfxDeviceWorker::RunFlushCommands()
{
    m_RealDevice->FlushCommands();
    return true;
}

bool GfxDeviceWorker::RunFinishRendering()
{
    m_RealDevice->FinishRendering();
    // Signalled after the back end has returned from finishing, which is what the waiting client
    // relies on.
    m_CompletionSemaphore.Signal();
    return true;
}

bool GfxDeviceWorker::RunInsertCPUFence()
{
    // The read position is published before the fence is signalled, so a client woken by it can
    // already see how far the worker has read.
    PublishReadPosition();
    // A load followed by a store is not an atomic increment, so a single thread may advance this
    // counter. The new value has to be in place before the signal.
    m_FenceCounter.store(GfxNextCPUFence(m_FenceCounter.load(std::memory_order_relaxed)), std::memory_order_release);
    m_FenceSemaphore.Signal();
    return true;
}

bool GfxDeviceWorker::RunQuit()
{
    // The handler just raises the flag and wakes the client; it returns true like the others.
    m_Quit = true;
    m_CompletionSemaphore.Signal();
    return true;
}

// Statistics

bool GfxDeviceWorker::RunResetFrameStats()
{
    m_RealDevice->ResetFrameStats();
    return true;
}

bool GfxDeviceWorker::RunBeginFrameStats()
{
    m_RealDevice->BeginFrameStats();
    return true;
}

bool GfxDeviceWorker::RunEndFrameStats()
{
    m_RealDevice->EndFrameStats();
    return true;
}

bool GfxDeviceWorker::RunSaveStats()
{
    m_RealDevice->SaveStats();
    return true;
}

bool GfxDeviceWorker::RunRestoreStats()
{
    m_RealDevice->RestoreStats();
    return true;
}

bool GfxDeviceWorker::RunPullWorkerStats()
{
    // The lock covers the whole copy, so a reader that takes the same mutex cannot see
    // half-updated statistics. No semaphore is signalled: the command itself does not tell the
    // client when the copy is done.
    ScopedMutexLock lock(m_StatsMutex);
    m_Stats.CopyAllFrom(m_RealDevice->GetFrameStats());
    return true;
}

// The API context

bool GfxDeviceWorker::RunWorkerTakesApiContext()
{
    // The context is acquired before this thread is claimed as the back end's, and both are
    // finished before the client is woken and may rely on the handover.
    m_RealDevice->AcquireApiContext();
    ClaimBackendGfxDeviceThread();
    m_OwnsContext = true;
    m_CompletionSemaphore.Signal();
    return true;
}

bool GfxDeviceWorker::RunWorkerGivesUpApiContext()
{
    m_RealDevice->ReleaseApiContext();
    // Cleared after the release and before the signal, so the flag is already right when the
    // client goes on.
    m_OwnsContext = false;
    m_CompletionSemaphore.Signal();
    return true;
}

bool GfxDeviceWorker::RunSetActiveContext()
{
    void* context = m_Reader.ReadPointer();
    ClientSurfaceRecord* color = static_cast<ClientSurfaceRecord*>(m_Reader.ReadPointer());
    ClientSurfaceRecord* depth = static_cast<ClientSurfaceRecord*>(m_Reader.ReadPointer());
    // The switch comes before the two queries below, so that the back-buffer surfaces are asked
    // for with the new context active. Either client record may be null and is then left out.
    m_RealDevice->SetActiveContext(context);
    if (color != nullptr)
        color->backendSurface = m_RealDevice->GetBackBufferColorSurface();
    if (depth != nullptr)
        depth->backendSurface = m_RealDevice->GetBackBufferDepthSurface();
    m_CompletionSemaphore.Signal();
    return true;
}

// Read-back

bool GfxDeviceWorker::RunCaptureScreenshot()
{
    const GfxScreenshotRecord record = m_Reader.ReadRecord<GfxScreenshotRecord>();
    const bool captured = m_RealDevice->CaptureScreenshot(record.x, record.y, record.width, record.height, record.destination);
    // The result is optional, but the signal is not: it is sent after a failed capture too, or the
    // client would wait forever.
    if (record.result != nullptr)
        *record.result = captured;
    m_CompletionSemaphore.Signal();
    return true;
}

bool GfxDeviceWorker::RunReadTargetIntoImage()
{
    const GfxReadTargetRecord record = m_Reader.ReadRecord<GfxReadTargetRecord>();
    const RectInt source{ record.arguments[0], record.arguments[1], record.arguments[2], record.arguments[3] };
    ImageReference* image = static_cast<ImageReference*>(const_cast<void*>(record.image));
    // A null image counts as a failed read and the back end is not called. Arguments 0 to 3 form
    // the source rectangle; 4 and 5 are passed on separately.
    const bool read = image != nullptr && m_RealDevice->ReadTargetIntoImage(source, *image, record.arguments[4], record.arguments[5]);
    if (record.result != nullptr)
        *record.result = read;
    m_CompletionSemaphore.Signal();
    return true;
}

bool GfxDeviceWorker::RunGetComputeBufferData()
{
    const ComputeBufferID buffer = (ComputeBufferID)m_Reader.ReadInt();
    const uint64_t size = m_Reader.ReadU64();
    void* destination = m_Reader.ReadPointer();
    const uint64_t offset = m_Reader.ReadU64();
    // The stream order is id, size, destination, offset, while the call takes the destination
    // before the size. The destination must stay valid until the signal.
    m_RealDevice->GetComputeBufferData(buffer, destination, size, offset);
    m_CompletionSemaphore.Signal();
    return true;
}

// Surfaces: the worker fills the real record behind each client record and
// frees the client record once the real one is gone.

bool GfxDeviceWorker::RunAllocateSurfaceRecord()
{
    ClientSurfaceRecord* record = static_cast<ClientSurfaceRecord*>(m_Reader.ReadPointer());
    // Read ahead of the null test, so that a null record does not leave the flag in the stream.
    const bool colorSurface = m_Reader.ReadBool();
    if (record != nullptr)
        record->backendSurface = m_RealDevice->AllocateSurfaceRecord(colorSurface);
    return true;
}

bool GfxDeviceWorker::RunFreeSurfaceRecord()
{
    ClientSurfaceRecord* record = static_cast<ClientSurfaceRecord*>(m_Reader.ReadPointer());
    if (record == nullptr)
        return true;
    // The real record is freed first, because its address is held in the client record that goes
    // next.
    if (record->backendSurface != nullptr)
        m_RealDevice->FreeSurfaceRecord(record->backendSurface);
    FreeWithLabel(record, kMemGfxThread);
    return true;
}

bool GfxDeviceWorker::RunCreateColorSurfaceObjects()
{
    RenderSurfaceBase* surface = WorkerDescribedSurface(m_Reader.ReadPointer());
    // The format is read even when no surface came back, which keeps the reader at the start of
    // the next command.
    const int32_t format = m_Reader.ReadInt();
    if (surface != nullptr)
        m_RealDevice->CreateColorSurfaceObjects(surface, format);
    return true;
}

bool GfxDeviceWorker::RunCreateDepthSurfaceObjects()
{
    RenderSurfaceBase* surface = WorkerDescribedSurface(m_Reader.ReadPointer());
    const int32_t format = m_Reader.ReadInt();
    if (surface != nullptr)
        m_RealDevice->CreateDepthSurfaceObjects(surface, format);
    return true;
}

bool GfxDeviceWorker::RunDestroySurfaceObjects()
{
    // Destroys the objects but keeps both records; freeing those is the work of
    // RunFreeSurfaceRecord.
    if (RenderSurfaceBase* surface = WorkerSurfaceOf(m_Reader.ReadPointer()))
        m_RealDevice->DestroySurfaceObjects(surface);
    return true;
}

// Null or unset entries stand for the back buffer.
bool GfxDeviceWorker::RunBindRenderTargets()
{
    RenderTargetSetup setup = m_Reader.ReadRecord<RenderTargetSetup>();
    // The count bounds the loop over setup.color, so a bad one drops the whole setup and the
    // previous targets stay bound. Zero is accepted and leaves the depth surface alone to be
    // replaced.
    if (setup.colorCount < 0 || setup.colorCount > kMaxColorRenderTargets)
    {
        ErrorString("GfxDeviceWorker: a render-target setup with a color count out of range is skipped");
        return true;
    }
    for (int32_t i = 0; i < setup.colorCount; ++i)
    {
        // The entries are replaced inside the local copy, so the setup passed on holds back-end
        // surfaces in its first colorCount entries.
        RenderSurfaceBase* real = BackendSurfaceOf(setup.color[i]);
        setup.color[i] = real != nullptr ? real : m_RealDevice->GetBackBufferColorSurface();
    }
    RenderSurfaceBase* depth = BackendSurfaceOf(setup.depth);
    setup.depth = depth != nullptr ? depth : m_RealDevice->GetBackBufferDepthSurface();
    SetRenderTargets(*m_RealDevice, setup);
    return true;
}

bool GfxDeviceWorker::RunCreateSparseTexture()
{
    const GfxSparseTextureRecord record = m_Reader.ReadRecord<GfxSparseTextureRecord>();
    const int32_t* a = record.arguments;
    const SparseTextureInfo tile = m_RealDevice->CreateSparseTexture((TextureID)a[0], a[1], a[2], a[3], a[4]);
    // The returned description is copied into the caller's memory before the signal, since the
    // client may read it as soon as it wakes.
    if (record.result != nullptr)
        *record.result = tile;
    m_CompletionSemaphore.Signal();
    return true;
}
