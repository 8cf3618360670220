// The warning, ring and burst spawners on the manual clock with the seeded
// generator: when they spawn, where, how many, and what their class-wide
// restart touches.
#include <algorithm>
#include <cmath>
#include <vector>
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/Spawning/BurstSpawners.h"
#include "Scripts/Game/Actors/Spawning/RingSpawners.h"
#include "Scripts/Game/Actors/Spawning/WarningSpawner.h"

namespace
{
    using namespace ActorTests;

    // Frame length for the stepped runs. The timing tolerances below are given in these steps, and
    // a gap of 0.03 s between burst copies is three of them.
    constexpr double kStep = 0.01;

    bool IsWhite(TE::Color c) { return TE::Color::op_Equality(c, TE::Color::get_white()); }

    class SpawnerTest : public ActorTest
    {
    protected:
        void SetUp() override
        {
            ActorTest::SetUp();
            // The registry is a static of the class, so it outlives a single test. A spawner left
            // in it would be counted and restarted by the next test.
            WarningSpawner::registry = nullptr;
        }

        void TearDown() override
        {
            // Should a spawner be disabled after this line, OnDisable asks for the registry and
            // gets a new empty one, so the slot may be filled again by the time the next SetUp
            // clears it.
            WarningSpawner::registry = nullptr;
            ActorTest::TearDown();
        }

        // A prefab whose copies the fixture counts and removes.
        Ref<TE::GameObject> Prefab(const char* name)
        {
            Ref<TE::GameObject> prefab = MakeGameObject(name);
            // Copies take the tag over from the prefab, and SpawnedCopies looks for that tag. The
            // prefab wears it too but must not count: the tests expect zero copies before the
            // first spawn.
            prefab->set_tag(Text(kSpawnedTagName));
            return prefab;
        }

        // Builds the runtime array that the burst spawners' prefabs field takes, in the order of
        // the list.
        static Ref<Array<Ref<TE::GameObject>>> Prefabs(std::initializer_list<Ref<TE::GameObject>> prefabs)
        {
            Ref<Array<Ref<TE::GameObject>>> array = Array<Ref<TE::GameObject>>::New(static_cast<int32_t>(prefabs.size()));
            int32_t i = 0;
            for (const Ref<TE::GameObject>& prefab : prefabs)
                array->Set(i++, prefab);
            return array;
        }

        static int32_t Copies() { return SpawnedCopies(kSpawnedTagName)->get_Count(); }

        // A warning spawner at (2, 3) with a sprite of its own and one on a
        // child, prefab A only, fixed delay and interval; configure changes
        // it before it wakes.
        template<class Configure>
        Ref<WarningSpawner> MakeWarningSpawner(float delay, float interval, Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject("WarningSpawner");
            // Awake draws the delay and interval and starts both timers as soon as the object is
            // active. The holder therefore stays inactive until all settings are in; a range
            // changed after that would no longer reach the timers.
            holder->SetActive(false);
            holder->get_transform()->set_position(Vector3(2.0f, 3.0f, 0.0f));
            // Needed before waking: Awake looks this renderer up once and Update writes to it
            // without a null test.
            holder->AddComponent<TE::SpriteRenderer>();
            Child(holder, "Glow")->AddComponent<TE::SpriteRenderer>();
            Ref<WarningSpawner> spawner = holder->AddComponent<WarningSpawner>();
            // With both ends equal the random draw can only give that value, so a range of 2 to 2
            // starts at 2 s.
            spawner->startDelayMin = spawner->startDelayMax = delay;
            spawner->intervalMin = spawner->intervalMax = interval;
            spawner->prefabA = Prefab("Crate");
            // Runs after the fixed values and the prefab are set, so a test can override them, and
            // before Awake reads them.
            configure(spawner);
            holder->SetActive(true);
            return spawner;
        }

