// The lockable gate: keys and the unlock table, shots by damage type and
// owner, the touch cooldown, the locked reaction and the kept gate's
// opening.
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Effects/Scene/LockableGate.h"
#include "Scripts/Game/Effects/Scene/SceneScriptsTestSupport.h"
#include "Scripts/Game/Level/LevelUnlocks.h"

namespace
{
    using namespace SceneScriptsTests;

    // Writes each animator bool as a line such as "gate animator bool <name> on", the text the
    // opening test searches for by its beginning.
    void RecordGateBool(ScriptObject* animator, ScriptObject* name, bool value)
    {
        Record().Add(Record().Label(animator) + " bool " + Utf8(Ref<String>::FromObject(name)) + (value ? " on" : " off"));
    }

    // Which sprite renderers were given which sprite.
    void RecordSprite(ScriptObject* renderer, ScriptObject* sprite)
    {
        // The renderer's object name leads the line, so a test can tell which child received the
        // sprite.
        Ref<TE::SpriteRenderer> holder = Ref<TE::SpriteRenderer>::FromObject(renderer);
        Record().Add(Utf8(holder->get_gameObject()->get_name()) + " shows " + Record().Label(sprite));
    }

    class LockableGateTest : public SceneScriptsTest
    {
    protected:
        void SetUp() override
        {
            SceneScriptsTest::SetUp();
            // The recorders are keyed by engine call name and are added after the base set-up has
            // run.
            m_Recorders.Add("TarvoEngine.Animator::SetBoolString", &RecordGateBool)
                .Add("TarvoEngine.SpriteRenderer::SetSprite_INTERNAL(TarvoEngine.Sprite)", &RecordSprite);
            // Eight entries cover key index 3 and are the ones the key test fills by hand.
            LevelUnlocks::SetUp(8);
        }

        void TearDown() override
        {
            // Undone in the reverse order of SetUp: the unlock table first, then the base fixture.
            LevelUnlocks::SetUp(0);
            SceneScriptsTest::TearDown();
        }

        // A started gate with a box collider; configure sets it up before
        // it starts.
        template<class Configure>
        Ref<LockableGate> MakeGate(Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Gate");
            holder->AddComponent<TE::BoxCollider>();
            // The holder is inactive while the gate is added and configured, so Start sees the
            // configured flags and key; the short run after activation gives it time to execute.
            holder->SetActive(false);
            Ref<LockableGate> gate = holder->AddComponent<LockableGate>();
            configure(gate);
            holder->SetActive(true);
            RunFor(0.02);
            return gate;
        }
        Ref<LockableGate> MakeGate() { return MakeGate([](const Ref<LockableGate>&) {}); }

        // A collision with an object carrying the tag.
        Ref<TE::Collision> TouchBy(const char* tag)
        {
            Ref<TE::GameObject> toucher = MakeGameObject("Toucher");
            toucher->set_tag(Text(tag));
            Ref<TE::Collision> collision = New<TE::Collision>();
            // The gate reads the tag through the collision's game object, and this collider is the
            // only link from the collision to the toucher.
            collision->m_Collider = toucher->AddComponent<TE::SphereCollider>();
            return collision;
        }
    };

    TEST_F(LockableGateTest, AKeyBeyondTheTableNeverUnlocksAndAKeyInItOpensAtTheNextTouchOnceSet)
    {
        Ref<LockableGate> far = MakeGate([](const Ref<LockableGate>& g) {
            g->locked = true;
            // Above kLastKeyIndex (31), so Start leaves the slot at 0 and no table entry is ever
            // consulted.
            g->keyIndex = 40;
        });
        Ref<LockableGate> keyed = MakeGate([](const Ref<LockableGate>& g) {
            g->locked = true;
            g->keyIndex = 3;
        });
        EXPECT_EQ(0, far->keySlot);
        EXPECT_EQ(4, keyed->keySlot);
        // Just past the two-second cooldown, so the touches below are judged by the lock alone.
        RunFor(2.1);
        // A refused touch does not restart the cooldown, which is why the later touch needs no
        // further wait.
        keyed->OnCollisionEnter(TouchBy(GameTexts::kPlayerTag));
        EXPECT_TRUE(keyed) << "locked, entry 3 clear";
        // Every entry is set, so the far gate staying shut cannot be put down to a clear entry.
        for (int32_t i = 0; i < 8; ++i)
            (*LevelUnlocks::get_Entries())[i] = true;
        EXPECT_FALSE(keyed->unlocked) << "the table is read only at a touch";
        far->OnCollisionEnter(TouchBy(GameTexts::kPlayerTag));
        keyed->OnCollisionEnter(TouchBy(GameTexts::kSidekickTag));
        // Gives the destruction time to take effect before the references are tested; a reference
        // to a destroyed gate tests false.
        RunFor(0.02);
        EXPECT_TRUE(far);
        EXPECT_FALSE(far->unlocked);
        EXPECT_FALSE(keyed);
    }

