#include "Scripts/Engine/IMGUI/GUITargetAttribute.h"

#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    int32_t GUITargetAttribute::GetGUITargetAttrValue(const Ref<Type>& klass, const Ref<String>& methodName)
    {
        const Ref<MethodInfo> method = klass->GetMethod(methodName, kBindingInstance | kBindingPublic | kBindingNonPublic, Ref<Array<Ref<Type>>>());
        if (method.IsNull())
            return -1;
        const Ref<Array<Ref<ScriptObject>>> attributes = method->GetCustomAttributes(true);
        for (int64_t i = 0; !attributes.IsNull() && i < attributes->GetLength(); ++i)
        {
            const Ref<ScriptObject> attribute = (*attributes)[i];
            if (!attribute.IsNull() && attribute->GetClass() == StaticClass())
                return static_cast<GUITargetAttribute*>(attribute.GetObject())->displayMask;
        }
        return -1;
    }

    void GUITarget::Initialise(ScriptObject* attribute, const ScriptAttributeRecord& record)
    {
        if (!record.arguments.empty() && record.arguments[0].kind == kAttributeArgumentInt)
            static_cast<GUITargetAttribute*>(attribute)->displayMask = static_cast<int32_t>(record.arguments[0].integer);
    }
}

void RegisterGUITargetAttributeScriptClass(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<GUITargetAttribute>("TarvoEngine", "GUITargetAttribute")
        .Field("displayMask", &GUITargetAttribute::displayMask, kFieldPublic)
        .Method<&GUITargetAttribute::Ctor>(".ctor")
        .TARVO_METHOD(GUITargetAttribute, GetGUITargetAttrValue);
}
