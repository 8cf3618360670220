/*
 * Connects the script methods of MonoBehaviour and Coroutine to native functions.
 * RegisterMonoBehaviourInternalCalls binds script names to the small functions above it, which
 * turn the script receiver into a native behaviour, convert the arguments and forward to the
 * method that does the work. Coroutine calls that take an argument mostly go through
 * CoroutineOwner, which also checks the argument and the receiver's type; the rest use the plain
 * Self lookup. A started coroutine travels back as a script object whose first field points at the
 * native record, and the stop and finalizer calls read that field again.
 */
#include "Runtime/Mono/MonoBehaviour/MonoBehaviourInternalCalls.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Objects/Scripting/NativeObjectFromScript.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
    // A wrapper whose behaviour is gone raises NullReferenceException.
    MonoBehaviour* Self(ScriptObject* self) { return GetNativeObjectFromScript<MonoBehaviour>(ToScriptingObject(self)); }

    // The receiver's behaviour once the argument is known not to be null;
    // anything but a script component raises ArgumentException.
    MonoBehaviour* CoroutineOwner(ScriptObject* self, const void* argument, const char* wrongReceiver)
    {
        // Resolved before the argument is tested, so a receiver whose native object is gone is
        // reported ahead of a null argument.
        Object* native = GetNativeObjectFromScript<Object>(ToScriptingObject(self));
        if (argument == nullptr)
            Scripting::RaiseNullException("(null)");
        // An object with instance ID 0 is refused like one of the wrong type. The cast below
        // relies on this check, and on the raise not returning.
        if (native->GetInstanceID() == 0 || !native->IsDerivedFrom(&TypeRecords::MonoBehaviour))
            Scripting::RaiseArgumentException("%s", wrongReceiver);
        return static_cast<MonoBehaviour*>(native);
    }

    const char* const kStartOnlyOnBehaviours = "Coroutines can only be started from a MonoBehaviour";
    const char* const kStopOnlyOnBehaviours = "Coroutines can only be stopped on a MonoBehaviour";

    // The record a script Coroutine object points at (its first field).
    Coroutine* RecordOf(ScriptObject* coroutine)
    {
        // A null script object reads as a null record, which lets callers test one pointer for
        // both cases.
        return coroutine != nullptr ? *ScriptObjectFirstField<Coroutine*>(ToScriptingObject(coroutine)) : nullptr;
    }

    bool GetUseGUILayout(ScriptObject* self) { return Self(self)->GetUseGUILayout(); }
    void SetUseGUILayout(ScriptObject* self, bool use) { Self(self)->SetUseGUILayout(use); }

    ScriptObject* StartCoroutineAuto(ScriptObject* self, ScriptObject* routine)
    {
        MonoBehaviour* behaviour = CoroutineOwner(self, routine, kStartOnlyOnBehaviours);
        // The script receives null when the GameObject is inactive or the routine ended in its
        // first step.
        return ToScriptObject(behaviour->StartCoroutineFromScript(ToScriptingObject(routine)));
    }

    ScriptObject* StartCoroutineByName(ScriptObject* self, ScriptObject* name, ScriptObject* value)
    {
        // A null name raises an exception here, while StopCoroutineByName accepts one.
        MonoBehaviour* behaviour = CoroutineOwner(self, name, kStartOnlyOnBehaviours);
        // Kept in a local so that the UTF-8 text outlives the call that takes its c_str().
        const core::string methodName = Scripting::StringToUTF8(ToScriptingObject(name));
        return ToScriptObject(behaviour->StartCoroutineByName(methodName.c_str(), ToScriptingObject(value)));
    }

    void StopCoroutineByName(ScriptObject* self, ScriptObject* name)
    {
        // A null name reads as "", which names no method.
        const core::string methodName = Scripting::StringToUTF8(ToScriptingObject(name));
        Self(self)->StopCoroutineByName(methodName.c_str());
    }

    void StopCoroutineViaEnumerator(ScriptObject* self, ScriptObject* routine)
    {
        // A null routine raises before StopCoroutineByEnumerator is reached, so that method is not
        // asked to match a null enumerator.
        CoroutineOwner(self, routine, kStopOnlyOnBehaviours)->StopCoroutineByEnumerator(ToScriptingObject(routine));
    }

    void StopCoroutineByObject(ScriptObject* self, ScriptObject* coroutine)
    {
        // The record, not the script object, goes to the null check. A null Coroutine and one
        // whose first field is null therefore raise the same exception, and CleanupCoroutine,
        // which reads its argument unchecked, gets a non-null pointer.
        Coroutine* record = RecordOf(coroutine);
        CoroutineOwner(self, record, kStopOnlyOnBehaviours)->StopCoroutineByObject(record);
    }

    void StopAllCoroutines(ScriptObject* self) { Self(self)->StopAllCoroutines(); }

    // The finalizer of the script Coroutine object.
    void ReleaseCoroutine(ScriptObject* self) { Coroutine::ReleaseFromScript(RecordOf(self)); }

    // Returns by value. In the one-line callers below the temporary lives until the end of the
    // full expression, so its c_str() stays valid during the call.
    core::string NameOf(ScriptObject* name) { return Scripting::StringToUTF8(ToScriptingObject(name)); }

    // A repeat rate of 0.0f is what sets this apart from InvokeRepeating, which passes the
    // script's own rate to the same method.
    void Invoke(ScriptObject* self, ScriptObject* name, float time) { Self(self)->InvokeDelayed(NameOf(name).c_str(), time, 0.0f); }
    void InvokeRepeating(ScriptObject* self, ScriptObject* name, float time, float repeatRate)
    {
        // Looked up first, so a missing behaviour raises before the name is converted.
        MonoBehaviour* behaviour = Self(self);
        behaviour->InvokeDelayed(NameOf(name).c_str(), time, repeatRate);
    }
    void CancelInvoke(ScriptObject* self, ScriptObject* name) { Self(self)->CancelInvoke(NameOf(name).c_str()); }
    void CancelAllInvokes(ScriptObject* self) { Self(self)->CancelAllInvokes(); }
    bool IsInvoking(ScriptObject* self, ScriptObject* name) { return Self(self)->IsInvoking(NameOf(name).c_str()); }
    bool IsInvokingAny(ScriptObject* self) { return Self(self)->IsInvokingAny(); }
}

