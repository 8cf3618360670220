// The unarmed enemy: touches and their timer, timed and death drops, the
// alarm, XP by attacker and difficulty with its popup, dying once, the hit
// flash, the pieces and the line of sight; and the player's touch of it.
#include <string>
#include <vector>
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Actors/CombatTestSupport.h"
#include "Scripts/Game/Actors/EnemyPiece.h"
#include "Scripts/Game/Actors/KeepAttached.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"
#include "Scripts/Game/Actors/XpPopup.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // Position of the XP total in the stat counters of LevelManager, read by Xp below.
    constexpr int32_t kXpCounter = 2;

    bool SameColour(TE::Color a, TE::Color b) { return TE::Color::op_Equality(a, b); }

    // Builds enemies, prefabs and contacts for the cases. Collisions are handed to the enemy by
    // direct calls, so the moment of a touch is exact, while timers, coroutines and delayed
    // destruction advance through RunFor. Copies are counted by their "Effect" tag, which is why
    // cases that loop remove what would otherwise be counted in the next round.
    class UnarmedEnemyTest : public CombatTest
    {
    protected:
        static constexpr double kStep = 0.02;

        void SetUp() override
        {
            CombatTest::SetUp();
            AddTextRecorder(m_Recorders);
            MakeManager();
            MakeEffectsPool();
        }

        // An unarmed enemy at (2, 3, 0) with a box collider and a weightless
        // body; configure sets it up before it starts in the next frame.
        template<class Configure>
        Ref<UnarmedEnemy> MakeUnarmed(Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Unarmed");
            // Switched off while it is put together, so that the enemy receives no messages before
            // configure has written its fields.
            holder->SetActive(false);
            holder->set_tag(Text(GameTexts::kUnarmedEnemyTag));
            holder->get_transform()->set_position(Vector3(2.0f, 3.0f, 0.0f));
            holder->AddComponent<TE::BoxCollider>();
            AddBody(holder);
            Ref<UnarmedEnemy> enemy = holder->AddComponent<UnarmedEnemy>();
            configure(enemy);
            holder->SetActive(true);
            return enemy;
        }

        // The single frame lets Start copy maxHealth into health. Without it health would still be
        // 0 and the first hit would kill. Fields the cases set on the result are therefore changed
        // after the start.
        Ref<UnarmedEnemy> MakeStartedUnarmed(int32_t maxHealth = 2)
        {
            Ref<UnarmedEnemy> enemy = MakeUnarmed([&](const Ref<UnarmedEnemy>& e) { e->maxHealth = maxHealth; });
            RunFor(kStep, kStep);
            return enemy;
        }

        // A loose prefab whose copies the case counts ("Effect" copies).
        Ref<TE::GameObject> Prefab(const char* name)
        {
            Ref<TE::GameObject> prefab = MakeGameObject(name);
            prefab->set_tag(Text("Effect"));
            return prefab;
        }

        // A pooled popup prefab whose parked instance writes to recorded stand-ins.
        Ref<TE::GameObject> PopupPrefab()
        {
            Ref<TE::GameObject> prefab = MakeGameObject(("Popup" + std::to_string(++m_PopupCount)).c_str());
            prefab->AddComponent<XpPopup>();
            Ref<TE::Transform> instance = s_Pool.Get()->Spawn(prefab);
            Ref<XpPopup> popup = instance->GetComponent<XpPopup>();
            popup->xpText = StandIn<TE::TextMesh>("xp");
            popup->popupAnimator = StandIn<TE::Animator>("popup");
            s_Pool.Get()->Despawn(instance);
            return prefab;
        }

        // Cuts each name at the first bracket, so a copy called Hit(Clone) gives Hit; a name
        // without one stays whole. The order of SpawnedCopies is kept, and cases compare it with
        // the order in which the enemy made the copies.
        static std::vector<std::string> CopyNames()
        {
            std::vector<std::string> names;
            for (Ref<TE::GameObject> copy : SpawnedCopies("Effect"))
                names.push_back(Utf8(copy->get_name()).substr(0, Utf8(copy->get_name()).find('(')));
            return names;
        }

        // An object with a box collider, the tag and a recording receiver.
        Ref<TE::GameObject> Touched(const char* tag)
        {
            // A null tag leaves the object untagged, which the cases use for things the enemy must
            // not hurt.
            Ref<TE::GameObject> touched = MakeGameObject("Touched");
            if (tag)
                touched->set_tag(Text(tag));
            touched->AddComponent<TE::BoxCollider>();
            touched->AddComponent<RecordingReceiver>();
            return touched;
        }

        // The collision record a touch of the object hands the enemy.
        static Ref<TE::Collision> ContactWith(const Ref<TE::GameObject>& touched, Vector3 relativeVelocity)
        {
            // Touch reads the game object and the relative velocity from the record, so the
            // collider and the velocity are all that needs filling in.
            Ref<TE::Collision> collision = New<TE::Collision>();
            collision->m_Collider = touched->GetComponent<TE::Collider>();
            collision->m_RelativeVelocity = relativeVelocity;
            return collision;
        }

        // A running total, so cases take a reading beforehand and compare the difference.
        static int32_t Xp() { return (*LevelManager::GetStatCounters())[kXpCounter]; }

        int32_t m_PopupCount = 0;
    };

    TEST_F(UnarmedEnemyTest, ATouchHurtsThePlayerSidekicksAndDestructiblesAndAlwaysRestartsTheTimer)
    {
        struct Case { const char* tag; int32_t touchDamage; bool stay; const char* log; };
        // A null log stands for no hit and no message. The last three rows expect that for
        // different reasons: a tag the enemy does not hurt, no tag at all, and a player touched
        // with a touchDamage of 0.
        const Case cases[] = {
            { GameTexts::kPlayerTag, 1, false, GameTexts::kUnarmedTouchPlayerLog },
            { GameTexts::kSidekickTag, 3, true, GameTexts::kUnarmedTouchOtherLog },
            { GameTexts::kDestructibleTag, 1, false, GameTexts::kUnarmedTouchOtherLog },
            { GameTexts::kArmedEnemyTag, 1, true, nullptr },
            { nullptr, 1, false, nullptr },
            { GameTexts::kPlayerTag, 0, true, nullptr },
        };
        for (const Case& c : cases)
        {
            LogCapture log(LogCapture::kAllowErrors);
            // The list of hits is shared by all recording receivers, so the hit of the previous
            // row has to go first.
            RecordingReceiver::Hits().clear();
            Ref<UnarmedEnemy> enemy = MakeUnarmed([&](const Ref<UnarmedEnemy>& e) {
                e->touchDamage = c.touchDamage;
                e->touchDamageInterval = 0.05f;
            });
            Ref<TE::GameObject> touched = Touched(c.tag);
            // Five frames of 0.02 s carry touchTimer past the interval of 0.05 s; an earlier touch
            // would be ignored and the timer would not return to 0.
            RunFor(0.1, kStep);
            Ref<TE::Collision> contact = ContactWith(touched, Vector3(0.0f, -4.0f, 0.0f));
            if (c.stay)
                enemy->OnCollisionStay(contact);
            else
                enemy->OnCollisionEnter(contact);
            const std::string what = std::string(c.tag ? c.tag : "untagged") + " damage " + std::to_string(c.touchDamage);
            // Checked for the rows without a hit too: the timer restarts after the damage branch,
            // not inside it.
            EXPECT_EQ(0.0f, enemy->touchTimer) << what;
            ASSERT_EQ(c.log ? 1u : 0u, RecordingReceiver::Hits().size()) << what;
            bool logged = false;
            // Looks through all captured messages, as others may have been logged beside the
            // expected one.
            for (const CapturedLogMessage& message : log.GetMessages())
                logged |= c.log && message.message == c.log;
            EXPECT_EQ(c.log != nullptr, logged) << what;
            if (c.log)
            {
                const ReceivedHit& hit = RecordingReceiver::Hits()[0];
                EXPECT_EQ(c.touchDamage, hit.amount);
                EXPECT_EQ(GameTexts::kNeutralAttackerTag, hit.attackerTag);
                EXPECT_EQ(0, hit.damageType);
                EXPECT_EQ(Describe(Vector3(2.0f, 3.0f, 0.0f)), Describe(hit.hitPoint)) << "the enemy's position";
                EXPECT_EQ(Describe(Vector3(0.0f, -4.0f, 0.0f)), Describe(hit.force));
            }
            // Removed at once, because the next row places its enemy at the same point and two
            // bodies there could touch each other.
            TE::Object::DestroyImmediate(enemy->get_gameObject());
        }
    }

    TEST_F(UnarmedEnemyTest, TouchingAWallRestartsTheTimerSoTheNextTouchWithinTheIntervalHurtsNothing)
    {
        Ref<UnarmedEnemy> enemy = MakeUnarmed([](const Ref<UnarmedEnemy>& e) { e->touchDamageInterval = 0.1f; });
        Ref<TE::GameObject> wall = Touched(nullptr);
        Ref<TE::GameObject> crate = Touched(GameTexts::kDestructibleTag);
        // Longer than the interval of 0.1 s, so the wall touch that follows is accepted and sets
        // the timer to 0.
        RunFor(0.2, kStep);
        enemy->OnCollisionEnter(ContactWith(wall, Vector3()));
        // Three frames bring the timer to 0.06, still below 0.1, so the crate is spared.
        RunFor(0.06, kStep);
        enemy->OnCollisionStay(ContactWith(crate, Vector3()));
        EXPECT_TRUE(RecordingReceiver::Hits().empty()) << "within the interval after the wall";
        // The refused touch did not restart the timer, so it now stands at about 0.12. Had it been
        // reset, it would be at 0.06 and the crate would be spared again.
        RunFor(0.06, kStep);
        enemy->OnCollisionStay(ContactWith(crate, Vector3()));
        EXPECT_EQ(1u, RecordingReceiver::Hits().size()) << "the interval has passed since the wall";
    }

    TEST_F(UnarmedEnemyTest, ATimedDropComesOneIntervalPlusAFrameAfterStartOnceUnlessItRepeats)
    {
        for (const bool repeat : { false, true })
        {
            Ref<TE::GameObject> item = Prefab(repeat ? "Again" : "Once");
            Ref<UnarmedEnemy> enemy = MakeUnarmed([&](const Ref<UnarmedEnemy>& e) {
                e->timedDrops = true;
                e->dropInterval = 0.05f;
                e->repeatDrops = repeat;
                e->dropPrefab = item;
            });
            // The timer passes 0.05 on the third frame; the fourth drops.
            RunFor(3 * kStep, kStep);
            EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count()) << "repeat " << repeat;
            RunFor(kStep, kStep);
            ASSERT_EQ(1, SpawnedCopies("Effect")->get_Count()) << "repeat " << repeat;
            EXPECT_EQ(Describe(Vector3(2.0f, 3.0f, -1.0f)), Describe(SpawnedCopies("Effect")->get_Item(0)->get_transform()->get_position()));
            // The drop frame sets the timer to 0 without adding to it, so a repeat takes four
            // frames again: three to pass 0.05 and one to drop. Over twelve frames that gives
            // drops on the fourth, eighth and twelfth. Without repeatDrops the first drop clears
            // dropsActive and the count stays at 1.
            RunFor(8 * kStep, kStep);
            EXPECT_EQ(repeat ? 3 : 1, SpawnedCopies("Effect")->get_Count()) << "a drop stays; repeat " << repeat;
            TE::Object::DestroyImmediate(enemy->get_gameObject());
            // The copies outlive the enemy, so they are cleared here or the second round would
            // count them.
            for (Ref<TE::GameObject> copy : SpawnedCopies("Effect"))
                TE::Object::DestroyImmediate(copy);
        }
    }

    TEST_F(UnarmedEnemyTest, AnInvulnerableEnemyShowsItsEffectsAndSoundsTheAlarmButKeepsItsHealth)
    {
        struct Case { bool invulnerable; bool soundAlarm; int32_t health; bool alarmed; std::vector<std::string> copies; };
        // Both rows start from a health of 2 and take 1 damage. The invulnerable enemy keeps 2, as
        // TakeDamage returns before SetHealth but after the effects; the other one falls to 1, and
        // with soundAlarm off it shows the hit effect alone.
        const Case cases[] = {
            { true, true, 2, true, { "Hit", "Alarm" } },
            { false, false, 1, false, { "Hit" } },
        };
        for (const Case& c : cases)
        {
            Ref<UnarmedEnemy> enemy = MakeStartedUnarmed();
            enemy->invulnerable = c.invulnerable;
            enemy->soundAlarm = c.soundAlarm;
            enemy->hitEffectPrefab = Prefab("Hit");
            enemy->alarmPrefab = Prefab("Alarm");
            enemy->TakeDamage(1, Text(GameTexts::kPlayerTag), 1, Vector3(1.0f, 1.0f, 0.0f), Vector3(0.0f, 5.0f, 0.0f));
            EXPECT_EQ(c.health, enemy->GetHealth()) << "invulnerable " << c.invulnerable;
            EXPECT_EQ(c.alarmed, enemy->alarmed);
            EXPECT_EQ(Describe(Vector3(0.0f, 5.0f, 0.0f)), Describe(enemy->lastHitForce)) << "kept also when invulnerable";
            // Also fixes the order: TakeDamage shows the hit effect before the alarm, and the
            // index 1 used for the alarm below relies on it.
            EXPECT_EQ(c.copies, CopyNames());
            Ref<List<Ref<TE::GameObject>>> copies = SpawnedCopies("Effect");
            // The hit was given at z 0 and its copy lies at z -1, whereas the alarm keeps the
            // enemy's own z.
            EXPECT_EQ(Describe(Vector3(1.0f, 1.0f, -1.0f)), Describe(copies->get_Item(0)->get_transform()->get_position())) << "the hit point, towards the camera";
            if (c.soundAlarm)
            {
                EXPECT_EQ(Describe(Vector3(2.0f, 3.0f, 0.0f)), Describe(copies->get_Item(1)->get_transform()->get_position())) << "the alarm at the enemy";
            }
            // One frame of 0.02 s more than the lifetime of 1 s set by kEffectLifetime.
            RunFor(1.02, kStep);
            EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count()) << "new effects live 1 s";
            TE::Object::DestroyImmediate(enemy->get_gameObject());
        }
    }

    TEST_F(UnarmedEnemyTest, AKillAwardsTheKillersXpByDifficultyWithAPopupForAPositiveReward)
    {
        struct Case { const char* attacker; int32_t difficulty; bool giveXp; int32_t xp; };
        // Difficulties 0 and 5 lie outside the four settings, and their rows expect the value of
        // difficulty 2: 12 for the player and 22 for the sidekick. The last three rows expect
        // nothing, one because giveXp is off and two because the attacker is neither player nor
        // sidekick.
        const Case cases[] = {
            { GameTexts::kPlayerTag, 1, true, 11 },
            { GameTexts::kPlayerTag, 0, true, 12 },
            { GameTexts::kPlayerTag, 4, true, 14 },
            { GameTexts::kSidekickTag, 0, true, 22 },
            { GameTexts::kSidekickTag, 3, true, 23 },
            { GameTexts::kSidekickTag, 5, true, 22 },
            { GameTexts::kSidekickTag, 2, false, 0 },
            { GameTexts::kNeutralAttackerTag, 1, true, 0 },
            { GameTexts::kArmedEnemyTag, 1, true, 0 },
        };
        for (const Case& c : cases)
        {
            Record().calls.clear();
            Ref<TE::GameObject> popupPrefab = PopupPrefab();
            // Stored ahead of the hits because AwardXp reads the difficulty at the moment of the
            // kill.
            TE::PlayerPrefs::SetInt(Text(GameTexts::kDifficultyKey), c.difficulty);
            Ref<UnarmedEnemy> enemy = MakeStartedUnarmed(3);
            enemy->giveXp = c.giveXp;
            enemy->showXpPopup = true;
            enemy->xpPopupPrefab = popupPrefab;
            int32_t* const settings[] = { &enemy->xpPlayerKillDifficulty1, &enemy->xpPlayerKillDifficulty2, &enemy->xpPlayerKillDifficulty3, &enemy->xpPlayerKillDifficulty4,
                &enemy->xpSidekickKillDifficulty1, &enemy->xpSidekickKillDifficulty2, &enemy->xpSidekickKillDifficulty3, &enemy->xpSidekickKillDifficulty4 };
            // Gives the player's settings 11 to 14 and the sidekick's 21 to 24, so the reward
            // tells both who was credited and which difficulty was picked. For i = 5 the value is
            // 21 + 1 = 22, the sidekick's at difficulty 2.
            for (int32_t i = 0; i < 8; ++i)
                *settings[i] = (i < 4 ? 11 : 21) + i % 4;
            const int32_t before = Xp();
            // Brings health from 3 to 1, so neither XP nor a popup may appear yet. The second hit
            // of 5 is cut off at 0 and kills.
            enemy->TakeDamage(2, Text(c.attacker), 1, Vector3(), Vector3());
            EXPECT_EQ(before, Xp()) << "no XP before the kill";
            enemy->TakeDamage(5, Text(c.attacker), 1, Vector3(), Vector3());
            const std::string what = std::string(c.attacker) + " at difficulty " + std::to_string(c.difficulty);
            EXPECT_EQ(0, enemy->GetHealth()) << what;
            EXPECT_EQ(c.xp, Xp() - before) << what;
            EXPECT_EQ(c.xp, enemy->xpReward) << what;
            // Covers both hits, so a popup wrongly shown for the first one would appear here as an
            // extra text.
            const std::vector<std::string> shown = Record().Texts("xp");
            const std::vector<std::string> expected = c.xp > 0 ? std::vector<std::string>{ "xp text " + std::string(GameTexts::kXpPrefix) + std::to_string(c.xp) + GameTexts::kXpSuffix }
                                                               : std::vector<std::string>{};
            EXPECT_EQ(expected, shown) << "a popup for a positive reward only: " << what;
            // The object is still there after the deadly hit, which is what allows the checks
            // above; this frame completes the destruction, and the reference then tests as false.
            RunFor(kStep, kStep);
            EXPECT_FALSE(enemy) << "gone at the end of the frame: " << what;
        }
    }

    TEST_F(UnarmedEnemyTest, ASecondHitInTheFrameOfDeathDoesNothing)
    {
        TE::PlayerPrefs::SetInt(Text(GameTexts::kDifficultyKey), 1);
        Ref<UnarmedEnemy> enemy = MakeStartedUnarmed(3);
        enemy->giveXp = true;
        enemy->xpPlayerKillDifficulty1 = 10;
        enemy->deathEffectPrefab = Prefab("Death");
        enemy->hitEffectPrefab = Prefab("Hit");
        enemy->dropOnDeath = true;
        // The draw runs from 1 to 100, so a chance of 100 hits each time and the drop is certain.
        enemy->deathDropChance = 100;
        enemy->deathDropPrefab = Prefab("Drop");
        const int32_t before = Xp();
        // The first hit takes 5 from a health of 3 and kills. The second one stops at the dead
        // check, before its hit effect.
        for (int32_t hit = 0; hit < 2; ++hit)
            enemy->TakeDamage(5, Text(GameTexts::kPlayerTag), 1, Vector3(), Vector3());
        // Both calls bypass TakeDamage, so here it is the check inside Die that prevents a second
        // death effect and drop.
        enemy->Die();
        enemy->SetHealth(0);
        EXPECT_EQ(10, Xp() - before) << "XP once";
        // The order follows the calls: the hit effect comes before SetHealth, and Die shows its
        // effect before it drops.
        EXPECT_EQ((std::vector<std::string>{ "Hit", "Death", "Drop" }), CopyNames()) << "one hit, one death, one drop";
        RunFor(kStep, kStep);
        EXPECT_FALSE(enemy);

        Ref<UnarmedEnemy> stillborn = MakeUnarmed([](const Ref<UnarmedEnemy>& e) { e->maxHealth = 0; });
        RunFor(kStep, kStep);
        EXPECT_FALSE(stillborn) << "a maxHealth of 0 dies at start";
    }

    TEST_F(UnarmedEnemyTest, DeathDropsRollTheRandomListInPlaceOfTheSingleDrop)
    {
        struct Case { bool single; int32_t singleChance; bool random; int32_t randomChance; int32_t listLength; std::vector<std::string> drops; };
        // Chances of 0 and 100 and a list of one entry take the luck out of the rolls. Row four
        // matters most: when the random roll fails, the single drop is not tried instead, although
        // its own chance is 100. The last two rows cover an empty list and, with a length of -1,
        // no list at all.
        const Case cases[] = {
            { true, 100, false, 100, 2, { "Single" } },
            { true, 0, false, 100, 2, {} },
            { true, 100, true, 100, 1, { "Listed0" } },
            { true, 100, true, 0, 2, {} },
            { true, 100, true, 100, 0, {} },
            { false, 100, true, 100, -1, {} },
        };
        for (const Case& c : cases)
        {
            Ref<UnarmedEnemy> enemy = MakeStartedUnarmed();
            enemy->dropOnDeath = c.single;
            enemy->deathDropChance = c.singleChance;
            enemy->deathDropPrefab = Prefab("Single");
            enemy->randomDropOnDeath = c.random;
            enemy->randomDropChance = c.randomChance;
            if (c.listLength >= 0)
            {
                enemy->randomDropPrefabs = Array<Ref<TE::GameObject>>::New(c.listLength);
                for (int32_t i = 0; i < c.listLength; ++i)
                    enemy->randomDropPrefabs->Set(i, Prefab(("Listed" + std::to_string(i)).c_str()));
            }
            enemy->SetHealth(0);
            // Twice the 1 s that effects live, so whatever is still counted has been dropped to
            // stay. The dead enemy is gone by then as well.
            RunFor(2.0, 0.5);
            EXPECT_EQ(c.drops, CopyNames()) << "single " << c.single << " " << c.singleChance << ", random " << c.random << " " << c.randomChance << " of " << c.listLength;
            for (Ref<TE::GameObject> copy : SpawnedCopies("Effect"))
            {
                EXPECT_EQ(Describe(Vector3(2.0f, 3.0f, -1.0f)), Describe(copy->get_transform()->get_position()));
                TE::Object::DestroyImmediate(copy);
            }
        }
    }

    TEST_F(UnarmedEnemyTest, TheHitFlashRestoresTheNormalColourOnTheSpritesFoundAfterTheWait)
    {
        Ref<UnarmedEnemy> enemy = MakeStartedUnarmed(5);
        enemy->hitFlashDuration = 0.05f;
        // Green differs from the default white, which shows that the flash ends on this setting.
        enemy->normalColor = TE::Color(0.0f, 1.0f, 0.0f, 1.0f);
        Ref<TE::SpriteRenderer> body = Child(enemy->get_gameObject(), "Body")->AddComponent<TE::SpriteRenderer>();
        Ref<TE::SpriteRenderer> badge = Child(enemy->get_gameObject(), "Badge")->AddComponent<TE::SpriteRenderer>();
        badge->get_gameObject()->set_tag(Text(GameTexts::kFlashExemptTag));
        // Blue is neither the flash colour nor the normal one, so a change by either half of the
        // flash would be noticed.
        badge->set_color(TE::Color(0.0f, 0.0f, 1.0f, 1.0f));
        enemy->TakeDamage(1, Text(GameTexts::kPlayerTag), 1, Vector3(), Vector3());
        EXPECT_TRUE(SameColour(TE::Color::get_red(), body->get_color()));
        // Added after the sprites were turned red and coloured red by hand. It can become green
        // only if the coroutine searches the children again after its wait.
        Ref<TE::SpriteRenderer> late = Child(enemy->get_gameObject(), "Late")->AddComponent<TE::SpriteRenderer>();
        late->set_color(TE::Color::get_red());
        // Two frames, 0.04 s, lie within the flash of 0.05 s; the next two bring it to 0.08 s and
        // past the end.
        RunFor(0.04, kStep);
        EXPECT_TRUE(SameColour(TE::Color::get_red(), body->get_color())) << "still within the flash";
        RunFor(0.04, kStep);
        EXPECT_TRUE(SameColour(enemy->normalColor, body->get_color()));
        EXPECT_TRUE(SameColour(enemy->normalColor, late->get_color())) << "the renderers are looked up again";
        EXPECT_TRUE(SameColour(TE::Color(0.0f, 0.0f, 1.0f, 1.0f), badge->get_color())) << "the exempt sprite keeps its colour";
    }

    // Each round uses white for two settings at once, the colour of the pieces and the extra
    // EnemyPiece component, so both values of each are covered.
    TEST_F(UnarmedEnemyTest, DyingBreaksTheLooseSpritesIntoPiecesOnTheDeadPiecesLayer)
    {
        for (const bool white : { false, true })
        {
            Ref<UnarmedEnemy> enemy = MakeStartedUnarmed();
            enemy->breakIntoPieces = true;
            enemy->pieceColliderRadius = 0.3f;
            enemy->pieceDrag = 2.5f;
            enemy->piecesStayWhite = white;
            enemy->addComponentToPieces = white;
            Ref<List<Ref<TE::SpriteRenderer>>> loose = New<List<Ref<TE::SpriteRenderer>>>();
            for (int32_t i = 0; i < 9; ++i)
                loose->Add(Child(enemy->get_gameObject(), ("Piece" + std::to_string(i)).c_str())->AddComponent<TE::SpriteRenderer>());
            // Two sprites that must stay behind, for different reasons: this one carries a
            // KeepAttached component, the badge below has the exempt tag.
            Ref<TE::SpriteRenderer> gun = Child(enemy->get_gameObject(), "Gun")->AddComponent<TE::SpriteRenderer>();
            gun->get_gameObject()->AddComponent<KeepAttached>();
            Ref<TE::SpriteRenderer> badge = Child(enemy->get_gameObject(), "Badge")->AddComponent<TE::SpriteRenderer>();
            badge->get_gameObject()->set_tag(Text(GameTexts::kFlashExemptTag));
            enemy->SetHealth(0);
            // No frame has passed since the death, so the pieces chosen to disappear still exist
            // and all nine can be examined, fully fitted out.
            for (Ref<TE::SpriteRenderer> sprite : loose)
            {
                Ref<TE::GameObject> piece = sprite->get_gameObject();
                EXPECT_FALSE(sprite->get_transform()->get_parent());
                EXPECT_EQ(0.3f, Native<::SphereCollider>(piece->GetComponent<TE::SphereCollider>())->GetRadius());
                EXPECT_EQ(2.5f, Native<::Rigidbody>(piece->GetComponent<TE::Rigidbody>())->GetDrag());
                EXPECT_EQ(kDeadPiecesLayer, piece->get_layer());
                EXPECT_TRUE(SameColour(white ? TE::Color::get_white() : TE::Color::get_red(), sprite->get_color()));
                EXPECT_EQ(white, static_cast<bool>(piece->GetComponent<EnemyPiece>()));
            }
            // BreakIntoPieces gives a body to the sprites it loosens, so its absence shows that
            // this one was passed over.
            EXPECT_FALSE(gun->get_gameObject()->GetComponent<TE::Rigidbody>()) << "a marked sprite stays";
            EXPECT_FALSE(badge->get_gameObject()->GetComponent<TE::Rigidbody>()) << "an exempt sprite stays";
            RunFor(kStep, kStep);
            int32_t left = 0;
            for (Ref<TE::SpriteRenderer> sprite : loose)
                left += sprite ? 1 : 0;
            // The choice is random per piece, so the check asks only that some stay and some go,
            // not for exactly three missing.
            EXPECT_GT(left, 0);
            EXPECT_LT(left, 9) << "about one piece in three goes at the end of the frame";
            // The pieces no longer belong to the enemy and outlive it, so the rest are removed by
            // hand before the next round.
            for (Ref<TE::SpriteRenderer> sprite : loose)
                if (sprite)
                    TE::Object::DestroyImmediate(sprite->get_gameObject());
        }
    }

    // All objects stand on one line along x: the enemy at 2, the player at 8 and later the wall at
    // 5, so the ray is 6 long and the wall lies halfway.
    TEST_F(UnarmedEnemyTest, ItSeesThePlayerUnlessSomethingWithoutAPlayerIsInTheWay)
    {
        Ref<UnarmedEnemy> enemy = MakeStartedUnarmed();
        EXPECT_FALSE(enemy->CanSeePlayer()) << "no player";
        Ref<Player> player = MakePlayer([](const Ref<Player>& p) {
            p->get_transform()->set_position(Vector3(8.0f, 3.0f, 0.0f));
            p->get_gameObject()->AddComponent<TE::BoxCollider>();
        });
        RunFor(kStep, kStep);
        EXPECT_TRUE(enemy->CanSeePlayer()) << "the first thing hit is the player";
        // Without a collider the player can no longer be hit, so the ray runs its full length. The
        // enemy's own box around the starting point does not count as a hit either, or the answer
        // would be false.
        TE::Object::DestroyImmediate(player->GetComponent<TE::BoxCollider>());
        EXPECT_TRUE(enemy->CanSeePlayer()) << "nothing hit";
        Ref<TE::GameObject> wall = MakeGameObject("Wall");
        wall->AddComponent<TE::BoxCollider>();
        wall->get_transform()->set_position(Vector3(5.0f, 3.0f, 0.0f));
        EXPECT_FALSE(enemy->CanSeePlayer());
        // The wall is still the first thing hit; the answer changes through this setting alone.
        enemy->seesThroughObstacles = true;
        EXPECT_TRUE(enemy->CanSeePlayer());
    }

    TEST_F(UnarmedEnemyTest, ThePlayersTouchHurtsAnUnarmedEnemyThroughItsEntry)
    {
        Ref<UnarmedEnemy> enemy = MakeStartedUnarmed(5);
        Ref<Player> player = MakePlayer([](const Ref<Player>& p) {
            p->touchDamage = 2;
            p->touchInterval = 0.05f;
        });
        // Passes the player's touch interval of 0.05 s, so the next touch counts.
        RunFor(0.1, kStep);
        // The player's touch arrives through TakeDamage: 5 less the player's touchDamage of 2
        // leaves 3, and the relative velocity of the contact is kept as the hit's force.
        player->OnCollisionEnter(ContactWith(enemy->get_gameObject(), Vector3(1.0f, 0.0f, 0.0f)));
        EXPECT_EQ(3, enemy->GetHealth());
        EXPECT_EQ(Describe(Vector3(1.0f, 0.0f, 0.0f)), Describe(enemy->lastHitForce));
        EXPECT_EQ(0.0f, player->touchTimer);
        // No time has passed since the timer went back to 0, so this touch is refused; otherwise
        // health would fall to 1.
        player->OnCollisionStay(ContactWith(enemy->get_gameObject(), Vector3()));
        EXPECT_EQ(3, enemy->GetHealth()) << "within the interval";
    }
}
