/*
 * Turns a member's name into its current value. A property goes from lookup to a getter call,
 * while a field goes from lookup to an address that BoxScriptValue reads. Both readers need a
 * non-null object, since they start from its class, and leave the output untouched when they
 * return false.
 */
#include "Scripts/Engine/Helpers/ScriptMemberValues.h"

#include <cstring>
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace TarvoEngine
{
    Ref<ScriptObject> BoxScriptValue(const ScriptClass* type, const void* address)
    {
        if (!type->IsValueType())
            return Ref<ScriptObject>::FromObject(*static_cast<ScriptObject* const*>(address));
        // Allocation never collects, so references in the value stay valid until copied.
        Ref<ScriptObject> box = Ref<ScriptObject>::FromObject(NewObjectWithoutConstructor(type));
        // instanceSize counts the 16-byte object header, which raw field storage lacks, so only
        // the rest is copied, to just behind the box's header: an instanceSize of 20 copies 4
        // bytes.
        memcpy(reinterpret_cast<char*>(box.GetObject()) + 16, address, static_cast<size_t>(type->instanceSize - 16));
        return box;
    }

    bool TryReadScriptProperty(const Ref<ScriptObject>& object, const char* name, Ref<ScriptObject>& value)
    {
        const core::string getter = core::string("get_") + name;
        const ScriptMethodInfo* method = ScriptLookup::FindMethod(object->GetClass(), getter.c_str(), 0);
        if (method == nullptr)
            return false;
        value = MethodInfo::Of(method)->Invoke(method->IsStatic() ? Ref<ScriptObject>() : object, Ref<Array<Ref<ScriptObject>>>());
        return true;
    }

    bool TryReadScriptField(const Ref<ScriptObject>& object, const char* name, Ref<ScriptObject>& value)
    {
        // The walk starts at the most derived class, so a derived field hides a base field of the
        // same name.
        for (const ScriptClass* klass = object->GetClass(); klass != nullptr; klass = klass->parent)
        {
            const ScriptFieldInfo* field = ScriptLookup::FindField(klass, name);
            if (field == nullptr)
                continue;
            const void* address = (field->attributes & kFieldStatic) != 0 ? field->staticAddress
                                                                         : reinterpret_cast<const char*>(object.GetObject()) + field->offset;
            value = BoxScriptValue(field->type, address);
            return true;
        }
        return false;
    }
}
