/*
 * Plays a generated clip through a player, its item and a video output, and checks frames, playing
 * time, the end of the clip and seeks. The fixture writes the clip to a temporary folder and
 * finishes loading the asset's keys before a test body starts. Completions arrive through the main
 * run loop, so the tests run it, in passes or up to a host time, before they check a result.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Host/HostClock.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Video/AVPlayer.h"
#include "Platform/Video/AVPlayerItemVideoOutput.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Tests/Support/VideoFixtures.h"

namespace
{
class AVPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        const std::string bytes = MakeVideoFixture(VideoFixtureSpec(), error);
        ASSERT_FALSE(bytes.empty()) << error;
        ASSERT_TRUE(WriteRawFile(folder / "clip.mp4", bytes));
        asset = AVURLAsset::URLAssetWithURL(VideoURL::FileURL(folder / "clip.mp4"), true);
        bool loaded = false;
        asset->LoadValuesAsynchronouslyForKeys({"tracks", "playable", "duration"}, [&] { loaded = true; });
        RunUntil([&] { return loaded; });
        ASSERT_EQ(AVKeyValueStatusLoaded, asset->StatusOfValueForKey("tracks"));
    }
    // Main() is the one loop these tests share, so it is reset after each of them.
    void TearDown() override { HostRunLoop::Main().Reset(); }

    // Runs main run loop passes until done says so; false when it never does.
    static bool RunUntil(const std::function<bool()>& done)
    {
        // The limit of 200 passes turns a completion that never comes into a failed check instead
        // of a hang.
        for (int pass = 0; pass < 200 && !done(); ++pass)
            HostRunLoop::Main().RunPass();
        return done();
    }

    // The middle pixel of the output's frame at the item time, B G R A.
    static std::vector<uint8_t> MiddlePixel(AVPlayerItemVideoOutput& output, double seconds)
    {
        const std::shared_ptr<CVPixelBuffer> buffer = output.CopyPixelBufferForItemTime(CMTimeMakeWithSeconds(seconds, 600), nullptr);
        if (buffer == nullptr)
            return {};
        // Rows are stepped by GetBytesPerRow, since a row may be padded beyond its pixels; within
        // the row a pixel takes 4 bytes. At a width of 64 the middle pixel starts 32 * 4 = 128
        // bytes into its row.
        const uint8_t* pixel = &buffer->GetBaseAddress()[size_t(buffer->GetHeight() / 2) * buffer->GetBytesPerRow() + size_t(buffer->GetWidth() / 2) * 4];
        return std::vector<uint8_t>(pixel, pixel + 4);
    }

    static void ExpectFrameColour(const std::vector<uint8_t>& pixel, int32_t frame)
    {
        // A missing frame arrives here as an empty vector, so the size check has to stop the
        // helper before it indexes the pixel.
        ASSERT_EQ(4u, pixel.size()) << frame;
        const VideoFixtureColour drawn = VideoFixtureFrameColour(frame);
        // The colours went through video encoding and decoding, so each channel may be off by up
        // to 6.
        EXPECT_NEAR(drawn.b, pixel[0], 6) << frame;
        EXPECT_NEAR(drawn.g, pixel[1], 6) << frame;
        EXPECT_NEAR(drawn.r, pixel[2], 6) << frame;
    }

    TemporaryFolder folder;
    std::shared_ptr<AVURLAsset> asset;
};
} // namespace

TEST_F(AVPlayerTest, AnItemBecomesReadyOnceAPlayerHasItAndHandsOutItsFrames)
{
    std::shared_ptr<AVPlayerItem> item = AVPlayerItem::PlayerItemWithAsset(asset);
    ASSERT_NE(nullptr, item);
    int statusChanges = 0;
    // Observed before a player gets the item, so that the change from unknown to ready cannot be
    // missed.
    item->GetObservers().AddObserver("status", [&] { ++statusChanges; });
    EXPECT_EQ(AVPlayerItemStatusUnknown, item->GetStatus());
    std::shared_ptr<AVPlayer> player = AVPlayer::PlayerWithPlayerItem(item);
    ASSERT_TRUE(RunUntil([&] { return statusChanges > 0; }));
    EXPECT_EQ(AVPlayerItemStatusReadyToPlay, item->GetStatus());
    EXPECT_EQ(2u, item->GetTracks().size());

    VideoPixelBufferAttributes attributes;
    std::shared_ptr<AVPlayerItemVideoOutput> output = AVPlayerItemVideoOutput::WithPixelBufferAttributes(attributes);
    item->AddOutput(output);
    // The extra millisecond puts the time inside the frame rather than on its edge. For frame 15,
    // 0.501 s at a scale of 600 rounds to 301, just past the frame's start at 300.
    for (int32_t frame : { 0, 15, 29 })
        ExpectFrameColour(MiddlePixel(*output, frame / 30.0 + 0.001), frame);
    // Back again: decoded anew from the key frame before it.
    ExpectFrameColour(MiddlePixel(*output, 5 / 30.0 + 0.001), 5);
    // Frame 5 covers the values 100 to 119 at a scale of 600. This time is 106, still the frame
    // copied last, so nothing is new; the next one is 121, which belongs to frame 6.
    EXPECT_FALSE(output->HasNewPixelBufferForItemTime(CMTimeMakeWithSeconds(5 / 30.0 + 0.01, 600)));
    EXPECT_TRUE(output->HasNewPixelBufferForItemTime(CMTimeMakeWithSeconds(6 / 30.0 + 0.001, 600)));

    attributes.pixelFormat = 0x79343230; // 'y420'
    EXPECT_EQ(nullptr, AVPlayerItemVideoOutput::WithPixelBufferAttributes(attributes));
}

TEST_F(AVPlayerTest, TimeRunsOnTheHostClockAndTheEndPausesAndNotifies)
{
    std::shared_ptr<AVPlayerItem> item = AVPlayerItem::PlayerItemWithAsset(asset);
    std::shared_ptr<AVPlayer> player = AVPlayer::PlayerWithPlayerItem(item);
    ASSERT_TRUE(RunUntil([&] { return item->GetStatus() != AVPlayerItemStatusUnknown; }));
    std::vector<double> ends;
    item->GetObservers().AddObserver(AVPlayerItemDidPlayToEndTimeNotification, [&] { ends.push_back(GetHostTime()); });
    const double start = GetHostTime();
    player->SetRate(1.0f);
    HostRunLoop::Main().RunUntil(start + 0.5);
    EXPECT_NEAR(0.5, CMTimeGetSeconds(item->GetCurrentTime()), 1e-3);
    // Runs well past the end of a clip of about one second. The single notification and the rate
    // of 0 show that the player stopped there by itself.
    HostRunLoop::Main().RunUntil(start + 3.0);
    ASSERT_EQ(1u, ends.size());
    EXPECT_NEAR(start + item->GetDurationSeconds(), ends[0], 1e-6);
    EXPECT_EQ(0.0f, player->GetRate());
    EXPECT_NEAR(item->GetDurationSeconds(), CMTimeGetSeconds(item->GetCurrentTime()), 1e-3);

    // Looping as the loader does it: nothing at the end, a seek to 0 there.
    player->SetActionAtItemEnd(AVPlayerActionAtItemEndNone);
    // The observer that fills ends stays registered, so each pass through the clip is counted as
    // well as sent back to 0.
    item->GetObservers().AddObserver(AVPlayerItemDidPlayToEndTimeNotification, [&] { item->SeekToTime(kCMTimeZero, nullptr); });
    bool seeked = false;
    player->SeekToTime(kCMTimeZero, kCMTimeZero, kCMTimeZero, [&](bool finished) { seeked = finished; });
    player->SetRate(1.0f);
    const double again = GetHostTime();
    HostRunLoop::Main().RunUntil(again + 2.5);
    EXPECT_TRUE(seeked);
    // One end from the first part, plus two more at about 1 s and 2 s into the 2.5 s of looping.
    EXPECT_EQ(3u, ends.size());
    EXPECT_EQ(1.0f, player->GetRate());
}

TEST_F(AVPlayerTest, ALaterSeekInterruptsAnEarlierOne)
{
    std::shared_ptr<AVPlayerItem> item = AVPlayerItem::PlayerItemWithAsset(asset);
    std::shared_ptr<AVPlayer> player = AVPlayer::PlayerWithPlayerItem(item);
    std::vector<bool> results;
    player->SeekToTime(CMTimeMakeWithSeconds(0.2, 600), kCMTimeZero, kCMTimeZero, [&](bool finished) { results.push_back(finished); });
    player->SeekToTime(CMTimeMakeWithSeconds(0.4, 600), kCMTimeZero, kCMTimeZero, [&](bool finished) { results.push_back(finished); });
    ASSERT_TRUE(RunUntil([&] { return results.size() == 2; }));
    // Both completions run, in the order of the seeks: the interrupted seek reports false and the
    // later one true.
    EXPECT_EQ((std::vector<bool>{ false, true }), results);
    EXPECT_NEAR(0.4, CMTimeGetSeconds(item->GetCurrentTime()), 1e-3);
    RunUntil([&] { return item->GetStatus() != AVPlayerItemStatusUnknown; });
    ASSERT_TRUE(item->CanStepForward());
    // Three frames at 30 per second are 0.1 s, which takes the item from 0.4 to 0.5.
    item->StepByCount(3);
    EXPECT_NEAR(0.5, CMTimeGetSeconds(item->GetCurrentTime()), 1e-3);
}
