/*
 * Checks the SDL window back end on a real driver and the command-line options without one. Each
 * HostWindowTest case starts with a 64 x 48 offscreen window from SetUp; those that need another
 * window or timing close it first. The HostBackEnd cases need no window and run tables of argument
 * lists through the parsers. The window timing and the default back end are process-wide, so the
 * tests that change them set them back at the end.
 */
#include <gtest/gtest.h>
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <string>
#include <vector>
#include "Platform/Host/Application.h"
#include "Platform/Host/HostClock.h"
#include "Platform/Host/HostGLContext.h"
#include "Platform/Host/Window/HostWindow.h"

namespace
{
// The window tests run on SDL's offscreen driver (EGL on Mesa underneath):
// where SDL lacks it, they skip with SDL's reason.
class HostWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SDL reads this hint when its video subsystem starts, so it has to be set before Open.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (HostWindow::Open("test", 64, 48) == nullptr)
            GTEST_SKIP() << "no offscreen SDL window here: " << SDL_GetError();
    }
    // Close returns at once when no window is open, so this also suits skipped tests and those
    // that closed the window themselves.
    void TearDown() override { HostWindow::Close(); }
};

TEST_F(HostWindowTest, ContextsOfEachAPIDrawIntoTheWindowAndItsPresentKeepsTheFrame)
{
    HostWindow& window = *HostWindow::Main();
    EXPECT_EQ(64, window.GetDrawableWidth());
    EXPECT_EQ(48, window.GetDrawableHeight());
    EXPECT_FLOAT_EQ(1.0f, window.GetScale());
    struct Case { int32_t api; float red; GLubyte expectedRed; };
    // The two passes clear to different reds, so the second cannot succeed on the frame left by
    // the first. Blue is 255 in both, which a buffer left at zero would fail.
    for (const Case& c : { Case{ 2, 1.0f, 255 }, Case{ 3, 0.0f, 0 } })
    {
        SCOPED_TRACE(c.api);
        HostGLContext* context = HostGLContext::Create(c.api);
        ASSERT_NE(nullptr, context);
        ASSERT_TRUE(context->MakeCurrent());
        EXPECT_EQ(context, HostGLContext::GetCurrent());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 64, 48);
        glClearColor(c.red, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        PresentHostWindow();
        GLubyte pixel[4] = {};
        glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(c.expectedRed, pixel[0]);
        EXPECT_EQ(255, pixel[2]);

        // A shared context sees the objects of the first one.
        GLuint texture = 0;
        glGenTextures(1, &texture);
        // A generated name becomes a texture object at its first bind; without this, glIsTexture
        // would be false even in a sharing context.
        glBindTexture(GL_TEXTURE_2D, texture);
        HostGLContext* shared = HostGLContext::Create(c.api, context);
        ASSERT_NE(nullptr, shared);
        ASSERT_TRUE(shared->MakeCurrent());
        EXPECT_EQ(GL_TRUE, glIsTexture(texture));
        // The shared context is the current one here, so the null check below also covers
        // destroying a current context.
        HostGLContext::Destroy(shared);
        HostGLContext::Destroy(context);
        EXPECT_EQ(nullptr, HostGLContext::GetCurrent());
    }
}

TEST_F(HostWindowTest, TheSizeIsSetInScreenUnitsAndRefusedBelowOne)
{
    HostWindow& window = *HostWindow::Main();
    // Exchanges the sides of the 64 x 48 window, so a mix-up of width and height would show.
    EXPECT_TRUE(window.SetSize(48, 64));
    EXPECT_EQ(48, window.GetWidth());
    EXPECT_EQ(64, window.GetHeight());
    EXPECT_EQ(64, window.GetDrawableHeight());
    EXPECT_FALSE(window.SetSize(0, 64));
    EXPECT_EQ(48, window.GetWidth());
}

// Logs the life-cycle callbacks by name, so that the test can compare their whole order, and
// closes the window itself once the application is active.
class ClosingDelegate : public IHostApplicationDelegate
{
public:
    std::vector<std::string> calls;
    bool realTime = false;

    bool DidFinishLaunching(HostApplication&) override
    {
        calls.push_back("did-finish");
        // Sampled during the run, since the test expects both to be gone after it. An idle wait
        // shows that a window's clock is installed; the virtual window clock has one too, so this
        // does not tell the two timings apart.
        realTime = HostWindow::Main() != nullptr && GetHostIdleWait() != nullptr;
        return true;
    }
    void DidBecomeActive(HostApplication&) override
    {
        calls.push_back("did-become-active");
        // The user closes the window.
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(HostWindow::Main()->GetNativeHandle()));
        SDL_PushEvent(&event);
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        // No pump can run between the two pushes, so the quit is already waiting behind the close
        // when the queue is read.
        SDL_PushEvent(&quit);
    }
    void WillResignActive(HostApplication&) override { calls.push_back("will-resign-active"); }
    void DidEnterBackground(HostApplication&) override { calls.push_back("did-enter-background"); }
    void WillTerminate(HostApplication&) override { calls.push_back("will-terminate"); }
};

