#pragma once
// "TarvoEngine.GUI": the immediate-mode GUI's controls that script code
// calls so far. The immediate-mode GUI module binds them; until it does,
// each raises MissingMethodException naming its call (and no OnGUI runs).
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"

class String;

namespace TarvoEngine
{
    class GUI : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUI, ScriptObject, "GUI", "TarvoEngine", kEngineImage)
    public:
        // A text label in a screen rectangle, in the current skin's label
        // style, during the GUI pass.
        static void Label(Rect position, const Ref<String>& text);
    };
}

class ScriptRegistration;

void RegisterGUIScriptClasses(ScriptRegistration& r);
