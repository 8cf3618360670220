// The legacy component's internal calls, made through the engine's script
// class as the game's actors make them.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Animation/Animator/AnimatorParameters.h"
#include "Runtime/Animation/Bindings/AnimationBindings.h"
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Scripting/Bindings/AnimatorHashBindings.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Tests/Support/LogSink.h"

namespace AnimationBindingsTests
{
// Gives the typed script reference that stands for a native component, so that the tests call the
// same methods a script would. The reference can outlive the component, which the tests for a
// destroyed component depend on.
Ref<TarvoEngine::Animation> ScriptOf(Animation& animation)
{
    return As<TarvoEngine::Animation>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(&animation))));
}

// A component on an active object with a legacy clip of each name.
Animation* AnimationWithClips(TestGameObjects& objects, std::initializer_list<const char*> names)
{
    GameObject* actor = objects.MakeGameObject("Actor");
    Animation* animation = objects.AddComponent<Animation>(*actor);
    for (const char* name : names)
    {
        AnimationClip* clip = objects.Make<AnimationClip>();
        clip->SetName(name);
        clip->m_Legacy = true;
        animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
    }
    // Activation comes last, so the whole clip list is in place when the object becomes active. An
    // empty list of names gives a component without states.
    actor->Activate();
    return animation;
}

// Takes one component through a fade to a known state, a fade to an unknown one and a call after
// its destruction, checking the native side after each script call.
TEST(AnimationBindings, CrossFadeByNameReachesTheComponentAndAGoneComponentRaises)
{
    TestGameObjects objects;
    Animation* animation = AnimationWithClips(objects, { "Idle", "Run" });
    Ref<TarvoEngine::Animation> script = ScriptOf(*animation);
    ASSERT_FALSE(script.IsNull());

    // The one-argument form: 0.3 s, the other states of the layer fading.
    animation->GetState(core::string("Idle"))->SetEnabled(true);
    // Idle is enabled at full weight so that Run has a playing state to fade against.
    animation->GetState(core::string("Idle"))->SetWeight(1.0f);
    EXPECT_EQ("<none>", RaisedBy([&] { script->CrossFade(String::NewFromUTF8("Run")); }));
    AnimationState& run = *animation->GetState(core::string("Run"));
    EXPECT_TRUE(run.IsEnabled());
    // No update has run since the call, so the weight still stands at the start of the fade.
    EXPECT_EQ(0.0f, run.GetWeight()) << "fading in, not switched";
    {
        // The capture has to be open before the call that logs. Zero fade length with StopAll is
        // the form that would stop Run at once if the name were found, so Run still being enabled
        // afterwards shows that the lookup fails before anything is stopped.
        LogCapture capture;
        script->CrossFade(String::NewFromUTF8("Swim"), 0.0f, TarvoEngine::PlayMode::StopAll);
        capture.ExpectMessage("The animation state Swim could not be played because it couldn't be found!\n"
                              "Please attach an animation clip with the name 'Swim' or call this function only for existing animations.",
            kLogTypeError);
    }
    EXPECT_TRUE(run.IsEnabled()) << "an unknown name stops nothing";
    // Two clips make two states, and the failed fade to Swim has added none. The name here carries
    // a parameter list although the registered name has none.
    EXPECT_EQ(2, CallInternal<int32_t(Ref<TarvoEngine::Animation>)>("TarvoEngine.Animation::GetStateCount()", script));
    // The mode goes in as a bare number and is read from the component's own field, which shows
    // that it passes through unchanged.
    CallInternal<void(Ref<TarvoEngine::Animation>, int32_t)>("TarvoEngine.Animation::set_wrapMode(TarvoEngine.WrapMode)", script, 2);
    EXPECT_EQ(2, animation->m_WrapMode);

    // The script reference stays valid while its native component goes away. From here on neither
    // animation nor run may be used.
    DestroyObjectImmediate(animation);
    // The message after the colon is empty for a missing component, whereas a missing state says
    // "GetRef".
    EXPECT_EQ("System.NullReferenceException: ", RaisedBy([&] { script->CrossFade(String::NewFromUTF8("Run")); }));
}