TEST_F(HostWindowTest, ClosingTheWindowEndsTheRunThroughTheTerminateOrder)
{
    // Removes the fixture's window, so the one the delegate sees was opened by the run itself.
    HostWindow::Close();
    ClosingDelegate delegate;
    const char* arguments[] = { "app", "-window" };
    EXPECT_EQ(0, HostApplicationMain(2, arguments, delegate));
    EXPECT_TRUE(delegate.realTime);
    // The quit that follows the window's close orders nothing more.
    const std::vector<std::string> expected = { "did-finish", "did-become-active", "will-resign-active", "did-enter-background", "will-terminate" };
    EXPECT_EQ(expected, delegate.calls);
    EXPECT_EQ(nullptr, HostWindow::Main());
    EXPECT_EQ(nullptr, GetHostIdleWait());
}

// Under virtual timing only waiting moves the window's clock, by exactly the
// wait, as on the headless host; real time moves with the sleep.
TEST_F(HostWindowTest, VirtualTimingKeepsTheHeadlessClockUnderTheWindow)
{
    // The timing is read when a window opens, so the fixture's window is closed and each case
    // opens its own.
    HostWindow::Close();
    struct Case { HostWindowTiming timing; bool sleepMovesTheClock; };
    for (const Case& c : { Case{ kHostWindowVirtualTime, false }, Case{ kHostWindowRealTime, true } })
    {
        SCOPED_TRACE(c.timing);
        SetHostWindowTiming(c.timing);
        ASSERT_NE(nullptr, HostWindow::Open("test", 64, 48));
        const double opened = GetHostTime();
        SDL_Delay(30);
        const double slept = GetHostTime();
        // The threshold of 20 ms leaves slack below the 30 ms sleep. Under virtual time the
        // difference should be 0, so the comparison gives the expected false.
        EXPECT_EQ(c.sleepMovesTheClock, slept >= opened + 0.02) << slept - opened;
        if (c.timing == kHostWindowVirtualTime)
        {
            // The wait puts the virtual clock on the date itself, so exact equality is right here;
            // a real sleep would need a tolerance.
            WaitForHostTime(slept + 0.25);
            EXPECT_EQ(slept + 0.25, GetHostTime());
        }
        // The idle wait stays the window's, so its close is seen.
        EXPECT_NE(nullptr, GetHostIdleWait());
        HostWindow::Close();
    }
    // The setting outlives the window and would otherwise carry over into later tests.
    SetHostWindowTiming(kHostWindowRealTime);
}

TEST(HostBackEnd, TheWindowSizeOptionTakesTwoWholeSidesFrom1To8192)
{
    struct Case { std::vector<const char*> arguments; bool accepted; int32_t width, height; };
    // Both limits are tried from inside (1 and 8192) and outside (0 and 8193), along with a
    // missing value, a sign and a trailing letter. The sides listed for rejected cases are not
    // compared.
    Case cases[] = {
        { { "app" }, true, HostWindow::kDefaultWidth, HostWindow::kDefaultHeight },
        { { "app", "-window-size", "568", "320" }, true, 568, 320 },
        { { "app", "-window-size", "1", "8192", "-frames", "3" }, true, 1, 8192 },
        { { "app", "-window-size", "568" }, false, 0, 0 },
        { { "app", "-window-size", "0", "320" }, false, 0, 0 },
        { { "app", "-window-size", "568", "8193" }, false, 0, 0 },
        { { "app", "-window-size", "-568", "320" }, false, 0, 0 },
        { { "app", "-window-size", "568x", "320" }, false, 0, 0 },
    };
    for (Case& c : cases)
    {
        // Starting from 0 shows that the default size is written by the call.
        int32_t width = 0, height = 0;
        EXPECT_EQ(c.accepted, ReadHostWindowSize(int(c.arguments.size()), c.arguments.data(), width, height)) << c.arguments.size();
        if (c.accepted)
        {
            EXPECT_EQ(c.width, width);
            EXPECT_EQ(c.height, height);
        }
    }
}

TEST(HostBackEnd, TheCommandLineChoosesElseTheDefault)
{
    struct Case { std::vector<const char*> arguments; HostBackEnd fallback; HostBackEnd expected; };
    // Each case with a valid option has the other back end as its fallback, so the expected result
    // cannot come from the default. "-windowed" must fall through to it.
    Case cases[] = {
        { { "app" }, kHostBackEndHeadless, kHostBackEndHeadless },
        { { "app" }, kHostBackEndWindow, kHostBackEndWindow },
        { { "app", "-window" }, kHostBackEndHeadless, kHostBackEndWindow },
        { { "app", "-headless" }, kHostBackEndWindow, kHostBackEndHeadless },
        { { "app", "-window", "-frames", "3", "-headless" }, kHostBackEndWindow, kHostBackEndHeadless },
        { { "app", "-windowed" }, kHostBackEndHeadless, kHostBackEndHeadless },
    };
    for (Case& c : cases)
    {
        SetDefaultHostBackEnd(c.fallback);
        EXPECT_EQ(c.expected, ChooseHostBackEnd(static_cast<int>(c.arguments.size()), c.arguments.data())) << c.arguments.back();
    }
    SetDefaultHostBackEnd(kHostBackEndHeadless);
}
}
