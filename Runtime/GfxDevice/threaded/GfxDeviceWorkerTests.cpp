// A threaded client over a back-end double that runs on the worker's render
// thread: pacing, fences, round trips, the API-context hand-over and what the
// worker reads. Every wait is bounded by FinishWithin.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Tests/Support/LogSink.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace
{
// Shared by all calls of FinishWithin below, so a worker that hangs fails a test instead of
// blocking the run.
const double kWaitLimit = 10.0;

// A back end whose present can be held on a latch, and whose answers to the
// round trips are set by the test. Calls are noted on the render thread and
// read by the test after a wait that orders them.
class LatchedGfxDevice : public TestGfxDevice
{
public:
    void PresentFrame() override { Present("PresentFrame"); }
    // The interval becomes part of the noted name, so a test can tell from the text both which
    // present ran and with what argument.
    void PresentFrameWithVSync(int32_t interval) override { Present("PresentFrameWithVSync(" + std::to_string(interval) + ")"); }
    void FinishRendering() override { calls.push_back("FinishRendering"); }
    void AcquireApiContext() override { calls.push_back("AcquireApiContext"); }
    void ReleaseApiContext() override { calls.push_back("ReleaseApiContext"); }
    bool IsDeviceUsable() override { return usable; }
    // Recovery succeeds at once and makes the device usable again. The thread is noted because the
    // recovery test checks who ran it.
    bool TryRecoverDevice() override
    {
        calls.push_back("TryRecoverDevice");
        recoveryThread = GetCurrentThreadID();
        usable = true;
        return true;
    }
    // Writes one byte whatever the width is, and answers by the width alone. A test can so check
    // that the data and the returned answer both make the trip: width 1 gives true, width 0 gives
    // false.
    bool CaptureScreenshot(int32_t, int32_t, int32_t width, int32_t, uint8_t* rgba32) override
    {
        rgba32[0] = 0x5A;
        return width > 0;
    }
    bool ReadTargetIntoImage(const RectInt& source, ImageReference&, int32_t, int32_t) override { return source.width > 0; }
    void GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size, size_t offset) override
    {
        // Fills the destination with a value made from the arguments, so that a wrong buffer ID or
        // offset shows in the data. Buffer 3 at offset 4 gives bytes of 7.
        memset(destination, (int)(buffer + offset), size);
    }
    // Swaps the back buffers for two other surfaces, so a test can see whether the client picked
    // up the change.
    void SetActiveContext(void* context) override
    {
        m_BackBufferColorSurface = &otherColor;
        m_BackBufferDepthSurface = &otherDepth;
    }
    // Notes the thread and copies the source, since the caller's text need not outlive the call.
    // By default the returned program is only the address of programSource under another type:
    // good for comparing, but not to be dereferenced or destroyed. A test that destroys its
    // program sets realPrograms first.
    GpuProgram* CreateGpuProgram(int32_t, const void* code, size_t codeSize, GpuProgramCreationRecord*) override
    {
        programThread = GetCurrentThreadID();
        programSource.assign(static_cast<const char*>(code), codeSize);
        return realPrograms ? NewWithLabel<GpuProgram>(kMemGfxDevice) : reinterpret_cast<GpuProgram*>(&programSource);
    }
    // As the OpenGL ES device: the sub-program goes, taking its program.
    void DestroySubProgram(Varnith::SubProgram* subProgram) override { Varnith::SubProgram::Destroy(subProgram); }
    void DestroyGpuProgram(GpuProgram* program) override
    {
        destroyedProgramThread = GetCurrentThreadID();
        GfxDevice::DestroyGpuProgram(program);
    }
    void UpdateBuffer(GfxBuffer* buffer, const void* data, uint32_t) override
    {
        TestGfxBuffer* target = static_cast<TestGfxBuffer*>(buffer);
        // Takes desc.size bytes from the data, the whole buffer, so the test can compare the
        // complete contents afterwards.
        target->data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + buffer->desc.size);
    }
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override
    {
        TestGfxBuffer* target = static_cast<TestGfxBuffer*>(buffer);
        // Resized before the pointer is taken, because growing the vector may move its storage.
        // The returned pointer holds until the next resize.
        target->data.resize(buffer->desc.size);
        return target->data.data() + offset;
    }
    void EndBufferWrite(GfxBuffer*, size_t bytesWritten) override { calls.push_back("EndBufferWrite(" + std::to_string(bytesWritten) + ")"); }

    // When held, reports that the present was entered and then waits on the latch. The name and
    // the count come after the latch, so a count of 1 means the present has got past it, not
    // merely started.
    void Present(const std::string& name)
    {
        if (holdPresents)
        {
            presentEntered.Signal();
            presentLatch.WaitForSignal(10 * 1000 * 1000);
        }
        calls.push_back(name);
        presentsDone.fetch_add(1);
    }

    // A plain bool, so a test sets it before it records the present that will read it.
    bool holdPresents = false;
    Semaphore presentEntered;
    Semaphore presentLatch;
    // Atomic because a test reads it right after BeginFrame, without a Finish in between.
    std::atomic<int> presentsDone{ 0 };
    RenderSurfaceBase otherColor{};
    RenderSurfaceBase otherDepth{};
    // The thread fields start at 0, which stands for a call that was not made.
    uint64_t programThread = 0;
    uint64_t destroyedProgramThread = 0;
    bool realPrograms = false;
    std::string programSource;
    bool usable = true;
    uint64_t recoveryThread = 0;
};

