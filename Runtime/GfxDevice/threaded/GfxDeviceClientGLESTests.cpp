#include <gtest/gtest.h>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
class GfxDeviceClientGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestContextBridge::Install();
        TextureIdMap::Initialize();
    }
    void TearDown() override
    {
        if (device != nullptr)
        {
            void* memory = dynamic_cast<void*>(device);
            device->~GfxDevice();
            FreeWithLabel(memory, kMemGfxDevice);
        }
        DestroyBackendGfxDevice();
        SetContextBridgeGLES(nullptr);
        GetGraphicsCaps() = GraphicsCaps();
        SetGfxThreadingState(0);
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
}
