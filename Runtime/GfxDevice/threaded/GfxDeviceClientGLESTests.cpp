#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/InstancedQuadSceneTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
// The 64 x 64 pixels of the framebuffer the back end has bound.
std::vector<uint8_t> ReadBound(GfxDeviceGLES& backend)
{
    const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(backend).GetBoundFramebuffer().name);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    std::vector<uint8_t> pixels(64 * 64 * 4, 0x11);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Three instanced quads cleared and drawn into a render texture, then into
// the back buffer, through device; backend is the device that owns the GL
// context. With handOver, what the test does on the back end itself (making
// and binding the program, reading pixels) runs while device lends it the
// context. Returns both images.
std::vector<std::vector<uint8_t> > DrawFirstPixelScene(GfxDevice& device, GfxDeviceGLES& backend, bool handOver = false)
{
    auto onBackend = [&](auto step) {
        if (handOver)
            device.AcquireApiContext();
        step();
        if (handOver)
            device.ReleaseApiContext();
    };
    const GfxBufferDesc vertexDesc{ sizeof(kPositions), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 8 };
    const GfxBufferDesc indexDesc{ sizeof(kIndices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 };
    GfxBuffer* vertices = device.CreateBuffer(vertexDesc, kPositions, 0);
    GfxBuffer* indices = device.CreateBuffer(indexDesc, kIndices, 0);
    VertexChannelLayout layout;
    memset(&layout, 0, sizeof(layout));
    layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 2 };
    VertexDeclaration* declaration = device.GetVertexDeclaration(layout);
    const std::string text = kInstancedProgram;
    GpuProgramCreationRecord record;
    GpuProgram* program = nullptr;
    onBackend([&] { program = CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record); });
    EXPECT_TRUE(program != nullptr && program->IsSupported());
    const GfxRasterState noCulling{ 0, 0, 0.0f };
    device.SetRasterState(device.CreateRasterState(noCulling));
    // Programs reach the back end prepared, as a pass hands them over.
    auto bindProgram = [&] {
        PreparedProgramStages stages;
        stages.programs[kShaderStageVertex] = program;
        stages.values[kShaderStageVertex] = reinterpret_cast<const uint8_t*>(kPackedValuesWithoutEntries);
        onBackend([&] { backend.BindPreparedPrograms(stages); });
        device.UpdateConstantBuffer(Varnith::MakeFastPropertyName("TarvoDrawCallInfo"), sizeof(kDrawCallInfo), kDrawCallInfo);
    };
    auto drawQuads = [&] {
        const VertexStreamSource stream{ vertices, 8 };
        const DrawBuffersRange range{ kPrimitiveTriangles, 0, 6, 4, 0, 4, 3 };
        device.DrawIndexedStreams(indices, &stream, 1, &range, 1, declaration, static_cast<uint32_t>(record.vertexChannels));
    };
    std::vector<std::vector<uint8_t> > images;
    RenderSurfaceBase* target = device.CreateRenderColorSurface(device.CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, target, nullptr);
    SetRenderTargets(device, setup);
    bindProgram();
    device.Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
    drawQuads();
    onBackend([&] { images.push_back(ReadBound(backend)); });
    device.BeginFrame();
    device.SetViewport(RectInt{ 0, 0, 64, 64 });
    bindProgram();
    drawQuads();
    onBackend([&] { images.push_back(ReadBound(backend)); });
    device.EndFrame();
    device.DestroyRenderSurface(target);
    device.DestroyGpuProgram(program);
    device.DeleteBuffer(vertices);
    device.DeleteBuffer(indices);
    return images;
}

class GfxDeviceClientGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestContextBridge::Install();
        TextureIdMap::Initialize();
    }
    void DestroyDevice()
    {
        void* memory = dynamic_cast<void*>(device);
        device->~GfxDevice();
        FreeWithLabel(memory, kMemGfxDevice);
        device = nullptr;
    }
    void TearDown() override
    {
        if (device != nullptr)
            DestroyDevice();
        DestroyBackendGfxDevice();
        SetContextBridgeGLES(nullptr);
        GetGraphicsCaps() = GraphicsCaps();
        SetGfxThreadingState(0);
    }
    // The first-pixel scene drawn by the direct device, which is then
    // destroyed, leaving a fresh context bridge, caps and texture IDs for the
    // client under test.
    void DrawTheDirectSceneAndStartAfresh(std::vector<std::vector<uint8_t> >& expected)
    {
        TestContextBridge::Get().api = 5;
        device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxClientDirect);
        GfxDeviceGLES* direct = dynamic_cast<GfxDeviceGLES*>(device);
        ASSERT_NE(nullptr, direct);
        expected = DrawFirstPixelScene(*device, *direct);
        DestroyDevice();
        GetGraphicsCaps() = GraphicsCaps();
        TestContextBridge::Install();
        TestContextBridge::Get().api = 5;
        TextureIdMap::Initialize();
    }
    GfxDevice* device = nullptr;
};

TEST_F(GfxDeviceClientGLESTest, DirectFlagReturnsTheBackEndItself)
{
    ConsoleCapture console;
    device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxClientDirect);
    ASSERT_NE(nullptr, dynamic_cast<GfxDeviceGLES*>(device));
    EXPECT_EQ(0, GetGfxThreadingState());
    EXPECT_EQ(std::string::npos, console.Text().find("creating device client"));
}