        // The game time at which the copies first reach count, or -1 within the time limit.
        double RunUntilCopies(int32_t count, double limit)
        {
            for (double passed = 0; passed < limit; passed += kStep)
            {
                if (Copies() >= count)
                    return TE::Time::get_time();
                RunFor(kStep, kStep);
            }
            return Copies() >= count ? TE::Time::get_time() : -1.0;
        }
    };

    TEST_F(SpawnerTest, TheWarningComesItsLeadBeforeTheOneSpawnOfBothPrefabsAndTheSpawnerThenGoes)
    {
        // The seeded draws decide the delay; the prefab B is added.
        Ref<WarningSpawner> spawner = MakeWarningSpawner(0.0f, 0.0f, [&](const Ref<WarningSpawner>& s) {
            s->startDelayMin = 2.0f;
            s->startDelayMax = 4.0f;
            s->intervalMin = 1.0f;
            s->intervalMax = 3.0f;
            s->prefabB = Prefab("Barrel");
        });
        // Holds the value Awake drew from the range. A draw of 3 with the default lead of 1.75
        // would put the warning at 1.25 s and the spawn at 3 s.
        const float delay = spawner->startDelay;
        ASSERT_GE(delay, 2.0f);
        ASSERT_LE(delay, 4.0f);
        Ref<TE::SpriteRenderer> own = spawner->GetComponent<TE::SpriteRenderer>();
        Ref<TE::SpriteRenderer> glow = spawner->get_transform()->Find(Text("Glow"))->GetComponent<TE::SpriteRenderer>();
        const float warnAt = TE::Time::get_time() + delay - spawner->warningLead;
        const float spawnAt = TE::Time::get_time() + delay;

        double warned = -1;
        bool blinked = false;
        // The extra half second ends the loop even if no copy appears; the time check after it
        // then fails.
        while (TE::Time::get_time() < spawnAt + 0.5f)
        {
            RunFor(kStep, kStep);
            // Leaves before the spawner is read again, because it asks for its own destruction in
            // the same call that makes the copies.
            if (Copies() > 0)
                break;
            // Warn sets this field to red, so it marks the warning whatever the blink shows at
            // that moment.
            const bool red = TE::Color::op_Equality(spawner->warningColor, TE::Color::get_red());
            if (!red)
            {
                EXPECT_TRUE(IsWhite(spawner->normalColor) && IsWhite(own->get_color()) && IsWhite(glow->get_color())) << "before the warning the blink is white";
                continue;
            }
            // Keeps the first red frame; later ones must not move the measured time.
            if (warned < 0)
                warned = TE::Time::get_time();
            EXPECT_TRUE(TE::Color::op_Equality(own->get_color(), glow->get_color()));
            // Green is 0 at the red end and 1 at the white end, so below 0.5 the sprite is nearer
            // to red. With the default period of 0.1 a full blink takes 0.2 s, or 20 frames, which
            // leaves several frames in the red half.
            blinked |= own->get_color().g < 0.5f;
        }
        EXPECT_NEAR(warnAt, warned, 2 * kStep);
        EXPECT_TRUE(blinked) << "the warning blinks red";
        EXPECT_NEAR(spawnAt, TE::Time::get_time(), 2 * kStep);
        Ref<List<Ref<TE::GameObject>>> copies = SpawnedCopies(kSpawnedTagName);
        ASSERT_EQ(2, copies->get_Count());
        for (Ref<TE::GameObject> copy : copies)
            EXPECT_EQ(Describe(Vector3(2.0f, 3.0f, 0.0f)), Describe(copy->get_transform()->get_position()));
        EXPECT_FALSE(spawner) << "destroyed after its spawn";
        // Longer than the largest interval of 3 s, so a timer that outlived the spawner would fire
        // at least once and raise the count.
        RunFor(5.0, 0.1);
        EXPECT_EQ(2, Copies());
    }

