#include "Classes/DesktopWindowInput.h"

#include <cstring>
#include "Classes/Engine/PlatformBridges.h"
#include "Platform/Host/Window/HostWindow.h"
#include "Platform/Host/Window/WindowInput.h"
#include "Runtime/Player/Input/InputManager.h"

namespace
{
int32_t s_TouchEmulation = 0;
WindowInput* s_Input = nullptr;

void UpdateSizes(WindowInput& input, const HostWindow& window)
{
    input.SetSizes(window.GetWidth(), window.GetHeight(), window.GetDrawableWidth(), window.GetDrawableHeight());
}
}

void ReadTouchEmulation(int argc, const char** argv)
{
    s_TouchEmulation = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "-touch-emulation") == 0)
            s_TouchEmulation = strcmp(argv[i + 1], "2") == 0 ? 2 : 0;
}

void AttachWindowInput()
{
    HostWindow* window = HostWindow::Main();
    if (window == nullptr || s_Input != nullptr)
        return;
    static WindowInput s_WindowInput(0);
    s_WindowInput = WindowInput(s_TouchEmulation);
    s_Input = &s_WindowInput;
    UpdateSizes(*s_Input, *window);
    window->SetListener(s_Input);
    SetInputSource(s_Input);
}

void ProcessWindowInput()
{
    HostWindow* window = HostWindow::Main();
    if (s_Input == nullptr || window == nullptr)
        return;
    UpdateSizes(*s_Input, *window);
    s_Input->PublishFrame();
    InputManager* input = GetInputManager();
    if (input == nullptr)
        return;
    for (const WindowKeyEvent& key : s_Input->GetFrameKeys())
    {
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
    if (GetInputSource() == s_Input)
        SetInputSource(nullptr);
    if (HostWindow* window = HostWindow::Main())
        window->SetListener(nullptr);
    s_Input = nullptr;
}
