// Clip events reaching script behaviours: the argument each parameter kind
// gets, the behaviours an event reaches, and the events an animator's time
// step fires.
#include <gtest/gtest.h>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Animation/Clips/AnimationClipTestSupport.h"
#include "Runtime/Animation/Clips/AnimationEventDelivery.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Animation/Clips/ScriptAnimationEvent.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Scripts/Engine/Animation/AnimationEvent.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Tests/Support/EngineScriptRegistry.h"
#include "Tests/Support/LogSink.h"

namespace AnimationEventTests
{
    constexpr const char* kImage = "AnimationEventTests.dll";
    typedef std::vector<std::string> Names;

    // The shared record of calls, in order. The script methods append to it and the tests compare
    // it whole, so a missing, extra or misplaced call shows up alike.
    inline Names& Calls()
    {
        static Names s_Calls;
        return s_Calls;
    }

    // Event methods of every kind; each records what it received.
    class EventTaker : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(EventTaker, TarvoEngine::MonoBehaviour, "EventTaker", "Tests", kImage)
    public:
        // Objects it destroyed would go only after the call.
        void Step() { Calls().push_back((IsImmediateDestructionDisabled() & kDisableImmediateDestruction) != 0 ? "step deferring" : "step"); }
        // Records null and non-null apart, because a null object parameter must still lead to a
        // call.
        void TakeBehaviour(Ref<TarvoEngine::MonoBehaviour> value) { Calls().push_back(value.IsNull() ? "behaviour null" : "behaviour"); }
        // std::to_string prints six decimals, so 1.5 is recorded as "float 1.500000"; the expected
        // strings below rely on that form.
        void TakeFloat(float value) { Calls().push_back("float " + std::to_string(value)); }
        void TakeInt(int32_t value) { Calls().push_back("int " + std::to_string(value)); }
        void TakeString(Ref<String> value) { Calls().push_back("string " + std::string(value->ToUTF8().c_str())); }
        // A parameter type that delivery does not accept. "vector" must never show up in the
        // calls.
        void TakeVector(TarvoEngine::Vector3) { Calls().push_back("vector"); }
        // Has one parameter too many on purpose, so "two" in the calls would mean the parameter
        // count was not checked.
        void Hit(int32_t, int32_t) { Calls().push_back("two"); }
        void TakeEvent(Ref<TarvoEngine::AnimationEvent> value)
        {
            // Keeps the script event after the call has returned, so the test can question its
            // accessors later.
            received = value;
            Calls().push_back("event");
        }

