/*
 * Checks a device client mostly by what it records: tests call a threaded client that has no back
 * end, then decode its command queue on the test's own thread and compare ids, pointers and
 * payload bytes. Because no worker replays those commands, the tests themselves release the
 * proxies, records and references that a worker would have released, and they do so after decoding
 * whatever still points at them. Other tests cover creation, state kept on the client and recovery
 * of a lost device. The threading state is global, so the fixtures reset it once their client is
 * destroyed.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/SharedVertexDeclarations.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/PassTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
void DestroyDevice(GfxDevice* device)
{
    if (device == nullptr)
        return;
    // The cast to void pointer yields the start of the complete object, which is the address the
    // allocator handed out even if the GfxDevice base lies elsewhere in it. Address and label are
    // both fetched before the destructor runs, since neither can be asked of a destroyed object.
    void* memory = dynamic_cast<void*>(device);
    const MemoryLabel label = device->GetMemoryLabel();
    device->~GfxDevice();
    FreeWithLabel(memory, label);
}

// One decoded command of a client's live queue, with what the tests look at.
struct DecodedCommand
{
    // The kGfxCommand value read from the queue.
    int32_t id = 0;
    // The main address the command carried, or null for commands whose case in DecodeQueue does
    // not set it. It is kept for comparison, so it may refer to an object that is no longer alive.
    const void* pointer = nullptr;
    // Used by kGfxCommandSetShadersMainThread alone, for the vertex stage's parameters.
    const void* second = nullptr;
    // An owned copy of the payload, so it stays valid after the reader has released the queue
    // memory it came from.
    std::vector<uint8_t> data;
};

// The bytes are added after what is already there, which lets the shader command collect several
// stages in one vector. A null result adds nothing.
void AppendInline(GfxCommandReader& reader, std::vector<uint8_t>& data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(reader.ReadInlineData(length));
    if (bytes != nullptr)
        data.insert(data.end(), bytes, bytes + length);
}

// Reads the live queue of a headless threaded client up to the command
// FinishRendering wrote (its last publish), on the calling thread.
std::vector<DecodedCommand> DecodeQueue(GfxDeviceClient& client)
{
    // This command is the end mark of the loop below, so it has to be written before reading
    // starts. It is not added to the result, and the expected lists in the tests leave it out.
    client.FinishRendering();
    std::vector<DecodedCommand> commands;
    GfxCommandReader reader(client.GetCurrentStream(), false);
    // The time limit turns a read that waits for data nobody will write into a test failure.
    FinishWithin(10.0, "decoding the queue", [&] {
        for (;;)
        {
            DecodedCommand command;
            command.id = reader.ReadCommand();
            // The queue holds no lengths to skip by: each case must consume exactly what the
            // client wrote, in the same order. If a case reads too little or too much, the next id
            // is taken from the middle of a payload. A change to a command's layout must be made
            // here as well.
            switch (command.id)
            {
                case kGfxCommandSetProjectionFlipY: reader.ReadBool(); break;
                case kGfxCommandSetStereoRenderMode: reader.ReadInt(); break;
                case kGfxCommandClear: reader.ReadRecord<GfxClearRecord>(); break;
                case kGfxCommandBindRenderTargets: reader.ReadRecord<RenderTargetSetup>(); break;
                case kGfxCommandSetViewMatrix:
                case kGfxCommandSetProjectionMatrix: reader.ReadRecord<GfxMatrixRecord>(); break;
                // These commands consist of their id alone, so there is nothing to consume.
                case kGfxCommandUpdateViewProjectionMatrix:
                case kGfxCommandWorkerGivesUpApiContext:
                case kGfxCommandWorkerTakesApiContext:
                case kGfxCommandDisableScissor: break;
                case kGfxCommandApplySamplerSettings: reader.ReadRecord<GfxSamplerSettingsRecord>(); break;
                case kGfxCommandUploadTexture2D:
                {
                    const GfxUploadTexture2DRecord record = reader.ReadRecord<GfxUploadTexture2DRecord>();
                    // The vector gets its full size first because ReadBufferData writes straight
                    // into it. Bit 0 of uploadFlags is handed on as the last argument, as the
                    // other upload cases do.
                    command.data.resize(record.dataSize);
                    reader.ReadBufferData(command.data.data(), command.data.size(), (record.uploadFlags & 1) != 0);
                    break;
                }
                case kGfxCommandDrawIndexedStreams:
                {
                    // The two arrays follow the record, stream sources first and draw ranges
                    // second. They are stepped over in that order and not kept; with counts of 0
                    // both are empty.
                    const GfxDrawIndexedRecord record = reader.ReadRecord<GfxDrawIndexedRecord>();
                    reader.GetReadPointer(record.streamCount * sizeof(VertexStreamSource), true);
                    reader.GetReadPointer(record.drawCount * sizeof(DrawBuffersRange), false);
                    break;
                }
                case kGfxCommandSetScissorRect:
                case kGfxCommandSetViewport: reader.ReadRecord<RectInt>(); break;
                case kGfxCommandCreateBuffer:
                {
                    // The command does not carry the buffer's size; it is read from the proxy. The
                    // proxy must therefore still be alive when the queue is decoded, even if its
                    // delete command has been queued.
                    const ThreadedBuffer* proxy = static_cast<const ThreadedBuffer*>(reader.ReadPointer());
                    command.pointer = proxy;
                    const bool hasData = reader.ReadBool();
                    const int32_t mode = reader.ReadInt();
                    // A buffer created without initial data has no payload after the mode, so
                    // reading one here would run into the next command.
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
                    // The payload is as long as what was written, not as the mapped block: 5 bytes
                    // written into a block of 16 give 5 bytes here.
                    command.data.resize(record.bytesWritten);
                    reader.ReadBufferData(command.data.data(), command.data.size(), false);
                    break;
                }
                case kGfxCommandDeleteBuffer:
                case kGfxCommandCreateBlendState:
                case kGfxCommandDiscardContents:
                case kGfxCommandApplyPropertySheetShared: command.pointer = reader.ReadPointer(); break;
                // The length comes first as a 64-bit number, then that many bytes inline.
                case kGfxCommandApplyPropertySheetCopy: AppendInline(reader, command.data, reader.ReadU64()); break;
                case kGfxCommandUploadTexture2DArray:
                {
                    const GfxUpload2DArrayRecord record = reader.ReadRecord<GfxUpload2DArrayRecord>();
                    // The size is per element: 3 elements of 4 bytes give 12 bytes.
                    command.data.resize(record.elementSize * (size_t)record.elementCount);
                    reader.ReadBufferData(command.data.data(), command.data.size(), (record.uploadFlags & 1) != 0);
                    break;
                }
                case kGfxCommandUploadTextureCubeArray:
                {
                    const GfxUploadCubeArrayRecord record = reader.ReadRecord<GfxUploadCubeArrayRecord>();
                    // The size is per face, and a cube has six: 2 elements with faces of 8 bytes
                    // give 8 * 6 * 2 = 96 bytes.
                    command.data.resize(record.elementSize * 6 * (size_t)record.elementCount);
                    reader.ReadBufferData(command.data.data(), command.data.size(), (record.uploadFlags & 1) != 0);
                    break;
                }
                // The fence number is stored as four raw bytes; a test reads it back through the
                // same int32_t cast.
                case kGfxCommandWaitBufferFillJob: command.data.resize(4); *reinterpret_cast<int32_t*>(command.data.data()) = reader.ReadInt(); break;
                case kGfxCommandSetShadersMainThread:
                {
                    // The vertex stage's program and parameters, then every
                    // stage's prepared values one after the other.
                    const GfxShadersRecord record = reader.ReadRecord<GfxShadersRecord>();
                    command.pointer = record.programs[kShaderStageVertex];
                    command.second = record.parameters[kShaderStageVertex];
                    // A length and its bytes are present just for stages that have a program. The
                    // stages without one must be skipped here too, or the reading would lose step.
                    for (const void* program : record.programs)
                        if (program != nullptr)
                            AppendInline(reader, command.data, (size_t)reader.ReadInt());
                    break;
                }
                case kGfxCommandFinishRendering: reader.ReleaseReads(); return;
                // The length of an unknown command cannot be told, so decoding stops here, and the
                // test fails with the id that needs a case.
                default: ADD_FAILURE() << "the decoder does not know command " << command.id; return;
            }
            // The reads are released once the command's payload has been copied out; the pointers
            // handed out for inline data are not used after this.
            reader.ReleaseReads();
            commands.push_back(command);
        }
    });
    return commands;
}

// Reduces the commands to their order, which a test can compare with one expected list.
std::vector<int32_t> Ids(const std::vector<DecodedCommand>& commands)
{
    std::vector<int32_t> ids;
    for (const DecodedCommand& command : commands)
        ids.push_back(command.id);
    return ids;
}

// Gives each test a fresh threaded client without a back end. What the client records stays in its
// queue until the test decodes it.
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
        // The state is global and would otherwise still report the destroyed client to the next
        // test.
        SetGfxThreadingState(0);
    }
    GfxDeviceClient* client = nullptr;
};

// Goes through the outcomes of CreateClientGfxDevice. The threading state tells them apart: 2 for
// a client without a worker, 1 for a threaded one and 0 after a creation that failed.
TEST(GfxDeviceClientCreation, ConfigurationsAndRefusals)
{
    {
        ConsoleCapture console;
        GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxClientHeadless);
        ASSERT_NE(nullptr, device);
        EXPECT_NE(std::string::npos, console.Text().find("GfxDevice: creating device client; threaded=0\n"));
        EXPECT_EQ(2, GetGfxThreadingState());
        // OpenGL ES was asked for, but a headless client reports the null renderer.
        EXPECT_EQ(kGfxRendererNull, device->GetRenderer());
        EXPECT_EQ(1, device->GetFramesInFlight());
        EXPECT_EQ(0u, device->GetDeviceCacheKey());
        EXPECT_TRUE(device->IsDeviceUsable());
        EXPECT_EQ(0, device->GetBackendFeatureLevel());
        // This is sizeof(ClientSurfaceRecord), so adding or resizing a field there changes the
        // number expected here.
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
    // Taken outside the block so that the console capture inside it is gone again before the two
    // totals are compared.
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
        // The message prints the flags it was given, so the text depends on the value of
        // kGfxClientNoWorker.
        EXPECT_TRUE(log.ExpectMessage("GfxDevice: flags 0x20 ask for a back end without the worker that makes it", kLogTypeError));
        EXPECT_EQ(0, GetGfxThreadingState());
    }
    // The direct flag does not change the refusal: a renderer without a back end still gives null.
    EXPECT_EQ(nullptr, CreateClientGfxDevice(99, kGfxClientDirect));
}

TEST(GfxDeviceClientCreation, ClientsShareOneVertexDeclarationCache)
{
    ConsoleCapture console;
    // Counts are compared with this starting value, not with 0, because another holder may already
    // exist when the test runs.
    const int32_t before = GetSharedVertexDeclarationReferences();
    GfxDevice* first = CreateClientGfxDevice(kGfxRendererNull, kGfxClientHeadless);
    GfxDevice* second = CreateClientGfxDevice(kGfxRendererNull, kGfxClientHeadless);
    EXPECT_EQ(before + 2, GetSharedVertexDeclarationReferences());
    VertexChannelLayout layout = {};
    layout.channels[0] = { 0, 0, 0, 3 };
    // Equal layouts must give the very same declaration from both clients, which they can do only
    // by sharing the cache.
    EXPECT_EQ(first->GetVertexDeclaration(layout), second->GetVertexDeclaration(layout));
    DestroyDevice(first);
    // Destroying the first client gives back one reference; the second client still holds the
    // cache.
    EXPECT_EQ(before + 1, GetSharedVertexDeclarationReferences());
    DestroyDevice(second);
    EXPECT_EQ(before, GetSharedVertexDeclarationReferences());
    SetGfxThreadingState(0);
}

// The client compares a new value with the one it holds and records a command when they differ.
// Four calls therefore leave two commands.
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
    // The first field is the buffer's size, 64 bytes; the blocks mapped below are smaller parts of
    // it.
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
    // The block holds 16 bytes but 5 are declared written, so the command must carry 1 to 5 and
    // nothing of the rest.
    client->EndBufferWrite(buffer, 5);
    {
        // More than the block holds: refused, the block still freed.
        LogCapture log;
        ASSERT_NE(nullptr, client->BeginBufferWrite(buffer, 0, 16));
        // One byte more than the 16 mapped. The refusal records no command, but writeBlock must
        // still end up null.
        client->EndBufferWrite(buffer, 17);
        EXPECT_TRUE(log.ExpectMessage("Illegal offset/size in BeginBufferWrite()", kLogTypeError));
        EXPECT_EQ(nullptr, static_cast<ThreadedBuffer*>(buffer)->writeBlock);
    }
    client->DeleteBuffer(buffer);
    const std::vector<DecodedCommand> commands = DecodeQueue(*client);
    // Three writes were begun and one appears here: the empty one and the refused one leave no
    // trace in the queue.
    const std::vector<int32_t> expected = { kGfxCommandCreateBuffer, kGfxCommandEndBufferWrite, kGfxCommandDeleteBuffer };
    ASSERT_EQ(expected, Ids(commands));
    EXPECT_EQ((std::vector<uint8_t>{ 1, 2, 3, 4, 5 }), commands[1].data);
    // The proxy outlives its delete command: the worker frees it.
    EXPECT_EQ(buffer, commands[2].pointer);
    EXPECT_EQ(64u, static_cast<ThreadedBuffer*>(buffer)->desc.size);
    // No worker replays the delete command, so the test frees the proxy. This has to follow
    // DecodeQueue, which looks at the proxy while decoding.
    DeleteWithLabel(static_cast<ThreadedBuffer*>(buffer), kMemGfxThread);
}

// Follows the pending state of a color surface through clear, draw and replacement. While
// statistics are collected it goes 1, 2, 3; otherwise it stays 0.
TEST_F(HeadlessClientTest, PendingResolveStatesChangeOnlyWhileStatisticsAreCollected)
{
    RenderSurfaceBase* color = client->AllocateSurfaceRecord(true);
    RenderSurfaceBase* depth = client->AllocateSurfaceRecord(false);
    RenderSurfaceBase* other = client->AllocateSurfaceRecord(true);
    // Equal sizes keep CheckTargetDimensions from logging an error on each bind.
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
        // Starts each pass from state 0, so the second pass does not depend on what the first one
        // left.
        client->ClearPendingResolveOnActiveTargets();
        client->Clear(kGfxClearColor, ColorRGBAf(), 1.0f, 0);
        EXPECT_EQ(collecting ? 1 : 0, state(color)) << collecting;
        // The clear named the color target alone, so the depth surface must not change until the
        // draw state is prepared.
        EXPECT_EQ(0, state(depth));
        client->PrepareDrawState();
        EXPECT_EQ(collecting ? 2 : 0, state(color));
        EXPECT_EQ(collecting ? 2 : 0, state(depth));
        setup.color[0] = other;
        client->BindRenderTargets(setup);
        EXPECT_EQ(collecting ? 3 : 0, state(color)) << "bound away after being rendered into";
        // The replacement was bound but nothing was drawn into it, so it has no pending state, and
        // binding it away again leaves it at 0.
        EXPECT_EQ(0, state(other));
        setup.color[0] = color;
        client->BindRenderTargets(setup);
    }
    // Has to come before the records are freed. They are still bound, and with statistics on, the
    // last bind would have MarkReplacedTargets read them.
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
    // Before any scissor call the state is -1, which sets it apart from 0 for disabled and 1 for
    // enabled.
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
    // Set by hand, because no worker is there to give the record a back-end surface.
    record->backendSurface = &backend;
    RenderTargetSetup setup = {};
    setup.color[0] = record;
    setup.colorCount = 1;
    client->BindRenderTargets(setup);
    EXPECT_EQ(40, client->GetCurrentTargetWidth());
    record->width = 16;
    // The record's own width now wins, while its height is still 0 and keeps coming from the
    // back-end surface.
    EXPECT_EQ(16, client->GetCurrentTargetWidth());
    EXPECT_EQ(30, client->GetCurrentTargetHeight());
    EXPECT_FALSE(client->IsCurrentTargetBackBuffer());
    setup.color[0] = client->GetBackBufferColorSurface();
    // Besides giving the next check its target, this bind takes the record out of the active slots
    // before it is freed.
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
    // With these values the order shows. Projection times view has 2 * 5 = 10 at row 0, column 3,
    // while view times projection has 5 * 0 = 0 there.
    view.Get(0, 3) = 5.0f;
    view.Get(1, 0) = 0.5f;
    Matrix4x4f projection;
    projection.SetIdentity();
    projection.Get(0, 0) = 2.0f;
    projection.Get(3, 2) = -1.0f;
    projection.Get(3, 3) = 0.0f;
    // Serves as the reference: it receives the same calls in the same order but is no client.
    TestGfxDevice direct;
    for (GfxDevice* device : { static_cast<GfxDevice*>(client), static_cast<GfxDevice*>(&direct) })
    {
        device->SetProjectionMatrix(projection);
        device->SetViewMatrix(view);
        device->UpdateViewProjectionMatrix();
    }
    const Matrix4x4f& fromClient = client->GetBuiltinParamValues().GetMatrix(kBuiltinMatrixViewProjection);
    const Matrix4x4f& fromDirect = direct.GetBuiltinParamValues().GetMatrix(kBuiltinMatrixViewProjection);
    // The elements are compared exactly, with no tolerance, so both devices must arrive at
    // identical floats.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(fromDirect.Get(row, column), fromClient.Get(row, column)) << row << "," << column;
    const std::vector<int32_t> expected = { kGfxCommandSetProjectionMatrix, kGfxCommandSetViewMatrix, kGfxCommandUpdateViewProjectionMatrix };
    EXPECT_EQ(expected, Ids(DecodeQueue(*client)));
}

TEST_F(HeadlessClientTest, ArrayUploadsCarryEveryElementAndJobFencesTheirLow24Bits)
{
    // 96 bytes is the exact size of the cube upload, 2 elements of 6 faces of 8 bytes. The 2D
    // upload uses the first 12 of them.
    std::vector<uint8_t> pixels(96);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (uint8_t)i;
    // Three 4-byte elements; two cube elements of six 8-byte faces.
    client->UploadTexture2DArray(7, pixels.data(), 4, 3, 1, 1, 4, 1, 0, 0);
    client->UploadTextureCubeArray(8, pixels.data(), 8, 2, 1, 4, 1, 0, 0);
    // A live handle is sent as its low 24 bits, once; a handle that is no
    // longer live is not sent.
    HandleAllocator& handles = client->GetGeometryJobTasks().GetHandles();
    handles.Allocate();
    const uint32_t handle = handles.Allocate();
    // Allocating, freeing and allocating again gives a handle with bits above the low 24, which
    // the masking check further down needs.
    handles.Free(handles.Allocate());
    const uint32_t reused = handles.Allocate();
    client->WaitBufferFillJob(reused);
    client->WaitBufferFillJob(reused);
    // This has the same low 24 bits as the live handle but a different upper part, so it must be
    // taken as no longer live.
    client->WaitBufferFillJob(handle + (1u << 24));
    const std::vector<DecodedCommand> commands = DecodeQueue(*client);
    // Three waits were asked for and one is recorded: the repeated wait and the stale handle are
    // both dropped.
    const std::vector<int32_t> expected = { kGfxCommandUploadTexture2DArray, kGfxCommandUploadTextureCubeArray, kGfxCommandWaitBufferFillJob };
    ASSERT_EQ(expected, Ids(commands));
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 12), commands[0].data);
    EXPECT_EQ(pixels, commands[1].data);
    // Guards the next check: if the handle had no upper bits, masking it would change nothing and
    // prove nothing.
    EXPECT_NE(reused & 0xFFFFFFu, reused) << "a reused handle carries a generation";
    EXPECT_EQ(int32_t(reused & 0xFFFFFFu), *reinterpret_cast<const int32_t*>(commands[2].data.data()));
}

TEST_F(HeadlessClientTest, SurfaceRecordsTakeWhatTheyWrapOrAlias)
{
    ClientSurfaceRecord* source = static_cast<ClientSurfaceRecord*>(client->AllocateSurfaceRecord(true));
    source->width = 20;
    source->spare = 5;
    // Given a state other than 0 so that the alias, which must copy it, and the handle record,
    // which must not, can be told apart.
    source->pendingResolve = kPendingResolveRenderedInto;
    ClientSurfaceRecord* alias = static_cast<ClientSurfaceRecord*>(client->AllocateSurfaceRecord(true));
    client->AliasSurfaceObjects(alias, source);
    EXPECT_EQ(20, alias->width);
    EXPECT_EQ(5, alias->spare);
    EXPECT_EQ(kPendingResolveRenderedInto, alias->pendingResolve);

    // New back-buffer surfaces are copied into the client's own records,
    // which stay back-buffer records.
    ClientSurfaceRecord* depth = static_cast<ClientSurfaceRecord*>(client->AllocateSurfaceRecord(false));
    depth->width = 20;
    client->SetBackBufferColorDepthSurface(source, depth);
    EXPECT_EQ(20, client->GetBackBufferColorSurface()->width);
    EXPECT_TRUE(client->GetBackBufferColorSurface()->backBuffer);
    // The client's record took over all fields of the new depth record, including that it is not a
    // color surface; backBuffer is then set again.
    EXPECT_FALSE(client->GetBackBufferDepthSurface()->colorSurface);
    EXPECT_TRUE(client->GetBackBufferDepthSurface()->backBuffer);

    // A handle record wraps a back-end surface; an empty slot stays empty.
    RenderSurfaceHandle slot = client->AllocateHandleRecord();
    // Here the source record plays the part of the surface made by the back end.
    client->FillHandleRecord(slot, source, 9);
    EXPECT_EQ(source, client->UnwrapProxySurface(slot));
    EXPECT_EQ(20, slot->width);
    EXPECT_EQ(9, static_cast<ClientSurfaceRecord*>(slot)->spare);
    // The source is in state kPendingResolveRenderedInto, yet the handle record starts without a
    // pending state of its own.
    EXPECT_EQ(kPendingResolveNone, static_cast<ClientSurfaceRecord*>(slot)->pendingResolve);
    client->FreeHandleRecord(slot);
    EXPECT_EQ(nullptr, slot);
    client->FreeHandleRecord(slot);
    EXPECT_EQ(nullptr, slot);

    // Copying another device's state forgets the bound targets.
    RenderTargetSetup setup = {};
    setup.color[0] = source;
    setup.colorCount = 1;
    client->BindRenderTargets(setup);
    // Copying from itself must keep the bound target; the copy from a different device below drops
    // it.
    client->CopyDeviceStateFrom(*client);
    EXPECT_EQ(1, client->GetActiveRenderTargetCount());
    TestGfxDevice other;
    client->CopyDeviceStateFrom(other);
    EXPECT_EQ(0, client->GetActiveRenderTargetCount());
    EXPECT_EQ(nullptr, client->GetActiveRenderColorSurface(0));
    // The preceding copy has already emptied the active slots, so the client no longer holds these
    // records as targets.
    for (RenderSurfaceBase* record : { static_cast<RenderSurfaceBase*>(source), static_cast<RenderSurfaceBase*>(alias), static_cast<RenderSurfaceBase*>(depth) })
        FreeWithLabel(record, kMemGfxThread);
}

TEST_F(HeadlessClientTest, WhileTheMainThreadHoldsTheApiContextOnlyThreadedAndEitherKindsAreRecorded)
{
    const uint8_t pixels[4] = { 1, 2, 3, 4 };
    client->AcquireApiContext();
    // The hold is counted: two acquires need two releases before the client serializes again. The
    // queue shows one command for giving the context up and one for taking it back.
    client->AcquireApiContext();
    EXPECT_FALSE(client->IsSerializing());
    // Serialize kind: to the back end, of which a headless client has none.
    client->SetViewport(RectInt{ 0, 0, 8, 8 });
    // Either kind and threaded kind: still recorded.
    client->ApplySamplerSettings(3, GfxSamplerSettings());
    client->UploadTexture2D(3, 2, pixels, sizeof(pixels), 1, 1, 4, 1, 0, 0);
    // All counts are 0, so the command carries empty arrays, which is enough to show that it is
    // recorded.
    client->DrawIndexedStreams(nullptr, nullptr, 0, nullptr, 0, nullptr, 1);
    client->ReleaseApiContext();
    EXPECT_FALSE(client->IsSerializing()) << "still held once";
    client->ReleaseApiContext();
    EXPECT_TRUE(client->IsSerializing());
    client->SetViewport(RectInt{ 0, 0, 8, 8 });
    // The single kGfxCommandSetViewport is the one made after the last release; the one made
    // during the hold left no command.
    const std::vector<int32_t> expected = { kGfxCommandWorkerGivesUpApiContext, kGfxCommandApplySamplerSettings, kGfxCommandUploadTexture2D,
        kGfxCommandDrawIndexedStreams, kGfxCommandWorkerTakesApiContext, kGfxCommandSetViewport };
    EXPECT_EQ(expected, Ids(DecodeQueue(*client)));
}

TEST_F(HeadlessClientTest, StateRecordsBufferBlocksAndDiscardsAtTheirEdges)
{
    // One record and one command per distinct blend descriptor.
    GfxBlendState opaque = {};
    GfxBlendState other = {};
    // One differing field is enough to make this a separate descriptor with a record and a command
    // of its own.
    other.flags = 1;
    const DeviceBlendState* first = client->CreateBlendState(opaque);
    EXPECT_EQ(first, client->CreateBlendState(opaque));
    const DeviceBlendState* second = client->CreateBlendState(other);
    EXPECT_NE(first, second);
    // A write of offset 0 and size 0 maps the whole buffer.
    const GfxBufferDesc desc = { 64, kGfxBufferTargetVertex, kGfxBufferModeDynamic, 16 };
    GfxBuffer* buffer = client->CreateBuffer(desc, nullptr, 0);
    ASSERT_NE(nullptr, client->BeginBufferWrite(buffer, 0, 0));
    EXPECT_EQ(64u, static_cast<ThreadedBuffer*>(buffer)->writeSize);
    client->EndBufferWrite(buffer, 0);
    client->DiscardContents(nullptr);
    const std::vector<DecodedCommand> commands = DecodeQueue(*client);
    // Neither the write that ends with 0 bytes nor the discard of a null surface adds a command.
    const std::vector<int32_t> expected = { kGfxCommandCreateBlendState, kGfxCommandCreateBlendState, kGfxCommandCreateBuffer };
    ASSERT_EQ(expected, Ids(commands));
    EXPECT_EQ(static_cast<const void*>(first), commands[0].pointer);
    EXPECT_EQ(static_cast<const void*>(second), commands[1].pointer);
    // DeleteBuffer was not called for this buffer, so it has to be taken off the client's books by
    // hand before its memory is freed.
    UnregisterGfxBuffer(*client, buffer);
    DeleteWithLabel(static_cast<ThreadedBuffer*>(buffer), kMemGfxThread);
}

TEST_F(HeadlessClientTest, ColorAndDepthOfDifferentSizesAreBoundWithAnError)
{
    const struct
    {
        int32_t colorSize;
        bool backBuffer;
        bool error;
    } cases[] = { { 256, false, true }, { 128, false, false }, { 256, true, false } };
    for (const auto& c : cases)
    {
        RenderSurfaceBase* color = client->AllocateSurfaceRecord(true);
        RenderSurfaceBase* depth = client->AllocateSurfaceRecord(false);
        color->width = color->height = c.colorSize;
        color->backBuffer = c.backBuffer;
        depth->width = depth->height = 128;
        RenderTargetSetup setup = {};
        setup.color[0] = color;
        setup.depth = depth;
        setup.colorCount = 1;
        // Errors are permitted here because one case produces the message on purpose; the loop
        // below looks for its text.
        LogCapture log(LogCapture::kAllowErrors);
        client->BindRenderTargets(setup);
        bool logged = false;
        for (const CapturedLogMessage& message : log.GetMessages())
            logged = logged || message.message == "Dimensions of color surface does not match dimensions of depth surface";
        EXPECT_EQ(c.error, logged) << c.colorSize << " " << c.backBuffer;
        // Bound all the same.
        EXPECT_EQ(depth, client->GetActiveRenderDepthSurface());
        setup = {};
        // The empty setup replaces both targets, so the client holds no pointer to the records
        // when they are freed.
        client->BindRenderTargets(setup);
        FreeWithLabel(color, kMemGfxThread);
        FreeWithLabel(depth, kMemGfxThread);
    }
}

TEST_F(HeadlessClientTest, AWritableTargetNeedsComputeSupportAndABinding)
{
    // The capabilities are global, so the value is put back at the end for the tests that follow.
    const bool hadCompute = GetGraphicsCaps().hasCompute;
    for (const bool compute : { false, true })
    {
        GetGraphicsCaps().hasCompute = compute;
        client->BindWritableBuffer(0, 3);
        // Without compute support the binding has no effect, so the client must report no writable
        // target.
        EXPECT_EQ(compute, client->HasWritableTarget());
        client->UnbindWritableTargets();
        EXPECT_FALSE(client->HasWritableTarget());
    }
    GetGraphicsCaps().hasCompute = hadCompute;
}

// A lost device: usable never, recovering as told.
class LostGfxDevice : public TestGfxDevice
{
public:
    bool TryRecoverDevice() override
    {
        // Added to the same list as the calls logged by the base class, so the test can compare
        // the order of all of them.
        calls.push_back("TryRecoverDevice");
        return recovers;
    }
    // The answer TryRecoverDevice gives; each case sets it before the client uses the device.
    bool recovers = false;
};

// A lost device with an open frame must see EndFrame before the recovery, and BeginFrame after it
// only if the recovery worked. With no frame open, neither call may be made.
TEST(GfxDeviceClientFrames, RecoveryClosesAnOpenFrameAndReopensItOnceRecovered)
{
    const struct
    {
        bool frameOpen;
        bool recovers;
        std::vector<std::string> calls;
    } cases[] = {
        { false, true, { "IsDeviceUsable", "TryRecoverDevice" } },
        { true, false, { "IsDeviceUsable", "EndFrame", "TryRecoverDevice" } },
        { true, true, { "IsDeviceUsable", "EndFrame", "TryRecoverDevice", "BeginFrame" } },
    };
    for (const auto& c : cases)
    {
        LostGfxDevice backend;
        backend.recovers = c.recovers;
        void* memory = MallocWithLabel(sizeof(GfxDeviceClient), 32, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__);
        // Built in place, not by CreateClientGfxDevice, so that the test can supply its own back
        // end. DestroyDevice later frees the memory under the label passed here.
        GfxDeviceClient* client = new (memory) GfxDeviceClient(kMemGfxDevice, false, kGfxClientNoWorker, 0);
        client->SetRealDevice(&backend);
        if (c.frameOpen)
            client->BeginFrame();
        // Drops what opening the frame logged, leaving the calls made by the recovery.
        backend.calls.clear();
        EXPECT_EQ(c.recovers, client->TryRecoverDevice());
        EXPECT_EQ(c.calls, backend.calls) << c.frameOpen << c.recovers;
        // After a failed recovery the frame stays closed, even though it was open before.
        EXPECT_EQ(c.frameOpen && c.recovers, client->IsInsideFrame());
        // A frame that is not open ends without reaching the back end.
        backend.calls.clear();
        client->EndFrame();
        client->EndFrame();
        // Two ends were asked for. With an open frame the first reaches the back end and the
        // second does not; otherwise neither does.
        EXPECT_EQ(c.frameOpen && c.recovers ? 1 : 0, backend.CountCalls("EndFrame"));
        DestroyDevice(client);
    }
}

// Shaders and sheets are recorded for a worker to bind: the programs, their
// parameters and values prepared on the main thread, or the sheet itself.
class HeadlessClientShaderTest : public PassTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the client and, in reverse order, torn down after it.
        PassTest::SetUp();
        client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererNull, kGfxClientHeadless | kGfxClientThreaded));
        ASSERT_NE(nullptr, client);
    }
    void TearDown() override
    {
        DestroyDevice(client);
        SetGfxThreadingState(0);
        PassTest::TearDown();
    }
    GfxDeviceClient* client = nullptr;
};

TEST_F(HeadlessClientShaderTest, ShadersRecordTheirProgramsWithValuesPreparedFromTheSheets)
{
    // The answer ignores its argument, so whatever program is asked about has _Tint as its
    // parameter, the property the material sets.
    device->answer = [](const std::string&) {
        ProgramAnswer answer;
        answer.replacedParameter = "_Tint";
        return answer;
    };
    Varnith::SubProgram* linked = Varnith::SubProgram::Create("S", 4, reinterpret_cast<const uint8_t*>("c"), 1, nullptr, Keywords({}));
    linked->CreateGpuProgram();
    ASSERT_NE(nullptr, linked->GetGpuProgram());
    linked->GetGpuProgram()->m_Stage = 6;
    ShaderPropertySheet material;
    material.SetFloat(Varnith::MakeFastPropertyName("_Tint"), 2.5f);
    dynamic_array<uint8_t> expectedValues(kMemTempAlloc);
    // The expected bytes come from running PrepareValues on the same parameters and sheet, so the
    // test does not depend on how the values are laid out.
    PrepareValues(linked->GetParameters(), &material, nullptr, expectedValues);

    ShaderStageValues stages = {};
    // The vertex slot alone is filled; that stage 2 is bound as well must follow from the program
    // being a linked one.
    stages.subPrograms[kShaderStageVertex] = linked;
    client->SetShadersMainThread(&stages, &material, nullptr);
    // A linked program serves the vertex and the fragment stage.
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        EXPECT_EQ(stage == 1 || stage == 2, client->HasProgramBound(stage)) << stage;
    const ShaderStageValues none = {};
    // An empty set is still recorded, since the worker's programs have to be unbound too. Its
    // command has null programs and no values.
    client->SetShadersMainThread(&none, nullptr, nullptr);
    EXPECT_FALSE(client->HasProgramBound(1));

    const std::vector<DecodedCommand> commands = DecodeQueue(*client);
    const std::vector<int32_t> expected = { kGfxCommandSetShadersMainThread, kGfxCommandSetShadersMainThread };
    ASSERT_EQ(expected, Ids(commands));
    EXPECT_EQ(linked->GetGpuProgram(), commands[0].pointer);
    EXPECT_EQ(&linked->GetParameters(), commands[0].second);
    // This is a single copy of the values, although the program serves two stages.
    EXPECT_EQ(std::vector<uint8_t>(expectedValues.begin(), expectedValues.end()), commands[0].data);
    EXPECT_EQ(nullptr, commands[1].pointer);
    EXPECT_TRUE(commands[1].data.empty());
    // The program is destroyed last because the decoded pointers are compared with its program and
    // parameters above.
    Varnith::SubProgram::Destroy(linked);
}

TEST_F(HeadlessClientShaderTest, SheetsTravelCopiedOrSharedAndAnEmptySheetRecordsNothing)
{
    ShaderPropertySheet empty;
    // An empty sheet must leave no command on either path, so the list expected below holds just
    // the two from the filled sheet.
    client->ApplyPropertySheetCopy(empty);
    client->ApplyPropertySheetShared(empty);
    ShaderPropertySheet sheet;
    sheet.SetFloat(Varnith::MakeFastPropertyName("_Tint"), 2.5f);
    client->ApplyPropertySheetCopy(sheet);
    client->ApplyPropertySheetShared(sheet);
    // The worker drops the reference it was given.
    EXPECT_EQ(2, sheet.GetRefCount());
    // Stands in for the worker's release of the shared reference, as no worker runs here. Without
    // it the sheet would reach the end of its scope with a count of 2.
    sheet.Release();

    std::vector<DecodedCommand> commands = DecodeQueue(*client);
    const std::vector<int32_t> expected = { kGfxCommandApplyPropertySheetCopy, kGfxCommandApplyPropertySheetShared };
    ASSERT_EQ(expected, Ids(commands));
    ShaderPropertySheet copy;
    // The copied form is checked by rebuilding a sheet from the bytes, while the shared form is
    // checked by address, as it must be the same object.
    ASSERT_TRUE(copy.DeserializeFrom(commands[0].data.data(), commands[0].data.size()));
    ASSERT_EQ(1, copy.GetPropertyCount());
    EXPECT_EQ(2.5f, copy.GetFloat(0));
    EXPECT_EQ(&sheet, commands[1].pointer);
}
}
