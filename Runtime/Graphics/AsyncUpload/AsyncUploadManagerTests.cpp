/*
 * Drives the upload manager step by step against a device that records its uploads, with stream
 * files kept in a memory file system. Most tests make their own manager, queue small volumes whose
 * bytes reveal their file offset, and then compare counters, fences and recorded bytes between
 * steps. They cover growth of the ring, the time slice, waiting for one texture, failing requests
 * and the order in which ring space is given back. The conversion test instead goes through the
 * installed manager and compares streamed textures with the same textures uploaded from memory.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <vector>
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Graphics/TextureArrays/TextureArraysTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
const char kStreamFile[] = "mem:/upload/sharedassets0.assets.resS";

// Volume uploads that each take a fixed time, for the time slice.
class SlowUploadDevice : public BlockUploadRecordingDevice
{
public:
    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t format,
        int32_t mipCount, uint32_t uploadFlags) override
    {
        // Spins instead of sleeping, so that an upload takes the set time closely; a sleep could
        // last much longer and blur the time slice under test.
        const auto end = std::chrono::steady_clock::now() + uploadTime;
        while (std::chrono::steady_clock::now() < end)
        {
        }
        BlockUploadRecordingDevice::UploadTexture3D(texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
    }
    std::chrono::microseconds uploadTime{ 0 };
};

class AsyncUploads : public BlockTextureTest
{
public:
    AsyncUploads() { GetFileSystem()->AcquireMemoryFileSystem(); }
    ~AsyncUploads() override
    {
        // The reader may still hold the stream file open, so it is closed before the file system
        // it lives in is released.
        if (AsyncReadManager* reader = GetAsyncReadManager())
            reader->CloseCachedFile(kStreamFile);
        GetFileSystem()->ReleaseMemoryFileSystem();
    }

    // A stream file of size bytes, byte i holding i * 3.
    void WriteStreamFile(size_t size)
    {
        // The values wrap at 256: byte 64 holds 192 and byte 128 holds 128. The first byte of a
        // volume thus tells which small offset it was read from.
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t(i * 3);
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), kStreamFile));
    }

    // A width x height x 1 RGBA32 volume read from the file at offset.
    AsyncUploadHandle QueueVolume(AsyncUploadManager& manager, TextureID texture, int32_t width, int32_t height, uint32_t offset = 0,
        const char* path = kStreamFile)
    {
        AsyncUploadRequest* request = manager.NewRequest();
        request->textureID = texture;
        request->name = "volume";
        request->filePath = path;
        request->fileOffset = offset;
        request->width = width;
        request->height = height;
        request->depth = 1;
        request->format = kTexFormatRGBA32;
        request->mipCount = 1;
        // Four bytes per pixel: a 4 x 4 volume reads 64 bytes from the file. In the ring it takes
        // 68, with the spare pixel that RequestSize adds.
        request->dataSize = uint64_t(width) * uint64_t(height) * 4;
        request->bits = PackAsyncUploadSettings(1, 1, kTexDim3D, 0, 1, 0, 0);
        return manager.QueueRequest(request);
    }

    // Steps until the handle is done, within a bound.
    void Finish(AsyncUploadManager& manager, const AsyncUploadHandle& handle, int32_t bufferSizeMB = 1)
    {
        // The bound turns a request that never completes into a failed assertion instead of an
        // endless loop. Waiting for the next read between steps keeps the steps from being used up
        // while the reader is busy.
        for (int step = 0; step < 1000 && !manager.IsRequestDone(handle); ++step)
        {
            manager.ProcessUploads(device, 100, bufferSizeMB, 0);
            manager.WaitForNextRead();
        }
        ASSERT_TRUE(manager.IsRequestDone(handle));
    }

    SlowUploadDevice device;
};
}

TEST_F(AsyncUploads, ARequestLargerThanTheSettingGrowsTheBufferBetweenReads)
{
    WriteStreamFile(6u << 20);
    AsyncUploadManager manager;
    // 1024 x 1536 pixels of 4 bytes are exactly 6 MB, more than the 4 MB setting used below.
    const AsyncUploadHandle handle = QueueVolume(manager, 7, 1024, 1536);
    // The first step makes the 4 MB ring, finds no room in it and parks the request. As nothing
    // was issued, the second step may replace the ring at once: 6 MB and the spare pixel round up
    // to 8 MB.
    manager.ProcessUploads(device, 2, 4, 0);
    EXPECT_EQ(4u << 20, manager.GetBufferSize());
    EXPECT_EQ(0u, manager.GetIssuedCount());
    manager.ProcessUploads(device, 2, 4, 0);
    EXPECT_EQ(8u << 20, manager.GetBufferSize());
    EXPECT_EQ(1u, manager.GetIssuedCount());
    Finish(manager, handle, 4);
    ASSERT_EQ(1u, device.uploads.size());
    EXPECT_EQ(size_t(6u << 20), device.uploads[0].bytes.size());
    // This byte lies beyond the first 4 MB, in the part that the first ring could not have held.
    EXPECT_EQ(uint8_t((5u << 20) * 3), device.uploads[0].bytes[5u << 20]);
}

TEST_F(AsyncUploads, UploadsStopAtTheTimeSliceAndGoOnNextCall)
{
    WriteStreamFile(640);
    AsyncUploadManager manager;
    std::vector<AsyncUploadHandle> handles;
    for (int i = 0; i < 10; ++i)
        handles.push_back(QueueVolume(manager, TextureID(100 + i), 4, 4, uint32_t(64 * i)));
    // Issuing is the last part of a step, so this one uploads nothing. The ten requests need 680
    // bytes of the 1 MB ring and ten of the 32 slots, so all are issued together.
    manager.ProcessUploads(device, 2, 1, 0);
    ASSERT_EQ(10u, manager.GetIssuedCount());
    // Reads are served in order: once a later one is done, all ten are.
    AsyncReadCommand last;
    uint8_t byte = 0;
    last.path = kStreamFile;
    last.buffer = &byte;
    last.size = 1;
    AsyncReadRequest(last);
    AsyncReadWaitForCompletion(last);

    device.uploadTime = std::chrono::milliseconds(1);
    manager.ProcessUploads(device, 2, 1, 0);
    const size_t firstCall = device.uploads.size();
    // The slice is tested before each upload: at 1 ms or more each, a third cannot start within 2
    // ms. A slow machine may manage only one.
    EXPECT_GE(firstCall, 1u);
    EXPECT_LE(firstCall, 2u);
    // Requests are still waiting, so the issued and completed counts differ and the ring must
    // stay.
    EXPECT_NE(0u, manager.GetBufferSize());
    device.uploadTime = std::chrono::microseconds(0);
    manager.ProcessUploads(device, 100, 1, 0);
    ASSERT_EQ(10u, device.uploads.size());
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(TextureID(100 + i), device.uploads[i].texture);
        // The expected first bytes follow from the offsets: 0 for the first volume, 192 for the
        // second and 128 for the third.
        EXPECT_EQ(uint8_t(64 * i * 3), device.uploads[i].bytes[0]);
        EXPECT_TRUE(manager.IsRequestDone(handles[i]));
    }
    // Nothing queued any more: the call's upkeep freed the ring and the counters.
    EXPECT_EQ(0u, manager.GetBufferSize());
    EXPECT_EQ(0u, manager.GetIssuedCount());
    EXPECT_EQ(0u, manager.GetCompletedCount());
    EXPECT_EQ(0, manager.GetQueuedCount());
}

TEST_F(AsyncUploads, WaitingForOneTextureEndsWhenItsFenceMovesOn)
{
    WriteStreamFile(192);
    AsyncUploadManager manager;
    const AsyncUploadHandle first = QueueVolume(manager, 201, 4, 4, 0);
    const AsyncUploadHandle wanted = QueueVolume(manager, 202, 4, 4, 64);
    const AsyncUploadHandle last = QueueVolume(manager, 203, 4, 4, 128);
    EXPECT_FALSE(manager.IsFenceDone(wanted.fence));
    // The first texture is uploaded on the way, since requests complete in order. The pass then
    // stops at 202, so the third stays pending even if its read has finished.
    manager.WaitForRequest(device, 202, wanted, 1);
    EXPECT_TRUE(manager.IsRequestDone(wanted));
    EXPECT_TRUE(manager.IsFenceDone(wanted.fence));
    EXPECT_TRUE(manager.IsRequestDone(first));
    ASSERT_FALSE(device.uploads.empty());
    EXPECT_EQ(202u, device.uploads.back().texture);
    EXPECT_FALSE(manager.IsRequestDone(last));
    Finish(manager, last);
    // Fences are never reused: the next request has a new one.
    const AsyncUploadHandle again = QueueVolume(manager, 204, 4, 4);
    // Completion takes fence values as well: the three requests get 1 to 3, their completions 4 to
    // 6, and this request 7.
    EXPECT_NE(wanted.fence, again.fence);
    EXPECT_NE(first.fence, again.fence);
    Finish(manager, again);
}

TEST_F(AsyncUploads, FailedReadsAndUnsupportedKindsCompleteTheirRequests)
{
    WriteStreamFile(64);
    AsyncUploadManager manager;
    {
        ConsoleCapture console;
        const AsyncUploadHandle missing = QueueVolume(manager, 301, 4, 4, 0, "mem:/upload/missing.resS");
        Finish(manager, missing);
        const std::string text = console.Text();
        const std::string line = "async texture load: failed to load volume from mem:/upload/missing.resS\n";
        // Only the end of the text is compared, so other console output before the message does
        // not matter.
        ASSERT_GE(text.size(), line.size());
        EXPECT_EQ(line, text.substr(text.size() - line.size())) << text;
    }
    EXPECT_TRUE(device.uploads.empty());

    // Here the read succeeds and it is the upload that is refused. The request must still
    // complete, or a wait for it would never end.
    caps->has3DTextures = false;
    LogCapture log(LogCapture::kAllowErrors);
    const AsyncUploadHandle unsupported = QueueVolume(manager, 302, 4, 4);
    Finish(manager, unsupported);
    EXPECT_TRUE(log.ExpectMessage("AsyncResourceUpload failed.", kLogTypeError));
    EXPECT_TRUE(device.uploads.empty());
}

TEST_F(AsyncUploads, StreamedTexturesTheDeviceTakesAtAnotherSizeAreConvertedLikeTheMemoryPath)
{
    // Without support for other sizes, 100 x 60 must become 128 x 64. ETC2 is switched off as
    // well, so the second round also has to decode the stored blocks.
    caps->npotSupport = 0;
    caps->supportsTextureFormat[kTexFormatETC2_RGB] = 0;
    for (const int32_t format : { int32_t(kTexFormatRGBA32), int32_t(kTexFormatETC2_RGB) })
    {
        SCOPED_TRACE(format);
        device.uploads.clear();
        Texture2D* inMemory = Make<Texture2D>("memory");
        ASSERT_TRUE(inMemory->InitTexture(100, 60, format, 0, 1, -1, nullptr));
        SharedTextureData* data = inMemory->GetSharedTextureData();
        for (size_t i = 0; i < data->GetDataSize(); ++i)
            data->GetPixels()[i] = uint8_t(i * 7 + (i >> 5));
        ASSERT_TRUE(WriteBytesToFile(data->GetPixels(), data->GetDataSize(), kStreamFile));
        inMemory->Apply(false, false);
        // Two uploads per texture, the scaled main image and the padded alternative; they are the
        // reference for the streamed ones.
        ASSERT_EQ(2u, device.uploads.size());
        const std::vector<BlockUploadRecordingDevice::Upload> memoryUploads = device.uploads;
        device.uploads.clear();

        Texture2D* streamed = Make<Texture2D>("streamed");
        ASSERT_TRUE(streamed->InitTexture(100, 60, format, Texture2D::kDontFillPixels, 1, -1, nullptr));
        // From here the texture is set up as if loaded with streamed data: its pixels are left
        // unfilled and its stream data names the file just written. The load step then queues the
        // request.
        streamed->SetIsReadable(false);
        streamed->GetStreamData().path.assign(kStreamFile);
        streamed->GetStreamData().size = uint32_t(data->GetDataSize());
        streamed->AwakeAfterLoadThreaded();
        const AsyncUploadHandle handle = streamed->GetAsyncUploadHandle();
        ASSERT_NE(nullptr, handle.request);
        // The device's own wait runs the manager through its hooks.
        device.GfxDevice::WaitForAsyncResourceUpload(uint32_t(handle.fence), 2, 1);
        ASSERT_TRUE(GetAsyncUploadManagerInstance()->IsRequestDone(handle));

        ASSERT_EQ(2u, device.uploads.size());
        const TextureID ids[2] = { streamed->GetStoredTextureID(), streamed->GetAlternativeTextureID() };
        for (size_t i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(i == 0 ? "scaled main image" : "padded alternative");
            EXPECT_EQ(ids[i], device.uploads[i].texture);
            EXPECT_EQ(memoryUploads[i].format, device.uploads[i].format);
            EXPECT_EQ(128, device.uploads[i].width);
            EXPECT_EQ(64, device.uploads[i].height);
            ASSERT_EQ(memoryUploads[i].bytes.size(), device.uploads[i].bytes.size());
            for (size_t b = 0; b < device.uploads[i].bytes.size(); ++b)
                ASSERT_EQ(memoryUploads[i].bytes[b], device.uploads[i].bytes[b]) << b;
        }
        // The main image holds decoded pixels, not the storage's fill.
        EXPECT_NE(std::vector<uint8_t>(device.uploads[0].bytes.size(), 0xCD), device.uploads[0].bytes);
        // The scaled image is RGBA32 in both rounds, while the padded one keeps the stored format.
        EXPECT_EQ(kTexFormatRGBA32, device.uploads[0].format);
        EXPECT_EQ(format, device.uploads[1].format);
        EXPECT_EQ(streamed->GetAlternativeTextureID(), streamed->GetTextureID());
        // The next round writes other bytes under the same path, so the reader must open the file
        // anew.
        GetAsyncReadManager()->CloseCachedFile(kStreamFile);
    }
}

TEST_F(AsyncUploads, AFailedReadGivesItsRingSpaceBackOnlyInItsTurn)
{
    WriteStreamFile(1u << 20);
    AsyncUploadManager manager;
    // One megabyte of ring: the first and the failing request fill most of
    // it; the last fits only where the first one's data still waits.
    const AsyncUploadHandle first = QueueVolume(manager, 401, 256, 512, 0);
    // The sizes are 524288, 409600 and 307200 bytes, each with 4 spare. The first two leave 114680
    // bytes of the 1 MB ring, too few for the last. Were the failed request's space given back
    // early, the last would fit, over data still waiting.
    const AsyncUploadHandle failing = QueueVolume(manager, 402, 320, 320, 0, "mem:/upload/missing.resS");
    const AsyncUploadHandle last = QueueVolume(manager, 403, 192, 400, 524288);
    // A slice of 0 still makes the ring and issues reads; it only keeps uploads from starting. The
    // third request is parked for lack of space.
    manager.ProcessUploads(device, 0, 1, 0);
    ASSERT_EQ(1u << 20, manager.GetBufferSize());
    ASSERT_EQ(2u, manager.GetIssuedCount());
    AsyncReadCommand marker;
    uint8_t byte = 0;
    marker.path = kStreamFile;
    marker.buffer = &byte;
    marker.size = 1;
    // Reads are served in order, so when this one is done the two before it have finished or
    // failed.
    AsyncReadRequest(marker);
    AsyncReadWaitForCompletion(marker);

    // A step that uploads nothing must not let the last read in over the
    // first one's data.
    ConsoleCapture console;
    manager.ProcessUploads(device, 0, 1, 0);
    // Both finished requests have moved to the ready queue, but neither has completed, so no space
    // came back and the third is still parked.
    EXPECT_EQ(2u, manager.GetIssuedCount());
    Finish(manager, last);
    EXPECT_TRUE(manager.IsRequestDone(first));
    EXPECT_TRUE(manager.IsRequestDone(failing));
    // The failed request uploads nothing, so the second recorded upload belongs to the last
    // request.
    ASSERT_EQ(2u, device.uploads.size());
    EXPECT_EQ(401u, device.uploads[0].texture);
    // The odd stride makes the samples differ in value; steps of 4096 would meet a 0 each time and
    // miss most overwriting.
    for (size_t i = 0; i < device.uploads[0].bytes.size(); i += 4093)
        ASSERT_EQ(uint8_t(i * 3), device.uploads[0].bytes[i]) << i;
    EXPECT_EQ(uint8_t(524288 * 3), device.uploads[1].bytes[0]);
}
