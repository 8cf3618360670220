// Replaying a stream: global values, keywords, matrices, the saved and
// restored state, and how unknown or malformed records stop the buffer.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Rendering/CommandBuffers/CommandBufferExecution.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTargets.h"
#include "Runtime/Rendering/CommandBuffers/CommandBufferTestRecorder.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Notes the matrix, depth-bias and callback operations besides the ones the
// recording device notes, reads included.
class TarvoCommandBufferTestDevice : public TestGfxDevice
{
public:
    // Like the other state overrides, notes the call and then runs the base version, so that tests
    // can check both the order of calls and the values left in the device.
    void SetWorldMatrix(const Matrix4x4f& m) override { calls.push_back("SetWorldMatrix"); GfxDevice::SetWorldMatrix(m); }
    void SetViewMatrix(const Matrix4x4f& m) override
    {
        calls.push_back("SetViewMatrix");
        // The base setter calls UpdateViewProjectionMatrix, which lands in the override below. The
        // flag is up just for that call, so an update asked for by the replay can be told from
        // this one.
        m_InsideSetter = true;
        GfxDevice::SetViewMatrix(m);
        m_InsideSetter = false;
    }
    void SetProjectionMatrix(const Matrix4x4f& m) override { calls.push_back("SetProjectionMatrix"); GfxDevice::SetProjectionMatrix(m); }
    // Only the update a caller asks for, not the one the view setter makes.
    void UpdateViewProjectionMatrix() override
    {
        if (!m_InsideSetter)
            calls.push_back("UpdateViewProjectionMatrix");
        GfxDevice::UpdateViewProjectionMatrix();
    }
    // Reads are noted as well, so that a test expecting no calls at all also catches the state
    // being saved.
    const Matrix4x4f& GetViewMatrix() override { calls.push_back("GetViewMatrix"); return GfxDevice::GetViewMatrix(); }
    void SetGlobalDepthBias(float b, float s) override { calls.push_back("SetGlobalDepthBias"); GfxDevice::SetGlobalDepthBias(b, s); }
    void GetGlobalDepthBias(float& b, float& s) override { calls.push_back("GetGlobalDepthBias"); GfxDevice::GetGlobalDepthBias(b, s); }
    void RunPluginCallback(PluginRenderEventFunction callback, int32_t eventID) override
    {
        calls.push_back("RunPluginCallback");
        // Calls through the pointer it was given, so the event id arrives only if the 64-bit value
        // came through the stream intact.
        callback(eventID);
    }
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t offset) override
    {
        // The arguments go into the text, so one comparison of strings checks the handles, the
        // offset and the order of the copies.
        calls.push_back("CopyComputeBufferCount " + std::to_string(source) + " " + std::to_string(destination) + " " + std::to_string(offset));
    }

    // The calls that start with `prefix`, in order.
    std::vector<std::string> CallsAmongPrefix(const std::string& prefix) const
    {
        std::vector<std::string> picked;
        for (const std::string& call : calls)
            if (call.compare(0, prefix.size(), prefix) == 0)
                picked.push_back(call);
        return picked;
    }

    // The calls among `names`, in order.
    std::vector<std::string> CallsAmong(std::initializer_list<const char*> names) const
    {
        std::vector<std::string> picked;
        for (const std::string& call : calls)
            if (std::find(names.begin(), names.end(), call) != names.end())
                picked.push_back(call);
        return picked;
    }

private:
    bool m_InsideSetter = false;
};

// Sixteen different values, so an element read from the wrong offset shows up. CountingMatrix(300)
// runs from 300 to 315.
Matrix4x4f CountingMatrix(float start)
{
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix.m_Data[i] = start + float(i);
    return matrix;
}

// Compares the bytes with no tolerance: a matrix that went through the stream or the saved state
// must come back unrounded.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}

// A plain function pointer cannot carry a test object with it, so the callback leaves its event id
// here. The test using it sets this to 0 first.
int32_t s_PluginEventSeen = 0;
void TarvoCommandBufferPluginCallback(int32_t eventID)
{
    s_PluginEventSeen = eventID;
}

