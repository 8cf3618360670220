/*
 * Runs loaders over generated clips and checks what their owner would see: readiness, timing,
 * colours, errors, sound and served bytes. A typical test stores a clip, makes a loader whose
 * callbacks count into the fixture's Heard, opens it, and turns the main run loop until it is
 * ready or has failed. Deferred work moves on only while that loop is turned, so a check made too
 * early sees the old state. Loaders point at the fixture's priv, playback and heard, which outlive
 * the test body. Tests that use several loaders clear heard between them, since the counts are
 * shared.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Classes/Services/Video/AVFoundationMediaLoader.h"
#include "Classes/Services/Video/AVFoundationVideoPlayback.h"
#include "Classes/Services/Video/PlayerPriv.h"
#include "Platform/Host/HostClock.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Video/AVPlayerItem.h"
#include "Platform/Video/AVPlayerItemVideoOutput.h"
#include "Platform/Video/AVURLAsset.h"
#include "Runtime/Audio/AudioSourceTestSupport.h"
#include "Runtime/Audio/VideoAudioTrack.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Tests/Support/LogSink.h"
#include "Tests/Support/VideoFixtures.h"

namespace
{
// What the loader's callbacks heard.
struct Heard
{
    int ready = 0;
    int ends = 0;
    int seeks = 0;
    std::vector<std::string> errors;

    // The loader takes a plain function and an untyped target, so these are static and the target
    // must be a Heard.
    static void Ready(void* self) { ++static_cast<Heard*>(self)->ready; }
    static void End(void* self) { ++static_cast<Heard*>(self)->ends; }
    static void Seek(void* self) { ++static_cast<Heard*>(self)->seeks; }
    static void Error(void* self, const core::string& message) { static_cast<Heard*>(self)->errors.push_back(message.c_str()); }
};

class MediaLoaderTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The count is static, so failures left over from one test would otherwise strike the next
        // one's loads.
        AVURLAsset::FailNextTracksLoads(0);
        // An item's audio rounds' last timer finds it gone and ends.
        HostRunLoop::Main().RunUntil(GetHostTime() + 0.05);
        HostRunLoop::Main().Reset();
    }

    // A clip of the spec stored at offset 4096 of a larger file, with tail
    // bytes after it; its path.
    std::string StoreClip(const VideoFixtureSpec& spec, const char* name, size_t offset = 4096, size_t tail = 512)
    {
        std::string error;
        const std::string clip = MakeVideoFixture(spec, error);
        EXPECT_FALSE(clip.empty()) << error;
        // Holds the clip alone, without the filler, and is overwritten by each call: a test that
        // stores two clips has only the last one's size.
        clipSize = clip.size();
        const std::string path = folder / name;
        // The filler differs on the two sides of the clip. With offset 0 the file opens as a plain
        // movie, though the tail bytes still follow it.
        EXPECT_TRUE(WriteRawFile(path, std::string(offset, '\x11') + clip + std::string(tail, '\x22')));
        return path;
    }

    std::shared_ptr<AVFoundationMediaLoader> MakeLoader(bool splitAlpha = false)
    {
        std::shared_ptr<AVFoundationMediaLoader> loader = AVFoundationMediaLoader::InitWithPlayerPriv(&priv, splitAlpha);
        // A raw pointer to the newest loader. The non-null priv is what keeps the loader from
        // counting as terminated.
        priv.loader = loader.get();
        priv.playback = &playback;
        // Set before any open, because readiness is announced once and a callback set later would
        // miss it. A failed or closed loader has lost all three.
        loader->SetReadyCallback(&Heard::Ready, &heard);
        loader->SetReachedEndCallback(&Heard::End, &heard);
        loader->SetErrorCallback(&Heard::Error, &heard);
        return loader;
    }

    // Main run loop passes until done; false when it never is.
    static bool RunUntil(const std::function<bool()>& done)
    {
        // The limit turns a condition that never comes true into a failed test instead of a hang.
        // The condition is asked before each pass, so one that already holds costs none.
        for (int pass = 0; pass < 300 && !done(); ++pass)
            HostRunLoop::Main().RunPass();
        return done();
    }
    bool RunUntilReadyOrFailed()
    {
        // True for failure as well as success, so tests check afterwards which it was. Old counts
        // in heard would end the wait at once.
        return RunUntil([&] { return heard.ready > 0 || !heard.errors.empty(); });
    }

    // The output's frame at the item time now; its middle pixel, B G R A.
    static std::vector<uint8_t> PixelNow(AVFoundationMediaLoader& loader)
    {
        // The output exists only once the loader is ready, so this must not be called earlier.
        AVPlayerItemVideoOutput& output = *loader.GetPlayerOutput();
        const std::shared_ptr<CVPixelBuffer> buffer = output.CopyPixelBufferForItemTime(output.ItemTimeForHostTime(GetHostTime()), nullptr);
        if (buffer == nullptr)
            return {};
        // Rows may be padded, so the row start comes from the bytes per row. In a 64 by 48 frame
        // the pixel is row 24, column 32, which is byte 128 of that row.
        const uint8_t* pixel = &buffer->GetBaseAddress()[size_t(buffer->GetHeight() / 2) * buffer->GetBytesPerRow() + size_t(buffer->GetWidth() / 2) * 4];
        return std::vector<uint8_t>(pixel, pixel + 4);
    }

    TemporaryFolder folder;
    size_t clipSize = 0;
    PlayerPriv priv;
    AVFoundationVideoPlayback playback;
    Heard heard;
};
} // namespace

TEST_F(MediaLoaderTest, BeforeReadinessTheLoaderAnswersItsDefaultsAndRecordsAPlayRequest)
{
    std::shared_ptr<AVFoundationMediaLoader> loader = MakeLoader(true);
    // SetLoop is ignored until the loader is ready, as the next line shows.
    loader->SetLoop(true);
    EXPECT_FALSE(loader->GetLoop());
    EXPECT_EQ(1000000000, loader->GetTimeScale());
    EXPECT_EQ(0u, loader->GetWidth());
    EXPECT_EQ(0.0, loader->GetDuration());
    EXPECT_EQ(1, loader->GetPixelFormat()) << "split alpha";
    EXPECT_EQ(CMTimeGetSeconds(kCMTimeZero), loader->GetCurrentTime());
    EXPECT_FALSE(loader->GetDirectAudioMute(0));
    // There is no track yet, so the volume reads 0 and not the 1 that a new track starts with.
    EXPECT_EQ(0.0f, loader->GetDirectAudioVolume(0));
    EXPECT_TRUE(AVFoundationMediaLoader::SchemeSupported("tarvovideo"));
    EXPECT_FALSE(AVFoundationMediaLoader::SchemeSupported("file"));
    // Only the wish to play is recorded here; IsPlaying needs readiness too.
    loader->Play();
    EXPECT_FALSE(loader->IsPlaying());
}

TEST_F(MediaLoaderTest, AFileRegionPlaysThroughTheSchemeWithItsFramesInTheirColours)
{
    const std::string path = StoreClip(VideoFixtureSpec(), "region.bin");
    std::shared_ptr<AVFoundationMediaLoader> loader = MakeLoader(true);
    // The region starts where the filler ends and is exactly the clip's length, so neither filler
    // belongs to the movie.
    ASSERT_TRUE(loader->OpenWithFile(path.c_str(), 4096, clipSize));
    // Open is called directly because OpenWithURL would answer the refusal by closing the movie.
    EXPECT_FALSE(loader->Open(VideoURL::FileURL(path))) << "a second open changes nothing";
    ASSERT_TRUE(RunUntilReadyOrFailed());
    ASSERT_TRUE(heard.errors.empty()) << heard.errors[0];
    ASSERT_EQ(1, heard.ready);
    EXPECT_TRUE(loader->IsReady());
    EXPECT_EQ(32u, loader->GetWidth()) << "split alpha halves the width";
    EXPECT_EQ(48u, loader->GetHeight());
    // The default answer has given way to the track's own time scale.
    EXPECT_NE(1000000000, loader->GetTimeScale());
    EXPECT_DOUBLE_EQ(30.0, loader->GetFrameRate());
    EXPECT_NEAR(1.0, loader->GetDuration(), 1e-6);
    EXPECT_EQ(1, loader->GetNumAudioTracks());
    EXPECT_EQ(2, loader->GetNumAudioChannels(0));
    EXPECT_EQ(0, loader->GetNumAudioChannels(1));
    EXPECT_STREQ("eng", loader->GetAudioLanguageCode(0).c_str());
    EXPECT_STREQ("", loader->GetAudioLanguageCode(1).c_str());

    // A stored rate of 0 plays at 1, and keeps it.
    EXPECT_EQ(0.0f, loader->GetPlaybackRate());
    loader->Play();
    EXPECT_TRUE(loader->IsPlaying());
    EXPECT_EQ(1.0f, loader->GetPlaybackRate());
    const double start = GetHostTime();
    for (int32_t frame : { 0, 15, 29 })
    {
        // One millisecond into the frame avoids its edge. Frame 15 starts at 0.5 s and is looked
        // at 0.501 s; frame 29 is looked at about 0.968 s, before the clip ends at 1 s.
        HostRunLoop::Main().RunUntil(start + frame / 30.0 + 0.001);
        const std::vector<uint8_t> pixel = PixelNow(*loader);
        ASSERT_EQ(4u, pixel.size()) << frame;
        const VideoFixtureColour drawn = VideoFixtureFrameColour(frame);
        // The clip went through a video encoder, so colours are compared with a tolerance.
        EXPECT_NEAR(drawn.b, pixel[0], 6) << frame;
        EXPECT_NEAR(drawn.g, pixel[1], 6) << frame;
        EXPECT_NEAR(drawn.r, pixel[2], 6) << frame;
    }
    // Held here so that the item outlives Close and its observer list can still be counted.
    const std::shared_ptr<AVPlayerItem> item = loader->GetPlayerItem();
    // Status, end and stall; the "currentItem" observer sits on the player.
    EXPECT_EQ(3u, item->GetObservers().GetCount());
    loader->Close();
    EXPECT_FALSE(loader->IsReady());
    EXPECT_EQ(0, loader->GetStatus());
    EXPECT_EQ(0u, item->GetObservers().GetCount()) << "closing removes the observers";
}

TEST_F(MediaLoaderTest, PathsAndSourcesThatCannotOpenFailWithStatusTwo)
{
    const std::string path = StoreClip(VideoFixtureSpec(), "clip.bin");
    const std::string bare = StoreClip(VideoFixtureSpec(), "bare.mp4", 0);
    {
        // A path given as "FILE://" opens its absolute form.
        std::shared_ptr<AVFoundationMediaLoader> loader = MakeLoader();
        // The prefix is matched without regard to case and cut off before the path is made
        // absolute.
        ASSERT_TRUE(loader->OpenWithURL(("FILE://" + bare).c_str()));
        ASSERT_TRUE(RunUntilReadyOrFailed());
        EXPECT_TRUE(heard.errors.empty()) << heard.errors[0];
        EXPECT_EQ(1, heard.ready);
    }
    // The offset of 1 << 30 is one gibibyte, far beyond the small stored clip.
    const struct
    {
        const char* name;
        std::function<bool(AVFoundationMediaLoader&)> open;
    } cases[] = {
        {"empty URL", [](AVFoundationMediaLoader& loader) { return loader.OpenWithURL(""); }},
        {"empty path", [](AVFoundationMediaLoader& loader) { return loader.OpenWithFile("", 0, 0); }},
        {"offset past the end", [&](AVFoundationMediaLoader& loader) { return loader.OpenWithFile(path.c_str(), 1u << 30, 0); }},
        {"missing file", [&](AVFoundationMediaLoader& loader) { return loader.OpenWithFile((folder / "missing").c_str(), 0, 0); }},
    };
    for (const auto& c : cases)
    {
        // Each case needs its own loader, as a failed open clears the callbacks.
        std::shared_ptr<AVFoundationMediaLoader> loader = MakeLoader();
        EXPECT_FALSE(c.open(*loader)) << c.name;
        // These calls fail at once, with no pass of the run loop, and the status is written after
        // the reset done by closing.
        EXPECT_EQ(2, loader->GetStatus()) << c.name;
        EXPECT_FALSE(loader->IsReady()) << c.name;
    }
}

TEST_F(MediaLoaderTest, TheTracksKeyIsRetriedFourTimesAndTheFifthFailureIsReported)
{
    const std::string path = StoreClip(VideoFixtureSpec(), "clip.bin");
    const struct
    {
        // Four failures use up the four retries and the fifth load succeeds. With five, the
        // counter goes past 4 and the loader gives up.
        int32_t failures;
        bool ready;
    } cases[] = {{4, true}, {5, false}};
    for (const auto& c : cases)
    {
        // The ready count of the first case would end the second case's wait before it began.
        heard = Heard();
        // Has to come before the open, which starts the first load.
        AVURLAsset::FailNextTracksLoads(c.failures);
        std::shared_ptr<AVFoundationMediaLoader> loader = MakeLoader();
        ASSERT_TRUE(loader->OpenWithFile(path.c_str(), 4096, clipSize));
        ASSERT_TRUE(RunUntilReadyOrFailed()) << c.failures;
        EXPECT_EQ(c.ready, heard.ready == 1) << c.failures;
        if (c.ready)
            continue;
        // The four retries are silent; one message comes at the end.
        ASSERT_EQ(1u, heard.errors.size());
        EXPECT_EQ("Player failed to load \"tarvovideo://" + PercentEscape(path) + "\"", heard.errors[0]);
        EXPECT_EQ(2, loader->GetStatus());
    }
}

TEST_F(MediaLoaderTest, TheVideoTrackDecidesAlphaAndAClipWithoutOneIsReported)
{
    VideoFixtureSpec prores;
    prores.container = "mov";
    prores.videoCodec = "prores_ks";
    // No sound track is made, which the track count of 0 below relies on.
    prores.audioChannels = 0;
    VideoFixtureSpec soundOnly;
    // A null codec leaves the video track out.
    soundOnly.videoCodec = nullptr;
    const std::string proresPath = StoreClip(prores, "alpha.mov", 0);
    const std::string soundPath = StoreClip(soundOnly, "sound.mp4", 0);

    std::shared_ptr<AVFoundationMediaLoader> alpha = MakeLoader();
    ASSERT_TRUE(alpha->OpenWithURL(proresPath.c_str()));
    ASSERT_TRUE(RunUntilReadyOrFailed());
    EXPECT_EQ(1, heard.ready);
    // This loader has no split alpha, so the 1 comes from the source's own alpha channel.
    EXPECT_EQ(1, alpha->GetPixelFormat());
    EXPECT_EQ(0, alpha->GetNumAudioTracks());

    heard = Heard();
    std::shared_ptr<AVFoundationMediaLoader> sound = MakeLoader();
    ASSERT_TRUE(sound->OpenWithURL(soundPath.c_str()));
    ASSERT_TRUE(RunUntilReadyOrFailed());
    ASSERT_EQ(1u, heard.errors.size());
    // OpenWithURL turned the path into a file URL, and the message carries that form.
    EXPECT_EQ("No video tracks found in " + VideoURL::FileURL(soundPath).GetAbsoluteString(), heard.errors[0]);
    // The track flag was never raised, so readiness cannot come even though the file itself
    // loaded.
    EXPECT_FALSE(sound->IsReady());
    EXPECT_EQ(0, sound->GetPixelFormat());
}

TEST_F(MediaLoaderTest, DirectAudioStoresAVolumeWhileMutedAndAppliesItOnUnmute)
{
    const std::string path = StoreClip(VideoFixtureSpec(), "clip.mp4", 0);
    // Enabled, with no audio source: played straight to the device.
    playback.GetAudioTracks().push_back(VideoAudioTrackOutput{0, nullptr, 0, true});
    // The track entry above is already in place when the loader sets up its audio on becoming
    // ready.
    std::shared_ptr<AVFoundationMediaLoader> loader = MakeLoader();
    ASSERT_TRUE(loader->OpenWithURL(path.c_str()));
    ASSERT_TRUE(RunUntilReadyOrFailed());
    ASSERT_EQ(1, heard.ready);
    EXPECT_EQ(1.0f, loader->GetDirectAudioVolume(0));
    EXPECT_FALSE(loader->GetDirectAudioMute(0));

    const auto mixVolume = [&] {
        const std::shared_ptr<AVAudioMix>& mix = loader->GetPlayerItem()->GetAudioMix();
        // The answer -1 means no mix at all, so it cannot pass for the 0 of a muted track.
        return mix == nullptr || mix->inputParameters.empty() ? -1.0f : mix->inputParameters[0].volume;
    };
    // Muting puts 0 in the mix, the new volume of 0.25 is only stored, and unmuting then brings
    // the 0.25 into the mix.
    loader->SetDirectAudioMute(true, 0);
    EXPECT_EQ(0.0f, mixVolume());
    loader->SetDirectAudioVolume(0.25f, 0);
    EXPECT_EQ(0.25f, loader->GetDirectAudioVolume(0));
    EXPECT_EQ(0.0f, mixVolume()) << "stored, not applied, while muted";
    loader->SetDirectAudioMute(false, 0);
    EXPECT_EQ(0.25f, mixVolume());
    // Out of range: nothing.
    loader->SetDirectAudioVolume(0.5f, 1);
    EXPECT_EQ(0.0f, loader->GetDirectAudioVolume(1));
}

TEST_F(MediaLoaderTest, AStallSeeksToTheCurrentTimeAndALoopingEndSeeksToZeroBeforeTheCallback)
{
    const std::string path = StoreClip(VideoFixtureSpec(), "clip.mp4", 0);
    std::shared_ptr<AVFoundationMediaLoader> loader = MakeLoader();
    ASSERT_TRUE(loader->OpenWithURL(path.c_str()));
    ASSERT_TRUE(RunUntilReadyOrFailed());
    ASSERT_EQ(1, heard.ready);
    // Works only from readiness on, hence after the wait.
    loader->SetLoop(true);
    EXPECT_TRUE(loader->GetLoop());
    loader->Play();
    const double start = GetHostTime();
    HostRunLoop::Main().RunUntil(start + 0.5);
    {
        LogCapture log;
        // Posted by hand half a second into the clip, so the message must name 0.50s.
        loader->GetPlayerItem()->PostPlaybackStalled();
        log.ExpectMessage("Video playback stalled at 0.50s. Forcing resume.\n\nUnable to maintain real-time playback of clip.", kLogTypeWarning);
    }
    // The seek made on a stall must not move the position.
    EXPECT_NEAR(0.5, loader->GetCurrentTime(), 1e-3);

    // Starts at -1 so that the 0 written by the callback proves it ran.
    double timeAtEnd = -1.0;
    loader->SetReachedEndCallback([](void* self) { *static_cast<double*>(self) = 0.0; }, &timeAtEnd);
    // The clip lasts one second, so 0.01 s past its end the looped time is 0.01 again.
    HostRunLoop::Main().RunUntil(start + 1.0 + 0.01);
    EXPECT_EQ(0.0, timeAtEnd) << "the reached-end callback ran";
    EXPECT_NEAR(0.01, loader->GetCurrentTime(), 1e-3) << "looped to 0 first";
    EXPECT_TRUE(loader->IsPlaying());

    // The seek callback is queued for the main run loop, so the test has to turn the loop to hear
    // it.
    loader->SeekTo(0.5, &Heard::Seek, &heard);
    ASSERT_TRUE(RunUntil([&] { return heard.seeks > 0; }));
    EXPECT_NEAR(0.5, loader->GetCurrentTime(), 1e-3);
}

TEST_F(MediaLoaderTest, AfterStopOutputNoDeferredCallbackRuns)
{
    const std::string path = StoreClip(VideoFixtureSpec(), "clip.mp4", 0);
    std::shared_ptr<AVFoundationMediaLoader> loader = MakeLoader();
    ASSERT_TRUE(loader->OpenWithURL(path.c_str()));
    // Called before any pass of the run loop, so the preparation queued by the open finds the
    // loader terminated.
    loader->StopOutput();
    EXPECT_TRUE(loader->IsTerminated());
    // A fixed number of passes, since there is no event to wait for.
    for (int pass = 0; pass < 20; ++pass)
        HostRunLoop::Main().RunPass();
    EXPECT_EQ(0, heard.ready);
    EXPECT_TRUE(heard.errors.empty());
    EXPECT_FALSE(loader->IsReady());
}

TEST_F(MediaLoaderTest, TheResourceLoaderServesChunksOfAtMostEightMebibytesAndOneOnceTheTracksAreKnown)
{
    // Not a movie: the tracks never become known, and the region stays open.
    const std::string noise = folder / "noise.bin";
    ASSERT_TRUE(WriteRawFile(noise, std::string(9 << 20, '\x5a')));
    std::shared_ptr<AVFoundationMediaLoader> loader = MakeLoader();
    // A size of 0 takes the region up to the end of the file, as the content length checked below
    // confirms.
    ASSERT_TRUE(loader->OpenWithFile(noise.c_str(), 0, 0));
    // Ends with an error rather than readiness. That failure does not go through FailOpen, so the
    // provider can still serve the requests below.
    ASSERT_TRUE(RunUntilReadyOrFailed());
    AVAssetResourceLoader resourceLoader;
    const VideoURL url = VideoURL::WithString("tarvovideo:///noise.bin");

    // Requests write into this buffer, so it is as large as the longest of them.
    std::vector<uint8_t> bytes(9 << 20);
    AVAssetResourceLoadingRequest content(url, true, 0, 2, bytes.data());
    // The delegate method is called directly with hand-made requests, without an asset in between.
    ASSERT_TRUE(loader->ShouldWaitForLoadingOfRequestedResource(resourceLoader, content));
    EXPECT_EQ(9 << 20, content.GetContentInformationRequest()->contentLength);
    EXPECT_TRUE(content.GetContentInformationRequest()->byteRangeAccessSupported);
    EXPECT_EQ("public.mpeg-4", content.GetContentInformationRequest()->contentType);
    EXPECT_TRUE(content.IsFinished());

    const struct
    {
        int64_t offset;
        int64_t length;
        // Of 9 MiB asked for, 8 MiB or 8388608 bytes are served in one call. The next request
        // starts there and its 1 MiB reaches the region's end exactly; the small one is served
        // whole.
        int64_t served;
    } cases[] = {{0, 9 << 20, 8388608}, {8388608, 1 << 20, 1 << 20}, {100, 1000, 1000}};
    for (const auto& c : cases)
    {
        AVAssetResourceLoadingRequest request(url, false, c.offset, c.length, bytes.data());
        ASSERT_TRUE(loader->ShouldWaitForLoadingOfRequestedResource(resourceLoader, request)) << c.offset;
        // The current offset starts at the request's own offset, so the difference is the number
        // of bytes delivered.
        EXPECT_EQ(c.served, request.GetDataRequest()->GetCurrentOffset() - c.offset) << c.offset;
        EXPECT_TRUE(request.IsFinished());
    }

    // Bytes asked for past the region's end: a chunk of 0 bytes fails the call.
    AVAssetResourceLoadingRequest past(url, false, (9 << 20) - 10, 100, bytes.data());
    EXPECT_FALSE(loader->ShouldWaitForLoadingOfRequestedResource(resourceLoader, past));
    EXPECT_FALSE(past.IsFinished());
    // The 10 bytes left in the region are still delivered before the call fails.
    EXPECT_EQ(10, past.GetDataRequest()->GetCurrentOffset() - ((9 << 20) - 10));
    AVAssetResourceLoadingRequest otherScheme(VideoURL::WithString("file:///noise.bin"), false, 0, 10, bytes.data());
    EXPECT_FALSE(loader->ShouldWaitForLoadingOfRequestedResource(resourceLoader, otherScheme));

    // A playing clip's tracks are known: one chunk a call (the region runs
    // on past the clip, so it holds more than one).
    const std::string path = StoreClip(VideoFixtureSpec(), "clip.bin", 4096, 300000);
    std::shared_ptr<AVFoundationMediaLoader> known = MakeLoader();
    // The noise file left an error in heard, which would end the next wait at once.
    heard = Heard();
    ASSERT_TRUE(known->OpenWithFile(path.c_str(), 4096, 0));
    ASSERT_TRUE(RunUntilReadyOrFailed());
    ASSERT_EQ(1, heard.ready);
    AVAssetResourceLoadingRequest later(url, false, 0, 1 << 20, bytes.data());
    ASSERT_TRUE(known->ShouldWaitForLoadingOfRequestedResource(resourceLoader, later));
    // One chunk is 131072 bytes. The region holds over 300000, so a second chunk could have been
    // served but was not.
    EXPECT_EQ(131072, later.GetDataRequest()->GetCurrentOffset());
}

namespace
{
// The frames between the left channel's rising zero crossings in
// [from, to): one period of its tone each.
std::vector<int> RisingCrossingGaps(const std::vector<float>& left, size_t from, size_t to)
{
    std::vector<int> gaps;
    size_t last = 0;
    // Starts at 1 or later because each sample is compared with the one before it.
    for (size_t i = std::max<size_t>(from, 1); i < std::min(to, left.size()); ++i)
    {
        // A crossing is a negative sample followed by one that is zero or above.
        if (left[i - 1] >= 0.0f || left[i] < 0.0f)
            continue;
        // Zero stands for no crossing yet, which works because index 0 is not visited. Crossings
        // at 9605, 9653 and 9701 give two gaps of 48.
        if (last != 0)
            gaps.push_back(int(i - last));
        last = i;
    }
    return gaps;
}
} // namespace

TEST_F(MediaLoaderTest, AnAudioTrackOnAnAudioSourceSoundsInItsMixThroughTheTapUntilTheOutputStops)
{
    AudioSourceScene scene;
    scene.Activate(*scene.listenerObject);
    scene.Activate(*scene.sourceObject);
    const std::string path = StoreClip(VideoFixtureSpec(), "clip.bin");
    // Names the scene's audio source and has no provider yet; the loader fills that in while it
    // becomes ready, as checked below.
    playback.GetAudioTracks().push_back(VideoAudioTrackOutput{scene.source->GetInstanceID(), nullptr, 0, true});
    std::shared_ptr<AVFoundationMediaLoader> loader = MakeLoader();
    ASSERT_TRUE(loader->OpenWithFile(path.c_str(), 4096, clipSize));
    ASSERT_TRUE(RunUntilReadyOrFailed());
    ASSERT_TRUE(heard.errors.empty()) << heard.errors[0];
    const VideoAudioTrack* provider = playback.GetAudioTracks()[0].provider;
    ASSERT_NE(nullptr, provider) << "the track's output is made on its source";
    EXPECT_EQ(2, provider->channels);
    EXPECT_EQ(48000, provider->sampleRate);
    ASSERT_EQ(1, loader->GetNumAudioTracks());

    // Opened before playback, so an overflow message during the mixing is caught.
    LogCapture log;
    loader->SetLoop(true);
    loader->Play();
    // The clock runs three blocks ahead of the mix, so the ring never runs
    // short; 1.5 s of the one-second clip, across its loop.
    const double block = 1024.0 / 48000.0;
    const double start = GetHostTime();
    std::vector<float> left;
    for (int b = 0; b < 70; ++b)
    {
        // Block 0 is mixed with the clock already at 3 blocks, 64 ms in, and block 69 with it at
        // 72 blocks, about 1.54 s.
        HostRunLoop::Main().RunUntil(start + (b + 3) * block);
        scene.Update();
        const std::vector<float> mixed = scene.manager.Mix(1);
        // The mix interleaves two channels, so the even samples are the left one.
        for (size_t f = 0; f + 1 < mixed.size(); f += 2)
            left.push_back(mixed[f]);
    }
    const uint32_t written = provider->writeCounter.load();
    // A frame is two 4-byte floats, hence the division by 8. One pass of the clip is 48000 frames,
    // so more than 60000 needs a second pass.
    EXPECT_GT(written / 8, 60000u) << "the clip went on past its loop";
    for (const CapturedLogMessage& message : log.GetMessages())
        EXPECT_EQ(std::string::npos, message.message.find("overflow")) << message.message;

    // The left channel is the track's 1000 Hz tone: 48 frames a period,
    // with no period longer or shorter, as a lost or repeated block would
    // make one, through the first pass of the clip.
    const std::vector<int> gaps = RisingCrossingGaps(left, 9600, 43200);
    ASSERT_GT(gaps.size(), 600u);
    double sum = 0.0;
    for (int gap : gaps)
    {
        sum += gap;
        // A lost or repeated block of 1024 frames is 21 periods and 16 frames, which would move a
        // crossing by 16, far past the 2 allowed.
        ASSERT_NEAR(48, gap, 2);
    }
    // The average is held more tightly than each gap: 48 frames at 48000 a second is 1000 Hz.
    EXPECT_NEAR(1000.0, 48000.0 / (sum / double(gaps.size())), 10.0);

    // Stopped, the taps submit nothing more, though the clip plays on.
    loader->StopOutput();
    HostRunLoop::Main().RunUntil(GetHostTime() + 0.2);
    // The counter was read after the last mix with no clock time in between, so any later write by
    // a tap would show as a difference.
    EXPECT_EQ(written, provider->writeCounter.load());
    EXPECT_TRUE(loader->IsPlaying());
}
