#pragma once
// Test support for textures: the process-wide capabilities record changed
// for one scope, and a recording device that keeps the sampler settings
// applied, the texture names set, the IDs freed and the upload waits.
#include <string>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

class ScopedGraphicsCaps
{
public:
    ScopedGraphicsCaps() : m_Saved(GetGraphicsCaps()) {}
    ~ScopedGraphicsCaps() { GetGraphicsCaps() = m_Saved; }
    ScopedGraphicsCaps(const ScopedGraphicsCaps&) = delete;
    ScopedGraphicsCaps& operator=(const ScopedGraphicsCaps&) = delete;

    GraphicsCaps* operator->() { return &GetGraphicsCaps(); }

private:
    GraphicsCaps m_Saved;
};

class SamplerRecordingDevice : public RecordingGfxDevice
{
public:
    struct AppliedSampler
    {
        TextureID texture;
        GfxSamplerSettings settings;
    };

    void ApplySamplerSettings(TextureID texture, const GfxSamplerSettings& settings) override
    {
        RecordingGfxDevice::ApplySamplerSettings(texture, settings);
        samplers.push_back({ texture, settings });
    }
    void SetTextureName(TextureID texture, const char* name) override
    {
        calls.push_back("SetTextureName");
        names.push_back({ texture, name });
    }

    void FreeTextureID(TextureID texture) override { freed.push_back(texture); }
    void WaitForAsyncResourceUpload(uint32_t uploadFence, int32_t timeSliceMs, int32_t bufferSizeMB) override
    {
        waits.push_back({ uploadFence, timeSliceMs, bufferSizeMB });
    }

    // The samplers applied to one texture.
    int CountSamplers(TextureID texture) const
    {
        int count = 0;
        for (const AppliedSampler& applied : samplers)
            count += applied.texture == texture ? 1 : 0;
        return count;
    }

    struct UploadWait
    {
        uint32_t fence;
        int32_t timeSliceMs;
        int32_t bufferSizeMB;
    };

    std::vector<AppliedSampler> samplers;
    std::vector<std::pair<TextureID, std::string>> names;
    std::vector<TextureID> freed;
    std::vector<UploadWait> waits;
};

// A recording device made current for one scope.
class ScopedSamplerRecordingDevice : public SamplerRecordingDevice
{
public:
    ScopedSamplerRecordingDevice() { SetGfxDevice(this); }
    ~ScopedSamplerRecordingDevice() override { SetGfxDevice(nullptr); }
};
