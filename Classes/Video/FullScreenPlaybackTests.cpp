// The full-screen playbacks over the shell: the engine's pause around them,
// the touch catcher, the switch to aspect fill, and how each one ends.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "Classes/ShellTestSupport.h"
#include "Classes/UI/TarvoViewControllers.h"
#include "Classes/Video/AVKitVideoPlayback.h"
#include "Classes/Video/MPVideoPlayback.h"
#include "Platform/Host/HostTestSupport.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Video/MPMoviePlayerController.h"
#include "Tests/Support/VideoFixtures.h"

namespace
{
// Gives each test a short movie, a running controller with a 1920x1080 view, and a recorder for
// the engine's pause calls. The playbacks keep static state, so both ends of a test reset it.
class FullScreenPlayback : public testing::Test
{
protected:
    void SetUp() override
    {
        // A 16:9 movie on a 16:9 game view.
        VideoFixtureSpec spec;
        // 64/36 and 1920/1080 are both 16:9, so CheckScalingModeAspectFill holds and aspect fit is
        // expected to become aspect fill.
        spec.width = 64;
        spec.height = 36;
        spec.frames = 10;
        std::string error;
        ASSERT_TRUE(WriteVideoFixture(spec, folder.File("clip.mp4"), error)) << error;
        movie = VideoURL::FileURL(folder.File("clip.mp4"));
        controller.GetTarvoView().SetFrame(HostRect{0, 0, 1920, 1080});
        GetTarvoViewControllers().TransitionToViewController(GetTarvoViewControllers().CreateRootViewControllerForOrientation(3));
        // Drops a set-up kept from an earlier test, so initialize runs afresh.
        AVKitVideoPlayback::ForgetClassSetUp();
    }
    void TearDown() override
    {
        // The slots go first: letting go of a playback may finish it, and that still needs the
        // controller, the run loop and the notification center.
        AVKitVideoPlayback::currentMovieSlot.reset();
        MPVideoPlayback::currentMovieSlot.reset();
        // One test takes the framework away; the next must find it again.
        SetAVKitInstalled(true);
        AVKitVideoPlayback::ForgetClassSetUp();
        HostRunLoop::Main().Reset();
        GetTarvoViewControllers().Reset();
        HostNotificationCenter::Default().RemoveAll();
    }

    // Runs the run loop until the condition holds (at most 300 passes).
    template<class Condition>
    bool RunUntil(Condition condition)
    {
        // The limit turns a condition that is not met into a failed assertion instead of a hang;
        // the condition is asked once more for the result.
        for (int pass = 0; pass < 300 && !condition(); ++pass)
            HostRunLoop::Main().RunPass();
        return condition();
    }

    // The same finger at a point inside the view, so the calls for began, ended and cancelled form
    // one touch.
    static TouchRecord Touch(int32_t phase)
    {
        TouchRecord touch;
        touch.fingerId = 3;
        touch.position = Vector2f(100, 100);
        touch.phase = phase;
        return touch;
    }

