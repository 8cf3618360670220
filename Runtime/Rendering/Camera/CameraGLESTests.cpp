// A camera rendering into a temporary texture on the OpenGL ES device over a
// headless context: its target, viewport and clear colour reach real pixels,
// and so do a command buffer's target change and clear.
#include <cstdlib>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferEventTable.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Rendering/RenderLoops/CameraEvents.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPngTestSupport.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// SetUp installs the device, then the screen, then the camera module; TearDown takes them away in
// the reverse order. The tests share the device and may leave a GameObject for TearDown to
// destroy.
class CameraOnGLES : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        // The assertion returns from SetUp when no device could be made, so a null device is not
        // installed.
        ASSERT_NE(nullptr, CreateDevice(5));
        SetGfxDevice(device);
        SetScreenManager(&m_Screen);
        CameraModuleInitialize();
    }
    void TearDown() override
    {
        // Any texture still active is unbound before the pool's Cleanup below, so the active
        // target does not outlive its texture.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        // The command buffer test makes no camera and leaves this null.
        if (m_GameObject != nullptr)
            DestroyObjectImmediate(m_GameObject);
        GetRenderManager().SetCurrentCamera(nullptr, nullptr);
        GetRenderBufferManager()->Cleanup();
        CameraModuleCleanup();
        SetScreenManager(nullptr);
        SetGfxDevice(nullptr);
        // The base class goes last because the steps above still need the device.
        GfxDeviceGLESTest::TearDown();
    }

    // The camera's clear into a 64 x 64 linear temporary target, read back
    // as bytes.
    std::vector<uint8_t> ClearIntoTexture(const ColorRGBAf& background)
    {
        m_GameObject = CreateGameObject("Camera", { "Transform", "Camera" });
        Camera& camera = *static_cast<Camera*>(m_GameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
        // The linear target lets the bytes be compared as stored, with no sRGB encoding on write.
        RenderTexture* target = GetRenderBufferManager()->GetTempBuffer(64, 64, 2, RenderTexture::kFormatDefault, 0, kTempBufferReadWriteLinear, 0, 1);
        // An EXPECT is used because gtest's ASSERT macros contain a plain return and do not
        // compile in a function that returns a value.
        EXPECT_NE(nullptr, target);
        camera.SetTargetTexture(target);
        camera.SetClearFlags(kCameraClearSolidColor);
        camera.SetBackgroundColor(background);
        GetRenderManager().SetCurrentCamera(&camera, nullptr);
        // The viewport call precedes the clear, in the order of a render; the read-back below then
        // takes its pixels from the target these calls left active.
        camera.SetViewportForRender();
        camera.Clear(false);
        std::vector<uint8_t> pixels(64 * 64 * 4);
        // A row is 64 * 4 = 256 bytes, four per pixel, so the whole image fills the 16384 bytes of
        // the vector.
        ImageReference image(64, 64, 64 * 4, kTexFormatRGBA32, pixels.data());
        EXPECT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, 64, 64 }, image, 0, 0));
        // The texture is unbound from the device and detached from the camera before it returns to
        // the pool, so neither still refers to it.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        camera.SetTargetTexture(nullptr);
        GetRenderBufferManager()->ReleaseTempBuffer(target);
        return pixels;
    }

    // Channels are compared in the order red, green, blue, alpha. A difference of one is allowed
    // for rounding: 0.25 * 255 is 63.75, which may be stored as 63 or 64. The first mismatch ends
    // the check, which avoids thousands of equal messages.
    static void ExpectEveryPixel(const std::vector<uint8_t>& pixels, const int expected[4])
    {
        for (size_t pixel = 0; pixel < pixels.size(); pixel += 4)
        {
            for (int channel = 0; channel < 4; ++channel)
                ASSERT_LE(std::abs(int(pixels[pixel + channel]) - expected[channel]), 1) << "pixel " << pixel / 4 << " channel " << channel;
        }
    }

    TarvoFixedScreen m_Screen;
    // Destroyed by TearDown. ClearIntoTexture overwrites it, so a test can call that helper once.
    GameObject* m_GameObject = nullptr;
};
}

TEST_F(CameraOnGLES, CameraClearFillsTheTargetWithTheBackground)
{
    // 0.25, 0.5, 0.75 and 1 times 255 give 63.75, 127.5, 191.25 and 255, rounded. The background
    // reaches the target unconverted.
    const int gamma[4] = { 64, 128, 191, 255 };
    ExpectEveryPixel(ClearIntoTexture(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f)), gamma);
}

TEST_F(CameraOnGLES, CameraClearInLinearSpaceWritesTheLinearBackground)
{
    // The linear colour space lasts until the end of the test body and so covers the camera's
    // clear.
    ScopedActiveColorSpace linear(kLinearColorSpace);
    // 0.5 in gamma is 0.214 linear: 55 of 255; alpha stays 0.6 → 153.
    const int converted[4] = { 55, 55, 55, 153 };
    ExpectEveryPixel(ClearIntoTexture(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.6f)), converted);
}

