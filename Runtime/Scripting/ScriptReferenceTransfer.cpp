#include "Runtime/Scripting/ScriptReferenceTransfer.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/ScriptFieldQualification.h"

namespace ScriptBuiltinTransfer
{
    ScriptingObjectPtr GetCheckedScriptObjectForInstanceID(int32_t instanceID, uint32_t transferFlags, const ScriptFieldDescriptor& field)
    {
        if (instanceID == 0)
            return nullptr;
        Object* object = GetObjectByInstanceID(instanceID, (transferFlags & kTransferThreadedRead) != 0);
        if (object == nullptr)
            return nullptr;
        // A script behaviour is its script instance; other objects get their
        // wrapper.
        ScriptingObjectPtr wrapper = object->IsDerivedFrom(&TypeRecords::MonoBehaviour) ? static_cast<MonoBehaviour*>(object)->GetInstance()
                                                                                         : Scripting::GetScriptingWrapper(object);
        if (wrapper == nullptr)
            return nullptr;
        const ScriptClass* klass = ToScriptObject(wrapper)->GetClass();
        if (field.elementClass == nullptr || klass == field.elementClass || klass->IsSubclassOf(field.elementClass, false))
            return wrapper;
        const core::string path = field.field != nullptr ? GetScriptFieldPath(field.field) : core::string(field.name);
        ErrorString(Format("The field %s of class %s cannot hold the object \"%s\" of class %s: it is set to null.", path.c_str(),
                        field.elementClass->name, object->GetName(), klass->name).c_str(),
            instanceID);
        return nullptr;
    }
}