    TemporaryFolder folder;
    VideoURL movie;
    RecordingPlayerEntry entry;
    // Declared before the controller, which is built on it and is destroyed first.
    TableProbes probes;
    TarvoAppController controller{probes};
};

TEST_F(FullScreenPlayback, TheMediaPlayerPausesTheEngineSwitchesToAspectFillAndATouchEndsItOnce)
{
    // Filling the slot after initAndPlay returns is early enough, because the movie starts only
    // when the run loop turns.
    MPVideoPlayback::currentMovieSlot = MPVideoPlayback::initAndPlay(movie, HostColor{0, 0, 0, 1}, 0, MPMovieScalingModeAspectFit, true);
    const std::shared_ptr<MPVideoPlayback> playback = MPVideoPlayback::currentMovieSlot;
    // The recorder shows TarvoPause(1) as SetPause 2.
    EXPECT_EQ(1, entry.Count("SetPause 2")) << "paused at once, started on the next turn";
    EXPECT_EQ(nullptr, playback->GetMoviePlayer());
    // The switch to aspect fill is made in naturalSizeAvailable, so the test waits for a size and
    // not just for a player.
    ASSERT_TRUE(RunUntil([&] { return playback->GetMoviePlayer() != nullptr && playback->GetMoviePlayer()->GetNaturalSize().width > 0; }));
    EXPECT_EQ(MPMovieScalingModeAspectFill, playback->GetScalingMode());
    EXPECT_EQ(MPMovieScalingModeAspectFill, playback->GetMoviePlayer()->GetScalingMode());
    ASSERT_NE(nullptr, playback->GetCancelOnTouchView());
    EXPECT_EQ(playback->GetCancelOnTouchView()->GetSuperview(), &controller.GetTarvoView());
    EXPECT_EQ(&playback->GetMoviePlayer()->GetView(), playback->GetCancelOnTouchView()->GetSubviews().front()) << "the player's view is inside the catcher";

    // The catcher swallows the touch; a cancelled one ends nothing.
    TarvoView& root = controller.GetTarvoView();
    EXPECT_TRUE(root.RouteTouch(Touch(kTouchBegan)));
    EXPECT_TRUE(root.RouteTouch(Touch(kTouchCanceled)));
    EXPECT_NE(nullptr, MPVideoPlayback::currentMovieSlot);
    EXPECT_TRUE(root.RouteTouch(Touch(kTouchBegan)));
    // The ended touch runs the catcher's block, which finishes the playback found in the slot; the
    // cancelled one above left the slot filled.
    EXPECT_TRUE(root.RouteTouch(Touch(kTouchEnded)));
    EXPECT_EQ(nullptr, MPVideoPlayback::currentMovieSlot);
    EXPECT_TRUE(root.GetSubviews().empty());
    EXPECT_EQ(1, entry.Count("SetPause 0"));
    // The local reference keeps the playback alive after the slot was cleared, so finish can be
    // called a second time. The count stays at 1 because the engine is no longer paused.
    playback->finish();
    EXPECT_EQ(1, entry.Count("SetPause 0")) << "finishing twice resumes once";
    EXPECT_FALSE(root.RouteTouch(Touch(kTouchBegan))) << "with the catcher gone the game has the touches";
}

TEST_F(FullScreenPlayback, TheMediaPlayerFinishesAtOnceForAnUnknownSourceOrNoMediaTypes)
{
    // The file does not exist, so the playback has to end by itself and resume the engine without
    // a touch.
    const std::shared_ptr<MPVideoPlayback> missing = MPVideoPlayback::initAndPlay(VideoURL::FileURL(folder.File("none.mp4")), HostColor(), 0, 1, false);
    MPVideoPlayback::currentMovieSlot = missing;
    ASSERT_TRUE(RunUntil([&] { return entry.Count("SetPause 0") == 1; }));
    EXPECT_EQ(nullptr, missing->GetMoviePlayer());

    const std::shared_ptr<MPVideoPlayback> playback = MPVideoPlayback::initAndPlay(movie, HostColor(), 0, 1, false);
    // Stops as soon as a player exists, which is before its movie has loaded; the notification
    // posted by hand then finds no media types.
    ASSERT_TRUE(RunUntil([&] { return playback->GetMoviePlayer() != nullptr; }));
    // Before the movie loaded its media types are none.
    HostNotificationCenter::Default().Post(MPMovieMediaTypesAvailableNotification, playback->GetMoviePlayer().get());
    EXPECT_EQ(nullptr, playback->GetMoviePlayer());
    // One resume for each of the two playbacks, as the second initAndPlay paused the engine again.
    EXPECT_EQ(2, entry.Count("SetPause 0"));
}

TEST_F(FullScreenPlayback, AVKitIsOnlySupportedWithTheFrameworkAndThenLeavesItClosed)
{
    SetAVKitInstalled(false);
    EXPECT_FALSE(AVKitVideoPlayback::IsSupported());
    EXPECT_FALSE(IsAVKitBundleLoaded());
    // Without this the second IsSupported would repeat the first answer, since initialize does its
    // work once.
    AVKitVideoPlayback::ForgetClassSetUp();
    SetAVKitInstalled(true);
    EXPECT_TRUE(AVKitVideoPlayback::IsSupported());
    EXPECT_TRUE(IsAVKitBundleLoaded());
}

TEST_F(FullScreenPlayback, AVKitPresentsOnceWhenReadyAndItsDismissalFinishesThePlayback)
{
    AVKitVideoPlayback::currentMovieSlot = AVKitVideoPlayback::initAndPlay(movie, HostColor(), true, AVLayerVideoGravityResizeAspect, false);
    const std::shared_ptr<AVKitVideoPlayback> playback = AVKitVideoPlayback::currentMovieSlot;
    // The controller becomes topmost only after loading, the ready callback and the presentation.
    ASSERT_TRUE(RunUntil([&] { return controller.TopMostController() == playback->GetVideoViewController().get(); }));
    // Finish drops the playback's own reference, so the test holds one to dismiss the controller
    // with.
    const std::shared_ptr<AVPlayerViewController> presented = playback->GetVideoViewController();
    EXPECT_EQ(std::string(AVLayerVideoGravityResizeAspectFill), presented->GetVideoGravity()) << "16:9 on 16:9";
    EXPECT_FALSE(presented->GetAllowsPictureInPicturePlayback());
    EXPECT_NE(nullptr, presented->GetPlayer());
    // Answered by the method that initialize installed, which looks at the playback in the slot:
    // controls shown means the bar is not hidden.
    EXPECT_FALSE(presented->prefersStatusBarHidden()) << "the controls show the status bar";
    // Ready again (a second item) presents nothing new.
    playback->onPlayerReady();
    EXPECT_EQ(presented.get(), controller.TopMostController());

    // A dismissal from outside: the transitioning delegate hears of it and finishes the playback.
    presented->DismissViewController(false, nullptr, nullptr);
    EXPECT_EQ(nullptr, AVKitVideoPlayback::currentMovieSlot);
    EXPECT_EQ(nullptr, playback->GetVideoPlayer());
    EXPECT_EQ(1, entry.Count("SetPause 0"));
    playback->finish();
    EXPECT_EQ(1, entry.Count("SetPause 0"));
}

TEST_F(FullScreenPlayback, AVKitsCatcherLiesOverTheGameWhileTheControllerIsPresented)
{
    AVKitVideoPlayback::currentMovieSlot = AVKitVideoPlayback::initAndPlay(movie, HostColor(), false, AVLayerVideoGravityResizeAspect, true);
    const std::shared_ptr<AVKitVideoPlayback> playback = AVKitVideoPlayback::currentMovieSlot;
    TarvoView& root = controller.GetTarvoView();
    // The catcher sits in the controller's view, so the game view stays empty until the controller
    // is presented.
    ASSERT_TRUE(RunUntil([&] { return !root.GetSubviews().empty(); }));
    EXPECT_TRUE(playback->GetVideoViewController()->prefersStatusBarHidden()) << "no controls, no status bar";
    EXPECT_TRUE(root.RouteTouch(Touch(kTouchBegan)));
    // The touch goes through the catcher to the slot's playback, whose Finish dismisses the
    // controller.
    EXPECT_TRUE(root.RouteTouch(Touch(kTouchEnded)));
    EXPECT_EQ(nullptr, AVKitVideoPlayback::currentMovieSlot);
    EXPECT_TRUE(root.GetSubviews().empty()) << "the dismissal takes the controller's view away";
    EXPECT_EQ(1, entry.Count("SetPause 0"));
}

TEST_F(FullScreenPlayback, TheCatcherAndItsSubviewsFollowTheGameViewsLayout)
{
    TarvoView& root = controller.GetTarvoView();
    // No playback is needed here: the catcher takes its frame from the running controller's view.
    CancelOnTouchView catcher([] {});
    HostView inner;
    HostView plain(HostRect{5, 5, 10, 10});
    catcher.AddSubview(&inner);
    root.AddSubview(&plain);
    root.AddSubview(&catcher);
    EXPECT_EQ((HostRect{0, 0, 1920, 1080}), catcher.GetFrame());
    // Width and height trade places, as when the device is turned.
    root.LayoutSubviews(1080, 1920);
    EXPECT_EQ((HostRect{0, 0, 1080, 1920}), catcher.GetFrame());
    // The inner view had an empty frame and gets the new bounds from the catcher, not from the
    // layout call itself.
    EXPECT_EQ((HostRect{0, 0, 1080, 1920}), inner.GetFrame());
    EXPECT_EQ((HostRect{5, 5, 10, 10}), plain.GetFrame()) << "a view without the method is skipped";
}
}
