// Display lists recorded by a client over a back-end double, threaded (the
// worker plays them on its render thread) and not (played on the spot).
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/LogSink.h"

namespace
{
const double kRecordingWaitLimit = 10.0;

class RecordingClientTest : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        threaded = GetParam();
        void* memory = MallocWithLabel(sizeof(GfxDeviceClient), 32, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__);
        client = new (memory) GfxDeviceClient(kMemGfxDevice, threaded, threaded ? (uint32_t)kGfxClientThreaded : 0u, kGfxLiveQueueSize);
        backend = NewWithLabel<TestGfxDevice>(kMemGfxDevice);
        ASSERT_EQ(backend, client->GetWorker()->StartWith(backend, threaded));
        client->SetRealDevice(backend);
    }
    void TearDown() override
    {
        FinishWithin(kRecordingWaitLimit, "the client's destruction", [&] {
            client->~GfxDeviceClient();
            FreeWithLabel(client, kMemGfxDevice);
        });
    }
    // Everything recorded so far has run on the back end.
    int Count(const char* call)
    {
        FinishWithin(kRecordingWaitLimit, "FinishRendering", [&] { client->FinishRendering(); });
        return backend->CountCalls(call);
    }
    ThreadedDisplayList* Record(void (*body)(GfxDeviceClient&, ThreadedDisplayList*), ThreadedDisplayList* inner = nullptr)
    {
        EXPECT_TRUE(client->BeginRecording());
        body(*client, inner);
        GfxDisplayList* list = nullptr;
        FinishWithin(kRecordingWaitLimit, "EndRecording", [&] { client->EndRecording(&list, sheet); });
        return static_cast<ThreadedDisplayList*>(list);
    }

    bool threaded = false;
    GfxDeviceClient* client = nullptr;
    TestGfxDevice* backend = nullptr;
    ShaderPropertySheet sheet;
};

TEST_P(RecordingClientTest, AListPlaysOnceWhenEndedAndAgainAtEachCall)
{
    client->SetUserStateValue(3);
    ThreadedDisplayList* list = Record([](GfxDeviceClient& device, ThreadedDisplayList*) {
        device.SetViewport(RectInt{ 0, 0, 8, 8 });
        device.SetUserStateValue(7);
    });
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(threaded, client->IsSerializing());
    EXPECT_FALSE(client->IsRecording());
    EXPECT_EQ(7, list->GetUserStateValue());
    EXPECT_EQ(1, Count("SetViewport"));
    client->SetUserStateValue(0);
    client->CallDisplayList(*list, sheet);
    client->CallDisplayList(*list, sheet);
    EXPECT_EQ(7, client->GetUserStateValue());
    EXPECT_EQ(3, Count("SetViewport"));
    list->Release(kMemGfxDevice);
}

TEST_P(RecordingClientTest, AnEmptyRecordingHoldsOnlyItsEnd)
{
    ThreadedDisplayList* list = Record([](GfxDeviceClient&, ThreadedDisplayList*) {});
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(4u, list->GetSize());
    int32_t id = 0;
    memcpy(&id, list->GetData(), 4);
    EXPECT_EQ(kGfxCommandEndOfDisplayList, id);
    list->Release(kMemGfxDevice);
}

TEST_P(RecordingClientTest, AnUploadIsPlayedOnceAndItsListDropped)
{
    ThreadedDisplayList* list = Record([](GfxDeviceClient& device, ThreadedDisplayList*) {
        static const uint8_t pixels[16] = {};
        device.UploadTexture2D(1, 2, pixels, sizeof(pixels), 2, 2, 4, 1, 0, 0);
        device.SetViewport(RectInt{ 0, 0, 8, 8 });
    });
    EXPECT_EQ(nullptr, list);
    EXPECT_EQ(1, Count("UploadTexture2D"));
    EXPECT_EQ(1, Count("SetViewport"));
}

TEST_P(RecordingClientTest, ASecondBeginRecordingIsRefusedAndTheOpenOneKept)
{
    ASSERT_TRUE(client->BeginRecording());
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
    const uint32_t recorded = client->GetCurrentStream().GetWrittenSize();
    LogCapture log;
    uint8_t pixels[4] = {};
    FinishWithin(kRecordingWaitLimit, "round trips while recording", [&] {
        EXPECT_FALSE(client->CaptureScreenshot(0, 0, 1, 1, pixels));
        const SparseTextureInfo tile = client->CreateSparseTexture(1, 64, 64, 4, 1);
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
    auto callInner = [](GfxDeviceClient& device, ThreadedDisplayList* inner) { device.CallDisplayList(*inner, ShaderPropertySheet()); };
    ThreadedDisplayList* lists[5] = {};
    lists[0] = Record([](GfxDeviceClient& device, ThreadedDisplayList*) { device.SetViewport(RectInt{ 0, 0, 8, 8 }); });
    for (int i = 1; i < 4; ++i)
        lists[i] = Record(callInner, lists[i - 1]);
    EXPECT_EQ(4, Count("SetViewport")) << "four levels play";
    LogCapture log;
    lists[4] = Record(callInner, lists[3]);
    EXPECT_EQ(4, Count("SetViewport")) << "the fifth level is not played";
    EXPECT_TRUE(log.ExpectMessage("GfxDeviceWorker: display lists nested deeper than its levels are not played", kLogTypeError));
    // The stream is still in step.
    client->SetViewport(RectInt{ 0, 0, 4, 4 });
    EXPECT_EQ(5, Count("SetViewport"));
    for (int i = 4; i >= 0; --i)
        lists[i]->Release(kMemGfxDevice);
}

INSTANTIATE_TEST_SUITE_P(ThreadedAndNot, RecordingClientTest, testing::Bool());
}