// Installs a recording device as the global one and replays a buffer that the tests fill through
// the recorder. Tests with several cases clear the stream themselves, because the recorder appends
// and Execute leaves the records in place.
class CommandBufferExecutionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&device);
        // The set of messages already logged outlives a single test. Without the clearing, a
        // message seen earlier would not be logged again and a test waiting for it would fail.
        ClearLogMessageOnceSet();
        // The name ends the expected error messages, so the two have to change together.
        buffer.SetName("tarvo_commands");
        // The opposite of what the replay sets, so that a restore that did not happen can be seen.
        context.bindStencilStateObject = false;
    }
    // The device is a member of the fixture and is about to be destroyed, so the global pointer
    // must not go on pointing at it.
    void TearDown() override { SetGfxDevice(nullptr); }

    void Execute() { ExecuteCommandBuffer(buffer, context, &queue, false, nullptr); }

    // kind 26 with the given flags
    void RecordViewProjection(bool projection, bool view)
    {
        // 4 bytes of kind, two matrices of 64 and two flag bytes make 134, rounded up to 136 to
        // keep the records on 4-byte boundaries.
        recorder.Begin(kCommandSetViewProjectionMatrices, 136);
        // The projection starts at 100 and the view at 200, so that swapping the two matrices
        // would change the values.
        for (int i = 0; i < 16; ++i)
            recorder.Put(4 + 4 * i, 100.0f + i).Put(68 + 4 * i, 200.0f + i);
        recorder.Put<uint8_t>(132, projection).Put<uint8_t>(133, view);
    }

    TarvoCommandBufferTestDevice device;
    RenderingCommandBuffer buffer{ kMemRenderer };
    // Built from buffer, so it has to be declared after it.
    CommandBufferTestRecorder recorder{ buffer };
    ShaderPassContext context;
    RenderNodeQueue queue{ kMemRenderer };
};

// The counter copy names device buffers by their handles: a zero handle, or
// a value no handle has, copies nothing.
TEST_F(CommandBufferExecutionTest, CounterCopiesReachTheDeviceWithTheirBuffers)
{
    CommandBufferTestRecorder record(buffer);
    // Source, destination and offset. The fourth source differs from handle 5 only above its low
    // 32 bits: cut down to 32 bits it would pass as 5, so this case fails if the handle is
    // narrowed before it is checked.
    const uint64_t copies[][3] = { { 5, 6, 8 }, { 0, 6, 0 }, { 5, 0, 0 }, { (uint64_t(1) << 32) + 5, 6, 0 }, { 7, 9, 4 } };
    for (const auto& copy : copies)
    {
        // Returns the position where the 8-byte values begin. That depends on where the record
        // falls in the stream, so the writes go through it and not through fixed offsets.
        const size_t values = record.BeginAligned(kCommandCopyCounterValue, 24);
        record.Put(values, copy[0]).Put(values + 8, copy[1]).Put(values + 16, uint32_t(copy[2]));
    }
    Execute();
    // The last copy is there to show that a skipped one does not stop the buffer.
    EXPECT_EQ((std::vector<std::string>{ "CopyComputeBufferCount 5 6 8", "CopyComputeBufferCount 7 9 4" }),
              device.CallsAmongPrefix("CopyComputeBufferCount"));
}

TEST_F(CommandBufferExecutionTest, EmptyStreamTouchesNothing)
{
    Execute();
    EXPECT_TRUE(device.calls.empty());
    // Still null because the early return comes before the list of temporaries is chosen, even for
    // the buffer's own list.
    EXPECT_EQ(nullptr, buffer.GetActiveTempRTs());
    EXPECT_FALSE(context.bindStencilStateObject);
}

