#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"

GfxDeviceWorker::GfxDeviceWorker(int32_t processorValue, ThreadedStreamBuffer* stream)
    : m_ProcessorValue(processorValue), m_Stream(stream), m_Backend(nullptr)
{
}

GfxDeviceWorker::~GfxDeviceWorker()
{
    if (m_Backend != nullptr && GetBackendGfxDeviceUnchecked() == m_Backend)
        DestroyBackendGfxDevice();
    m_Backend = nullptr;
}

GfxDevice* GfxDeviceWorker::Startup(int32_t renderer, bool startThread, bool backendFlag)
{
    if (startThread)
    {
        ErrorString("GfxDeviceWorker: a render thread cannot be started in this build; create the device without threading");
        return nullptr;
    }
    m_Backend = CreateBackendGfxDevice(renderer, backendFlag);
    if (m_Backend == nullptr)
        return nullptr;
    SetBackendGfxDevice(m_Backend);
    return m_Backend;
}

GfxDeviceWorker* CreateGfxDeviceWorker(int32_t processorValue, ThreadedStreamBuffer* stream)
{
    return NewWithLabel<GfxDeviceWorker>(kMemGfxThread, processorValue, stream);
}

void DestroyGfxDeviceWorker(GfxDeviceWorker* worker)
{
    if (worker != nullptr)
        DeleteWithLabel(worker, kMemGfxThread);
}
