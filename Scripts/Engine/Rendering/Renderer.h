#pragma once
// "TarvoEngine.Renderer" and "TarvoEngine.Material": the members the spawn
// pools call to tint a pooled effect. Their native side comes with the
// renderer and material modules; until those register them they raise
// MissingMethodException.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color.h"

namespace TarvoEngine
{
    class Material : public Object
    {
        TARVO_CLASS_NAMED(Material, Object, "Material", "TarvoEngine", kEngineImage)
    public:
        // The by-name form interns the name with Shader.PropertyToID.
        void SetColor(const Ref<String>& propertyName, Color color);
        void SetColor(int32_t nameID, Color color);
    };

    class Renderer : public Component
    {
        TARVO_CLASS_NAMED(Renderer, Component, "Renderer", "TarvoEngine", kEngineImage)
    public:
        // The renderer's own material in its first slot, made on first use.
        Ref<Material> get_material();
    };
}

class ScriptRegistration;

void RegisterRenderingScriptClasses(ScriptRegistration& r);
