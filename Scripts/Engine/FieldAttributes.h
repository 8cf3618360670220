#pragma once
// The attributes the engine's own script API annotates members and
// parameters with: hidden fields, members left out of the documentation, and
// the declared default values of parameters (kept as their source text).
#include <cstdint>
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    // A serialized field the inspector does not show.
    class HideInInspector : public Attribute
    {
        TARVO_CLASS_NAMED(HideInInspector, Attribute, "HideInInspector", "TarvoEngine", kEngineImage)
    };

    class ExcludeFromDocsAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(ExcludeFromDocsAttribute, Attribute, "ExcludeFromDocsAttribute", "TarvoEngine", kEngineImage)
    };

    class DefaultValueAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(DefaultValueAttribute, Attribute, "DefaultValueAttribute", "TarvoEngine", kEngineImage)
    public:
        void Ctor(const Ref<String>& value);
        Ref<ScriptObject> get_Value() const { return DefaultValue; }
        // Another DefaultValueAttribute (or derived) whose value equals this
        // one's (both null counts as equal).
        bool Equals(const Ref<ScriptObject>& other);
        // The value's hash; the attribute's own without a value.
        int32_t GetHashCode();

        Ref<ScriptObject> DefaultValue;
    };
}

class ScriptRegistration;

// Registers these attributes and the members of the serialization
// attributes the script runtime registers.
void RegisterFieldAttributeScriptClasses(ScriptRegistration& r);
