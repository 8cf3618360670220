/*
 * Drives a real player over small movies made on the spot and checks readiness, seeking, the end
 * of playback, refusals and frames as textures. The fixture writes a 90-frame clip to a temporary
 * folder and gives the player a delegate that records what it hears. Loading finishes on the main
 * run loop, so the tests turn that loop themselves and then read the delegate's counts. Messages
 * for the log are checked by capturing standard output. The texture test also needs an OpenGL ES
 * context current before any frame is asked for.
 */
#include <gtest/gtest.h>
#include <GLES3/gl3.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Classes/ShellGraphics.h"
#include "Classes/TarvoAppController.h"
#include "Classes/TarvoFrame.h"
#include "Classes/Video/VideoPlayer.h"
#include "Platform/Host/HostClock.h"
#include "Platform/Host/HostGLContext.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Video/AVAudioSession.h"
#include "Platform/Video/AVPlayer.h"
#include "Platform/Video/AVPlayerItem.h"
#include "Platform/Host/HostTestSupport.h"
#include "Tests/Support/VideoFixtures.h"

namespace
{
// Counts the callbacks and keeps each error's description in order. A null error is kept as "nil",
// so a test can tell an error of the player's own words from one with a platform description.
struct RecordingDelegate : VideoPlayerDelegate
{
    void onPlayerReady() override { ++ready; }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
    void onPlayerError(const VideoPlayerError* error) override { errors.push_back(error != nullptr ? error->localizedDescription : "nil"); }
    int ready = 0;
    int finished = 0;
    std::vector<std::string> errors;
};

// Each test gets its own folder, clip, delegate and player. The clip's 90 frames last 3 seconds at
// 30 frames a second, and the tests' times rest on that.
class VideoPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        VideoFixtureSpec spec;
        spec.frames = 90;
        std::string error;
        clip = MakeVideoFixture(spec, error);
        ASSERT_FALSE(clip.empty()) << error;
        FILE* file = fopen(folder.File("clip.mp4").c_str(), "wb");
        ASSERT_NE(nullptr, file);
        ASSERT_EQ(clip.size(), fwrite(clip.data(), 1, clip.size(), file));
        ASSERT_EQ(0, fclose(file));
        player = VideoPlayer::init();
        player->delegate = delegate;
    }
    void TearDown() override
    {
        // Some tests have already unloaded the player by now, so unloading has to bear a second
        // call.
        player->unloadPlayer();
        HostRunLoop::Main().Reset();
    }

    // True means the load was answered, by readiness or by an error, so the caller still checks
    // which. False means loadVideo refused the URL or nothing was heard.
    bool LoadAndWait(const VideoURL& url)
    {
        // The sum is compared with its value before the load, so a second load in the same test
        // waits for its own answer.
        const int before = delegate->ready + int(delegate->errors.size());
        if (!player->loadVideo(url))
            return false;
        // The bound of 300 passes makes a load that never answers fail the test instead of hanging
        // it.
        for (int pass = 0; pass < 300 && delegate->ready + int(delegate->errors.size()) == before; ++pass)
            HostRunLoop::Main().RunPass();
        return delegate->ready + int(delegate->errors.size()) > before;
    }

    TemporaryFolder folder;
    std::string clip;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<VideoPlayer> player;
};

// The texture's pixel at (x, y), read back as RGBA.
std::vector<uint8_t> ReadPixel(uint32_t texture, int x, int y)
{
    // OpenGL ES reads pixels from a framebuffer, not from a texture, so the texture is attached to
    // a temporary one. A context must be current, and framebuffer 0 is left bound afterwards.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> pixel(4);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixel;
}
} // namespace

