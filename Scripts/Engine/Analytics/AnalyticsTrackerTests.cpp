/*
 * Checks which events AnalyticsTracker sends, when it sends them and with which parameters, using
 * two script classes registered only for these tests. SetUp registers the classes once and readies
 * the recorders. A test then builds a tracker with NewTracker, adds values through Track or
 * TrackStatic, and drives it by a message method, TriggerEvent or SendEvent. What was sent is read
 * back from the shared Recorded() log, mostly through LastParameters. The log is shared state, so
 * a test that counts sends or expects none after earlier ones clears it first.
 */
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Scripts/Engine/Analytics/AnalyticsTestSupport.h"
#include "Scripts/Engine/Analytics/AnalyticsTracker.h"
#include "Scripts/Engine/Helpers/ComponentAttributes.h"
#include "Scripts/Engine/Objects/ObjectApiTestSupport.h"

namespace AnalyticsTrackerTests
{
    using namespace AnalyticsTests;
    using namespace ObjectApiTests;
    using TarvoEngine::Analytics::AnalyticsTracker;
    using TarvoEngine::Analytics::TrackedValue;
    using TarvoEngine::Analytics::TrackedValueList;

    // Both class macros and the registration in SetUp take the image name from here, so they stay
    // in agreement.
    constexpr const char* kTrackerImage = "AnalyticsTrackerTests.dll";

    // The second object on paths such as "stats.score". Its label is never assigned, which gives
    // the failure cases a member that exists but holds null.
    class TarvoScoreStats : public ScriptObject
    {
        TARVO_CLASS_NAMED(TarvoScoreStats, ScriptObject, "TarvoScoreStats", "Tests", kTrackerImage)
    public:
        int32_t score = 42;
        Ref<String> label;
    };