// States reach scripts through one wrapper each, which raises once its state
// is gone; indices are checked against the list, queued clones included.
TEST(AnimationBindings, StatesHaveOneWrapperEachCheckedIndicesAndRaiseOnceGone)
{
    TestGameObjects objects;
    Animation* animation = AnimationWithClips(objects, { "Idle", "Jump" });
    Ref<TarvoEngine::Animation> script = ScriptOf(*animation);
    ASSERT_FALSE(script.IsNull());

    Ref<TarvoEngine::AnimationState> jump = script->get_Item(String::NewFromUTF8("Jump"));
    ASSERT_FALSE(jump.IsNull());
    // This compares identity, not contents: both lookups must return the very same wrapper object.
    EXPECT_TRUE(ObjectInstanceEquals(jump, script->get_Item(String::NewFromUTF8("Jump"))));
    // An unknown name gives null and raises nothing.
    EXPECT_TRUE(script->get_Item(String::NewFromUTF8("Swim")).IsNull());
    // Both values are set through the wrapper and read back below from the native state, which
    // shows that the wrapper leads to the state of that name.
    jump->set_speed(-2.0f);
    jump->set_wrapMode(TarvoEngine::WrapMode::PingPong);
    AnimationState& state = *animation->GetState(core::string("Jump"));
    EXPECT_EQ(-2.0f, state.GetSpeed());
    EXPECT_EQ(kWrapPingPong, state.GetWrapMode());

    // A queued clone joins the list.
    ASSERT_NE(nullptr, animation->QueueCrossFade(state, false, 0, 0.3f));
    // Two clip states and the queued clone make three, so the clone is at index 2.
    ASSERT_EQ(3, script->GetStateCount());
    Ref<TarvoEngine::AnimationState> last = script->GetStateAtIndex(2);
    ASSERT_FALSE(last.IsNull());
    // The wrapper's stored pointer is compared with the native list entry, so a wrapper for the
    // wrong state would be noticed.
    EXPECT_EQ(animation->GetStateAtIndex(2), reinterpret_cast<AnimationState*>(last->m_Ptr));
    // These are the nearest invalid indices on either side of the valid range 0 to 2.
    for (int32_t index : { -1, 3 })
        EXPECT_EQ("TarvoEngine.TarvoException: Animation State out of bounds!", RaisedBy([&] { script->GetStateAtIndex(index); })) << index;

    // Releasing the states sets the pointer in wrappers that scripts still hold to 0, so later
    // calls raise instead of reaching freed memory. The native reference named state must not be
    // used after this.
    animation->ReleaseAnimationStates();
    EXPECT_EQ(0, jump->m_Ptr);
    EXPECT_EQ("System.NullReferenceException: GetRef", RaisedBy([&] { jump->set_speed(1.0f); }));
    // The clone's wrapper is tried as well as that of a clip's state, since both kinds have to be
    // cut off from their states.
    EXPECT_EQ("System.NullReferenceException: GetRef", RaisedBy([&] { last->set_wrapMode(TarvoEngine::WrapMode::Loop); }));
    // A reference that was never assigned is handed straight to the internal call, which shows
    // that StateOrRaise treats a null wrapper like one whose state is gone.
    Ref<TarvoEngine::AnimationState> none;
    EXPECT_EQ("System.NullReferenceException: GetRef", RaisedBy([&] {
        CallInternal<void(Ref<TarvoEngine::AnimationState>, float)>("TarvoEngine.AnimationState::set_speed(System.Single)", none, 1.0f);
    }));
}

// The enumerator asks for the count before every step, so it walks the
// states as they are then; without a component it raises.
TEST(AnimationBindings, TheEnumeratorWalksTheStatesInOrderAskingTheCountEachStep)
{
    TestGameObjects objects;
    // Without clips the count is 0, so the first step already reports the end.
    Ref<IEnumerator> empty = ScriptOf(*AnimationWithClips(objects, {}))->GetEnumerator();
    EXPECT_FALSE(empty->MoveNext());

    Animation* animation = AnimationWithClips(objects, { "Idle", "Run", "Jump" });
    Ref<TarvoEngine::Animation> script = ScriptOf(*animation);
    ASSERT_FALSE(script.IsNull());
    Ref<IEnumerator> walk = script->GetEnumerator();
    // The native pointers are gathered during the walk and compared afterwards, which checks the
    // order of the states as well as their number.
    std::vector<const AnimationState*> seen;
    while (walk->MoveNext())
        seen.push_back(reinterpret_cast<const AnimationState*>(As<TarvoEngine::AnimationState>(walk->get_Current())->m_Ptr));
    // A wrong size has to end the test here, because the loop below reads seen at 0, 1 and 2.
    ASSERT_EQ(3u, seen.size());
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(animation->GetStateAtIndex(i), seen[size_t(i)]) << i;
    // The walk has run to its end, so a successful step after Reset shows that it starts again
    // from before the first state.
    walk->Reset();
    EXPECT_TRUE(walk->MoveNext());

    // The enumerator is already in use when its component goes. Its next step asks for the count,
    // and that call raises with the component's empty message.
    DestroyObjectImmediate(animation);
    EXPECT_EQ("System.NullReferenceException: ", RaisedBy([&] { walk->MoveNext(); }));
}