TEST(VideoPlayerScaling, AspectFillIsChosenWhenTheAspectRatiosMatchAfterRoundingUp)
{
    // 1920x1080 is 1.7778 and 1334x750 is 1.7787, yet the second row expects a fill, so the ratios
    // cannot be compared exactly. 1024x768 is 1.3333, far from 1.7778, and is not filled.
    const struct
    {
        CGSize video;
        CGSize screen;
        bool fill;
    } cases[] = {
        {{1280, 720}, {1920, 1080}, true},
        {{1920, 1080}, {1334, 750}, true},
        {{1280, 720}, {1024, 768}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fill, VideoPlayer::CheckScalingModeAspectFill(c.video, c.screen)) << c.video.width << "x" << c.video.height << " on " << c.screen.width;
}

TEST_F(VideoPlayerTest, ReadinessSeeksInWholeSecondsAndTheEndIsHeard)
{
    EXPECT_EQ(0.0, player->durationSeconds());
    EXPECT_FALSE(player->playVideoPlayer()) << "not ready";
    ASSERT_TRUE(LoadAndWait(VideoURL::FileURL(folder.File("clip.mp4"))));
    ASSERT_EQ(1, delegate->ready);
    EXPECT_TRUE(AVAudioSessionIsActive()) << "the player activates the shared session";
    EXPECT_NEAR(3.0, player->durationSeconds(), 1e-6);
    EXPECT_EQ(64.0, player->videoSize().width);

    // Both times land on 2.0. They do not tell rounding down from rounding to the nearest second,
    // since either gives 2.
    for (float seconds : { 2.2f, 2.4f })
    {
        player->seekTo(seconds);
        EXPECT_NEAR(2.0, CMTimeGetSeconds(player->player()->GetCurrentItem()->GetCurrentTime()), 1e-6) << seconds;
    }
    ASSERT_TRUE(player->playVideoPlayer());
    EXPECT_TRUE(player->isPlaying());
    // Playback goes on from the last seek, at 2.0 of 3.0 seconds, so the end comes after about 1
    // second and 1.5 leaves a margin.
    HostRunLoop::Main().RunUntil(GetHostTime() + 1.5);
    EXPECT_EQ(1, delegate->finished);

    // A second load keeps the player and gives it the new item.
    const std::shared_ptr<AVPlayer> first = player->player();
    // Holding the old item keeps it alive after its replacement, so its observers can still be
    // counted.
    const std::shared_ptr<AVPlayerItem> firstItem = first->GetCurrentItem();
    ASSERT_TRUE(player->loadVideo(VideoURL::FileURL(folder.File("clip.mp4"))));
    // loadVideo returns before the new item is in place, so the wait is for the player's current
    // item to change.
    for (int pass = 0; pass < 300 && first->GetCurrentItem() == firstItem; ++pass)
        HostRunLoop::Main().RunPass();
    EXPECT_EQ(first, player->player());
    EXPECT_NE(firstItem, first->GetCurrentItem());
    EXPECT_EQ(0u, firstItem->GetObservers().GetCount()) << "the replaced item is no longer observed";
    const std::shared_ptr<AVPlayerItem> second = first->GetCurrentItem();
    player->unloadPlayer();
    EXPECT_EQ(0u, second->GetObservers().GetCount());
    EXPECT_EQ(0u, first->GetObservers().GetCount());
}

TEST_F(VideoPlayerTest, OnlyAReadyPlayerOfAFileURLPlaysToTexture)
{
    // A scheme without a resource loader fails its keys: the error is heard.
    testing::internal::CaptureStdout();
    // The wait succeeds here because an error counts as an answer too.
    ASSERT_TRUE(LoadAndWait(VideoURL::WithString("tarvovideo:///clip.mp4")));
    // Only the start of the line is checked; what follows it is left open.
    EXPECT_EQ(0u, testing::internal::GetCapturedStdout().find("[prepareAsset]Error: "));
    ASSERT_EQ(1u, delegate->errors.size());
    EXPECT_FALSE(player->playToTexture()) << "not ready";
    // The answer comes from the URL alone: this test loads neither a player nor a file for the
    // second one.
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture(VideoURL::WithString("tarvovideo:///clip.mp4")));
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture(VideoURL::FileURL("/tmp/clip.mp4")));
}

TEST_F(VideoPlayerTest, AMovieWithoutPlayableTracksOrWithoutVideoIsRefusedWithItsMessage)
{
    // Text only: the asset loads its keys but is not playable.
    VideoFixtureSpec textOnly;
    // No video codec and no audio channels leave the text track as the movie's only one.
    textOnly.videoCodec = nullptr;
    textOnly.audioChannels = 0;
    textOnly.textTrack = true;
    std::string error;
    ASSERT_TRUE(WriteVideoFixture(textOnly, folder.File("text.mp4"), error)) << error;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(LoadAndWait(VideoURL::FileURL(folder.File("text.mp4"))));
    EXPECT_EQ("[prepareAsset]Error: Item cannot be played\n", testing::internal::GetCapturedStdout());
    // The words went to standard output, while the delegate heard a null error.
    EXPECT_EQ(std::vector<std::string>{ "nil" }, delegate->errors);
    EXPECT_FALSE(player->readyToPlay());

    // Sound only: it plays, but the reader has no video track to output.
    VideoFixtureSpec soundOnly;
    soundOnly.videoCodec = nullptr;
    ASSERT_TRUE(WriteVideoFixture(soundOnly, folder.File("sound.mp4"), error)) << error;
    ASSERT_TRUE(LoadAndWait(VideoURL::FileURL(folder.File("sound.mp4"))));
    ASSERT_TRUE(player->readyToPlay());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(player->playToTexture());
    EXPECT_EQ("[prepareReader]Error: canAddOutput returned false\n", testing::internal::GetCapturedStdout());
    // The first "nil" is still the text movie's, as both loads share one delegate; the second
    // comes from the failed reader.
    EXPECT_EQ((std::vector<std::string>{ "nil", "nil" }), delegate->errors);
}

