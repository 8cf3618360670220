/*
 * Resolves an instance ID and checks the found object's class against the field's declared one.
 * The reference templates pass each ID they are about to store through here, array elements one by
 * one, so a refusal nulls one element and leaves its neighbours alone.
 */
#include "Runtime/Scripting/ScriptReferenceTransfer.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/ScriptFieldQualification.h"
#include "Runtime/Scripting/ScriptObjectReferences.h"

namespace ScriptBuiltinTransfer
{
    ScriptingObjectPtr GetCheckedScriptObjectForInstanceID(int32_t instanceID, uint32_t transferFlags, const ScriptFieldDescriptor& field)
    {
        // A script behaviour is its script instance; other objects get their
        // wrapper.
        ScriptingObjectPtr wrapper = GetScriptObjectForInstanceID(instanceID, transferFlags);
        // No object means a silent null; the error below is for an object of the wrong class.
        if (wrapper == nullptr)
            return nullptr;
        const ScriptClass* klass = ToScriptObject(wrapper)->GetClass();
        // A field without a declared class accepts anything. Otherwise a Base field takes a
        // Derived object, but a Derived field refuses a Base one.
        if (field.elementClass == nullptr || klass == field.elementClass || klass->IsSubclassOf(field.elementClass, false))
            return wrapper;
        // Looked up just for the message; if it is not found, the name is printed as empty.
        const Object* object = GetObjectByInstanceID(instanceID, (transferFlags & kTransferThreadedRead) != 0);
        const core::string path = field.field != nullptr ? GetScriptFieldPath(field.field) : core::string(field.name);
        ErrorString(Format("The field %s of class %s cannot hold the object \"%s\" of class %s: it is set to null.", path.c_str(),
                        field.elementClass->name, object != nullptr ? object->GetName() : "", klass->name).c_str(),
            instanceID);
        return nullptr;
    }
}
