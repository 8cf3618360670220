// The first camera of a stack that renders into an intermediate texture and
// does not clear its colour starts from the screen under its viewport.
#include <gtest/gtest.h>
#include "Runtime/Rendering/Blit/BlitShaderTestSupport.h"
#include "Runtime/Rendering/Camera/Stacks/CameraStack.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"

namespace
{
RenderSurfaceBase* TarvoColorSurfaceOf(const RenderTexture* texture)
{
    return texture != nullptr ? texture->GetColorSurface() : nullptr;
}

// Keeps the intermediate texture the stack's cameras render into.
RenderTexture* s_TarvoStackIntermediate = nullptr;

void KeepTarvoStackIntermediate(Camera& camera, void*)
{
    s_TarvoStackIntermediate = camera.GetCurrentTargetTexture();
}
}

TEST_F(BlitTest, AFirstCameraThatKeepsTheColourStartsFromTheScreenUnderItsViewport)
{
    AddBlitShader("Hidden/BlitCopy");
    struct Case
    {
        const char* name;
        uint32_t firstClear;
        uint32_t secondClear;
        bool copied;
    };
    // Only the stack's first camera copies, and only when it clears depth
    // alone or nothing.
    const Case cases[] = {
        { "depth only", kCameraClearDepthOnly, 0, true },
        { "nothing", kCameraClearNothing, 0, true },
        { "solid colour", kCameraClearSolidColor, 0, false },
        { "depth only after a clearing camera", kCameraClearSolidColor, kCameraClearDepthOnly, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera& first = AddCamera(0.0f);
        first.SetForceIntoRT(true);
        first.SetClearFlags(c.firstClear);
        first.SetNormalizedViewportRect(Rectf(0.25f, 0.0f, 0.5f, 1.0f));
        first.AddRenderEventCallback(&KeepTarvoStackIntermediate, nullptr, 1);
        if (c.secondClear != 0)
        {
            Camera& second = AddCamera(1.0f);
            second.SetForceIntoRT(true);
            second.SetClearFlags(c.secondClear);
            second.SetNormalizedViewportRect(Rectf(0.25f, 0.0f, 0.5f, 1.0f));
        }
        device.copies.clear();
        device.quads.clear();
        s_TarvoStackIntermediate = nullptr;
        GetRenderManager().RenderCameras(0, nullptr);
        ASSERT_NE(nullptr, s_TarvoStackIntermediate);

        // The screen's pixels under the viewport go to a temporary of the
        // viewport's size, which is then drawn into the intermediate texture.
        size_t grabs = 0;
        for (const RenderTargetRecordingDevice::TargetCopy& copy : device.copies)
            grabs += copy.source.x == 284 && copy.source.y == 0 && copy.source.width == 568 && copy.source.height == 640;
        EXPECT_EQ(c.copied ? 1u : 0u, grabs);
        size_t drawnIn = 0;
        for (const BlitRecordingDevice::Quad& quad : device.quads)
            drawnIn += quad.target == TarvoColorSurfaceOf(s_TarvoStackIntermediate) && quad.mainTex != 0;
        EXPECT_EQ(c.copied ? 1u : 0u, drawnIn);
        for (Camera* camera : Camera::GetAllCameras())
            camera->SetEnabled(false);
        GetRenderManager().ApplyPendingCameraChanges();
    }
}