TEST_F(CommandBufferExecutionTest, GlobalValuesAndKeywordsReachContextAndDevice)
{
    // The high bits mark the last two as device built-ins, with 3 and 12 as their indices. The
    // matrix tag does not fit a positive int32_t, hence the unsigned literal and the cast.
    const int32_t floatName = 501, vectorName = 502, builtinVector = 0x40000000 | 3, builtinMatrix = int32_t(0x80000000u | 12);
    // Words writes the kind and then the listed words from +4 on; Put takes offsets from the
    // record's start, so the value goes to +8, after the name.
    recorder.Words(kCommandSetGlobalFloat, 12, { floatName }).Put(8, 2.5f);
    recorder.Words(kCommandSetGlobalVector, 24, { vectorName }).PutFloats(8, { 1, 2, 3, 4 });
    recorder.Words(kCommandSetGlobalVector, 24, { builtinVector }).PutFloats(8, { 5, 6, 7, 8 });
    recorder.Words(kCommandSetGlobalMatrix, 72, { builtinMatrix });
    for (int i = 0; i < 16; ++i)
        recorder.Put(8 + 4 * i, 300.0f + i);
    recorder.Words(kCommandSetShaderKeyword, 12, { 5 }).Put<uint8_t>(8, 1);
    recorder.Words(kCommandSetShaderKeyword, 12, { 7 }).Put<uint8_t>(8, 0);
    // The callback pointer is a 64-bit value and has to lie on an 8-byte boundary, which the float
    // and keyword records before it do not ensure.
    const size_t values = recorder.BeginAligned(kCommandRunPluginCallback, 16);
    recorder.Put(values, reinterpret_cast<uint64_t>(&TarvoCommandBufferPluginCallback)).Put<int32_t>(values + 8, 77);
    // Keyword 7 starts out enabled, otherwise the record that disables it would have nothing to
    // change and the check would prove nothing.
    context.keywords.Enable(7);
    s_PluginEventSeen = 0;

    Execute();

    const ShaderPropertySheet& sheet = context.globalProperties;
    EXPECT_EQ(2.5f, sheet.GetFloat(sheet.FindProperty(floatName, ShaderPropertySheet::kFloat)));
    EXPECT_EQ(Vector4f(1, 2, 3, 4), sheet.GetVector(sheet.FindProperty(vectorName, ShaderPropertySheet::kVector)));
    // A built-in's name must not turn up in the sheet as well; its value goes to the device alone,
    // under index 3.
    EXPECT_EQ(-1, sheet.FindProperty(builtinVector, ShaderPropertySheet::kVector));
    EXPECT_EQ(Vector4f(5, 6, 7, 8), device.GetBuiltinParamValues().GetVector(3));
    EXPECT_EQ(-1, sheet.FindProperty(builtinMatrix, ShaderPropertySheet::kMatrix));
    EXPECT_TRUE(SameMatrix(CountingMatrix(300), device.GetBuiltinParamValues().GetMatrix(12)));
    EXPECT_TRUE(context.keywords.IsEnabled(5));
    EXPECT_FALSE(context.keywords.IsEnabled(7));
    EXPECT_EQ(77, s_PluginEventSeen);
}

TEST_F(CommandBufferExecutionTest, ViewProjectionSetsWhatItsBytesSay)
{
    struct Case
    {
        bool projection, view;
        std::vector<std::string> during; // the matrix calls before the restore's four
    };
    const Case cases[] = {
        { true, true, { "SetProjectionMatrix", "SetViewMatrix" } },
        { true, false, { "SetProjectionMatrix", "UpdateViewProjectionMatrix" } },
        { false, true, { "SetViewMatrix" } },
        { false, false, {} },
    };
    for (const Case& test : cases)
    {
        // Without this the records of the earlier cases would be replayed along with this one's.
        buffer.GetStream().clear();
        RecordViewProjection(test.projection, test.view);
        device.calls.clear();
        Execute();
        std::vector<std::string> expected = test.during;
        // The four calls are expected even when both flags are false, because the restore writes
        // these values without asking whether they changed. The projection stands before the view
        // for the sake of the combined matrix.
        for (const char* restore : { "SetGlobalDepthBias", "SetProjectionMatrix", "SetViewMatrix", "SetWorldMatrix" })
            expected.push_back(restore);
        // The restore adds no UpdateViewProjectionMatrix of its own: the update made inside the
        // view setter is left out by the device's flag.
        EXPECT_EQ(expected, device.CallsAmong({ "SetProjectionMatrix", "SetViewMatrix", "SetWorldMatrix",
                                                "UpdateViewProjectionMatrix", "SetGlobalDepthBias" }))
            << test.projection << test.view;
    }
}

