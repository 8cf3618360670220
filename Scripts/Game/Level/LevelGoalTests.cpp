// The level goal: its touch rules in order, delivering rescued sidekicks,
// the lose checks, completing and the touch effect's cooldown.
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Scripts/Game/Actors/SidekickTestSupport.h"
#include "Scripts/Game/Level/LevelGoal.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace SidekickTests;

    // Builds goals, sidekicks and contacts for the tests. Most contacts are handed straight to
    // OnCollisionEnter, which makes the order of touches exact; two tests also let a sidekick fall
    // onto the goal to cover the physics message.
    class LevelGoalTest : public SidekickTest
    {
    protected:
        void SetUp() override
        {
            SidekickTest::SetUp();
            // The instance is static and would carry a goal over from an earlier test, so it is
            // cleared before and after each one.
            LevelGoal::instance = Ref<LevelGoal>();
            // The manager's start clears the goal flag and the message.
            RunFrames(1);
        }

        void TearDown() override
        {
            LevelGoal::instance = Ref<LevelGoal>();
            SidekickTest::TearDown();
        }

        // A goal box at (0, 0, 0) with a complete and a touch effect (their
        // copies carry the effect tag); configure sets it up before it wakes.
        template<class Configure>
        Ref<LevelGoal> MakeGoal(Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Goal");
            // The holder stays inactive while the fields are filled in, so Awake and the first
            // Update see the configured goal and not the defaults.
            holder->SetActive(false);
            holder->AddComponent<TE::BoxCollider>();
            Ref<LevelGoal> goal = holder->AddComponent<LevelGoal>();
            goal->completeEffect = EffectPrefab("CompleteEffect");
            goal->touchEffect = EffectPrefab("TouchEffect");
            goal->touchEffectEnabled = true;
            configure(goal);
            holder->SetActive(true);
            return goal;
        }

        Ref<TE::GameObject> EffectPrefab(const char* name)
        {
            Ref<TE::GameObject> prefab = MakeGameObject(name);
            prefab->set_tag(Text("Effect"));
            return prefab;
        }

        // A sidekick with a capsule and a child sphere collider; only its
        // box touches (the others are triggers), so a contact reports once.
        Ref<Sidekick> MakeRescued(Vector3 position)
        {
            // The extra colliders are there because Deliver shrinks a capsule on the sidekick and
            // the spheres among its children.
            return MakeSidekick(position, [&](const Ref<Sidekick>& s) {
                s->get_gameObject()->AddComponent<TE::CapsuleCollider>()->set_isTrigger(true);
                Ref<TE::GameObject> feet = Child(s->get_gameObject(), "Feet");
                feet->get_transform()->set_localPosition(Vector3());
                feet->AddComponent<TE::SphereCollider>()->set_isTrigger(true);
            });
        }

        static Ref<TE::Collision> Contact(const Ref<TE::GameObject>& toucher)
        {
            Ref<TE::Collision> collision = New<TE::Collision>();
            // Only the collider is filled in. The goal asks a collision for nothing but its game
            // object, so a toucher needs some collider but no velocity or contact points.
            collision->m_Collider = toucher->GetComponent<TE::Collider>();
            return collision;
        }

        // Live copies of the effect prefab of that name.
        static int32_t Effects(const char* name)
        {
            int32_t count = 0;
            for (Ref<TE::GameObject> effect : SpawnedCopies("Effect"))
                count += Utf8(effect->get_name()).rfind(name, 0) == 0;
            return count;
        }

        static bool Delivered(const Ref<Sidekick>& sidekick)
        {
            // Exact comparison holds because Deliver stores this same constant with no arithmetic
            // on it. The radii are read from the native colliders, which shows that the change got
            // through to them.
            const bool shrunk = Native<::CapsuleCollider>(sidekick->GetComponent<TE::CapsuleCollider>())->GetRadius() == LevelGoal::kDeliveredRadius
                && Native<::SphereCollider>(sidekick->GetComponentInChildren<TE::SphereCollider>())->GetRadius() == LevelGoal::kDeliveredRadius;
            return sidekick->delivered && shrunk && !sidekick->get_gameObject()->get_activeSelf();
        }
    };

    // Runs the touch chain once per row on a fresh goal. In each row exactly one of the three
    // outcomes is expected, and the checks also confirm that the other two did not happen.
    TEST_F(LevelGoalTest, TheFirstTouchRuleThatAppliesDecidesAndAFailedGoalTestFallsThrough)
    {
        // One player serves all rows. It stands away from the goal, and as no row animates on
        // completion, Complete never hides it.
        MakeIdlePlayer(Vector3(17.0f, 5.0f, 0.0f));
        enum Toucher
        {
            kPlayer,
            kSidekick,
            kEscorted,
            kEnemy
        };
        const struct
        {
            const char* label;
            Toucher toucher;
            // The four switches and the earlier state of the level flag are the input; the next
            // three are the expected outcome.
            bool completeOnPlayer, completeOnSidekick, escortObject, rescueSidekicks, reachedBefore;
            bool completes, delivers, touchEffect;
        } cases[] = {
            { "the player completes", kPlayer, true, false, false, false, false, true, false, false },
            { "a sidekick completes", kSidekick, false, true, false, false, false, true, false, false },
            { "the escorted object completes", kEscorted, false, false, true, false, false, true, false, false },
            { "not while rescuing sidekicks", kEscorted, false, false, true, true, false, false, false, true },
            { "another sidekick is delivered", kSidekick, false, false, false, false, false, false, true, false },
            { "a player not completing", kPlayer, false, true, false, false, false, false, false, true },
            { "anything else", kEnemy, true, true, false, false, false, false, false, true },
            { "the player once reached", kPlayer, true, false, false, false, true, false, false, true },
            { "a sidekick once reached", kSidekick, false, true, false, false, true, false, false, true },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.label);
            // The flag is static, so a row that completes would otherwise leave the next one
            // already reached.
            LevelManager::goalReached = c.reachedBefore;
            Ref<LevelGoal> goal = MakeGoal([&](const Ref<LevelGoal>& g) {
                g->completeOnPlayer = c.completeOnPlayer;
                g->completeOnSidekick = c.completeOnSidekick;
                g->escortObject = c.escortObject;
                g->rescueSidekicks = c.rescueSidekicks;
                g->objectName = Text("Princess");
                // Keeps Complete from hiding the sidekick, so an inactive sidekick can only come
                // from a delivery.
                g->keepSidekicksVisible = true;
                // High enough that one delivery takes it to 2 and cannot complete the goal.
                g->sidekicksToRescue = 3;
            });
            // Far from the goal at the origin, so it is touched only through the contact made
            // below. It exists in every row, which lets Delivered be checked where another object
            // touches.
            Ref<Sidekick> sidekick = MakeRescued(Vector3(20.0f, 0.0f, 0.0f));
            Ref<TE::GameObject> toucher = sidekick->get_gameObject();
            if (c.toucher == kPlayer)
                toucher = Player::get_Instance()->get_gameObject();
            else if (c.toucher == kEscorted || c.toucher == kEnemy)
            {
                // The goal compares the name for the escorted object, so "Princess" has to match
                // objectName while "Grunt" must not.
                toucher = MakeGameObject(c.toucher == kEscorted ? "Princess" : "Grunt");
                toucher->AddComponent<TE::SphereCollider>();
                if (c.toucher == kEnemy)
                    toucher->set_tag(Text(GameTexts::kArmedEnemyTag));
            }
            LogCapture log(LogCapture::kAllowErrors);
            goal->OnCollisionEnter(Contact(toucher));
            // A level reached beforehand stays reached, even though the row itself completes
            // nothing.
            EXPECT_EQ(c.completes || c.reachedBefore, LevelManager::goalReached);
            EXPECT_EQ(c.completes ? 1 : 0, Effects("CompleteEffect"));
            EXPECT_EQ(c.delivers, Delivered(sidekick));
            EXPECT_EQ(c.delivers ? 1 : 0, goal->sidekicksDelivered);
            EXPECT_EQ(c.delivers ? 2 : 3, goal->sidekicksToRescue);
            EXPECT_EQ(c.touchEffect ? 1 : 0, Effects("TouchEffect"));
            if (c.delivers)
            {
                EXPECT_TRUE(log.ExpectMessage("Goal: sidekicks delivered: 1", kLogTypeLog));
                EXPECT_TRUE(log.ExpectMessage("Goal: sidekicks still to rescue: 2", kLogTypeLog));
                // Object::Destroy does its work at the end of a frame, so the motor is still there
                // until one has run.
                RunFrames(1);
                EXPECT_FALSE(sidekick->GetComponent<MovementMotor>()) << "the motor it followed by goes";
                EXPECT_TRUE(sidekick->GetComponent<TE::CapsuleCollider>()) << "the other components stay";
            }
            for (Ref<TE::Object> gone : { Ref<TE::Object>(goal->get_gameObject()), Ref<TE::Object>(sidekick->get_gameObject()) })
                TE::Object::DestroyImmediate(gone);
            // Effects left alive would be counted in the next row, and no time passes here for
            // their lifetime to run out.
            for (Ref<TE::GameObject> left : SpawnedCopies("Effect"))
                TE::Object::DestroyImmediate(left);
        }
    }

    // Follows the rescue count against the number alive, with a goal of two. Two deliveries bring
    // both down together and complete; a death lowers only the number alive and loses the level.
    TEST_F(LevelGoalTest, TheSecondRescuedSidekickCompletesTheGoalAndOneDyingFirstEndsTheGameOnce)
    {
        for (bool oneDies : { false, true })
        {
            SCOPED_TRACE(oneDies ? "one dies" : "both delivered");
            // The manager's state is static, so each pass sets it back before the goal wakes.
            LevelManager::goalReached = false;
            LevelManager::gameOverRunning = false;
            LevelManager::gameOverMessage = Text("as before");
            Ref<LevelGoal> goal = MakeGoal([](const Ref<LevelGoal>& g) {
                g->rescueSidekicks = true;
                g->sidekicksToRescue = 2;
                g->useOwnGameOverMessage = true;
                g->ownGameOverMessage = Text("Nobody was left to rescue.");
            });
            EXPECT_EQ(goal.GetObject(), LevelGoal::get_Instance().GetObject());
            // The first falls onto the goal (the message path) unless it dies.
            Ref<Sidekick> first = MakeRescued(oneDies ? Vector3(-20.0f, 0.0f, 0.0f) : Vector3(0.0f, 0.9f, 0.0f));
            Ref<Sidekick> second = MakeRescued(Vector3(20.0f, 0.0f, 0.0f));
            RunFor(0.1, kStep);
            // One delivery of two is not enough, and with nobody dead 2 to rescue against 2 alive
            // is no loss either.
            EXPECT_FALSE(LevelManager::goalReached);
            if (!oneDies)
            {
                ASSERT_TRUE(Delivered(first));
                EXPECT_EQ(1, goal->sidekicksToRescue);
                EXPECT_EQ(1, goal->sidekicksAlive) << "a delivered sidekick no longer counts as alive";
                EXPECT_FALSE(goal->gameOverTriggered) << "1 to rescue, 1 alive";
                // The count goes from 1 to 0 inside this call, so the flag can be checked without
                // running a frame.
                goal->OnCollisionEnter(Contact(second->get_gameObject()));
                EXPECT_TRUE(LevelManager::goalReached) << "the second delivery completes";
                // Gives the lose check several updates with every sidekick hidden; 0 to rescue
                // against 0 alive must not end the game.
                RunFor(0.2, kStep);
                EXPECT_FALSE(goal->gameOverTriggered);
                EXPECT_EQ("as before", Utf8(LevelManager::gameOverMessage.Get()));
            }
            else
            {
                // Destroyed without a delivery, so the count to rescue stays at 2.
                TE::Object::DestroyImmediate(first->get_gameObject());
                RunFrames(1);
                EXPECT_EQ(1, goal->sidekicksAlive);
                EXPECT_TRUE(goal->gameOverTriggered) << "1 alive < 2 to rescue";
                EXPECT_EQ("Nobody was left to rescue.", Utf8(LevelManager::gameOverMessage.Get()));
                // Wipes the traces of the first ending. The shortage of sidekicks goes on, so a
                // second ending in the next updates would show in either value.
                LevelManager::gameOverRunning = false;
                LevelManager::gameOverMessage = Text("as before");
                RunFor(0.2, kStep);
                EXPECT_FALSE(LevelManager::gameOverRunning) << "the goal ends the game once";
                EXPECT_EQ("as before", Utf8(LevelManager::gameOverMessage.Get()));
                TE::Object::DestroyImmediate(second->get_gameObject());
            }
            TE::Object::DestroyImmediate(goal->get_gameObject());
        }
    }

    // The guard on delivered is tested by physics contacts and then by one made by hand.
    TEST_F(LevelGoalTest, ASidekickTouchingWithSeveralCollidersIsDeliveredOnce)
    {
        LogCapture log;
        Ref<LevelGoal> goal = MakeGoal([](const Ref<LevelGoal>& g) {
            g->rescueSidekicks = true;
            // Counting each of three contacts would bring this to 0 and complete the goal, where a
            // single delivery leaves 2.
            g->sidekicksToRescue = 3;
        });
        // Its box, capsule and feet all land on the goal in one step.
        Ref<Sidekick> sidekick = MakeSidekick(Vector3(0.0f, 0.9f, 0.0f), [&](const Ref<Sidekick>& s) {
            // Not a trigger here, unlike in MakeRescued, so the capsule brings contacts of its
            // own.
            s->get_gameObject()->AddComponent<TE::CapsuleCollider>();
            Ref<TE::GameObject> feet = Child(s->get_gameObject(), "Feet");
            feet->get_transform()->set_localPosition(Vector3());
            feet->AddComponent<TE::SphereCollider>();
        });
        RunFor(0.1, kStep);
        ASSERT_TRUE(Delivered(sidekick));
        // The sidekick is inactive by now, but the handler is called directly and has to return at
        // the guard.
        goal->OnCollisionEnter(Contact(sidekick->get_gameObject()));
        EXPECT_EQ(1, goal->sidekicksDelivered);
        EXPECT_EQ(2, goal->sidekicksToRescue);
        // Each delivery that passes the guard writes this line once, so the number of lines is the
        // number of deliveries, whatever the counters say.
        size_t deliveries = 0;
        for (const CapturedLogMessage& message : log.GetMessages())
            deliveries += message.message.rfind("Goal: sidekicks delivered:", 0) == 0;
        EXPECT_EQ(1u, deliveries);
        EXPECT_EQ(0, Effects("TouchEffect")) << "a delivered sidekick's further contacts are no touch";
    }

    // Both passes remove the object the same way; only the goal flag differs, and it alone decides
    // whether the loss counts.
    TEST_F(LevelGoalTest, TheEscortedObjectGoneEndsTheGameOnlyBeforeTheGoalIsReached)
    {
        for (bool reached : { false, true })
        {
            SCOPED_TRACE(reached ? "reached" : "not reached");
            LevelManager::goalReached = reached;
            LevelManager::gameOverRunning = false;
            LevelManager::gameOverMessage = Text("as before");
            Ref<TE::GameObject> escorted = MakeGameObject("Princess");
            Ref<LevelGoal> goal = MakeGoal([](const Ref<LevelGoal>& g) {
                g->escortObject = true;
                g->objectName = Text("Princess");
            });
            // Lets Update find the object by name first, so the later loss comes from its removal
            // and not from a name that never matched.
            RunFrames(2);
            EXPECT_EQ(escorted.GetObject(), goal->namedObject.GetObject());
            EXPECT_FALSE(LevelManager::gameOverRunning);
            TE::Object::DestroyImmediate(escorted);
            RunFrames(1);
            EXPECT_EQ(!reached, goal->gameOverTriggered);
            EXPECT_EQ(!reached, LevelManager::gameOverRunning);
            EXPECT_EQ("as before", Utf8(LevelManager::gameOverMessage.Get())) << "no own message set";
            // The goal would go on searching for the object in the next pass and could end the
            // game there.
            TE::Object::DestroyImmediate(goal->get_gameObject());
        }
    }

    TEST_F(LevelGoalTest, CompletingShowsTheEffectForASecondAnimatesOnceAndHidesThePlayerAndTheSidekicks)
    {
        for (bool keepVisible : { false, true })
        {
            SCOPED_TRACE(keepVisible ? "sidekicks kept visible" : "sidekicks hidden");
            LevelManager::goalReached = false;
            // Trigger calls are compared as a whole list, so those of the earlier pass must be
            // gone.
            Record().calls.clear();
            Ref<Player> player = MakeIdlePlayer(Vector3(17.0f, 5.0f, 0.0f));
            Ref<LevelGoal> goal = MakeGoal([&](const Ref<LevelGoal>& g) {
                g->animateOnComplete = true;
                g->goalAnimator = Labelled<TE::Animator>("goal animator");
                g->keepSidekicksVisible = keepVisible;
            });
            Ref<Sidekick> sidekick = MakeRescued(Vector3(20.0f, 0.0f, 0.0f));
            goal->Complete();
            EXPECT_TRUE(LevelManager::goalReached);
            EXPECT_FALSE(player->get_gameObject()->get_activeSelf());
            EXPECT_EQ(!keepVisible, !sidekick->get_gameObject()->get_activeSelf());
            // Shown again by hand: if the second Complete hid the player once more, the check
            // below would see it.
            player->get_gameObject()->SetActive(true);
            goal->Complete();
            EXPECT_TRUE(player->get_gameObject()->get_activeSelf()) << "the player is hidden once";
            // Two completions must leave exactly one trigger, as the animation is guarded by the
            // completed flag.
            EXPECT_EQ(std::vector<std::string>{ std::string("goal animator trigger ") + GameTexts::kGoalCompleteTrigger }, Record().Texts("goal animator"));
            // The effect is made ahead of that guard, so each Complete adds a copy.
            EXPECT_EQ(2, Effects("CompleteEffect")) << "the effect repeats";
            EXPECT_EQ(Describe(Vector3()), Describe(SpawnedCopies("Effect")->get_Item(0)->get_transform()->get_position()));
            // Just past the lifetime of 1 s, so both copies are due.
            RunFor(1.05, 0.05);
            EXPECT_EQ(0, Effects("CompleteEffect")) << "each lives 1 s";
            for (Ref<TE::Object> gone : { Ref<TE::Object>(goal->get_gameObject()), Ref<TE::Object>(sidekick->get_gameObject()), Ref<TE::Object>(player->get_gameObject()) })
                TE::Object::DestroyImmediate(gone);
        }
        // This goal does not animate, so Complete looks for no player; the one above is destroyed
        // by now.
        Ref<LevelGoal> destroyed = MakeGoal([](const Ref<LevelGoal>& g) {
            g->destroyOnComplete = true;
            g->keepSidekicksVisible = true;
        });
        destroyed->Complete();
        // The destruction waits for the end of the frame, after which the reference tests as null.
        RunFrames(1);
        EXPECT_FALSE(destroyed) << "destroyOnComplete";
    }

    TEST_F(LevelGoalTest, TwoTouchesWithinTheCooldownMakeOneEffect)
    {
        // With nothing configured no completion rule is on, so an untagged stranger falls through
        // to the touch effect; the cooldown is the default 2 s.
        Ref<LevelGoal> goal = MakeGoal([](const Ref<LevelGoal>&) {});
        Ref<TE::GameObject> stranger = MakeGameObject("Stranger");
        stranger->AddComponent<TE::SphereCollider>();
        goal->OnCollisionEnter(Contact(stranger));
        // Longer than an effect's 1 s and shorter than the 2 s cooldown, so the first copy is gone
        // and a count of 0 proves that the second touch made none.
        RunFor(1.9, 0.1);
        goal->OnCollisionEnter(Contact(stranger));
        EXPECT_EQ(0, Effects("TouchEffect")) << "the first has gone after 1 s, the second was within 2 s";
        // Now 2.1 s after the first touch. Had the refused touch at 1.9 s started the wait anew,
        // this one would still be too early.
        RunFor(0.2, 0.1);
        goal->OnCollisionEnter(Contact(stranger));
        EXPECT_EQ(1, Effects("TouchEffect"));
        goal->touchEffectEnabled = false;
        // Long enough for the last copy to go and the cooldown to end, which leaves the switch as
        // the only reason for no effect.
        RunFor(2.1, 0.1);
        goal->OnCollisionEnter(Contact(stranger));
        EXPECT_EQ(0, Effects("TouchEffect")) << "switched off";
    }
}
