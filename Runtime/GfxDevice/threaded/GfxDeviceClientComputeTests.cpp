// Compute work through the client: the dispatch resource set as the stream
// carries it, and a kernel dispatched on the headless GLES device directly,
// through a forwarding client and through the render thread.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/threaded/ComputeSetPayload.h"
#include "Runtime/GfxDevice/threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/Shaders/Compute/ComputeShaderTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A set with `entries` of each kind, every field distinct.
struct TarvoComputeSetFixture
{
    // The vectors are filled completely before `set` takes their data() pointers, since a later
    // push_back could move an array. `set` borrows from the fixture's own vectors, so the fixture
    // must outlive any use of it, and a copied fixture's `set` would still point into the
    // original.
    explicit TarvoComputeSetFixture(int32_t entries)
    {
        for (int32_t i = 0; i < entries; ++i)
        {
            textureIDs.push_back(100 + i);
            dimensions.push_back(2 + i % 3);
            units.push_back(i);
            // Negative from the second entry on (0, -1, -2), so a sign lost in the stream shows
            // up.
            samplers.push_back(-i);
            bufferIDs.push_back(200 + i);
            bindings.push_back(kComputeBindingTexture | i);
            counters.push_back(PackComputeCounterBinding(i, 4 * i));
            targetBuffers.push_back(300 + i);
            targetTextures.push_back(400 + i);
            // Odd entries carry the sign bit: entry 1 is INT32_MIN | 1, or -2147483647, while
            // entry 2 is plain 2.
            targetBindings.push_back(i % 2 == 0 ? i : INT32_MIN | i);
            // Targets without and with a counter alternate; the odd ones share one packed value.
            targetCounters.push_back(i % 2 == 0 ? kNoComputeCounter : PackComputeCounterBinding(1, 1020));
        }
        // Each kind has its own count ahead of its arrays: four arrays for textures, three for
        // buffers, four for targets. A test can therefore spoil one kind and leave the others
        // whole.
        set = ComputeBufferSet{ entries, textureIDs.data(), dimensions.data(), units.data(), samplers.data(), entries, bufferIDs.data(), bindings.data(),
            counters.data(), entries, targetBuffers.data(), targetTextures.data(), targetBindings.data(), targetCounters.data() };
    }
    std::vector<TextureID> textureIDs, targetTextures;
    std::vector<int32_t> dimensions, units, samplers, targetBindings;
    std::vector<ComputeBufferID> bufferIDs, targetBuffers;
    std::vector<uint32_t> bindings;
    std::vector<int64_t> counters, targetCounters;
    ComputeBufferSet set;
};

// `count` is what the reader kept, not what was sent: of 33 sent entries, indices 0 to 31 are
// compared. A count of 0 touches no array, so the pointers of empty lists are not read.
void ExpectSameEntries(const ComputeBufferSet& sent, const ComputeBufferSet& read, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent.textureIDs[i], read.textureIDs[i]);
        EXPECT_EQ(sent.textureDimensions[i], read.textureDimensions[i]);
        EXPECT_EQ(sent.textureUnits[i], read.textureUnits[i]);
        EXPECT_EQ(sent.textureSamplers[i], read.textureSamplers[i]);
        EXPECT_EQ(sent.bufferIDs[i], read.bufferIDs[i]);
        EXPECT_EQ(sent.bufferBindings[i], read.bufferBindings[i]);
        EXPECT_EQ(sent.bufferCounters[i], read.bufferCounters[i]);
        EXPECT_EQ(sent.targetBufferIDs[i], read.targetBufferIDs[i]);
        EXPECT_EQ(sent.targetTextureIDs[i], read.targetTextureIDs[i]);
        EXPECT_EQ(sent.targetBindings[i], read.targetBindings[i]);
        EXPECT_EQ(sent.targetCounters[i], read.targetCounters[i]);
    }
}

