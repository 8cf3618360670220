// The particle system component: its commands, its stored form, the
// simulation step, the frame update and the prewarm.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/Simulation/ParticleBounds.h"
#include "Runtime/ParticleSystem/Simulation/ParticleSystemUpdate.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Runtime/Shaders/TreeWind/WindZones.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // The cases drive their systems by hand through Step; only those about the registry go through
    // its frame update.
    class ParticleSystemTest : public testing::Test
    {
    protected:
        void TearDown() override
        {
            // Instance IDs are kept instead of pointers, so an object that is already gone is
            // looked up as null and skipped.
            for (int32_t id : m_GameObjects)
                if (Object* object = InstanceIDToObject(id))
                    DestroyObjectImmediate(object);
        }

        // A system on an active object at the origin: a fixed seed, looping
        // over length seconds at rate a second, particles living lifetime.
        ParticleSystem& AddSystem(float length = 5.0f, float rate = 10.0f, float lifetime = 5.0f)
        {
            GameObject* gameObject = CreateGameObject("Effect", { "Transform" });
            m_GameObjects.push_back(gameObject->GetInstanceID());
            ParticleSystem& system = *static_cast<ParticleSystem*>(AddComponent(*gameObject, &TypeRecords::ParticleSystem, nullptr, nullptr));
            system.GetSettings().autoRandomSeed = false;
            system.GetSettings().randomSeed = 77;
            system.GetSettings().lengthInSec = length;
            // A constant rate and lifetime make the counts predictable: at the default 10 a
            // second, a frame of 0.1 s emits one particle.
            system.GetModules().emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, rate);
            system.GetModules().initial.startLifetime.Reset(MinMaxCurve::ModeConstant, lifetime);
            // Adding it played it on awake: start each case stopped.
            system.Stop(0);
            return system;
        }

        // Steps as the frame update does, without a job queue's timing.
        static void Step(ParticleSystem& system, float dt, int frames = 1)
        {
            for (int i = 0; i < frames; ++i)
            {
                // The emitter is prepared before the update and the post-update follows it, once a
                // frame. The count repeats all three, so 0.25 s with 10 frames is ten short
                // updates and not one of 2.5 s.
                PrepareEmitter(system);
                UpdateSystem(system, 0, 0, dt);
                PostUpdate(system);
            }
        }

    private:
        std::vector<int32_t> m_GameObjects;
    };

    TEST(ParticleSystemSeeds, TheSingleSeededValueIsTheFirstStepOfAFreshGenerator)
    {
        for (uint32_t seed : { 0u, 1u, 77u, 0xDEADBEEFu })
        {
            Rand fresh(seed);
            // The mask keeps the low 23 bits and the factor scales them to about 0 to 1. The
            // comparison is exact, so the shortcut must use the same bits and the same scaling as
            // the generator, for seed 0 too.
            EXPECT_EQ(float(fresh.Get() & 0x7FFFFF) * 1.192093e-7f, SingleSeededValue(seed)) << seed;
        }
    }

    TEST_F(ParticleSystemTest, StopClearOrLetLiveAndEmitWithoutStarting)
    {
        ParticleSystem& letLive = AddSystem();
        letLive.Play();
        Step(letLive, 0.5f);
        const size_t alive = letLive.GetParticleCount();
        ASSERT_GT(alive, 0u);
        // Despite its name this holds a position along z, the axis the particles travel along
        // here.
        const float x = letLive.GetParticles().positionZ[0];
        // Stop(1) ends the emission only. The system still counts as playing while particles live,
        // whereas Stop(0) further down removes them and stops it at once.
        letLive.Stop(1);
        Step(letLive, 0.5f);
        EXPECT_EQ(alive, letLive.GetParticleCount()) << "no new particles, the old ones live on";
        EXPECT_GT(letLive.GetParticles().positionZ[0], x) << "and keep moving";
        EXPECT_EQ(kParticlesPlaying, letLive.GetState().playState);
        // The particles were born in the first half second and live 5 s. These five seconds bring
        // the total to 6 s, past the end of the youngest.
        Step(letLive, 1.0f, 5);
        EXPECT_EQ(0u, letLive.GetParticleCount());
        EXPECT_EQ(kParticlesStopped, letLive.GetState().playState) << "stopped once the last died";

        ParticleSystem& cleared = AddSystem();
        cleared.Play();
        Step(cleared, 0.5f);
        cleared.Stop(0);
        EXPECT_EQ(0u, cleared.GetParticleCount());
        EXPECT_EQ(kParticlesStopped, cleared.GetState().playState);

        ParticleSystem& emitted = AddSystem();
        // Counts of zero and below emit nothing.
        emitted.Emit(0);
        emitted.Emit(-3);
        EXPECT_EQ(0u, emitted.GetParticleCount());
        emitted.Emit(5);
        EXPECT_EQ(5u, emitted.GetParticleCount());
        EXPECT_TRUE(emitted.GetState().emissionStopped) << "a burst from script starts no regular emission";
        // Regular emission at 10 a second would add about five particles in this half second; the
        // count has to stay at 5.
        Step(emitted, 0.5f);
        EXPECT_EQ(5u, emitted.GetParticleCount());
    }

    TEST_F(ParticleSystemTest, PlayResumesAPauseAndAFixedSeedRepeatsARun)
    {
        ParticleSystem& system = AddSystem();
        system.Play();
        // Simulating by hand leaves the system paused at the time it reached, which is the state
        // the following Play has to resume from.
        system.Simulate(1.25f, 0);
        EXPECT_EQ(kParticlesPaused, system.GetState().playState);
        const float cycle = system.GetState().cycleTime;
        system.Play();
        EXPECT_EQ(cycle, system.GetState().cycleTime) << "a resume, not a restart";
        EXPECT_EQ(77u, system.GetRandomSeed());

        // Stop(0) makes the next Play a restart, which takes the seed anew; after a mere pause it
        // would resume. The particles' own seeds are compared because they show the random
        // sequence directly.
        auto firstRun = [&](ParticleSystem& s) {
            s.Stop(0);
            s.Play();
            Step(s, 0.5f);
            return std::vector<uint32_t>(s.GetParticles().randomSeed.begin(), s.GetParticles().randomSeed.end());
        };
        // The two runs follow each other on the same system, since declarators are initialised
        // from left to right; the second must not depend on what the first left behind.
        const std::vector<uint32_t> once = firstRun(system), twice = firstRun(system);
        ASSERT_FALSE(once.empty());
        EXPECT_EQ(once, twice);
        system.GetSettings().autoRandomSeed = true;
        EXPECT_NE(once, firstRun(system)) << "a new seed for every restart";
    }

    // The transform's change message carries the root's playOnAwake down a
    // re-parented system's hierarchy; a mere move leaves it.
    TEST_F(ParticleSystemTest, ReparentingCopiesTheRootsPlayOnAwake)
    {
        ParticleSystem& root = AddSystem();
        ParticleSystem& child = AddSystem();
        ParticleSystem& grandchild = AddSystem();
        root.GetSettings().playOnAwake = false;
        // The grandchild is attached while its parent is still a root of its own. The next call
        // moves only the child, so the flag has to travel down two levels to reach the grandchild.
        ASSERT_TRUE(grandchild.GetGameObject()->FindTransform()->SetParent(child.GetGameObject()->FindTransform(), kWorldPositionStays));
        ASSERT_TRUE(child.GetGameObject()->FindTransform()->SetParent(root.GetGameObject()->FindTransform(), kWorldPositionStays));
        EXPECT_EQ(&root, grandchild.FindRootSystem());
        EXPECT_FALSE(child.GetSettings().playOnAwake);
        EXPECT_FALSE(grandchild.GetSettings().playOnAwake);
        root.GetSettings().playOnAwake = true;
        // The root's flag is true again by now, so a copy made on a plain move would show up as
        // true on the child.
        child.GetGameObject()->FindTransform()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
        EXPECT_FALSE(child.GetSettings().playOnAwake);
    }

    // Adding a system brings its renderer along, but never a second one.
    TEST_F(ParticleSystemTest, AddingASystemAddsItsRenderer)
    {
        ParticleSystem& system = AddSystem();
        // Taken while the system exists: the system is destroyed below and can't be asked for its
        // game object afterwards.
        GameObject& gameObject = *system.GetGameObject();
        EXPECT_NE(nullptr, gameObject.FindComponentOfType(&TypeRecords::ParticleSystemRenderer));
        // Only the system goes and its renderer stays, so the second AddComponent meets a game
        // object that already has one.
        DestroyObjectImmediate(gameObject.FindComponentOfType(&TypeRecords::ParticleSystem));
        ASSERT_NE(nullptr, AddComponent(gameObject, &TypeRecords::ParticleSystem, nullptr, nullptr));
        int renderers = 0;
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
            renderers += gameObject.GetComponentAt(i)->IsDerivedFrom(&TypeRecords::ParticleSystemRenderer) ? 1 : 0;
        EXPECT_EQ(1, renderers);
    }

    TEST_F(ParticleSystemTest, TheClockSubStepsLoopsDelaysAndBacklogs)
    {
        // Without the flag, a step over the 0.03 limit is split into equal parts: 0.05 needs two,
        // 0.025 each. With the fixed step flag the answer is the fixed 0.02, and a step of 0.01 is
        // under the limit and stays whole.
        EXPECT_FLOAT_EQ(0.025f, ParticleSubStep(0.05f, 0, 0.03f, 0.02f));
        EXPECT_FLOAT_EQ(0.02f, ParticleSubStep(0.05f, kParticleUpdateFixedTimeStep, 0.03f, 0.02f));
        EXPECT_FLOAT_EQ(0.01f, ParticleSubStep(0.01f, 0, 0.03f, 0.02f));

        struct Case
        {
            bool looping;
            float cycle;
            uint32_t loops;
            bool emissionStopped;
        };
        for (const Case& c : { Case{ true, 0.5f, 1, false }, Case{ false, 2.0f, 0, true } })
        {
            ParticleSystem& system = AddSystem(2.0f);
            system.GetSettings().looping = c.looping;
            system.Play();
            // Ten frames of 0.25 s make 2.5 s on a cycle of 2 s. The looping system goes back by 2
            // to 0.5 and counts one loop; the other is held at 2, counts none and stops emitting.
            Step(system, 0.25f, 10);
            EXPECT_NEAR(c.cycle, system.GetState().cycleTime, 1e-4f) << c.looping;
            EXPECT_EQ(c.loops, system.GetState().loopCount) << c.looping;
            EXPECT_EQ(c.emissionStopped, system.GetState().emissionStopped) << c.looping;
        }

        // A 0.1 s delay in frames of 0.03 s (the largest particle step, so
        // one sub-step a frame): the fourth frame ends the delay, its last
        // 0.02 s over the still empty cycle interval; the cycle and the
        // emission move from the fifth frame on.
        ParticleSystem& delayed = AddSystem(5.0f, 100.0f);
        delayed.GetSettings().startDelay.Reset(MinMaxCurve::ModeConstant, 0.1f);
        delayed.Play();
        for (int step = 1; step <= 4; ++step)
        {
            Step(delayed, 0.03f);
            EXPECT_EQ(0.0f, delayed.GetState().cycleTime) << step;
            EXPECT_EQ(0u, delayed.GetParticleCount()) << step;
        }
        // The first frame after the delay runs for its full 0.03 s, which at 100 a second gives
        // the 3 particles.
        Step(delayed, 0.03f);
        EXPECT_NEAR(0.03f, delayed.GetState().cycleTime, 1e-5f);
        EXPECT_EQ(3u, delayed.GetParticleCount());

        // 20 s on a 5 s loop: steps of 1 s while more than 10 s wait, then
        // 0.2 s while more than 5, then the frame's own step.
        ParticleSystem& backlog = AddSystem();
        backlog.GetSettings().simulationSpeed = 100.0f;
        backlog.Play();
        // At speed 100 the frame hands over 21 s: four loops of 5 s and 1 s more. Some of that may
        // still be waiting, so the cycle time and the pending time are added before they are
        // compared with 1.
        Step(backlog, 0.21f);
        EXPECT_LT(backlog.GetState().pendingTime, 0.03f) << "less than the frame's own sub-step waits";
        EXPECT_EQ(4u, backlog.GetState().loopCount);
        EXPECT_NEAR(1.0f, backlog.GetState().cycleTime + backlog.GetState().pendingTime, 1e-3f);
    }

    TEST_F(ParticleSystemTest, EmissionStopsAtTheParticleLimit)
    {
        ParticleSystem& system = AddSystem();
        system.GetModules().initial.maxNumParticles = 100;
        system.Emit(98);
        // Only 2 of these 10 fit under the limit of 100. The request is cut short rather than
        // refused as a whole.
        system.Emit(10);
        EXPECT_EQ(100u, system.GetParticleCount());
    }

    TEST_F(ParticleSystemTest, BoundsHoldTheParticlesAndTheSizeMargin)
    {
        ParticleSystem& world = AddSystem();
        world.GetSettings().moveWithTransform = kParticleSimulationWorld;
        world.GetGameObject()->FindTransform()->SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
        // The emitter's matrix in the state is refreshed by hand, as no frame update runs here;
        // otherwise the bounds would still be built around the origin.
        world.UpdateEmitterTransform();
        world.GetState().proceduralCapable = world.ComputeProceduralCapable();
        // Clearing sets the bounds anew. With no particles and a world space system they lie
        // around the emitter at x = 4, from 3.29 to 4.71.
        world.Clear();
        const float margin = 0.71f;
        EXPECT_NEAR(4.0f - margin, world.GetState().boundsMin.x, 1e-5f);
        EXPECT_NEAR(4.0f + margin, world.GetState().boundsMax.x, 1e-5f);

        ParticleSystem& local = AddSystem();
        // This system simulates in world space as well, whatever its name says; its emitter stays
        // at the origin, and here the bounds come from a run with live particles.
        local.GetSettings().moveWithTransform = kParticleSimulationWorld;
        local.Play();
        Step(local, 0.5f);
        ASSERT_GT(local.GetParticleCount(), 0u);
        const ParticleStorage& p = local.GetParticles();
        for (size_t i = 0; i < p.Count(); ++i)
        {
            // Each particle has to lie inside with the margin on both sides; the 1e-5 leaves room
            // for rounding.
            EXPECT_GE(p.positionZ[i] - margin, local.GetState().boundsMin.z - 1e-5f);
            EXPECT_LE(p.positionZ[i] + margin, local.GetState().boundsMax.z + 1e-5f);
        }
    }

    // The shape places the new particles before the start speed scales
    // their directions; with neither speed nor gravity the closed-form box
    // is the shape's own, grown by the size margin.
    TEST_F(ParticleSystemTest, TheShapePlacesParticlesAndBoundsTheClosedForm)
    {
        ParticleSystem& system = AddSystem();
        ShapeModule& shape = system.GetModules().shape;
        shape.type = kShapeCircleEdge;
        shape.radius.value = 2.0f;
        // No step follows, so the particles are seen exactly where the shape put them and with the
        // velocity they were born with.
        system.Emit(9);
        const ParticleStorage& p = system.GetParticles();
        ASSERT_EQ(9u, p.Count());
        for (size_t i = 0; i < p.Count(); ++i)
        {
            const Vector3f at(p.positionX[i], p.positionY[i], p.positionZ[i]), v(p.velocityX[i], p.velocityY[i], p.velocityZ[i]);
            EXPECT_NEAR(2.0f, Magnitude(at), 1e-4f);
            // The position is 2 long and points outward, so a velocity of 5 in the same direction
            // is the position times 2.5.
            EXPECT_NEAR(0.0f, Magnitude(v - at * 2.5f), 1e-3f) << "outward at the start speed 5";
        }

        ParticleSystem& still = AddSystem();
        still.GetModules().shape.type = kShapeBox;
        still.GetModules().shape.boxX = 4.0f;
        still.GetModules().initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 0.0f);
        // The modules were changed directly, so the stored answer has to be worked out again
        // before the bounds rely on it.
        still.GetState().proceduralCapable = still.ComputeProceduralCapable();
        ASSERT_TRUE(still.GetState().proceduralCapable);
        ComputeBounds(still);
        // A box 4 wide reaches 2 to each side, and the margin brings the lower x to -2.71. The z
        // side was left at its default and reaches 0.5, which gives 1.21.
        EXPECT_NEAR(-2.0f - 0.71f, still.GetState().boundsMin.x, 1e-5f);
        EXPECT_NEAR(0.5f + 0.71f, still.GetState().boundsMax.z, 1e-5f);
        still.GetModules().shape.arc.mode = 1;
        EXPECT_FALSE(still.ComputeProceduralCapable()) << "a looping arc has no closed form";
    }

    // The streams follow the modules: a rotation module with separate axes
    // brings angular velocities in three axes, which the step integrates.
    TEST_F(ParticleSystemTest, TheModulesChooseTheirStreamsAndRotateTheParticles)
    {
        ParticleSystem& system = AddSystem();
        RotationModule& rotation = system.GetModules().rotation;
        rotation.SetEnabled(true);
        rotation.separateAxes = true;
        rotation.x.Reset(MinMaxCurve::ModeConstant, 1.0f);
        system.Emit(4);
        const ParticleStorage& p = system.GetParticles();
        ASSERT_TRUE(p.hasRotationSpeed && p.has3DRotation);
        // The starting angles are kept because the checks below measure how far the step turned
        // the particle, not where it ended up.
        const float z0 = p.rotationZ[0], x0 = p.rotationX[0];
        system.Play();
        // At 10 a second a step of 0.02 s brings only a fifth of a particle, so index 0 is still
        // one of the four emitted above.
        Step(system, 0.02f);
        // The turning direction is read from z and applied to x, so either direction passes, but
        // both axes have to turn the same way.
        const float sign = p.rotationZ[0] > z0 ? 1.0f : -1.0f;
        // The z curve was left alone and turns at its default 0.7853982 a second, about 0.0157 in
        // this step; x was set to 1 a second and turns by 0.02.
        EXPECT_NEAR(0.7853982f * 0.02f, sign * (p.rotationZ[0] - z0), 1e-6f);
        EXPECT_NEAR(0.02f, sign * (p.rotationX[0] - x0), 1e-6f);
        rotation.SetEnabled(false);
        Step(system, 0.02f);
        EXPECT_FALSE(p.has3DRotation) << "nothing asks for 3D rotation any more";
    }

    // Wind zones registered in the engine's list push the particles of a
    // system with the external forces module: along a directional zone's
    // scaled forward axis, towards a spherical zone's centre with a falloff,
    // and not at all from a sphere that misses the system's bounds.
    TEST_F(ParticleSystemTest, WindZonesPushTheParticlesOfTheExternalForcesModule)
    {
        ParticleSystem& system = AddSystem();
        // With no speed of their own, the particles' velocity after a step is what the wind gave
        // them.
        system.GetModules().initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 0.0f);
        ExternalForcesModule& external = system.GetModules().externalForces;
        external.SetEnabled(true);
        external.multiplier = 0.5f;
        // The distances are chosen for the sphere of radius 2 further down: almost at its centre,
        // close to it, half way out, exactly on the radius, and one that only the sphere moved to
        // x = 10 contains.
        const Vector3f at[5] = { Vector3f(0.001f, 0.0f, 0.0f), Vector3f(0.05f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), Vector3f(2.0f, 0.0f, 0.0f),
            Vector3f(11.0f, 0.0f, 0.0f) };
        auto velocitiesAfterAStep = [&]() {
            // Emptied first, so indices 0 to 4 are the five new particles and no velocity is left
            // from an earlier call.
            system.Clear();
            system.Emit(5);
            ParticleStorage& p = system.GetParticles();
            for (size_t i = 0; i < 5; ++i)
                p.positionX[i] = at[i].x, p.positionY[i] = at[i].y, p.positionZ[i] = at[i].z;
            // One sub-step: the pull is taken where the particles were born.
            Step(system, 0.02f);
            std::vector<Vector3f> v;
            for (size_t i = 0; i < 5; ++i)
                v.push_back(Vector3f(p.velocityX[i], p.velocityY[i], p.velocityZ[i]));
            return v;
        };
        EXPECT_EQ(Vector3f(), velocitiesAfterAStep()[2]) << "no zones, no push";

        GameObject* directional = CreateGameObject("Wind", { "Transform" });
        directional->FindTransform()->SetLocalScale(Vector3f(1.0f, 1.0f, 3.0f));
        WindZone zone;
        zone.gameObject = directional;
        zone.windMain = 2.0f;
        // The list links this local object itself, so the later changes to its mode and radius
        // take effect without adding it again, and it has to be unlinked before it goes out of
        // scope.
        GetWindZones().push_front(zone);
        for (const Vector3f& v : velocitiesAfterAStep())
        {
            EXPECT_NEAR(0.0f, v.x, 1e-6f);
            // The scale of 3 lengthens the forward axis: 3 × 2 × 0.5 × 0.02 = 0.06 for each
            // particle, wherever it is.
            EXPECT_NEAR(3.0f * 2.0f * 0.5f * 0.02f, v.z, 1e-6f) << "the forward axis with its scale, times strength, multiplier and step";
        }

        // A sphere of radius 2 at the emitter, and one far out at x = 10.
        zone.mode = WindZone::kSpherical;
        zone.radius = 2.0f;
        directional->FindTransform()->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
        const float full = 2.0f * 0.5f * 0.02f;
        const std::vector<Vector3f> pulled = velocitiesAfterAStep();
        EXPECT_EQ(0.0f, pulled[0].x) << "too close to the centre to have a direction";
        // The values fit a falloff of 1 - (distance / radius)²: at 0.05 it is 0.9994, inside the
        // tolerance of a thousandth; at 1 it is 0.75; at 2 it is 0.
        EXPECT_NEAR(-full, pulled[1].x, 1e-3f * full);
        EXPECT_NEAR(-0.75f * full, pulled[2].x, 1e-7f);
        EXPECT_EQ(0.0f, pulled[3].x) << "nothing at the radius";
        // The sphere now covers x from 8 to 12 and so contains the particle set to 11 by hand, but
        // the system's bounds don't reach that far and the whole zone is skipped.
        directional->FindTransform()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
        EXPECT_EQ(0.0f, velocitiesAfterAStep()[4].x) << "a sphere off the bounds pulls nothing, not even particles inside it";
        // Unlinked while its game object still exists, so the list never holds a zone that points
        // to a destroyed object.
        zone.RemoveFromList();
        DestroyObjectImmediate(directional);
    }

    // One particle at the origin moving at 10 along +x, size 1: stretched
    // with velocity weight 0.1 and length weight 2 its tail reaches
    // 0.1 × 10 + 2 × 1 behind it; a pivot of 3 grows every side by 3.
    TEST_F(ParticleSystemTest, TheRenderersStretchAndPivotGrowTheBounds)
    {
        struct Case
        {
            uint16_t renderMode;
            Vector3f pivot;
            float minX, maxY;
        };
        const float m = 0.71f;
        // The stretched case moves only the side behind the particle, to -3.71, and leaves the
        // upper y at 0.71. The pivot lies along y alone but widens x too: -3.71 there and 3.71 at
        // the top.
        for (const Case& c : { Case{ 0, Vector3f(), -m, m }, Case{ 1, Vector3f(), -3.0f - m, m }, Case{ 0, Vector3f(0.0f, 3.0f, 0.0f), -3.0f - m, 3.0f + m } })
        {
            ParticleSystem& system = AddSystem();
            ParticleSystemRenderer& renderer = *static_cast<ParticleSystemRenderer*>(
                system.GetGameObject()->FindComponentOfType(&TypeRecords::ParticleSystemRenderer));
            renderer.m_RenderMode = c.renderMode;
            renderer.m_VelocityScale = 0.1f;
            renderer.m_LengthScale = 2.0f;
            renderer.m_Pivot = c.pivot;
            system.Emit(1);
            // Bounds from the particles, not the closed form.
            system.GetState().proceduralInvalid = true;
            ParticleStorage& p = system.GetParticles();
            ASSERT_EQ(1u, p.Count());
            // Emission gave the particle a place, a velocity and a size from the modules; these
            // are overwritten so that the expected numbers follow from the values here alone.
            p.positionX[0] = p.positionY[0] = p.positionZ[0] = 0.0f;
            p.velocityX[0] = 10.0f, p.velocityY[0] = p.velocityZ[0] = 0.0f;
            p.sizeX[0] = 1.0f;
            ComputeBounds(system);
            EXPECT_NEAR(c.minX, system.GetState().boundsMin.x, 1e-5f) << c.renderMode;
            EXPECT_NEAR(c.maxY, system.GetState().boundsMax.y, 1e-5f) << c.renderMode;
        }
    }

    TEST_F(ParticleSystemTest, TheFrameUpdateListsAndUnlistsSystems)
    {
        ParticleSystemRegistry& registry = GetParticleSystemRegistry();
        ParticleSystem* systems[3] = { &AddSystem(), &AddSystem(), &AddSystem() };
        for (ParticleSystem* system : systems)
            system->Play();
        // The registry is shared by the whole program and may list other systems, so only a lower
        // bound is checked.
        ASSERT_GE(registry.GetActive().size(), 3u);
        const int32_t first = systems[0]->listIndex;
        // Removal fills the gap with the last entry instead of shifting the rest. If the three
        // hold 0, 1 and 2, taking out the first gives the third index 0 and leaves the second at
        // 1.
        registry.Remove(*systems[0]);
        EXPECT_EQ(-1, systems[0]->listIndex);
        EXPECT_EQ(first, systems[2]->listIndex) << "the last takes the removed one's index";

        registry.BeginFrameUpdate(0.0f);
        EXPECT_FALSE(systems[1]->updateJobPending) << "no job without frame time";
        registry.BeginFrameUpdate(0.1f);
        // Commands change data that the update job may be writing, so Stop has to finish the job
        // first and leaves nothing pending.
        systems[1]->Stop(1);
        EXPECT_FALSE(systems[1]->updateJobPending) << "a command waits for the job";
        registry.EndFrameUpdate();
        EXPECT_GE(systems[2]->listIndex, 0);
        // One frame of 0.1 s at 10 a second.
        EXPECT_EQ(1u, systems[2]->GetParticleCount());
        // Stopping doesn't unlist the system by itself; the next end of a frame update does, once
        // it finds it stopped and empty.
        systems[2]->Stop(0);
        registry.EndFrameUpdate();
        EXPECT_EQ(-1, systems[2]->listIndex) << "stopped without particles leaves the list";
    }

    // The trigger events reach scripts in the frame they happen: such a
    // system's job is done when the frame update begins, and the post-update
    // hands the lists over and empties them.
    TEST_F(ParticleSystemTest, ATriggerSystemIsCompleteWhenTheFrameUpdateBegins)
    {
        ParticleSystemRegistry& registry = GetParticleSystemRegistry();
        ParticleSystem& triggered = AddSystem();
        ParticleSystem& plain = AddSystem();
        triggered.GetModules().trigger.SetEnabled(true);
        for (ParticleSystem* system : { &triggered, &plain })
            system->Play();
        registry.BeginFrameUpdate(0.1f);
        EXPECT_FALSE(triggered.updateJobPending);
        EXPECT_EQ(1u, triggered.GetParticleCount()) << "its update ran";
        // An event and an age over 100 are planted between the two halves of the frame. This is
        // possible only because the job is already done, and the second half has to deal with
        // both.
        triggered.GetParticles().triggerLists[kParticleTriggerInside].push_back(0);
        triggered.GetParticles().agePercent[0] = 150.0f;
        registry.EndFrameUpdate();
        EXPECT_TRUE(triggered.GetParticles().triggerLists[kParticleTriggerInside].empty());
        // An age past the end is cut to the next float above 100, not to 100 itself, so it still
        // compares as greater than 100.
        EXPECT_EQ(100.00001f, triggered.GetParticles().agePercent[0]);
        EXPECT_EQ(1u, plain.GetParticleCount());
    }

    TEST_F(ParticleSystemTest, PrewarmStartsAsIfALifetimeHadRun)
    {
        struct Case
        {
            float length;
            float startCycle;
        };
        // The start is chosen so that a lifetime of 3 s ends on a loop boundary. With a length of
        // 1 three whole loops fit and it starts at 0; with a length of 2 it starts at 1, and 1 + 3
        // = 4 is two loops.
        for (const Case& c : { Case{ 1.0f, 0.0f }, Case{ 2.0f, 1.0f } })
        {
            ParticleSystem& system = AddSystem(c.length, 10.0f, 3.0f);
            float simulated = 0.0f;
            system.GetSettings().prewarm = true;
            ASSERT_TRUE(ComputePrewarm(system, 0.0f, simulated)) << c.length;
            EXPECT_NEAR(3.0f, simulated, 1e-5f) << c.length;
            EXPECT_NEAR(c.startCycle, system.GetState().cycleTime, 1e-5f) << c.length;
            // Play runs the prewarm itself, so the cycle is back at 0 while the particles of the
            // simulated time are already there.
            system.Play();
            EXPECT_EQ(0.0f, system.GetState().cycleTime) << c.length;
            // Three seconds at 10 a second are 30 particles; the tolerance of 3 covers those just
            // being born or dying at the ends.
            EXPECT_NEAR(30.0f, float(system.GetParticleCount()), 3.0f) << c.length << ": three seconds of particles";
        }
    }

    // Stored data: missing modules keep their defaults, repairs apply to
    // what was read, and writing leaves the repaired value in memory.
    TEST_F(ParticleSystemTest, TheStoredFormRepairsAndKeepsDefaults)
    {
        ParticleSystem& written = AddSystem();
        // Set behind the repair's back, so the write meets a length that no check has seen yet.
        written.GetSettings().lengthInSec = 0.0f;
        written.GetModules().initial.SetEnabled(false);
        const Bytes bytes = WriteValue(written);
        EXPECT_EQ(0.1f, written.GetSettings().lengthInSec) << "written as 0, repaired in memory";
        const TypeTree tree = StoredTreeOf(written, "ParticleSystem");

        ParticleSystem& read = AddSystem();
        // The same mode as in the stored data, so the read doesn't change it and the flag, cleared
        // on the next line, has to stay down.
        read.GetSettings().scalingMode = 1;
        read.scalingModeChanged = false;
        EXPECT_GT(SafeReadObject(tree, bytes, read, "ParticleSystem"), 0u);
        EXPECT_EQ(0.1f, read.GetSettings().lengthInSec);
        // It was switched off before writing, yet comes back enabled, because the transfer
        // switches it on before storing it.
        EXPECT_TRUE(read.GetModules().initial.GetEnabled()) << "the initial module is stored enabled";
        EXPECT_FALSE(read.scalingModeChanged);
        EXPECT_TRUE(read.settingsChanged);
    }
}
