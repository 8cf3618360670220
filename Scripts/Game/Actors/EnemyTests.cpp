// The armed enemy: XP and statistics of its hits and kills, health and
// healing, alerts, its death (drops, pieces, objects, popup) happening once,
// sight, timed drops, touches (also an unarmed enemy's of the player), and
// path movement.
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Scripts/Engine/Animation/Animator.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/EnemyPiece.h"
#include "Scripts/Game/Actors/EnemyTestSupport.h"
#include "Scripts/Game/Actors/KeepAttached.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"
#include "Scripts/Game/Actors/XpPopup.h"
#include "Scripts/Game/Pathfinding/JumpPointGrid.h"
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"
#include "Scripts/Kits/TileMap/TileData.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    Ref<String> Tag(const char* text) { return Text(text); }

    // Gives each of the eight rewards its own value: the tens digit stands for the attacker (1
    // player, 2 sidekick) and the units digit for the difficulty. A wrong number in a failed check
    // thus names the field that was read, as 23 for a sidekick at difficulty 3.
    void SetXp(const Ref<Enemy>& e)
    {
        e->xpPlayerKillDifficulty1 = 11;
        e->xpPlayerKillDifficulty2 = 12;
        e->xpPlayerKillDifficulty3 = 13;
        e->xpPlayerKillDifficulty4 = 14;
        e->xpSidekickKillDifficulty1 = 21;
        e->xpSidekickKillDifficulty2 = 22;
        e->xpSidekickKillDifficulty3 = 23;
        e->xpSidekickKillDifficulty4 = 24;
    }

    // Hits one enemy under changing difficulty and attacker tag and reads the reward that each hit
    // leaves in xpReward. Difficulties outside 1 to 4, here 0 and 7, take the value of difficulty
    // 2, so the player's reward is 12 and the sidekick's 22. A neutral attacker or another armed
    // enemy leaves the reward alone.
    TEST_F(EnemyTest, EachHitTakesTheXpOfTheDifficultyAndTheAttacker)
    {
        Ref<Enemy> enemy = MakeStartedEnemy(Vector3(0, 0, 0), [](const Ref<Enemy>& e) {
            SetXp(e);
            // The health must outlast one hit for each case. If the enemy died on the way, the
            // later hits would do nothing and their cases would fail.
            e->maxHealth = 1000;
        });
        struct Case { int32_t difficulty; const char* tag; int32_t xp; };
        const Case cases[] = {
            { 1, GameTexts::kPlayerTag, 11 }, { 2, GameTexts::kPlayerTag, 12 }, { 3, GameTexts::kPlayerTag, 13 }, { 4, GameTexts::kPlayerTag, 14 },
            { 0, GameTexts::kPlayerTag, 12 }, { 7, GameTexts::kPlayerTag, 12 }, { 1, GameTexts::kSidekickTag, 21 }, { 4, GameTexts::kSidekickTag, 24 },
            { 0, GameTexts::kSidekickTag, 22 }, { 3, GameTexts::kNeutralAttackerTag, -1 }, { 3, GameTexts::kArmedEnemyTag, -1 },
        };
        for (const Case& c : cases)
        {
            enemy->difficulty = c.difficulty;
            // The marker -1 is no reward that SetXp hands out, so a hit that writes nothing can be
            // told from one that writes. Without this reset the value of the case before would
            // remain and hide the difference.
            enemy->xpReward = -1;
            enemy->TakeDamage(1, Tag(c.tag), 1, Vector3(0, 0, 0), Vector3(0, 0, 0));
            EXPECT_EQ(c.xp, enemy->xpReward) << c.tag << " at difficulty " << c.difficulty << " (-1: left as it was)";
        }
        // One point for each of the eleven cases, 989 left: hits that leave the reward alone still
        // cost health.
        EXPECT_EQ(1000 - 11, enemy->get_Health());
    }

    // Works out the full set of counters expected after a kill and compares it with the real one.
    // A player's kill of type 6 raises the death counter of that type and adds 12 XP, but raises
    // no player kill counter. Types 0 and 8 raise neither of the two and still bring the XP. A
    // neutral kill of type 2 counts the death alone.
    TEST_F(EnemyTest, AKillCountsItsTypeForTypesOneToSevenAndTheSquadsKillAndXpForOneToFive)
    {
        struct Case { const char* tag; int32_t type; };
        const Case cases[] = {
            { GameTexts::kPlayerTag, 1 }, { GameTexts::kPlayerTag, 3 }, { GameTexts::kPlayerTag, 6 }, { GameTexts::kPlayerTag, 0 },
            { GameTexts::kSidekickTag, 5 }, { GameTexts::kSidekickTag, 7 }, { GameTexts::kNeutralAttackerTag, 2 }, { GameTexts::kPlayerTag, 8 },
        };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            Ref<Enemy> enemy = MakeStartedEnemy(Vector3(x += 3.0f, 0, 0), [](const Ref<Enemy>& e) { SetXp(e); });
            // The counters carry on from case to case, so the expectation starts from their values
            // just before the hit. Comparing the whole list also catches a counter that should not
            // have moved.
            std::vector<int32_t> expected;
            for (int32_t i = 0; i < LevelManager::kCounterCount; ++i)
                expected.push_back(Counter(i));
            const bool byPlayer = std::string(c.tag) == GameTexts::kPlayerTag;
            const bool bySidekick = std::string(c.tag) == GameTexts::kSidekickTag;
            if (TypeOffset(c.type, 7) >= 0)
                ++expected[kEnemyDeaths + TypeOffset(c.type, 7)];
            // The kill counters of player and sidekick cover types 1 to 5, fewer than the death
            // counters above, so a sidekick's kill of type 7 passes the first condition and fails
            // this one.
            if (TypeOffset(c.type, 5) >= 0 && (byPlayer || bySidekick))
                ++expected[(byPlayer ? kPlayerKills : kSidekickKills) + TypeOffset(c.type, 5)];
            // The XP depends on the attacker and not on the damage type. No difficulty is set
            // here, and 12 and 22 are the values that difficulty 2 and the out-of-range ones give.
            expected[kXpCounter] += byPlayer ? 12 : bySidekick ? 22 : 0;

            enemy->TakeDamage(5, Tag(c.tag), c.type, Vector3(0, 0, 0), Vector3(0, 0, 0));
            EXPECT_EQ(0, enemy->get_Health()) << "never below 0";
            std::vector<int32_t> counters;
            for (int32_t i = 0; i < LevelManager::kCounterCount; ++i)
                counters.push_back(Counter(i));
            EXPECT_EQ(expected, counters) << c.tag << " type " << c.type;
            // Destruction is deferred to the end of the frame. After it the reference still exists
            // but tests false, as references to destroyed engine objects do.
            RunFrames(1);
            EXPECT_FALSE(enemy) << "destroyed at the end of the frame";
        }
    }

    // Traces the health through 5, still 5 after healing 3 at the maximum, 2 after the hit of 3,
    // and 5 again after healing 10, where an uncapped sum would be 12. The effect belongs to the
    // one healing that started below the maximum.
    TEST_F(EnemyTest, HealingStopsAtTheMaximumAndShowsItsEffectOnlyBelowIt)
    {
        Ref<Enemy> enemy = MakeStartedEnemy(Vector3(2, 3, 0), [&](const Ref<Enemy>& e) {
            e->maxHealth = 5;
            e->healEffectPrefab = Loose("Heal");
        });
        enemy->AddHealth(3);
        EXPECT_EQ(5, enemy->get_Health());
        EXPECT_EQ(0, CopiesNamed("Effect", "Heal")) << "no effect at full health";
        enemy->TakeDamage(3, Tag(GameTexts::kNeutralAttackerTag), 0, Vector3(0, 0, 0), Vector3(0, 0, 0));
        enemy->AddHealth(10);
        EXPECT_EQ(5, enemy->get_Health());
        ASSERT_EQ(1, CopiesNamed("Effect", "Heal"));
        // Two seconds pass to show that nothing on the enemy's side removes the effect; an effect
        // prefab that should vanish has to see to that itself.
        RunFor(2.0);
        ASSERT_EQ(1, CopiesNamed("Effect", "Heal")) << "the enemy never destroys it";
    }

    // Sets two reactions to a hit side by side: the alert, which widens the sight range to a fixed
    // value however often it comes, and the speed-up, which multiplies on each hit and leaves the
    // alert state untouched. The second half enters the alert through a tagged trigger instead.
    TEST_F(EnemyTest, EveryHitAlertsUnlessTheEnemySpeedsUpAndTheAlertTriggerAlertsOnce)
    {
        Ref<Enemy> alerted = MakeEnemy(Vector3(0, 0, 0), [](const Ref<Enemy>& e) { e->maxHealth = 100; });
        Ref<Enemy> sprinter = MakeEnemy(Vector3(5, 0, 0), [](const Ref<Enemy>& e) {
            e->maxHealth = 100;
            e->speedsUpWhenHit = true;
            // Equal bounds leave 3 as the one possible speed, so the result after the hits can be
            // stated exactly: 3, then 6, then 12.
            e->minSpeed = e->maxSpeed = 3.0f;
        });
        // The enemies need a frame to start before they are hit, as the speed and the alerted
        // range checked below are set up by then.
        RunFrames(1);
        for (int32_t hit = 0; hit < 2; ++hit)
        {
            for (const Ref<Enemy>& e : { alerted, sprinter })
                e->TakeDamage(1, Tag(GameTexts::kNeutralAttackerTag), 0, Vector3(0, 0, 0), Vector3(0, 0, 0));
            // Checked after both hits, because a range doubled per hit would pass the first check
            // with 20 and fail the second with 40.
            EXPECT_EQ(20.0f, alerted->sightRange) << "the doubled range of Awake, hit " << hit;
        }
        EXPECT_TRUE(alerted->aggressive && alerted->seesThroughObstacles && alerted->alerted);
        EXPECT_EQ(12.0f, sprinter->moveSpeed) << "doubled on every hit";
        EXPECT_FALSE(sprinter->aggressive || sprinter->seesThroughObstacles || sprinter->alerted);
        EXPECT_EQ(10.0f, sprinter->sightRange);

        Ref<TE::GameObject> zone = MakeGameObject("AlertZone");
        zone->set_tag(Text(GameTexts::kAlertTriggerTag));
        Ref<TE::Collider> zoneCollider = zone->AddComponent<TE::BoxCollider>();
        Ref<Enemy> guard = MakeStartedEnemy(Vector3(9, 0, 0), [](const Ref<Enemy>&) {});
        guard->OnTriggerEnter(zoneCollider);
        EXPECT_EQ(20.0f, guard->sightRange);
        // A value that no alert produces serves as a marker. Were the second trigger to alert
        // again, it would put the range back to 20.
        guard->sightRange = 4.0f;
        guard->OnTriggerEnter(zoneCollider);
        EXPECT_EQ(4.0f, guard->sightRange) << "an alerted enemy is not alerted again";
        Ref<Enemy> other = MakeStartedEnemy(Vector3(12, 0, 0), [](const Ref<Enemy>&) {});
        // Any collider without the alert tag will do here; the wall stands far off and its
        // collider is simply handed to the handler.
        other->OnTriggerEnter(Wall(Vector3(30, 0, 0))->GetComponent<TE::Collider>());
        EXPECT_FALSE(other->alerted) << "an untagged trigger";
    }

    // Follows a hit in time. With a flash of 0.25 s the body is still red after 0.125 s and white
    // again after 0.375 s in total. The bar shows the ratio as its x scale, so 3 of 4 health gives
    // 0.75 while y and z stay 1.
    TEST_F(EnemyTest, AHitFlashesAllButExemptSpritesForItsDurationAndTheBarShowsTheHealthRatio)
    {
        Ref<TE::GameObject> bar;
        Ref<Enemy> enemy = MakeStartedEnemy(Vector3(0, 0, 0), [&](const Ref<Enemy>& e) {
            e->maxHealth = 4;
            e->hitFlashDuration = 0.25f;
            e->showHealthBar = true;
            bar = Child(e->get_gameObject(), "Bar");
            e->healthBar = bar;
        });
        // Both sprites are added after the enemy has started, so the flash has to find them when
        // the hit comes. A list of sprites gathered once at the start would miss them.
        Ref<TE::SpriteRenderer> body = Child(enemy->get_gameObject(), "Body")->AddComponent<TE::SpriteRenderer>();
        Ref<TE::SpriteRenderer> badge = Child(enemy->get_gameObject(), "Badge")->AddComponent<TE::SpriteRenderer>();
        badge->get_gameObject()->set_tag(Text(GameTexts::kFlashExemptTag));
        enemy->TakeDamage(1, Tag(GameTexts::kNeutralAttackerTag), 0, Vector3(0, 0, 0), Vector3(0, 0, 0));
        EXPECT_TRUE(TE::Color::op_Equality(TE::Color::get_red(), body->get_color()));
        EXPECT_TRUE(TE::Color::op_Equality(TE::Color::get_white(), badge->get_color())) << "the exempt sprite keeps its colour";
        RunFor(0.125);
        EXPECT_TRUE(TE::Color::op_Equality(TE::Color::get_red(), body->get_color())) << "within the flash";
        EXPECT_EQ(Describe(Vector3(0.75f, 1, 1)), Describe(bar->get_transform()->get_localScale()));
        RunFor(0.25);
        EXPECT_TRUE(TE::Color::op_Equality(TE::Color::get_white(), body->get_color()));

        // The missing bar is reported through the log, so this capture must tolerate errors. It is
        // opened only now, which keeps the frames that had a bar out of the count.
        LogCapture log(LogCapture::kAllowErrors);
        enemy->healthBar = Ref<TE::GameObject>();
        RunFrames(2);
        int32_t lines = 0;
        // Counts just the lines with this text, so other messages from the same two frames do not
        // disturb the result.
        for (const CapturedLogMessage& message : log.GetMessages())
            lines += message.message == GameTexts::kMissingHealthBarLog ? 1 : 0;
        EXPECT_EQ(2, lines) << "every frame without a bar";
    }

    // Uses the two ends of the chance, 0 and 100, where the outcome needs no luck. Twelve deaths
    // for each give a comparison that is off by one at either end several rolls in which to show
    // itself.
    TEST_F(EnemyTest, DeathDropsByItsChance)
    {
        struct Case { int32_t chance; int32_t drops; } cases[] = { { 0, 0 }, { 100, 12 } };
        for (const Case& c : cases)
        {
            // The chance is part of the name, so that the copies of the two cases are counted
            // apart.
            Ref<TE::GameObject> drop = Loose(("Drop" + std::to_string(c.chance)).c_str(), kSpawnedTagName);
            for (int32_t i = 0; i < 12; ++i)
            {
                Ref<Enemy> enemy = MakeStartedEnemy(Vector3(static_cast<float>(i), 0, 0), [&](const Ref<Enemy>& e) {
                    e->dropOnDeath = true;
                    e->deathDropChance = c.chance;
                    e->deathDropPrefab = drop;
                });
                enemy->Die();
            }
            EXPECT_EQ(c.drops, CopiesNamed(kSpawnedTagName, Utf8(drop->get_name()))) << "chance " << c.chance;
        }
    }

    // Kills an enemy with everything enabled that a death can set off, and checks in two steps:
    // what is there at once in the frame of the death, and what is left when that frame is over.
    TEST_F(EnemyTest, DeathBreaksThePiecesAndSpawnsItsObjectsAndThePopupOfTheLastSquadHit)
    {
        AddTextRecorder(m_Recorders);
        // The death takes its popup from the pool. The parked copy fetched below is the one the
        // pool will hand out, so what is set on that copy shows up in the recorder.
        Ref<TE::GameObject> popup = PoolPrefab("Popup", [&](const Ref<TE::GameObject>& p) { p->AddComponent<XpPopup>(); });
        // Copies drop references to stand-ins, so the parked copy gets them.
        Ref<XpPopup> parked = s_Pool.Get()->GetPrefabPool(popup)->get_despawned()->get_Item(0)->GetComponent<XpPopup>();
        parked->xpText = StandIn<TE::TextMesh>("popup");
        parked->popupAnimator = StandIn<TE::Animator>("popup animator");
        Ref<TE::GameObject> objectA = PoolPrefab("DeathA", [](const Ref<TE::GameObject>& p) { p->set_tag(Text(kSpawnedTagName)); });
        Ref<TE::GameObject> objectB = PoolPrefab("DeathB", [](const Ref<TE::GameObject>& p) { p->set_tag(Text(kSpawnedTagName)); });
        Ref<Enemy> enemy = MakeStartedEnemy(Vector3(1, 2, 0), [&](const Ref<Enemy>& e) {
            SetXp(e);
            // Two hits of 1 are needed: the player's sets the reward of 12, and the neutral one
            // then kills without replacing it.
            e->maxHealth = 2;
            e->breakIntoPieces = true;
            e->addComponentToPieces = true;
            e->pieceColliderRadius = 0.3f;
            e->showXpPopup = true;
            e->xpPopupPrefab = popup;
            e->spawnDeathObjectA = e->spawnDeathObjectB = true;
            e->deathObjectAPrefab = objectA;
            e->deathObjectBPrefab = objectB;
        });
        Ref<List<Ref<TE::SpriteRenderer>>> pieces = New<List<Ref<TE::SpriteRenderer>>>();
        // Twelve pieces, because each one may either fly off or vanish at once by a draw; with few
        // of them, one of the outcomes might not occur at all.
        for (int32_t i = 0; i < 12; ++i)
            pieces->Add(Child(enemy->get_gameObject(), ("Piece" + std::to_string(i)).c_str())->AddComponent<TE::SpriteRenderer>());
        // This tag makes the piece end up white, while the untagged ones are red. It sits on piece
        // 0, which the colour check below treats apart.
        pieces->get_Item(0)->get_gameObject()->set_tag(Text(GameTexts::kWhitePiecesTag));
        // Two sprites that must not become pieces, for different reasons: one by a component on
        // its object, the other by the tag that also spares it the flash.
        Ref<TE::SpriteRenderer> marked = Child(enemy->get_gameObject(), "Marked")->AddComponent<TE::SpriteRenderer>();
        marked->get_gameObject()->AddComponent<KeepAttached>();
        Ref<TE::SpriteRenderer> exempt = Child(enemy->get_gameObject(), "Exempt")->AddComponent<TE::SpriteRenderer>();
        exempt->get_gameObject()->set_tag(Text(GameTexts::kFlashExemptTag));

        enemy->TakeDamage(1, Tag(GameTexts::kPlayerTag), 1, Vector3(0, 0, 0), Vector3(0, 0, 0));
        enemy->TakeDamage(1, Tag(GameTexts::kNeutralAttackerTag), 0, Vector3(0, 0, 0), Vector3(0, 0, 0));
        EXPECT_EQ((std::vector<std::string>{ "popup text +12 XP" }), Record().Texts("popup text")) << "the last squad hit's reward, though a neutral touch killed";
        EXPECT_EQ(1, CopiesNamed(kSpawnedTagName, "DeathA"));
        EXPECT_EQ(1, CopiesNamed(kSpawnedTagName, "DeathB"));
        // The parents are compared before the frame ends, while the enemy still exists to be
        // compared with.
        for (Ref<TE::SpriteRenderer> kept : { marked, exempt })
            EXPECT_TRUE(TE::Object::op_Equality(kept->get_transform()->get_parent(), enemy->get_transform())) << "marked and flash-exempt sprites stay";
        RunFrames(1);
        int32_t gone = 0;
        for (int32_t i = 0; i < pieces->get_Count(); ++i)
        {
            Ref<TE::SpriteRenderer> sprite = pieces->get_Item(i);
            // A piece that lost its draw has been destroyed, so its reference tests false and it
            // must not be used further. The index still counts it, which keeps piece 0 the tagged
            // one.
            if (!sprite)
            {
                ++gone;
                continue;
            }
            Ref<TE::GameObject> piece = sprite->get_gameObject();
            // A surviving piece must have no parent, or it would have been destroyed together with
            // the enemy. Radius, body, component and layer are what the break-up puts on it.
            EXPECT_FALSE(sprite->get_transform()->get_parent()) << "piece " << i;
            EXPECT_EQ(0.3f, Native<::SphereCollider>(piece->GetComponent<TE::SphereCollider>())->GetRadius());
            EXPECT_TRUE(piece->GetComponent<TE::Rigidbody>());
            EXPECT_TRUE(piece->GetComponent<EnemyPiece>());
            EXPECT_EQ(kDeadPiecesLayer, piece->get_layer());
            EXPECT_TRUE(TE::Color::op_Equality(i == 0 ? TE::Color::get_white() : TE::Color::get_red(), sprite->get_color())) << "piece " << i;
        }
        // The seeded generator gives 4 of 12 here; every draw is 0, 1 or 2.
        EXPECT_GT(gone, 0);
        // Both bounds are strict, so each outcome must occur at least once without fixing the
        // exact number. Had all twelve vanished, the checks on a surviving piece in the loop above
        // would never have run.
        EXPECT_LT(gone, 12);
        EXPECT_FALSE(enemy);
        for (Ref<TE::SpriteRenderer> kept : { marked, exempt })
            EXPECT_FALSE(kept) << "gone with the enemy";
    }

    // The popup as the data builder makes it: a pooled XpPopup whose text
    // is a real TextMesh on a child. Its text is written, and the kill, the
    // drop and the destruction follow in the same frame, with the animator
    // or without one.
    TEST_F(EnemyTest, DeathWritesThePopupsTextAndCompletesWithOrWithoutAnAnimator)
    {
        for (bool animated : { true, false })
        {
            SCOPED_TRACE(animated ? "with an animator" : "without an animator");
            // Keeps the prefab names of the two rounds apart, so the second round's drop count
            // does not include the first one's copy.
            const std::string suffix = animated ? "A" : "B";
            Ref<TE::GameObject> popup = PoolPrefab(("Popup" + suffix).c_str(), [&](const Ref<TE::GameObject>& p) {
                Ref<XpPopup> shown = p->AddComponent<XpPopup>();
                Ref<TE::GameObject> text = Child(p, "Text");
                shown->xpText = text->AddComponent<TE::TextMesh>();
                shown->alternateXpText = shown->xpText;
            });
            Ref<XpPopup> parked = s_Pool.Get()->GetPrefabPool(popup)->get_despawned()->get_Item(0)->GetComponent<XpPopup>();
            if (animated)
                parked->popupAnimator = StandIn<TE::Animator>("popup animator");
            Ref<TE::GameObject> drop = Loose(("Drop" + suffix).c_str(), kSpawnedTagName);
            // The counter is not reset between the two rounds, so the check is made against the
            // value before this one.
            const int32_t kills = Counter(kKillCounter);
            Ref<Enemy> enemy = MakeStartedEnemy(Vector3(0, 0, 0), [&](const Ref<Enemy>& e) {
                SetXp(e);
                e->countKill = true;
                e->showXpPopup = true;
                e->xpPopupPrefab = popup;
                e->dropOnDeath = true;
                e->deathDropChance = 100;
                e->deathDropPrefab = drop;
            });
            // The hit sets the reward of 12 and Die completes the death. Should the hit have
            // killed already, Die adds nothing, so one kill and one drop are right in either case.
            enemy->TakeDamage(1, Tag(GameTexts::kPlayerTag), 1, Vector3(0, 0, 0), Vector3(0, 0, 0));
            enemy->Die();
            EXPECT_EQ(std::string(GameTexts::kXpPrefix) + "12" + GameTexts::kXpSuffix, Utf8(parked->xpText->get_text()));
            EXPECT_EQ(kills + 1, Counter(kKillCounter));
            EXPECT_EQ(1, CopiesNamed(kSpawnedTagName, Utf8(drop->get_name())));
            RunFrames(1);
            EXPECT_FALSE(enemy);
        }
    }

    // An enemy that has died stays in the scene until the frame ends, so further hits can still
    // reach it. With a health of 1 the first bullet kills, and the other four and Die must change
    // nothing: the XP is 12 and not 60, and each effect, drop and counter comes once.
    TEST_F(EnemyTest, ASecondHitOrDeathInTheFrameOfTheDeathDoesNothing)
    {
        Ref<TE::GameObject> drop = Loose("Drop", kSpawnedTagName);
        Ref<Enemy> enemy = MakeStartedEnemy(Vector3(0, 0, 0), [&](const Ref<Enemy>& e) {
            SetXp(e);
            e->maxHealth = 1;
            e->countKill = true;
            e->deathEffectPrefab = Loose("DeathEffect");
            e->dropOnDeath = true;
            e->deathDropChance = 100;
            e->deathDropPrefab = drop;
        });
        // Weapon 3's five bullets, then a power-up that kills every enemy.
        for (int32_t bullet = 0; bullet < 5; ++bullet)
            enemy->TakeDamage(1, Tag(GameTexts::kPlayerTag), 1, Vector3(0, 0, 0), Vector3(0, 0, 0));
        enemy->Die();
        EXPECT_TRUE(enemy) << "alive to the end of the frame";
        EXPECT_EQ(1, CopiesNamed("Effect", "DeathEffect"));
        EXPECT_EQ(1, CopiesNamed("Effect", "HitEffect"));
        EXPECT_EQ(1, CopiesNamed(kSpawnedTagName, "Drop"));
        EXPECT_EQ(1, Counter(kKillCounter));
        EXPECT_EQ(12, Counter(kXpCounter));
        EXPECT_EQ(1, Counter(kPlayerKills));
        EXPECT_EQ(1, Counter(kEnemyDeaths));
    }

    // Moves one player and one wall through the cases and asks the same enemy each time. An open
    // view suffices at any distance unless the range is limited; the permission to see through
    // obstacles lifts the wall but not the limit.
    TEST_F(EnemyTest, TheEnemySeesALivePlayerThroughNothingOrThroughWallsWhenAllowedWithinItsRangeWhenLimited)
    {
        Ref<Enemy> enemy = MakeStartedEnemy(Vector3(0, 0, 0), [](const Ref<Enemy>& e) {
            // The enemy must stay at the origin, or the distances in the table would no longer be
            // the real ones.
            e->stationary = true;
            e->canShoot = false;
        });
        EXPECT_FALSE(enemy->CanSeePlayer()) << "no player";
        Ref<Player> player = MakeBoxedPlayer(Vector3(50, 0, 0));
        Ref<TE::GameObject> wall = Wall(Vector3(0, 0, 0));
        // The distances lie on both sides of the sight range of 10: 8 is within it and 15 beyond
        // it, while 50 shows that the range is ignored when it is not limited.
        struct Case { const char* name; bool wall; bool seesThrough; bool limit; float distance; bool seen; };
        const Case cases[] = {
            { "nothing between, far", false, false, false, 50.0f, true },
            { "a wall", true, false, false, 8.0f, false },
            { "a wall, seen through", true, true, false, 50.0f, true },
            { "through a wall, beyond the range", true, true, true, 15.0f, false },
            { "through a wall, within the range", true, true, true, 8.0f, true },
            { "nothing between, beyond the range", false, false, true, 15.0f, false },
        };
        for (const Case& c : cases)
        {
            enemy->seesThroughObstacles = c.seesThrough;
            enemy->limitSightRange = c.limit;
            player->get_transform()->set_position(Vector3(c.distance, 0, 0));
            // The wall stands halfway, at 4 for a distance of 8. When a case wants none it is
            // parked at -20, behind the enemy, since the player is always on the positive side.
            wall->get_transform()->set_position(Vector3(c.wall ? c.distance / 2 : -20.0f, 0, 0));
            // A frame passes after the moves so that the sight check works with the new places.
            RunFrames(1);
            EXPECT_EQ(c.seen, enemy->CanSeePlayer()) << c.name;
        }
        // The immediate form leaves no frame in which the enemy could notice the loss, so the
        // check itself must cope with a player that is gone.
        TE::Object::DestroyImmediate(player->get_gameObject());
        EXPECT_FALSE(enemy->CanSeePlayer()) << "a destroyed player";
    }

    TEST_F(EnemyTest, ATimedDropComesOnceUnlessRepeated)
    {
        struct Case { bool repeat; int32_t drops; } cases[] = { { false, 1 }, { true, 7 } };
        for (const Case& c : cases)
        {
            // The enemy of the first case keeps running during the second, so each case needs a
            // drop name of its own to be counted by.
            Ref<TE::GameObject> drop = Loose(c.repeat ? "Repeated" : "Once", kSpawnedTagName);
            MakeEnemy(Vector3(c.repeat ? 5.0f : 0.0f, 0, 0), [&](const Ref<Enemy>& e) {
                e->timedDrops = true;
                e->dropInterval = 0.25f;
                e->repeatDrops = c.repeat;
                e->dropPrefab = drop;
            });
            // Frames of 1/8 s: the timer passes 0.25 in its fourth frame, so
            // a drop every 4 frames (the drop frame counts no time).
            RunFrames(28);
            // After 28 frames the repeating enemy has dropped 28 / 4 = 7 times, and the other has
            // stopped after its first.
            EXPECT_EQ(c.drops, CopiesNamed(kSpawnedTagName, Utf8(drop->get_name()))) << (c.repeat ? "repeated" : "once");
        }
    }

    // The timer restarts on contact with a mere wall too, not just with the player. After one
    // second it stands near 1 if nothing was touched, while contact sets it back whenever it has
    // passed 0.2, so the limit of 0.5 tells the two apart.
    TEST_F(EnemyTest, AnyContactRestartsTheTouchTimerOnceItIsReady)
    {
        struct Case { bool wall; bool reset; } cases[] = { { false, false }, { true, true } };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            // Ten units between the cases keep the enemies clear of each other and of the wall,
            // whose contact would also restart a timer.
            x += 10.0f;
            Ref<Enemy> enemy = MakeEnemy(Vector3(x, 0, 0), [](const Ref<Enemy>& e) { e->touchDamageInterval = 0.2f; });
            if (c.wall)
                Wall(Vector3(x + 0.9f, 0, 0));
            RunFor(1.0, 0.02);
            EXPECT_EQ(c.reset, enemy->touchTimer < 0.5f) << (c.wall ? "touching a wall" : "touching nothing") << ": " << enemy->touchTimer;
        }
    }

    // Compares the hit that reaches the player from the two kinds of enemy. Amount, type, point
    // and force agree; the attacker's tag differs, and the attack trigger of the animator is
    // expected from the armed one alone.
    TEST_F(EnemyTest, ATouchHurtsThePlayerAsTheArmedEnemysOwnAndAsNoOnesForAnUnarmedOne)
    {
        MakeCameraMover();
        const std::string attack = "animator trigger " + std::to_string(AnimatorParameterIds::Get(AnimatorParameterIds::kThrow));
        struct Case { bool armed; const char* tag; } cases[] = { { true, GameTexts::kArmedEnemyTag }, { false, GameTexts::kNeutralAttackerTag } };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            x += 10.0f;
            Ref<RecordingPlayer> player = MakeTargetPlayer<RecordingPlayer>(Vector3(x, 0.0f, 0.0f));
            // The received hits and the recorded calls are shared between the cases, so both lists
            // must be emptied or the second case would find the first one's entries.
            RecordingReceiver::Hits().clear();
            Record().calls.clear();
            // A ready touch of 3 from an enemy beside the player.
            Ref<Enemy> armed;
            Ref<UnarmedEnemy> unarmed;
            if (c.armed)
            {
                armed = MakeStartedEnemy(Vector3(x + 3.0f, 1.0f, 0.0f), [](const Ref<Enemy>& e) {
                    e->canShoot = false;
                    e->stationary = true;
                    e->touchDamage = 3;
                    e->fireTriggerOnTouch = true;
                });
                armed->animator = StandIn<TE::Animator>("animator");
                // Far past the waiting time between touches, so the very next contact counts. A
                // timer that is not ready would let the contact pass without a hit.
                armed->touchTimer = 5.0f;
            }
            else
            {
                Ref<TE::GameObject> holder = MakeGameObject("Unarmed");
                holder->set_tag(Text(GameTexts::kUnarmedEnemyTag));
                holder->get_transform()->set_position(Vector3(x + 3.0f, 1.0f, 0.0f));
                holder->AddComponent<TE::BoxCollider>();
                AddBody(holder);
                unarmed = holder->AddComponent<UnarmedEnemy>();
                unarmed->touchDamage = 3;
                // The enemy starts in this frame, and the timer is set only afterwards, so nothing
                // that happens in the frame can change it.
                RunFrames(1);
                unarmed->touchTimer = 5.0f;
            }
            Ref<TE::Collision> contact = New<TE::Collision>();
            // The contact is made by hand with just a collider and a velocity. The velocity
            // arrives as the force of the hit; the hit point comes from the enemy's own position.
            contact->m_Collider = player->GetComponent<TE::Collider>();
            contact->m_RelativeVelocity = Vector3(0.0f, -4.0f, 0.0f);
            if (armed)
                armed->OnCollisionEnter(contact);
            else
                unarmed->OnCollisionEnter(contact);
            const Vector3 position = (armed ? armed->get_transform() : unarmed->get_transform())->get_position();
            ASSERT_EQ(1u, RecordingReceiver::Hits().size()) << c.tag;
            const ReceivedHit& hit = RecordingReceiver::Hits()[0];
            EXPECT_EQ(3, hit.amount);
            // The unarmed enemy's object carries its own tag, yet its hit arrives under the
            // neutral one. The tag reported is thus not simply read from the object.
            EXPECT_EQ(c.tag, hit.attackerTag);
            EXPECT_EQ(0, hit.damageType);
            EXPECT_EQ(Describe(position), Describe(hit.hitPoint)) << c.tag << ": the enemy's position";
            EXPECT_EQ(Describe(Vector3(0.0f, -4.0f, 0.0f)), Describe(hit.force)) << c.tag;
            EXPECT_EQ(7, player->health) << c.tag << ": the player's own entry takes it";
            EXPECT_EQ(c.armed ? std::vector<std::string>{ attack } : std::vector<std::string>{}, Record().Texts("animator")) << c.tag;
        }
    }

    // Covers a player whose sprite and Rigidbody share one object. An object can hold just one
    // Rigidbody, so a death that turns sprites into loose bodies has to cope with the one already
    // there and still reach its end.
    TEST_F(EnemyTest, AFatalTouchBreaksAPlayerWhoseOwnObjectIsDrawnAndEndsTheLevel)
    {
        MakeCameraMover();
        Ref<Player> player = MakeTargetPlayer(Vector3(0.0f, 0.0f, 0.0f));
        // As in the level: the character's own object carries its sprite
        // beside the body it moves by.
        Ref<TE::SpriteRenderer> sprite = player->get_gameObject()->AddComponent<TE::SpriteRenderer>();
        player->health = 1;
        Ref<Enemy> enemy = MakeStartedEnemy(Vector3(3.0f, 0.0f, 0.0f), [](const Ref<Enemy>& e) {
            e->canShoot = false;
            e->stationary = true;
            e->touchDamage = 3;
        });
        // Held separately so that the object itself can be tested after the death has destroyed
        // it.
        Ref<TE::GameObject> playerObject = player->get_gameObject();
        Ref<TE::Collision> contact = New<TE::Collision>();
        contact->m_Collider = player->GetComponent<TE::Collider>();
        // The flag is static. Were it already set from before, the last check of this test would
        // pass without the level having ended.
        ASSERT_FALSE(LevelManager::gameOverRunning);
        {
            LogCapture log;
            enemy->touchTimer = 5.0f;
            // Uses the handler for a lasting contact, where the touch test before it uses the one
            // for a new contact; a ready touch hurts through either.
            enemy->OnCollisionStay(contact);
            EXPECT_TRUE(player->dead);
            EXPECT_EQ(1, playerObject->GetComponents<TE::Rigidbody>()->GetLength()) << "the death keeps the one body";
            EXPECT_TRUE(TE::Color::op_Equality(TE::Color::get_red(), sprite->get_color())) << "the death ran to its end";
            RunFrames(1);
        }
        EXPECT_FALSE(playerObject) << "the dead character is destroyed";
        EXPECT_TRUE(LevelManager::gameOverRunning) << "and the level ends";
    }

    // Path movement must be switched on in every case; then either an alert or the leave to move
    // without one is enough. Turning is checked on its own afterwards, by calling FaceTarget once.
    TEST_F(EnemyTest, PathMovementNeedsAnAlertOrLeaveAndTurningKeepsToTheTurnSpeed)
    {
        Ref<Enemy> enemy = MakeStartedEnemy(Vector3(0, 0, 0), [](const Ref<Enemy>& e) { e->canShoot = false; });
        MakeBoxedPlayer(Vector3(3, 0, 0));
        struct Case { bool usePath; bool alerted; bool whenNotAlerted; bool moves; };
        const Case cases[] = { { false, true, true, false }, { true, false, false, false }, { true, true, false, true }, { true, false, true, true } };
        for (const Case& c : cases)
        {
            enemy->usePathMovement = c.usePath;
            enemy->alerted = c.alerted;
            enemy->moveWhenNotAlerted = c.whenNotAlerted;
            // Clears the speed that the case before may have set, since a call that does not move
            // the enemy might leave it standing.
            enemy->motor->SetSpeed(0.0f);
            enemy->UpdateMovement();
            EXPECT_NEAR(c.moves ? enemy->moveSpeed : 0.0f, enemy->motor->get_Speed(), 1e-5f) << "path " << c.usePath << ", alerted " << c.alerted << ", not alerted too " << c.whenNotAlerted;
        }

        enemy->get_transform()->set_rotation(TE::Quaternion::get_identity());
        // At 80 degrees a second a frame of 1/8 s allows 10 degrees. The turn goes clockwise
        // towards -90, and since Euler angles are read back from 0 to 360, -10 appears as 350.
        enemy->turnSpeed = 80.0f;
        enemy->FaceTarget();
        // Up towards the player on the right is -90; a frame allows 80 x its time.
        const float frameTime = TE::Time::get_deltaTime();
        // With no time passed the enemy would not turn at all, and the check below would say
        // nothing about the turn speed.
        ASSERT_GT(frameTime, 0.0f);
        EXPECT_NEAR(360.0f - 80.0f * frameTime, enemy->get_transform()->get_eulerAngles().z, 1e-3f);
    }

    class EnemyPathTest : public EnemyTest
    {
    protected:
        // A free corridor of one row of 20 tiles along x from 0 (cell
        // centres at x + 0.5, y -0.5) with its path service.
        void MakeCorridor()
        {
            // One row and twenty columns, so a route along it has no corners and needs no points
            // between start and goal.
            Ref<TileMapKit::TileSystem> system = MakeComponent<TileMapKit::TileSystem>("TileMap");
            system->Initialize(1, 20, 4, 4, Vector3(1, 1, 1));
            for (int32_t column = 0; column < 20; ++column)
            {
                Ref<TileMapKit::TileData> tile = New<TileMapKit::TileData>();
                // Every tile of the row gets the flag before it is set, which leaves no gap in the
                // corridor.
                tile->flags = TileMapKit::TileFlag::kPainted;
                system->SetTile(TileMapKit::TileIndex(0, column), tile);
            }
            // The grid and the path service come last, so they meet a complete row whenever they
            // first read the tiles.
            system->get_gameObject()->AddComponent<JumpPointGrid>();
            system->get_gameObject()->AddComponent<TilePathService>();
        }
    };

    // The methods are called directly and no frame runs between them, so the enemy stays at x 0.5
    // and each distance can be read off the numbers. At 5.5 the player is 5 away, within the 6; at
    // 12.5 it is 12 away and a path is asked for.
    TEST_F(EnemyPathTest, RoamingAsksForAPathOnlyBeyondThePathDistanceAndFollowingDropsNearWaypoints)
    {
        MakeCorridor();
        Ref<Enemy> enemy = MakeStartedEnemy(Vector3(0.5f, -0.5f, 0), [](const Ref<Enemy>& e) {
            e->canShoot = false;
            e->pathDistance = 6.0f;
        });
        Ref<Player> player = MakeBoxedPlayer(Vector3(5.5f, -0.5f, 0));
        enemy->Roam();
        EXPECT_FALSE(enemy->followingPath) << "within the path distance";
        EXPECT_EQ(0, enemy->waypoints->get_Count());
        player->get_transform()->set_position(Vector3(12.5f, -0.5f, 0));
        enemy->Roam();
        ASSERT_TRUE(enemy->followingPath);
        // Asserted, not just expected, because the next line reads item 0 of the list.
        ASSERT_EQ(1, enemy->waypoints->get_Count()) << "start and goal on a straight row, the start dropped";
        EXPECT_EQ(Describe(Vector3(12.5f, -0.5f, 0)), Describe(enemy->waypoints->get_Item(0)));

        // The found route is replaced by two chosen points, one 2 units ahead and one 9. The near
        // one is dropped and the enemy heads for the far one, at the path speed.
        enemy->waypoints->Clear();
        for (Vector3 point : { Vector3(2.5f, -0.5f, 0), Vector3(9.5f, -0.5f, 0) })
            enemy->waypoints->Add(point);
        enemy->FollowPath();
        ASSERT_EQ(1, enemy->waypoints->get_Count()) << "2 units away: dropped";
        EXPECT_EQ(Describe(Vector3(1, 0, 0)), Describe(enemy->motor->get_Direction()));
        EXPECT_EQ(enemy->pathSpeed, enemy->motor->get_Speed());
        // Now 2.9 units away, which still counts as reached. Dropping the last point empties the
        // list and must also end the following.
        enemy->waypoints->set_Item(0, Vector3(3.4f, -0.5f, 0));
        enemy->FollowPath();
        EXPECT_EQ(0, enemy->waypoints->get_Count());
        EXPECT_FALSE(enemy->followingPath) << "the last waypoint reached";
    }
}
