/*
 * Connects script Behaviour and ScriptableObject calls to the engine through small functions
 * registered by name. The Behaviour ones first resolve the wrapper to a live object, so a null or
 * destroyed receiver raises NullReferenceException before any state is read or changed. The
 * ScriptableObject ones pass on to the creation functions in Scripting and only convert the
 * arguments and results.
 */
#include "Runtime/Scripting/Bindings/BehaviourBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/ObjectServices.h"

using namespace Bindings;

namespace
{
    bool GetEnabled(ScriptObject* self) { return NativeOrRaise<Behaviour>(self)->GetEnabled(); }
    void SetEnabled(ScriptObject* self, bool enabled) { NativeOrRaise<Behaviour>(self)->SetEnabled(enabled); }
    // Set exactly while the behaviour is enabled on an active GameObject and
    // in its update manager.
    bool GetIsActiveAndEnabled(ScriptObject* self) { return NativeOrRaise<Behaviour>(self)->IsAddedToManager(); }

    // Works on a script object that already exists and so returns nothing, unlike the two calls
    // below, which hand back the object they get.
    void CreateScriptableObject(ScriptObject* self) { Scripting::CreateScriptableObjectForNew(ToScriptingObject(self)); }
    // The UTF-8 copy is a temporary that lives until the end of the full expression, so the
    // pointer from c_str() is valid during the creation call and no longer.
    ScriptObject* CreateInstance(ScriptObject* className) { return ToScriptObject(Scripting::CreateScriptableObjectFromName(ToUTF8(className).c_str())); }
    ScriptObject* CreateInstanceFromType(ScriptObject* type) { return ToScriptObject(Scripting::CreateScriptableObjectFromType(ToScriptingObject(type), true)); }
}

void RegisterBehaviourBindings()
{
    RegisterInternalCall("TarvoEngine.Behaviour::get_enabled", &GetEnabled);
    RegisterInternalCall("TarvoEngine.Behaviour::set_enabled", &SetEnabled);
    RegisterInternalCall("TarvoEngine.Behaviour::get_isActiveAndEnabled", &GetIsActiveAndEnabled);
}

void RegisterScriptableObjectBindings()
{
    RegisterInternalCall("TarvoEngine.ScriptableObject::Internal_CreateScriptableObject", &CreateScriptableObject);
    RegisterInternalCall("TarvoEngine.ScriptableObject::CreateInstance", &CreateInstance);
    RegisterInternalCall("TarvoEngine.ScriptableObject::CreateInstanceFromType", &CreateInstanceFromType);
}