    TEST_F(SpawnerTest, AKeptSpawnerRespawnsEachIntervalWhileFewerThanItsLimitLive)
    {
        // One prefab means one copy a tick. Limit 0 stops every tick, as 0 live is already not
        // below 0; limit 2 fills at 2 s and 3 s and skips the ticks at 4 s and 5 s; limit 10 lets
        // all four through.
        const struct { int32_t limit; int32_t afterFourTicks; } cases[] = { { 0, 0 }, { 2, 2 }, { 10, 4 } };
        for (const auto& c : cases)
        {
            Ref<WarningSpawner> spawner = MakeWarningSpawner(2.0f, 1.0f, [&](const Ref<WarningSpawner>& s) {
                // With the default of true the spawner would be gone after its first tick.
                s->destroyAfterSpawn = false;
                s->aliveLimit = c.limit;
            });
            RunFor(1.9, 0.1);
            EXPECT_EQ(0, Copies()) << c.limit;
            RunFor(3.2, 0.1); // ticks at 2, 3, 4 and 5
            EXPECT_EQ(c.afterFourTicks, Copies()) << c.limit;
            if (c.limit == 2)
            {
                // Only live instances count: one gone lets the next tick spawn.
                TE::Object::Destroy(SpawnedCopies(kSpawnedTagName)->get_Item(0));
                // Goes from 5.1 s to 6.1 s and so crosses the tick at 6 s, which finds one live
                // copy under the limit of 2.
                RunFor(1.0, 0.1);
                EXPECT_EQ(2, Copies());
                EXPECT_EQ(2, spawner->spawned->get_Count()) << "destroyed entries are dropped";
            }
            // Immediate removal, spawner first, so that the next case starts with no running timer
            // and a copy count of zero.
            TE::Object::DestroyImmediate(spawner->get_gameObject());
            for (Ref<TE::GameObject> copy : SpawnedCopies(kSpawnedTagName))
                TE::Object::DestroyImmediate(copy);
        }
    }

    TEST_F(SpawnerTest, RestartAllRestartsTheSpawnTimersOfEnabledSpawnersOnlyAndLeavesTheWarning)
    {
        // A delay of 2 s and the default lead of 1.75 put this spawner's warnings at 0.25, 1.25
        // and 2.25 s.
        Ref<WarningSpawner> enabled = MakeWarningSpawner(2.0f, 1.0f, [](const Ref<WarningSpawner>& s) { s->destroyAfterSpawn = false; });
        Ref<WarningSpawner> disabled = MakeWarningSpawner(2.0f, 1.0f, [](const Ref<WarningSpawner>& s) { s->destroyAfterSpawn = false; });
        disabled->prefabA = Prefab("Other");
        // It has already woken, so its timers are running; disabling takes it out of the registry
        // but does not cancel them.
        disabled->set_enabled(false);
        EXPECT_EQ(1, WarningSpawner::get_Registry()->get_Count());
        RunFor(1.5, 0.1);
        // At 1.5 s this replaces the enabled spawner's next spawn at 2 s with one at 3.5 s.
        WarningSpawner::RestartAll();
        enabled->warningColor = TE::Color::get_white(); // red since its first warning
        RunFor(0.6, 0.1); // to 2.1: the disabled one's timer still fires
        EXPECT_EQ(0, enabled->spawned->get_Count()) << "restarted: next spawn 2 s after the restart";
        EXPECT_EQ(1, disabled->spawned->get_Count()) << "not registered, not restarted, and its timer runs while disabled";
        // A warning timer restarted at 1.5 s with its own first delay of 0.25 s would have turned
        // this red at 1.75 s.
        EXPECT_TRUE(IsWhite(enabled->warningColor)) << "the warning timer was not restarted";
        RunFor(0.3, 0.1); // past 2.25, the warning's own tick
        EXPECT_TRUE(TE::Color::op_Equality(enabled->warningColor, TE::Color::get_red()));
        RunFor(1.3, 0.1); // past 3.5
        // The clock is now at 3.7 s: the spawn at 3.5 s has come and the one at 4.5 s has not.
        EXPECT_EQ(1, enabled->spawned->get_Count());
    }

