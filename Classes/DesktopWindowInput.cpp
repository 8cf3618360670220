/*
 * Joins one window input object to both sides: the host window feeds it events as its listener,
 * and the engine reads it as the input source. The static pointer to it is set just while
 * attached, and the per-frame, driving and detaching functions do nothing without it. The
 * emulation option has to be read before the attach that uses it. Driven mouse input enters at the
 * far end, as SDL events, so it takes the same path as a user's.
 */
#include "Classes/DesktopWindowInput.h"

#include <cstring>
#include <SDL2/SDL.h>
#include "Classes/Engine/PlatformBridges.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Platform/Host/Window/WindowInput.h"
#include "Runtime/Player/Input/InputManager.h"

namespace
{
int32_t s_TouchEmulation = 0;
WindowInput* s_Input = nullptr;
bool s_DrivenDown = false;
Vector2f s_DrivenPosition;

void UpdateSizes(WindowInput& input, const HostWindow& window)
{
    input.SetSizes(window.GetWidth(), window.GetHeight(), window.GetDrawableWidth(), window.GetDrawableHeight());
}
}

void TypeOnKeyboard(const std::vector<WindowTextEdit>& edits)
{
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    for (const WindowTextEdit& edit : edits)
    {
        // Asked again before each edit, because an earlier edit in the batch can end the editing:
        // with return followed by "z", the "z" is dropped.
        if (!keyboard.IsEditing())
            return;
        switch (edit.kind)
        {
            case WindowTextEdit::kText: keyboard.InsertText(edit.text.c_str()); break;
            case WindowTextEdit::kBackspace: keyboard.DeleteBackward(); break;
            case WindowTextEdit::kReturn: keyboard.PressReturn(); break;
            case WindowTextEdit::kEscape: keyboard.TextInputCancel(); break;
        }
    }
}

void ReadTouchEmulation(int argc, const char** argv)
{
    s_TouchEmulation = 0;
    // The loop stops one short of the end so that argv[i + 1] exists, and an option in last place
    // has no effect. A value other than "2" gives 0, and the last occurrence wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "-touch-emulation") == 0)
            s_TouchEmulation = strcmp(argv[i + 1], "2") == 0 ? 2 : 0;
}

void AttachWindowInput()
{
    HostWindow* window = HostWindow::Main();
    if (window == nullptr || s_Input != nullptr)
        return;
    // The object is static so its address outlives the attachment. Assigning a fresh one clears
    // what an earlier attachment left in it.
    static WindowInput s_WindowInput(0);
    s_WindowInput = WindowInput(s_TouchEmulation);
    s_Input = &s_WindowInput;
    // Without this reset, the first driven press after a new attach could be taken for a motion.
    s_DrivenDown = false;
    UpdateSizes(*s_Input, *window);
    window->SetListener(s_Input);
    SetInputSource(s_Input);
}

void ProcessWindowInput()
{
    HostWindow* window = HostWindow::Main();
    if (s_Input == nullptr || window == nullptr)
        return;
    // The sizes are refreshed before publishing, so the frame's positions are worked out with the
    // window's present size.
    UpdateSizes(*s_Input, *window);
    s_Input->PublishFrame();
    TypeOnKeyboard(s_Input->GetFrameTextEdits());
    InputManager* input = GetInputManager();
    // Typing has been handled by now, as it needs no input manager; keys, pointer and scroll do.
    if (input == nullptr)
        return;
    for (const WindowKeyEvent& key : s_Input->GetFrameKeys())
    {
        // A name that maps to no key gives 0 and is skipped.
        const int32_t code = TarvoStringToKey(key.name);
        if (code != 0)
            input->SetKeyState(code, key.down);
    }
    // Touches, when there are any, move the pointer again in the input step.
    input->SetMousePosition(s_Input->GetPointerPosition());
    input->SetScrollDelta(s_Input->GetFrameScroll());
}

void DetachWindowInput()
{
    if (s_Input == nullptr)
        return;
    // A source that someone else has set since the attach is left in place.
    if (GetInputSource() == s_Input)
        SetInputSource(nullptr);
    if (HostWindow* window = HostWindow::Main())
        window->SetListener(nullptr);
    s_Input = nullptr;
}

namespace
{
// The screen position in the window's units, origin top-left: what the
// window input turns back into the position.
void PushMouseEvent(const HostWindow& window, uint32_t type, const Vector2f& position)
{
    // A drawable size of 0 becomes 1, so the divisions below stay defined.
    const float drawableWidth = float(window.GetDrawableWidth() > 0 ? window.GetDrawableWidth() : 1);
    const float drawableHeight = float(window.GetDrawableHeight() > 0 ? window.GetDrawableHeight() : 1);
    const int32_t x = int32_t(SDL_roundf(position.x * float(window.GetWidth()) / drawableWidth));
    // Scales from pixels to window units and flips the origin. In a 64 x 48 window with a drawable
    // of the same size, (16, 32) becomes x = 16 and y = (1 - 32/48) * 48 = 16.
    const int32_t y = int32_t(SDL_roundf((1.0f - position.y / drawableHeight) * float(window.GetHeight())));
    SDL_Event event = {};
    event.type = type;
    const uint32_t windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window.GetNativeHandle()));
    if (type == SDL_MOUSEMOTION)
    {
        event.motion.windowID = windowID;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
    }
    else
    {
        event.button.windowID = windowID;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}
}

bool DriveWindowMouse(bool down, const Vector2f& position)
{
    const HostWindow* window = HostWindow::Main();
    if (s_Input == nullptr || window == nullptr)
        return false;
    // Compares with the last driven state, so holding still or staying up pushes nothing. A
    // release happens at the last held position and ignores the argument: after a hold at (40,
    // 13), an up call with (0, 0) still releases at (40, 13).
    if (down && !s_DrivenDown)
        PushMouseEvent(*window, SDL_MOUSEBUTTONDOWN, position);
    else if (down && (position.x != s_DrivenPosition.x || position.y != s_DrivenPosition.y))
        PushMouseEvent(*window, SDL_MOUSEMOTION, position);
    else if (!down && s_DrivenDown)
        PushMouseEvent(*window, SDL_MOUSEBUTTONUP, s_DrivenPosition);
    s_DrivenDown = down;
    if (down)
        s_DrivenPosition = position;
    return true;
}
