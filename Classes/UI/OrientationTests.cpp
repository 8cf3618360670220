/*
 * Checks the orientation arithmetic on plain numbers, and then the view controllers that act on
 * it. The controller tests mostly set a request on the screen manager, call
 * CheckOrientationRequest and read the outcome from the controllers, the window, the game view or
 * the graphics device. Much of this is reached through global accessors, so the fixture prepares
 * the screen manager and the controllers around each test. Where cases run in a loop on these
 * objects they share state, and some expected values depend on the case before.
 */
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <cmath>
#include <string>
#include <vector>
#include "Classes/Engine/ScreenManagerIPhone.h"
#include "Classes/PluginListeners.h"
#include "Classes/ShellGraphics.h"
#include "Classes/TarvoAppController.h"
#include "Classes/UI/TarvoView.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/TarvoViewControllers.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
const float kPi = 3.14159265358979323846f;

// The turn of each orientation from portrait, in radians.
float TurnOf(int32_t orientation)
{
    return orientation == 2 ? kPi : orientation == 3 ? kPi / 2 : orientation == 4 ? -kPi / 2 : 0.0f;
}

// Matrix entries are compared rather than angles, because turns a full circle apart are the same:
// from 4 to 2 the difference is pi + pi/2, which equals a quarter turn the other way. Starting at
// 0 covers the unknown orientation, which has the identity just as portrait does.
TEST(OrientationSupport, TransformsBetweenOrientationsAreTheTurnsBetweenThem)
{
    for (int32_t from = 0; from <= 4; ++from)
    {
        for (int32_t to = 0; to <= 4; ++to)
        {
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            const OrientationTransform t = TransformBetweenOrientations(from, to);
            const float turn = TurnOf(to) - TurnOf(from);
            EXPECT_NEAR(std::cos(turn), t.a, 1e-6f);
            EXPECT_NEAR(std::sin(turn), t.b, 1e-6f);
            EXPECT_NEAR(-std::sin(turn), t.c, 1e-6f);
            EXPECT_NEAR(std::cos(turn), t.d, 1e-6f);
        }
    }
}

TEST(OrientationSupport, OrientationAfterATurnFollowsTheTable)
{
    // The rows for 90 and -90 undo each other: 1 becomes 3 in the one, and 3 becomes 1 in the
    // other.
    struct Case { int32_t degrees; int32_t after[5]; };
    // after[n] for n = 0..4; 0 keeps itself (with the unhandled-rotation line).
    const Case cases[] = {
        { 0, { 0, 1, 2, 3, 4 } },
        { 90, { 0, 3, 4, 2, 1 } },
        { -90, { 0, 4, 3, 1, 2 } },
        { 180, { 0, 2, 1, 4, 3 } },
        { -180, { 0, 2, 1, 4, 3 } },
    };
    for (const Case& c : cases)
        for (int32_t n = 0; n <= 4; ++n)
            EXPECT_EQ(c.after[n], OrientationAfterTransform(n, RotationTransform(c.degrees * kPi / 180.0f))) << c.degrees << " " << n;
    // The angle is rounded to whole degrees first.
    EXPECT_EQ(3, OrientationAfterTransform(1, RotationTransform(89.6f * kPi / 180.0f)));
    // The capture starts only here, after the cases whose orientation 0 prints its own line. 0.8
    // radians is about 46 degrees, no quarter turn, so 3 is kept and the failure is logged.
    LogCapture log;
    EXPECT_EQ(3, OrientationAfterTransform(3, RotationTransform(0.8f)));
    log.ExpectMessage("rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180", kLogTypeError);
}

// The interface orientation is 1, or 7 which is clamped to 1, so its own turn is the identity and
// the results are the same on either side of the system version test.
TEST(OrientationSupport, ApplyingAnOrientationTurnsTheViewAndSwapsItsBounds)
{
    OrientedView view;
    view.width = 320.0f;
    view.height = 480.0f;
    ApplyOrientationTransform(1, view, 3);
    EXPECT_NEAR(0.0f, view.transform.a, 1e-6f);
    EXPECT_NEAR(1.0f, view.transform.b, 1e-6f);
    EXPECT_FLOAT_EQ(480.0f, view.width);
    EXPECT_FLOAT_EQ(320.0f, view.height);
    // The composite starts from the view's current turn: to 4 is a half
    // turn from 3, the bounds keep their shape.
    ApplyOrientationTransform(1, view, 4);
    EXPECT_NEAR(-1.0f, view.transform.b, 1e-6f);
    EXPECT_NEAR(480.0f, view.width, 1e-3f);
    EXPECT_NEAR(320.0f, view.height, 1e-3f);
    ApplyOrientationTransform(7, view, 1);
    EXPECT_NEAR(320.0f, view.width, 1e-3f);
    EXPECT_NEAR(480.0f, view.height, 1e-3f);
}