    TEST_F(SpawnerTest, RingsSitAroundTheSpawnerOrTheParentAndTheFacingOnesLookAtTheParent)
    {
        const Vector3 spawnerAt(1.0f, 1.0f, 0.0f);
        const Vector3 parentAt(5.0f, -2.0f, 0.0f);
        const struct { bool withParent; bool facing; } cases[] = { { false, false }, { true, false }, { true, true } };
        for (const auto& c : cases)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Ring");
            holder->SetActive(false);
            holder->get_transform()->set_position(spawnerAt);
            Ref<TE::Transform> parent = c.withParent ? MakeGameObject("Hub")->get_transform() : Ref<TE::Transform>();
            if (parent)
                parent->set_position(parentAt);
            // Takes the component as auto so that one set of values serves both ring classes.
            auto configure = [&](auto ring) {
                ring->count = 4;
                ring->radius = 2.0f;
                ring->prefab = Prefab("Orb");
                ring->parent = parent;
            };
            if (c.facing)
                configure(holder->AddComponent<RingSpawnerFacing>());
            else
                configure(holder->AddComponent<RingSpawner>());
            // Woken after the settings are in, as with the warning spawner.
            holder->SetActive(true);
            RunFor(kStep, kStep);

            const Vector3 centre = c.withParent ? parentAt : spawnerAt;
            // Four copies stand 90 degrees apart, starting straight above the centre and going
            // anticlockwise: up, left, down, right.
            const Vector3 offsets[] = { Vector3(0, 2, 0), Vector3(-2, 0, 0), Vector3(0, -2, 0), Vector3(2, 0, 0) };
            // Without a parent the copies become children of the spawner itself. Holder and hub
            // are new in each case, so the child count covers this ring alone.
            Ref<TE::Transform> expectedParent = c.withParent ? parent : holder->get_transform();
            ASSERT_EQ(4, expectedParent->get_childCount()) << c.withParent;
            for (int32_t i = 0; i < 4; ++i)
            {
                Ref<TE::Transform> orb = expectedParent->GetChild(i);
                EXPECT_LT((orb->get_position() - (centre + offsets[i])).get_magnitude(), 1e-4f) << i << " " << Describe(orb->get_position());
                // Forward must be the unit vector from the copy to the parent. Copy 0 stands at
                // (5, 0) above the hub at (5, -2), so it faces (0, -1, 0); copies of the plain
                // ring keep the unrotated forward.
                if (c.facing)
                    EXPECT_LT((orb->get_forward() - (parentAt - orb->get_position()).get_normalized()).get_magnitude(), 1e-4f) << i;
                else
                    EXPECT_LT((orb->get_forward() - Vector3(0, 0, 1)).get_magnitude(), 1e-6f) << i;
            }
            for (Ref<TE::GameObject> copy : SpawnedCopies(kSpawnedTagName))
                TE::Object::DestroyImmediate(copy);
        }
    }

    TEST_F(SpawnerTest, BurstSizesExcludeTheirUpperBoundAndTheInstancesComeTheirDelayApart)
    {
        // Bounds 5 and 6 give 5 only; the defaults stay within 5-14.
        const struct { int32_t min, max; bool simple; } cases[] = { { 5, 5, true }, { 5, 6, true }, { 5, 6, false }, { 5, 15, true }, { 5, 15, false } };
        for (const auto& c : cases)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Bursts");
            holder->SetActive(false);
            holder->get_transform()->set_position(Vector3(4.0f, 0.0f, 0.0f));
            std::vector<int32_t> sizes;
            std::vector<float> times;
            // Settings go in before activation here too. The 1000 frames make 10 s, which holds
            // ten ticks, from 0.5 s to 9.5 s.
            auto run = [&](auto spawner) {
                spawner->startDelay = 0.5f;
                spawner->interval = 1.0f;
                spawner->prefabs = Prefabs({ Prefab("Bat"), Prefab("Rat") });
                spawner->burstMin = c.min;
                spawner->burstMax = c.max;
                holder->SetActive(true);
                int32_t seen = 0;
                for (int32_t frame = 0; frame < 1000; ++frame)
                {
                    RunFor(kStep, kStep);
                    // Gives each copy new in this frame the frame's time. The index carries on
                    // over all bursts, so entries 0 to 4 are the first burst of five and entry 5
                    // opens the second.
                    for (int32_t now = Copies(); seen < now; ++seen)
                        times.push_back(TE::Time::get_time());
                    // Frame 60 ends at 0.61 s, just after the tick at 0.5 s, and every hundredth
                    // frame after it stands in the same place behind its own tick, so each burst
                    // gives one size.
                    if (frame % 100 == 60) // each burst is over 0.6 s after its tick
                        sizes.push_back(spawner->burstSize);
                }
            };
            if (c.simple)
                run(holder->AddComponent<SimpleBurstSpawner>());
            else
                run(holder->AddComponent<BurstSpawner>());
            ASSERT_EQ(10u, sizes.size());
            for (int32_t size : sizes)
            {
                EXPECT_GE(size, c.min);
                // The lower bound itself is allowed even when the bounds are equal: 5 and 5 give
                // max(6, 5) = 6, so the size must be 5, while 5 and 15 allow up to 14.
                EXPECT_LT(size, std::max(c.min + 1, c.max)) << c.min << "-" << c.max;
            }
            if (c.max == 15)
                EXPECT_LT(*std::min_element(sizes.begin(), sizes.end()), *std::max_element(sizes.begin(), sizes.end())) << "drawn anew each burst";
            else
            {
                // Ten bursts of five. The last starts at 9.5 s and needs four gaps of 0.03 s, so
                // it is complete before the run ends.
                ASSERT_EQ(50u, times.size());
                for (size_t i = 1; i < 5; ++i)
                    EXPECT_NEAR(0.03, times[i] - times[i - 1], kStep + 1e-4) << i;
                EXPECT_NEAR(1.0, times[5] - times[0], kStep + 1e-4) << "the next tick";
            }
            TE::Object::DestroyImmediate(holder);
            for (Ref<TE::GameObject> copy : SpawnedCopies(kSpawnedTagName))
                TE::Object::DestroyImmediate(copy);
        }
    }

    TEST_F(SpawnerTest, ATotalLimitStopsTheTimerOnceReachedWhileTheRunningBurstFinishes)
    {
        // Ticks come at 0.5, 1.5, 2.5, 3.5 and 4.5 s. With a limit of 7 the first burst leaves the
        // total at 5, so a second one runs and ends at 10 although it passes 7 on the way; without
        // a limit five bursts make 25.
        const struct { bool limited; int32_t afterFiveTicks; } cases[] = { { true, 10 }, { false, 25 } };
        for (const auto& c : cases)
        {
            Ref<BurstSpawner> spawner = MakeComponent<BurstSpawner>("Bursts");
            spawner->startDelay = 0.5f;
            spawner->interval = 1.0f;
            spawner->burstMin = spawner->burstMax = 5;
            spawner->useTotalLimit = c.limited;
            spawner->totalLimit = 7;
            spawner->prefabs = Prefabs({ Prefab("Bat") });
            RunFor(5.0, 0.02);
            EXPECT_EQ(c.afterFiveTicks, Copies()) << c.limited;
            // The total is kept just when the limit is in use; otherwise it stays at 0 while
            // copies are made.
            EXPECT_EQ(c.limited ? 10 : 0, spawner->spawnedTotal);
            // Asks by the operation's name whether the repeating call is still scheduled, which
            // tells a stopped timer from one that fires without spawning.
            EXPECT_EQ(!c.limited, spawner->IsInvoking(Text(GameTexts::kSpawnOperationName)));
            TE::Object::DestroyImmediate(spawner->get_gameObject());
            for (Ref<TE::GameObject> copy : SpawnedCopies(kSpawnedTagName))
                TE::Object::DestroyImmediate(copy);
        }
    }
}
