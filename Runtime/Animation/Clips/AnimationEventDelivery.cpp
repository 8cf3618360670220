/*
 * Delivers one animation event by walking the components of the target's GameObject and looking up
 * the event's method by name on each script behaviour found. For each match, the type of the
 * method's single parameter decides which of the event's stored values becomes the argument, and a
 * parameter that fits none of them logs an error instead of making the call. The call runs with
 * immediate destruction switched off, and its result is then offered to the behaviour as a
 * coroutine. The sender pointers live in the event only around each call, so the argument code can
 * read them from there.
 */
#include "Runtime/Animation/Clips/AnimationEventDelivery.h"

#include "Runtime/Animation/Clips/AnimationEvent.h"
#include "Runtime/Animation/Clips/ScriptAnimationEvent.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/TrackedObjectWrappers.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/ScriptMessages.h"

namespace
{
    // A behaviour's own script class, else the class of its native type; a
    // behaviour without a script class has none.
    const ScriptClass* ScriptClassOfObject(Object& object)
    {
        // Script behaviours all share one native type record, so the class has to come from the
        // instance; the native type alone could not tell two scripts apart.
        if (object.GetTypeRecord() == &TypeRecords::MonoBehaviour)
            return static_cast<MonoBehaviour&>(object).GetScriptClass();
        return Scripting::ScriptClassOfNativeType(object.GetTypeRecord());
    }

    ScriptingObjectPtr ScriptObjectOf(Object& object)
    {
        // Makes the same split as the class lookup above, so the object passed is of the class
        // that was checked: a behaviour's own script instance, or the wrapper of another native
        // object.
        if (object.GetTypeRecord() == &TypeRecords::MonoBehaviour)
            return static_cast<MonoBehaviour&>(object).GetInstance();
        return Scripting::GetScriptingWrapper(&object);
    }

    // The object parameter, or null when the object does not exist; false
    // when its class does not fit the parameter's.
    bool AddObjectArgument(ScriptInvocation& invocation, const ScriptClass* parameter, const AnimationEvent& event)
    {
        Object* object = event.objectReferenceParameter;
        if (object == nullptr)
        {
            // A missing object still counts as an argument, so the method is called with null
            // rather than skipped, and no class check is made.
            invocation.AddObject(nullptr);
            return true;
        }
        const ScriptClass* klass = ScriptClassOfObject(*object);
        // The test runs from the object's class up to the parameter's: an object of a script class
        // derived from MonoBehaviour fits a MonoBehaviour parameter, but not the other way round.
        if (klass == nullptr || !Scripting::IsSubclassOf(klass, parameter))
            return false;
        invocation.AddObject(ScriptObjectOf(*object));
        return true;
    }

    // A new script AnimationEvent with the event's object and its sending
    // legacy state as script objects.
    bool AddScriptEventArgument(ScriptInvocation& invocation, const ScriptClass* eventClass, const AnimationEvent& event)
    {
        Object* object = event.objectReferenceParameter;
        AnimationState* state = static_cast<AnimationState*>(const_cast<void*>(event.stateSender));
        // Only a legacy state has a wrapper to hand over. For an event sent by the animator the
        // state is null and so is the sender.
        const ScriptingObjectPtr sender =
            state != nullptr ? Scripting::GetTrackedObjectWrapper(&state->GetScriptHandle(), Scripting::FindEngineClassByName("AnimationState"), state) : nullptr;
        const ScriptingObjectPtr scriptEvent = NewScriptAnimationEvent(eventClass, event, object != nullptr ? ScriptObjectOf(*object) : nullptr, sender);
        if (scriptEvent == nullptr)
            return false;
        invocation.AddObject(scriptEvent);
        return true;
    }