        Ref<TarvoEngine::AnimationEvent> received;
    };

    // A neighbour with a method of the same name that does fit.
    class SecondTaker : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SecondTaker, TarvoEngine::MonoBehaviour, "SecondTaker", "Tests", kImage)
    public:
        void Hit() { Calls().push_back("second hit"); }
    };

    // Registers the test classes once per process through a static initialiser. The error count is
    // kept and checked on each call, so a failed registration fails each test that depends on it
    // and not only the first to run.
    void EnsureRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r(kImage);
            r.Class<EventTaker>("Tests", "EventTaker")
                .Method<&EventTaker::Step>("Step")
                .Method<&EventTaker::TakeFloat>("TakeFloat")
                .Method<&EventTaker::TakeInt>("TakeInt")
                .Method<&EventTaker::TakeString>("TakeString")
                .Method<&EventTaker::TakeVector>("TakeVector")
                .Method<&EventTaker::TakeBehaviour>("TakeBehaviour")
                .Method<&EventTaker::Hit>("Hit")
                .Method<&EventTaker::TakeEvent>("TakeEvent")
                .TARVO_FIELD(EventTaker, received, kFieldPublic | kFieldNotSerialized);
            r.Class<SecondTaker>("Tests", "SecondTaker").Method<&SecondTaker::Hit>("Hit");
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    // The full error text that delivery logs for a method and class, line break included. It has
    // to change together with the format string in the delivery code.
    std::string FailedCall(const char* method, const char* klass)
    {
        return std::string("Failed to call AnimationEvent ") + method + " of class " + klass +
            ".\nThe function must have either 0 or 1 parameters and the parameter can only be: string, float, int, enum, Object and AnimationEvent.";
    }

    class AnimationEventTest : public testing::Test
    {
    protected:
        // The engine's script classes are registered before the test classes, which derive from
        // them, and the calls of an earlier test are dropped.
        void SetUp() override
        {
            EnsureEngineScriptRegistry();
            EnsureRegistered();
            Calls().clear();
        }

        // A GameObject holding one behaviour of each class, in order.
        Tarvo::Component& MakeHolder(std::vector<const ScriptClass*> classes, bool active = true)
        {
            GameObject* gameObject = m_Objects.MakeGameObject("Holder");
            TestGameObjects::BuildHierarchy(*gameObject);
            Tarvo::Component* first = nullptr;
            // Components are added in list order, and delivery walks them by index, so this order
            // is also the order in which behaviours receive an event. The list must not be empty,
            // since the first component is returned by reference.
            for (const ScriptClass* klass : classes)
            {
                core::string error;
                Tarvo::Component* component = AddComponent(*gameObject, &TypeRecords::MonoBehaviour, klass, &error);
                EXPECT_NE(nullptr, component) << error.c_str();
                m_Objects.Keep(component);
                if (first == nullptr)
                    first = component;
            }
            // Activation waits until the behaviours are in place; without it the GameObject stays
            // inactive, which is what the test of unreachable objects asks for.
            if (active)
                gameObject->Activate();
            return *first;
        }

        // gtest builds a new fixture for each test, so no test sees the objects of another.
        TestGameObjects m_Objects;
    };

    // Runs one event carrying all parameters at once against methods of different kinds, so a
    // wrong choice of parameter shows up as a wrong recorded value.
    TEST_F(AnimationEventTest, EachParameterKindGetsItsParameterAndOthersTheError)
    {
        Tarvo::Component& holder = MakeHolder({ EventTaker::StaticClass() });
        struct Case
        {
            const char* method;
            bool withObject;
            const char* received; // null: not called
            bool error;
        };
        // TakeVector and Missing both go uncalled but differ in the log: a method that exists with
        // an unusable parameter is an error, while a name the behaviour lacks is passed over
        // silently.
        const Case cases[] = {
            { "Step", false, "step deferring", false },
            { "TakeFloat", false, "float 1.500000", false },
            { "TakeInt", false, "int 7", false },
            { "TakeString", false, "string text", false },
            { "TakeBehaviour", true, "behaviour", false },
            { "TakeBehaviour", false, "behaviour null", false },
            { "TakeVector", false, nullptr, true },
            { "Missing", false, nullptr, false },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.method);
            Calls().clear();
            AnimationEvent event;
            event.functionName = c.method;
            event.floatParameter = 1.5f;
            event.intParameter = 7;
            event.data = "text";
            // The holder is itself an EventTaker, which derives from MonoBehaviour and so fits the
            // parameter of TakeBehaviour.
            if (c.withObject)
                event.objectReferenceParameter = &holder;
            LogCapture log(LogCapture::kAllowErrors);
            // True in the failing cases as well, since the result only tells whether the
            // GameObject was active.
            EXPECT_TRUE(FireAnimationEvent(event, holder, nullptr, nullptr, nullptr));
            // Compares the full list, so the uncalled cases check that nothing at all was
            // recorded.
            EXPECT_EQ(c.received != nullptr ? Names{ c.received } : Names{}, Calls());
            // An error nobody expects fails the case.
            if (c.error)
            {
                EXPECT_TRUE(log.ExpectMessage(FailedCall(c.method, "EventTaker"), kLogTypeError));
            }
        }
    }

    // A method taking an AnimationEvent gets a new one with every field
    // and its sender: a legacy state's wrapper, or the animator's records,
    // whose accessors complain about the other sender's fields.
    TEST_F(AnimationEventTest, AnEventMethodReceivesTheWholeEventAndItsSender)
    {
        Tarvo::Component& holder = MakeHolder({ EventTaker::StaticClass() });
        // Goes from the native component to its script instance, because the received event is
        // stored in a field of the script object.
        Ref<EventTaker> taker = As<EventTaker>(Ref<ScriptObject>::FromObject(ToScriptObject(static_cast<MonoBehaviour&>(holder).GetInstance())));
        ASSERT_FALSE(taker.IsNull());
        AnimationEvent event;
        event.time = 0.25f;
        event.functionName = "TakeEvent";
        event.data = "text";
        event.objectReferenceParameter = &holder;
        event.floatParameter = 1.5f;
        event.intParameter = 7;
        event.messageOptions = 1;

        // The local state's address is what the wrapper's m_Ptr is compared with further down, so
        // it has to outlive those checks.
        AnimationState state;
        // The first delivery plays the legacy sender: a state and no animator records.
        EXPECT_TRUE(FireAnimationEvent(event, holder, &state, nullptr, nullptr));
        ASSERT_EQ(Names{ "event" }, Calls());
        Ref<TarvoEngine::AnimationEvent> legacy = taker->received;
        ASSERT_FALSE(legacy.IsNull());
        EXPECT_EQ(0.25f, legacy->get_time());
        EXPECT_EQ("TakeEvent", std::string(ScriptStringToUTF8(legacy->get_functionName()).c_str()));
        EXPECT_EQ("text", std::string(ScriptStringToUTF8(legacy->get_data()).c_str()));
        EXPECT_FALSE(legacy->get_objectReferenceParameter().IsNull());
        EXPECT_EQ(1.5f, legacy->get_floatParameter());
        EXPECT_EQ(7, legacy->get_intParameter());
        EXPECT_EQ(1, legacy->get_messageOptions());
        EXPECT_TRUE(legacy->get_sentByAnimation());
        EXPECT_FALSE(legacy->get_sentByAnimator());
        ASSERT_FALSE(legacy->get_senderState().IsNull());
        EXPECT_EQ(reinterpret_cast<intptr_t>(&state), legacy->get_senderState()->m_Ptr);

        Calls().clear();
        // Nine 32-bit integers make the 36 bytes of a state record. The checks below find the
        // third, 13, as m_FullPath and the last, 1, as m_Loop.
        const int32_t stateInfo[9] = { 11, 12, 13, 0, 0, 0, 0, 14, 1 };
        // Two integers make the 8 bytes of a clip record, the first of which comes back as
        // m_ClipInstanceID.
        const int32_t clipInfo[2] = { 42, 0 };
        // Emptied so that the second delivery also covers an event whose object parameter is null.
        event.objectReferenceParameter = nullptr;
        EXPECT_TRUE(FireAnimationEvent(event, holder, nullptr, stateInfo, clipInfo));
        // The field now refers to a second script event, while the legacy reference still holds
        // the first. Both are needed below, as each is asked for the other sender's data.
        Ref<TarvoEngine::AnimationEvent> animator = taker->received;
        ASSERT_FALSE(animator.IsNull());
        EXPECT_TRUE(animator->get_sentByAnimator());
        EXPECT_TRUE(animator->get_objectReferenceParameter().IsNull());
        {
            LogCapture log;
            // Asking for the legacy state of an animator's event gives null and logs an error; it
            // does not throw.
            EXPECT_TRUE(animator->get_senderState().IsNull());
            log.ExpectMessage("AnimationEvent.senderState: the event was not sent by a legacy Animation.", kLogTypeError);
        }
        EXPECT_EQ(13, animator->get_senderStateInfo().m_FullPath);
        EXPECT_EQ(1, animator->get_senderStateInfo().m_Loop);
        EXPECT_EQ(42, animator->get_senderClipInfo().m_ClipInstanceID);
        {
            LogCapture log;
            // The reverse case: the legacy event has no animator state, so the accessor logs and
            // returns a record whose m_Name is 0.
            EXPECT_EQ(0, legacy->get_senderStateInfo().m_Name) << "the field, empty, comes back anyway";
            log.ExpectMessage("AnimationEvent.senderStateInfo: the event was not sent by an Animator.", kLogTypeError);
        }
        // A new event has empty strings, and the older name of the string
        // parameter is the same field.
        Ref<TarvoEngine::AnimationEvent> fresh = New<TarvoEngine::AnimationEvent>();
        // The native record and the script class agree field for field.
        const char* base = reinterpret_cast<const char*>(fresh.GetObject()) + sizeof(ScriptObject);
        // Measures a field's offset from the end of the ScriptObject header, since the native
        // record describes only the fields that follow that header.
        auto at = [base](const void* field) { return size_t(static_cast<const char*>(field) - base); };
        // Each pair holds the offset in the script class first and the offset in the native record
        // second. A field added, removed or reordered on one side alone shifts the two apart.
        const std::pair<size_t, size_t> places[] = { { at(&fresh->m_Time), offsetof(ScriptAnimationEventRecord, time) },
            { at(&fresh->m_FunctionName), offsetof(ScriptAnimationEventRecord, functionName) },
            { at(&fresh->m_StringParameter), offsetof(ScriptAnimationEventRecord, stringParameter) },
            { at(&fresh->m_ObjectReferenceParameter), offsetof(ScriptAnimationEventRecord, objectReferenceParameter) },
            { at(&fresh->m_FloatParameter), offsetof(ScriptAnimationEventRecord, floatParameter) },
            { at(&fresh->m_IntParameter), offsetof(ScriptAnimationEventRecord, intParameter) },
            { at(&fresh->m_MessageOptions), offsetof(ScriptAnimationEventRecord, messageOptions) },
            { at(&fresh->m_Source), offsetof(ScriptAnimationEventRecord, source) },
            { at(&fresh->m_StateSender), offsetof(ScriptAnimationEventRecord, stateSender) },
            { at(&fresh->m_StateInfo), offsetof(ScriptAnimationEventRecord, stateInfo) },
            { at(&fresh->m_ClipInfo), offsetof(ScriptAnimationEventRecord, clipInfo) } };
        for (size_t k = 0; k < std::size(places); ++k)
            EXPECT_EQ(places[k].second, places[k].first) << "field " << k;
        // These sizes match the 36-byte and 8-byte arrays of ClipEventWindow, which carry the same
        // records as raw bytes.
        EXPECT_EQ(36u, sizeof(TarvoEngine::AnimatorStateInfo));
        EXPECT_EQ(8u, sizeof(TarvoEngine::AnimatorClipInfo));
        EXPECT_EQ("", std::string(ScriptStringToUTF8(fresh->get_functionName()).c_str()));
        // Written under one name and read back under the other, which works only if both reach the
        // same string.
        fresh->set_data(String::NewFromUTF8("both"));
        EXPECT_EQ("both", std::string(ScriptStringToUTF8(fresh->get_stringParameter()).c_str()));
        // An event that nobody sent belongs to neither kind of sender.
        EXPECT_FALSE(fresh->get_sentByAnimation() || fresh->get_sentByAnimator());
    }

    // The misfit comes first in the holder, so the second behaviour is reached only if delivery
    // goes on after logging the error.
    TEST_F(AnimationEventTest, ATwoParameterMethodLogsAndTheNextBehaviourStillReceivesIt)
    {
        Tarvo::Component& holder = MakeHolder({ EventTaker::StaticClass(), SecondTaker::StaticClass() });
        AnimationEvent event;
        event.functionName = "Hit";
        LogCapture log(LogCapture::kAllowErrors);
        EXPECT_TRUE(FireAnimationEvent(event, holder, nullptr, nullptr, nullptr));
        EXPECT_TRUE(log.ExpectMessage(FailedCall("Hit", "EventTaker"), kLogTypeError));
        // "second hit" alone shows that the two-parameter method was not run and that the error
        // did not end the walk.
        EXPECT_EQ(Names{ "second hit" }, Calls());
    }

    TEST_F(AnimationEventTest, AnInactiveGameObjectReachesNobody)
    {
        // The behaviour has a fitting Step method, so the GameObject's inactive state is the only
        // thing that can stop the call.
        Tarvo::Component& holder = MakeHolder({ EventTaker::StaticClass() }, false);
        AnimationEvent event;
        event.functionName = "Step";
        EXPECT_FALSE(FireAnimationEvent(event, holder, nullptr, nullptr, nullptr));
        EXPECT_EQ(Names{}, Calls());
    }

    TEST_F(AnimationEventTest, TheWindowFiresTheEventsItsStepCrossed)
    {
        Tarvo::Component& holder = MakeHolder({ EventTaker::StaticClass() });
        WithFreshClip([&](AnimationClip& clip) {
            // A looping one-second clip with events at 0 and 0.5, each
            // recording its own time.
            motus::ClipMuscleConstant* muscle = clip.CreateMuscleClip(1);
            // Stops the test body here on failure, because the lines after it write through the
            // pointer.
            ASSERT_NE(nullptr, muscle);
            muscle->m_StartTime = 0.0f;
            muscle->m_StopTime = 1.0f;
            muscle->m_LoopTime = true;
            // The events go in by rising time, and the expected lists follow that order forward
            // and its reverse backward.
            for (float time : { 0.0f, 0.5f })
            {
                AnimationEvent event;
                event.time = time;
                event.functionName = "TakeFloat";
                // The parameter repeats the event's time, so each recorded "float" entry tells
                // which event fired.
                event.floatParameter = time;
                clip.m_Events.push_back(event);
            }
            struct Case
            {
                float previous;
                float current;
                float speed;
                bool fireZeroOnLastLoop;
                Names fired;
            };
            // With a one-second loop, the step from 0.9 to 2.1 passes time 0 at 1.0 and 2.0 but
            // time 0.5 only at 1.5, as 2.5 is out of reach. The start at 2.0 is reported only with
            // the flag set. A step of no length fires nothing, and the backward step shows that an
            // event exactly at its end, 0.0, does fire.
            const Case cases[] = {
                // 1.0 and 1.5; 2.0 starts the last loop.
                { 0.9f, 2.1f, 1.0f, false, { "float 0.000000", "float 0.500000" } },
                { 0.9f, 2.1f, 1.0f, true, { "float 0.000000", "float 0.500000", "float 0.000000" } },
                { 0.7f, 0.7f, 1.0f, false, {} },
                { 0.2f, 0.7f, 1.0f, false, { "float 0.500000" } },
                { 0.2f, 0.7f, -0.0f, false, {} },
                // Backward whatever the speed, from the last event down.
                { 0.7f, 0.0f, 1.0f, false, { "float 0.500000", "float 0.000000" } },
            };
            for (const Case& c : cases)
            {
                SCOPED_TRACE(testing::Message() << c.previous << " to " << c.current << " speed " << c.speed << " zero " << c.fireZeroOnLastLoop);
                Calls().clear();
                // The two animator records keep their zero bytes, as TakeFloat looks only at the
                // float parameter.
                ClipEventWindow window;
                window.clip = &clip;
                window.previousTime = c.previous;
                window.currentTime = c.current;
                window.speed = c.speed;
                window.fireZeroOnLastLoop = c.fireZeroOnLastLoop;
                AnimationClip::FireAnimationEvents(window, holder);
                // Order matters in this comparison: the backward case must give 0.5 before 0, and
                // the flagged case must end with the repeated 0.
                EXPECT_EQ(c.fired, Calls());
            }
        });
    }
}
