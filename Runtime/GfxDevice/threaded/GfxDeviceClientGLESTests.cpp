/*
 * Draws small scenes on the headless GLES device and checks that a client in front of it,
 * forwarding or with a render thread, yields the same pixels as the device used directly. The
 * scene helper takes a device to draw through and the back end that owns the GL context; the
 * direct device's images are the reference, and the client's must equal them byte for byte. Other
 * tests look at what the client forwards, which thread holds the context, and a display list
 * replayed with different property sheets. The back end, caps, context bridge and texture IDs are
 * global, so they are reset between devices, and a threaded client must lend its context before
 * the test touches GL itself.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/DynamicMeshBatch.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/InstancedQuadSceneTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
// The 64 x 64 pixels of the framebuffer the back end has bound.
std::vector<uint8_t> ReadBound(GfxDeviceGLES& backend)
{
    // The calling thread must have the GL context current. The framebuffer's name comes from the
    // back end's own manager, and is bound for reading because glReadPixels reads from that
    // binding.
    const GLuint framebuffer = static_cast<GLuint>(GetActiveFramebufferManager(backend).GetBoundFramebuffer().name);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The 16384 bytes start as 0x11, a value that neither the black clear nor the red quad gives,
    // so a read that wrote nothing does not pass for an image.
    std::vector<uint8_t> pixels(64 * 64 * 4, 0x11);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Three instanced quads cleared and drawn into a render texture, then into
// the back buffer, through device; backend is the device that owns the GL
// context. With handOver, what the test does on the back end itself (making
// and binding the program, reading pixels) runs while device lends it the
// context. The other quad sources draw the quad once from a chunk of device's
// dynamic vertex buffer instead: written by the caller, by a fill job, or by
// a dynamic mesh batch of its two triangles. Returns both images.
enum class QuadSource
{
    // The immutable vertex and index buffers, drawn with DrawIndexedStreams; the other sources go
    // through the dynamic vertex buffer.
    kBuffers,
    kChunk,
    kFillJob,
    kMeshBatch
};

// The quad's second set of corners for a fill job, which frees its block.
struct TarvoQuadFillJob
{
    // Must stay the first member: its address is handed over as the one-element job list and later
    // freed as the whole block, which works because both addresses are the same.
    ChunkFillJob* pointer;
    ChunkFillJob job;
};

// The job is created with null pointers, so the device has to fill in both before this runs. It
// copies four corners of 8 bytes, starting at the fifth vertex of kPositions, and six 2-byte
// indices.
void FillQuadJob(ChunkFillJob* job)
{
    memcpy(job->vertexPointer, kPositions + 8, 32);
    memcpy(job->indexPointer, kIndices, 12);
}

// `jobs` is the address of the block's `pointer` member and so of the block itself; one free
// releases the list and the job together.
void FreeQuadJob(ChunkFillJob** jobs, int32_t)
{
    FreeWithLabel(jobs, kMemTempJobAlloc);
}

// A batch item's vertices: two floats each.
struct TarvoQuadCorners
{
    // Borrowed: the batch item's owner object does not hold these floats, so the array has to
    // outlive the batch by itself.
    const float* positions;
};

// Stands in for the batch's vertex transform and copies the corners unchanged, ignoring the item's
// matrix. Vertices are two floats, or 8 bytes: an item with firstVertex 1 and four vertices would
// copy 32 bytes starting at the third float. Returns the number of vertices written.
uint32_t CopyQuadCorners(void* destination, const DynamicMeshBatchItem& item, uint32_t)
{
    memcpy(destination, GetBatchVertexDescription<TarvoQuadCorners>(item.vertices).positions + item.firstVertex * 2, size_t(item.vertexCount) * 8);
    return item.vertexCount;
}

// What owns a batch item's corners.
class TarvoCornerOwner : public ThreadSharedObject
{
};

std::vector<std::vector<uint8_t> > DrawFirstPixelScene(GfxDevice& device, GfxDeviceGLES& backend, bool handOver = false, QuadSource source = QuadSource::kBuffers)
{
    // Runs a step that touches the back end or GL directly. For a threaded client the acquire also
    // waits until the render thread has run what was recorded before, so a step sees the effect of
    // earlier draws. Without handOver the context already belongs to this thread.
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
    // Zeroed first, so that channel 0 is the one channel with a placement: two floats at offset 0.
    memset(&layout, 0, sizeof(layout));
    layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 2 };
    VertexDeclaration* declaration = device.GetVertexDeclaration(layout);
    const std::string text = kInstancedProgram;
    GpuProgramCreationRecord record;
    GpuProgram* program = nullptr;
    // Creating the program needs the GL context. The call also fills `record`, whose
    // vertexChannels the buffer draw uses later.
    onBackend([&] { program = CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record); });
    EXPECT_TRUE(program != nullptr && program->IsSupported());
    const GfxRasterState noCulling{ 0, 0, 0.0f };
    device.SetRasterState(device.CreateRasterState(noCulling));
    // Programs reach the back end prepared, as a pass hands them over.
    auto bindProgram = [&] {
        // The program goes straight to the back end, while the constant buffer after it goes
        // through the device under test. Their order holds for a threaded client too, as the
        // hand-over ends before the update is recorded.
        PreparedProgramStages stages;
        stages.programs[kShaderStageVertex] = program;
        stages.values[kShaderStageVertex] = reinterpret_cast<const uint8_t*>(kPackedValuesWithoutEntries);
        onBackend([&] { backend.BindPreparedPrograms(stages); });
        device.UpdateConstantBuffer(Varnith::MakeFastPropertyName("TarvoDrawCallInfo"), sizeof(kDrawCallInfo), kDrawCallInfo);
    };
    // Starts with the one reference held here. Just the mesh batch hands it out; with the other
    // sources the count simply stays 1.
    TarvoCornerOwner* owner = NewWithLabel<TarvoCornerOwner>(kMemTempAlloc);
    auto drawQuads = [&] {
        if (source == QuadSource::kFillJob)
        {
            // Not freed here: the block now belongs to the fill job, and FreeQuadJob releases it.
            TarvoQuadFillJob* block = NewWithLabel<TarvoQuadFillJob>(kMemTempJobAlloc);
            block->job = ChunkFillJob{ nullptr, nullptr, 4, 6, 8 };
            block->pointer = &block->job;
            DynamicVBOChunkHandle chunk;
            // The chunk is drawn through its handle straight after scheduling, without a wait
            // here, so the device has to see to it that the job is done before the vertices are
            // used.
            device.ScheduleChunkFillJobs(&FillQuadJob, &FreeQuadJob, nullptr, &block->pointer, 1, kPrimitiveTriangles, &chunk, nullptr);
            GetDynamicVBO(device).DrawChunk(chunk, 1, 1, declaration, nullptr, 0);
            return;
        }
        if (source == QuadSource::kMeshBatch)
        {
            // One triangle per item: the second is rebased after the first.
            static const uint16_t kFirst[3] = { 0, 1, 2 };
            // Indices count from the item's own first vertex. Behind the first item's four
            // vertices, 0, 2, 3 have to become 4, 6, 7.
            static const uint16_t kSecond[3] = { 0, 2, 3 };
            // Room for both items together: two times four vertices, and two times three indices.
            // The vertex size is 8 bytes.
            ASSERT_TRUE(device.BeginDynamicMeshBatch(DynamicMeshBatchSetup{ 1, 1, 8, declaration, 8, 6, kPrimitiveTriangles }));
            for (const uint16_t* indices : { kFirst, kSecond })
            {
                DynamicMeshBatchItem item = {};
                item.matrix = Matrix4x4f::identity;
                SetBatchVertexDescription(item.vertices, TarvoQuadCorners{ kPositions + 8 });
                // Ties the owner to the item. The reference an item takes has to be gone after
                // drawing, which the count at the end of the scene checks.
                item.vertices.owner = owner;
                item.vertices.ownerLabel = kMemTempAlloc;
                // Each item brings all four corners, though its triangle uses three of them.
                item.vertexCount = 4;
                item.indices = indices;
                item.indexCount = 3;
                device.AppendDynamicMeshBatch(item);
            }
            device.EndDynamicMeshBatch(0);
            return;
        }
        if (source == QuadSource::kChunk)
        {
            DynamicVBO& vbo = GetDynamicVBO(device);
            DynamicVBOChunkHandle chunk;
            // Asks for 8-byte vertices, four of them, and six indices; the copies below fill
            // exactly that, 32 and 12 bytes.
            ASSERT_TRUE(vbo.GetChunk(8, 4, 6, kPrimitiveTriangles, &chunk));
            memcpy(chunk.vertexPointer, kPositions + 8, 32);
            memcpy(chunk.indexPointer, kIndices, 12);
            // Ends the writing and states how much was written; the chunk's pointers are not used
            // after this, and the draw comes next.
            vbo.ReleaseChunk(chunk, 4, 6);
            vbo.DrawChunk(chunk, 1, 1, declaration, nullptr, 0);
            return;
        }
        const VertexStreamSource stream{ vertices, 8 };
        // Six indices with a base vertex of 4, which picks the same second set of corners that the
        // chunk sources copy from kPositions + 8, and three instances.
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
    // Read before BeginFrame, while the render texture is still the bound target.
    onBackend([&] { images.push_back(ReadBound(backend)); });
    // From here drawing goes to the back buffer, so the viewport is set and the program bound once
    // more before the quads are drawn again.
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
    // A threaded client may still have the draws and deletions queued. Waiting here lets the
    // worker drop its references before the count is checked.
    device.FinishRendering();
    // Every reference a batch item took is dropped once it is drawn.
    EXPECT_EQ(1, owner->GetRefCount());
    // Gives back the scene's own reference, the last one.
    owner->Release(kMemTempAlloc);
    return images;
}

// Owns the device under test and puts the global state back after each test. A test may destroy
// the device itself, for instance inside a time limit; TearDown then finds null and leaves it
// alone.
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
        // The address of the whole object, which is what gets freed. It is taken before the
        // destructor call because dynamic_cast needs a live object.
        void* memory = dynamic_cast<void*>(device);
        device->~GfxDevice();
        FreeWithLabel(memory, kMemGfxDevice);
        device = nullptr;
    }
    void TearDown() override
    {
        // Still set when the test left the device to TearDown or a failed ASSERT cut the test
        // short. The client goes before the back end it forwards to.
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
    void DrawTheDirectSceneAndStartAfresh(std::vector<std::vector<uint8_t> >& expected, QuadSource source = QuadSource::kBuffers)
    {
        TestContextBridge::Get().api = 5;
        device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxClientDirect);
        GfxDeviceGLES* direct = dynamic_cast<GfxDeviceGLES*>(device);
        // A fatal failure here leaves just this helper; callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
        ASSERT_NE(nullptr, direct);
        expected = DrawFirstPixelScene(*device, *direct, false, source);
        DestroyDevice();
        // The direct device filled in the global caps, so they go back to their defaults before
        // another device is created.
        GetGraphicsCaps() = GraphicsCaps();
        TestContextBridge::Install();
        TestContextBridge::Get().api = 5;
        TextureIdMap::Initialize();
    }
    // Null whenever no device exists; DestroyDevice sets it back.
    GfxDevice* device = nullptr;
};

TEST_F(GfxDeviceClientGLESTest, DirectFlagReturnsTheBackEndItself)
{
    ConsoleCapture console;
    device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, kGfxClientDirect);
    ASSERT_NE(nullptr, dynamic_cast<GfxDeviceGLES*>(device));
    // The state tells the three modes apart: 0 for the direct device, 2 for a client without a
    // render thread, 1 for a threaded client.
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
    // The client gives out its own surface record, not the back end's surface; unwrapping it must
    // lead to the real back buffer.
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
    // Setting a rectangle is enough to switch the scissor on; no separate enable call is made.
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
    // Asking for a declaration does not reach the back end yet; the proxy stays empty until a draw
    // needs it.
    EXPECT_EQ(nullptr, proxy->realDeclaration);
    // No buffers and no ranges, so nothing is drawn, but the declaration is still resolved on the
    // way.
    client->DrawIndexedStreams(nullptr, nullptr, 0, nullptr, 0, proxy, 1);
    VertexDeclaration* resolved = proxy->realDeclaration;
    EXPECT_NE(nullptr, resolved);
    // The back end gives the same declaration for an equal layout, so the pointers can be
    // compared.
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
    // Without a render thread the context stays on this thread, so the scene runs with no
    // hand-over.
    const std::vector<std::vector<uint8_t> > drawn = DrawFirstPixelScene(*client, *backend);
    ASSERT_EQ(2u, drawn.size());
    // The scene is not blank: the red quad's corner pixel.
    EXPECT_EQ(255, expected[0][0]);
    // Compared with == inside EXPECT_TRUE, so a mismatch does not print two images of 16384 bytes.
    EXPECT_TRUE(expected[0] == drawn[0]) << "render texture";
    EXPECT_TRUE(expected[1] == drawn[1]) << "back buffer";
}

TEST_F(GfxDeviceClientGLESTest, ChunkDrawsThroughTheClientGiveTheDirectDevicesBytes)
{
    ConsoleCapture console;
    GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    // The hooks are global; the old ones are kept and put back at the end of the test.
    const GfxDeviceHooks saved = hooks;
    // Needed by the mesh-batch source. It is set before the direct scene, so reference and client
    // use the same copy function.
    hooks.transformBatchVertices = &CopyQuadCorners;
    const std::pair<QuadSource, const char*> sources[] = { { QuadSource::kChunk, "a written chunk" }, { QuadSource::kFillJob, "a fill job" },
        { QuadSource::kMeshBatch, "a dynamic mesh batch" } };
    for (const auto& source : sources)
    {
        // Three sources times two modes make six runs, each with a reference freshly drawn by the
        // direct device.
        for (const uint32_t flags : { 0u, uint32_t(kGfxClientThreaded) })
        {
            SCOPED_TRACE(std::string(source.second) + (flags != 0 ? ", threaded" : ", not threaded"));
            std::vector<std::vector<uint8_t> > expected;
            ASSERT_NO_FATAL_FAILURE(DrawTheDirectSceneAndStartAfresh(expected, source.first));
            // The red quad's corner pixel: the chunk was drawn.
            EXPECT_EQ(255, expected[0][0]);
            FinishWithin(60.0, "the chunk scene", [&] {
                device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, flags);
                GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(device);
                ASSERT_NE(nullptr, client);
                GfxDeviceGLES* backend = dynamic_cast<GfxDeviceGLES*>(client->GetRealDevice());
                ASSERT_NE(nullptr, backend);
                // The context is handed over just for the threaded client, where the render thread
                // otherwise holds it.
                const std::vector<std::vector<uint8_t> > drawn = DrawFirstPixelScene(*client, *backend, flags != 0, source.first);
                client->FinishRendering();
                ASSERT_EQ(2u, drawn.size());
                EXPECT_TRUE(expected[0] == drawn[0]) << "render texture";
                EXPECT_TRUE(expected[1] == drawn[1]) << "back buffer";
                // Destroyed inside the time limit, so a render thread that does not stop is
                // counted too. It also leaves `device` null for the next run.
                DestroyDevice();
            });
            // The same resets as in TearDown, done between runs, followed by a fresh bridge and
            // texture IDs as in SetUp.
            DestroyBackendGfxDevice();
            SetGfxThreadingState(0);
            GetGraphicsCaps() = GraphicsCaps();
            TestContextBridge::Install();
            TextureIdMap::Initialize();
        }
    }
    hooks = saved;
}

// Whether the calling thread has a GL context current, noted by a plug-in
// callback that the render thread runs.
std::atomic<int> s_RenderThreadContextCurrent{ -1 };
void NoteRenderThreadContext(int32_t)
{
    // Stores 1 or 0, so the initial -1 still means that the callback has not run.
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
        // One client draws the scene three times, creating and destroying its buffers, program and
        // target each time, so state left over from one frame would show in the next.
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
        // Back to "not run", so that a value from an earlier call cannot satisfy the check.
        s_RenderThreadContextCurrent.store(-1);
        client->RunPluginCallback(&NoteRenderThreadContext, 0);
        // The callback is only recorded by the call above; it has run for certain once rendering
        // is finished.
        client->FinishRendering();
        EXPECT_EQ(1, s_RenderThreadContextCurrent.load());
        DestroyDevice();
    });
}

// A full-target quad whose fragment colour is the "_Color" uniform.
const char kListColourProgram[] =
    "#ifdef VERTEX\n#version 300 es\nin vec2 in_POSITION0;\nvoid main() { gl_Position = vec4(in_POSITION0, 0.0, 1.0); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision highp float;\nuniform vec4 _Color;\nout vec4 o;\nvoid main() { o = _Color; }\n#endif\n";

// How many of the 64 x 64 pixels are not the colour.
int CountOtherPixels(const std::vector<uint8_t>& pixels, const uint8_t (&rgba)[4])
{
    // Compares four bytes at a time, alpha included, so a pixel with the right colour but another
    // alpha counts as different. An empty image gives 0.
    int others = 0;
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4)
        others += memcmp(&pixels[i], rgba, 4) != 0 ? 1 : 0;
    return others;
}

// One recorded draw, called with sheets whose "_Color" differ, draws each
// sheet's colour: the colour's place in the recorded values is refreshed at
// every call.
void DrawEachSheetsColourThroughOneList(GfxDeviceClient& client, GfxDeviceGLES& backend)
{
    // The corners reach from -1 to 1 in both directions, so the two triangles cover the whole
    // target and a correct draw leaves no pixel of an older colour.
    static const float kQuad[] = { -1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f };
    static const uint16_t kQuadIndices[] = { 0, 1, 2, 0, 2, 3 };
    const bool handOver = client.IsThreaded();
    // The size leaves out the string's terminating zero. One source holds both stages, split by
    // the VERTEX and FRAGMENT defines.
    Varnith::SubProgram* colour = Varnith::SubProgram::Create("Tarvo/ListColour", 2, reinterpret_cast<const uint8_t*>(kListColourProgram),
        sizeof(kListColourProgram) - 1, nullptr, ShaderKeywordSet());
    // Takes no device, so the caller must have made the client the current one before this helper
    // runs.
    colour->CreateGpuProgram();
    ASSERT_TRUE(colour->GetGpuProgram() != nullptr && colour->GetGpuProgram()->IsSupported());
    GfxBuffer* vertices = client.CreateBuffer(GfxBufferDesc{ sizeof(kQuad), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 8 }, kQuad, 0);
    GfxBuffer* indices = client.CreateBuffer(GfxBufferDesc{ sizeof(kQuadIndices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 }, kQuadIndices, 0);
    VertexChannelLayout layout;
    memset(&layout, 0, sizeof(layout));
    layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 2 };
    VertexDeclaration* declaration = client.GetVertexDeclaration(layout);
    RenderSurfaceBase* target = client.CreateRenderColorSurface(client.CreateTextureID(), 64, 64, 1, 1, 2, 0, 0);
    RenderTargetSetup setup;
    InitRenderTargetSetup(setup, target, nullptr);
    SetRenderTargets(client, setup);
    client.SetViewport(RectInt{ 0, 0, 64, 64 });
    const GfxRasterState noCulling{ 0, 0, 0.0f };
    client.SetRasterState(client.CreateRasterState(noCulling));
    // Transparent black matches neither expected colour, so a draw that did not happen is noticed.
    client.Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 0), 1.0f, 0);
    // Reads the target with the context on this thread. For a threaded client, taking the context
    // waits for the recorded calls, so each read shows the list call made just before it.
    auto pixels = [&] {
        if (handOver)
            client.AcquireApiContext();
        std::vector<uint8_t> read = ReadBound(backend);
        if (handOver)
            client.ReleaseApiContext();
        return read;
    };

    const int32_t colourName = Varnith::MakeFastPropertyName("_Color");
    ShaderPropertySheet red, green;
    red.SetVector(colourName, Vector4f(1, 0, 0, 1));
    green.SetVector(colourName, Vector4f(0, 1, 0, 1));
    ShaderStageValues stages = {};
    // The one sub-program sits in the vertex slot, although it brings the fragment stage as well.
    stages.subPrograms[kShaderStageVertex] = colour;
    ASSERT_TRUE(client.BeginRecording());
    client.SetShadersMainThread(&stages, &red, nullptr);
    const VertexStreamSource stream{ vertices, 8 };
    // Six indices, base vertex 0 and a single instance.
    const DrawBuffersRange range{ kPrimitiveTriangles, 0, 6, 0, 0, 4, 1 };
    client.DrawIndexedStreams(indices, &stream, 1, &range, 1, declaration, static_cast<uint32_t>(colour->vertexChannels));
    GfxDisplayList* list = nullptr;
    // Ends the recording, plays it once with the red sheet and hands back the list, which this
    // function must release.
    client.EndRecording(&list, red);
    ASSERT_NE(nullptr, list);
    const uint8_t kRed[4] = { 255, 0, 0, 255 }, kGreen[4] = { 0, 255, 0, 255 };
    EXPECT_EQ(0, CountOtherPixels(pixels(), kRed)) << "played once by EndRecording";
    // The target is not cleared between calls, so all 4096 pixels have to change from red to green
    // through this call alone.
    list->Call(green);
    EXPECT_EQ(0, CountOtherPixels(pixels(), kGreen)) << "called with the green sheet";
    // Going back to red shows that the green call did not leave its colour behind in the recorded
    // values.
    list->Call(red);
    EXPECT_EQ(0, CountOtherPixels(pixels(), kRed)) << "called with the red sheet again";

    // The list goes before the target and the buffers that its recorded draw uses.
    list->Release(kMemGfxDevice);
    client.DestroyRenderSurface(target);
    client.DeleteBuffer(vertices);
    client.DeleteBuffer(indices);
    // Destroyed here: it gives its program back through the current device.
    Varnith::SubProgram::Destroy(colour);
    // Lets a threaded client work off the deletions before the caller destroys it.
    client.FinishRendering();
}

TEST_F(GfxDeviceClientGLESTest, OneRecordedDrawCalledWithTwoSheetsDrawsEachColour)
{
    for (const uint32_t flags : { 0u, static_cast<uint32_t>(kGfxClientThreaded) })
    {
        SCOPED_TRACE(flags != 0 ? "threaded" : "not threaded");
        ConsoleCapture console;
        TestContextBridge::Install();
        TestContextBridge::Get().api = 5;
        TextureIdMap::Initialize();
        FinishWithin(60.0, "drawing through a display list", [&] {
            device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, flags);
            GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(device);
            ASSERT_NE(nullptr, client);
            GfxDeviceGLES* backend = dynamic_cast<GfxDeviceGLES*>(client->GetRealDevice());
            ASSERT_NE(nullptr, backend);
            // The sub-program works through the current device, both when it creates its program
            // and when it is destroyed, so the client stays current for the whole helper.
            SetGfxDevice(client);
            DrawEachSheetsColourThroughOneList(*client, *backend);
            // Cleared before the client is destroyed, so the global does not point at a dead
            // device.
            SetGfxDevice(nullptr);
            DestroyDevice();
        });
        // Clears the global state for the next mode; the loop's start installs a new bridge and
        // texture IDs.
        DestroyBackendGfxDevice();
        GetGraphicsCaps() = GraphicsCaps();
        SetGfxThreadingState(0);
    }
}
}
