#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/SharedVertexDeclarations.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
void DestroyDevice(GfxDevice* device)
{
    if (device == nullptr)
        return;
    void* memory = dynamic_cast<void*>(device);
    const MemoryLabel label = device->GetMemoryLabel();
    device->~GfxDevice();
    FreeWithLabel(memory, label);
}

// One decoded command of a client's live queue, with what the tests look at.
struct DecodedCommand
{
    int32_t id = 0;
    const void* pointer = nullptr;
    std::vector<uint8_t> data;
};

// Reads the live queue of a headless threaded client up to the command
// FinishRendering wrote (its last publish), on the calling thread.
std::vector<DecodedCommand> DecodeQueue(GfxDeviceClient& client)
{
    client.FinishRendering();
    std::vector<DecodedCommand> commands;
    GfxCommandReader reader(client.GetCurrentStream(), false);
    FinishWithin(10.0, "decoding the queue", [&] {
        for (;;)
        {
            DecodedCommand command;
            command.id = reader.ReadCommand();
            switch (command.id)
            {
                case kGfxCommandSetProjectionFlipY: reader.ReadBool(); break;
                case kGfxCommandSetStereoRenderMode: reader.ReadInt(); break;
                case kGfxCommandClear: reader.ReadRecord<GfxClearRecord>(); break;
                case kGfxCommandBindRenderTargets: reader.ReadRecord<RenderTargetSetup>(); break;
                case kGfxCommandSetViewMatrix:
                case kGfxCommandSetProjectionMatrix: reader.ReadRecord<GfxMatrixRecord>(); break;
                case kGfxCommandUpdateViewProjectionMatrix:
                case kGfxCommandDisableScissor: break;
                case kGfxCommandSetScissorRect:
                case kGfxCommandSetViewport: reader.ReadRecord<RectInt>(); break;
                case kGfxCommandCreateBuffer:
                {
                    const ThreadedBuffer* proxy = static_cast<const ThreadedBuffer*>(reader.ReadPointer());
                    command.pointer = proxy;
                    const bool hasData = reader.ReadBool();
                    const int32_t mode = reader.ReadInt();
                    if (hasData)
                    {
                        command.data.resize(proxy->desc.size);
                        reader.ReadBufferData(command.data.data(), command.data.size(), (mode & 1) != 0);
                    }
                    break;
                }
                case kGfxCommandEndBufferWrite:
                {
                    const GfxEndBufferWriteRecord record = reader.ReadRecord<GfxEndBufferWriteRecord>();
                    command.pointer = record.buffer;
                    command.data.resize(record.bytesWritten);
                    reader.ReadBufferData(command.data.data(), command.data.size(), false);
                    break;
                }
                case kGfxCommandDeleteBuffer: command.pointer = reader.ReadPointer(); break;
                case kGfxCommandFinishRendering: reader.ReleaseReads(); return;
                default: ADD_FAILURE() << "the decoder does not know command " << command.id; return;
            }
            reader.ReleaseReads();
            commands.push_back(command);
        }
    });
    return commands;
}

std::vector<int32_t> Ids(const std::vector<DecodedCommand>& commands)
{
    std::vector<int32_t> ids;
    for (const DecodedCommand& command : commands)
        ids.push_back(command.id);
    return ids;
}

class HeadlessClientTest : public testing::Test
{
protected:
    void SetUp() override
    {
        client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxClientHeadless | kGfxClientThreaded));
        ASSERT_NE(nullptr, client);
    }
    void TearDown() override
    {
        DestroyDevice(client);
        SetGfxThreadingState(0);
    }
    GfxDeviceClient* client = nullptr;
};

TEST(GfxDeviceClientCreation, ConfigurationsAndRefusals)
{
    {
        ConsoleCapture console;
        GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxClientHeadless);
        ASSERT_NE(nullptr, device);
        EXPECT_NE(std::string::npos, console.Text().find("GfxDevice: creating device client; threaded=0\n"));
        EXPECT_EQ(2, GetGfxThreadingState());
        EXPECT_EQ(kGfxRendererNull, device->GetRenderer());
        EXPECT_EQ(1, device->GetFramesInFlight());
        EXPECT_EQ(0u, device->GetDeviceCacheKey());
        EXPECT_TRUE(device->IsDeviceUsable());
        EXPECT_EQ(0, device->GetBackendFeatureLevel());
        EXPECT_EQ(48u, device->GetSurfaceRecordSize(true));
        DestroyDevice(device);
    }
    {
        GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxClientHeadless | kGfxClientThreaded);
        ASSERT_NE(nullptr, device);
        EXPECT_EQ(1, GetGfxThreadingState());
        EXPECT_TRUE(static_cast<GfxDeviceClient*>(device)->IsSerializing());
        DestroyDevice(device);
    }
    const uint64_t before = GetMemoryManager().GetTotalAllocatedMemory();
    {
        // No back end for renderer 99: nothing of the client survives.
        ConsoleCapture console;
        EXPECT_EQ(nullptr, CreateClientGfxDevice(99, 0));
        EXPECT_EQ(0, GetGfxThreadingState());
        EXPECT_EQ(nullptr, GetBackendGfxDeviceUnchecked());
    }
    EXPECT_EQ(before, GetMemoryManager().GetTotalAllocatedMemory());
    {
        // A back end asked for without the worker that would make it.
        LogCapture log;
        ConsoleCapture console;
        EXPECT_EQ(nullptr, CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxClientNoWorker));
        EXPECT_TRUE(log.ExpectMessage("GfxDevice: flags 0x20 ask for a back end without the worker that makes it", kLogTypeError));
        EXPECT_EQ(0, GetGfxThreadingState());
    }
    EXPECT_EQ(nullptr, CreateClientGfxDevice(99, kGfxClientDirect));
}

