#include "Runtime/Scripting/Bindings/ScreenBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"

namespace
{
    // The screen manager's answer; zero without one.
    template<auto Query>
    auto Read()
    {
        const ScreenManager* screen = GetScreenManagerPtr();
        return screen != nullptr ? (screen->*Query)() : decltype((screen->*Query)())();
    }

    // One display, whose pointer positions are already the screen's: the
    // answer is display 0 at (0, 0), which callers read as "use the
    // position as it is".
    int32_t RelativeMouseAt(int32_t, int32_t, int32_t* x, int32_t* y)
    {
        *x = 0;
        *y = 0;
        return 0;
    }

    void SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
    {
        if (ScreenManager* screen = GetScreenManagerPtr())
            screen->RequestResolution(width, height, fullscreen ? 1 : 0, preferredRefreshRate);
    }
}

void RegisterScreenBindings()
{
    RegisterInternalCall("TarvoEngine.Screen::get_width", &Read<&ScreenManager::GetWidth>);
    RegisterInternalCall("TarvoEngine.Screen::get_height", &Read<&ScreenManager::GetHeight>);
    RegisterInternalCall("TarvoEngine.Screen::get_dpi", &Read<&ScreenManager::GetDPI>);
    RegisterInternalCall("TarvoEngine.Screen::SetResolution", &SetResolution);
    RegisterInternalCall("TarvoEngine.Display::RelativeMouseAtImpl", &RelativeMouseAt);
}
