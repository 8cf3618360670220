// Display lists recorded by a client over a back-end double, threaded (the
// worker plays them on its render thread) and not (played on the spot).
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Passed to FinishWithin around steps that can wait for the render thread: FinishRendering,
// EndRecording and the client's destruction.
const double kRecordingWaitLimit = 10.0;

// Keeps the rects it is given, so a patched viewport shows its values, and
// a copy of the first keptValueBytes of the values each program bind hands
// over; its programs serve every stage.
class ViewportKeepingDevice : public TestGfxDevice
{
public:
    // The base call has to stay: Count("SetViewport") reads what the base notes, as this override
    // adds nothing to calls itself. When threaded, the worker's thread fills viewports, so tests
    // read it after a Count, which waits for the queue.
    void SetViewport(const RectInt& rect) override
    {
        TestGfxDevice::SetViewport(rect);
        viewports.push_back(rect);
    }
    // Compute programs and constant buffers, only noted: any non-null
    // program and a fresh id each.
    ComputeProgramHandle* CreateComputeProgram(const uint8_t*, size_t) override
    {
        calls.push_back("CreateComputeProgram");
        // The device's own address serves as a non-null handle. Nothing in this class reads
        // through it, and two programs made here share the same value.
        return reinterpret_cast<ComputeProgramHandle*>(this);
    }
    void DestroyComputeProgram(ComputeProgramHandle*) override { calls.push_back("DestroyComputeProgram"); }
    void CreateComputeConstantBuffers(int32_t count, const uint32_t*, ComputeBufferID* idsOut) override
    {
        calls.push_back("CreateComputeConstantBuffers");
        for (int32_t i = 0; i < count; ++i)
            idsOut[i] = CreateComputeBufferID();
    }
    void DestroyComputeConstantBuffers(int32_t, const ComputeBufferID*) override { calls.push_back("DestroyComputeConstantBuffers"); }
    GpuProgram* CreateGpuProgram(int32_t, const void*, size_t, GpuProgramCreationRecord*) override
    {
        GpuProgram* program = NewWithLabel<GpuProgram>(kMemGfxDevice);
        program->m_Stage = 6;
        return program;
    }
    // Pushes one entry per bind, an empty one when the vertex stage has no values, so
    // boundValues[i] belongs to bind i. The bytes are copied because an unthreaded call writes its
    // values into the list's own data: a kept pointer could show a later call's values.
    void BindPreparedPrograms(const PreparedProgramStages& stages) override
    {
        TestGfxDevice::BindPreparedPrograms(stages);
        const uint8_t* values = stages.values[kShaderStageVertex];
        boundValues.push_back(values != nullptr ? std::vector<uint8_t>(values, values + keptValueBytes) : std::vector<uint8_t>());
    }
    std::vector<RectInt> viewports;
    // The copy reads this many bytes unchecked, so it must not exceed the size of the vertex
    // values of the binds that follow. Set it before the recording ends, because EndRecording
    // already plays the first bind. At 0 each bind leaves an empty entry.
    size_t keptValueBytes = 0;
    std::vector<std::vector<uint8_t> > boundValues;
};