// Gives each test a client whose worker runs the back-end double on its own thread. The pointer to
// the double lets a test set answers and read notes directly, which needs a Finish first so that
// the render thread is not using them at the same time.
class ThreadedClientTest : public testing::Test
{
protected:
    void SetUp() override { Start(kGfxLiveQueueSize); }
    void Start(uint32_t liveQueueSize)
    {
        // The client is built in memory allocated by hand, which is why Stop calls the destructor
        // itself and then frees with the same label.
        void* memory = MallocWithLabel(sizeof(GfxDeviceClient), 32, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__);
        client = new (memory) GfxDeviceClient(kMemGfxDevice, true, kGfxClientThreaded, liveQueueSize);
        backend = NewWithLabel<LatchedGfxDevice>(kMemGfxDevice);
        ASSERT_EQ(backend, client->GetWorker()->StartWith(backend, true));
        // Done after the worker has started with the back end; no command is recorded before this
        // point.
        client->SetRealDevice(backend);
    }
    void TearDown() override { Stop(); }
    void Stop()
    {
        // Stop may run twice. A test that wants another queue size calls Stop and Start itself,
        // and TearDown comes here again later.
        if (client == nullptr)
            return;
        // Destroying the client involves the worker's thread, so it gets a limit too. The back-end
        // pointer is cleared and not deleted here.
        FinishWithin(kWaitLimit, "the client's destruction", [&] {
            client->~GfxDeviceClient();
            FreeWithLabel(client, kMemGfxDevice);
        });
        client = nullptr;
        backend = nullptr;
    }
    // Runs everything recorded so far.
    void Finish()
    {
        // Once this returns, the plain fields of the back end can be read. It also adds a
        // FinishRendering entry to the calls, which tests that look at the end of the list have to
        // allow for.
        FinishWithin(kWaitLimit, "FinishRendering", [&] { client->FinishRendering(); });
    }

    GfxDeviceClient* client = nullptr;
    LatchedGfxDevice* backend = nullptr;
};