// Here the test drives the device itself with the values the camera reports, so the camera's
// target, viewport rectangle and background are checked apart from Camera::Clear.
TEST_F(CameraOnGLES, TheBackgroundColourFillsTheTemporaryTarget)
{
    m_GameObject = CreateGameObject("Camera", { "Transform", "Camera" });
    Camera& camera = *static_cast<Camera*>(m_GameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
    RenderTexture* target = GetRenderBufferManager()->GetTempBuffer(64, 64, 0, RenderTexture::kFormatDefault, 0, kTempBufferReadWriteLinear, 0, 1);
    ASSERT_NE(nullptr, target);
    camera.SetTargetTexture(target);
    camera.SetBackgroundColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    GetRenderManager().SetCurrentCamera(&camera, nullptr);

    ASSERT_TRUE(RenderTexture::SetActive(camera.GetTargetTexture(), 0, -1, 0, 0));
    EXPECT_EQ(target, RenderTexture::GetActive(0));
    // With a target texture set, the rectangle has to follow the texture's 64 x 64 and not the
    // screen.
    const RectInt viewport = camera.GetScreenViewportRectInt();
    EXPECT_EQ(64, viewport.width);
    EXPECT_EQ(64, viewport.height);
    device->SetViewport(viewport);
    device->Clear(kGfxClearColor | kGfxClearDepth, camera.GetBackgroundColor(), 1.0f, 0);

    std::vector<uint8_t> pixels(64 * 64 * 4);
    ImageReference image(64, 64, 64 * 4, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, 64, 64 }, image, 0, 0));
    const int expected[4] = { 64, 128, 191, 255 };
    for (size_t pixel = 0; pixel < pixels.size(); pixel += 4)
    {
        for (int channel = 0; channel < 4; ++channel)
            ASSERT_LE(std::abs(int(pixels[pixel + channel]) - expected[channel]), 1) << "pixel " << pixel / 4 << " channel " << channel;
    }
    GetRenderBufferManager()->ReleaseTempBuffer(target);
}

// The saved target (the back buffer) comes back after the buffer.
TEST_F(CameraOnGLES, ClearReachesTheTargetTheBufferSet)
{
    RenderTexture* target = GetRenderBufferManager()->GetTempBuffer(64, 64, 0, RenderTexture::kFormatDefault, 0, kTempBufferReadWriteLinear, 0, 1);
    ASSERT_NE(nullptr, target);
    ASSERT_TRUE(RenderTexture::SetActive(target, 0, -1, 0, 0));
    device->SetViewport(RectInt{ 0, 0, 64, 64 });
    // The texture starts out green, so red pixels at the end can only come from the command
    // buffer.
    device->Clear(kGfxClearColor, ColorRGBAf(0, 1, 0, 1), 1.0f, 0);
    // The back buffer is made active before the buffer runs. The texture can then be reached only
    // through the recorded target change, and there is a different target to restore.
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);

    RenderingCommandBuffer* buffer = new RenderingCommandBuffer(kMemRenderer);
    CommandBufferTestRecorder recorder(*buffer);
    // The sizes fit the words that follow: six words of 4 bytes plus 4 make 28, and the viewport's
    // four words plus 4 make 20.
    recorder.Words(kCommandSetRenderTarget, 28, { target->GetInstanceID(), 0, -1, 0, -1, 0 });
    recorder.Words(kCommandSetViewport, 20, { 0, 0, 64, 64 });
    // The colour's four floats fill bytes 4 to 19, so the clear flags follow at byte 20.
    recorder.Words(kCommandClearRenderTarget, 32, {}).PutFloats(4, { 1, 0, 0, 1 }).Put<int32_t>(20, kGfxClearColor);
    CommandBufferEventTable table(kCameraBufferEventCount);
    // The mask has all bits set, as does the one given to Execute, so the buffer is not filtered
    // out.
    table.AddBuffer(kCameraEventAfterCameraRender, buffer, 0xFFFFFFFFu);
    // The test gives up its own reference here; the table's reference has to keep the buffer alive
    // until Execute.
    buffer->Release();
    ShaderPassContext context;
    RenderNodeQueue queue(kMemRenderer);
    table.Execute(kCameraEventAfterCameraRender, 0xFFFFFFFFu, context, &queue);
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0)); // the back buffer again

    // Execute left the back buffer active, and the read takes the active target, so the texture is
    // bound again.
    ASSERT_TRUE(RenderTexture::SetActive(target, 0, -1, 0, 0));
    std::vector<uint8_t> pixels(64 * 64 * 4);
    ImageReference image(64, 64, 64 * 4, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, 64, 64 }, image, 0, 0));
    // The image is written before the pixel checks, so it is there to look at when one of them
    // fails.
    EXPECT_TRUE(WriteTestPng(TestPngPath("CommandBufferClear"), pixels, 64, 64));
    for (size_t pixel = 0; pixel < pixels.size(); pixel += 4)
    {
        // The comparison is exact because 1.0 and 0.0 map to 255 and 0 without rounding. Green
        // must be 0, which shows that the first clear was replaced.
        ASSERT_EQ(255, pixels[pixel]) << "pixel " << pixel / 4;
        ASSERT_EQ(0, pixels[pixel + 1]) << "pixel " << pixel / 4;
    }
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
    GetRenderBufferManager()->ReleaseTempBuffer(target);
}

