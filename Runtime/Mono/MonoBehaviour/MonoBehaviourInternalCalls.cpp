#include "Runtime/Mono/MonoBehaviour/MonoBehaviourInternalCalls.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Objects/Scripting/NativeObjectFromScript.h"

namespace
{
    // A wrapper whose behaviour is gone raises NullReferenceException.
    bool GetUseGUILayout(ScriptObject* self) { return GetNativeObjectFromScript<MonoBehaviour>(ToScriptingObject(self))->GetUseGUILayout(); }
    void SetUseGUILayout(ScriptObject* self, bool use) { GetNativeObjectFromScript<MonoBehaviour>(ToScriptingObject(self))->SetUseGUILayout(use); }

    MonoBehaviour* Self(ScriptObject* self) { return GetNativeObjectFromScript<MonoBehaviour>(ToScriptingObject(self)); }
    core::string NameOf(ScriptObject* name) { return Scripting::StringToUTF8(ToScriptingObject(name)); }

    void Invoke(ScriptObject* self, ScriptObject* name, float time) { Self(self)->InvokeDelayed(NameOf(name).c_str(), time, 0.0f); }
    void InvokeRepeating(ScriptObject* self, ScriptObject* name, float time, float repeatRate)
    {
        MonoBehaviour* behaviour = Self(self);
        behaviour->InvokeDelayed(NameOf(name).c_str(), time, repeatRate);
    }
    void CancelInvoke(ScriptObject* self, ScriptObject* name) { Self(self)->CancelInvoke(NameOf(name).c_str()); }
    void CancelAllInvokes(ScriptObject* self) { Self(self)->CancelAllInvokes(); }
    bool IsInvoking(ScriptObject* self, ScriptObject* name) { return Self(self)->IsInvoking(NameOf(name).c_str()); }
    bool IsInvokingAny(ScriptObject* self) { return Self(self)->IsInvokingAny(); }
}

void RegisterMonoBehaviourInternalCalls()
{
    RegisterInternalCall("TarvoEngine.MonoBehaviour::get_useGUILayout()", &GetUseGUILayout);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::set_useGUILayout(System.Boolean)", &SetUseGUILayout);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::Invoke", &Invoke);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::InvokeRepeating", &InvokeRepeating);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::CancelInvoke", &CancelInvoke);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::Internal_CancelInvokeAll", &CancelAllInvokes);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::IsInvoking", &IsInvoking);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::Internal_IsInvokingAll", &IsInvokingAny);
}