// Run on the calling thread: every unassigned id is reported with the
// command before it, and the stream stays in step (none has a payload).
TEST(GfxDeviceWorkerTable, EveryUnassignedIdIsReportedAsNotHandled)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeRing, 64 * 1024, kMemGfxThread);
    GfxDeviceWorker* worker = CreateGfxDeviceWorker(4, &stream);
    LatchedGfxDevice* backend = NewWithLabel<LatchedGfxDevice>(kMemGfxDevice);
    // Started without a thread, so nothing is read until the test calls RunCommand.
    ASSERT_EQ(backend, worker->StartWith(backend, false));
    // Fourteen single IDs, and with the two ranges added below, 8 and 9 more, 31 in all.
    std::vector<int32_t> unassigned = { 10021, 10022, 10023, 10024, 10027, 10028, 10038, 10043, 10083, 10111, 10166, 10172, 10173, 10174 };
    for (int32_t id = 10119; id <= 10126; ++id)
        unassigned.push_back(id);
    for (int32_t id = 10132; id <= 10140; ++id)
        unassigned.push_back(id);
    GfxCommandWriter writer(stream, false);
    LogCapture log;
    for (const int32_t id : unassigned)
    {
        // A known command goes ahead of each ID, so the last command in the expected message is
        // the same each time. The first RunCommand runs it and the second meets the unassigned ID.
        writer.WriteCommand(kGfxCommandFinishRendering);
        writer.WriteInt(id);
        writer.Publish();
        worker->RunCommand();
        worker->RunCommand();
        EXPECT_TRUE(log.ExpectMessage("Gfx command not handled: " + std::to_string(id) + " (Last command: 10085)", kLogTypeError));
        // Takes a completion signal, if there is one, without blocking, so that signals do not
        // pile up over the loop.
        worker->GetCompletionSemaphore().TryWaitForSignal();
    }
    // One finish per ID got through, so no unassigned ID made the worker misread the command after
    // it.
    EXPECT_EQ((int)unassigned.size(), backend->CountCalls("FinishRendering"));
    DestroyGfxDeviceWorker(worker);
}

// Notes each replayed indexed draw: its real buffers, strides and ranges.
class DrawNotingGfxDevice : public LatchedGfxDevice
{
public:
    // Writes the draw out as text. A 1 means the pointer is the real buffer and not the proxy, so
    // "1/12" is the real vertex buffer with stride 12, and "6+6" is a range from index byte 6 with
    // 6 indices.
    void DrawIndexedStreams(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges,
        int32_t rangeCount, VertexDeclaration*, uint32_t channelMask) override
    {
        std::string draw = "draw " + std::to_string(indexBuffer == &realIndices) + " mask " + std::to_string(channelMask) + " streams";
        for (int32_t i = 0; i < streamCount; ++i)
            draw += " " + std::to_string(streams[i].buffer == &realVertices) + "/" + std::to_string(streams[i].stride);
        draw += " ranges";
        for (int32_t i = 0; i < rangeCount; ++i)
            draw += " " + std::to_string(ranges[i].firstIndexByte) + "+" + std::to_string(ranges[i].indexCount);
        calls.push_back(draw);
    }
    void SetViewport(const RectInt& rect) override { calls.push_back("viewport " + std::to_string(rect.width)); }

    // Used only for their addresses, to show that proxies were resolved.
    GfxBuffer realIndices{};
    GfxBuffer realVertices{};
};

