// The state machine behaviour's messages: seven names, each with its short
// parameter list and the long one that adds the controller's playable, so
// that an animator's signature check finds the base's empty bodies.
#include <gtest/gtest.h>
#include "Platform/ScriptRuntime/CoreClasses.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Scripts/Engine/Animation/Animator.h"

namespace
{
const ScriptClass* Machine() { return TarvoEngine::StateMachineBehaviour::StaticClass(); }

TEST(StateMachineBehaviour, EveryMessageHasItsShortAndLongForm)
{
    const ScriptClass* animator = TarvoEngine::Animator::StaticClass();
    const ScriptClass* info = TarvoEngine::AnimatorStateInfo::StaticClass();
    const ScriptClass* layer = ScriptTypeTraits<int32_t>::Class();
    const ScriptClass* playable = TarvoEngine::AnimatorControllerPlayable::StaticClass();
    const ScriptClass* stateForm[] = { animator, info, layer, playable };
    const ScriptClass* machineForm[] = { animator, layer, playable };
    for (const char* name : { "OnStateEnter", "OnStateUpdate", "OnStateExit", "OnStateMove", "OnStateIK" })
        for (int32_t count : { 3, 4 })
            EXPECT_NE(nullptr, ScriptLookup::FindMethodWithParameters(Machine(), name, stateForm, count)) << name << count;
    for (const char* name : { "OnStateMachineEnter", "OnStateMachineExit" })
        for (int32_t count : { 2, 3 })
            EXPECT_NE(nullptr, ScriptLookup::FindMethodWithParameters(Machine(), name, machineForm, count)) << name << count;
    // A state message does not take the state machine form.
    EXPECT_EQ(nullptr, ScriptLookup::FindMethodWithParameters(Machine(), "OnStateEnter", machineForm, 2));
}
}
