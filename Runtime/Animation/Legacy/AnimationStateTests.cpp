// Legacy animation states: time wrapping, the end of a state that does not
// repeat, fades, the events an advance fires and what handlers may do to
// the state, and the layer blend weights and list order.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/Animation/Legacy/AnimationStateBlending.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Scripts/Engine/EngineObject.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace LegacyStateTests
{
constexpr const char* kImage = "LegacyStateTests.dll";

// The log of handler calls in the order they ran. It outlives a single test, so SetUp clears it.
std::vector<std::string>& Fired()
{
    static std::vector<std::string> s_Fired;
    return s_Fired;
}

// The state the handlers act on, and the speed "Pause" and "Turn" set.
AnimationState*& Current()
{
    static AnimationState* s_State = nullptr;
    return s_State;
}

// The script side of the events: an event's functionName picks the method and its data arrives as
// the name. A method logs the name before it touches the state, so the log shows the call even
// when the handler then stops or turns the advance.
class StateEvents : public TarvoEngine::MonoBehaviour
{
    TARVO_CLASS_NAMED(StateEvents, TarvoEngine::MonoBehaviour, "StateEvents", "Tests", kImage)
public:
    void Mark(Ref<String> name) { Fired().push_back(name->ToUTF8().c_str()); }
    void Pause(Ref<String> name)
    {
        Fired().push_back(name->ToUTF8().c_str());
        // This runs in the middle of the state's own UpdateAnimation, which is the situation the
        // pause and reversal tests are after.
        Current()->SetSpeed(0.0f);
    }
    void Turn(Ref<String> name)
    {
        Fired().push_back(name->ToUTF8().c_str());
        Current()->SetSpeed(-Current()->GetSpeed());
    }
};

void EnsureRegistered()
{
    // The static initializer registers the class once per process, while the error count is
    // checked again for each test that calls this.
    static const int32_t s_Errors = [] {
        ScriptRegistration r(kImage);
        r.Class<StateEvents>("Tests", "StateEvents")
            .Method<&StateEvents::Mark>("Mark")
            .Method<&StateEvents::Pause>("Pause")
            .Method<&StateEvents::Turn>("Turn");
        return r.GetErrorCount();
    }();
    EXPECT_EQ(0, s_Errors);
}

class LegacyStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureEngineScriptRegistry();
        EnsureRegistered();
        Fired().clear();
        m_Clip = ProduceForTest<AnimationClip>();
        m_Clip->m_Legacy = true;
        // A float curve over [0, 1] gives the range.
        FloatCurve curve;
        // The event times and end times in the tests below are all measured against this length of
        // 1.
        const Keyframe keys[] = { Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f) };
        curve.curve.Assign(keys, keys + 2);
        curve.attribute = "m_Value";
        m_Clip->m_FloatCurves.push_back(curve);
        GameObject* gameObject = m_Objects.MakeGameObject("Holder");
        TestGameObjects::BuildHierarchy(*gameObject);
        core::string error;
        // The component that receives the events; UpdateAnimation fires them at its GameObject, so
        // the script has to sit there and be active.
        m_Target = AddComponent(*gameObject, &TypeRecords::MonoBehaviour, StateEvents::StaticClass(), &error);
        m_Objects.Keep(m_Target);
        gameObject->Activate();
    }
    void TearDown() override
    {
        // The states are locals of the test body and are already destroyed here, so the pointer
        // would dangle. For the same reason no state still refers to the clip when it is
        // destroyed.
        Current() = nullptr;
        DestroySingleObject(m_Clip);
    }

    // Events named by their time, handled by method.
    void AddEvent(float time, const char* name, const char* method = "Mark")
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = method;
        event.data = name;
        m_Clip->m_Events.push_back(event);
    }

    // An enabled state of the clip from time 0.
    void Start(AnimationState& state, int32_t wrapMode)
    {
        // The last argument is the time the first advance measures from. With 0 the time passed to
        // the first update is also the distance played at speed 1.
        state.Init("State", m_Clip, wrapMode, false, 0.0);
        // The flag is set directly, because SetEnabled would restart the measurement from the
        // current time and break the fixed times the tests use.
        state.SetFlag(AnimationState::kStateEnabled, true);
        state.SetWeight(1.0f);
        // The state started last is the one Pause and Turn act on.
        Current() = &state;
    }

    AnimationClip* m_Clip = nullptr;
    Tarvo::Component* m_Target = nullptr;
    TestGameObjects m_Objects;
};

