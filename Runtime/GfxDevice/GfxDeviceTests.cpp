/*
 * Exercises the device interface through TestGfxDevice: the order of its virtual table, the base
 * behaviours, the global device accessors, render targets, default vertex buffers, the buffer
 * registry, surface records, the shared dynamic VBO and rectangle flipping, followed by the
 * capability defaults. Most tests use a device of their own on the stack, while the accessor test
 * registers heap devices globally and destroys them again. Capabilities, the threading state and
 * the current device are shared by the whole process, so a test that changes them puts them back
 * before it ends.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Tests/Support/LogSink.h"

namespace
{
// The table slot of a virtual member function, from the member pointer's
// representation (offset in the table + 1).
template<class Function>
int32_t SlotOf(Function function)
{
    struct
    {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    } representation;
    // The layout above holds for two-word member pointers; a compiler that represents them in
    // another size stops here.
    static_assert(sizeof(function) == sizeof(representation));
    memcpy(&representation, &function, sizeof(representation));
    // Undoes the + 1 and divides the byte offset by the entry size: with 8-byte pointers a stored
    // 17 gives (17 - 1) / 8 = slot 2.
    return static_cast<int32_t>((representation.pointer - 1) / sizeof(void*));
}

#define COUNT_OPERATION(ret, name, params, handling) +1
// The operation list turns into a row of +1 terms after the 2, which stands for the two slots
// ahead of InvalidateState. A total of 230 therefore means 228 operations.
constexpr int32_t kTableEntries = 2 GFX_DEVICE_OPERATIONS(COUNT_OPERATION, COUNT_OPERATION);
#undef COUNT_OPERATION

// Pins selected slots across the table. Adding, removing or moving an operation shifts the ones
// behind it, so the first failing line shows roughly where the order changed.
TEST(GfxDevice, OperationTableKeepsItsOrder)
{
    EXPECT_EQ(230, kTableEntries);
    EXPECT_EQ(2, SlotOf(&GfxDevice::InvalidateState));
    EXPECT_EQ(17, SlotOf(&GfxDevice::SetBlendState));
    EXPECT_EQ(21, SlotOf(&GfxDevice::SetUserStateValue));
    EXPECT_EQ(51, SlotOf(&GfxDevice::SetShadersMainThread));
    EXPECT_EQ(53, SlotOf(&GfxDevice::DestroySubProgram));
    EXPECT_EQ(54, SlotOf(&GfxDevice::DestroyGpuProgram));
    EXPECT_EQ(72, SlotOf(&GfxDevice::CountPassSetup));
    EXPECT_EQ(127, SlotOf(&GfxDevice::BeginFrame));
    EXPECT_EQ(128, SlotOf(&GfxDevice::EndFrame));
    EXPECT_EQ(132, SlotOf(&GfxDevice::IsDeviceUsable));
    EXPECT_EQ(151, SlotOf(&GfxDevice::CopyTargetToSurface));
    EXPECT_EQ(166, SlotOf(&GfxDevice::SetGpuProgramName));
    EXPECT_EQ(229, SlotOf(&GfxDevice::BindRenderTargets));
    // Virtual functions added by the derived class follow the base table, so the first one takes
    // the slot equal to kTableEntries.
    EXPECT_EQ(230, SlotOf(&GfxThreadableDevice::OnDeviceCreated));
    EXPECT_EQ(231, SlotOf(&GfxThreadableDevice::BindPreparedPrograms));
}

TEST(GfxDevice, BaseBehavioursAnswerAndForward)
{
    TestGfxDevice device;
    // A reference to the shared record, not a copy: the limit set next is what the device's size
    // check reads, and the last line of the test resets it.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.maxRenderTextureSize = 4096;

    EXPECT_EQ(128, device.GetMinRenderJobItems());
    EXPECT_EQ(1, device.GetRenderJobCount());
    EXPECT_EQ(0, device.GetBackendFeatureLevel());
    const SparseTextureInfo tile = device.CreateSparseTexture(11, 64, 64, 4, 1);
    EXPECT_EQ(1, tile.tileWidth);
    EXPECT_EQ(1, tile.tileHeight);
    EXPECT_TRUE(device.TryRecoverDevice());
    EXPECT_TRUE(device.ReservedFlagQuery());
    EXPECT_TRUE(device.AreGraphicsJobsDisabled());
    EXPECT_FALSE(device.UsesLockedSubmission());
    EXPECT_FALSE(device.HasWritableTarget());
    EXPECT_EQ(0, device.GetDefaultRenderTextureFormat());
    EXPECT_EQ(2, device.GetDefaultHDRRenderTextureFormat());
    EXPECT_EQ(0u, device.GetDeviceCacheKey());
    EXPECT_EQ(0u, device.InsertCPUFence());
    EXPECT_EQ(nullptr, device.GetNativeDevice());
    RenderSurfaceBase surface = {};
    EXPECT_EQ(&surface, device.UnwrapProxySurface(&surface));
    // The limit is inclusive and applies to width and height separately, so 4096 passes in both
    // while 4097 fails in either.
    EXPECT_TRUE(device.IsRenderTargetSizeValid(4096, 4096));
    EXPECT_FALSE(device.IsRenderTargetSizeValid(4097, 16));
    EXPECT_FALSE(device.IsRenderTargetSizeValid(16, 4097));

    device.PresentFrameWithVSync(3);
    EXPECT_EQ(1, device.CountCalls("PresentFrame"));
    // Of these two calls one has to end in mirrored and the other in normal winding; the counts
    // below are taken over both.
    device.SetWorldMatrixWithWinding(Matrix4x4f().SetIdentity(), 4);
    device.SetWorldMatrixWithWinding(Matrix4x4f().SetIdentity(), 3);
    EXPECT_EQ(1, device.CountCalls("SetMirroredWinding(true)"));
    EXPECT_EQ(1, device.CountCalls("SetMirroredWinding(false)"));
    ShaderPropertySheet sheet;
    device.ApplyPropertySheetShared(sheet);
    EXPECT_EQ(1, device.CountCalls("ApplyPropertySheetCopy"));

    device.SetGraphicsTier(1);
    EXPECT_EQ(1, caps.activeTier);
    device.SetUserStateValue(9);
    EXPECT_EQ(9, device.GetUserStateValue());
    device.CountPassSetup();
    EXPECT_EQ(1, device.GetFrameStats().counters.passSetups);
    // The four values end up in built-in vector 112 in argument order, so its y component is the
    // second one, 3.
    device.SetStereoScaleOffset(2, 3, 4, 5);
    EXPECT_EQ(3.0f, device.GetBuiltinParamValues().GetVector(112).y);
    device.SetGlobalDepthBias(1.5f, 2.5f);
    float bias = 0, slope = 0;
    device.GetGlobalDepthBias(bias, slope);
    EXPECT_EQ(1.5f, bias);
    EXPECT_EQ(2.5f, slope);
    EXPECT_EQ(-1, device.GetForcedCullMode());

    int calls = 0;
    // The callback is passed as a plain function pointer, so the lambda cannot capture the local
    // counter and reaches it through a static pointer instead.
    static int* s_Calls = nullptr;
    s_Calls = &calls;
    device.RunPluginCallback([](int32_t event) { *s_Calls += event; }, 5);
    EXPECT_EQ(5, calls);

    struct CountingArgs : GfxDeviceAsyncCommandArgs
    {
        int completed = 0;
        void Complete() override { ++completed; }
    };
    CountingArgs first, second;
    GfxDeviceAsyncCommandArgs* args[] = { &first, &second };
    // The device has to be filled into each argument record before the callback runs, which the
    // callback checks against the user pointer. Complete must then run once per record.
    device.ExecuteAsync(2, [](GfxDeviceAsyncCommandArgs* a, void* user) { EXPECT_EQ(user, a->device); }, args, &device, JobFence());
    EXPECT_EQ(1, first.completed);
    EXPECT_EQ(1, second.completed);
    caps = GraphicsCaps();
}

// Follows the registration order of a process: no device, one device serving both roles, a
// separate back end, and back to none. It expects that no device is registered when it starts.
TEST(GfxDevice, AccessorsFollowTheCurrentAndBackendDevices)
{
    EXPECT_EQ(nullptr, GetGfxDeviceUnchecked());
    EXPECT_FALSE(IsGfxDevicePresent());
    // With no back end registered, the calling thread already counts as the back-end thread.
    EXPECT_TRUE(IsOnBackendGfxDeviceThread());
    EXPECT_EQ(nullptr, GetBackendGfxDeviceUnchecked());

    TestGfxDevice* device = NewWithLabel<TestGfxDevice>(kMemGfxDevice);
    SetGfxDevice(device);
    EXPECT_EQ(device, &GetGfxDevice());
    EXPECT_EQ(device, GetGfxDeviceUnchecked());
    // Without a back end of its own, the back-end accessor answers the current device.
    EXPECT_EQ(device, &GetBackendGfxDevice());
    EXPECT_TRUE(IsGfxDevicePresent());
    EXPECT_EQ(device, GetIGfxDevice());
    EXPECT_NE(nullptr, TextureIdMap::GetMap());

    // A back end registered from another thread belongs to that thread until
    // this one claims it.
    TestGfxDevice* backend = NewWithLabel<TestGfxDevice>(kMemGfxDevice);
    std::thread worker([backend] { SetBackendGfxDevice(backend); });
    // Joined before the checks, so the registration is complete when this thread reads it.
    worker.join();
    EXPECT_EQ(backend, &GetBackendGfxDevice());
    EXPECT_EQ(device, &GetGfxDevice());
    EXPECT_FALSE(IsOnBackendGfxDeviceThread());
    ClaimBackendGfxDeviceThread();
    EXPECT_TRUE(IsOnBackendGfxDeviceThread());
    DestroyBackendGfxDevice();
    // Destroying the separate back end makes the accessor fall back to the current device, which
    // is still alive.
    EXPECT_EQ(device, GetBackendGfxDeviceUnchecked());

    SetGfxThreadingState(2);
    EXPECT_EQ(2, GetGfxThreadingState());
    // Put back to 0 because the state is global and would carry over into later tests.
    SetGfxThreadingState(0);

    DestroyGfxDevice();
    EXPECT_EQ(nullptr, GetGfxDeviceUnchecked());
    EXPECT_FALSE(IsGfxDevicePresent());
    // The texture ID map appears with the device and goes away with it.
    EXPECT_EQ(nullptr, TextureIdMap::GetMap());
}

// Both refusals must happen before any state changes: nothing is bound and the mip level and cube
// face keep their initial 0 and -1. The accepted setup then has to store its level, face and
// slice.
TEST(GfxDevice, SetRenderTargetsRefusesMismatchedSurfaces)
{
    TestGfxDevice device;
    RenderSurfaceBase color = {};
    color.colorSurface = true;
    RenderSurfaceBase depth = {};
    RenderTargetSetup setup = {};
    setup.colorCount = 1;
    setup.mipLevel = 2;
    setup.cubeFace = 3;
    setup.depthSlice = 4;

    LogCapture log;
    // The zeroed depth record has colorSurface false, which is what makes it invalid in a color
    // slot.
    setup.color[0] = &depth;
    setup.depth = &depth;
    SetRenderTargets(device, setup);
    EXPECT_TRUE(log.ExpectMessage("SetRenderTargets: Cannot set a depth surface as a color render target", kLogTypeError));
    setup.color[0] = &color;
    setup.depth = &color;
    SetRenderTargets(device, setup);
    EXPECT_TRUE(log.ExpectMessage("SetRenderTargets: Cannot set a color surface as a depth render target", kLogTypeError));
    EXPECT_EQ(0, device.CountCalls("BindRenderTargets"));
    EXPECT_EQ(0, device.GetMipLevel());
    EXPECT_EQ(-1, device.GetCubeFace());

    setup.depth = &depth;
    SetRenderTargets(device, setup);
    EXPECT_EQ(1, device.CountCalls("BindRenderTargets"));
    EXPECT_EQ(2, device.GetMipLevel());
    EXPECT_EQ(3, device.GetCubeFace());
    EXPECT_EQ(4, device.GetDepthSlice());
}

// Copies the first count words out of a buffer made by TestGfxDevice. The buffer must hold at
// least count * 4 bytes and really be a TestGfxBuffer, as neither is checked.
std::vector<uint32_t> BufferWords(const GfxBuffer* buffer, size_t count)
{
    const TestGfxBuffer* test = static_cast<const TestGfxBuffer*>(buffer);
    std::vector<uint32_t> words(count);
    memcpy(words.data(), test->data.data(), count * 4);
    return words;
}

// Capacity is rounded up to a power of two: 100 vertices get room for 128, so a request for 120
// reuses the buffer, while 200 replaces it with one for 256 and deletes the old one.
TEST(GfxDevice, DefaultVertexBuffersGrowToPowersOfTwo)
{
    TestGfxDevice device;
    int32_t stride = 0;
    GfxBuffer* buffer = GetDefaultVertexBuffer(device, 0, 100, &stride);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(8, stride);
    EXPECT_EQ(128u * 8u, buffer->desc.size);
    EXPECT_EQ(buffer, GetDefaultVertexBuffer(device, 0, 120, &stride));
    GfxBuffer* grown = GetDefaultVertexBuffer(device, 0, 200, &stride);
    EXPECT_EQ(256u * 8u, grown->desc.size);
    ASSERT_EQ(1u, device.deletedBuffers.size());
    EXPECT_EQ(buffer, device.deletedBuffers[0]);
    EXPECT_EQ((std::vector<uint32_t>{ 0xFFFFFFFFu, 0u, 0xFFFFFFFFu, 0u }), BufferWords(grown, 4));

    // A request for 0 vertices still yields a buffer with one vertex, here 8 bytes.
    GfxBuffer* normals = GetDefaultVertexBuffer(device, 1, 0, &stride);
    EXPECT_EQ(8u, normals->desc.size);
    EXPECT_EQ((std::vector<uint32_t>{ 0x00FF0000u, 0x000000FFu }), BufferWords(normals, 2));
    GfxBuffer* tangents = GetDefaultVertexBuffer(device, 2, 3, &stride);
    EXPECT_EQ(28, stride);
    // Three vertices round up to 4, giving 4 × 28 = 112 bytes.
    EXPECT_EQ(4u * 28u, tangents->desc.size);
    // Two vertices of seven floats, 56 bytes in all, enough to see that the pattern repeats from
    // one vertex to the next.
    float values[14];
    memcpy(values, static_cast<TestGfxBuffer*>(tangents)->data.data(), sizeof(values));
    const float expected[7] = { 0, 0, -1, 1, 0, 0, -1 };
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(expected[i % 7], values[i]) << i;
    EXPECT_EQ(nullptr, GetDefaultVertexBuffer(device, 3, 1, &stride));

    ReleaseDeviceHelpers(device);
    // One buffer was deleted when the first kind grew; the release adds the grown, normal and
    // tangent buffers.
    EXPECT_EQ(4u, device.deletedBuffers.size());
    GfxBuffer* head = GetGfxBufferListHead(device);
    // The list is circular around its head, so an empty list is a head whose next link points to
    // itself.
    EXPECT_EQ(head, head->registryNext);
}

TEST(GfxDevice, BufferRegistryLinksEachBufferOnce)
{
    TestGfxDevice device;
    GfxBuffer a, b;
    RegisterGfxBuffer(device, &a);
    RegisterGfxBuffer(device, &b);
    // Registering a buffer again, or the list head itself, must change nothing; a second insertion
    // would corrupt the ring.
    RegisterGfxBuffer(device, &a);
    RegisterGfxBuffer(device, GetGfxBufferListHead(device));
    std::vector<GfxBuffer*> listed;
    GfxBuffer* head = GetGfxBufferListHead(device);
    // The size limit ends the walk even if broken links never lead back to the head.
    for (GfxBuffer* it = head->registryNext; it != head && listed.size() < 10; it = it->registryNext)
        listed.push_back(it);
    EXPECT_EQ((std::vector<GfxBuffer*>{ &a, &b }), listed);
    // Both buffers live on the stack, so they are taken out before they go out of scope.
    UnregisterGfxBuffer(device, &a);
    UnregisterGfxBuffer(device, &b);
    EXPECT_EQ(nullptr, a.registryNext);
    EXPECT_EQ(head, head->registryNext);
}

TEST(GfxDevice, SurfaceRecords)
{
    TestGfxDevice device;
    device.surfaceCreationSucceeds = false;
    // A creation that fails in the back end still returns a record, marked in its flags: the
    // requested 0x2 combined with 0x40 gives 0x42.
    RenderSurfaceBase* failed = device.CreateRenderColorSurface(21, 64, 32, 2, 1, 2, 0, 0x2);
    ASSERT_NE(nullptr, failed);
    EXPECT_EQ(0x42u, failed->flags);
    EXPECT_TRUE(failed->colorSurface);
    EXPECT_EQ(2, failed->samples);
    EXPECT_EQ(21u, failed->textureID);
    device.surfaceCreationSucceeds = true;
    RenderSurfaceBase* depth = device.CreateRenderDepthSurface(22, 64, 32, 1, 1, 2, 0, 0);
    EXPECT_EQ(0u, depth->flags);
    EXPECT_FALSE(depth->colorSurface);

    // The back-buffer records alias the given surfaces and are never destroyed.
    device.SetBackBufferColorDepthSurface(failed, depth);
    RenderSurfaceBase* backColor = device.GetBackBufferColorSurface();
    ASSERT_NE(nullptr, backColor);
    EXPECT_TRUE(backColor->backBuffer);
    EXPECT_EQ(21u, backColor->textureID);
    // The handle is passed by reference. An ordinary surface's handle is set to null by the
    // destroy call, whereas a back-buffer record's handle stays as it was.
    RenderSurfaceHandle handle = backColor;
    device.DestroyRenderSurface(handle);
    EXPECT_EQ(backColor, handle);
    EXPECT_EQ(0, device.CountCalls("DestroySurfaceObjects"));

    // The alias takes over the size of the depth surface but carries its own texture ID, and the
    // back end is told the ID it replaces, 22.
    RenderSurfaceBase* alias = CreateAliasSurface(device, 30, depth);
    EXPECT_EQ(30u, alias->textureID);
    EXPECT_EQ(22u, device.retargetedFrom);
    EXPECT_EQ(64, alias->width);

    for (RenderSurfaceBase* surface : { failed, depth, alias })
    {
        handle = surface;
        device.DestroyRenderSurface(handle);
        EXPECT_EQ(nullptr, handle);
    }
    // The earlier check found a count of 0, so these three come from the loop alone.
    EXPECT_EQ(3, device.CountCalls("DestroySurfaceObjects"));
    // DestroyRenderSurface leaves the back-buffer records alone, so their memory is freed
    // directly.
    device.FreeSurfaceRecord(device.GetBackBufferColorSurface());
    device.FreeSurfaceRecord(device.GetBackBufferDepthSurface());
}

// Eight threads ask for the VBO at the same time; one creation must win and the others must
// receive that same object. Each thread writes its own element of seen, so the results need no
// lock.
TEST(GfxDevice, DynamicVBOIsCreatedOnceAcrossThreads)
{
    TestGfxDevice device;
    std::vector<std::thread> threads;
    std::vector<DynamicVBO*> seen(8, nullptr);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] { seen[t] = &GetDynamicVBO(device); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(1, device.createdVBOs.load());
    for (DynamicVBO* vbo : seen)
        EXPECT_EQ(seen[0], vbo);
    // The frame number has to pass through the device to the VBO, where AdvanceFrame stores it.
    device.NotifyDynamicVBOFrameEnd(7);
    EXPECT_EQ(7u, static_cast<TestDynamicVBO*>(seen[0])->lastFrame);
}

// A rectangle and the height of its target, with the y and height expected after the flip; x and
// width must come through unchanged.
struct FlipCase
{
    RectInt rect;
    int32_t height;
    int32_t y;
    int32_t flippedHeight;
};

TEST(GfxDevice, FlipRectYConvertsBetweenOrigins)
{
    // The flipped y is target height - (y + height): 100 - (0 + 20) = 80. A negative result is cut
    // off the height and y becomes 0, so y 90 with height 30 gives -20 and leaves 10. When the cut
    // exceeds the height, as with y 120, the height stops at 0.
    const FlipCase cases[] = {
        { { 0, 0, 10, 20 }, 100, 80, 20 },
        { { 5, 70, 10, 30 }, 100, 0, 30 },
        { { 0, 90, 10, 30 }, 100, 0, 10 },  // reaches past the top: cut
        { { 0, -10, 10, 30 }, 100, 80, 30 }, // starts below 0: kept, from 80 up to 110
        { { 0, 120, 10, 10 }, 100, 0, 0 },
    };
    for (const FlipCase& c : cases)
    {
        const RectInt flipped = FlipRectY(c.rect, c.height);
        EXPECT_EQ(c.rect.x, flipped.x);
        EXPECT_EQ(c.rect.width, flipped.width);
        EXPECT_EQ(c.y, flipped.y) << c.rect.y;
        EXPECT_EQ(c.flippedHeight, flipped.height) << c.rect.y;
    }
}
}

namespace
{
TEST(GraphicsCaps, DefaultsBeforeADeviceFillsThem)
{
    // A fresh local record, so the defaults are checked independently of what other tests did to
    // the shared one.
    const GraphicsCaps caps;
    EXPECT_EQ(20, caps.shaderLevel);
    EXPECT_EQ(2, caps.activeTier);
    EXPECT_EQ(8, caps.maxTexturesPerProgram);
    EXPECT_EQ(0, caps.maxRandomWriteTargets);
    EXPECT_FALSE(caps.hasLinearRendering);
    EXPECT_EQ(0, caps.gles.level);
    EXPECT_FALSE(caps.gles.HasGpuProgramKind(0));

    GraphicsCaps& current = GetGraphicsCaps();
    // Repeated calls must return the same object, since callers keep references to it and write
    // through them.
    EXPECT_EQ(&current, &GetGraphicsCaps());
    // One string is long enough to need storage outside the inline buffer and the next one is much
    // shorter, so the release is tried on both lengths.
    current.rendererString = "Renderer with a name longer than the inline buffer";
    current.driverVersionString = "Mesa 22.3.6";
    ReleaseGraphicsCapsStrings();
    EXPECT_TRUE(current.rendererString.empty());
    EXPECT_TRUE(current.driverVersionString.empty());
}
}