    TEST_F(LockableGateTest, ShotsBreakOnlyByTheirOwnersFlagsForTypesOneToFiveAndNeverALockedGate)
    {
        // A playerType or enemyType of 0 leaves that owner's flags clear; other values are damage
        // types, turned into array indexes by subtracting one.
        const struct
        {
            const char* what;
            bool locked;
            int32_t playerType;
            int32_t enemyType;
            int32_t shotType;
            int32_t owner;
            bool breaks;
        } cases[] = {
            { "a player's type 2 on its flag", false, 2, 0, 2, 1, true },
            { "a sidekick's type 2 on the player flag", false, 2, 0, 2, 2, true },
            { "an armed enemy's type 2 on the player flag only", false, 2, 0, 2, 3, false },
            { "an armed enemy's type 2 with only the enemy flag", false, 0, 2, 2, 3, true },
            { "a player's type 2 with only the enemy flag", false, 0, 2, 2, 1, false },
            { "a locked gate", true, 2, 2, 2, 1, false },
            { "damage type 0", false, 1, 1, 0, 1, false },
            { "damage type 6", false, 5, 5, 6, 1, false },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            Ref<LockableGate> gate = MakeGate([&](const Ref<LockableGate>& g) {
                g->locked = c.locked;
                if (c.playerType > 0)
                    (*g->breakByPlayerShot)[c.playerType - 1] = true;
                if (c.enemyType > 0)
                    (*g->breakByEnemyShot)[c.enemyType - 1] = true;
            });
            // Each case sets at least one flag, so a refused shot is refused by the lock, the
            // owner's flags or the type range and not by shootable.
            EXPECT_TRUE(gate->shootable);
            gate->OnShot(c.shotType, c.owner);
            RunFor(0.02);
            EXPECT_EQ(!c.breaks, bool(gate));
        }
    }