// Draws replayed from a small ring at every offset before its end, so that
// each draw either lies below the reader's limit or has its record, streams
// or ranges moved to the ring's start: every one reaches the back end whole
// and the command after it stays in step. Counts the worker refuses are
// refused on either way.
TEST(GfxDeviceWorkerDraws, IndexedDrawsReplayWholeWhereverTheyLieInTheRing)
{
    // A ring this small makes the draws reach its end over and over.
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeRing, 512, kMemGfxThread);
    GfxDeviceWorker* worker = CreateGfxDeviceWorker(4, &stream);
    DrawNotingGfxDevice* backend = NewWithLabel<DrawNotingGfxDevice>(kMemGfxDevice);
    ASSERT_EQ(backend, worker->StartWith(backend, false));
    // Proxies tied to the real buffers by hand, so the stream needs no creation commands. They are
    // locals and outlive the commands, which run within the loop.
    ThreadedBuffer indices, vertices;
    indices.realBuffer = &backend->realIndices;
    vertices.realBuffer = &backend->realVertices;
    // One entry more than the worker accepts, for the case that has to be refused. The strides run
    // 12, 13 and so on, so that swapped or shifted streams show in the text.
    VertexStreamSource streams[kGfxWorkerMaxStreams + 1];
    for (int32_t i = 0; i <= kGfxWorkerMaxStreams; ++i)
        streams[i] = { &vertices, (uint32_t)(12 + i) };
    DrawBuffersRange ranges[3] = {};
    for (int32_t i = 0; i < 3; ++i)
        ranges[i] = DrawBuffersRange{ kPrimitiveTriangles, (uint32_t)(6 * i), 6, 4, 0, 4, 1 };
    GfxCommandWriter writer(stream, false);
    LogCapture log;
    struct Case { int32_t streamCount; int32_t rangeCount; const char* drawn; };
    // The expected text follows from the arrays above: two streams give strides 12 and 13, and
    // three ranges start at bytes 0, 6 and 12. Empty stream and range lists are included because
    // they leave nothing after their word.
    const Case cases[] = {
        { 2, 3, "draw 1 mask 5 streams 1/12 1/13 ranges 0+6 6+6 12+6" },
        { 0, 1, "draw 1 mask 5 streams ranges 0+6" },
        { 1, 0, "draw 1 mask 5 streams 1/12 ranges" },
        { kGfxWorkerMaxStreams + 1, 2, nullptr },
    };
    // 48 shifts with 4 cases make 192 draws. Up to 11 filler commands in front of each change
    // where it starts, so the end of the ring falls at different points within the draws.
    for (int32_t shift = 0; shift < 48; ++shift)
        for (const Case& draw : cases)
        {
            SCOPED_TRACE("shift " + std::to_string(shift) + ", streams " + std::to_string(draw.streamCount));
            for (int32_t i = 0; i < shift % 12; ++i)
                writer.WriteCommand(kGfxCommandDisableScissor);
            writer.WriteCommand(kGfxCommandDrawIndexedStreams);
            writer.WriteRecord(GfxDrawIndexedRecord{ &indices, draw.streamCount, draw.rangeCount, nullptr, 5, 0 });
            writer.WriteBytes(streams, draw.streamCount * sizeof(VertexStreamSource), true);
            // With no ranges nothing is written, so the worker must not try to read any either.
            if (draw.rangeCount > 0)
                writer.WriteBytes(ranges, draw.rangeCount * sizeof(DrawBuffersRange), false);
            writer.WriteCommand(kGfxCommandSetViewport);
            // The width carries the shift, so the noted viewport shows that this round's command
            // was read, and read correctly.
            writer.WriteRecord(RectInt{ 0, 0, shift, 8 });
            writer.Publish();
            backend->calls.clear();
            // The fillers, the draw and the viewport: shift 13 has one filler and so needs three
            // runs.
            for (int32_t i = 0; i < shift % 12 + 2; ++i)
                worker->RunCommand();
            const std::string viewport = "viewport " + std::to_string(shift);
            // Only the last two calls are compared, which leaves out anything the fillers noted.
            if (draw.drawn != nullptr)
                EXPECT_EQ((std::vector<std::string>{ draw.drawn, viewport }), std::vector<std::string>(backend->calls.end() - 2, backend->calls.end()));
            else
            {
                EXPECT_TRUE(log.ExpectMessage("GfxDeviceWorker: a draw with more vertex streams than a device takes is skipped", kLogTypeError));
                // The viewport after a refused draw still arrives, so its streams and ranges were
                // consumed although nothing was drawn.
                EXPECT_EQ(viewport, backend->calls.back());
                EXPECT_EQ(0, std::count_if(backend->calls.begin(), backend->calls.end(), [](const std::string& call) { return call.rfind("draw", 0) == 0; }));
            }
        }
    // Only the refused draws logged.
    EXPECT_EQ(48u, log.GetMessages().size());
    DestroyGfxDeviceWorker(worker);
}

TEST(GfxDeviceWorkerTable, FencesSkipZeroAfterWrappingAround)
{
    // Adding one to 0xFFFFFFFF wraps to 0, which is skipped in favour of 1.
    EXPECT_EQ(1u, GfxNextCPUFence(0xFFFFFFFFu));
    EXPECT_EQ(1u, GfxNextCPUFence(0));
    EXPECT_EQ(8u, GfxNextCPUFence(7));
}

TEST_F(ThreadedClientTest, TheStartedWorkerOwnsTheBackEndOnItsThread)
{
    EXPECT_TRUE(client->GetWorker()->HasThread());
    // Gives the worker time to start and claim the device before its notes are read.
    Finish();
    EXPECT_EQ(1, backend->CountCalls("OnDeviceCreated"));
    EXPECT_FALSE(IsOnBackendGfxDeviceThread());
}

