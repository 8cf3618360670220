#pragma once
// Test support for textures: the process-wide capabilities record changed for
// one scope, and a recording device that keeps the sampler settings applied
// and the texture names set.
#include <string>
#include <vector>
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

    std::vector<AppliedSampler> samplers;
    std::vector<std::pair<TextureID, std::string>> names;
};
