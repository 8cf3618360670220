// A request's body handed to a bundle stream as it arrives, driven without
// a transfer.
#include <gtest/gtest.h>
#include "Classes/Engine/WWWAssetBundleStream.h"
#include "Classes/Engine/WWWAssetBundleStreamTestSupport.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Network/WebRequest/WWWTestSupport.h"
#include "Runtime/Player/Cache/Cache.h"
#include "Runtime/Player/Cache/CachingManager.h"

namespace
{
// Feeds chunks straight into a TestWWW. Streams also sit in a list shared by the whole process, so
// tests step it with CompleteWWWAssetBundleStreams.
class WWWStreaming : public ::testing::Test
{
protected:
    WWWStreaming() { GetCachingManager().GetCurrentCache().WaitForIndex(); }

    // Copies the half-open range from..to, so adjacent parts meet without overlap.
    static std::vector<uint8_t> Part(const std::vector<uint8_t>& bytes, size_t from, size_t to)
    {
        return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + to);
    }

    std::vector<uint8_t> m_Bundle = BuildTestBundleArchive(CompressibleBytes(3000), kNodeFlagSerializedFile);
};
} // namespace

TEST_F(WWWStreaming, ABodyThatBeginsAnArchiveStreamsAndIsDoneOnceTheLoopCompletesIt)
{
    TestWWW* request = TestWWW::Make();
    // Set before any stream exists; the stream picks it up when the first chunk creates it, while
    // the later change to 3 is forwarded directly.
    request->SetThreadPriority(1);
    request->Receive(Part(m_Bundle, 0, m_Bundle.size() / 2));
    WWWAssetBundleStream* stream = request->GetAssetBundleStream();
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(1, stream->GetLoadOperation()->GetPriority());
    request->SetThreadPriority(3);
    EXPECT_EQ(3, stream->GetLoadOperation()->GetPriority());
    request->Receive(Part(m_Bundle, m_Bundle.size() / 2, m_Bundle.size()));
    request->Finish();
    // The transfer has ended, but the stream waits for the loop's step.
    EXPECT_FALSE(request->IsDone());
    CompleteWWWAssetBundleStreams();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(nullptr, request->GetError());
    EXPECT_FALSE(request->IsCached());
    request->Release();
}

TEST_F(WWWStreaming, AFirstChunkTooShortToTellIsNeverStreamed)
{
    TestWWW* request = TestWWW::Make("http://127.0.0.1/test.bundle", true);
    // Four bytes are too few to recognise an archive, and that verdict stands although the next
    // chunk completes the bundle.
    request->Receive(Part(m_Bundle, 0, 4));
    request->Receive(Part(m_Bundle, 4, m_Bundle.size()));
    request->Finish();
    EXPECT_EQ(nullptr, request->GetAssetBundleStream());
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(nullptr, request->GetError());
    // Without a stream the use-cache argument answers.
    EXPECT_TRUE(request->IsCached());
    // The body is still gathered whole when nothing streams it.
    EXPECT_EQ(m_Bundle.size(), request->GetSize());
    request->Release();
}

TEST_F(WWWStreaming, AStreamFailureGivesItsTextThenTheUrl)
{
    TestWWW* request = TestWWW::Make();
    // Node flags of 0 instead of kNodeFlagSerializedFile still give a recognisable archive, so a
    // stream is created and then fails on the content.
    request->Receive(BuildTestBundleArchive(CompressibleBytes(3000), 0));
    request->Finish();
    // A failed stream counts as done without waiting for the loop's step.
    EXPECT_TRUE(request->IsDone());
    // Copied to a std::string so that the expected text can be joined from it.
    const std::string url = request->GetUrl();
    ASSERT_NE(nullptr, request->GetError());
    EXPECT_EQ("The '" + url + "' file is not a valid AssetBundle. URL: " + url, request->GetError());
    request->Release();
    // Steps the list once more so the failed stream does not linger into later tests.
    CompleteWWWAssetBundleStreams();
}

TEST_F(WWWStreaming, ACancelledStreamingRequestIsDoneAndItsStreamLeavesTheList)
{
    // Taken as a baseline, so streams already listed do not affect the result.
    const int32_t listed = GetWWWAssetBundleStreamCount();
    TestWWW* request = TestWWW::Make();
    request->Receive(Part(m_Bundle, 0, m_Bundle.size() / 2));
    EXPECT_FALSE(request->IsDone());
    request->Cancel();
    // The final bytes were never fed, so IsDone falls back on IsDownloadFinished, which the cancel
    // made true.
    EXPECT_TRUE(request->IsDone());
    // Drops the request's reference to the stream; the list's own goes in the step below.
    request->Release();
    CompleteWWWAssetBundleStreams();
    EXPECT_EQ(listed, GetWWWAssetBundleStreamCount());
}
