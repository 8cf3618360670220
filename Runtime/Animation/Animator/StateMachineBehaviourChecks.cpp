/*
 * Ties the state machine behaviour messages to slots of the script method cache and supplies the
 * signature check for each. Registration hands the cache one of two small callbacks, for state or
 * state machine messages, and both end in CheckMessage, which picks the short or the long
 * parameter list and leaves the comparison to CheckMethodSignature.
 */
#include "Runtime/Animation/Animator/StateMachineBehaviourChecks.h"

#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Runtime/Animation/Module/AnimationScriptClasses.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingThinOperations.h"

namespace
{
// The longer form also takes the controller playable. The base class's own
// empty messages do not count: the look-up stops below it.
ScriptingMethod CheckMessage(ScriptingMethod method, const ScriptClass* klass, const Object* requester, bool stateMessage)
{
    const AnimationScriptClasses& classes = GetAnimationScriptClasses();
    if (method.method != nullptr && method.method->declaringClass == classes.stateMachineBehaviour)
        return ScriptingMethod();
    const ScriptClass* intClass = GetCorlibScriptClasses().int32;
    // Each list is the long form, and the short form is the same list without its last entry, so
    // the count alone chooses between them.
    const ScriptClass* stateParameters[] = { classes.animator, classes.animatorStateInfo, intClass, classes.animatorControllerPlayable };
    const ScriptClass* machineParameters[] = { classes.animator, intClass, classes.animatorControllerPlayable };
    const int32_t shortCount = stateMessage ? 3 : 2;
    // A state method with four parameters is compared with all four types; one with two or five is
    // held against the three of the short form.
    const int32_t count = Scripting::GetMethodParamCount(method.method) == shortCount + 1 ? shortCount + 1 : shortCount;
    return CheckMethodSignature(method, klass, stateMessage ? stateParameters : machineParameters, count, requester);
}

ScriptingMethod CheckStateMessage(ScriptingMethod method, const ScriptClass* klass, const Object* requester)
{
    return CheckMessage(method, klass, requester, true);
}

ScriptingMethod CheckStateMachineMessage(ScriptingMethod method, const ScriptClass* klass, const Object* requester)
{
    return CheckMessage(method, klass, requester, false);
}
}

void RegisterStateMachineBehaviourChecks()
{
    // The order is a contract with the sender, which turns message bit n into slot
    // kFirstAnimatorSlot + n. The exit bit, 2, is bit 1 and so needs "OnStateExit" second;
    // reordering the names would call the wrong methods.
    const char* const stateMessages[] = { "OnStateEnter", "OnStateExit", "OnStateUpdate", "OnStateMove", "OnStateIK" };
    int32_t slot = kFirstAnimatorSlot;
    for (const char* name : stateMessages)
        MonoScriptCache::RegisterMethodSignatureCheck(slot++, &CheckStateMessage, name);
    MonoScriptCache::RegisterMethodSignatureCheck(slot++, &CheckStateMachineMessage, "OnStateMachineEnter");
    MonoScriptCache::RegisterMethodSignatureCheck(slot, &CheckStateMachineMessage, "OnStateMachineExit");
}
