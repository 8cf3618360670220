#pragma once
// "TarvoEngine.Screen": the screen's size and density, and resolution
// requests, all answered by the screen manager.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class Screen : public ScriptObject
    {
        TARVO_CLASS_NAMED(Screen, ScriptObject, "Screen", "TarvoEngine", kEngineImage)
    public:
        // Pixels.
        static int32_t get_width();
        static int32_t get_height();
        static float get_dpi();
        static void SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate);
        // Any refresh rate (0).
        static void SetResolution(int32_t width, int32_t height, bool fullscreen) { SetResolution(width, height, fullscreen, 0); }
    };
}
