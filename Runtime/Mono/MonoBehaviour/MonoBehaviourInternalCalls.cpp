#include "Runtime/Mono/MonoBehaviour/MonoBehaviourInternalCalls.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/Scripting/NativeObjectFromScript.h"

namespace
{
    // A wrapper whose behaviour is gone raises NullReferenceException.
    bool GetUseGUILayout(ScriptObject* self) { return GetNativeObjectFromScript<MonoBehaviour>(ToScriptingObject(self))->GetUseGUILayout(); }
    void SetUseGUILayout(ScriptObject* self, bool use) { GetNativeObjectFromScript<MonoBehaviour>(ToScriptingObject(self))->SetUseGUILayout(use); }
}

void RegisterMonoBehaviourInternalCalls()
{
    RegisterInternalCall("TarvoEngine.MonoBehaviour::get_useGUILayout()", &GetUseGUILayout);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::set_useGUILayout(System.Boolean)", &SetUseGUILayout);
}
