#pragma once
// "TarvoEngine.JsonText": a small JSON reader and writer over the script
// layer's generic values. An object reads as a Dictionary<string, object>,
// an array as a List<object>, a number as a long (no full stop) or a
// double, true and false as booleans, null as no value. Malformed text is
// never an error: it reads as no value for the enclosing object or array,
// or as a partial value.
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;

namespace TarvoEngine
{
    class JsonText : public ScriptObject
    {
        TARVO_CLASS_NAMED(JsonText, ScriptObject, "JsonText", "TarvoEngine", kEngineImage)
    public:
        // No value for a null text; otherwise the value of the text's first token.
        static Ref<ScriptObject> Deserialize(const Ref<String>& json);
        static Ref<String> Serialize(const Ref<ScriptObject>& value);
    };
}

void RegisterJsonTextScriptClasses(ScriptRegistration& r);