TEST_F(GfxDeviceClientGLESTest, ANonThreadedClientForwardsToTheBackEnd)
{
    ConsoleCapture console;
    device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, 0);
    GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(device);
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(2, GetGfxThreadingState());
    EXPECT_FALSE(client->IsSerializing());
    GfxDevice* backend = client->GetRealDevice();
    ASSERT_NE(nullptr, dynamic_cast<GfxDeviceGLES*>(backend));
    EXPECT_EQ(backend, GetBackendGfxDeviceUnchecked());
    EXPECT_EQ(kGfxRendererOpenGLES3x, client->GetRenderer());
    EXPECT_EQ(backend->GetBackBufferColorSurface(), client->UnwrapProxySurface(client->GetBackBufferColorSurface()));
    EXPECT_TRUE(client->GetBackBufferColorSurface()->backBuffer);

    // Null records bind the back end's back buffer.
    RenderTargetSetup setup = {};
    setup.color[0] = client->GetBackBufferColorSurface();
    setup.depth = client->GetBackBufferDepthSurface();
    setup.colorCount = 1;
    client->BindRenderTargets(setup);
    EXPECT_EQ(backend->GetBackBufferColorSurface(), backend->GetActiveRenderColorSurface(0));
    // State setters reach the back end at once.
    client->SetViewport(RectInt{ 1, 2, 30, 40 });
    EXPECT_EQ(30, backend->GetViewport().width);
    client->SetScissorRect(RectInt{ 0, 0, 8, 8 });
    EXPECT_TRUE(backend->IsScissorEnabled());
    client->DisableScissor();
    EXPECT_FALSE(backend->IsScissorEnabled());

    // A forwarded draw resolves the client's declaration proxy through the
    // back end once and keeps the answer in the proxy.
    VertexChannelLayout layout = {};
    layout.channels[0] = { 0, 0, 0, 3 };
    ThreadedVertexDeclaration* proxy = static_cast<ThreadedVertexDeclaration*>(client->GetVertexDeclaration(layout));
    ASSERT_NE(nullptr, proxy);
    EXPECT_EQ(nullptr, proxy->realDeclaration);
    client->DrawIndexedStreams(nullptr, nullptr, 0, nullptr, 0, proxy, 1);
    VertexDeclaration* resolved = proxy->realDeclaration;
    EXPECT_NE(nullptr, resolved);
    EXPECT_EQ(backend->GetVertexDeclaration(layout), resolved);
    client->DrawIndexedStreams(nullptr, nullptr, 0, nullptr, 0, proxy, 1);
    EXPECT_EQ(resolved, proxy->realDeclaration);
}

TEST_F(GfxDeviceClientGLESTest, TheFirstPixelSceneThroughTheClientGivesTheDirectDevicesBytes)
{
    ConsoleCapture console;
    std::vector<std::vector<uint8_t> > expected;
    ASSERT_NO_FATAL_FAILURE(DrawTheDirectSceneAndStartAfresh(expected));
    device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, 0);
    GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(device);
    ASSERT_NE(nullptr, client);
    GfxDeviceGLES* backend = dynamic_cast<GfxDeviceGLES*>(client->GetRealDevice());
    ASSERT_NE(nullptr, backend);
    const std::vector<std::vector<uint8_t> > drawn = DrawFirstPixelScene(*client, *backend);
    ASSERT_EQ(2u, drawn.size());
    // The scene is not blank: the red quad's corner pixel.
    EXPECT_EQ(255, expected[0][0]);
    EXPECT_TRUE(expected[0] == drawn[0]) << "render texture";
    EXPECT_TRUE(expected[1] == drawn[1]) << "back buffer";
}

// Whether the calling thread has a GL context current, noted by a plug-in
// callback that the render thread runs.
std::atomic<int> s_RenderThreadContextCurrent{ -1 };
void NoteRenderThreadContext(int32_t)
{
    s_RenderThreadContextCurrent.store(HostGLContext::GetCurrent() != nullptr ? 1 : 0);
}

TEST_F(GfxDeviceClientGLESTest, AThreadedClientDrawsTheDirectDevicesBytesOnTheRenderThread)
{
    ConsoleCapture console;
    std::vector<std::vector<uint8_t> > expected;
    ASSERT_NO_FATAL_FAILURE(DrawTheDirectSceneAndStartAfresh(expected));
    FinishWithin(60.0, "the threaded first-pixel scene", [&] {
        device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxClientThreaded);
        GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(device);
        ASSERT_NE(nullptr, client);
        ASSERT_TRUE(client->GetWorker()->HasThread());
        EXPECT_EQ(1, GetGfxThreadingState());
        GfxDeviceGLES* backend = dynamic_cast<GfxDeviceGLES*>(client->GetRealDevice());
        ASSERT_NE(nullptr, backend);
        for (int frame = 0; frame < 3; ++frame)
        {
            const std::vector<std::vector<uint8_t> > drawn = DrawFirstPixelScene(*client, *backend, true);
            client->PresentFrame();
            client->FinishRendering();
            ASSERT_EQ(2u, drawn.size());
            EXPECT_TRUE(expected[0] == drawn[0]) << "render texture, frame " << frame;
            EXPECT_TRUE(expected[1] == drawn[1]) << "back buffer, frame " << frame;
        }
        // Between hand-overs the context is the render thread's.
        EXPECT_EQ(nullptr, HostGLContext::GetCurrent());
        s_RenderThreadContextCurrent.store(-1);
        client->RunPluginCallback(&NoteRenderThreadContext, 0);
        client->FinishRendering();
        EXPECT_EQ(1, s_RenderThreadContextCurrent.load());
        DestroyDevice();
    });
}
}