// The module's 59 calls and the Animator's eight are registered under the
// names the script side resolves (registering again is harmless: the
// start-up may already have done it).
TEST(AnimationBindings, EveryCallIsRegisteredUnderItsScriptName)
{
// Adjacent string literals join at compile time, so kController "StringToHash" becomes the full
// class name, two colons and the method. The macro is undefined again once the lists are done.
#define kController "TarvoEngine.Experimental.Director.AnimatorControllerPlayable::"
    // The list follows the order of registration: 11 calls of the clip and offset playables, 7 of
    // the legacy component and its states, then 41 of the controller playable.
    const char* const module[] = {
        "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetAnimationClip",
        "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetSpeed",
        "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_SetSpeed",
        "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetApplyFootIK",
        "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_SetApplyFootIK",
        "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetRemoveStartOffset",
        "TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_SetRemoveStartOffset",
        "TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_GetPosition",
        "TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_SetPosition",
        "TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_GetRotation",
        "TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_SetRotation",
        "TarvoEngine.Animation::set_wrapMode",
        "TarvoEngine.Animation::CrossFade",
        "TarvoEngine.Animation::GetState",
        "TarvoEngine.Animation::GetStateAtIndex",
        "TarvoEngine.Animation::GetStateCount",
        "TarvoEngine.AnimationState::set_wrapMode",
        "TarvoEngine.AnimationState::set_speed",
        kController "INTERNAL_CALL_GetAnimatorControllerInternal",
        kController "INTERNAL_CALL_GetLayerCountInternal",
        kController "INTERNAL_CALL_GetLayerNameInternal",
        kController "INTERNAL_CALL_GetLayerIndexInternal",
        kController "INTERNAL_CALL_GetLayerWeightInternal",
        kController "INTERNAL_CALL_SetLayerWeightInternal",
        kController "INTERNAL_CALL_GetCurrentAnimatorStateInfoInternal",
        kController "INTERNAL_CALL_GetNextAnimatorStateInfoInternal",
        kController "INTERNAL_CALL_GetAnimatorTransitionInfoInternal",
        kController "INTERNAL_CALL_GetCurrentAnimatorClipInfoInternal",
        kController "INTERNAL_CALL_GetAnimatorClipInfoInternal",
        kController "INTERNAL_CALL_GetAnimatorClipInfoCountInternal",
        kController "INTERNAL_CALL_GetNextAnimatorClipInfoInternal",
        kController "INTERNAL_CALL_ResolveHashInternal",
        kController "INTERNAL_CALL_IsInTransitionInternal",
        kController "INTERNAL_CALL_GetParameterCountInternal",
        kController "INTERNAL_CALL_GetParametersArrayInternal",
        kController "StringToHash",
        kController "INTERNAL_CALL_CrossFadeInFixedTimeInternal",
        kController "INTERNAL_CALL_CrossFadeInternal",
        kController "INTERNAL_CALL_PlayInFixedTimeInternal",
        kController "INTERNAL_CALL_PlayInternal",
        kController "INTERNAL_CALL_HasStateInternal",
        kController "INTERNAL_CALL_SetFloatString",
        kController "INTERNAL_CALL_SetFloatID",
        kController "INTERNAL_CALL_GetFloatString",
        kController "INTERNAL_CALL_GetFloatID",
        kController "INTERNAL_CALL_SetBoolString",
        kController "INTERNAL_CALL_SetBoolID",
        kController "INTERNAL_CALL_GetBoolString",
        kController "INTERNAL_CALL_GetBoolID",
        kController "INTERNAL_CALL_SetIntegerString",
        kController "INTERNAL_CALL_SetIntegerID",
        kController "INTERNAL_CALL_GetIntegerString",
        kController "INTERNAL_CALL_GetIntegerID",
        kController "INTERNAL_CALL_SetTriggerString",
        kController "INTERNAL_CALL_SetTriggerID",
        kController "INTERNAL_CALL_ResetTriggerString",
        kController "INTERNAL_CALL_ResetTriggerID",
        kController "INTERNAL_CALL_IsParameterControlledByCurveString",
        kController "INTERNAL_CALL_IsParameterControlledByCurveID",
    };
    // These belong to the Animator and are registered by the two Animator functions called below,
    // not by RegisterAnimationBindings.
    const char* const animator[] = {
        "TarvoEngine.Animator::get_hasBoundPlayables",
        "TarvoEngine.Animator::StringToHash",
        "TarvoEngine.Animator::SetFloatString",
        "TarvoEngine.Animator::SetBoolString",
        "TarvoEngine.Animator::SetBoolID",
        "TarvoEngine.Animator::SetTriggerString",
        "TarvoEngine.Animator::SetTriggerID",
        "TarvoEngine.Animator::ResetTriggerString",
    };
#undef kController
    // Adding or dropping a name in the list stops the build until the number is changed too, so
    // the list cannot shrink unnoticed. The 59 is 11 + 7 + 41.
    static_assert(sizeof(module) / sizeof(module[0]) == 59);
    // All three registrations must run before the checks, as the test cannot count on start-up
    // having made them.
    RegisterAnimationBindings();
    RegisterAnimatorBindings();
    RegisterAnimatorHashBindings();
    // A missing name does not end the loop, and each failure prints its name, so one run reports
    // every missing call.
    for (const char* name : module)
        EXPECT_TRUE(InternalCalls::IsRegistered(name)) << name;
    for (const char* name : animator)
        EXPECT_TRUE(InternalCalls::IsRegistered(name)) << name;
}
}
