/*
 * Checks how the screen manager combines shell reports with requests, and that queued platform
 * events are delivered once. The screen tests build managers of their own on the stack instead of
 * installing the shared one. The idle timer and the event queue are reached through free
 * functions, so their state does not start afresh with each manager.
 */
#include <gtest/gtest.h>
#include "Classes/Engine/PlatformEvents.h"
#include "Classes/Engine/ScreenManagerIPhone.h"
#include "Platform/Host/Application.h"
#include "Tests/Support/ConsoleCapture.h"

TEST(ScreenManagerIPhone, ShellReportsFollowTheSurfaceShape)
{
    // The first four rows report an orientation that contradicts the surface, the fifth one that
    // fits it, and the last an unknown one.
    const struct
    {
        int32_t width, height, orientation;
        int32_t answer;
    } cases[] = {
        { 1024, 768, kPortrait, kLandscapeLeft },
        { 1024, 768, kPortraitUpsideDown, kLandscapeRight },
        { 768, 1024, kLandscapeLeft, kPortraitUpsideDown },
        { 768, 1024, kLandscapeRight, kPortrait },
        { 1024, 768, kLandscapeLeft, kLandscapeLeft },
        { 1024, 768, 0, 0 },
    };
    for (const auto& c : cases)
    {
        // A new manager for each row, so that no size is carried over from the row before.
        ScreenManagerIPhone screen;
        EXPECT_EQ(c.answer, screen.UpdateScreenFromShell(c.width, c.height, c.orientation));
        // With no request pending, the screen takes the surface's size; the unknown row returns
        // before that step and leaves the initial 0.
        EXPECT_EQ(c.orientation == 0 ? 0 : c.width, screen.GetWidth());
        EXPECT_EQ(c.orientation == 0 ? 0 : c.height, screen.GetHeight());
    }
}

TEST(ScreenManagerIPhone, ARequestedSizeTakesTheOrientationsShape)
{
    ScreenManagerIPhone screen;
    screen.UpdateScreenFromShell(1136, 640, kLandscapeLeft);
    // A portrait size asked for while the screen is in landscape: 640 is less than 1136, so the
    // sides are swapped at once.
    screen.RequestResolution(640, 1136, 1, 60);
    EXPECT_EQ(1136, screen.GetState().requestedWidth);
    EXPECT_EQ(640, screen.GetState().requestedHeight);
    // The request is still pending, and the portrait report turns it back to 640 x 1136 before the
    // size is taken from it.
    EXPECT_EQ(kPortrait, screen.UpdateScreenFromShell(640, 1136, kPortrait));
    EXPECT_EQ(640, screen.GetWidth());
    EXPECT_EQ(1136, screen.GetHeight());

    // A width of 0 is no request: the surface's width stays, the requested
    // height is taken.
    ScreenManagerIPhone zero;
    // The 0 also keeps OrientSize from swapping the sides, so 500 stays the height.
    zero.RequestResolution(0, 500, 1, 60);
    zero.UpdateScreenFromShell(320, 480, kPortrait);
    EXPECT_EQ(320, zero.GetWidth());
    EXPECT_EQ(500, zero.GetHeight());
}

TEST(ScreenManagerIPhone, OrientationRequestsSleepTimeoutAndTheRefusedSetter)
{
    ScreenManagerIPhone screen;
    screen.UpdateScreenFromShell(320, 480, kPortrait);
    screen.SetRequestedOrientation(kAutoRotation);
    EXPECT_TRUE(screen.IsAutorotationRequested());
    EXPECT_EQ(kAutoRotation, screen.GetEffectiveOrientation());
    EXPECT_EQ(kAutoRotation, screen.GetRequestedOrientation());
    // With the request gone, the effective orientation falls back to the portrait the shell
    // reported.
    screen.ClearOrientationRequest();
    EXPECT_EQ(kPortrait, screen.GetEffectiveOrientation());

    {
        ConsoleCapture console;
        screen.SetScreenOrientation(kLandscapeLeft);
        EXPECT_EQ("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n", console.Text());
    }
    // The refused setter only prints its message; the reported orientation is unchanged.
    EXPECT_EQ(kPortrait, screen.GetScreenOrientation());

    // Expects the idle timer to be enabled when the test begins, as 15 is the answer for that
    // state.
    EXPECT_EQ(15, screen.GetSleepTimeout());
    screen.SetSleepTimeout(-1);
    EXPECT_FALSE(IsIdleTimerEnabled());
    EXPECT_EQ(-1, screen.GetSleepTimeout());
    // A value other than -1 only switches the timer on, which also undoes the -1 above for
    // whatever runs next.
    screen.SetSleepTimeout(30);
    EXPECT_TRUE(IsIdleTimerEnabled());
    EXPECT_EQ(60, screen.GetCurrentResolution().refreshRate);
}

TEST(PlatformEvents, DeliveryClearsEveryFlagAndTheKeyboardShowsOnce)
{
    QueueApplicationPause();
    // Pause and resume are pending together here, and a single delivery has to clear both.
    QueueApplicationResume();
    SetDisplayListChanged();
    EXPECT_TRUE(IsPausePending());
    EXPECT_TRUE(IsResumePending());
    DeliverPendingPlatformEvents();
    EXPECT_FALSE(IsPausePending());
    EXPECT_FALSE(IsResumePending());

    static int s_Shows = 0;
    // The lambda captures nothing so that it converts to a plain function pointer; the counter is
    // static for the same reason.
    QueueKeyboardShow([] { ++s_Shows; });
    DeliverPendingKeyboardShow();
    // The second delivery finds the pointer already cleared and calls nothing, so the count stays
    // at 1.
    DeliverPendingKeyboardShow();
    EXPECT_EQ(1, s_Shows);
}