    TEST_F(LockableGateTest, AKeptGateLosesItsColliderOpensInTwoStepsAndIgnoresTouchesForTwoSeconds)
    {
        Ref<TE::GameObject> effect = MakeGameObject("Debris");
        Ref<LockableGate> gate = MakeGate([&](const Ref<LockableGate>& g) {
            g->keepObject = true;
            g->breakEffect = effect;
        });
        // Assigned after the start because Start overwrites the field with the holder's own
        // animator, and this holder was given none.
        gate->animator = StandIn<TE::Animator>("gate animator");
        gate->OnCollisionEnter(TouchBy(GameTexts::kPlayerTag));
        EXPECT_TRUE(gate->GetComponent<TE::Collider>()) << "a fresh gate breaks only after 2 s";
        // Together with the short run in MakeGate this takes sinceTouch beyond 2 s.
        RunFor(2.02);
        // Taken before the breaking touch, so the first recorded bool can be compared with the
        // moment of the break.
        const float brokeAt = TE::Time::get_time();
        gate->OnCollisionEnter(TouchBy(GameTexts::kPlayerTag));
        RunFor(0.02);
        EXPECT_FALSE(gate->GetComponent<TE::Collider>());
        EXPECT_EQ(1, CountNamed("Debris(Clone)"));
        // One second covers both the 0.5 s between the opening steps and the 1 s life of the
        // effect.
        RunFor(1.0);
        const std::vector<LevelTests::RecordedCall> bools = Record().Starting("gate animator bool");
        ASSERT_EQ(2u, bools.size());
        EXPECT_EQ("gate animator bool " + std::string(GameTexts::kGateOpeningParameter) + " on", bools[0].what);
        EXPECT_EQ("gate animator bool " + std::string(GameTexts::kGateOpenParameter) + " on", bools[1].what);
        // The tolerance is a little over 0.02 s, the short step these tests run.
        EXPECT_NEAR(0.5f, bools[1].time - bools[0].time, 0.021f);
        EXPECT_NEAR(brokeAt, bools[0].time, 0.021f);
        EXPECT_EQ(0, CountNamed("Debris(Clone)")) << "the break effect lives 1 s";
        // Within 2 s of breaking a touch does nothing; after them it breaks again.
        gate->OnCollisionEnter(TouchBy(GameTexts::kPlayerTag));
        // About 1.02 s had passed since the break at that touch, still inside the cooldown.
        RunFor(0.02);
        EXPECT_EQ(0, CountNamed("Debris(Clone)"));
        // Brings the time since the break to about 2.04 s, just over the limit.
        RunFor(1.0);
        // The handler is called directly, so the touch arrives although the collider is gone.
        gate->OnCollisionEnter(TouchBy(GameTexts::kPlayerTag));
        RunFor(0.02);
        EXPECT_EQ(1, CountNamed("Debris(Clone)"));
    }

    TEST_F(LockableGateTest, TheLockedReactionShowsAtMostOnceInItsRearmTimeWithTheLockSpriteOnItsNamedChildren)
    {
        Ref<TE::GameObject> reaction = MakeGameObject("LockedPuff");
        // One child has the name the gate looks for and one does not, so the test also shows that
        // other renderers are left alone.
        for (const char* name : { GameTexts::kGateLockedSpriteName, "Other" })
        {
            Ref<TE::GameObject> child = MakeGameObject(name);
            child->AddComponent<TE::SpriteRenderer>();
            child->get_transform()->set_parent(reaction->get_transform());
        }
        Ref<TE::Sprite> lockSprite = Labelled<TE::Sprite>("the lock");
        Ref<LockableGate> gate = MakeGate([&](const Ref<LockableGate>& g) {
            g->locked = true;
            g->showLockedFeedback = true;
            g->lockedEffect = reaction;
            g->lockedSprite = lockSprite;
        });
        RunFor(2.1);
        std::vector<float> shown;
        for (int32_t touch = 0; touch < 30; ++touch)
        {
            // Compared before and after the touch in the same frame, so a clone left from an
            // earlier reaction would not be counted as new.
            const int32_t before = CountNamed("LockedPuff(Clone)");
            gate->OnCollisionEnter(TouchBy(GameTexts::kPlayerTag));
            if (CountNamed("LockedPuff(Clone)") > before)
                shown.push_back(TE::Time::get_time());
            RunFor(0.2);
        }
        // With a rearm time of 2 s the reactions fall near 0, 2 and 4 s, and the last touch comes
        // at about 5.8 s, before a fourth could show. The assertion also guards the indexing of
        // shown below.
        ASSERT_EQ(3u, shown.size()) << "six seconds of touches every 0.2 s";
        const std::vector<LevelTests::RecordedCall> shows = Record().Starting(GameTexts::kGateLockedSpriteName + std::string(" shows"));
        EXPECT_EQ(3u, shows.size());
        EXPECT_TRUE(Record().Starting("Other shows").empty());
        // The expectation on the count does not stop the test, so the first element is read only
        // if there is one.
        if (!shows.empty())
        {
            EXPECT_EQ(GameTexts::kGateLockedSpriteName + std::string(" shows the lock"), shows[0].what);
        }
        // A rearm can end just after a touch and be noticed only at the next one, hence a
        // tolerance of about one 0.2 s interval.
        EXPECT_NEAR(2.0f, shown[1] - shown[0], 0.21f);
        EXPECT_TRUE(gate) << "locked";
    }
}