TEST_F(VideoPlayerTest, FramesBecomeTexturesInStepWithThePlayerClock)
{
    // The API selected as the shell selects it: the filters are set under
    // OpenGL ES only.
    TarvoAppController controller(GetHostRenderingAPIProbes());
    controller.SelectRenderingAPI();
    ASSERT_TRUE(controller.GetRenderingAPI() == kRenderingAPIOpenGLES3 || controller.GetRenderingAPI() == kRenderingAPIOpenGLES2);
    ASSERT_NE(nullptr, TarvoGetMasterEAGLContext());
    ASSERT_TRUE(TarvoGetMasterEAGLContext()->MakeCurrent());
    ASSERT_TRUE(LoadAndWait(VideoURL::FileURL(folder.File("clip.mp4"))));
    EXPECT_EQ(0, player->curFrameTexture()) << "no reader yet";
    ASSERT_TRUE(player->playToTexture());
    // With the clock stopped, the player's time is what each seek below sets.
    player->pause();
    GLuint bound = 0;
    glGenTextures(1, &bound);
    glBindTexture(GL_TEXTURE_2D, bound);

    // The texture is of the first frame after the player's time.
    int64_t previous = 0;
    for (int32_t frame : { 1, 15 })
    {
        // For frame 15 this asks for 14/30 + 0.001, about 0.468 s, which lies between frame 14 at
        // 0.467 and frame 15 at 0.5. The next frame is then 15.
        player->seekToTimestamp(CMTimeMakeWithSeconds((frame - 1) / 30.0 + 0.001, 600));
        const int64_t texture = player->curFrameTexture();
        ASSERT_NE(0, texture) << frame;
        EXPECT_EQ(texture, player->curFrameTexture()) << "the same time gives the same texture";
        if (previous != 0)
        {
            EXPECT_FALSE(glIsTexture(GLuint(previous))) << "the previous texture is released and the cache flushed";
        }
        previous = texture;
        const VideoFixtureColour drawn = VideoFixtureFrameColour(frame);
        const std::vector<uint8_t> pixel = ReadPixel(uint32_t(texture), 32, 24);
        // A difference of up to 6 levels out of 255 is allowed, as decoded colours need not equal
        // the drawn ones exactly.
        EXPECT_NEAR(drawn.r, pixel[0], 6) << frame;
        EXPECT_NEAR(drawn.g, pixel[1], 6) << frame;
        EXPECT_NEAR(drawn.b, pixel[2], 6) << frame;

        // Texture parameters are read from whatever is bound, so the frame's texture is bound for
        // the queries.
        glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
        EXPECT_EQ(GL_LINEAR, minFilter);
        EXPECT_EQ(GL_LINEAR, magFilter);
        EXPECT_EQ(GL_CLAMP_TO_EDGE, wrapS);
        EXPECT_EQ(GL_CLAMP_TO_EDGE, wrapT);
        glBindTexture(GL_TEXTURE_2D, bound);
    }
    GLint stillBound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &stillBound);
    EXPECT_EQ(GLint(bound), stillBound);

    // A stopped player restarts at rate 1 after a route change.
    EXPECT_FALSE(player->isPlaying());
    AVAudioSessionPostRouteChange();
    EXPECT_TRUE(GetAudioRouteChangedFlag());
    // Called for its effect on the player, so the texture is not looked at.
    player->curFrameTexture();
    EXPECT_EQ(1.0f, player->player()->GetRate());

    // Past the last sample: no texture.
    player->seekToTimestamp(CMTimeMakeWithSeconds(2.9, 600));
    player->curFrameTexture();
    HostRunLoop::Main().RunUntil(GetHostTime() + 0.5);
    EXPECT_EQ(0, player->curFrameTexture());
    // The player's textures and the test's own are released while the context is still current;
    // only then is it cleared and destroyed.
    player->unloadPlayer();
    glDeleteTextures(1, &bound);
    HostGLContext::ClearCurrent();
    TarvoDestroyMasterEAGLContext();
    ResetFrameDriving();
}