// Surrounds each test with a screen manager and reset controllers, so that a test does not build
// on the requests of another. The controllers are reset while the screen manager exists, both
// before and after the test body.
class ViewControllersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitScreenManager();
        GetTarvoViewControllers().Reset();
    }
    void TearDown() override
    {
        GetTarvoViewControllers().Reset();
        ReleaseScreenManager();
    }
    ScreenManagerIPhone& Screen() { return *GetScreenManagerIPhone(); }
};

// Each mask is the bit 1 << orientation: 2 for portrait, 4 for upside down, 8 and 16 for
// orientations 3 and 4.
TEST_F(ViewControllersTest, TheFiveControllersSupportTheirOrientations)
{
    EXPECT_EQ(2, SupportedInterfaceOrientations(kTarvoPortraitOnlyViewController));
    EXPECT_EQ(4, SupportedInterfaceOrientations(kTarvoPortraitUpsideDownOnlyViewController));
    EXPECT_EQ(8, SupportedInterfaceOrientations(kTarvoLandscapeRightOnlyViewController));
    EXPECT_EQ(16, SupportedInterfaceOrientations(kTarvoLandscapeLeftOnlyViewController));
    Screen().SetRequestedOrientation(kAutoRotation);
    // All four are switched off first, so that only the two switched on next are in the mask.
    // kAutorotateToLandscapeRight shows up as bit 4, the interface's landscape left.
    Screen().SetAllowedAutorotation(kAutorotateToPortrait | kAutorotateToPortraitUpsideDown | kAutorotateToLandscapeLeft | kAutorotateToLandscapeRight, false);
    Screen().SetAllowedAutorotation(kAutorotateToPortrait | kAutorotateToLandscapeRight, true);
    EXPECT_EQ((1 << 1) | (1 << 4), SupportedInterfaceOrientations(kTarvoDefaultViewController));
    Screen().SetRequestedOrientation(kPortrait);
    LogCapture log;
    SupportedInterfaceOrientations(kTarvoDefaultViewController);
    log.ExpectMessage("TarvoDefaultViewController should be used only if tarvo is set to autorotate", kLogTypeError);
}

// The rows build on each other. Auto-rotation expects 4 because the row before left it there, and
// the next row asks for that same 4 to show that the root still changes from the auto-rotating
// controller to the fixed one.
TEST_F(ViewControllersTest, RequestsChooseTheControllerAndOrientationAndAreCleared)
{
    struct Case { int32_t request; TarvoViewControllerKind root; int32_t orientation; };
    const Case cases[] = {
        { 1, kTarvoPortraitOnlyViewController, 1 },
        { 2, kTarvoPortraitUpsideDownOnlyViewController, 2 },
        { 3, kTarvoLandscapeRightOnlyViewController, 3 },
        { 4, kTarvoLandscapeLeftOnlyViewController, 4 },
        { kAutoRotation, kTarvoDefaultViewController, 4 },
        // The current orientation while auto-rotating: its fixed controller.
        { 4, kTarvoLandscapeLeftOnlyViewController, 4 },
        { 1, kTarvoPortraitOnlyViewController, 1 },
    };
    TarvoViewControllers& controllers = GetTarvoViewControllers();
    TarvoViewController* portraitOnly = nullptr;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        Screen().SetRequestedOrientation(c.request);
        controllers.CheckOrientationRequest();
        ASSERT_NE(nullptr, controllers.GetRootController());
        EXPECT_EQ(c.root, controllers.GetRootController()->kind);
        EXPECT_EQ(c.orientation, controllers.GetCurrentOrientation());
        EXPECT_FALSE(Screen().GetState().orientationRequested);
        if (c.root == kTarvoPortraitOnlyViewController)
        {
            // Created once, then reused.
            if (portraitOnly != nullptr)
            {
                EXPECT_EQ(portraitOnly, controllers.GetRootController());
            }
            portraitOnly = controllers.GetRootController();
        }
    }
}