TEST_F(CommandBufferExecutionTest, StateBeforeComesBackAfter)
{
    // The three matrices cover 1 to 16, 20 to 35 and 40 to 55. The ranges do not overlap, so
    // putting one back in another's place would fail the comparison.
    device.SetViewMatrix(CountingMatrix(1));
    device.SetProjectionMatrix(CountingMatrix(20));
    device.SetWorldMatrix(CountingMatrix(40));
    // Both numbers are exact in binary, so they can be compared with EXPECT_EQ below, and they
    // differ from the 3 and 4 that the record sets.
    device.SetGlobalDepthBias(0.25f, 0.5f);
    RecordViewProjection(true, true);
    recorder.Words(kCommandSetGlobalDepthBias, 12, {}).PutFloats(4, { 3, 4 });

    Execute();

    EXPECT_TRUE(SameMatrix(CountingMatrix(1), device.GetViewMatrix()));
    EXPECT_TRUE(SameMatrix(CountingMatrix(20), device.GetProjectionMatrix()));
    EXPECT_TRUE(SameMatrix(CountingMatrix(40), device.GetWorldMatrix()));
    float bias = 0, slope = 0;
    device.GetGlobalDepthBias(bias, slope);
    EXPECT_EQ(0.25f, bias);
    EXPECT_EQ(0.5f, slope);
    EXPECT_FALSE(context.bindStencilStateObject);
}

TEST_F(CommandBufferExecutionTest, TargetsComeBackOnlyAfterATargetChange)
{
    struct Case
    {
        const char* rule;
        int32_t kind;
        RenderTargetRef target;
        // Counts calls to BindRenderTargets: 2 when the record binds and the restore binds again,
        // 1 when only the restore does, 0 when neither does.
        int binds; // the record's and the restore's
    };
    // { 0, 2, -1 } is the back buffer by type, and { 0, 0, 901 } names a temporary that was never
    // made. The same missing name gives 0 binds for the single-target record but 1 for the
    // multiple one, which raises targetsChanged even when it binds nothing.
    const Case cases[] = {
        { "target set, then the saved ones", kCommandSetRenderTarget, { 0, 2, -1 }, 2 },
        { "missing temporary skips the record", kCommandSetRenderTarget, { 0, 0, 901 }, 0 },
        { "no target record", kCommandSetGlobalTexture, { 0, 2, -1 }, 0 },
        { "multiple targets, one missing: only the saved ones", kCommandSetRenderTargetMulti, { 0, 0, 901 }, 1 },
        { "multiple targets resolved, then the saved ones", kCommandSetRenderTargetMulti, { 0, 2, -1 }, 2 },
    };
    for (const Case& test : cases)
    {
        buffer.GetStream().clear();
        if (test.kind == kCommandSetRenderTargetMulti)
        {
            // colour 0 the case's target, colour 1 and the depth target the back buffer
            recorder.Words(test.kind, 128, { 2 }).Put(8, test.target.textureID).Put(40, test.target.builtinType);
            // Colour 1's words lie one step into each array, its type at 40 + 4 = 44 and its name
            // at 72 + 4 = 76. The depth triple starts at 104, so its type is at 108 and its name
            // at 112.
            recorder.Put(72, test.target.nameID).Put(44, 2).Put(76, -1).Put(108, 2).Put(112, -1);
        }
        else
            recorder.Words(test.kind, test.kind == kCommandSetRenderTarget ? 28 : 20,
                           { test.target.textureID, test.target.builtinType, test.target.nameID });
        device.calls.clear();
        // The missing temporary may log an error, which is not what this test is about, so the
        // capture lets errors pass.
        LogCapture log(LogCapture::kAllowErrors);
        Execute();
        EXPECT_EQ(test.binds, device.CountCalls("BindRenderTargets")) << test.rule;
    }
}

TEST_F(CommandBufferExecutionTest, GlobalTextureWithoutTypeOrTextureSetsNoTexture)
{
    const int32_t name = 650;
    // Id 0 with type -1 takes the branch for plain textures, where no target is resolved and the
    // lookup finds no texture.
    recorder.Words(kCommandSetGlobalTexture, 20, { name, 0, -1, -1 });
    Execute();
    const int32_t offset = context.globalProperties.FindTextureOffset(name);
    // The property has to exist even without a texture. This is an ASSERT because the offset is
    // used as an index on the next line.
    ASSERT_GE(offset, 0);
    EXPECT_EQ(0, context.globalProperties.GetTextureEntry(offset).textureID);
}