typedef std::vector<std::string> Names;

// A loop excludes its stop, so 3 maps to 1, while once and ping-pong keep 3. Below the start a
// loop counts back from the stop: 0.5 lies 0.5 before the start and gives 2.5. In ping-pong 5.5 is
// 4.5 past the start; a full period is 4, so 0.5 remains and gives 1.5.
TEST(LegacyWrapTime, EachModeMapsTimesOutsideTheRange)
{
    struct Case
    {
        int32_t mode;
        float time;
        float wrapped;
    };
    // Range [1, 3]: length 2.
    const Case cases[] = {
        { kWrapLoop, 3.0f, 1.0f },
        { kWrapLoop, 4.5f, 2.5f },
        { kWrapLoop, 0.5f, 2.5f },
        { kWrapOnce, 3.0f, 3.0f },
        { kWrapOnce, 0.0f, 1.0f },
        { kWrapHoldEnd, 9.0f, 3.0f },
        { kWrapPingPong, 4.0f, 2.0f },
        { kWrapPingPong, 3.0f, 3.0f },
        { kWrapPingPong, 5.5f, 1.5f },
        { kWrapDefault, 7.0f, 7.0f },
        { 3, -2.0f, -2.0f },
        { kWrapLoop, 2.0f, 2.0f },
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.wrapped, WrapTime(1.0f, 3.0f, c.mode, c.time)) << c.mode << " at " << c.time;
    // A clip without length stays at its start when it repeats.
    EXPECT_EQ(2.0f, WrapTime(2.0f, 2.0f, kWrapLoop, 5.0f));
    // A remainder by the zero length would be NaN, which compares unequal to 2.
    EXPECT_EQ(2.0f, WrapTime(2.0f, 2.0f, kWrapPingPong, 5.0f));
}

TEST_F(LegacyStateTest, AStateThatDoesNotRepeatStopsAtItsEndOrFadesOutBeforeIt)
{
    AnimationState plain;
    Start(plain, kWrapDefault);
    EXPECT_EQ(1.0f, plain.GetEndTime());
    // At 0.9 the state is still inside its range; at 1.05 it has passed the end time of 1.
    EXPECT_FALSE(plain.UpdateAnimation(*m_Target, 0.9));
    EXPECT_TRUE(plain.IsEnabled());
    EXPECT_TRUE(plain.UpdateAnimation(*m_Target, 1.05));
    EXPECT_FALSE(plain.IsEnabled());
    // The end of the clip brings the weight to 0 through a fade. Stopping alone leaves the weight
    // as it is, as the level state in the fade test shows.
    EXPECT_EQ(0.0f, plain.GetWeight());

    // With a fade length of 0.3 the weight starts to fall at 0.7.
    AnimationState faded;
    Start(faded, kWrapOnce);
    faded.SetFadeLength(0.3f);
    EXPECT_FALSE(faded.UpdateAnimation(*m_Target, 0.69));
    EXPECT_EQ(1.0f, faded.GetWeight());
    // The fade steps over the 0.05 past 0.7, then over the update's 0.06.
    EXPECT_FALSE(faded.UpdateAnimation(*m_Target, 0.75));
    // 0.05 + 0.06 = 0.11 of the 0.3 fade is spent, which leaves a weight of about 0.633.
    EXPECT_NEAR(1.0f - 0.11f / 0.3f, faded.GetWeight(), 1e-4f);
    EXPECT_TRUE(faded.IsEnabled());
    // The step of 0.35 is longer than what is left of the fade, so it completes and stops the
    // state.
    EXPECT_TRUE(faded.UpdateAnimation(*m_Target, 1.1));
    EXPECT_FALSE(faded.IsEnabled());

    // Speed 0: no advance, but the fade runs on the unscaled delta.
    AnimationState still;
    Start(still, kWrapLoop);
    still.SetSpeed(0.0f);
    still.SetupFade(false, 0.0f, 1.0f);
    EXPECT_FALSE(still.UpdateAnimation(*m_Target, 0.25));
    EXPECT_EQ(0.0, still.GetTime());
    // The fade speed is -1 per second, and 0.25 seconds have passed since time 0.
    EXPECT_FLOAT_EQ(0.75f, still.GetWeight());
}

