#pragma once
// "TarvoEngine.GUIUtility": the GUI state shared by controls, read from the
// native GUI state of the display whose event runs.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class GUISkin;

    class GUIUtility : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUIUtility, ScriptObject, "GUIUtility", "TarvoEngine", kEngineImage)
    public:
        static int32_t get_hotControl();
        static int32_t get_keyboardControl();
        static float get_pixelsPerPoint();
        // Raises the argument exception unless a GUI pass runs.
        static void CheckOnGUI();
        // The built-in skin; the player has one skin for every mode.
        static Ref<GUISkin> GetDefaultSkin();

        // The skin mode the default skin is asked for: 0 in the player.
        static inline int32_t s_SkinMode = 0;
    };
}

class ScriptRegistration;

void RegisterGUIUtilityScriptClasses(ScriptRegistration& r);
