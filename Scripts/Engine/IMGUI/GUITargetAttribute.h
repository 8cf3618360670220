#pragma once
// "TarvoEngine.GUITargetAttribute": on an OnGUI method, the bit mask of the
// displays it draws on. The dispatcher asks through GetGUITargetAttrValue
// and takes display 0 alone when the answer is -1.
#include <cstdint>
#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Scripts/Engine/EngineObject.h"

class Type;

namespace TarvoEngine
{
    class GUITargetAttribute : public Attribute
    {
        TARVO_CLASS_NAMED(GUITargetAttribute, Attribute, "GUITargetAttribute", "TarvoEngine", kEngineImage)
    public:
        void Ctor(int32_t mask) { displayMask = mask; }

        // The mask on the named instance method of the type (public or not),
        // -1 without the method or the attribute.
        static int32_t GetGUITargetAttrValue(const Ref<Type>& klass, const Ref<String>& methodName);

        int32_t displayMask = 0;
    };

    // The registration tag: .Method<&T::OnGUI>("OnGUI", kMethodPrivate, GUITarget(mask)).
    struct GUITarget : AttributeWith<GUITargetAttribute>
    {
        explicit GUITarget(int32_t mask) : AttributeWith<GUITargetAttribute>(mask) {}
        // The attribute object gets the mask the registration gave.
        static void Initialise(ScriptObject* attribute, const ScriptAttributeRecord& record);
    };
}

class ScriptRegistration;

void RegisterGUITargetAttributeScriptClass(ScriptRegistration& r);