// The strings are the keys under which the script side finds these functions, so renaming a script
// method means changing its entry here. The native function names are free to differ.
void RegisterMonoBehaviourInternalCalls()
{
    // The two property accessors are registered with their parameter lists, the other entries by
    // class and method name alone.
    RegisterInternalCall("TarvoEngine.MonoBehaviour::get_useGUILayout()", &GetUseGUILayout);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::set_useGUILayout(System.Boolean)", &SetUseGUILayout);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::StartCoroutine_Auto_Internal", &StartCoroutineAuto);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::StartCoroutine", &StartCoroutineByName);
    // The script side has three stop entries, by name, by enumerator and by Coroutine object, and
    // they lead to three different native searches.
    RegisterInternalCall("TarvoEngine.MonoBehaviour::StopCoroutine", &StopCoroutineByName);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto", &StopCoroutineViaEnumerator);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::StopCoroutine_Auto", &StopCoroutineByObject);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::StopAllCoroutines", &StopAllCoroutines);
    // Registered under the Coroutine class rather than MonoBehaviour: its receiver is the wrapper
    // object, so it does not go through Self.
    RegisterInternalCall("TarvoEngine.Coroutine::ReleaseCoroutine", &ReleaseCoroutine);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::Invoke", &Invoke);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::InvokeRepeating", &InvokeRepeating);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::CancelInvoke", &CancelInvoke);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::Internal_CancelInvokeAll", &CancelAllInvokes);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::IsInvoking", &IsInvoking);
    RegisterInternalCall("TarvoEngine.MonoBehaviour::Internal_IsInvokingAll", &IsInvokingAny);
}