TEST(ComputeSetPayload, EveryFieldArrivesAtEitherAlignmentAndEachKindKeepsThirtyTwo)
{
    // Three entries run at both starts; 33 is one over the limit and must come back as 32.
    const struct
    {
        int32_t entries, kept;
        bool shifted;
    } cases[] = { { 0, 0, false }, { 3, 3, false }, { 3, 3, true }, { 33, 32, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.entries << " entries" << (c.shifted ? ", 4 bytes on" : ""));
        ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 4096, kMemGfxThread);
        GfxCommandWriter writer(stream, true);
        // One int ahead of the payload moves its start by four bytes, half the size of the 64-bit
        // counters it carries. The reader has to take the same int off first.
        if (c.shifted)
            writer.WriteInt(7);
        TarvoComputeSetFixture sent(c.entries);
        WriteComputeSetPayload(writer, sent.set);
        // A marker right behind the payload: if the reader used up fewer or more bytes than the
        // writer produced, this value would not come back.
        writer.WriteInt(0x5EA1);
        writer.Publish();

        GfxCommandReader reader(stream, true);
        if (c.shifted)
            reader.ReadInt();
        // Errors are allowed because the 33-entry case is meant to log.
        LogCapture log(LogCapture::kAllowErrors);
        ComputeSetPayload payload;
        ReadComputeSetPayload(reader, payload);
        EXPECT_EQ(0x5EA1, reader.ReadInt()) << "the stream stays in step";
        EXPECT_EQ(c.kept, payload.set.textureCount);
        EXPECT_EQ(c.kept, payload.set.bufferCount);
        EXPECT_EQ(c.kept, payload.set.targetCount);
        ExpectSameEntries(sent.set, payload.set, c.kept);
        // The texture and target lists are over the limit as well, but the message is checked for
        // the buffers alone.
        if (c.entries > c.kept)
        {
            EXPECT_TRUE(log.ExpectMessage("GfxDeviceWorker: a dispatch binds 33 compute buffers; only the first 32 are bound", kLogTypeError));
        }
    }
    // Lists without arrays or with a negative count travel empty.
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeGrowable, 4096, kMemGfxThread);
    GfxCommandWriter writer(stream, true);
    TarvoComputeSetFixture sent(2);
    // The count stays 2 and three of the four texture arrays are in place: one missing array is
    // enough to empty the list.
    sent.set.textureSamplers = nullptr;
    sent.set.bufferCount = -1;
    WriteComputeSetPayload(writer, sent.set);
    writer.Publish();
    GfxCommandReader reader(stream, true);
    ComputeSetPayload payload;
    ReadComputeSetPayload(reader, payload);
    EXPECT_EQ(0, payload.set.textureCount);
    EXPECT_EQ(0, payload.set.bufferCount);
    // The untouched target list still arrives whole beside the two emptied ones.
    EXPECT_EQ(2, payload.set.targetCount);
}

// Notes the constant buffers an update reaches the back end with.
class TarvoConstantBufferNotingDevice : public TestGfxDevice
{
public:
    // Copies the ids so that they can be checked after the call returns, and does not pass the
    // update on to the base class.
    void UpdateComputeConstantBuffers(int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t*, const uint32_t*, const uint32_t*,
        const int32_t*) override
    {
        updatedIDs.assign(ids, ids + count);
        updatedMask = dirtyMask;
    }
    std::vector<ComputeBufferID> updatedIDs;
    uint32_t updatedMask = 0;
};

// The worker takes each handle's back-end id and writes no buffer whose
// bytes lie past the values block it was given.
TEST(GfxDeviceWorkerCompute, AnUpdateNamesBackEndBuffersAndSkipsValuesOutsideItsBlock)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeRing, 64 * 1024, kMemGfxThread);
    GfxDeviceWorker* worker = CreateGfxDeviceWorker(4, &stream);
    TarvoConstantBufferNotingDevice* backend = NewWithLabel<TarvoConstantBufferNotingDevice>(kMemGfxDevice);
    // The worker starts on the test's own device, and the test runs the one recorded command
    // itself through RunCommand.
    ASSERT_EQ(backend, worker->StartWith(backend, false));
    // The stream carries this handle's address, so the handle must stay alive until RunCommand has
    // read it.
    ClientConstantBufferHandle handle;
    handle.backendBuffer = 77;
    handle.size = 16;
    GfxCommandWriter writer(stream, false);
    writer.WriteCommand(kGfxCommandUpdateComputeConstantBuffers);
    writer.WriteInt(2);
    // The dirty mask: binary 11 marks both buffers as changed.
    writer.WriteInt(3);
    // The first buffer's values span bytes 0 to 15 of the 20-byte block. The second's would span
    // 16 to 31, past the end at 20, and it has no handle either.
    const struct
    {
        const ClientConstantBufferHandle* handle;
        int32_t size, offset, binding;
    } buffers[] = { { &handle, 16, 0, 0 }, { nullptr, 16, 16, 1 } };
    for (const auto& buffer : buffers)
    {
        writer.WritePointer(buffer.handle);
        writer.WriteInt(buffer.size);
        writer.WriteInt(buffer.offset);
        writer.WriteInt(buffer.binding);
    }
    const uint8_t values[20] = {};
    writer.WriteStreamedData(values, sizeof(values));
    writer.Publish();
    LogCapture log;
    worker->RunCommand();
    EXPECT_TRUE(log.ExpectMessage("GfxDeviceWorker: compute constant-buffer values lie outside their block; the buffer is not written", kLogTypeError));
    // The null handle becomes id 0 but keeps its place, so the ids still line up with the mask
    // bits.
    EXPECT_EQ(std::vector<ComputeBufferID>({ 77, 0 }), backend->updatedIDs);
    // The mask went in as 3 and arrives as 1: the bit of the second buffer is cleared, the first
    // is still written.
    EXPECT_EQ(1u, backend->updatedMask);
    DestroyGfxDeviceWorker(worker);
}

// Each invocation writes its input plus the constant-buffer value.
const char kTarvoAddInputSource[] = R"(#version 310 es
layout(local_size_x = 4) in;
layout(std140, binding = 0) uniform Params { uint add; };
layout(std430, binding = 1) readonly buffer In { uint inputs[]; };
layout(std430, binding = 0) buffer Out { uint values[]; };
void main() { values[gl_GlobalInvocationID.x] = inputs[gl_GlobalInvocationID.x] + add; }
)";

