#pragma once
// The render-thread side of a threaded client: it owns the back-end device
// and, once the render thread exists, reads the client's live queue. Only its
// making, its start-up on the calling thread and its destruction are here.
#include <cstdint>

class GfxDevice;
class ThreadedStreamBuffer;

class GfxDeviceWorker
{
public:
    GfxDeviceWorker(int32_t processorValue, ThreadedStreamBuffer* stream);
    ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Makes the back end and registers it with the calling thread as its
    // thread. A render thread cannot be started yet: asking for one is
    // refused (null) rather than leaving a queue nobody reads.
    GfxDevice* Startup(int32_t renderer, bool startThread, bool backendFlag);
    GfxDevice* GetBackend() const { return m_Backend; }
    ThreadedStreamBuffer* GetStream() const { return m_Stream; }

private:
    int32_t m_ProcessorValue;
    ThreadedStreamBuffer* m_Stream;
    GfxDevice* m_Backend;
};

GfxDeviceWorker* CreateGfxDeviceWorker(int32_t processorValue, ThreadedStreamBuffer* stream);
void DestroyGfxDeviceWorker(GfxDeviceWorker* worker);
