// The player's damage entry: its guards, the armour, the hit effect, the
// fatal hit's counters and message, and the rest of a fatal volley.
#include "Scripts/Game/Actors/CameraMover.h"
#include "Scripts/Game/Actors/CombatTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // Where the player's death counters by damage type and those of deaths
    // caused by armed enemies start.
    constexpr int32_t kPlayerDeaths = 18;
    // The offset from a start is not the type number itself: type 4 counts at start + 2, so at 20
    // for the death and at 62 for one caused by an armed enemy.
    constexpr int32_t kDeathsByEnemies = 60;

    // Sets up a level manager, a still camera mover and a player with a hit effect and armour, so
    // that a hit lands unless a test puts something in its way.
    class PlayerDamageTest : public CombatTest
    {
    protected:
        void SetUp() override
        {
            CombatTest::SetUp();
            MakeManager();
            s_Mover = MakeComponent<CameraMover>("Camera");
            // TakeDamage looks the mover up by this tag on every hit that gets past its first two
            // guards, so the object has to exist even in tests that never move it.
            Mover()->get_gameObject()->set_tag(Text(GameTexts::kMainCameraTag));
            s_Player = MakePlayer([&](const Ref<Player>& p) {
                p->hitEffectPrefab = MakeGameObject("HitEffect");
                // SpawnedCopies finds the effects by this tag.
                p->hitEffectPrefab->set_tag(Text("Effect"));
                Ref<TE::Transform> point = Child(p->get_gameObject(), "HitPoint")->get_transform();
                point->set_position(Vector3(1.0f, 2.0f, -3.0f));
                point->set_rotation(TE::Quaternion::Euler(0.0f, 0.0f, 45.0f));
                p->hitEffectPoint = point;
            });
            RunFrames(1);
            // LoadSkillPoints assigns the armour from the saved skills, so the test's value goes
            // in after the player has started up.
            ThePlayer()->armour = 3;
        }

        void TearDown() override
        {
            // The references are static and outlive the fixture object, so they are cleared here
            // to keep one test's actors from reaching the next.
            s_Mover = Ref<CameraMover>();
            s_Player = Ref<Player>();
            CombatTest::TearDown();
        }

        void Hit(int32_t amount, const char* attacker = GameTexts::kNeutralAttackerTag, int32_t type = 0)
        {
            // The hit point differs from the HitPoint child's position, so a test can tell which
            // one places the effect. The force is not zero, so a stored force shows that the hit
            // landed.
            ThePlayer()->TakeDamage(amount, Text(attacker), type, Vector3(9.0f, 9.0f, 9.0f), Vector3(0.0f, 4.0f, 0.0f));
        }

        static int32_t Counter(int32_t index) { return (*LevelManager::GetStatCounters())[index]; }

        Ref<CameraMover> Mover() { return s_Mover.Get(); }
        Ref<Player> ThePlayer() { return s_Player.Get(); }

        static inline StaticRef<CameraMover> s_Mover;
        static inline StaticRef<Player> s_Player;
    };

    // Runs each case on the same player and compares health, effect count and stored force, so a
    // hit that is turned away must leave all three untouched.
    TEST_F(PlayerDamageTest, TheArmourAndTheGuardsDecideWhetherAHitLands)
    {
        const struct
        {
            const char* label;
            int32_t amount;
            void (*guard)(const Ref<CameraMover>& mover, bool on);
            bool lands;
        } cases[] = {
            { "damage 3 against armour 3", 3, nullptr, false },
            { "damage 4 against armour 3", 4, nullptr, true },
            { "the damager power-up runs", 9, [](const Ref<CameraMover>&, bool on) { Player::statics.damagerActive = on; }, false },
            { "the level is complete", 9, [](const Ref<CameraMover>&, bool on) { LevelManager::levelComplete = on; }, false },
            { "the camera mover moves", 9, [](const Ref<CameraMover>& mover, bool on) { mover->isMoving = on; }, false },
        };
        for (const auto& c : cases)
        {
            // Written to the field directly, which skips the flash and sound of SetHealth.
            ThePlayer()->health = 10;
            if (c.guard)
                c.guard(Mover(), true);
            Hit(c.amount);
            // The guards are shared state, so each is lifted before the checks, or the next case
            // would start blocked.
            if (c.guard)
                c.guard(Mover(), false);
            const int32_t effects = SpawnedCopies("Effect")->get_Count();
            // An amount of 4 less 3 armour leaves 1, so 10 becomes 9. An amount of 3 leaves 0,
            // which is below the least damage of 1, and the hit does nothing.
            EXPECT_EQ(c.lands ? 9 : 10, ThePlayer()->health) << c.label;
            EXPECT_EQ(c.lands ? 1 : 0, effects) << c.label;
            EXPECT_EQ(Describe(c.lands ? Vector3(0.0f, 4.0f, 0.0f) : Vector3()), Describe(ThePlayer()->lastHitForce)) << c.label;
            if (effects > 0)
            {
                Ref<TE::Transform> effect = SpawnedCopies("Effect")->get_Item(0)->get_transform();
                EXPECT_EQ(Describe(Vector3(1.0f, 2.0f, -3.0f)), Describe(effect->get_position())) << "at the hit-effect point, not the hit point";
                EXPECT_TRUE(TE::Quaternion::Euler(0.0f, 0.0f, 45.0f) == effect->get_rotation());
                // Running past the 1 s lifetime also clears the effect, so the next case counts
                // from zero.
                RunFor(1.05, 0.05);
                EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count()) << "a new hit effect lives 1 s";
            }
            ThePlayer()->lastHitForce = Vector3();
        }
        // None of these hits was fatal, so no death may be counted.
        EXPECT_EQ(0, Counter(kPlayerDeaths + 7));
    }

    TEST_F(PlayerDamageTest, APooledHitEffectComesFromTheEffectsPool)
    {
        MakeEffectsPool();
        Ref<SpawnPool> pool = s_Pool.Get();
        // One spawn and despawn puts an instance of the prefab through the pool before the hit
        // asks for one.
        pool->Despawn(pool->Spawn(ThePlayer()->hitEffectPrefab));
        ThePlayer()->poolHitEffect = true;
        Hit(5);
        Ref<List<Ref<TE::GameObject>>> effects = SpawnedCopies("Effect");
        ASSERT_EQ(1, effects->get_Count());
        EXPECT_TRUE(pool->IsSpawned(effects->get_Item(0)->get_transform()));
        // Longer than the 1 s life of an effect that is not pooled, so a timed destroy would show
        // up as a count of 0.
        RunFor(1.5, 0.05);
        EXPECT_EQ(1, SpawnedCopies("Effect")->get_Count()) << "the pool's instance is not destroyed";
    }

    TEST_F(PlayerDamageTest, TheFatalHitCountsTheDeathPicksTheMessageAndTheRestOfTheVolleyChangesNothing)
    {
        // An enemyCounter of -1 marks an attacker that is not an armed enemy, for which the enemy
        // count must stay 0.
        const struct
        {
            const char* attacker;
            int32_t type;
            int32_t deathCounter;
            int32_t enemyCounter;
        } cases[] = {
            { GameTexts::kArmedEnemyTag, 4, kPlayerDeaths + 2, kDeathsByEnemies + 2 },
            { GameTexts::kDamageZoneAttackerTag, 4, kPlayerDeaths + 2, -1 },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.attacker);
            (*LevelManager::GetStatCounters())[c.deathCounter] = 0;
            (*LevelManager::GetStatCounters())[kDeathsByEnemies + 2] = 0;
            // A marker text: if it is still there after a hit, no message was picked.
            LevelManager::gameOverMessage = Text("not chosen");
            // The first case ends the level, so this shared flag is put back for the second.
            LevelManager::gameOverRunning = false;
            // Calls recorded by the case before would otherwise be counted in the music check at
            // the end.
            Record().calls.clear();
            Ref<Player> player = MakePlayer();
            RunFrames(1);
            player->health = 4;
            LogCapture log;
            // The first bullet takes the health from 4 to 0, and the other four meet the guard for
            // health already at 0.
            for (int32_t bullet = 0; bullet < 5; ++bullet)
                player->TakeDamage(10, Text(c.attacker), c.type, Vector3(), Vector3());
            EXPECT_EQ(0, player->health) << "never below 0";
            EXPECT_TRUE(player->dead);
            EXPECT_TRUE(log.ExpectMessage(std::string(GameTexts::kPlayerKilledByLog) + c.attacker, kLogTypeLog));
            EXPECT_EQ(1, Counter(c.deathCounter)) << "one death for the volley";
            EXPECT_EQ(c.enemyCounter < 0 ? 0 : 1, Counter(kDeathsByEnemies + 2));
            EXPECT_EQ(GameTexts::kDefaultGameOverMessages[4], Utf8(LevelManager::gameOverMessage.Get()));
            LevelManager::gameOverMessage = Text("not chosen");
            // Type 0 differs from the volley's type 4, so a hit that got through would show in
            // both the message and another counter.
            player->TakeDamage(10, Text(c.attacker), 0, Vector3(), Vector3());
            EXPECT_EQ("not chosen", Utf8(LevelManager::gameOverMessage.Get())) << "a later hit picks no message";
            EXPECT_EQ(0, Counter(kPlayerDeaths + 7));
            RunFrames(1);
            // The game-over music stands for the level's end: one start after five bullets shows
            // that EndLevel took effect once.
            EXPECT_EQ(1u, Record().Starting("music clip game over").size()) << "the level ends once";
        }
    }
}