TEST(GfxDeviceClientCreation, ClientsShareOneVertexDeclarationCache)
{
    ConsoleCapture console;
    const int32_t before = GetSharedVertexDeclarationReferences();
    GfxDevice* first = CreateClientGfxDevice(kGfxRendererNull, kGfxClientHeadless);
    GfxDevice* second = CreateClientGfxDevice(kGfxRendererNull, kGfxClientHeadless);
    EXPECT_EQ(before + 2, GetSharedVertexDeclarationReferences());
    VertexChannelLayout layout = {};
    layout.channels[0] = { 0, 0, 0, 3 };
    EXPECT_EQ(first->GetVertexDeclaration(layout), second->GetVertexDeclaration(layout));
    DestroyDevice(first);
    EXPECT_EQ(before + 1, GetSharedVertexDeclarationReferences());
    DestroyDevice(second);
    EXPECT_EQ(before, GetSharedVertexDeclarationReferences());
    SetGfxThreadingState(0);
}

TEST_F(HeadlessClientTest, UnchangedFlipAndStereoModeAreRecordedOnce)
{
    client->SetProjectionFlipY(true);
    client->SetProjectionFlipY(true);
    client->SetStereoRenderMode(2);
    client->SetStereoRenderMode(2);
    const std::vector<int32_t> expected = { kGfxCommandSetProjectionFlipY, kGfxCommandSetStereoRenderMode };
    EXPECT_EQ(expected, Ids(DecodeQueue(*client)));
}

TEST_F(HeadlessClientTest, BufferWritesRecordWhatWasWrittenAndRefuseMoreThanTheBlock)
{
    const GfxBufferDesc desc = { 64, kGfxBufferTargetVertex, kGfxBufferModeDynamic, 16 };
    GfxBuffer* buffer = client->CreateBuffer(desc, nullptr, 0);
    ASSERT_NE(nullptr, buffer);
    // Nothing written: no command.
    ASSERT_NE(nullptr, client->BeginBufferWrite(buffer, 0, 0));
    client->EndBufferWrite(buffer, 0);
    // Written: the first bytes of the block, copied.
    uint8_t* block = static_cast<uint8_t*>(client->BeginBufferWrite(buffer, 8, 16));
    ASSERT_NE(nullptr, block);
    for (int i = 0; i < 16; ++i)
        block[i] = (uint8_t)(i + 1);
    client->EndBufferWrite(buffer, 5);
    {
        // More than the block holds: refused, the block still freed.
        LogCapture log;
        ASSERT_NE(nullptr, client->BeginBufferWrite(buffer, 0, 16));
        client->EndBufferWrite(buffer, 17);
        EXPECT_TRUE(log.ExpectMessage("Illegal offset/size in BeginBufferWrite()", kLogTypeError));
        EXPECT_EQ(nullptr, static_cast<ThreadedBuffer*>(buffer)->writeBlock);
    }
    client->DeleteBuffer(buffer);
    const std::vector<DecodedCommand> commands = DecodeQueue(*client);
    const std::vector<int32_t> expected = { kGfxCommandCreateBuffer, kGfxCommandEndBufferWrite, kGfxCommandDeleteBuffer };
    ASSERT_EQ(expected, Ids(commands));
    EXPECT_EQ((std::vector<uint8_t>{ 1, 2, 3, 4, 5 }), commands[1].data);
    // The proxy outlives its delete command: the worker frees it.
    EXPECT_EQ(buffer, commands[2].pointer);
    EXPECT_EQ(64u, static_cast<ThreadedBuffer*>(buffer)->desc.size);
    DeleteWithLabel(static_cast<ThreadedBuffer*>(buffer), kMemGfxThread);
}

