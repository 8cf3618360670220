// Engine notification messages reaching a behaviour's script: the message
// registry's default handler pair for script components.
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Modules/Physics2DModule.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// The script collision object of the physics module that made the contact;
// null while that module is absent.
ScriptingObjectPtr CollisionObject(const MessageData& data)
{
    // Type records are compared by address. Whatever is not Collision goes to the 2D module, so
    // callers must pass one of the two collision types, as AddMessageArgument does.
    if (data.type == &TypeRecords::Collision)
        return GetIPhysics() != nullptr ? GetIPhysics()->BuildScriptCollision(data.value.pointerValue) : nullptr;
    return GetIPhysics2D() != nullptr ? GetIPhysics2D()->ConvertCollisionToScript(data.value.pointerValue) : nullptr;
}

// False when a passed-through script object does not fit the method's
// parameter; the mismatch is logged.
bool AddMessageArgument(ScriptInvocation& invocation, const MessageData& data, int32_t instanceID)
{
    // A message without an argument is no failure: true lets the call go ahead with nothing added.
    if (data.type == nullptr)
        return true;
    // The type decides which union member is read, so it must name the member the sender filled:
    // Float with 2.5 adds the float 2.5. A type that no branch names is taken as a native Object
    // pointer and reaches the script as its wrapper.
    if (data.type == &TypeRecords::Int)
        invocation.AddInt(data.value.intValue);
    else if (data.type == &TypeRecords::Float)
        invocation.AddFloat(data.value.floatValue);
    else if (data.type == &TypeRecords::Bool)
        invocation.AddBool(data.value.boolValue);
    else if (data.type == &TypeRecords::Collision || data.type == &TypeRecords::Collision2D)
        invocation.AddObject(CollisionObject(data));
    else if (data.type == &TypeRecords::MonoObject)
    {
        // Script objects travel in their own field of the message, not in the value union.
        ScriptingObjectPtr object = static_cast<ScriptingObjectPtr>(data.scriptObject);
        const ScriptClass* parameter = Scripting::GetMethodParamType(invocation.method, 0);
        // A null object fits any parameter and skips the check. A String sent to a method that
        // takes a MonoBehaviour is logged and refused here, before anything runs.
        if (object != nullptr && parameter != nullptr && !Scripting::IsSubclassOf(Scripting::GetObjectClass(object), parameter))
        {
            ErrorString(Format("%s couldn't be called because the expected parameter %s doesn't match %s.", Scripting::GetMethodName(invocation.method),
                            Scripting::GetClassName(parameter), Scripting::GetClassName(Scripting::GetObjectClass(object)))
                            .c_str(),
                instanceID);
            return false;
        }
        invocation.AddObject(object);
    }
    else
        invocation.AddObject(Scripting::GetScriptingWrapper(static_cast<Object*>(data.value.pointerValue)));
    return true;
}

// Plain function for the registry's handler table. The cast relies on the pair being registered
// for the MonoBehaviour type below.
void HandleNotification(Object* receiver, int32_t messageIndex, const MessageData& data)
{
    static_cast<MonoBehaviour*>(receiver)->HandleNotificationMessage(messageIndex, data);
}

bool CanHandleNotification(Object* receiver, int32_t messageIndex, const MessageData&)
{
    return static_cast<MonoBehaviour*>(receiver)->CanHandleNotificationMessage(messageIndex);
}
}

void MonoBehaviour::HandleNotificationMessage(int32_t messageIndex, const MessageData& data)
{
    // The method slots begin with the fixed ones, so a registry message is found at its index plus
    // their count.
    const ScriptingMethod method = GetMethod(kFixedMessageSlotCount + messageIndex);
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || method.IsNull())
        return;
    // An index without an identifier counts as a message that disabled behaviours receive too.
    const MessageIdentifier* message = GetMessageByIndex(messageIndex);
    if (!GetEnabled() && message != nullptr && message->HasOption(kDontSendToDisabled))
        return;
    ScriptInvocation invocation(instance, method.method);
    invocation.contextInstanceID = GetInstanceID();
    if (!AddMessageArgument(invocation, data, GetInstanceID()))
        return;
    // A method without parameters does not receive the argument.
    invocation.ClampArgumentCount();
    // Both values are taken before the call, because the script may destroy this behaviour;
    // afterwards the members can no longer be read.
    const int32_t instanceID = GetInstanceID();
    const uint64_t destructions = ObjectDestructionCount();
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.InvokeChecked(&exception);
    // A result can start a coroutine on this behaviour, so it is used only when nothing was thrown
    // and the behaviour outlived the call. The alive test must come before any member is touched.
    if (exception == nullptr && IsAliveAfterCall(this, instanceID, destructions))
        TryStartCoroutineFromResult(method, result);
}

// Asks only for a script object and a method. The enabled flag is left out, so this can answer
// true for a message that HandleNotificationMessage then drops for a disabled behaviour.
bool MonoBehaviour::CanHandleNotificationMessage(int32_t messageIndex) const
{
    return GetInstance() != nullptr && HasMethod(kFixedMessageSlotCount + messageIndex);
}

void RegisterMonoBehaviourMessageHandlers()
{
    // Runs from the class initialisation hook, so the pair is in place once that hook has run.
    GetMessageHandler().SetDefaultHandlers(TypeRecords::MonoBehaviour, &HandleNotification, &CanHandleNotification);
}
