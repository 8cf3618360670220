/*
 * Swaps real clears and scissor calls for records that tests read back, and ties them to a
 * fixture. Tests change caps, drive a camera and inspect device; the records grow until a test
 * empties them.
 */
#pragma once
// Test support for camera set-up: a current device that keeps its clears,
// scissor rectangles and the projection flip, and a camera fixture around it.
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"

class CameraSetupDevice : public RenderTargetRecordingDevice
{
public:
    struct ClearCall
    {
        uint32_t flags;
        ColorRGBAf color;
        float depth;
        int32_t stencil;
    };

    // Both base versions are called, so the recorder and GfxDevice receive the same flip.
    void SetProjectionFlipY(bool flip) override
    {
        RenderTargetRecordingDevice::SetProjectionFlipY(flip);
        GfxDevice::SetProjectionFlipY(flip);
    }
    void Clear(uint32_t flags, const ColorRGBAf& color, float depth, int32_t stencil) override { clears.push_back({ flags, color, depth, stencil }); }
    void SetScissorRect(const RectInt& rect) override
    {
        scissors.push_back(rect);
        scissorEnabled = true;
    }
    void DisableScissor() override { scissorEnabled = false; }
    // Before the first viewport is set, this is an empty rectangle.
    RectInt GetViewport() override { return viewports.empty() ? RectInt{ 0, 0, 0, 0 } : viewports.back(); }

    std::vector<ClearCall> clears;
    std::vector<RectInt> scissors;
    bool scissorEnabled = false;
};

class CameraSetupTest : public CameraTest
{
protected:
    CameraSetupTest() { caps->usesOpenGLClipSpace = true; }

    // Declared before the device, so the caps exist before it is built and outlive it.
    ScopedGraphicsCaps caps;
    CameraSetupDevice device;
};