TEST_F(HeadlessClientTest, PendingResolveStatesChangeOnlyWhileStatisticsAreCollected)
{
    RenderSurfaceBase* color = client->AllocateSurfaceRecord(true);
    RenderSurfaceBase* depth = client->AllocateSurfaceRecord(false);
    RenderSurfaceBase* other = client->AllocateSurfaceRecord(true);
    color->width = depth->width = other->width = 32;
    color->height = depth->height = other->height = 32;
    auto state = [](RenderSurfaceBase* record) { return static_cast<ClientSurfaceRecord*>(record)->pendingResolve; };
    RenderTargetSetup setup = {};
    setup.color[0] = color;
    setup.depth = depth;
    setup.colorCount = 1;
    client->BindRenderTargets(setup);
    for (bool collecting : { false, true })
    {
        client->GetFrameStats().collecting = collecting;
        client->ClearPendingResolveOnActiveTargets();
        client->Clear(kGfxClearColor, ColorRGBAf(), 1.0f, 0);
        EXPECT_EQ(collecting ? 1 : 0, state(color)) << collecting;
        EXPECT_EQ(0, state(depth));
        client->PrepareDrawState();
        EXPECT_EQ(collecting ? 2 : 0, state(color));
        EXPECT_EQ(collecting ? 2 : 0, state(depth));
        setup.color[0] = other;
        client->BindRenderTargets(setup);
        EXPECT_EQ(collecting ? 3 : 0, state(color)) << "bound away after being rendered into";
        EXPECT_EQ(0, state(other));
        setup.color[0] = color;
        client->BindRenderTargets(setup);
    }
    client->GetFrameStats().collecting = false;
    // The records stay with the client until their free commands would run.
    for (RenderSurfaceBase* record : { color, depth, other })
        FreeWithLabel(record, kMemGfxThread);
    setup = {};
    setup.colorCount = 0;
    client->BindRenderTargets(setup);
}

TEST_F(HeadlessClientTest, GettersAnswerFromTheClient)
{
    EXPECT_EQ(-1, client->GetScissorState());
    client->SetScissorRect(RectInt{ 1, 2, 3, 4 });
    EXPECT_EQ(1, client->GetScissorState());
    EXPECT_TRUE(client->IsScissorEnabled());
    EXPECT_EQ(3, client->GetScissorRect().width);
    client->DisableScissor();
    EXPECT_EQ(0, client->GetScissorState());
    client->SetViewport(RectInt{ 0, 0, 20, 10 });
    EXPECT_EQ(10, client->GetViewport().height);

    // A record without a size of its own answers with its back-end surface's.
    RenderSurfaceBase backend = {};
    backend.width = 40;
    backend.height = 30;
    ClientSurfaceRecord* record = static_cast<ClientSurfaceRecord*>(client->AllocateSurfaceRecord(true));
    record->backendSurface = &backend;
    RenderTargetSetup setup = {};
    setup.color[0] = record;
    setup.colorCount = 1;
    client->BindRenderTargets(setup);
    EXPECT_EQ(40, client->GetCurrentTargetWidth());
    record->width = 16;
    EXPECT_EQ(16, client->GetCurrentTargetWidth());
    EXPECT_EQ(30, client->GetCurrentTargetHeight());
    EXPECT_FALSE(client->IsCurrentTargetBackBuffer());
    setup.color[0] = client->GetBackBufferColorSurface();
    client->BindRenderTargets(setup);
    EXPECT_TRUE(client->IsCurrentTargetBackBuffer());
    FreeWithLabel(record, kMemGfxThread);
}

TEST_F(HeadlessClientTest, TheClientsViewProjectionIsTheDrawnOne)
{
    // The back end computes API projection times view on replay; a client
    // multiplying the other way round would disagree whenever the two do
    // not commute.
    Matrix4x4f view;
    view.SetIdentity();
    view.Get(0, 3) = 5.0f;
    view.Get(1, 0) = 0.5f;
    Matrix4x4f projection;
    projection.SetIdentity();
    projection.Get(0, 0) = 2.0f;
    projection.Get(3, 2) = -1.0f;
    projection.Get(3, 3) = 0.0f;
    TestGfxDevice direct;
    for (GfxDevice* device : { static_cast<GfxDevice*>(client), static_cast<GfxDevice*>(&direct) })
    {
        device->SetProjectionMatrix(projection);
        device->SetViewMatrix(view);
        device->UpdateViewProjectionMatrix();
    }
    const Matrix4x4f& fromClient = client->GetBuiltinParamValues().GetMatrix(kBuiltinMatrixViewProjection);
    const Matrix4x4f& fromDirect = direct.GetBuiltinParamValues().GetMatrix(kBuiltinMatrixViewProjection);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(fromDirect.Get(row, column), fromClient.Get(row, column)) << row << "," << column;
    const std::vector<int32_t> expected = { kGfxCommandSetProjectionMatrix, kGfxCommandSetViewMatrix, kGfxCommandUpdateViewProjectionMatrix };
    EXPECT_EQ(expected, Ids(DecodeQueue(*client)));
}
}
