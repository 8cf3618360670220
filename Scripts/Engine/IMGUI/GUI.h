#pragma once
// "TarvoEngine.GUI": the immediate-mode GUI's controls that script code
// calls so far. The immediate-mode GUI module binds them; until it does,
// each raises MissingMethodException naming its call (and no OnGUI runs).
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"

class String;

namespace TarvoEngine
{
    class GUISkin;

    class GUI : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUI, ScriptObject, "GUI", "TarvoEngine", kEngineImage)
    public:
        // A text label in a screen rectangle, in the current skin's label
        // style, during the GUI pass.
        static void Label(Rect position, const Ref<String>& text);

        // The skin controls draw with; a missing or destroyed one is
        // replaced by the default skin, and the result is made current.
        static Ref<GUISkin> get_skin() { return s_Skin; }
        static void set_skin(const Ref<GUISkin>& value);

        // Whether a control changed its value; native, per display.
        static bool get_changed();
        static void set_changed(bool value);

    private:
        static inline StaticRef<GUISkin> s_Skin;
    };
}

class ScriptRegistration;

void RegisterGUIScriptClasses(ScriptRegistration& r);
