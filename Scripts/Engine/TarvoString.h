#pragma once
// "TarvoEngine.TarvoString": the engine's string helpers for script code.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class TarvoString : public ScriptObject
    {
        TARVO_CLASS_NAMED(TarvoString, ScriptObject, "TarvoString", "TarvoEngine", kEngineImage)
    public:
        // The base library's composite formatting.
        static Ref<String> Format(const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args);
    };
}