TEST_F(LegacyStateTest, FadesKeepAFasterFadeToTheSameTargetAndStopWhenAsked)
{
    AnimationState state;
    Start(state, kWrapLoop);
    state.SetupFade(false, 0.0f, 0.5f);
    // The speed is the weight distance over the length: (0 - 1) / 0.5.
    EXPECT_FLOAT_EQ(-2.0f, state.GetFadeSpeed());
    state.SetupFade(false, 0.0f, 2.0f);
    // A length of 2 would give only -0.5, so the faster fade already running to the same target is
    // kept.
    EXPECT_FLOAT_EQ(-2.0f, state.GetFadeSpeed());
    // A fade to the weight it has completes at the first step.
    AnimationState level;
    Start(level, kWrapLoop);
    level.SetupFade(true, 1.0f, 1.0f);
    // The distance is 0 here, and 0 over the length would be a fade that never finishes. A fixed
    // large speed is expected instead.
    EXPECT_EQ(100000.0f, level.GetFadeSpeed());
    // A value other than 0 shows that the stop records the wrapped time and not merely its
    // default.
    level.SetWrappedTime(0.4f);
    EXPECT_TRUE(level.ApplyFade(false, 0.01f));
    EXPECT_EQ(1.0f, level.GetWeight());
    EXPECT_FALSE(level.IsEnabled());
    EXPECT_EQ(0.4f, level.GetWrappedTimeAtStop());
}

TEST_F(LegacyStateTest, AdvancesFireThePassedEventsInPlayOrder)
{
    AddEvent(0.25f, "a");
    AddEvent(0.75f, "b");
    struct Case
    {
        int32_t mode;
        float speed;
        // Global times of successive updates, starting from 0, so { 0.5, 1.3 } advances by 0.5 and
        // then by 0.8.
        std::vector<double> times;
        Names fired;
        float wrapped;
    };
    // Looping from 0.5 to 1.3 passes 0.75 and then 1.25, which is a in the second cycle. Backward,
    // the first update ends at -0.5, wrapped 0.5, and passes b; the second ends at -0.9, wrapped
    // 0.1, and passes a. In ping-pong b lies at 0.75 and again at 1.25, and a at 1.75. The last
    // case stops short of b.
    const Case cases[] = {
        // Over the loop end: b, then a again in the next cycle.
        { kWrapLoop, 1.0f, { 0.5, 1.3 }, { "a", "b", "a" }, 0.3f },
        // Backward over the start: b from the end down, then a.
        { kWrapLoop, -1.0f, { 0.5, 0.9 }, { "b", "a" }, 0.1f },
        // Through the turn at the stop: b on the way up, b again on the
        // way down, then a.
        { kWrapPingPong, 1.0f, { 0.5, 1.8 }, { "a", "b", "b", "a" }, 0.2f },
        { kWrapOnce, 1.0f, { 0.6, 0.7 }, { "a" }, 0.7f },
    };
    for (const Case& c : cases)
    {
        // Tells the cases apart in a failure: 21 is the forward loop and 19 the backward one.
        SCOPED_TRACE(c.mode * 10 + int(c.speed));
        Fired().clear();
        AnimationState state;
        Start(state, c.mode);
        state.SetSpeed(c.speed);
        for (double time : c.times)
            state.UpdateAnimation(*m_Target, time);
        EXPECT_EQ(c.fired, Fired());
        EXPECT_NEAR(c.wrapped, state.GetWrappedTime(), 1e-5f);
    }
}

TEST_F(LegacyStateTest, ASpeedReversalReseeksAndAPausingHandlerHoldsTheStateOnItsEvent)
{
    AddEvent(0.2f, "a");
    AddEvent(0.5f, "pause", "Pause");
    AddEvent(0.8f, "c");
    AnimationState state;
    Start(state, kWrapLoop);
    state.UpdateAnimation(*m_Target, 0.6);
    EXPECT_EQ((Names{ "a", "pause" }), Fired());
    EXPECT_EQ(AnimationState::kEventCursorPaused, state.GetEventCursor());
    // The update aimed at 0.6, but the handler set the speed to 0 at 0.5. Both times stay on the
    // event, and c is not reached.
    EXPECT_EQ(0.5f, state.GetWrappedTime());
    EXPECT_DOUBLE_EQ(0.5, state.GetTime());
    // Paused: nothing moves or fires.
    state.UpdateAnimation(*m_Target, 0.9);
    EXPECT_EQ(0.5f, state.GetWrappedTime());
    EXPECT_EQ(2u, Fired().size());
    // Going backward moves one event on: the pause does not fire again.
    state.SetSpeed(-1.0f);
    // The pause event has index 1, so one step in the new direction is index 0, the event a.
    EXPECT_EQ(0, state.GetEventIndex());
    state.UpdateAnimation(*m_Target, 1.3);
    EXPECT_EQ((Names{ "a", "pause", "a" }), Fired());
    // The update at 0.9 moved nothing but still took up its time: only 1.3 - 0.9 = 0.4 is played
    // back from 0.5. Measured from 0.6 the state would have wrapped below 0.
    EXPECT_NEAR(0.1f, state.GetWrappedTime(), 1e-5f);
    // Forward again: the cursor is looked up from the wrapped time.
    state.SetSpeed(1.0f);
    EXPECT_EQ(AnimationState::kEventCursorReseek, state.GetEventCursor());
    Fired().clear();
    // The last update runs from 0.1 to 0.25 and passes only a, whose handler does not use the
    // pointer.
    Current() = nullptr;
    state.UpdateAnimation(*m_Target, 1.45);
    EXPECT_EQ((Names{ "a" }), Fired());
}