// Runs a client over a ViewportKeepingDevice. With the parameter true a called list goes through
// the queue to the worker's thread; with false CallDisplayList plays it before returning. The
// tests look at the back end's notes, so they need a Count between the last client call and the
// first look.
class RecordingClientTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        threaded = GetParam();
        // Allocation and construction are separate steps, so TearDown has to undo them by hand:
        // first the destructor, then FreeWithLabel with the same label.
        void* memory = MallocWithLabel(sizeof(GfxDeviceClient), 32, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__);
        client = new (memory) GfxDeviceClient(kMemGfxDevice, threaded, threaded ? (uint32_t)kGfxClientThreaded : 0u, kGfxLiveQueueSize);
        backend = NewWithLabel<ViewportKeepingDevice>(kMemGfxDevice);
        // The worker has to run on this very double, since the tests read its notes through the
        // backend pointer.
        ASSERT_EQ(backend, client->GetWorker()->StartWith(backend, threaded));
        client->SetRealDevice(backend);
    }
    void TearDown() override
    {
        // MakeProgram may have made the client the current device. That global is cleared first,
        // so that it does not point at freed memory.
        SetGfxDevice(nullptr);
        FinishWithin(kRecordingWaitLimit, "the client's destruction", [&] {
            client->~GfxDeviceClient();
            FreeWithLabel(client, kMemGfxDevice);
        });
    }
    // Everything recorded so far has run on the back end.
    int Count(const char* call)
    {
        // FinishRendering is refused while a list is recorded, so call this after EndRecording.
        // The figure is a total since SetUp, not since the last Count. Some tests drop the result
        // and need just the wait.
        FinishWithin(kRecordingWaitLimit, "FinishRendering", [&] { client->FinishRendering(); });
        return backend->CountCalls(call);
    }
    // Records what body does, and EndRecording plays it once with the fixture's sheet. body is a
    // plain function pointer, so a lambda given here cannot capture; an inner list comes in as the
    // argument and other data through statics. The result is null when the list may not be played
    // again; otherwise the caller owns one reference and must release it.
    ThreadedDisplayList* Record(void (*body)(GfxDeviceClient&, ThreadedDisplayList*), ThreadedDisplayList* inner = nullptr)
    {
        EXPECT_TRUE(client->BeginRecording());
        body(*client, inner);
        GfxDisplayList* list = nullptr;
        FinishWithin(kRecordingWaitLimit, "EndRecording", [&] { client->EndRecording(&list, sheet); });
        return static_cast<ThreadedDisplayList*>(list);
    }

    // A program made through the client, which becomes the current device
    // (sub-programs and built-in values are reached through it).
    Varnith::SubProgram* MakeProgram(void (*declare)(GpuProgramParameters&))
    {
        SetGfxDevice(client);
        // The one byte of code is a filler: the double's CreateGpuProgram ignores its arguments.
        // The caller destroys the sub-program, once the worker is past the commands that use it.
        Varnith::SubProgram* program = Varnith::SubProgram::Create("Tarvo/Recorded", 4, reinterpret_cast<const uint8_t*>("c"), 1, nullptr, ShaderKeywordSet());
        declare(program->GetParameters());
        program->GetParameters().FinalizeParameters();
        program->CreateGpuProgram();
        EXPECT_NE(nullptr, program->GetGpuProgram());
        return program;
    }

    bool threaded = false;
    GfxDeviceClient* client = nullptr;
    ViewportKeepingDevice* backend = nullptr;
    ShaderPropertySheet sheet;
};

TEST_P(RecordingClientTest, AListPlaysOnceWhenEndedAndAgainAtEachCall)
{
    // A value that must not reach the list: BeginRecording starts its level at 0, so the 7 checked
    // below can come from the body alone.
    client->SetUserStateValue(3);
    ThreadedDisplayList* list = Record([](GfxDeviceClient& device, ThreadedDisplayList*) {
        device.SetViewport(RectInt{ 0, 0, 8, 8 });
        device.SetUserStateValue(7);
    });
    ASSERT_NE(nullptr, list);
    // EndRecording puts the client back to its live mode, which serializes when threaded and
    // forwards when not.
    EXPECT_EQ(threaded, client->IsSerializing());
    EXPECT_FALSE(client->IsRecording());
    EXPECT_EQ(7, list->GetUserStateValue());
    EXPECT_EQ(1, Count("SetViewport"));
    // Clears the 7 that the play at the end of the recording left, so the 7 read below must come
    // from the calls.
    client->SetUserStateValue(0);
    client->CallDisplayList(*list, sheet);
    client->CallDisplayList(*list, sheet);
    EXPECT_EQ(7, client->GetUserStateValue());
    // One play by EndRecording and one for each of the two calls: 1 + 2 = 3.
    EXPECT_EQ(3, Count("SetViewport"));
    // Drops the test's reference. When threaded, a queued call holds its own until the worker
    // reaches the list's end.
    list->Release(kMemGfxDevice);
}

