/*
 * Stands in for the graphics device so that render-texture code can be driven and its requests
 * inspected afterwards. The device appends what it is asked to plain vectors, and its answers
 * about the active target come from the last setup bound, which lets switching code see what it is
 * leaving. Tests steer it through public fields, the size limit and the failure switches, and
 * clear a vector when they care about one step alone. The fixture opens up the caps, hands out
 * textures that have no surfaces yet, and destroys them while the device is still current.
 */
#pragma once
// Test support for render textures: a current device that makes surface
// records, keeps the render-target setups, viewports, projection flips,
// resolves, discards, target copies and sampler settings it is asked for,
// answers the active surfaces from the last setup and refuses sizes above a
// limit; caps that take every format; a fixture that destroys the textures
// it made.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

class RenderTargetRecordingDevice : public TestGfxDevice
{
public:
    // One entry per surface requested, colour and depth in the same list, so the order of requests
    // is kept. The flag color tells whether format is a colour or a depth format.
    struct Made
    {
        TextureID texture;
        int32_t samples;
        int32_t format;
        uint32_t flags;
        bool color;
    };
    struct Resolve
    {
        const RenderSurfaceBase* source;
        const RenderSurfaceBase* destination;
    };
    struct TargetCopy
    {
        RectInt source;
        const RenderSurfaceBase* destination;
    };

    // The device is current for exactly its own lifetime; textures have to be destroyed before it.
    RenderTargetRecordingDevice() { SetGfxDevice(this); }
    ~RenderTargetRecordingDevice() override { SetGfxDevice(nullptr); }

    RenderSurfaceBase* CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height, int32_t samples, int32_t depth, int32_t dimension,
        int32_t format, uint32_t flags) override
    {
        // Recorded before the failure switches are looked at, so a refused request is listed too.
        made.push_back({ texture, samples, format, flags, true });
        if (failColor || (failMultisampledColor && samples > 1))
            return nullptr;
        return TestGfxDevice::CreateRenderColorSurface(texture, width, height, samples, depth, dimension, format, flags);
    }
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height, int32_t samples, int32_t depth, int32_t dimension,
        int32_t depthFormat, uint32_t flags) override
    {
        made.push_back({ texture, samples, depthFormat, flags, false });
        return TestGfxDevice::CreateRenderDepthSurface(texture, width, height, samples, depth, dimension, depthFormat, flags);
    }
    // Checks the upper limit alone; zero or negative sizes pass here and have to be caught by the
    // caller.
    bool IsRenderTargetSizeValid(int32_t width, int32_t height) override { return width <= maxSize && height <= maxSize; }
    void BindRenderTargets(const RenderTargetSetup& setup) override
    {
        setups.push_back(setup);
        // Kept apart from the history so that the getters below still answer after a test clears
        // setups.
        active = setup;
    }
    // An index at or past the colour count gives null, as does any index from 0 up before the
    // first setup, when the count is 0.
    RenderSurfaceBase* GetActiveRenderColorSurface(int32_t index) override { return index < active.colorCount ? active.color[index] : nullptr; }
    RenderSurfaceBase* GetActiveRenderDepthSurface() override { return active.depth; }
    int32_t GetActiveRenderTargetCount() override { return active.colorCount; }
    void SetViewport(const RectInt& rect) override { viewports.push_back(rect); }
    void SetProjectionFlipY(bool flip) override { flips.push_back(flip); }
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override { resolves.push_back({ source, destination }); }
    void DiscardContents(RenderSurfaceBase* surface) override { discarded.push_back(surface); }
    void CopyTargetToSurface(const RectInt& source, RenderSurfaceBase* destination, int32_t, int32_t) override { copies.push_back({ source, destination }); }
    void ApplySamplerSettings(TextureID texture, const GfxSamplerSettings& settings) override { samplers.push_back({ texture, settings }); }
    int32_t GetDefaultRenderTextureFormat() override { return 0; }
    int32_t GetDefaultHDRRenderTextureFormat() override { return 2; }

    // Separate from the caps' maxRenderTextureSize: a test can lower one and leave the other at
    // 4096.
    int32_t maxSize = 4096;
    bool failColor = false;
    // Fails the multisampled colour surface alone: its resolved surface is made.
    bool failMultisampledColor = false;
    RenderTargetSetup active = {};
    std::vector<Made> made;
    std::vector<RenderTargetSetup> setups;
    std::vector<RectInt> viewports;
    std::vector<bool> flips;
    std::vector<Resolve> resolves;
    std::vector<RenderSurfaceBase*> discarded;
    std::vector<std::pair<TextureID, GfxSamplerSettings>> samplers;
    std::vector<TargetCopy> copies;
};

// Caps under which every render texture kind, format and sample count of
// 1, 2 or 4 can be made, up to 4096 pixels a side.
inline void AllowEveryRenderTexture(ScopedGraphicsCaps& caps)
{
    caps->maxRenderTextureSize = 4096;
    caps->npotRenderTextureSupport = 2;
    caps->hasRenderToCubemap = caps->hasRenderTo3D = caps->has3DTextures = caps->has2DArrayTextures = true;
    caps->hasMsaaRenderTargets = caps->hasMipMappedRenderTextures = caps->hasSampledDepthSurfaces = true;
    for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
    {
        caps->supportsRenderTextureFormat[format] = 1;
        // Bit n stands for n samples: 0x16 is binary 10110, with bits 1, 2 and 4 set. A request
        // for 8 finds no bit.
        caps->renderTextureSampleCounts[format] = caps->renderTextureSampleCountsSRGB[format] = 0x16;
    }
    for (uint32_t& counts : caps->depthSampleCounts)
        counts = 0x16;
}

class RenderTextureTest : public testing::Test
{
protected:
    RenderTextureTest()
    {
        AllowEveryRenderTexture(caps);
        Texture::TextureIdMap::Initialize();
    }
    ~RenderTextureTest() override
    {
        // Runs before the members are destroyed, so the device is still current and the caps still
        // apply. A test must not destroy a texture from Make itself, or it would be destroyed
        // twice.
        for (RenderTexture* texture : m_Made)
            DestroySingleObject(texture);
    }

    // A loaded-and-awake texture of the size, in the global list.
    RenderTexture* Make(int32_t width = 256, int32_t height = 256)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        // Comes after the size is set, because awake adjusts the values it finds. A test that
        // changes wrap mode, format or dimension later has to call it again to get them adjusted.
        texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Made.push_back(texture);
        return texture;
    }

    // Declared before the device, so it is built first and outlives it.
    ScopedGraphicsCaps caps;
    RenderTargetRecordingDevice device;

private:
    std::vector<RenderTexture*> m_Made;
};
