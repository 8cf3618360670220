// The legacy component's internal calls, made through the engine's script
// class as the game's actors make them.
#include <gtest/gtest.h>
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Tests/Support/LogSink.h"

namespace AnimationBindingsTests
{
Ref<TarvoEngine::Animation> ScriptOf(Animation& animation)
{
    return As<TarvoEngine::Animation>(Ref<ScriptObject>::FromObject(ToScriptObject(Scripting::GetScriptingWrapper(&animation))));
}

TEST(AnimationBindings, CrossFadeByNameReachesTheComponentAndAGoneComponentRaises)
{
    TestGameObjects objects;
    GameObject* actor = objects.MakeGameObject("Actor");
    Animation* animation = objects.AddComponent<Animation>(*actor);
    for (const char* name : { "Idle", "Run" })
    {
        AnimationClip* clip = objects.Make<AnimationClip>();
        clip->SetName(name);
        clip->m_Legacy = true;
        animation->m_Animations.push_back(PPtr<AnimationClip>(clip));
    }
    actor->Activate();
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
}
