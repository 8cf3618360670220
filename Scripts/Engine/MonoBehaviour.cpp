/*
 * Forwards MonoBehaviour's script-facing members to native code through internal calls bound by
 * their full names. Each forwarding method keeps its ICall in a function-local static, set up the
 * first time the method runs and shared by all instances, with the behaviour passed as the first
 * argument. The C++ signature and the parameter list in the name are written separately, so a
 * change to one needs the same change in the other.
 */
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Logging/Debug.h"

namespace TarvoEngine
{
    bool MonoBehaviour::get_useGUILayout()
    {
        static ICall<bool(Ref<MonoBehaviour>)> s_Call{ "TarvoEngine.MonoBehaviour::get_useGUILayout()" };
        return s_Call(this);
    }

    void MonoBehaviour::set_useGUILayout(bool value)
    {
        static ICall<void(Ref<MonoBehaviour>, bool)> s_Call{ "TarvoEngine.MonoBehaviour::set_useGUILayout(System.Boolean)" };
        s_Call(this, value);
    }

    // Needs no internal call of its own: the message goes straight to Debug::Log.
    void MonoBehaviour::print(const Ref<ScriptObject>& message) { Debug::Log(message); }
}

namespace TarvoEngine
{
    void MonoBehaviour::Invoke(const Ref<String>& methodName, float time)
    {
        static ICall<void(Ref<MonoBehaviour>, Ref<String>, float)> s_Call{ "TarvoEngine.MonoBehaviour::Invoke(System.String,System.Single)" };
        s_Call(this, methodName, time);
    }

    void MonoBehaviour::InvokeRepeating(const Ref<String>& methodName, float time, float repeatRate)
    {
        static ICall<void(Ref<MonoBehaviour>, Ref<String>, float, float)> s_Call{
            "TarvoEngine.MonoBehaviour::InvokeRepeating(System.String,System.Single,System.Single)" };
        s_Call(this, methodName, time, repeatRate);
    }

    void MonoBehaviour::CancelInvoke()
    {
        // The overload without a name binds to a call with a different name, not to CancelInvoke
        // with an empty parameter list; IsInvoking below does the same.
        static ICall<void(Ref<MonoBehaviour>)> s_Call{ "TarvoEngine.MonoBehaviour::Internal_CancelInvokeAll()" };
        s_Call(this);
    }

    void MonoBehaviour::CancelInvoke(const Ref<String>& methodName)
    {
        static ICall<void(Ref<MonoBehaviour>, Ref<String>)> s_Call{ "TarvoEngine.MonoBehaviour::CancelInvoke(System.String)" };
        s_Call(this, methodName);
    }

    bool MonoBehaviour::IsInvoking()
    {
        static ICall<bool(Ref<MonoBehaviour>)> s_Call{ "TarvoEngine.MonoBehaviour::Internal_IsInvokingAll()" };
        return s_Call(this);
    }

    bool MonoBehaviour::IsInvoking(const Ref<String>& methodName)
    {
        static ICall<bool(Ref<MonoBehaviour>, Ref<String>)> s_Call{ "TarvoEngine.MonoBehaviour::IsInvoking(System.String)" };
        return s_Call(this, methodName);
    }
}