// The cases pass the record's text, with null for a missing entry: a missing entry hides the bar,
// while false and NO both show it. Both black styles give 1; the default style and a missing one
// give 0.
TEST(ViewControllers, TheStatusBarIsHiddenUnlessTheRecordSaysOtherwise)
{
    struct Case { const char* hidden; bool expected; };
    for (const Case& c : { Case{ nullptr, true }, Case{ "true", true }, Case{ "false", false }, Case{ "NO", false }, Case{ "YES", true } })
        EXPECT_EQ(c.expected, PrefersStatusBarHidden(c.hidden)) << (c.hidden != nullptr ? c.hidden : "(missing)");
    EXPECT_EQ(1, PreferredStatusBarStyle("UIStatusBarStyleBlackOpaque"));
    EXPECT_EQ(1, PreferredStatusBarStyle("UIStatusBarStyleBlackTranslucent"));
    EXPECT_EQ(0, PreferredStatusBarStyle("UIStatusBarStyleDefault"));
    EXPECT_EQ(0, PreferredStatusBarStyle(nullptr));
    // Without player settings nothing defers and the indicator stays.
    EXPECT_EQ(0, PreferredScreenEdgesDeferringSystemGestures());
    EXPECT_FALSE(PrefersHomeIndicatorAutoHidden());
}

TEST_F(ViewControllersTest, BadOrientationsAreAssertionFailures)
{
    LogCapture log;
    TarvoViewControllers& controllers = GetTarvoViewControllers();
    EXPECT_EQ(nullptr, controllers.CreateRootViewControllerForOrientation(0));
    log.ExpectMessage("Bad UIInterfaceOrientation provided", kLogTypeError);
    EXPECT_EQ(nullptr, controllers.CreateRootViewControllerForOrientation(5));
    log.ExpectMessage("bad UIInterfaceOrientation provided", kLogTypeError);
}

TEST_F(ViewControllersTest, APortraitRequestGivesTheWindowAPortraitShape)
{
    // The hint has to be set before the window opens, because SDL picks its video driver when
    // video is initialised. Where no such window can be had the test is skipped, not failed.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (HostWindow::Open("test", 64, 48) == nullptr)
        GTEST_SKIP() << "no offscreen SDL window here: " << SDL_GetError();
    HostWindow& window = *HostWindow::Main();
    struct Case { int32_t request; int32_t width; int32_t height; };
    // The window opens at 64 x 48; a portrait request swaps the sides and a landscape one swaps
    // them back. Going from 1 to 2 keeps 48 x 64, since a half turn leaves the shape alone.
    for (const Case& c : { Case{ 1, 48, 64 }, Case{ 2, 48, 64 }, Case{ 3, 64, 48 }, Case{ 1, 48, 64 }, Case{ 4, 64, 48 } })
    {
        SCOPED_TRACE(c.request);
        Screen().SetRequestedOrientation(c.request);
        GetTarvoViewControllers().CheckOrientationRequest();
        EXPECT_EQ(c.width, window.GetWidth());
        EXPECT_EQ(c.height, window.GetHeight());
        EXPECT_EQ(c.width, Screen().GetWidth());
        EXPECT_EQ(c.height, Screen().GetHeight());
        EXPECT_EQ(c.request, Screen().GetScreenOrientation());
    }
    HostWindow::Close();
}

// Notes the interface orientation in force at every wait for the rendering
// thread.
class TurnWatchingDevice : public RecordingGfxDevice
{
public:
    // The orientation is read at the moment of the wait, so finding the old value in the list
    // shows that the wait came before the turn; a wait after it would note the new one.
    void FinishRendering() override { orientationsAtFinish.push_back(GetTarvoViewControllers().GetCurrentOrientation()); }
    std::vector<int32_t> orientationsAtFinish;
};

