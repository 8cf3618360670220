#pragma once
// A device double for the batch build's tests whose buffers map their own
// memory, installed for a fixture's scope; the buffer fills are ended and
// the previous device restored when it goes.
#include <algorithm>
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"

class CanvasMappingDevice : public TestGfxDevice
{
public:
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override
    {
        TestGfxBuffer* own = static_cast<TestGfxBuffer*>(buffer);
        own->data.resize(std::max(own->data.size(), offset + size));
        return own->data.data() + offset;
    }
    void EndBufferWrite(GfxBuffer*, size_t) override {}
};

class ScopedCanvasMappingDevice
{
public:
    ScopedCanvasMappingDevice() : m_Previous(GetGfxDeviceUnchecked()) { SetGfxDevice(&device); }
    ~ScopedCanvasMappingDevice()
    {
        device.GetGeometryJobTasks().FinishBufferFillJobs();
        SetGfxDevice(m_Previous);
    }
    ScopedCanvasMappingDevice(const ScopedCanvasMappingDevice&) = delete;
    ScopedCanvasMappingDevice& operator=(const ScopedCanvasMappingDevice&) = delete;

    CanvasMappingDevice device;

private:
    GfxDevice* m_Previous;
};
