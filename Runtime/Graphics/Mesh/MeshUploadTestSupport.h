#pragma once
// A test device for the mesh's device side: buffers keep their contents
// (created and updated), names and declaration requests are recorded, and
// shared records handed back for release can be held like a threaded
// device holds them until its worker ran.
#include <memory>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"

class MeshTestDevice : public TestGfxDevice
{
public:
    MeshTestDevice() { SetGfxDevice(this); }
    ~MeshTestDevice() override
    {
        ConsumeHeldReleases();
        SetGfxDevice(nullptr);
    }

    void UpdateBuffer(GfxBuffer* buffer, const void* data, uint32_t) override
    {
        ++updatedBuffers;
        TestGfxBuffer* test = static_cast<TestGfxBuffer*>(buffer);
        test->data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + test->desc.size);
    }
    void SetBufferName(GfxBuffer* buffer, const char* name) override { names.push_back({ buffer, name }); }
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout) override
    {
        requestedLayouts.push_back(layout);
        declarations.push_back(std::make_unique<VertexDeclaration>());
        return declarations.back().get();
    }
    void ReleaseThreadShared(ThreadSharedObject* object, int32_t label) override
    {
        ++sharedReleases;
        if (holdReleases)
            held.push_back({ object, label });
        else
            GfxDevice::ReleaseThreadShared(object, label);
    }
    void ConsumeHeldReleases()
    {
        for (const HeldRelease& release : held)
            GfxDevice::ReleaseThreadShared(release.object, release.label);
        held.clear();
    }
    static const std::vector<uint8_t>& Contents(const GfxBuffer* buffer) { return static_cast<const TestGfxBuffer*>(buffer)->data; }

    struct HeldRelease
    {
        ThreadSharedObject* object;
        int32_t label;
    };
    int updatedBuffers = 0;
    int sharedReleases = 0;
    bool holdReleases = false;
    std::vector<HeldRelease> held;
    std::vector<std::pair<GfxBuffer*, std::string>> names;
    std::vector<VertexChannelLayout> requestedLayouts;
    std::vector<std::unique_ptr<VertexDeclaration>> declarations;
};
