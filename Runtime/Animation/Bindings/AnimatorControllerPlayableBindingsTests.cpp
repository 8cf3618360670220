// The controller playable's calls from the script side through to the
// playable: the script defaults, the handle and class checks, the warnings
// of failed parameter calls and the records and arrays that come back.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Animation/Bindings/AnimationBindings.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayableTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Animation/AnimationEvent.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Animation/AnimatorRecords.h"
#include "Scripts/Engine/Director/AnimatorControllerPlayable.h"
#include "Tests/Support/LogSink.h"

namespace AnimatorControllerPlayableBindingsTests
{
using AnimatorControllerPlayableTestSupport::Hash;
using namespace AnimatorControllerPlayableTestSupport::Parameters;
using ScriptControllerPlayable = TarvoEngine::AnimatorControllerPlayable;

namespace
{
// Holds the arguments of the last replaced call and a running count, so a test can tell a call
// that never came from one whose arguments were zero.
struct GotoCall
{
    int32_t state = 0;
    float duration = 0.0f;
    int32_t layer = 0;
    float time = 0.0f;
    int32_t calls = 0;
};
GotoCall s_Goto;

// Stands in for both cross-fade calls. The right-hand side reads s_Goto.calls before the
// assignment replaces the record, so the count carries on while the arguments are overwritten.
void RecordCrossFade(PlayableHandle*, int32_t state, float duration, int32_t layer, float time)
{
    s_Goto = GotoCall{ state, duration, layer, time, s_Goto.calls + 1 };
}

// The play calls carry no duration, so it is recorded as 0, and the layer follows the state
// directly.
void RecordPlay(PlayableHandle*, int32_t state, int32_t layer, float time)
{
    s_Goto = GotoCall{ state, 0.0f, layer, time, s_Goto.calls + 1 };
}

// Counts the call and leaves the list alone; its test only asks whether native code was reached.
void RecordClipInfoFill(ScriptObject*, PlayableHandle*, int32_t, bool, ScriptObject*)
{
    ++s_Goto.calls;
}

// The names by which ScopedInternalCallDouble picks the call to replace, class and namespace
// included.
const char kCrossFade[] = "TarvoEngine.Experimental.Director.AnimatorControllerPlayable::INTERNAL_CALL_CrossFadeInternal";
const char kCrossFadeFixed[] = "TarvoEngine.Experimental.Director.AnimatorControllerPlayable::INTERNAL_CALL_CrossFadeInFixedTimeInternal";
const char kPlay[] = "TarvoEngine.Experimental.Director.AnimatorControllerPlayable::INTERNAL_CALL_PlayInternal";
const char kPlayFixed[] = "TarvoEngine.Experimental.Director.AnimatorControllerPlayable::INTERNAL_CALL_PlayInFixedTimeInternal";
const char kClipInfoFill[] = "TarvoEngine.Experimental.Director.AnimatorControllerPlayable::INTERNAL_CALL_GetAnimatorClipInfoInternal";

class AnimatorControllerPlayableBindingsTest : public AnimatorControllerPlayableTestSupport::AnimatorControllerPlayableTest
{
protected:
    void SetUp() override
    {
        AnimatorControllerPlayableTest::SetUp();
        // The static's initialiser runs once per process, so the bindings are registered once
        // however many tests run. The comma expression supplies the bool it needs.
        static const bool registered = (RegisterAnimationBindings(), true);
        (void)registered;
    }

