// A command buffer drawing real pixels on the OpenGL ES device over a
// headless context: a target change, a viewport and a clear reach the
// texture, and the saved target (the back buffer) comes back after it.
#include <cstdlib>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/CommandBuffers/CommandBufferEventTable.h"
#include "Runtime/Camera/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPngTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/Renderer/RenderNodeQueue.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
class CommandBufferOnGLES : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        // The later steps use the device, so a failed creation ends the set-up here. The device
        // and screen manager are installed before the camera module starts.
        ASSERT_NE(nullptr, CreateDevice(5));
        SetGfxDevice(device);
        SetScreenManager(&m_Screen);
        CameraModuleInitialize();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. The active target is unbound before the buffer manager cleans
        // up its textures, and the device stays installed until the camera module has shut down.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        GetRenderBufferManager()->Cleanup();
        CameraModuleCleanup();
        SetScreenManager(nullptr);
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    TarvoFixedScreen m_Screen;
};

TEST_F(CommandBufferOnGLES, ClearReachesTheTargetTheBufferSet)
{
    RenderTexture* target = GetRenderBufferManager()->GetTempBuffer(64, 64, 0, RenderTexture::kFormatDefault, 0, kTempBufferReadWriteLinear, 0, 1);
    ASSERT_NE(nullptr, target);
    ASSERT_TRUE(RenderTexture::SetActive(target, 0, -1, 0, 0));
    device->SetViewport(RectInt{ 0, 0, 64, 64 });
    // Fills the target with green first. The final check wants red 255 and green 0, so it can pass
    // only if the command buffer's own clear arrived.
    device->Clear(kGfxClearColor, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);

    RenderingCommandBuffer* buffer = new RenderingCommandBuffer(kMemRenderer);
    CommandBufferTestRecorder recorder(*buffer);
    // The sizes count the kind word: 4 bytes plus six 4-byte values make 28, and 4 plus four
    // values make the viewport's 20.
    recorder.Words(kCommandSetRenderTarget, 28, { target->GetInstanceID(), 0, -1, 0, -1, 0 });
    recorder.Words(kCommandSetViewport, 20, { 0, 0, 64, 64 });
    // The colour's four floats fill bytes 4 to 19, so the clear flags follow at 20.
    recorder.Words(kCommandClearRenderTarget, 32, {}).PutFloats(4, { 1, 0, 0, 1 }).Put<int32_t>(20, kGfxClearColor);
    CommandBufferEventTable table(kCameraBufferEventCount);
    table.AddBuffer(kCameraBufferEventCount - 3, buffer, 0xFFFFFFFFu);
    // Drops the test's own reference before Execute runs; from here the buffer lives through the
    // table.
    buffer->Release();
    ShaderPassContext context;
    RenderNodeQueue queue(kMemRenderer);
    table.Execute(kCameraBufferEventCount - 3, 0xFFFFFFFFu, context, &queue);
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0)); // the back buffer again

    ASSERT_TRUE(RenderTexture::SetActive(target, 0, -1, 0, 0));
    std::vector<uint8_t> pixels(64 * 64 * 4);
    ImageReference image(64, 64, 64 * 4, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, 64, 64 }, image, 0, 0));
    // Written before the pixel checks, so the picture exists even when one of them stops the test.
    EXPECT_TRUE(WriteTestPng(TestPngPath("CommandBufferClear"), pixels, 64, 64));
    // Steps one RGBA32 pixel, 4 bytes, at a time. Byte 260 is reported as pixel 65, the second
    // pixel of the second row.
    for (size_t pixel = 0; pixel < pixels.size(); pixel += 4)
    {
        ASSERT_EQ(255, pixels[pixel]) << "pixel " << pixel / 4;
        ASSERT_EQ(0, pixels[pixel + 1]) << "pixel " << pixel / 4;
    }
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    GetRenderBufferManager()->ReleaseTempBuffer(target);
}
}