TEST_F(CommandBufferExecutionTest, BadRecordStopsAndRestores)
{
    struct Case
    {
        const char* rule;
        bool depthBiasFirst;
        int32_t badKind;
        int32_t badWord; // the word after the kind
        const char* message;
    };
    // The 33 in the first message is kCommandKindCount, which stands in while no record has run;
    // 28 is the depth bias record's kind. The malformed record is at offset 12 because the depth
    // bias record ahead of it is 12 bytes long, and its colour count of 9 exceeds the eight slots.
    const Case cases[] = {
        { "unknown kind first", false, 40, 0, "Unknown RenderingCommandBuffer command: 40 (previous command: 33) in tarvo_commands" },
        { "unknown kind after another", true, 40, 0, "Unknown RenderingCommandBuffer command: 40 (previous command: 28) in tarvo_commands" },
        { "malformed record", true, kCommandSetRenderTargetMulti, 9, "RenderingCommandBuffer: malformed command 12 at offset 12 in tarvo_commands" },
    };
    for (const Case& test : cases)
    {
        buffer.GetStream().clear();
        if (test.depthBiasFirst)
            recorder.Words(kCommandSetGlobalDepthBias, 12, {}).PutFloats(4, { 3, 4 });
        recorder.Words(test.badKind, test.badKind == kCommandSetRenderTargetMulti ? 128 : 8, { test.badWord });
        // A valid record after the bad one: if the replay went on past the failure, property 600
        // would be in the sheet.
        recorder.Words(kCommandSetGlobalFloat, 12, { 600 }).Put(8, 1.0f);
        // Differs from the 3 and 4 that the record sets, so the check below tells whether the
        // state came back after the stop.
        device.SetGlobalDepthBias(0.0f, 0.0f);

        LogCapture log;
        Execute();
        EXPECT_TRUE(log.ExpectMessage(test.message, kLogTypeError)) << test.rule;
        EXPECT_EQ(-1, context.globalProperties.FindProperty(600, ShaderPropertySheet::kFloat)) << test.rule;
        // Starts at 1 so that the 0 compared below can only have come from the device.
        float bias = 1, slope = 1;
        device.GetGlobalDepthBias(bias, slope);
        EXPECT_EQ(0.0f, bias) << test.rule;
        EXPECT_FALSE(context.bindStencilStateObject) << test.rule;
    }
}
}

