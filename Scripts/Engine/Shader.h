#pragma once
// "TarvoEngine.Shader": the script API's shader lookups. Both only call
// their internal calls, which the shader module registers; until it does
// they raise MissingMethodException.
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class Shader : public Object
    {
        TARVO_CLASS_NAMED(Shader, Object, "Shader", "TarvoEngine", kEngineImage)
    public:
        // The shader of that name, or null.
        static Ref<Shader> Find(const Ref<String>& name);
        // The property name's interned id.
        static int32_t PropertyToID(const Ref<String>& name);
    };
}
