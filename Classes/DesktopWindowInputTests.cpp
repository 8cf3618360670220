#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include "Classes/DesktopWindowInput.h"
#include "Classes/Engine/PlatformBridges.h"
#include "Classes/Engine/PlatformEvents.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Input/InputTestSupport.h"

namespace
{
void Push(SDL_Event event)
{
    event.button.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(HostWindow::Main()->GetNativeHandle()));
    SDL_PushEvent(&event);
}

// A 64 x 48 window on SDL's offscreen driver, its input attached.
class DesktopWindowInput : public testing::Test
{
protected:
    void SetUp() override
    {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (HostWindow::Open("test", 64, 48) == nullptr)
            GTEST_SKIP() << "no offscreen SDL window here: " << SDL_GetError();
        AttachWindowInput();
    }

    void TearDown() override
    {
        DetachWindowInput();
        if (HostWindow::Main() != nullptr)
            HostWindow::Close();
    }

    ScopedInputManager m_Manager;
};

// What SDL delivers to the open window reaches the input manager at the
// frame's input step: the middle button as its mouse key, the wheel as the
// frame's scroll movement, the pointer as the mouse position.
TEST_F(DesktopWindowInput, ButtonsWheelAndPointerReachTheInputManagerEachFrame)
{
    InputManager& input = *GetInputManager();
    const int32_t middle = TarvoStringToKey("mouse 2");
    ASSERT_NE(0, middle);

    SDL_Event event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_MIDDLE;
    event.button.x = 16;
    event.button.y = 12;
    Push(event);
    SDL_Event wheel = {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    HostWindow::Main()->PumpEvents();
    ProcessWindowInput();
    EXPECT_TRUE(input.GetKeyDown(middle));
    EXPECT_EQ(Vector2f(0, 2), input.GetScrollDelta());
    EXPECT_EQ(Vector2f(16, 36), input.GetMousePosition());
    input.EndFrame();

    event.type = SDL_MOUSEBUTTONUP;
    Push(event);
    HostWindow::Main()->PumpEvents();
    ProcessWindowInput();
    EXPECT_TRUE(input.GetKeyUp(middle));
    EXPECT_EQ(Vector2f(0, 0), input.GetScrollDelta()) << "the wheel moved in the earlier frame only";

}

void PushText(const char* text)
{
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(HostWindow::Main()->GetNativeHandle()));
    SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
    SDL_PushEvent(&event);
}

void PushKeyDown(SDL_Keycode key)
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(HostWindow::Main()->GetNativeHandle()));
    SDL_PushEvent(&event);
}

// The window's typing edits the shown keyboard's text at the frame's input
// step: text, backspace, then return ends it as done; typing before the
// keyboard shows or after it ended changes nothing, and escape cancels.
TEST_F(DesktopWindowInput, TypingEditsTheShownKeyboardAndReturnEndsIt)
{
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    keyboard.Open(OnScreenKeyboard(), "a");
    PushText("x");
    HostWindow::Main()->PumpEvents();
    ProcessWindowInput();
    EXPECT_EQ(core::string("a"), keyboard.GetText()) << "not shown before the repaint";

    DeliverPendingKeyboardShow();
    PushText("b\xC3\xA9");
    PushKeyDown(SDLK_BACKSPACE);
    PushText("\xF0\x9F\x98\x80");
    PushText("c");
    PushKeyDown(SDLK_RETURN);
    PushText("z");
    HostWindow::Main()->PumpEvents();
    ProcessWindowInput();
    EXPECT_EQ(core::string("abc"), keyboard.GetText());
    EXPECT_TRUE(keyboard.IsDone());
    EXPECT_FALSE(keyboard.WasCanceled());

    keyboard.Open(OnScreenKeyboard(), "a");
    DeliverPendingKeyboardShow();
    PushText("q");
    PushKeyDown(SDLK_ESCAPE);
    HostWindow::Main()->PumpEvents();
    ProcessWindowInput();
    EXPECT_TRUE(keyboard.WasCanceled());
    EXPECT_EQ(core::string("a"), keyboard.GetText());

}

// The touch a frame publishes: its phase and position.
struct PublishedTouch
{
    int32_t count;
    int32_t phase;
    Vector2f position;
};

PublishedTouch NextFrameTouch()
{
    HostWindow::Main()->PumpEvents();
    ProcessWindowInput();
    PublishedTouch published = { GetInputSource()->GetTouchCount(), -1, Vector2f() };
    TouchRecord touch;
    if (GetInputSource()->GetTouch(0, touch))
    {
        published.phase = touch.phase;
        published.position = touch.position;
    }
    return published;
}

// Driving the mouse as a finger pushes the window the events a user's
// press, drag and release make: one touch through its phases at the driven
// pixels exactly (origin bottom-left), none pushed while it holds still;
// nothing without a window input.
TEST_F(DesktopWindowInput, TheDrivenMouseIsOneTouchAtTheDrivenPixels)
{
    const struct
    {
        bool down;
        Vector2f position;
        PublishedTouch expected;
    } steps[] = {
        { true, Vector2f(16, 32), { 1, kTouchBegan, Vector2f(16, 32) } },
        { true, Vector2f(40, 13), { 1, kTouchMoved, Vector2f(40, 13) } },
        { true, Vector2f(40, 13), { 1, kTouchStationary, Vector2f(40, 13) } },
        { false, Vector2f(), { 1, kTouchEnded, Vector2f(40, 13) } },
        { false, Vector2f(), { 0, -1, Vector2f() } },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.expected.phase);
        EXPECT_TRUE(DriveWindowMouse(step.down, step.position));
        const PublishedTouch touch = NextFrameTouch();
        EXPECT_EQ(step.expected.count, touch.count);
        EXPECT_EQ(step.expected.phase, touch.phase);
        EXPECT_EQ(step.expected.position, touch.position);
    }
    DetachWindowInput();
    EXPECT_FALSE(DriveWindowMouse(true, Vector2f(16, 32)));
}
}