// Each malformed record stops the buffer with its message and the state
// restored. The stream's storage is exactly its used bytes, which a padding
// record makes a multiple of the stream's 64-byte alignment where the bad
// record's length allows: a read past them is then one past the allocation,
// which the address-sanitizer build and the guard-page allocator
// ("-debugallocator") report.
TEST_F(CommandBufferExecutionTest, MalformedRecordsStopWithoutReadingPastTheStream)
{
    struct Case
    {
        const char* rule;
        int32_t kind;   // in the message
        // Has to equal the bytes that write adds, alignment included, because the padding is
        // worked out from it before the record is written. Asking BeginAligned for 12 counts as 16
        // here: the kind word ends at +4 and the 8-byte values move up to +8.
        size_t length;  // of the bad record
        std::function<void(CommandBufferTestRecorder&)> write;
    };
    const Case cases[] = {
        { "record cut short", kCommandSetGlobalMatrix, 68, [](CommandBufferTestRecorder& r) { r.Words(kCommandSetGlobalMatrix, 68, { 3 }); } },
        { "kind word cut short", -1, 2, [](CommandBufferTestRecorder& r) {
             // Two bytes cannot hold a kind word, so there is no kind to report and the message
             // shows -1.
             RenderingCommandBuffer::Stream& stream = r.Buffer().GetStream();
             stream.resize_initialized(stream.size() + 2, 0);
         } },
        { "count past the stream", kCommandSetGlobalMatrixArray, 12 + 64,
          [](CommandBufferTestRecorder& r) { r.Words(kCommandSetGlobalMatrixArray, 12 + 64, { 3, 2 }); } },
        { "count word past the stream", kCommandSetComputeValueParam, 12,
          [](CommandBufferTestRecorder& r) { r.Words(kCommandSetComputeValueParam, 12, { 1, 2 }); } },
        { "8-aligned values past the stream", kCommandRunPluginCallback, 16,
          [](CommandBufferTestRecorder& r) { r.BeginAligned(kCommandRunPluginCallback, 12); } },
        { "colour count 9", kCommandSetRenderTargetMulti, 128,
          [](CommandBufferTestRecorder& r) { r.Words(kCommandSetRenderTargetMulti, 128, { 9 }); } },
        { "sheet past the shared objects", kCommandDrawMesh, 84,
          [](CommandBufferTestRecorder& r) { r.Begin(kCommandDrawMesh, 84); r.Put<int32_t>(80, 0); } },
        { "nodes past the node count", kCommandDrawRenderer, 16,
          [](CommandBufferTestRecorder& r) { r.Begin(kCommandDrawRenderer, 16); r.Buffer().SetRenderNodeCount(0); } },
        { "negative DrawRenderer sub-mesh", kCommandDrawRenderer, 16,
          [](CommandBufferTestRecorder& r) { r.Begin(kCommandDrawRenderer, 16); r.Put<int16_t>(12, -1); } },
        { "keyword past the set", kCommandSetShaderKeyword, 12, [](CommandBufferTestRecorder& r) { r.Words(kCommandSetShaderKeyword, 12, { 256 }); } },
        { "builtin vector past the device's", kCommandSetGlobalVector, 24,
          [](CommandBufferTestRecorder& r) { r.Words(kCommandSetGlobalVector, 24, { 0x40000000 | 114 }); } },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.rule);
        // Depth bias, then a float array padding the bad record's start so
        // that the stream ends on a multiple of 64 (of 4 at least).
        const size_t padded = (12 + 12 + test.length + 63) & ~size_t(63);
        // For the matrix cut to 68 bytes, padded is 155 rounded down to 128, which leaves 36 bytes
        // or 9 floats: 12 + 12 + 36 + 68 = 128. The two-byte case also gets 9 floats and ends at
        // 62, because the division drops what is less than a float.
        const size_t floats = (padded - 12 - 12 - test.length) / 4;
        RenderingCommandBuffer scratch(kMemRenderer);
        CommandBufferTestRecorder write(scratch);
        write.Words(kCommandSetGlobalDepthBias, 12, {}).PutFloats(4, { 3, 4 });
        write.Words(kCommandSetGlobalFloatArray, 12 + 4 * floats, { 700, int32_t(floats) });
        // Taken after the two valid records and before the bad one, so it is the offset the
        // message must name: 60 for the matrix cut to 68 bytes.
        const size_t badOffset = scratch.GetStream().size();
        test.write(write);
        // The scratch stream has grown record by record and may have spare room behind its last
        // byte, where a read too far would go unnoticed. The bytes are therefore copied to a
        // buffer of their exact size.
        RenderingCommandBuffer exact(kMemRenderer);
        exact.SetName("tarvo_commands");
        // The node count is kept outside the stream and would not come with the copied bytes. The
        // case that sets it to 0 depends on it.
        exact.SetRenderNodeCount(scratch.GetRenderNodeCount());
        exact.GetStream().resize_uninitialized(scratch.GetStream().size(), true);
        std::memcpy(exact.GetStream().data(), scratch.GetStream().data(), scratch.GetStream().size());
        device.SetGlobalDepthBias(0.0f, 0.0f);
        // The two DrawRenderer cases have the same kind and length and so the same offset, which
        // gives them the same message. Without this the second would not be logged.
        ClearLogMessageOnceSet();

        LogCapture log;
        ExecuteCommandBuffer(exact, context, &queue, false, nullptr);
        EXPECT_TRUE(log.ExpectMessage("RenderingCommandBuffer: malformed command " + std::to_string(test.kind) + " at offset " +
                                          std::to_string(badOffset) + " in tarvo_commands",
                                      kLogTypeError));
        float bias = 1, slope = 1;
        device.GetGlobalDepthBias(bias, slope);
        // The depth bias record ahead of the bad one has run and set 3, so a 0 here shows that
        // stopping early still restores the state.
        EXPECT_EQ(0.0f, bias);
        EXPECT_FALSE(context.bindStencilStateObject);
    }
}