    // The playable's script object; kept on the test's stack, where the
    // collector sees it.
    Ref<ScriptControllerPlayable> Script()
    {
        // A new script object does not refer to the fixture's playable yet; writing that
        // playable's handle over m_Handle makes the script methods act on it.
        Ref<ScriptControllerPlayable> script = New<ScriptControllerPlayable>();
        *TarvoEngine::ToNative(script->m_Handle) = playable->GetHandle();
        return script;
    }
};
}

// The doubles replace the native calls, so nothing plays here; what counts is what the shorter
// script overloads pass on for the arguments left out.
TEST_F(AnimatorControllerPlayableBindingsTest, TheScriptFormsFillInTheirDefaultLayerAndTime)
{
    const Ref<ScriptControllerPlayable> script = Script();
    ScopedInternalCallDouble<void(PlayableHandle*, int32_t, float, int32_t, float)> crossFade(kCrossFade, &RecordCrossFade);
    ScopedInternalCallDouble<void(PlayableHandle*, int32_t, float, int32_t, float)> crossFadeFixed(kCrossFadeFixed, &RecordCrossFade);
    ScopedInternalCallDouble<void(PlayableHandle*, int32_t, int32_t, float)> play(kPlay, &RecordPlay);
    ScopedInternalCallDouble<void(PlayableHandle*, int32_t, int32_t, float)> playFixed(kPlayFixed, &RecordPlay);
    const Ref<String> run = String::NewFromUTF8("Run");
    // Infinity compares equal to itself, so EXPECT_EQ can check this default exactly.
    const float minusInfinity = -std::numeric_limits<float>::infinity();
    // The fixed-time cross-fade is the odd one out: its default time is 0, while the other three,
    // PlayInFixedTime included, pass minus infinity. Play(7, 1), for example, must arrive as state
    // 7, layer 1 and minus infinity. The lambdas capture by reference, so script and run have to
    // outlive the table.
    const struct
    {
        const char* name;
        std::function<void()> call;
        int32_t state;
        int32_t layer;
        float time;
    } cases[] = {
        { "CrossFadeInFixedTime by name", [&] { script->CrossFadeInFixedTime(run, 0.25f); }, int32_t(Hash("Run")), -1, 0.0f },
        { "CrossFade by name", [&] { script->CrossFade(run, 0.25f); }, int32_t(Hash("Run")), -1, minusInfinity },
        { "Play by hash on a layer", [&] { script->Play(7, 1); }, 7, 1, minusInfinity },
        { "PlayInFixedTime by hash", [&] { script->PlayInFixedTime(7); }, 7, -1, minusInfinity },
    };
    for (const auto& c : cases)
    {
        // Cleared for each row, so a count of 1 means this row's own call and no row can pass on
        // the values of the one before.
        s_Goto = GotoCall();
        c.call();
        EXPECT_EQ(1, s_Goto.calls) << c.name;
        EXPECT_EQ(c.state, s_Goto.state) << c.name;
        EXPECT_EQ(c.layer, s_Goto.layer) << c.name;
        EXPECT_EQ(c.time, s_Goto.time) << c.name;
    }
}

// The script method itself has to reject the null list; a count still at 0 shows that the native
// fill was not entered.
TEST_F(AnimatorControllerPlayableBindingsTest, ANullClipListRaisesBeforeAnyNativeCall)
{
    const Ref<ScriptControllerPlayable> script = Script();
    ScopedInternalCallDouble<void(ScriptObject*, PlayableHandle*, int32_t, bool, ScriptObject*)> fill(kClipInfoFill, &RecordClipInfoFill);
    // The record is shared by the tests of this file, so a count left by an earlier one must go
    // first.
    s_Goto = GotoCall();
    EXPECT_EQ("System.ArgumentNullException: Value cannot be null.\nParameter name: clips",
        RaisedBy([&] { script->GetNextAnimatorClipInfo(0, ScriptControllerPlayable::ClipInfoList()); }));
    EXPECT_EQ(0, s_Goto.calls);
}

TEST_F(AnimatorControllerPlayableBindingsTest, ParametersComeWholeOnEveryCallAndAnIndexOutsideRaises)
{
    const Ref<ScriptControllerPlayable> script = Script();
    playable->SetController(controller);
    // Gives the controller the text for the hash kSpeed, which is the name expected from
    // get_name() below.
    controller->GetFields().m_TOS[kSpeed] = "speed";
    EXPECT_EQ(5, script->get_parameterCount());
    Ref<TarvoEngine::AnimatorControllerParameter> first = script->GetParameter(0);
    ASSERT_FALSE(first == nullptr);
    EXPECT_EQ(std::string("speed"), std::string(ScriptStringToUTF8(first->get_name()).c_str()));
    // The two 3s are unrelated: the first is the parameter's type, the second its default value.
    EXPECT_EQ(3, first->m_Type);
    EXPECT_EQ(3, first->m_DefaultInt);
    // Compares the objects' identity, not their contents.
    EXPECT_FALSE(first.GetObject() == script->GetParameter(0).GetObject()) << "a new array each call";
    // Five parameters make 0 to 4 valid, so -1 and 5 are the nearest indices outside. The rfind
    // from position 0 yields 0 only when the text starts with the exception's name, which leaves
    // the rest of the message free.
    for (const int32_t index : { -1, 5 })
        EXPECT_EQ(0u, RaisedBy([&] { script->GetParameter(index); }).rfind("System.IndexOutOfRangeException", 0)) << index;
}

TEST_F(AnimatorControllerPlayableBindingsTest, FailedParameterCallsWarnByNameOrHashAndAnswerZero)
{
    const Ref<ScriptControllerPlayable> script = Script();
    {
        // This capture has its own scope, so it ends before the second one starts and the two sets
        // of warnings stay apart.
        LogCapture log;
        EXPECT_FALSE(script->IsParameterControlledByCurve(int32_t(kRun)));
        EXPECT_TRUE(log.ExpectMessage("Animator has not been initialized.", kLogTypeWarning));
    }
    playable->SetController(controller);
    LogCapture log;
    // Three ways to fail: "speed" exists but holds an integer, "fly" names no parameter, and 42 is
    // a hash that no parameter has.
    script->SetFloat(String::NewFromUTF8("speed"), 1.0f);
    script->SetTrigger(String::NewFromUTF8("fly"));
    script->SetTrigger(42);
    EXPECT_EQ(0.0f, script->GetFloat(int32_t(kSpeed)));
    EXPECT_TRUE(log.ExpectMessage("Parameter type 'speed' does not match.", kLogTypeWarning));
    EXPECT_TRUE(log.ExpectMessage("Parameter 'fly' does not exist.", kLogTypeWarning));
    EXPECT_TRUE(log.ExpectMessage("Parameter 'Hash 42' does not exist.", kLogTypeWarning));
    // The warning prints the hash as a signed number, hence the cast before to_string: a hash of
    // 2^31 or more shows up negative.
    EXPECT_TRUE(log.ExpectMessage(std::string("Parameter type 'Hash ") + std::to_string(int32_t(kSpeed)) + "' does not match.", kLogTypeWarning));
    // The failed calls leave the parameter usable: through its own type, 6 goes in and comes back.
    script->SetInteger(String::NewFromUTF8("speed"), 6);
    EXPECT_EQ(6, script->GetInteger(String::NewFromUTF8("speed")));
    EXPECT_FALSE(script->IsParameterControlledByCurve(int32_t(kSpeed)));
}

TEST_F(AnimatorControllerPlayableBindingsTest, StatesAndLayersAnswerThroughTheScriptRecords)
{
    const Ref<ScriptControllerPlayable> script = Script();
    playable->SetController(controller);
    // Layer 1 of the test controller is in the looping state "Wave" at speed 1.5.
    const TarvoEngine::AnimatorStateInfo info = script->GetCurrentAnimatorStateInfo(1);
    EXPECT_EQ(int32_t(Hash("Wave")), info.get_nameHash());
    EXPECT_EQ(1.5f, info.get_speed());
    EXPECT_TRUE(info.get_loop());
    EXPECT_EQ(0, script->GetNextAnimatorStateInfo(0).get_nameHash()) << "no transition: all zero";
    EXPECT_FALSE(script->GetAnimatorTransitionInfo(0).get_anyState());
    EXPECT_EQ(2, script->get_layerCount());
    EXPECT_EQ(0.5f, script->GetLayerWeight(1));
    EXPECT_TRUE(script->HasState(0, int32_t(Hash("Run"))));
    // Without clips the answer is an array of length 0, not null.
    EXPECT_EQ(0, script->GetCurrentAnimatorClipInfo(0)->GetLength());
    EXPECT_TRUE(ScriptControllerPlayable::GetAnimatorControllerInternal(script->m_Handle) != nullptr);

    LogCapture log;
    // Play with only a hash passes layer -1. No layer has a state "Swim", so the layer is still -1
    // when it is checked, and this one call logs both warnings.
    script->Play(int32_t(Hash("Swim")));
    EXPECT_TRUE(log.ExpectMessage("Animator.GotoState: State could not be found", kLogTypeWarning));
    EXPECT_TRUE(log.ExpectMessage("Invalid Layer Index '-1'", kLogTypeWarning));
}

TEST_F(AnimatorControllerPlayableBindingsTest, AClipPlayablesHandleRaisesTheClassError)
{
    // Built by hand because Script() would fill in the controller playable's handle. This handle
    // is valid, so it passes the handle check and fails only at the cast to the expected class.
    Ref<ScriptControllerPlayable> other = New<ScriptControllerPlayable>();
    *TarvoEngine::ToNative(other->m_Handle) = Add<AnimationClipPlayable>()->GetHandle();
    // A parameter setter raises here instead of logging a warning, because the class check comes
    // before any parameter work.
    EXPECT_EQ("System.ArgumentException: The playable passed as an argument is not an AnimatorControllerPlayable",
        RaisedBy([&] { other->SetFloat(1, 0.0f); }));
    EXPECT_EQ("System.ArgumentException: The playable passed as an argument is not an AnimatorControllerPlayable",
        RaisedBy([&] { other->get_layerCount(); }));
}
}