// A turn first waits for the rendering thread to finish the frames of the
// old shape, once the application is ready (before, no frame was drawn); a
// request for the fixed orientation in force turns and waits for nothing.
TEST_F(ViewControllersTest, ATurnWaitsForTheRenderingThreadBeforeTurningOnceTheApplicationIsReady)
{
    TurnWatchingDevice device;
    SetGfxDevice(&device);
    struct Case { bool appReady; int32_t request; std::vector<int32_t> orientationsAtFinish; };
    // Only the second and fourth rows wait: going from 3 to 1 notes 3, and going from 1 to 4 notes
    // 1. The third asks for the 1 already in force, and the first turns before the application is
    // ready.
    const Case cases[] = {
        { false, 3, {} },
        { true, 1, { 3 } },
        { true, 1, {} },
        { true, 4, { 1 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        device.orientationsAtFinish.clear();
        GetShellState().appReady = c.appReady;
        Screen().SetRequestedOrientation(c.request);
        GetTarvoViewControllers().CheckOrientationRequest();
        EXPECT_EQ(c.request, GetTarvoViewControllers().GetCurrentOrientation());
        EXPECT_EQ(c.orientationsAtFinish, device.orientationsAtFinish);
    }
    // The ready flag and the device are global and the device is a local object of this test, so
    // both are undone before the test ends.
    GetShellState().appReady = false;
    SetGfxDevice(nullptr);
}

// A listener of both orientation names, logging what it hears.
struct OrientationListener
{
    std::vector<std::string> heard;
    static void Record(void* self, const HostNotification& n) { static_cast<OrientationListener*>(self)->heard.push_back(n.name); }
};

// The system's turns of the interface: the game view's content follows each
// turn (also content laid out apart from the interface), the older handler
// pair tells view-controller listeners, the size transition only turns to
// an orientation the root controller supports and tells nobody.
TEST_F(ViewControllersTest, SystemRotationsTurnTheContentByTheSameTurn)
{
    TarvoAppController controller{ GetHostRenderingAPIProbes() };
    TarvoView& view = controller.GetTarvoView();
    TarvoViewControllers& controllers = GetTarvoViewControllers();
    OrientationListener listener;
    TarvoViewControllerListener methods;
    methods.interfaceWillChangeOrientation = methods.interfaceDidChangeOrientation = &OrientationListener::Record;
    TarvoRegisterViewControllerListener(&listener, methods);

    Screen().SetRequestedOrientation(1);
    controllers.CheckOrientationRequest();
    EXPECT_EQ(1, view.GetContentOrientation());
    // Content laid out landscape while the interface is portrait: a half
    // turn of the interface turns it to the other landscape.
    view.WillRotateToOrientation(3, 0);
    // The half turn from 1 to 2 is applied to the content's own orientation: 3 becomes 4 instead
    // of following the interface to 2. The exact list of two names also shows that the first
    // request, for 1, told the listener nothing.
    controllers.WillRotateToInterfaceOrientation(2);
    controllers.DidRotateFromInterfaceOrientation(1);
    EXPECT_EQ(2, controllers.GetCurrentOrientation());
    EXPECT_EQ(4, view.GetContentOrientation());
    EXPECT_EQ((std::vector<std::string>{ "kTarvoInterfaceWillChangeOrientation", "kTarvoInterfaceDidChangeOrientation" }), listener.heard);

    // A quarter turn: the fixed controller of 2 does not take 3 ...
    listener.heard.clear();
    Screen().SetRequestedOrientation(1);
    controllers.CheckOrientationRequest();
    view.WillRotateToOrientation(1, 0);
    // A quarter turn from 1 would give 3, whose bit is 8, but the portrait-only controller has the
    // mask 2, so interface and content both stay at 1.
    controllers.ViewWillTransitionToSize(RotationTransform(kPi / 2));
    EXPECT_EQ(1, controllers.GetCurrentOrientation());
    EXPECT_EQ(1, view.GetContentOrientation());
    // ... the auto-rotating one does.
    Screen().SetRequestedOrientation(kAutoRotation);
    Screen().SetAllowedAutorotation(kAutorotateToPortrait | kAutorotateToPortraitUpsideDown | kAutorotateToLandscapeLeft | kAutorotateToLandscapeRight, true);
    controllers.CheckOrientationRequest();
    ASSERT_EQ(kTarvoDefaultViewController, controllers.GetRootController()->kind);
    controllers.ViewWillTransitionToSize(RotationTransform(kPi / 2));
    EXPECT_EQ(3, controllers.GetCurrentOrientation());
    EXPECT_EQ(3, view.GetContentOrientation());
    // The list was last emptied before the first size transition, so this covers both the refused
    // turn and the accepted one.
    EXPECT_TRUE(listener.heard.empty());
    TarvoUnregisterViewControllerListener(&listener);
}
}