TEST_P(RecordingClientTest, AnEmptyRecordingHoldsOnlyItsEnd)
{
    ThreadedDisplayList* list = Record([](GfxDeviceClient&, ThreadedDisplayList*) {});
    ASSERT_NE(nullptr, list);
    // Four bytes are a single command id, the end mark that EndRecording writes itself.
    ASSERT_EQ(4u, list->GetSize());
    int32_t id = 0;
    memcpy(&id, list->GetData(), 4);
    EXPECT_EQ(kGfxCommandEndOfDisplayList, id);
    list->Release(kMemGfxDevice);
}

// Uploads, and commands after which the worker frees or refills a client
// handle, run once and leave no list.
TEST_P(RecordingClientTest, OneTimeCommandsArePlayedOnceAndTheirListDropped)
{
    // The bodies are plain function pointers and cannot capture, so the handles and the current
    // case's body reach them through statics.
    static ComputeProgramHandle* s_Program;
    static ComputeBufferID s_ConstantBuffer;
    static void (*s_OneTimeBody)(GfxDeviceClient&);
    static const uint32_t kSize = 16;
    const struct
    {
        const char* call;
        void (*body)(GfxDeviceClient&);
    } cases[] = {
        { "UploadTexture2D",
            [](GfxDeviceClient& device) {
                static const uint8_t pixels[16] = {};
                device.UploadTexture2D(1, 2, pixels, sizeof(pixels), 2, 2, 4, 1, 0, 0);
            } },
        { "DestroyComputeProgram", [](GfxDeviceClient& device) { device.DestroyComputeProgram(s_Program); } },
        { "CreateComputeConstantBuffers",
            [](GfxDeviceClient& device) {
                ComputeBufferID made = 0;
                device.CreateComputeConstantBuffers(1, &kSize, &made);
            } },
        { "DestroyComputeConstantBuffers", [](GfxDeviceClient& device) { device.DestroyComputeConstantBuffers(1, &s_ConstantBuffer); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        // Made anew for each case, because a case may destroy them and the next one would be left
        // with a dead handle.
        s_Program = client->CreateComputeProgram(reinterpret_cast<const uint8_t*>("k"), 1);
        client->CreateComputeConstantBuffers(1, &kSize, &s_ConstantBuffer);
        // Taken after the two creations above: the second is itself a CreateComputeConstantBuffers
        // call, which would otherwise be counted as the recording's.
        const int before = Count(c.call);
        s_OneTimeBody = c.body;
        ThreadedDisplayList* list = Record([](GfxDeviceClient& device, ThreadedDisplayList*) {
            s_OneTimeBody(device);
            device.SetViewport(RectInt{ 0, 0, 8, 8 });
        });
        // The one-time command marks the whole recording as not reusable, so the viewport command
        // recorded beside it goes with the list. EndRecording has still played both once.
        EXPECT_EQ(nullptr, list);
        EXPECT_EQ(before + 1, Count(c.call));
    }
    // Four cases, each with its viewport played once by EndRecording.
    EXPECT_EQ(4, Count("SetViewport"));
}

// A recorded release drops its reference once: a list holding one is not
// kept to be played again. Not threaded, the release is not recorded at all
// and the list may be played again without it.
TEST_P(RecordingClientTest, ARecordedReleaseDropsItsReferenceOnceHoweverOftenItsListIsCalled)
{
    struct Shared : ThreadSharedObject
    {
    };
    static Shared* s_Shared;
    static void (*s_Release)(GfxDeviceClient&);
    const struct
    {
        const char* call;
        void (*release)(GfxDeviceClient&);
    } cases[] = {
        { "ReleaseThreadShared", [](GfxDeviceClient& device) { device.ReleaseThreadShared(s_Shared, kMemDefault); } },
        { "ReleaseThreadSharedTexture", [](GfxDeviceClient& device) { device.ReleaseThreadSharedTexture(s_Shared); } },
        { "ReleaseThreadSharedTempJob", [](GfxDeviceClient& device) { device.ReleaseThreadSharedTempJob(s_Shared); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.call);
        // Three references, so that a second release would not free it.
        s_Shared = NewWithLabel<Shared>(kMemDefault);
        s_Shared->Retain();
        // The object now has 1 + 2 = 3 references. The release under test must leave 2, which the
        // two releases at the end of the loop take to 0.
        s_Shared->Retain();
        s_Release = c.release;
        ThreadedDisplayList* list = Record([](GfxDeviceClient& device, ThreadedDisplayList*) {
            s_Release(device);
            device.SetViewport(RectInt{ 0, 0, 8, 8 });
        });
        // When threaded, the release is written through WriteCommand, which marks the recording as
        // not reusable. When not, it goes straight to the back end even during the recording, and
        // the list holds just the viewport.
        EXPECT_EQ(threaded, list == nullptr);
        if (list != nullptr)
        {
            // If the list did hold the release, this second play would take the count to 1 and
            // fail the check below.
            client->CallDisplayList(*list, sheet);
            list->Release(kMemGfxDevice);
        }
        // Called for its wait: the worker must have run the release before the reference count is
        // read on this thread.
        Count("SetViewport");
        EXPECT_EQ(2, s_Shared->GetRefCount());
        s_Shared->Release(kMemDefault);
        s_Shared->Release(kMemDefault);
    }
}

TEST_P(RecordingClientTest, ASecondBeginRecordingIsRefusedAndTheOpenOneKept)
{
    ASSERT_TRUE(client->BeginRecording());
    // Recorded before the refused call, so the count of 1 at the end shows that the refusal did
    // not clear the open recording.
    client->SetViewport(RectInt{ 0, 0, 8, 8 });
    LogCapture log;
    EXPECT_FALSE(client->BeginRecording());
    EXPECT_TRUE(log.ExpectMessage("BeginRecording: a display list is already being recorded", kLogTypeError));
    EXPECT_TRUE(client->IsRecording());
    GfxDisplayList* list = nullptr;
    FinishWithin(kRecordingWaitLimit, "EndRecording", [&] { EXPECT_TRUE(client->EndRecording(&list, sheet)); });
    EXPECT_EQ(1, Count("SetViewport"));
    static_cast<ThreadedDisplayList*>(list)->Release(kMemGfxDevice);
}

TEST_P(RecordingClientTest, RoundTripsAreRefusedWhileRecording)
{
    if (!threaded)
        GTEST_SKIP() << "only a serializing client waits for the render thread";
    ASSERT_TRUE(client->BeginRecording());
    // The refused calls must leave this size as it is: a command written and then given up would
    // be played with the list.
    const uint32_t recorded = client->GetCurrentStream().GetWrittenSize();
    LogCapture log;
    uint8_t pixels[4] = {};
    // A wait here could not end by itself: commands go to the recording's stream, which the worker
    // does not get before EndRecording.
    FinishWithin(kRecordingWaitLimit, "round trips while recording", [&] {
        EXPECT_FALSE(client->CaptureScreenshot(0, 0, 1, 1, pixels));
        const SparseTextureInfo tile = client->CreateSparseTexture(1, 64, 64, 4, 1);
        // A refused call still hands back an info, whose tile width is 1.
        EXPECT_EQ(1, tile.tileWidth);
        client->FinishRendering();
    });
    EXPECT_TRUE(log.ExpectMessage("CaptureScreenshot cannot wait for the render thread while a display list is recorded", kLogTypeError));
    EXPECT_TRUE(log.ExpectMessage("CreateSparseTexture cannot wait for the render thread while a display list is recorded", kLogTypeError));
    EXPECT_TRUE(log.ExpectMessage("FinishRendering cannot wait for the render thread while a display list is recorded", kLogTypeError));
    EXPECT_EQ(recorded, client->GetCurrentStream().GetWrittenSize()) << "nothing was written";
    GfxDisplayList* list = nullptr;
    FinishWithin(kRecordingWaitLimit, "EndRecording", [&] { client->EndRecording(&list, sheet); });
    static_cast<ThreadedDisplayList*>(list)->Release(kMemGfxDevice);
}

TEST_P(RecordingClientTest, ListsNestedPastTheLastLevelAreNotPlayed)
{
    // The temporary sheet is enough, because CallDisplayList reads the values before it returns.
    auto callInner = [](GfxDeviceClient& device, ThreadedDisplayList* inner) { device.CallDisplayList(*inner, ShaderPropertySheet()); };
    ThreadedDisplayList* lists[5] = {};
    lists[0] = Record([](GfxDeviceClient& device, ThreadedDisplayList*) { device.SetViewport(RectInt{ 0, 0, 8, 8 }); });
    // Each list calls the one before it, so lists[3] is four levels deep. Ending each of the four
    // recordings plays it once and reaches the single viewport of lists[0] once: 4 in all.
    for (int i = 1; i < 4; ++i)
        lists[i] = Record(callInner, lists[i - 1]);
    EXPECT_EQ(4, Count("SetViewport")) << "four levels play";
    LogCapture log;
    // The refusal comes when the list is played, not when it is recorded, so a list is still
    // returned and has to be released.
    lists[4] = Record(callInner, lists[3]);
    EXPECT_EQ(4, Count("SetViewport")) << "the fifth level is not played";
    EXPECT_TRUE(log.ExpectMessage("GfxDeviceWorker: display lists nested deeper than its levels are not played", kLogTypeError));
    // The stream is still in step.
    client->SetViewport(RectInt{ 0, 0, 4, 4 });
    // Had the worker lost its place in the queue when it skipped the inner list, this live command
    // would not arrive as the fifth viewport.
    EXPECT_EQ(5, Count("SetViewport"));
    // Each outer list holds its own reference on the list it calls, so this gives up just the
    // test's.
    for (int i = 4; i >= 0; --i)
        lists[i]->Release(kMemGfxDevice);
}

// A list of one viewport command whose rect is refreshed at every call
// (the rect's words take the values' bits).
ThreadedDisplayList* MakeViewportList(const DisplayListPatchInfo& patches)
{
    // Six words of 4 bytes: the command id at byte 0, the rect's x, y, width and height at 4, 8,
    // 12 and 16, and the end mark at 20. Patch offsets count from the start of this data. A rect
    // of 0, 0, 8, 8 at the back end means that no patch was applied.
    const int32_t bytes[6] = {kGfxCommandSetViewport, 0, 0, 8, 8, kGfxCommandEndOfDisplayList};
    dynamic_array<ThreadedDisplayList*> noCalledLists;
    const bool noStages[kShaderStageCount] = {};
    // The false says that no shaders were set, so calling this list leaves the client's
    // bound-program flags alone.
    return NewWithLabel<ThreadedDisplayList>(kMemGfxDevice, bytes, sizeof(bytes), patches, false, noStages, 0, noCalledLists);
}

// Adds a patch for one element, dataOffset bytes into the list. The bind and sampler indices are
// arbitrary but distinct, so a texture patch can be recognised in the rect it overwrites. Texture
// patches are left out of the totals.
void AddViewportPatch(DisplayListPatchInfo& patches, int32_t kind, uint64_t dataOffset, int32_t nameID)
{
    DisplayListPatch patch;
    patch.dataOffset = dataOffset;
    patch.nameID = nameID;
    patch.arraySize = 1;
    patch.bindIndex = 6;
    patch.samplerIndex = 7;
    patches.patches[kind].push_back(patch);
    patches.totals[kind] += kind < ShaderPropertySheet::kTexture ? 1 : 0;
}

// The rect refreshed whole from one vector property.
ThreadedDisplayList* MakeViewportList(int32_t nameID)
{
    DisplayListPatchInfo patches;
    // A nameID of -1 asks for no patch at all, so calls of that list write no value block.
    if (nameID != -1)
        AddViewportPatch(patches, ShaderPropertySheet::kVector, 4, nameID);
    return MakeViewportList(patches);
}

// Copies the bits without converting them: 1.0f gives an x of 0x3F800000, not 1. That is how a
// vector's values look once they are patched over the rect's integers.
RectInt RectOfFloats(float x, float y, float width, float height)
{
    const float values[4] = {x, y, width, height};
    RectInt rect;
    memcpy(&rect, values, sizeof(rect));
    return rect;
}

bool SameRect(const RectInt& a, const RectInt& b)
{
    return memcmp(&a, &b, sizeof(RectInt)) == 0;
}

TEST_P(RecordingClientTest, EachCallPlaysTheValuesOfItsOwnSheet)
{
    const int32_t name = 51;
    ThreadedDisplayList* list = MakeViewportList(name);
    // missing stays empty, to show what a call gives for a property its sheet lacks.
    ShaderPropertySheet first, second, missing;
    first.SetVector(name, Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    second.SetVector(name, Vector4f(5.0f, 6.0f, 7.0f, 8.0f));
    // Called back to back, the worker may play the first call after the
    // second was written: each call's values still arrive with it.
    client->CallDisplayList(*list, first);
    client->CallDisplayList(*list, second);
    client->CallDisplayList(*list, missing);
    ASSERT_EQ(3, Count("SetViewport"));
    EXPECT_TRUE(SameRect(RectOfFloats(1.0f, 2.0f, 3.0f, 4.0f), backend->viewports[0]));
    EXPECT_TRUE(SameRect(RectOfFloats(5.0f, 6.0f, 7.0f, 8.0f), backend->viewports[1]));
    // Not threaded, the second call has left 5, 6, 7, 8 in the list's own data, so zeros must
    // really be written over them; skipping the patch would repeat the old values.
    EXPECT_TRUE(SameRect(RectOfFloats(0.0f, 0.0f, 0.0f, 0.0f), backend->viewports[2])) << "a missing property gives zeros";
    list->Release(kMemGfxDevice);
}

TEST_P(RecordingClientTest, PatchesOfSeveralKindsArriveInTheirPlaces)
{
    const int32_t floatName = 52, textureName = 53;
    ShaderPropertySheet values;
    values.SetFloat(floatName, 2.5f);
    values.SetTextureById(textureName, 19, 2, 0);
    DisplayListPatchInfo patches;
    AddViewportPatch(patches, ShaderPropertySheet::kTexture, 8, textureName);
    // A texture is looked up by its place in the sheet, not just by name, so the patch must carry
    // the offset it has in the sheet used for the call.
    patches.patches[ShaderPropertySheet::kTexture][0].valueOffset = values.FindTextureOffset(textureName);
    AddViewportPatch(patches, ShaderPropertySheet::kFloat, 4, floatName);
    ThreadedDisplayList* list = MakeViewportList(patches);
    client->CallDisplayList(*list, values);
    ASSERT_EQ(1, Count("SetViewport"));
    const float x = 2.5f;
    // The texture patch starts at byte 8, the rect's y, and writes three words: bind index 6,
    // sampler index 7 and texture id 19. The float fills x at byte 4, so nothing of the list's 0,
    // 0, 8, 8 is left.
    RectInt expected = {0, 6, 7, 19};
    memcpy(&expected, &x, sizeof(x));
    EXPECT_TRUE(SameRect(expected, backend->viewports[0])) << "the float, then the texture binding";
    list->Release(kMemGfxDevice);
}

TEST_P(RecordingClientTest, ACallWithoutPatchesWritesOnlyItsCommandAndPointer)
{
    ThreadedDisplayList* plain = MakeViewportList(-1);
    ThreadedDisplayList* patched = MakeViewportList(51);
    // While recording, even the unthreaded client serializes, so the sizes below hold for both
    // parameters.
    ASSERT_TRUE(client->BeginRecording());
    ThreadedStreamBuffer& stream = client->GetCurrentStream();
    const uint32_t start = stream.GetWrittenSize();
    client->CallDisplayList(*plain, sheet);
    const uint32_t afterPlain = stream.GetWrittenSize();
    client->CallDisplayList(*patched, sheet);
    const uint32_t afterPatched = stream.GetWrittenSize();
    // 4 bytes of command, 4 of padding and 8 of pointer make 16. The stream starts empty, so the
    // pointer falls on byte 8.
    EXPECT_EQ(start + 16, afterPlain) << "the command, padding to 8 and the pointer";
    // Another 16 for command and pointer, then 16 for the vector's four floats.
    EXPECT_EQ(afterPlain + 16 + 16, afterPatched) << "one vector behind the pointer";
    GfxDisplayList* recorded = nullptr;
    FinishWithin(kRecordingWaitLimit, "EndRecording", [&] { client->EndRecording(&recorded, sheet); });
    ASSERT_EQ(2, Count("SetViewport"));
    // Index 0 is the plain list's untouched rect. The patched list was called with the fixture's
    // empty sheet, and its zeros were written into the recording at that moment.
    EXPECT_TRUE(SameRect(RectOfFloats(0.0f, 0.0f, 0.0f, 0.0f), backend->viewports[1])) << "the values of the recording's sheet";
    static_cast<ThreadedDisplayList*>(recorded)->Release(kMemGfxDevice);
    plain->Release(kMemGfxDevice);
    patched->Release(kMemGfxDevice);
}

// Gives the bytes a bind should hand over. Built-in values are read as they are at the time of the
// call, so it matters whether this runs before or after a test changes them.
std::vector<uint8_t> PreparedFrom(const Varnith::SubProgram& program, const ShaderPropertySheet& sheet, const ShaderPropertySheet& global)
{
    dynamic_array<uint8_t> values(kMemTempAlloc);
    PrepareValues(program.GetParameters(), &sheet, &global, values);
    return std::vector<uint8_t>(values.begin(), values.end());
}

TEST_P(RecordingClientTest, RecordedShadersRefreshSheetValuesAndBuiltinsAndKeepGlobalOnes)
{
    Varnith::SubProgram* program = MakeProgram([](GpuProgramParameters& parameters) {
        // At recording _Tint is in the local sheet, _Fog in the global one and _Missing in
        // neither, so each takes a different path when the list is called.
        for (const char* name : { "_Tint", "_Fog", "_Missing" })
            parameters.AddValueParam(name, 0, 0, GpuProgramParameters::kFloat, 1, -1);
        parameters.AddValueParam("_Time", 0, 0, GpuProgramParameters::kFloat, 4, -1);
        parameters.AddTextureParam("_MainTex", 3, 2, 2);
    });
    ASSERT_NE(nullptr, program->GetGpuProgram());
    const int32_t tint = Varnith::MakeFastPropertyName("_Tint"), fog = Varnith::MakeFastPropertyName("_Fog");
    const int32_t missing = Varnith::MakeFastPropertyName("_Missing"), mainTex = Varnith::MakeFastPropertyName("_MainTex");
    // calledWithoutFog is never used for a call. It matches called except for _Fog, so preparing
    // from it gives the expected bytes, with _Fog taken from the global sheet.
    ShaderPropertySheet recorded, global, called, calledWithoutFog;
    recorded.SetFloat(tint, 2.5f);
    recorded.SetTextureById(mainTex, 19, 2, 0);
    global.SetFloat(fog, 7.0f);
    for (ShaderPropertySheet* sheet : { &called, &calledWithoutFog })
    {
        sheet->SetFloat(tint, 4.0f);
        sheet->SetTextureById(mainTex, 23, 2, 0);
        // In neither sheet at recording, _Missing still counts as a sheet value: the call's 9 is
        // expected to replace what was recorded.
        sheet->SetFloat(missing, 9.0f);
    }
    // A global value given by the call's sheet is not taken: the recording
    // keeps the global sheet's.
    called.SetFloat(fog, 100.0f);
    ASSERT_EQ(recorded.FindTextureOffset(mainTex), called.FindTextureOffset(mainTex)) << "a texture keeps its recorded place";

    // Computed before _Time is changed below, so it holds the built-in value that the first play
    // must show.
    const std::vector<uint8_t> atRecording = PreparedFrom(*program, recorded, global);
    backend->keptValueBytes = atRecording.size();
    ShaderStageValues stages = {};
    stages.subPrograms[kShaderStageVertex] = program;
    ASSERT_TRUE(client->BeginRecording());
    client->SetShadersMainThread(&stages, &recorded, &global);
    GfxDisplayList* list = nullptr;
    FinishWithin(kRecordingWaitLimit, "EndRecording", [&] { client->EndRecording(&list, recorded); });
    ASSERT_NE(nullptr, list);
    // The mask clears the name's two top bits, which leaves the index of the built-in vector. The
    // write comes after the recording, so just the second bind may show 1, 2, 3, 4.
    client->GetBuiltinParamValues().GetWritableVector(Varnith::MakeFastPropertyName("_Time") & 0x3FFFFFFF) = Vector4f(1, 2, 3, 4);
    client->CallDisplayList(*static_cast<ThreadedDisplayList*>(list), called);
    ASSERT_EQ(2, Count("BindPreparedPrograms"));
    EXPECT_EQ(atRecording, backend->boundValues[0]) << "played by EndRecording";
    EXPECT_EQ(PreparedFrom(*program, calledWithoutFog, global), backend->boundValues[1]) << "the call's sheet, the builtins now, the recorded global";
    list->Release(kMemGfxDevice);

    // A texture that fell back to a default cannot be refreshed: the list
    // is played once and dropped.
    program->GetParameters().AddTextureParam("_Absent", 4, 3, 2);
    ASSERT_TRUE(client->BeginRecording());
    client->SetShadersMainThread(&stages, &recorded, &global);
    // EndRecording sets the caller's pointer to null before anything else, so list no longer holds
    // the address released above.
    FinishWithin(kRecordingWaitLimit, "EndRecording", [&] { EXPECT_FALSE(client->EndRecording(&list, recorded)); });
    EXPECT_EQ(nullptr, list);
    // Two binds from the first list and one from this play. The Count also waits for the worker,
    // so the sub-program can be destroyed next.
    EXPECT_EQ(3, Count("BindPreparedPrograms"));
    Varnith::SubProgram::Destroy(program);
}

TEST_P(RecordingClientTest, BoundProgramsAnswerAsBeforeUntilRecordedAndTravelWithTheList)
{
    Varnith::SubProgram* program = MakeProgram([](GpuProgramParameters&) {});
    ShaderStageValues stages = {};
    stages.subPrograms[kShaderStageVertex] = program;
    const ShaderStageValues none = {};
    // Bound on the live level, whose flags BeginRecording copies. Without that copy the recording
    // would start with no program bound.
    client->SetShadersMainThread(&stages, &sheet, nullptr);
    ASSERT_TRUE(client->BeginRecording());
    EXPECT_TRUE(client->HasProgramBound(1) && client->HasProgramBound(2)) << "inside the recording, as before it";
    client->SetShadersMainThread(&none, &sheet, nullptr);
    EXPECT_FALSE(client->HasProgramBound(1)) << "once recorded";
    GfxDisplayList* list = nullptr;
    FinishWithin(kRecordingWaitLimit, "EndRecording", [&] { client->EndRecording(&list, sheet); });
    ASSERT_NE(nullptr, list);
    // EndRecording plays the list through CallDisplayList, which copies the list's stage flags to
    // the live level because the list set shaders.
    EXPECT_FALSE(client->HasProgramBound(1)) << "what the played list left";
    // Binds the program again, so that the next check can fail: the flags were already false, and
    // the call would otherwise change nothing.
    client->SetShadersMainThread(&stages, &sheet, nullptr);
    EXPECT_TRUE(client->HasProgramBound(1));
    client->CallDisplayList(*static_cast<ThreadedDisplayList*>(list), sheet);
    EXPECT_FALSE(client->HasProgramBound(1)) << "the list's stage flags travel with it";
    // Just for the wait: the worker must be done with the program before it is destroyed.
    Count("BindPreparedPrograms");
    list->Release(kMemGfxDevice);
    Varnith::SubProgram::Destroy(program);
}

// Runs each test twice, with threaded false and then true.
INSTANTIATE_TEST_SUITE_P(ThreadedAndNot, RecordingClientTest, testing::Bool());
}
