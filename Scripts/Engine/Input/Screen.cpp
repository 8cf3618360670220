/*
 * Forwards screen queries and resolution requests to engine functions looked up by their script
 * signature. Each method keeps its own call object in a function static, constructed on first use.
 */
#include "Scripts/Engine/Input/Screen.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"

namespace TarvoEngine
{
    int32_t Screen::get_width()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.Screen::get_width()" };
        return s_Call();
    }

    int32_t Screen::get_height()
    {
        static ICall<int32_t()> s_Call{ "TarvoEngine.Screen::get_height()" };
        return s_Call();
    }

    float Screen::get_dpi()
    {
        static ICall<float()> s_Call{ "TarvoEngine.Screen::get_dpi()" };
        return s_Call();
    }

    void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
    {
        // The signature text must match the argument list; the three-argument overload also ends
        // here, with 0 as its rate.
        static ICall<void(int32_t, int32_t, bool, int32_t)> s_Call{ "TarvoEngine.Screen::SetResolution(System.Int32,System.Int32,System.Boolean,System.Int32)" };
        s_Call(width, height, fullscreen, preferredRefreshRate);
    }
}
