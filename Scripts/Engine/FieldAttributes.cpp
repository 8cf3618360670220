#include "Scripts/Engine/FieldAttributes.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    void DefaultValueAttribute::Ctor(const Ref<String>& value) { DefaultValue = value; }

    bool DefaultValueAttribute::Equals(const Ref<ScriptObject>& other)
    {
        if (!Is<DefaultValueAttribute>(other))
            return false;
        const Ref<ScriptObject> otherValue = Ref<DefaultValueAttribute>::FromObject(other.GetObject())->DefaultValue;
        if (DefaultValue.IsNull())
            return otherValue.IsNull();
        return ObjectInstanceEquals(DefaultValue, otherValue);
    }

    int32_t DefaultValueAttribute::GetHashCode() { return DefaultValue.IsNull() ? IdentityHashCode(this) : ObjectGetHashCode(DefaultValue); }
}

void RegisterFieldAttributeScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<HideInInspector>("TarvoEngine", "HideInInspector");
    r.Class<ExcludeFromDocsAttribute>("TarvoEngine", "ExcludeFromDocsAttribute");
    r.Class<DefaultValueAttribute>("TarvoEngine", "DefaultValueAttribute")
        .Field("DefaultValue", &DefaultValueAttribute::DefaultValue, kFieldPrivate)
        .Method<&DefaultValueAttribute::Ctor>(".ctor")
        .Method<&DefaultValueAttribute::get_Value>("get_Value")
        .Method<&DefaultValueAttribute::Equals>("Equals")
        .Method<&DefaultValueAttribute::GetHashCode>("GetHashCode");
}
