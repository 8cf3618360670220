// Sub-emitters: what a parent particle's death or life emits into its
// sub-emitter, the walks over chains of them and the frame update's order.
#include <gtest/gtest.h>
#include <set>
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemTestObjects.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/Simulation/ParticleSystemUpdate.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/ParticleSystem/SubEmitters/SubEmitterSpawn.h"
#include "Runtime/ParticleSystem/SubEmitters/SubEmitterTree.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Sets up systems whose particles come only from Emit, a rate the test sets or a parent's
    // event, so that counts and positions can be foretold. The systems belong to m_Objects, and a
    // test that loops over cases clears them between rounds.
    class SubEmitterTest : public testing::Test
    {
    protected:
        // A stopped system at position whose particles start there at rest
        // and live lifetime seconds, emitting nothing on its own.
        ParticleSystem& AddSystem(const char* name, float lifetime, const Vector3f& position = Vector3f())
        {
            ParticleSystem& system = m_Objects.AddSystem(name);
            system.GetGameObject()->FindTransform()->SetPosition(position);
            ParticleSystemMainSettings& settings = system.GetSettings();
            // A fixed seed makes each run draw the same numbers.
            settings.autoRandomSeed = false;
            settings.randomSeed = 19;
            settings.moveWithTransform = kParticleSimulationWorld;
            ParticleSystemModules& modules = system.GetModules();
            modules.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, lifetime);
            modules.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 0.0f);
            modules.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 0.0f);
            // Without a shape, particles start at the system's position rather than spread around
            // it.
            modules.shape.SetEnabled(false);
            system.Stop(0);
            return system;
        }

        static void SetBurst(ParticleSystem& system, uint32_t minCount, uint32_t maxCount)
        {
            // Collisions and deaths read the first burst alone, so one is enough.
            EmissionModule& emission = system.GetModules().emission;
            emission.m_BurstCount = 1;
            emission.m_Bursts[0].minCount = minCount;
            emission.m_Bursts[0].maxCount = maxCount;
        }

        static void AddSubEmitter(ParticleSystem& parent, ParticleSystem& child, int32_t type, int32_t properties = 0)
        {
            SubModule& sub = parent.GetModules().sub;
            sub.SetEnabled(true);
            sub.AppendSubEmitter(SubEmitterData{ PPtr<ParticleSystem>(&child), type, properties });
        }

        // One frame of the registry: what the player loop runs.
        static void Frame(float dt = 0.02f)
        {
            // Both halves run here, so a test looks at the particles only after the frame has
            // ended.
            ParticleSystemRegistry& registry = GetParticleSystemRegistry();
            registry.BeginFrameUpdate(dt);
            registry.EndFrameUpdate();
        }

        ParticleTestObjects m_Objects;
    };

    TEST(SubEmitterBurstCount, DrawsFromMinToMaxOrCountsDownWhenTheyAreSwapped)
    {
        struct Case
        {
            uint32_t minCount;
            uint32_t maxCount;
            // An empty set marks the full-range case, which has too many values to list.
            std::set<uint64_t> counts;
        };
        // Swapped bounds do not reach down to max: 9 and 2 give 4 to 9. With 5 and 3, or 4 and 3,
        // only min is left.
        const Case cases[] = { { 3, 5, { 3, 4, 5 } }, { 5, 3, { 5 } }, { 4, 3, { 4 } }, { 9, 2, { 4, 5, 6, 7, 8, 9 } }, { 0, 0xFFFFFFFFu, {} } };
        for (const Case& c : cases)
        {
            // The sets are compared for equality, so each value must turn up at least once; 200
            // draws from a fixed seed have to cover at most six.
            Rand random(7);
            std::set<uint64_t> seen;
            for (int i = 0; i < 200; ++i)
            {
                const uint64_t n = SubEmitterBurstCount(c.minCount, c.maxCount, random.Get());
                if (c.counts.empty())
                {
                    // The span here is 2^32, which would be 0 in 32 bits and make the remainder a
                    // division by zero.
                    EXPECT_LE(n, 0xFFFFFFFFull) << "the full range";
                }
                else
                    seen.insert(n);
            }
            if (!c.counts.empty())
            {
                EXPECT_EQ(c.counts, seen) << c.minCount << ".." << c.maxCount;
            }
        }
    }

    // Every death of a parent particle emits one burst count into the
    // sub-emitter, drawn afresh from the parent's emission generator.
    TEST_F(SubEmitterTest, EachDeathEmitsOneBurstCountOfTheSubEmitter)
    {
        struct Case
        {
            uint32_t minCount;
            uint32_t maxCount;
            std::set<size_t> counts;
        };
        for (const Case& c : { Case{ 3, 5, { 3, 4, 5 } }, Case{ 5, 3, { 5 } } })
        {
            ParticleSystem& parent = AddSystem("Parent", 1.0f);
            ParticleSystem& sparks = AddSystem("Sparks", 1.0f);
            SetBurst(sparks, c.minCount, c.maxCount);
            AddSubEmitter(parent, sparks, kSubEmitterDeath);
            // Called after the sub-emitter is added, as the kill below finds its death entries in
            // the update context.
            PrepareEmitter(parent);
            std::set<size_t> seen;
            for (uint32_t death = 0; death < 200; ++death)
            {
                // The death seeds its entry from the parent's generator without advancing it, so a
                // new seed for each death is what varies the counts.
                parent.GetState().emission.random.SetSeed(death);
                parent.Emit(1);
                const size_t before = sparks.GetParticleCount();
                // Kills the only particle directly, with no update step, so nothing but the death
                // can add to the sparks.
                KillWithDeathEmitters(parent.GetUpdateContext(), 0);
                seen.insert(sparks.GetParticleCount() - before);
                // Emptied each time so that the sparks do not pile up over 200 deaths.
                sparks.Clear();
            }
            EXPECT_EQ(0u, parent.GetParticleCount());
            EXPECT_EQ(c.counts, seen) << c.minCount << ".." << c.maxCount;
            // The next case adds its own Parent and Sparks.
            m_Objects.DestroyAll();
        }
    }

    // The death spawn lands where the parent particle died, in the
    // sub-emitter's own space, white unless the colour is inherited.
    TEST_F(SubEmitterTest, DeathSpawnsTakeThePlaceAndTheInheritedStartValues)
    {
        struct Case
        {
            // The simulation space of the sub-emitter; the parent stays in world space throughout.
            int32_t space;
            int32_t properties;
            Vector3f position;
            uint32_t color;
        };
        const uint32_t red = std::bit_cast<uint32_t>(ColorRGBA32(255, 0, 0, 255));
        // The parent dies at (12, 1, 0) and the sub-emitter stands at (10, 0, 0), so the same
        // place reads (2, 1, 0) in local space. The parent is red in every case, which must show
        // only when colour is inherited.
        const Case cases[] = {
            { kParticleSimulationWorld, 0, Vector3f(12.0f, 1.0f, 0.0f), 0xFFFFFFFFu },
            { kParticleSimulationLocal, 0, Vector3f(2.0f, 1.0f, 0.0f), 0xFFFFFFFFu },
            { kParticleSimulationWorld, kSubEmitterInheritColor, Vector3f(12.0f, 1.0f, 0.0f), red },
        };
        for (const Case& c : cases)
        {
            // A lifetime of 0.05 ends within the single update of 0.1 below.
            ParticleSystem& parent = AddSystem("Parent", 0.05f, Vector3f(12.0f, 1.0f, 0.0f));
            parent.GetModules().initial.startColor.maxColor = ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f);
            ParticleSystem& sparks = AddSystem("Sparks", 1.0f, Vector3f(10.0f, 0.0f, 0.0f));
            sparks.GetSettings().moveWithTransform = c.space;
            // Equal bounds take the chance out of the count: exactly one spark.
            SetBurst(sparks, 1, 1);
            AddSubEmitter(parent, sparks, kSubEmitterDeath, c.properties);
            parent.Emit(1);
            PrepareEmitter(parent);
            // Set by hand instead of calling Play, so that the one emitted particle is all there
            // is to update.
            parent.GetState().playState = kParticlesPlaying;
            UpdateSystem(parent, 0, 0, 0.1f);
            // These stop the test on a wrong count, since slot 0 is read next.
            ASSERT_EQ(0u, parent.GetParticleCount()) << c.space;
            ASSERT_EQ(1u, sparks.GetParticleCount()) << c.space;
            const ParticleStorage& p = sparks.GetParticles();
            EXPECT_NEAR(c.position.x, p.positionX[0], 1e-4f) << c.space;
            EXPECT_NEAR(c.position.y, p.positionY[0], 1e-4f) << c.space;
            EXPECT_EQ(c.color, p.color[0]) << c.space << " " << c.properties;
            EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), sparks.GetModules().initial.startColorTint) << "the override is cleared";
            m_Objects.DestroyAll();
        }
    }

    // A particle hitting the floor plane throws the collision sub-emitter's
    // burst.
    TEST_F(SubEmitterTest, ACollisionEmitsTheCollisionSubEmittersBurst)
    {
        ParticleSystem& parent = AddSystem("Parent", 5.0f);
        ParticleSystem& splash = AddSystem("Splash", 1.0f);
        // Two, so that the burst count cannot be mistaken for one particle per hit.
        SetBurst(splash, 2, 2);
        AddSubEmitter(parent, splash, kSubEmitterCollision);
        CollisionModule& collision = parent.GetModules().collision;
        collision.SetEnabled(true);
        // The floor object is left where it was created, and its transform serves as the collision
        // plane.
        collision.planes[0] = m_Objects.AddGameObject("Floor").FindTransform();
        parent.Emit(1);
        // At 0.05 above the floor and falling at 1 a second, the particle would travel 0.1 in the
        // update, so it meets the plane halfway.
        parent.GetParticles().positionY[0] = 0.05f;
        parent.GetParticles().velocityY[0] = -1.0f;
        parent.GetState().playState = kParticlesPlaying;
        PrepareEmitter(parent);
        UpdateSystem(parent, 0, 0, 0.1f);
        EXPECT_GT(parent.GetParticles().velocityY[0], 0.0f) << "it bounced";
        EXPECT_EQ(2u, splash.GetParticleCount());
        PostUpdate(parent);
    }

    // A living parent particle feeds its birth sub-emitter at that system's
    // rate, its fraction of a particle carried from step to step.
    TEST_F(SubEmitterTest, ABirthSubEmitterEmitsAtItsRateOverTheParentsLife)
    {
        // Both lifetimes outlast the second simulated here, so no particle dies and the final
        // count is all that was emitted.
        ParticleSystem& parent = AddSystem("Parent", 5.0f);
        ParticleSystem& trail = AddSystem("Trail", 5.0f);
        // 10 a second over steps of 0.02 is 0.2 of a particle a step. Without the carried fraction
        // no step would reach a whole one; with it, about every fifth step emits.
        trail.GetModules().emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 10.0f);
        trail.GetSettings().looping = true;
        AddSubEmitter(parent, trail, kSubEmitterBirth);
        parent.Emit(1);
        parent.GetState().playState = kParticlesPlaying;
        for (int frame = 0; frame < 50; ++frame)
        {
            // The three calls make up one frame for the parent alone; the trail system is not
            // updated itself and grows only through the parent's particle.
            PrepareEmitter(parent);
            UpdateSystem(parent, 0, 0, 0.02f);
            PostUpdate(parent);
        }
        // One birth entry needs one accumulator for each parent particle.
        EXPECT_EQ(1, parent.GetParticles().subEmitterAccumulatorCount);
        EXPECT_NEAR(10.0f, float(trail.GetParticleCount()), 1.0f) << "one second at 10 a second";
    }

    TEST_F(SubEmitterTest, TheLifetimeReachFollowsTheChainAndPrewarmCoversIt)
    {
        ParticleSystem& root = AddSystem("Root", 2.0f);
        ParticleSystem& middle = AddSystem("Middle", 3.0f);
        ParticleSystem& last = AddSystem("Last", 1.0f);
        AddSubEmitter(root, middle, kSubEmitterDeath);
        AddSubEmitter(middle, last, kSubEmitterDeath);
        // The lifetimes along the chain add up: 2 + 3 + 1. The second argument is the root's own
        // share.
        EXPECT_NEAR(6.0f, SubEmitterLifetimeReach(root, 2.0f), 1e-5f);
        EXPECT_EQ(0.0f, SubEmitterLifetimeReach(last, 1.0f)) << "no sub-emitters";

        ParticleSystem& system = AddSystem("Prewarmed", 2.0f);
        ParticleSystem& sub = AddSystem("Sub", 5.0f);
        AddSubEmitter(system, sub, kSubEmitterDeath);
        // Prewarm is for looping systems, so both are set.
        system.GetSettings().looping = system.GetSettings().prewarm = true;
        float simulated = 0.0f;
        ASSERT_TRUE(ComputePrewarm(system, 0.0f, simulated));
        // The system's own 2 seconds plus the 5 of its sub-emitter, so that sparks of the earliest
        // deaths are covered too.
        EXPECT_NEAR(7.0f, simulated, 1e-5f);
    }

    // Two roots emitting into one sub-emitter: it is updated once, after
    // the first, the second waits for it, and both roots' particles land.
    TEST_F(SubEmitterTest, ASubEmitterSharedByTwoRootsIsReportedEachFrameAndFedByBoth)
    {
        // The roots stand on either side of x = 0 and the shared system simulates in world space,
        // so the sign of x tells which root a particle came from.
        ParticleSystem& left = AddSystem("Left", 0.03f, Vector3f(-5.0f, 0.0f, 0.0f));
        ParticleSystem& right = AddSystem("Right", 0.03f, Vector3f(5.0f, 0.0f, 0.0f));
        ParticleSystem& shared = AddSystem("Shared", 1.0f);
        SetBurst(shared, 1, 1);
        for (ParticleSystem* root : { &left, &right })
        {
            AddSubEmitter(*root, shared, kSubEmitterDeath);
            // 100 a second gives about two particles a frame of 0.02, and with a life of 0.03 the
            // first die within the three frames.
            root->GetModules().emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 100.0f);
            root->GetSettings().looping = true;
            root->Play();
        }
        LogCapture log;
        for (int frame = 0; frame < 3; ++frame)
            Frame();
        // One message is looked for per frame, so reporting the shared system just the first time
        // would fail.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_TRUE(log.ExpectMessage("Sub-emitters must be children of the system that spawns them", kLogTypeError)) << frame;
        bool fromLeft = false, fromRight = false;
        const ParticleStorage& p = shared.GetParticles();
        // The conditional picks which of the two flags is set.
        for (size_t i = 0; i < p.Count(); ++i)
            (p.positionX[i] < 0.0f ? fromLeft : fromRight) = true;
        EXPECT_TRUE(fromLeft && fromRight) << p.Count();
        EXPECT_TRUE(shared.GetState().isSubEmitter);
    }

    // A → B → A: one error a frame, no endless walk, and A stays the root
    // that emits; a system naming itself is left out with a warning.
    TEST_F(SubEmitterTest, LoopsAreReportedOnceAFrameAndNotFollowed)
    {
        // Short lives again: two frames cover 0.04 seconds, so particles of A die and reach B in
        // time.
        ParticleSystem& a = AddSystem("LoopA", 0.03f);
        ParticleSystem& b = AddSystem("LoopB", 0.03f);
        SetBurst(a, 1, 1);
        SetBurst(b, 1, 1);
        AddSubEmitter(a, b, kSubEmitterDeath);
        AddSubEmitter(b, a, kSubEmitterDeath);
        ParticleSystem& self = AddSystem("Self", 0.03f);
        AddSubEmitter(self, self, kSubEmitterDeath);
        // Only A emits by itself. B keeps a rate of 0, so it depends on A's deaths.
        a.GetModules().emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 100.0f);
        a.GetSettings().looping = self.GetSettings().looping = true;
        a.Play();
        self.Play();
        LogCapture log;
        for (int frame = 0; frame < 2; ++frame)
            Frame();
        // The message names LoopA, the system the walk started from, and is expected once for each
        // of the two frames.
        for (int frame = 0; frame < 2; ++frame)
            EXPECT_TRUE(log.ExpectMessage("The sub-emitters of particle system 'LoopA' lead back to it; the loop is not followed.", kLogTypeError));
        EXPECT_TRUE(log.ExpectMessage("Sub-emitter of particle system 'Self' is the system itself and is ignored", kLogTypeWarning));
        // A is B's sub-emitter as well. Were it marked as one, it would no longer count as a root,
        // and the whole loop would stand still.
        EXPECT_FALSE(a.GetState().isSubEmitter) << "the loop does not mark its start";
        EXPECT_GT(a.GetParticleCount(), 0u) << "its start still emits";
        // B is reached from A before the walk turns back, so it is marked as usual.
        EXPECT_TRUE(b.GetState().isSubEmitter);
    }
}
