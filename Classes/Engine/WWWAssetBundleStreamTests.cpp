/*
 * Drives streams by hand, with no web request: a test plays the request by holding a reference and
 * the transfer by calling Feed, then runs the completion step itself. The cases follow a stream to
 * each of its ends: completed, failed, abandoned, written to the cache, and waited for from
 * another thread. The list is shared by the whole process, so counts are compared with the one
 * taken at a test's start.
 */
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include "Classes/Engine/WWWAssetBundleStream.h"
#include "Classes/Engine/WWWAssetBundleStreamTestSupport.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Files/Archive/ArchiveFormat.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Player/Cache/Cache.h"
#include "Runtime/Player/Cache/CachingManager.h"

namespace
{
// Nothing is fetched from it; it only shows up in the load's error text and in the cache entry
// name.
const char* const kUrl = "http://127.0.0.1/levels/stream.bundle";

class WWWAssetBundleStreamTest : public ::testing::Test
{
protected:
    WWWAssetBundleStreamTest()
    {
        // The caching manager's index thread must not outlast the file system.
        GetCachingManager().GetCurrentCache().WaitForIndex();
    }

    // A stream as a request holds it: the list's reference and the request's.
    WWWAssetBundleStream* Open(bool useCache = false, uint64_t hash0 = 0, uint64_t hash1 = 0)
    {
        WWWAssetBundleStream* stream = WWWAssetBundleStream::Create(kUrl, hash0, hash1, 0, useCache);
        stream->Retain();
        return stream;
    }

    // The strict comparison keeps the last piece from being empty for non-empty input. 250 bytes
    // go as 100, 100 and a final 50; 200 bytes go as 100 and a final 100, not as two pieces and an
    // empty final one.
    static void FeedInPieces(WWWAssetBundleStream& stream, const std::vector<uint8_t>& bytes, size_t piece = 100)
    {
        size_t at = 0;
        for (; at + piece < bytes.size(); at += piece)
            stream.Feed(bytes.data() + at, piece, false);
        stream.Feed(bytes.data() + at, bytes.size() - at, true);
    }

    std::vector<uint8_t> m_Bundle = BuildTestBundleArchive(CompressibleBytes(3000), kNodeFlagSerializedFile);
};
} // namespace

TEST_F(WWWAssetBundleStreamTest, AStreamWithItsFinalBytesIsDoneOnceTheLoopStepCompletesIt)
{
    const int32_t listed = GetWWWAssetBundleStreamCount();
    WWWAssetBundleStream* stream = Open();
    EXPECT_EQ(listed + 1, GetWWWAssetBundleStreamCount());
    FeedInPieces(*stream, m_Bundle);
    EXPECT_TRUE(stream->IsFinalFed());
    EXPECT_FALSE(stream->IsFailed());
    // The final bytes alone are not enough: m_Done is still false until the completion step runs.
    EXPECT_FALSE(stream->IsDone());
    EXPECT_FALSE(stream->IsCached());
    EXPECT_FALSE(stream->GetLoadOperation()->GetArchivePath().empty());

    CompleteWWWAssetBundleStreams();
    EXPECT_TRUE(stream->IsDone());
    // The list has dropped its reference, but the one taken in Open keeps the stream readable
    // until the Release below.
    EXPECT_EQ(listed, GetWWWAssetBundleStreamCount());
    EXPECT_TRUE(stream->GetError().empty());
    // Bytes after the final ones change nothing.
    stream->Feed(m_Bundle.data(), 10, true);
    EXPECT_FALSE(stream->IsFailed());
    stream->Release();
}

TEST_F(WWWAssetBundleStreamTest, AFailureKeepsTheLoadsTextAndTheStreamListedWhileItsRequestHoldsIt)
{
    const int32_t listed = GetWWWAssetBundleStreamCount();
    WWWAssetBundleStream* stream = Open();
    // The same archive as m_Bundle but with node flags of 0, so no node is marked as a serialized
    // file and the load refuses it.
    FeedInPieces(*stream, BuildTestBundleArchive(CompressibleBytes(3000), 0));
    EXPECT_TRUE(stream->IsFailed());
    // A failure counts as done at once, without the completion step.
    EXPECT_TRUE(stream->IsDone());
    EXPECT_EQ(std::string("The '") + kUrl + "' file is not a valid AssetBundle.", stream->GetError().c_str());
    CompleteWWWAssetBundleStreams();
    EXPECT_EQ(listed + 1, GetWWWAssetBundleStreamCount());
    // Once the request lets go, the list does too.
    stream->Release();
    CompleteWWWAssetBundleStreams();
    EXPECT_EQ(listed, GetWWWAssetBundleStreamCount());
}

TEST_F(WWWAssetBundleStreamTest, AStreamWhoseRequestWentBeforeItsFinalBytesLeavesTheList)
{
    const int32_t listed = GetWWWAssetBundleStreamCount();
    WWWAssetBundleStream* stream = Open();
    stream->Feed(m_Bundle.data(), 100, false);
    CompleteWWWAssetBundleStreams();
    // The count is still 2 and no final bytes came, so the step passes the stream over.
    EXPECT_EQ(listed + 1, GetWWWAssetBundleStreamCount());
    stream->Release();
    // Now only the list's reference is left, and the step frees the stream; it must not be touched
    // after this.
    CompleteWWWAssetBundleStreams();
    EXPECT_EQ(listed, GetWWWAssetBundleStreamCount());
}

TEST_F(WWWAssetBundleStreamTest, WithTheCacheTheBundleLandsInTheEntryOfItsUrlAndHash)
{
    Hash128 hash;
    hash.u64[0] = 0x1234;
    hash.u64[1] = 0x5678;
    const core::string entry = Cache::GetBundleEntryName(core::string(kUrl), hash);
    WWWAssetBundleStream* stream = Open(true, hash.u64[0], hash.u64[1]);
    // The name is set in the constructor, before any byte is fed.
    EXPECT_EQ(entry, stream->GetLoadOperation()->GetCacheName());
    FeedInPieces(*stream, m_Bundle);
    // Set along with the final bytes, so no completion step is needed first.
    EXPECT_TRUE(stream->IsCached());
    const core::string folder = GetCachingManager().GetCurrentCache().GetEntryPath(entry, false);
    EXPECT_EQ(folder, stream->GetLoadOperation()->GetArchivePath());
    CompleteWWWAssetBundleStreams();
    stream->Release();
    // Removes the entry from the real cache, so that a later run does not find it there.
    DeleteFileOrDirectory(folder);
}

TEST_F(WWWAssetBundleStreamTest, BlockUntilDoneWaitsForTheFinalBytesFromAnotherThread)
{
    WWWAssetBundleStream* stream = Open();
    std::future<void> feeder = std::async(std::launch::async, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        FeedInPieces(*stream, m_Bundle);
    });
    std::future<void> blocked = std::async(std::launch::async, [&] { stream->BlockUntilDone(); });
    ASSERT_EQ(std::future_status::ready, blocked.wait_for(std::chrono::seconds(10)));
    EXPECT_TRUE(stream->IsFinalFed());
    // Done on the blocking thread, before the loop step came.
    EXPECT_TRUE(stream->IsDone());
    // BlockUntilDone can return as soon as the final flag is set, while Feed still holds m_Lock on
    // the other thread. Waiting for the feeder keeps the stream from being freed under it.
    feeder.wait();
    CompleteWWWAssetBundleStreams();
    stream->Release();
}
