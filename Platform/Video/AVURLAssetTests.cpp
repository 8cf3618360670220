/*
 * Checks URL handling and the loading of an asset's keys from a file, from a resource-loader
 * delegate and from sources that must fail. Most of the asset tests go through LoadKeys, which
 * starts a load and runs the main run loop until the completion arrives, and then read statuses,
 * tracks and error texts. MemoryDelegate stands in for an application's delegate and records how
 * it was called.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Host/RunLoop.h"
#include "Platform/Video/AVURLAsset.h"
#include "Platform/Video/VideoQueues.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Tests/Support/VideoFixtures.h"

namespace
{
// Serves a movie held in memory, and notes what it was asked.
class MemoryDelegate : public AVAssetResourceLoaderDelegate
{
public:
    explicit MemoryDelegate(const std::string& bytes) : m_Bytes(bytes) {}

    bool ShouldWaitForLoadingOfRequestedResource(AVAssetResourceLoader&, AVAssetResourceLoadingRequest& request) override
    {
        // Stays false once a single request has arrived off the queue, so one check at the end
        // covers them all.
        onQueue = onQueue && GetVideoGlobalQueue(kVideoQueueHigh).IsCurrent();
        if (AVAssetResourceLoadingContentInformationRequest* information = request.GetContentInformationRequest())
        {
            ++contentRequests;
            // The length is required: a source opened through the loader fails when it is zero or
            // less.
            information->contentLength = int64_t(m_Bytes.size());
            information->byteRangeAccessSupported = true;
        }
        if (AVAssetResourceLoadingDataRequest* data = request.GetDataRequest())
        {
            ++dataRequests;
            const int64_t offset = data->GetRequestedOffset();
            // Clips the answer to the bytes that remain. With 100 bytes held, a request for 20 at
            // offset 90 gets 10.
            const int64_t length = std::min<int64_t>(data->GetRequestedLength(), int64_t(m_Bytes.size()) - offset);
            data->RespondWithData(std::make_shared<VideoData>(m_Bytes.data() + offset, size_t(std::max<int64_t>(length, 0)), nullptr));
        }
        // The request is answered in full before this returns, so nothing stays pending that could
        // be cancelled.
        request.FinishLoading();
        return true;
    }
    void DidCancelLoadingRequest(AVAssetResourceLoader&, AVAssetResourceLoadingRequest&) override {}

    int contentRequests = 0;
    int dataRequests = 0;
    bool onQueue = true;

private:
    // A reference and not a copy, so the string must outlive the delegate.
    const std::string& m_Bytes;
};

const std::vector<std::string> kKeys = {"tracks", "playable", "duration"};

// Loads the keys and runs the main run loop until the completion has run
// there; false when it never did.
bool LoadKeys(AVURLAsset& asset, const std::vector<std::string>& keys = kKeys)
{
    bool done = false;
    asset.LoadValuesAsynchronouslyForKeys(keys, [&] { done = true; });
    // Bounded, so a completion that never comes makes the caller's assertion fail instead of
    // hanging the run.
    for (int pass = 0; pass < 100 && !done; ++pass)
        HostRunLoop::Main().RunPass();
    return done;
}

std::string Fixture()
{
    std::string error;
    const std::string bytes = MakeVideoFixture(VideoFixtureSpec(), error);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}
} // namespace

TEST(VideoURL, FileURLsEscapeTheirPathAndSchemesCompareWithoutCase)
{
    // The path holds a space and a bare percent sign. Both must be escaped in the URL, as %20 and
    // %25, and come back unchanged from GetPath.
    const VideoURL file = VideoURL::FileURL("/tmp/a b%/clip.mp4");
    EXPECT_EQ("file:///tmp/a%20b%25/clip.mp4", file.GetAbsoluteString());
    EXPECT_TRUE(file.IsFileURL());
    EXPECT_EQ("/tmp/a b%/clip.mp4", file.GetPath());
    // Upper case is folded to lower, a plain path has no scheme, and "1x" is refused because a
    // scheme must begin with a letter.
    const struct
    {
        const char* text;
        const char* scheme;
    } cases[] = {{"HTTPS://example/clip.mp4", "https"}, {"tarvovideo:///data/clip", "tarvovideo"}, {"/no/scheme", ""}, {"1x://bad", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.scheme, VideoURL::WithString(c.text).GetScheme()) << c.text;
    EXPECT_TRUE(VideoURL::WithString("HTTPS://example").HasScheme("https"));
}

TEST(AVURLAsset, AFileAssetLoadsItsKeysOnAWorkerAndCompletesOnTheMainRunLoop)
{
    TemporaryFolder folder;
    const std::string bytes = Fixture();
    ASSERT_TRUE(WriteRawFile(folder / "clip.mp4", bytes));
    std::shared_ptr<AVURLAsset> asset = AVURLAsset::URLAssetWithURL(VideoURL::FileURL(folder / "clip.mp4"), true);
    // Before any load the key is unknown rather than failed, and the track list is empty.
    EXPECT_EQ(AVKeyValueStatusUnknown, asset->StatusOfValueForKey("tracks"));
    EXPECT_TRUE(asset->GetTracks().empty());
    ASSERT_TRUE(LoadKeys(*asset));
    for (const std::string& key : kKeys)
        EXPECT_EQ(AVKeyValueStatusLoaded, asset->StatusOfValueForKey(key)) << key;
    // The fixture clip carries one video and one audio track.
    ASSERT_EQ(1u, asset->GetTracksWithMediaType(kMediaTrackVideo).size());
    ASSERT_EQ(1u, asset->GetTracksWithMediaType(kMediaTrackAudio).size());
    EXPECT_EQ(64, asset->GetTracksWithMediaType(kMediaTrackVideo)[0].info.width);
    EXPECT_TRUE(asset->IsPlayable());
    EXPECT_NEAR(1.0, asset->GetDurationSeconds(), 0.05);
}

TEST(AVURLAsset, ACustomSchemeIsReadThroughTheResourceLoaderOnItsQueue)
{
    const std::string bytes = Fixture();
    MemoryDelegate delegate(bytes);
    std::shared_ptr<AVURLAsset> asset = AVURLAsset::URLAssetWithURL(VideoURL::WithString("tarvovideo:///clip.mp4"), true);
    // Set before the load starts, since a custom scheme with no delegate fails its keys. The
    // delegate is passed by address and is declared before the asset, so it is destroyed after it.
    asset->GetResourceLoader().SetDelegate(&delegate, &GetVideoGlobalQueue(kVideoQueueHigh));
    ASSERT_TRUE(LoadKeys(*asset));
    EXPECT_EQ(AVKeyValueStatusLoaded, asset->StatusOfValueForKey("tracks"));
    EXPECT_EQ(2u, asset->GetTracks().size());
    // Content information is asked for only when the byte source is opened, and one load opens it
    // once for all three keys; later reads are plain data requests.
    EXPECT_EQ(1, delegate.contentRequests);
    EXPECT_GT(delegate.dataRequests, 0);
    EXPECT_TRUE(delegate.onQueue);
}

TEST(AVURLAsset, KeysFailWithAReasonWhenTheBytesCannotBeHad)
{
    TemporaryFolder folder;
    // This file opens and reads normally, so the failure has to come from parsing the container
    // and not from the byte source.
    ASSERT_TRUE(WriteRawFile(folder / "noise.mp4", std::string(2048, 'x')));
    const struct
    {
        const char* name;
        VideoURL url;
        // A part of the expected error text. Each case stops at a different place: the scheme
        // check, opening the file, parsing the container, or the loader's first request.
        const char* reason;
    } cases[] = {
        {"network", VideoURL::WithString("https://127.0.0.1/clip.mp4"), "network"},
        {"missing file", VideoURL::FileURL(folder / "missing.mp4"), "couldn't be opened"},
        {"not a movie", VideoURL::FileURL(folder / "noise.mp4"), "unreadable"},
        {"custom scheme without a delegate", VideoURL::WithString("tarvovideo:///clip.mp4"), "did not load"},
    };
    for (const auto& c : cases)
    {
        std::shared_ptr<AVURLAsset> asset = AVURLAsset::URLAssetWithURL(c.url, true);
        ASSERT_TRUE(LoadKeys(*asset)) << c.name;
        for (const std::string& key : kKeys)
        {
            std::string error;
            EXPECT_EQ(AVKeyValueStatusFailed, asset->StatusOfValueForKey(key, &error)) << c.name << " " << key;
            // The container never opened, so every key carries the same reason.
            EXPECT_NE(std::string::npos, error.find(c.reason)) << c.name << ": " << error;
        }
        EXPECT_TRUE(asset->GetTracks().empty()) << c.name;
    }
}

TEST(AVURLAsset, AnInjectedFailureFailsTheTracksKeyAloneAndOnlyAsOftenAsAsked)
{
    TemporaryFolder folder;
    ASSERT_TRUE(WriteRawFile(folder / "clip.mp4", Fixture()));
    // The count is shared by all assets in the process. Three runs use up both failures, which
    // leaves none for a later test.
    AVURLAsset::FailNextTracksLoads(2);
    for (int run = 0; run < 3; ++run)
    {
        std::shared_ptr<AVURLAsset> asset = AVURLAsset::URLAssetWithURL(VideoURL::FileURL(folder / "clip.mp4"), true);
        ASSERT_TRUE(LoadKeys(*asset));
        // Runs 0 and 1 each take one failure, and run 2 finds the count at zero and loads.
        const AVKeyValueStatus expected = run < 2 ? AVKeyValueStatusFailed : AVKeyValueStatusLoaded;
        EXPECT_EQ(expected, asset->StatusOfValueForKey("tracks")) << run;
        EXPECT_EQ(AVKeyValueStatusLoaded, asset->StatusOfValueForKey("playable")) << run;
        // The tracks stay hidden in the failed runs although "playable", worked out from the same
        // container, has loaded.
        EXPECT_EQ(run < 2, asset->GetTracks().empty()) << run;
    }
}