// Holds the present on the render thread and lets it go only when the test is about to call
// BeginFrame. If BeginFrame did not wait for the present, it could return while the count was
// still 0.
TEST_F(ThreadedClientTest, ABeginFrameAfterAPresentWaitsForItToRun)
{
    backend->holdPresents = true;
    client->BeginFrame();
    client->EndFrame();
    client->PresentFrame();
    std::atomic<bool> beginning{ false };
    // Needs a thread of its own, because the test's thread is expected to be blocked in BeginFrame
    // when the latch has to open. It waits both for the present to be entered and for the flag set
    // just before that call.
    std::thread releaser([&] {
        backend->presentEntered.WaitForSignal(10 * 1000 * 1000);
        while (!beginning.load())
            std::this_thread::yield();
        backend->presentLatch.Signal();
    });
    int presentsWhenBegun = -1;
    FinishWithin(kWaitLimit, "BeginFrame", [&] {
        beginning.store(true);
        client->BeginFrame();
        // Taken directly after BeginFrame; a later read could see a present that finished in the
        // meantime.
        presentsWhenBegun = backend->presentsDone.load();
    });
    releaser.join();
    EXPECT_EQ(1, presentsWhenBegun);
    client->EndFrame();
}

TEST_F(ThreadedClientTest, PresentsSignalOnceUntilTheNextBeginFrame)
{
    const struct
    {
        // The presented frame adds up over the cases: 1, then 1 + 2 = 3, then 3 + 3 = 6.
        int presents;
        int presentedFrame;
    } cases[] = { { 1, 1 }, { 2, 3 }, { 3, 6 } };
    for (const auto& c : cases)
    {
        client->BeginFrame();
        client->EndFrame();
        for (int i = 0; i < c.presents; ++i)
            client->PresentFrame();
        Finish();
        EXPECT_EQ(c.presentedFrame, client->GetWorker()->GetPresentedFrame());
        FinishWithin(kWaitLimit, "BeginFrame", [&] { client->BeginFrame(); });
        client->EndFrame();
        // The one signal was taken by BeginFrame; no second one is left.
        EXPECT_FALSE(client->GetWorker()->GetPresentSemaphore().TryWaitForSignal()) << c.presents;
    }
}

TEST_F(ThreadedClientTest, TheVSyncIntervalChoosesThePresent)
{
    const struct
    {
        // A negative interval selects the plain present; zero and above go to the call that takes
        // an interval.
        int32_t interval;
        const char* call;
    } cases[] = { { -1, "PresentFrame" }, { 0, "PresentFrameWithVSync(0)" }, { 2, "PresentFrameWithVSync(2)" } };
    for (const auto& c : cases)
    {
        FinishWithin(kWaitLimit, "BeginFrame", [&] { client->BeginFrame(); });
        client->EndFrame();
        client->PresentFrameWithVSync(c.interval);
        Finish();
        // Finish puts its own entry last, so the present is the one before it.
        EXPECT_EQ(c.call, backend->calls[backend->calls.size() - 2]) << c.interval;
    }
}

TEST_F(ThreadedClientTest, FencesWaitOnlyForFencesThatWereInserted)
{
    // Fences count up from 1. Waiting for the second one means both have been executed, so the
    // later wait for the first has nothing left to wait for. A third fence was not inserted, and
    // waiting for it has to log an error and return instead of blocking.
    const uint32_t first = client->InsertCPUFence();
    const uint32_t second = client->InsertCPUFence();
    EXPECT_EQ(1u, first);
    EXPECT_EQ(2u, second);
    FinishWithin(kWaitLimit, "WaitOnCPUFence", [&] { client->WaitOnCPUFence(second); });
    EXPECT_EQ(2u, client->GetWorker()->GetExecutedFences());
    FinishWithin(kWaitLimit, "WaitOnCPUFence on an executed fence", [&] { client->WaitOnCPUFence(first); });
    LogCapture log;
    FinishWithin(kWaitLimit, "WaitOnCPUFence on a fence never inserted", [&] { client->WaitOnCPUFence(second + 1); });
    EXPECT_TRUE(log.ExpectMessage("CPU fence is invalid or very old!", kLogTypeError));
}

