#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include "Classes/DesktopWindowInput.h"
#include "Classes/Engine/PlatformBridges.h"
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
}
