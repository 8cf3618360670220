#pragma once
// "TarvoEngine.GUILayoutUtility": what the automatic layout shares. The
// space style marks an entry as a space request by identity.
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class GUIStyle;

    class GUILayoutUtility : public ScriptObject
    {
        TARVO_CLASS_NAMED(GUILayoutUtility, ScriptObject, "GUILayoutUtility", "TarvoEngine", kEngineImage)
    public:
        // Made on first use; never stretches in width, whatever was set.
        static Ref<GUIStyle> get_spaceStyle();

    private:
        static inline StaticRef<GUIStyle> s_SpaceStyle;
    };
}
