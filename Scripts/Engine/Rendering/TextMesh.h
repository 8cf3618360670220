#pragma once
// "TarvoEngine.TextMesh": the text of a world-space label. Its native side
// comes with the text rendering module; until it registers it, writing the
// text raises MissingMethodException.
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class TextMesh : public Component
    {
        TARVO_CLASS_NAMED(TextMesh, Component, "TextMesh", "TarvoEngine", kEngineImage)
    public:
        void set_text(const Ref<String>& value);
    };
}

class ScriptRegistration;

void RegisterTextMeshScriptClasses(ScriptRegistration& r);