TEST_F(ThreadedClientTest, RoundTripsReturnWhatTheRenderThreadStored)
{
    uint8_t pixels[4] = {};
    bool captured = false;
    FinishWithin(kWaitLimit, "CaptureScreenshot", [&] { captured = client->CaptureScreenshot(0, 0, 1, 1, pixels); });
    EXPECT_TRUE(captured);
    EXPECT_EQ(0x5A, pixels[0]);
    // The same call with width 0, so that a fixed answer of true would be caught.
    FinishWithin(kWaitLimit, "CaptureScreenshot", [&] { captured = client->CaptureScreenshot(0, 0, 0, 1, pixels); });
    EXPECT_FALSE(captured);

    ImageReference image;
    bool read = false;
    FinishWithin(kWaitLimit, "ReadTargetIntoImage", [&] { read = client->ReadTargetIntoImage(RectInt{ 0, 0, 4, 4 }, image, 0, 0); });
    EXPECT_TRUE(read);
    FinishWithin(kWaitLimit, "ReadTargetIntoImage", [&] { read = client->ReadTargetIntoImage(RectInt{ 0, 0, 0, 4 }, image, 0, 0); });
    EXPECT_FALSE(read);

    uint8_t data[16] = {};
    FinishWithin(kWaitLimit, "GetComputeBufferData", [&] { client->GetComputeBufferData(3, data, sizeof(data), 4); });
    // 3 + 4 = 7. Checking the first and the last byte shows that the whole range came back.
    EXPECT_EQ(7, data[0]);
    EXPECT_EQ(7, data[15]);

    FinishWithin(kWaitLimit, "SetActiveContext", [&] { client->SetActiveContext(nullptr); });
    // The client's surface is its own object, so it is resolved before it is compared with the
    // back end's new one.
    EXPECT_EQ(&backend->otherColor, BackendSurfaceOf(client->GetBackBufferColorSurface()));
    EXPECT_EQ(&backend->otherDepth, BackendSurfaceOf(client->GetBackBufferDepthSurface()));

    Finish();
    // Only the Finish just above is counted, so the round trips waited without recording a
    // FinishRendering of their own.
    EXPECT_EQ(1, backend->CountCalls("FinishRendering"));
}

TEST_F(ThreadedClientTest, GpuProgramsAreMadeOnTheRenderThread)
{
    // Once the render thread has claimed the back end.
    Finish();
    const char source[] = "program text";
    GpuProgram* program = nullptr;
    // sizeof counts the terminating zero as well, 13 bytes for 12 letters and spaces, and the
    // comparison below expects it to arrive.
    FinishWithin(kWaitLimit, "CreateGpuProgram", [&] { program = client->CreateGpuProgram(2, source, sizeof(source), nullptr); });
    // The client returns the back end's pointer itself and no proxy.
    EXPECT_EQ(reinterpret_cast<GpuProgram*>(&backend->programSource), program);
    EXPECT_EQ(std::string(source, sizeof(source)), backend->programSource);
    EXPECT_NE(GetCurrentThreadID(), backend->programThread);
}

// The render thread destroying a sub-program (its device's DestroySubProgram)
// gives the program straight to the back end there, whatever device the main
// thread has made current meanwhile: neither the client nor its stream sees
// it.
TEST_F(ThreadedClientTest, ASubProgramTheRenderThreadDestroysFreesItsProgramOnTheBackEnd)
{
    Finish();
    // Changed only after the Finish, when the render thread has nothing left to run. The program
    // is really destroyed in this test, so it has to be a real object.
    backend->realPrograms = true;
    GfxDevice* previous = GetGfxDeviceUnchecked();
    // Makes the client the current device before the sub-program creates its program. The previous
    // device is put back at the end, since the other one is a local of this test.
    SetGfxDevice(client);
    const char code[] = "program text";
    Varnith::SubProgram* subProgram =
        Varnith::SubProgram::Create("Test/Worker", 4, reinterpret_cast<const uint8_t*>(code), sizeof(code), nullptr, ShaderKeywordSet());
    FinishWithin(kWaitLimit, "CreateGpuProgram", [&] { subProgram->CreateGpuProgram(); });
    ASSERT_NE(nullptr, subProgram->GetGpuProgram());
    LatchedGfxDevice other;
    // A different device becomes current before the destruction runs. Its thread field staying 0
    // shows that the program was not destroyed through the current device.
    SetGfxDevice(&other);
    client->DestroySubProgram(subProgram);
    Finish();
    EXPECT_EQ(backend->programThread, backend->destroyedProgramThread);
    EXPECT_NE(GetCurrentThreadID(), backend->destroyedProgramThread);
    EXPECT_EQ(0u, other.destroyedProgramThread);
    SetGfxDevice(previous);
}