    // A field behind a property, a getter that raises as a missing property
    // would, with a field of the same name, and one that raises otherwise.
    class TarvoScoreKeeper : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TarvoScoreKeeper, TarvoEngine::MonoBehaviour, "TarvoScoreKeeper", "Tests", kTrackerImage)
    public:
        // Property and field are both called "stats"; a path takes this getter first and finds the
        // same object either way.
        Ref<TarvoScoreStats> get_stats() const { return stats; }
        // TrackedValue treats this exception as no property, so the path "fallback" goes on to the
        // field and yields 5.
        int32_t get_fallback() const { RaiseNullReferenceException(); }
        // Not a null reference, so the exception passes through the property lookup and reaches
        // the caller of the tracker.
        int32_t get_failing() const { Raise(New<InvalidOperationException>(String::NewFromUTF8("failing"))); }

        // Null until MakeKeeper fills it; paths through stats need that step.
        Ref<TarvoScoreStats> stats;
        int32_t lives = 3;
        int32_t fallback = 5;
    };

    class AnalyticsTrackerTest : public ObjectApiTest
    {
    protected:
        void SetUp() override
        {
            ObjectApiTest::SetUp();
            // The lambda runs in the first test's SetUp only. Later tests reuse the stored error
            // count, so the classes are not registered twice and a failed registration fails each
            // test of the fixture.
            static const int32_t s_Errors = [] {
                ScriptRegistration r(kTrackerImage);
                r.Class<TarvoScoreStats>("Tests", "TarvoScoreStats")
                    .TARVO_FIELD(TarvoScoreStats, score, kFieldPublic)
                    .TARVO_FIELD(TarvoScoreStats, label, kFieldPublic);
                r.Class<TarvoScoreKeeper>("Tests", "TarvoScoreKeeper")
                    .TARVO_FIELD(TarvoScoreKeeper, stats, kFieldPrivate)
                    .TARVO_FIELD(TarvoScoreKeeper, lives, kFieldPublic)
                    .TARVO_FIELD(TarvoScoreKeeper, fallback, kFieldPrivate)
                    .TARVO_METHOD(TarvoScoreKeeper, get_stats)
                    .TARVO_METHOD(TarvoScoreKeeper, get_fallback)
                    .TARVO_METHOD(TarvoScoreKeeper, get_failing);
                MonoScript::CreateForClass(TarvoScoreKeeper::StaticClass());
                return r.GetErrorCount();
            }();
            // A fatal failure here leaves SetUp at once, and the test body is then not run.
            ASSERT_EQ(0, s_Errors);
            EnsureAnalyticsRecorders();
        }

        // Hands the game object back through the reference so that a test can destroy it while it
        // still holds the keeper's wrapper.
        Ref<TarvoScoreKeeper> MakeKeeper(GameObject*& gameObject)
        {
            gameObject = MakeGameObject("Keeper");
            Ref<TarvoScoreKeeper> keeper = WrapperOf<TarvoScoreKeeper>(AddBehaviour(*gameObject, TarvoScoreKeeper::StaticClass()));
            keeper->stats = New<TarvoScoreStats>();
            return keeper;
        }

        // Tests that leave the trigger at its default call TriggerEvent or SendEvent themselves.
        static Ref<AnalyticsTracker> NewTracker(const char* eventName, int32_t trigger = AnalyticsTracker::kTriggerOnRequest)
        {
            Ref<AnalyticsTracker> tracker = New<AnalyticsTracker>();
            tracker->set_eventName(Text(eventName));
            tracker->trigger = trigger;
            return tracker;
        }

        // Appends to the tracker's list without looking for duplicates, so the order of calls is
        // the order of the entries. A null name stays null instead of becoming an empty string,
        // which the unnamed failure case relies on.
        static Ref<TrackedValue> Track(const Ref<AnalyticsTracker>& tracker, const char* name, const Ref<TE::Object>& target, const char* path)
        {
            Ref<TrackedValue> value = New<TrackedValue>();
            value->set_name(name == nullptr ? Ref<String>() : Text(name));
            value->set_target(target);
            value->set_path(Text(path));
            tracker->get_trackedValues()->list->Add(value);
            return value;
        }

        // The null target and empty path do no harm, because GetValue returns the static value
        // before it looks at either.
        static Ref<TrackedValue> TrackStatic(const Ref<AnalyticsTracker>& tracker, const char* name, const char* value)
        {
            Ref<TrackedValue> tracked = Track(tracker, name, Ref<TE::Object>(), "");
            tracked->set_isStatic(true);
            tracked->set_staticValue(Text(value));
            return tracked;
        }

        // The marker stands in when nothing was sent: back() on an empty vector is undefined, and
        // the marker makes a failed comparison readable.
        static std::vector<std::string> LastParameters() { return Recorded().sent.empty() ? std::vector<std::string>{ "<none sent>" } : Recorded().sent.back().parameters; }
    };

    TEST_F(AnalyticsTrackerTest, EachTriggerSendsAtItsOwnMessageAndTriggerEventAlways)
    {
        // The order matters: trigger n is expected to fire at the nth entry, counting from 1.
        void (AnalyticsTracker::*const messages[])() = { &AnalyticsTracker::Awake, &AnalyticsTracker::Start, &AnalyticsTracker::OnEnable,
            &AnalyticsTracker::OnDisable, &AnalyticsTracker::OnApplicationQuit, &AnalyticsTracker::OnDestroy };
        for (int32_t trigger = 0; trigger <= 6; ++trigger)
        {
            // The counts below are totals of the whole log, so each trigger has to start from an
            // empty one.
            Recorded().Clear();
            Ref<AnalyticsTracker> tracker = NewTracker("Moment", trigger);
            TrackStatic(tracker, "level", "2");
            std::string sentAt;
            // All six messages are called in turn, and after each the running number of sends is
            // added as one digit. The string thus shows both where the send happened and that it
            // happened once.
            for (int32_t message = 1; message <= 6; ++message)
            {
                (tracker.operator->()->*messages[message - 1])();
                sentAt += std::to_string(Recorded().sent.size());
            }
            // For trigger 3 this is two zeros and four ones, "001111": nothing at Awake and Start,
            // one send at OnEnable, and no more after it. Trigger 0 reacts to no message.
            const std::string expected = trigger == 0 ? "000000" : std::string(trigger - 1, '0') + std::string(7 - trigger, '1');
            EXPECT_EQ(expected, sentAt) << "trigger " << trigger;
            tracker->TriggerEvent();
            // TriggerEvent adds one send whatever the trigger is: 1 in all for trigger 0,
            // otherwise 2 with the one from the message.
            ASSERT_EQ(trigger == 0 ? 1u : 2u, Recorded().sent.size());
            EXPECT_EQ("Moment", Recorded().sent.back().name);
            EXPECT_EQ(std::vector<std::string>{ "level=string:2" }, LastParameters());
        }
    }

    TEST_F(AnalyticsTrackerTest, ParametersAreEmptiedOnlyWhenTheNamesChange)
    {
        Ref<AnalyticsTracker> tracker = NewTracker("Round");
        Ref<TrackedValue> first = TrackStatic(tracker, "first", "1");
        Ref<TrackedValue> second = TrackStatic(tracker, "second", "2");
        tracker->TriggerEvent();
        EXPECT_EQ((std::vector<std::string>{ "first=string:1", "second=string:2" }), LastParameters());
        // Kept to show later that the tracker goes on using the same parameters object.
        const Ref<AnalyticsTracker::Parameters> built = tracker->parameters;

        second->set_staticValue(Text("3"));
        // SendEvent alone does not read the values again, so "second" still goes out as 2; the
        // TriggerEvent that follows picks up the 3.
        tracker->SendEvent();
        EXPECT_EQ((std::vector<std::string>{ "first=string:1", "second=string:2" }), LastParameters());
        tracker->TriggerEvent();
        EXPECT_EQ((std::vector<std::string>{ "first=string:1", "second=string:3" }), LastParameters());
        // Only a value changed, not a name, so the entries were overwritten in place and the count
        // stays at 2.
        EXPECT_TRUE(tracker->parameters == built);
        EXPECT_EQ(2, built->get_Count());

        // Removing an entry changes the hash of the names. Without emptying, the old "first" key
        // would still be sent.
        tracker->get_trackedValues()->list->Remove(first);
        tracker->TriggerEvent();
        EXPECT_EQ(std::vector<std::string>{ "second=string:3" }, LastParameters());
    }

    TEST_F(AnalyticsTrackerTest, AValueWhoseTargetIsGoneIsLeftOutUnlessStatic)
    {
        GameObject* gameObject = nullptr;
        Ref<TarvoScoreKeeper> keeper = MakeKeeper(gameObject);
        Ref<AnalyticsTracker> tracker = NewTracker("Lives");
        Track(tracker, "lives", keeper, "lives");
        Ref<TrackedValue> fixed = TrackStatic(tracker, "mode", "hard");
        // The static entry gets a live target as well, to show that its fixed value wins now and
        // still counts once the target is destroyed.
        fixed->set_target(keeper);
        // The path would be valid on a keeper, so the null target alone is why this entry is left
        // out.
        Track(tracker, "never", Ref<TE::Object>(), "lives");
        tracker->TriggerEvent();
        EXPECT_EQ((std::vector<std::string>{ "lives=string:3", "mode=string:hard" }), LastParameters());

        // Set to 1 before the object goes, so that the 3 expected below can only be the value kept
        // from the first send. The names are unchanged, so the old entry is not emptied out.
        keeper->lives = 1;
        DestroyObjectImmediate(gameObject);
        fixed->set_staticValue(Text("easy"));
        tracker->TriggerEvent();
        EXPECT_EQ((std::vector<std::string>{ "lives=string:3", "mode=string:easy" }), LastParameters());
    }

    TEST_F(AnalyticsTrackerTest, PathsReadPropertiesThenFieldsAndAMissingMemberSendsNothing)
    {
        GameObject* gameObject = nullptr;
        Ref<TarvoScoreKeeper> keeper = MakeKeeper(gameObject);
        Ref<AnalyticsTracker> tracker = NewTracker("Score");
        // The first part is found as a property, the second only as a field, so one path covers
        // both kinds of lookup.
        Track(tracker, "score", keeper, "stats.score");
        Track(tracker, "fallback", keeper, "fallback");
        Track(tracker, "keeper", keeper, "gameObject.name");
        tracker->TriggerEvent();
        // The integers 42 and 5 arrive as strings.
        EXPECT_EQ((std::vector<std::string>{ "score=string:42", "fallback=string:5", "keeper=string:Keeper" }), LastParameters());

        const char* const raised = "Object reference not set to an instance of an object.";
        // Each row gives an entry's name, its path and the text RaisedMessage should return when
        // asked for a NullReferenceException. The row without a name has a valid path, so its null
        // name alone is at fault. "stats.label" ends on a null, while "stats.label.Length" meets
        // the same null one part before its end.
        const struct
        {
            const char* name;
            const char* path;
            const char* nullReference;
        } failures[] = {
            { "missing", "stats.nothing", raised },
            { "noValue", "stats.label", raised },
            { "nullOnTheWay", "stats.label.Length", raised },
            { nullptr, "lives", raised },
            // Only a null reference counts as a missing property.
            { "failing", "failing", "<other>" },
        };
        for (const auto& failure : failures)
        {
            Recorded().Clear();
            // With this trigger Start itself attempts the send, so the exception has to come out
            // of the message method.
            Ref<AnalyticsTracker> failing = NewTracker("Score", AnalyticsTracker::kTriggerStart);
            Track(failing, failure.name, keeper, failure.path);
            EXPECT_EQ(failure.nullReference, RaisedMessage<NullReferenceException>([&] { failing->Start(); })) << failure.path;
            EXPECT_TRUE(Recorded().sent.empty()) << failure.path;
        }
        // An empty event name raises too and sends nothing; the wording of the message is not
        // compared.
        EXPECT_NE("<none>", RaisedMessage<ArgumentException>([] { NewTracker("")->TriggerEvent(); }));
        EXPECT_TRUE(Recorded().sent.empty());
    }

    TEST_F(AnalyticsTrackerTest, TheListHashStartsAt17AndFoldsEachNameIn)
    {
        Ref<AnalyticsTracker> tracker = NewTracker("Hash");
        // An empty list gives the bare seed.
        EXPECT_EQ(17, tracker->get_trackedValues()->GetHashCode());
        // Unsigned, because the sum is meant to wrap and overflow of a signed integer is
        // undefined. Eight names are enough to get there: the seed alone, 17 × 23 six times over,
        // is 2516610113, already beyond the range of int32_t.
        uint32_t expected = 17;
        for (const char* name : { "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta" })
        {
            TrackStatic(tracker, name, "1");
            expected = expected * 23u + static_cast<uint32_t>(ObjectGetHashCode(Text(name)));
        }
        EXPECT_EQ(static_cast<int32_t>(expected), tracker->get_trackedValues()->GetHashCode());
        tracker->TriggerEvent();
        // The tracker keeps the hash its parameters were built for, which is how it notices
        // changed names.
        EXPECT_EQ(static_cast<int32_t>(expected), tracker->parametersHash);
    }

    TEST_F(AnalyticsTrackerTest, TheTrackerIsOfferedUnderAnalyticsInTheComponentMenu)
    {
        // The argument false leaves out inherited attributes, so the single one found sits on
        // AnalyticsTracker itself.
        const Ref<Array<Ref<ScriptObject>>> attributes = Type::Of(AnalyticsTracker::StaticClass())->GetCustomAttributes(false);
        ASSERT_EQ(1, attributes->GetLength());
        const Ref<TarvoEngine::ComponentMenuAttribute> menu = As<TarvoEngine::ComponentMenuAttribute>(attributes->Get(0));
        ASSERT_FALSE(menu.IsNull());
        EXPECT_EQ("Analytics/AnalyticsTracker", menu->get_menuPath()->ToUTF8());
        EXPECT_EQ(0, menu->get_order());
    }
}