    // The argument the method's parameters take; false when no accepted
    // kind fits.
    bool AddEventArgument(ScriptInvocation& invocation, const ScriptMethodInfo* method, const AnimationEvent& event)
    {
        // A method without parameters is accepted with nothing added to the invocation; two or
        // more are refused before any type is looked at.
        const int32_t parameterCount = Scripting::GetMethodParamCount(method);
        if (parameterCount == 0)
            return true;
        if (parameterCount > 1)
            return false;
        const ScriptClass* parameter = Scripting::GetMethodParamType(method, 0);
        if (parameter == nullptr)
            return false;
        const CorlibScriptClasses& corlib = GetCorlibScriptClasses();
        const ScriptClass* objectClass = GetEngineScriptClasses().Class(kEngineScript_Object);
        // The number, string and event kinds must match the parameter's class exactly, while
        // object parameters match by inheritance. An enum is a class of its own, so it fails the
        // int32 comparison and is caught further down, where it takes the same intParameter.
        if (parameter == corlib.single)
            invocation.AddFloat(event.floatParameter);
        else if (parameter == corlib.int32)
            invocation.AddInt(event.intParameter);
        else if (parameter == corlib.string)
            invocation.AddString(event.data.c_str());
        else if (parameter == Scripting::FindEngineClassByName("AnimationEvent"))
            return AddScriptEventArgument(invocation, parameter, event);
        else if (objectClass != nullptr && Scripting::IsSubclassOf(parameter, objectClass))
            return AddObjectArgument(invocation, parameter, event);
        else if (Scripting::ClassIsEnum(parameter))
            invocation.AddEnum(event.intParameter);
        else
            return false;
        return true;
    }

    // Builds the argument first and leaves on failure before the destruction setting is touched,
    // so the early return has nothing to restore.
    void CallEventMethod(MonoBehaviour& behaviour, ScriptingMethod method, const AnimationEvent& event)
    {
        ScriptInvocation invocation(behaviour.GetInstance(), method.method);
        invocation.contextInstanceID = behaviour.GetInstanceID();
        if (!AddEventArgument(invocation, method.method, event))
        {
            ErrorString(Format("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the parameter "
                               "can only be: string, float, int, enum, Object and AnimationEvent.",
                            event.functionName.c_str(), behaviour.GetScriptClassName().c_str())
                            .c_str(),
                behaviour.GetInstanceID());
            return;
        }
        // A method that destroys objects, or the coroutine's first step,
        // defers their destruction until the call has returned.
        const int32_t previous = SetDisableImmediateDestruction(IsImmediateDestructionDisabled() | kDisableImmediateDestruction);
        const ScriptingObjectPtr result = invocation.Invoke();
        behaviour.TryStartCoroutineFromResult(method, result);
        // Puts the whole earlier setting back instead of clearing one bit, so an event fired from
        // inside another event's method leaves the outer call still deferring.
        SetDisableImmediateDestruction(previous);
    }
}

bool FireAnimationEvent(AnimationEvent& event, Tarvo::Component& target, const void* stateSender, const void* animatorStateInfo,
    const void* animatorClipInfo)
{
    GameObject* gameObject = target.GetGameObject();
    // A component without a GameObject is treated like one on an inactive GameObject: nothing is
    // called and the result is false.
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    // A method may add components: the count is read anew. Nothing is
    // destroyed meanwhile, so the GameObject stays.
    for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        MonoBehaviour* behaviour = Scripting::ScriptBehaviourAt(*gameObject, i);
        if (behaviour == nullptr)
            continue;
        const ScriptingMethod method = behaviour->FindMethod(event.functionName.c_str());
        if (method.IsNull())
            continue;
        // Set again for each behaviour because the lines after the call clear them; the event thus
        // keeps no pointer to the caller's records once a call is over.
        event.stateSender = stateSender;
        event.animatorStateInfo = animatorStateInfo;
        event.animatorClipInfo = animatorClipInfo;
        CallEventMethod(*behaviour, method, event);
        event.stateSender = nullptr;
        event.animatorStateInfo = nullptr;
        event.animatorClipInfo = nullptr;
    }
    // True means the GameObject could be reached, not that a method ran: a name no behaviour has,
    // or a parameter that does not fit, still ends here.
    return true;
}