TEST_F(ThreadedClientTest, NestedAcquiresHandTheContextOverOnce)
{
    FinishWithin(kWaitLimit, "the hand-over", [&] {
        client->AcquireApiContext();
        client->AcquireApiContext();
        // While the context is held, the client does not record. The inner release must leave it
        // that way; only the outer one hands the context back.
        EXPECT_FALSE(client->IsSerializing());
        EXPECT_TRUE(IsOnBackendGfxDeviceThread());
        client->ReleaseApiContext();
        EXPECT_FALSE(client->IsSerializing());
        client->ReleaseApiContext();
    });
    EXPECT_TRUE(client->IsSerializing());
    Finish();
    EXPECT_FALSE(IsOnBackendGfxDeviceThread());
    // The worker's own acquire at start, then one give-up and one take-back
    // on each side.
    EXPECT_EQ(3, backend->CountCalls("AcquireApiContext"));
    EXPECT_EQ(3, backend->CountCalls("ReleaseApiContext"));
}

TEST_F(ThreadedClientTest, RecoveryRunsOnTheCallingThreadWhileTheContextIsHandedOver)
{
    // A device that is usable already counts as recovered.
    EXPECT_TRUE(client->TryRecoverDevice()) << "a usable device";
    // Leaves a frame open, so that the recovery has one to close and to open again.
    client->BeginFrame();
    Finish();
    // Cleared after the Finish, so the BeginFrame above is not in the list that is checked.
    backend->calls.clear();
    backend->usable = false;
    FinishWithin(kWaitLimit, "the recovery", [&] { EXPECT_TRUE(client->TryRecoverDevice()); });
    Finish();
    EXPECT_EQ(GetCurrentThreadID(), backend->recoveryThread);
    std::vector<std::string> seen;
    // The finish entries are left out, since the order of the other calls is what is tested.
    for (const std::string& call : backend->calls)
        if (call != "FinishRendering")
            seen.push_back(call);
    // The frame closed, the context taken from the render thread and given
    // back around the recovery, and the frame opened again.
    const std::vector<std::string> expected = { "EndFrame", "ReleaseApiContext", "AcquireApiContext", "TryRecoverDevice", "ReleaseApiContext",
        "AcquireApiContext", "BeginFrame" };
    EXPECT_EQ(expected, seen);
    EXPECT_TRUE(client->IsInsideFrame());
}

// Each pull hands over the copy the worker made for the pull before it, one behind. The first
// gives 0, and the second gives 5 although the back end already stands at 9. The Finish calls make
// sure that the worker has made its copy, and is idle, before the counter is changed.
TEST_F(ThreadedClientTest, PulledStatisticsAreTheWorkersCopyFromThePreviousPull)
{
    Finish();
    backend->GetFrameStats().counters.drawCalls = 5;
    client->PullWorkerStats();
    EXPECT_EQ(0, client->GetFrameStats().counters.drawCalls) << "the worker had copied nothing yet";
    Finish();
    backend->GetFrameStats().counters.drawCalls = 9;
    client->PullWorkerStats();
    EXPECT_EQ(5, client->GetFrameStats().counters.drawCalls) << "copied by the worker at the first pull";
    Finish();
}

