/*
 * Adds a component to a GameObject from a script type object and returns its script-side wrapper.
 * The type object is resolved to a class, which is added either as a MonoBehaviour carrying that
 * class or as the engine type of the same name. Both ways end in AddComponent, whose refusal text
 * is logged here against the GameObject's ID.
 */
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

using Tarvo::Component;

ScriptingObjectPtr ScriptAddComponent(GameObject& gameObject, ScriptingObjectPtr typeObject)
{
    const int32_t gameObjectID = gameObject.GetInstanceID();
    ScriptingBridge* bridge = GetScriptingBridge();
    const ScriptClass* klass = bridge != nullptr ? bridge->GetClassFromTypeObject(typeObject) : nullptr;
    if (klass == nullptr)
    {
        WarningString("AddComponent asking for invalid type", gameObjectID);
        return nullptr;
    }

    const ScriptClass* monoBehaviour = bridge->GetMonoBehaviourClass();
    if (klass == monoBehaviour)
    {
        ErrorString("AddComponent with MonoBehaviour is not allowed. Create a class that derives from MonoBehaviour and add it instead.");
        return nullptr;
    }
    core::string error;
    Component* component = nullptr;
    if (klass->IsSubclassOf(monoBehaviour))
    {
        MonoScriptInfo script;
        // The MonoScript must exist before AddComponent runs. The lookup only tests for one; the
        // details it fills in are not used here.
        if (!bridge->FindMonoScriptForClass(klass, script))
            bridge->CreateMonoScriptForClass(klass);
        component = AddComponent(gameObject, &TypeRecords::MonoBehaviour, klass, &error);
    }
    else
    {
        // Only the bare class name is looked up; the namespace plays no part.
        const TypeRecord* type = GetTypeRegistry().FindTypeByName(klass->name);
        if (type == nullptr)
        {
            WarningString(Format("AddComponent asking for \"%s\" which is not a Tarvo engine type.", klass->name).c_str());
            return nullptr;
        }
        component = AddComponent(gameObject, type, nullptr, &error);
    }

    if (component != nullptr)
        return bridge->GetScriptingWrapper(*component);
    // A null component can come with no text, as when a behaviour is destroyed while its script is
    // being set; nothing is logged then.
    if (!error.empty())
        LogString(error.c_str(), gameObjectID);
    return nullptr;
}
