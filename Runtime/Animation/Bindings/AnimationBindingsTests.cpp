// The legacy component's internal calls, made through the engine's script
// class as the game's actors make them.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Tests/Support/LogSink.h"

namespace AnimationBindingsTests
{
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
    actor->Activate();
    return animation;
}

TEST(AnimationBindings, CrossFadeByNameReachesTheComponentAndAGoneComponentRaises)
{
    TestGameObjects objects;
    Animation* animation = AnimationWithClips(objects, { "Idle", "Run" });
    Ref<TarvoEngine::Animation> script = ScriptOf(*animation);
    ASSERT_FALSE(script.IsNull());

    // The one-argument form: 0.3 s, the other states of the layer fading.
    animation->GetState(core::string("Idle"))->SetEnabled(true);
    animation->GetState(core::string("Idle"))->SetWeight(1.0f);
    EXPECT_EQ("<none>", RaisedBy([&] { script->CrossFade(String::NewFromUTF8("Run")); }));
    AnimationState& run = *animation->GetState(core::string("Run"));
    EXPECT_TRUE(run.IsEnabled());
    EXPECT_EQ(0.0f, run.GetWeight()) << "fading in, not switched";
    {
        LogCapture capture;
        script->CrossFade(String::NewFromUTF8("Swim"), 0.0f, TarvoEngine::PlayMode::StopAll);
        capture.ExpectMessage("The animation state Swim could not be played because it couldn't be found!\n"
                              "Please attach an animation clip with the name 'Swim' or call this function only for existing animations.",
            kLogTypeError);
    }
    EXPECT_TRUE(run.IsEnabled()) << "an unknown name stops nothing";
    EXPECT_EQ(2, CallInternal<int32_t(Ref<TarvoEngine::Animation>)>("TarvoEngine.Animation::GetStateCount()", script));
    CallInternal<void(Ref<TarvoEngine::Animation>, int32_t)>("TarvoEngine.Animation::set_wrapMode(TarvoEngine.WrapMode)", script, 2);
    EXPECT_EQ(2, animation->m_WrapMode);

    DestroyObjectImmediate(animation);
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
    EXPECT_TRUE(ObjectInstanceEquals(jump, script->get_Item(String::NewFromUTF8("Jump"))));
    EXPECT_TRUE(script->get_Item(String::NewFromUTF8("Swim")).IsNull());
    jump->set_speed(-2.0f);
    jump->set_wrapMode(TarvoEngine::WrapMode::PingPong);
    AnimationState& state = *animation->GetState(core::string("Jump"));
    EXPECT_EQ(-2.0f, state.GetSpeed());
    EXPECT_EQ(kWrapPingPong, state.GetWrapMode());

    // A queued clone joins the list.
    ASSERT_NE(nullptr, animation->QueueCrossFade(state, false, 0, 0.3f));
    ASSERT_EQ(3, script->GetStateCount());
    Ref<TarvoEngine::AnimationState> last = script->GetStateAtIndex(2);
    ASSERT_FALSE(last.IsNull());
    EXPECT_EQ(animation->GetStateAtIndex(2), reinterpret_cast<AnimationState*>(last->m_Ptr));
    for (int32_t index : { -1, 3 })
        EXPECT_EQ("TarvoEngine.TarvoException: Animation State out of bounds!", RaisedBy([&] { script->GetStateAtIndex(index); })) << index;

    animation->ReleaseAnimationStates();
    EXPECT_EQ(0, jump->m_Ptr);
    EXPECT_EQ("System.NullReferenceException: GetRef", RaisedBy([&] { jump->set_speed(1.0f); }));
    EXPECT_EQ("System.NullReferenceException: GetRef", RaisedBy([&] { last->set_wrapMode(TarvoEngine::WrapMode::Loop); }));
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
    Ref<IEnumerator> empty = ScriptOf(*AnimationWithClips(objects, {}))->GetEnumerator();
    EXPECT_FALSE(empty->MoveNext());

    Animation* animation = AnimationWithClips(objects, { "Idle", "Run", "Jump" });
    Ref<TarvoEngine::Animation> script = ScriptOf(*animation);
    ASSERT_FALSE(script.IsNull());
    Ref<IEnumerator> walk = script->GetEnumerator();
    std::vector<const AnimationState*> seen;
    while (walk->MoveNext())
        seen.push_back(reinterpret_cast<const AnimationState*>(As<TarvoEngine::AnimationState>(walk->get_Current())->m_Ptr));
    ASSERT_EQ(3u, seen.size());
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(animation->GetStateAtIndex(i), seen[size_t(i)]) << i;
    walk->Reset();
    EXPECT_TRUE(walk->MoveNext());

    DestroyObjectImmediate(animation);
    EXPECT_EQ("System.NullReferenceException: ", RaisedBy([&] { walk->MoveNext(); }));
}
}
