// The activation switches: the delay twins' timing and the trigger twins'
// player filter, steps and order.
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/FrontEnd/ActivationComponents.h"

namespace
{
    using namespace ActorTests;

    void RecordNamedBool(ScriptObject* animator, ScriptObject* name, bool value)
    {
        Record().Add(Record().Label(animator) + " bool " + Utf8(Ref<String>::FromObject(name)) + (value ? " on" : " off"));
    }

    class ActivationTest : public ActorTest
    {
    protected:
        static constexpr double kStep = 0.02;

        void SetUp() override
        {
            ActorTest::SetUp();
            m_Recorders.Add("TarvoEngine.Animator::SetBoolString", &RecordNamedBool);
        }

        Ref<TE::GameObject> Target(bool active)
        {
            Ref<TE::GameObject> target = MakeGameObject("Target");
            target->SetActive(active);
            return target;
        }

        // The tag goes on the object and the collider is returned, because OnTriggerEnter receives
        // a collider and asks its game object for the tag.
        Ref<TE::Collider> Entering(const char* tag)
        {
            Ref<TE::GameObject> entering = MakeGameObject("Entering");
            entering->set_tag(Text(tag));
            return entering->AddComponent<TE::SphereCollider>();
        }
    };

    TEST_F(ActivationTest, DelayTwinsWriteAfterTheirDelayAndAZeroDelayAtTheFirstResumption)
    {
        Ref<DeactivateAfterDelay> now = MakeGameObject("Now")->AddComponent<DeactivateAfterDelay>();
        now->target = Target(true);
        Ref<ActivateAfterDelay> later = MakeGameObject("Later")->AddComponent<ActivateAfterDelay>();
        later->target = Target(false);
        // Set before the first RunFor, as the coroutine reads the delay when it begins its wait.
        later->delay = 0.5f;
        RunFor(kStep, kStep);
        EXPECT_TRUE(now->target->get_activeSelf()) << "not within Start";
        RunFor(kStep, kStep);
        EXPECT_FALSE(now->target->get_activeSelf());
        // The run so far is 0.02 + 0.02 + 0.4 = 0.44 seconds, still short of the 0.5 delay. The
        // next 0.1 brings it to 0.54, which is past the delay even when counted from the end of
        // the first step.
        RunFor(0.4, kStep);
        EXPECT_FALSE(later->target->get_activeSelf());
        RunFor(0.1, kStep);
        EXPECT_TRUE(later->target->get_activeSelf());
        // Puts the target back by hand, so that a second write during the next second, twice the
        // delay, would show.
        later->target->SetActive(false);
        RunFor(1.0, kStep);
        EXPECT_FALSE(later->target->get_activeSelf()) << "once per start";
    }

    TEST_F(ActivationTest, TriggerTwinsActOnThePlayerOnlyOnEveryEntryAndInOrder)
    {
        for (bool activates : { true, false })
        {
            // Both passes share one record, so it is emptied first; otherwise the calls of the
            // first pass would fail the empty check of the second.
            Record() = LevelTests::LevelRecord();
            Ref<TE::GameObject> holder = MakeGameObject("Switch");
            // Both branches are converted to the base reference because the conditional operator
            // needs one common type.
            Ref<TriggerActivation> trigger = activates ? Ref<TriggerActivation>(holder->AddComponent<ActivateOnTrigger>()) : Ref<TriggerActivation>(holder->AddComponent<DeactivateOnTrigger>());
            trigger->target = Target(!activates);
            trigger->playAnimation = true;
            trigger->animator = StandIn<TE::Animator>("door");
            trigger->boolParameterName = Text("Open");

            trigger->OnTriggerEnter(Entering(GameTexts::kSidekickTag));
            EXPECT_EQ(!activates, trigger->target->get_activeSelf()) << "not the player";
            EXPECT_TRUE(Record().calls.empty());

            for (int entry = 0; entry < 2; ++entry)
            {
                // Reset to the opposite value before each entry, so the second entry passes only
                // if it writes again.
                trigger->target->SetActive(!activates);
                trigger->OnTriggerEnter(Entering(GameTexts::kPlayerTag));
                EXPECT_EQ(activates, trigger->target->get_activeSelf()) << activates << " entry " << entry;
            }
            EXPECT_EQ(2u, Record().Starting("door bool Open on").size());

            trigger->switchTarget = false;
            trigger->playAnimation = false;
            trigger->destroyWhenComplete = true;
            // With the first two flags off, the target has to keep this opposite value and the
            // record has to stay at two calls, which leaves the destruction as the only effect.
            trigger->target->SetActive(!activates);
            trigger->OnTriggerEnter(Entering(GameTexts::kPlayerTag));
            EXPECT_EQ(!activates, trigger->target->get_activeSelf()) << "each step on its own flag";
            EXPECT_EQ(2u, Record().calls.size());
            EXPECT_TRUE(holder) << "destroyed at the end of the frame";
            RunFor(kStep, kStep);
            EXPECT_FALSE(holder);
        }
    }

    // Uses ActorTest directly, since Activate makes no animator call to record and needs no time
    // to pass.
    TEST_F(ActorTest, ActivateObjectActivatesItsTarget)
    {
        Ref<ActivateObject> activator = MakeGameObject("Activator")->AddComponent<ActivateObject>();
        activator->target = MakeGameObject("Hint");
        activator->target->SetActive(false);
        activator->Activate();
        EXPECT_TRUE(activator->target->get_activeSelf());
    }
}