TEST_F(LegacyStateTest, AHandlerReversingAPingPongStateLeavesItOnTheEvent)
{
    struct Case
    {
        double from;
        double time;
        float after;
    };
    // Forward in phase 0, and backward in phase 1 (unwrapped 1.5 is 0.5).
    const Case cases[] = { { 0.4, 0.5, 0.4f }, { 1.4, 1.5, 0.6f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        Fired().clear();
        // The first update must reach its start point without meeting the event left by the
        // previous case.
        m_Clip->m_Events.clear();
        AnimationState state;
        Start(state, kWrapPingPong);
        state.UpdateAnimation(*m_Target, c.from);
        AddEvent(0.5f, "turn", "Turn");
        // The state was initialized while the clip had no events, so its flag and cursor are set
        // by hand after the event is added.
        state.SetFlag(AnimationState::kStateHasEvents, true);
        state.SetEventCursor(AnimationState::kEventCursorReseek);
        // The target lies 0.1 beyond the event. That remainder is dropped once the handler has
        // turned the state.
        state.UpdateAnimation(*m_Target, c.from + 0.2);
        EXPECT_EQ((Names{ "turn" }), Fired());
        EXPECT_EQ(0.5f, state.GetWrappedTime());
        EXPECT_NEAR(c.time, state.GetTime(), 1e-6);
        // The unwrapped time has to map back to the wrapped one. In phase 1 it must therefore be
        // 1.5 and not 0.5, or the next update would move the wrong way.
        EXPECT_FLOAT_EQ(0.5f, WrapTime(0.0f, 1.0f, kWrapPingPong, float(state.GetTime())));
        EXPECT_EQ(-1.0f, state.GetSpeed());
        // The next update leaves the event in the new direction.
        state.UpdateAnimation(*m_Target, c.from + 0.3);
        // At speed -1 the next 0.1 goes from 0.5 to 0.4 in phase 0. In phase 1 it goes from 1.5 to
        // 1.4, which wraps to 0.6.
        EXPECT_NEAR(c.after, state.GetWrappedTime(), 1e-5f);
        EXPECT_EQ(1u, Fired().size());
    }
}

TEST_F(LegacyStateTest, AnUnknownWrapModeReportsEveryMovingUpdate)
{
    AddEvent(0.1f, "a");
    AnimationState state;
    Start(state, 3);
    LogCapture log;
    state.UpdateAnimation(*m_Target, 0.5);
    // The same time again gives a delta of 0, so this update is not a moving one; the two messages
    // belong to its neighbours.
    state.UpdateAnimation(*m_Target, 0.5);
    state.UpdateAnimation(*m_Target, 1.5);
    EXPECT_TRUE(log.ExpectMessage("Unknown wrapMode", kLogTypeError));
    EXPECT_TRUE(log.ExpectMessage("Unknown wrapMode", kLogTypeError));
    EXPECT_TRUE(Fired().empty());
    // WrapTime returns the time unchanged for a mode it does not know, so the value runs past the
    // clip's end.
    EXPECT_EQ(1.5f, state.GetWrappedTime());
}

TEST_F(LegacyStateTest, DestroyingTheClipDetachesItsStates)
{
    AnimationState a;
    AnimationState b;
    a.Init("A", m_Clip, kWrapLoop, false, 0.0);
    b.Init("B", m_Clip, kWrapLoop, false, 0.0);
    // Cleared so that the mask seen below comes from the notification alone, which asks for a
    // rebind but not for a new sort.
    a.SetDirtyMask(0);
    // Called directly, so the clip itself stays alive until TearDown.
    AnimationState::NotifyStates(nullptr, m_Clip->GetStateList());
    EXPECT_TRUE(m_Clip->GetStateList().empty());
    EXPECT_EQ(nullptr, a.GetClip());
    EXPECT_EQ(nullptr, b.GetClip());
    EXPECT_EQ(int32_t(AnimationState::kDirtyRebind), a.GetDirtyMask());
}

// States on layers with weights, all contributing.
struct Weighted
{
    int32_t layer;
    float weight;
    // The expected blend weight.
    float blend;
};

TEST_F(LegacyStateTest, HigherLayersTakeTheirWeightFirstAndTheResultSumsToOne)
{
    // Rows stand in list order, higher layers first. In the first case the top layer sums to 1 and
    // leaves nothing for layer 0. In the second it sums to 0.5, so layer 0 gets 1 * 0.5.
    const std::vector<std::vector<Weighted> > cases = {
        { { 1, 0.5f, 0.5f }, { 1, 0.5f, 0.5f }, { 0, 1.0f, 0.0f } },
        { { 1, 0.25f, 0.25f }, { 1, 0.25f, 0.25f }, { 0, 1.0f, 0.5f } },
        { { 0, 0.2f, 1.0f } },
        { { 2, 0.5f, 0.5f }, { 1, 2.0f, 0.25f }, { 1, 2.0f, 0.25f } },
    };
    for (size_t k = 0; k < cases.size(); ++k)
    {
        SCOPED_TRACE(k);
        const std::vector<Weighted>& rows = cases[k];
        // Sized once, since a state can be neither copied nor moved and the pointers below must
        // stay valid.
        std::vector<AnimationState> states(rows.size());
        std::vector<const AnimationState*> pointers;
        // A std::vector<bool> packs its elements and could not be passed as a const bool pointer.
        std::unique_ptr<bool[]> contributes(new bool[rows.size()]);
        for (size_t i = 0; i < rows.size(); ++i)
        {
            Start(states[i], kWrapLoop);
            states[i].SetLayer(rows[i].layer);
            states[i].SetWeight(rows[i].weight);
            pointers.push_back(&states[i]);
            contributes[i] = AnimationStateContributes(states[i]);
        }
        std::vector<float> weights(rows.size());
        CalculateWeights(pointers.data(), contributes.get(), rows.size(), weights.data());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_FLOAT_EQ(rows[i].blend, weights[i]) << i;
    }
    // A state that does not contribute takes nothing and gives its layer
    // no share.
    AnimationState off;
    AnimationState on;
    Start(off, kWrapLoop);
    Start(on, kWrapLoop);
    off.SetLayer(1);
    // Additive blending alone rules the state out: it is enabled and has a weight of 1 on the
    // higher layer.
    off.SetBlendMode(AnimationState::kBlendAdditive);
    on.SetWeight(0.3f);
    const AnimationState* pair[] = { &off, &on };
    const bool flags[] = { AnimationStateContributes(off), AnimationStateContributes(on) };
    float weights[2];
    CalculateWeights(pair, flags, 2, weights);
    EXPECT_EQ(0.0f, weights[0]);
    // The 0.3 is the whole total, so normalizing raises it to 1.
    EXPECT_FLOAT_EQ(1.0f, weights[1]);
}

TEST_F(LegacyStateTest, TheListOrderPutsHigherLayersThenGreaterNamesFirst)
{
    struct Row
    {
        const char* name;
        int32_t layer;
    };
    const Row rows[] = { { "Idle", 1 }, { "Ru", 1 }, { "Walk", 1 }, { "Base", 2 }, { "Run", 1 } };
    std::vector<AnimationState> states(5);
    std::vector<AnimationState*> order;
    for (size_t i = 0; i < 5; ++i)
    {
        states[i].Init(rows[i].name, m_Clip, kWrapLoop, false, 0.0);
        states[i].SetLayer(rows[i].layer);
        order.push_back(&states[i]);
    }
    // "Run" and "Ru" agree in their first two bytes, so the longer name goes first. "Base" leads
    // through its layer although its name is the smallest.
    std::sort(order.begin(), order.end(), [](const AnimationState* a, const AnimationState* b) { return AnimationStateSortsBefore(*a, *b); });
    Names names;
    for (const AnimationState* state : order)
        names.push_back(state->GetName().c_str());
    EXPECT_EQ((Names{ "Base", "Walk", "Run", "Ru", "Idle" }), names);
}
}