TEST_F(ThreadedClientTest, WorkerReadsEveryBlockSizeAndRefusesWritesPastTheBuffer)
{
    // A live queue smaller than the largest block: only a block streamed in
    // chunks gets through.
    Stop();
    // 16384 bytes of queue against a largest block of 100000.
    Start(16 * 1024);
    for (const uint32_t size : { 4u, 4096u, 4100u, 100000u })
    {
        const GfxBufferDesc desc{ size, kGfxBufferTargetVertex, kGfxBufferModeDynamic, 4 };
        std::vector<uint8_t> bytes(size);
        for (uint32_t i = 0; i < size; ++i)
            bytes[i] = (uint8_t)(i * 7 + size);
        GfxBuffer* buffer = client->CreateBuffer(desc, nullptr, 0);
        FinishWithin(kWaitLimit, "UpdateBuffer", [&] {
            client->UpdateBuffer(buffer, bytes.data(), 0);
            // Waits inside the limit until the block has been read, so the real buffer can be
            // compared right after.
            client->FinishRendering();
        });
        TestGfxBuffer* real = static_cast<TestGfxBuffer*>(BackendBufferOf(buffer));
        ASSERT_NE(nullptr, real);
        EXPECT_TRUE(bytes == real->data) << size;
        client->DeleteBuffer(buffer);
    }

    const GfxBufferDesc desc{ 64, kGfxBufferTargetVertex, kGfxBufferModeDynamic, 4 };
    GfxBuffer* buffer = client->CreateBuffer(desc, nullptr, 0);
    LogCapture log;
    const struct
    {
        size_t offset;
        size_t size;
        bool written;
    } cases[] = { { 0, 64, true }, { 48, 16, true }, { 56, 16, false }, { 80, 4, false } };
    for (const auto& c : cases)
    {
        backend->calls.clear();
        // A refused write returns null and gets no memset. The end is called regardless, and it
        // must not reach the back end then, which the count of 0 checks.
        if (void* block = client->BeginBufferWrite(buffer, c.offset, c.size))
            memset(block, 1, c.size);
        client->EndBufferWrite(buffer, c.size);
        Finish();
        EXPECT_EQ(c.written ? 1 : 0, backend->CountCalls("EndBufferWrite(" + std::to_string(c.size) + ")")) << c.offset;
        if (!c.written)
        {
            EXPECT_TRUE(log.ExpectMessage("Illegal offset/size in BeginBufferWrite()", kLogTypeError)) << c.offset;
        }
    }
    client->DeleteBuffer(buffer);
}

TEST_F(ThreadedClientTest, AnUnassignedIdIsReportedWithTheLastCommand)
{
    LogCapture log;
    client->SetViewport(RectInt{ 0, 0, 8, 8 });
    GfxCommandWriter writer(client->GetCurrentStream(), false);
    // Written into the client's own stream, so the ID sits between the viewport command, named as
    // the last one in the message, and the finish.
    writer.WriteInt(10021);
    Finish();
    EXPECT_TRUE(log.ExpectMessage("Gfx command not handled: 10021 (Last command: 10026)", kLogTypeError));
}

// Without a client: a worker over its own ring stops reading at the quit
// command and is joined when destroyed.
TEST(GfxDeviceWorkerQuit, NothingIsReadAfterQuit)
{
    ThreadedStreamBuffer stream(ThreadedStreamBuffer::kModeRing, 64 * 1024, kMemGfxThread);
    GfxDeviceWorker* worker = CreateGfxDeviceWorker(4, &stream);
    LatchedGfxDevice* backend = NewWithLabel<LatchedGfxDevice>(kMemGfxDevice);
    ASSERT_EQ(backend, worker->StartWith(backend, true));
    LogCapture log;
    GfxCommandWriter writer(stream, false);
    writer.WriteCommand(kGfxCommandQuit);
    writer.WriteInt(10021);
    // Publishes the quit and the ID after it together, so the ID is there to be read. The empty
    // log below shows that the worker stopped before it.
    writer.Publish();
    FinishWithin(kWaitLimit, "the quit", [&] {
        // The quit is confirmed through the completion semaphore first; only then is the worker
        // destroyed, within the same limit.
        worker->GetCompletionSemaphore().WaitForSignal();
        DestroyGfxDeviceWorker(worker);
    });
    EXPECT_TRUE(log.GetMessages().empty());
    EXPECT_EQ(nullptr, GetBackendGfxDeviceUnchecked());
}
}

#pragma GCC diagnostic pop
