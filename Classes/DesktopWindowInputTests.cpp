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

// What SDL delivers to the open window reaches the input manager at the
// frame's input step: the middle button as its mouse key, the wheel as the
// frame's scroll movement, the pointer as the mouse position.
TEST(DesktopWindowInput, ButtonsWheelAndPointerReachTheInputManagerEachFrame)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (HostWindow::Open("test", 64, 48) == nullptr)
        GTEST_SKIP() << "no offscreen SDL window here: " << SDL_GetError();
    ScopedInputManager manager;
    AttachWindowInput();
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

    DetachWindowInput();
    HostWindow::Close();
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
TEST(DesktopWindowInput, TypingEditsTheShownKeyboardAndReturnEndsIt)
{
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (HostWindow::Open("test", 64, 48) == nullptr)
        GTEST_SKIP() << "no offscreen SDL window here: " << SDL_GetError();
    ScopedInputManager manager;
    AttachWindowInput();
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

    DetachWindowInput();
    HostWindow::Close();
}
}