// Makes the kernel through `device`, dispatches it over 8 inputs and reads
// the outputs back; also returns the thread-group width reflection gave.
std::vector<uint32_t> DispatchAddInputKernel(GfxDevice& device, uint32_t& groupWidth)
{
    // The shader's resources are described by hand, and their names and slots have to match the
    // source above: Params in uniform slot 0, In in storage slot 1, Out in storage slot 0. GLSL
    // numbers uniform and storage blocks apart, so both kinds can use 0.
    const int32_t params = Varnith::MakeFastPropertyName("Params"), add = Varnith::MakeFastPropertyName("add");
    const int32_t in = Varnith::MakeFastPropertyName("In"), out = Varnith::MakeFastPropertyName("Out");
    ComputeShaderPlatform platform{ kGfxRendererOpenGLES3x, 4, {}, {} };
    platform.constantBuffers.push_back(ComputeShaderConstantBuffer{ params, 16, { { add, 0, 0, 1, 1 } } });
    ComputeShaderKernel kernel;
    kernel.constantBuffers.push_back(ComputeShaderResource{ params, 0, 0, kNoComputeCounter });
    kernel.buffers.push_back(ComputeShaderResource{ in, 1, 0, kNoComputeCounter });
    kernel.randomWrites.push_back(ComputeShaderResource{ out, 0, 0, kNoComputeCounter });
    platform.kernels.push_back(kernel);
    ComputeShaderPtr shader = MakeComputeShader();
    shader->AddPlatformVariant(platform);
    shader->SelectPlatform();
    shader->SetKernelProgram(0, device.CreateComputeProgram(reinterpret_cast<const uint8_t*>(kTarvoAddInputSource), strlen(kTarvoAddInputSource)));
    // The kernel record above sets no group size, so the 4 the caller expects has to come from
    // local_size_x in the compiled program.
    groupWidth = shader->GetKernelResources(0).threadGroupSize[0];

    const ComputeBufferID inputs = device.CreateComputeBufferID(), outputs = device.CreateComputeBufferID();
    // Eight elements of four bytes, 32 bytes in all, which is also the size read back below.
    device.CreateComputeBuffer(inputs, 8, 4, 0);
    device.CreateComputeBuffer(outputs, 8, 4, 0);
    const uint32_t given[8] = { 3, 1, 4, 1, 5, 9, 2, 6 };
    device.SetComputeBufferData(inputs, given, sizeof(given), 0);
    const uint32_t value = 100;
    shader->SetValueParam(add, 4, &value);
    shader->SetBufferParam(0, in, inputs);
    shader->SetBufferParam(0, out, outputs);
    // Two groups of four invocations make eight, one for each element.
    EXPECT_EQ(1, shader->Dispatch(0, 2, 1, 1));
    // Zero is none of the expected results, so a read-back that wrote nothing would fail the
    // comparison.
    std::vector<uint32_t> values(8, 0);
    device.GetComputeBufferData(outputs, values.data(), 32, 0);
    // The shader goes first, while the buffers it refers to and the device that made its program
    // still exist.
    shader.reset();
    device.DestroyComputeBuffer(inputs);
    device.DestroyComputeBuffer(outputs);
    return values;
}

TEST(GfxDeviceClientCompute, AKernelDispatchedThroughTheClientWritesWhatTheDirectDeviceWrites)
{
    const struct
    {
        const char* name;
        uint32_t flags;
    } cases[] = { { "direct", kGfxClientDirect }, { "forwarded", 0 }, { "threaded", kGfxClientThreaded } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        TestContextBridge::Install();
        TestContextBridge::Get().api = 5;
        TextureIdMap::Initialize();
        // A failed ASSERT inside the lambda leaves just the lambda, so the clean-up behind it
        // still runs.
        FinishWithin(60.0, "a dispatch through the client", [&] {
            GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, c.flags);
            ASSERT_NE(nullptr, device);
            ASSERT_TRUE(GetGraphicsCaps().hasCompute);
            // The shader's calls in DispatchAddInputKernel take no device argument, so the device
            // under test is made the current one around them.
            SetGfxDevice(device);
            uint32_t groupWidth = 0;
            // Each input plus 100: 3 gives 103, 9 gives 109.
            EXPECT_EQ(std::vector<uint32_t>({ 103, 101, 104, 101, 105, 109, 102, 106 }), DispatchAddInputKernel(*device, groupWidth));
            EXPECT_EQ(4u, groupWidth);
            SetGfxDevice(nullptr);
            // The cast to void* gives the start of the most derived object, which is the address
            // to free. It has to be taken before the destructor runs, as it relies on the live
            // object's type.
            void* memory = dynamic_cast<void*>(device);
            device->~GfxDevice();
            FreeWithLabel(memory, kMemGfxDevice);
        });
        // Back end, context bridge, caps and threading state are global; they are reset so that
        // the next case starts without the last one's.
        DestroyBackendGfxDevice();
        SetContextBridgeGLES(nullptr);
        GetGraphicsCaps() = GraphicsCaps();
        SetGfxThreadingState(0);
    }
}
}
