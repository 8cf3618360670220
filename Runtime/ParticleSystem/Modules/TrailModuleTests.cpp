// The trail module's contract: vertices added past the strict distance and
// aged by the start lifetime, the ratio's draw, rings doubling without
// losing a vertex, the load repairs and the reset a flipped worldSpace
// asks for, the mesh vertex count, and trails outliving their particles.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ParticleRenderTestSupport.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/Simulation/ParticleSystemUpdate.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Calls the module's Update directly on a storage, without a particle system, so a test sets
    // positions, ages and step lengths exactly.
    struct TrailFixture : testing::Test
    {
        TrailFixture()
        {
            trail.SetEnabled(true);
            // One unit lets the tests move a particle to exactly the distance and just past it.
            trail.minVertexDistance = 1.0f;
        }

        // n new particles at rest at the origin, living one second.
        void Start(size_t n)
        {
            // Emptied first so that a test can call Start again. The module is left as it is:
            // trailTime, ratio and the other settings carry over from the earlier part of the
            // test.
            particles.storage->Resize(0);
            std::vector<RenderTestParticle> all(n);
            // Seeds 1 to n give the particles their own draws, the same ones in each run.
            for (size_t i = 0; i < n; ++i)
                all[i].randomSeed = uint32_t(i + 1);
            particles.Set(all);
            // Update returns at once for a storage without trails, so the rings have to exist
            // before the first step.
            particles.storage->EnableTrailData();
        }

        void MoveTo(size_t i, float x) { particles.storage->positionX[i] = x; }

        void Step(float h)
        {
            // Trails use only the first of the four lengths; the rest are filled to complete the
            // array.
            const float steps[4] = { h, h, h, h };
            trail.Update(settings, state, *particles.storage, 0, steps);
        }

        // Particle i's vertex x positions, oldest first.
        std::vector<float> Xs(size_t i) const
        {
            // Reads the ring by its own bookkeeping, so a wrapped or regrown ring compares like a
            // plain list.
            const ParticleTrailData& rings = particles.storage->trailData;
            std::vector<float> xs;
            // With oldest at 3 in a ring of 4 and three vertices, the slots read are 3, 0 and 1.
            for (uint64_t k = 0; k < rings.vertexCount[i]; ++k)
                xs.push_back(rings.Vertex(i, (rings.oldest[i] + k) % rings.verticesPerParticle).x);
            return xs;
        }

        TrailModule trail;
        ParticleSystemMainSettings settings;
        PlaybackState state;
        RenderTestParticles particles;
    };

    TEST_F(TrailFixture, AVertexNeedsMoreThanTheDistanceAndAgesOutWithTheStartLifetime)
    {
        Start(1);
        Step(0.1f);
        EXPECT_EQ((std::vector<float>{ 0.0f }), Xs(0)) << "an empty ring always takes the position";
        MoveTo(0, 1.0f);
        Step(0.1f);
        EXPECT_EQ((std::vector<float>{ 0.0f }), Xs(0)) << "exactly the distance adds nothing";
        // The squares are compared: about 1.002 against 1.
        MoveTo(0, 1.001f);
        Step(0.1f);
        EXPECT_EQ((std::vector<float>{ 0.0f, 1.001f }), Xs(0));

        // At rest one vertex at a time: once older than the start lifetime
        // it is dropped, and the same update adds one in its place.
        Start(1);
        // Start doesn't rewind the clock, which the three steps above left near 0.3. From zero the
        // stamps are exact, since 0.5 and 0.25 have exact binary forms and the equalities below
        // depend on that.
        trail.trailTime = 0.0f;
        Step(0.5f);
        const ParticleTrailData& rings = particles.storage->trailData;
        EXPECT_EQ(0.5f, rings.Vertex(0, rings.newest[0]).time);
        Step(0.5f);
        // The clock is now 0.5 + 0.5 + 0.25 = 1.25. The particle hasn't moved, so the vertex
        // stamped 0.5 remains the only one.
        Step(0.25f);
        EXPECT_EQ(1u, rings.vertexCount[0]);
        EXPECT_EQ(0.5f, rings.Vertex(0, rings.newest[0]).time) << "1.25 s is not past 0.5 + 1";
        Step(0.25f);
        EXPECT_EQ(0.5f, rings.Vertex(0, rings.newest[0]).time) << "1.5 s is not past it either: the test is strict";
        // At 1.75 the vertex is past 0.5 + 1 and is dropped. The ring is then empty, so the
        // distance test is passed over and the resting position goes in again with the new stamp.
        Step(0.25f);
        EXPECT_EQ(1u, rings.vertexCount[0]);
        EXPECT_EQ(1.75f, rings.Vertex(0, rings.newest[0]).time) << "replaced at the same place";
        EXPECT_EQ((std::vector<float>{ 0.0f }), Xs(0));
    }

    TEST_F(TrailFixture, TheRatioDecidesPerSeedAndDeadParticlesAddNothing)
    {
        // The two ends of the range must not depend on the draws: 0 trails none of the 64
        // particles and 1 trails them all.
        for (float ratio : { 0.0f, 1.0f })
        {
            trail.ratio = ratio;
            Start(64);
            particles.storage->randomSeed[5] = 0;  // its draw is whatever seed 0 gives
            Step(0.1f);
            size_t trailed = 0;
            for (size_t i = 0; i < 64; ++i)
                trailed += particles.storage->trailData.vertexCount[i];
            EXPECT_EQ(ratio == 0.0f ? 0u : 64u, trailed) << ratio;
        }
        trail.ratio = 0.5f;
        Start(64);
        Step(0.1f);
        // Copied, because the next step changes the counts. After one step each count is 0 or 1,
        // so counting the ones gives the number of trailed particles.
        std::vector<uint64_t> first(particles.storage->trailData.vertexCount.begin(), particles.storage->trailData.vertexCount.begin() + 64);
        const size_t half = size_t(std::count(first.begin(), first.end(), 1u));
        // Half of 64 is 32; the wide bounds check that the draws are spread without tying the test
        // to the exact number.
        EXPECT_GT(half, 16u);
        EXPECT_LT(half, 48u);
        // Five units is well past the distance of 1, so a particle with a trail has to add a
        // second vertex.
        for (size_t i = 0; i < 64; ++i)
            MoveTo(i, 5.0f);
        Step(0.1f);
        // Doubling covers both cases: 1 becomes 2 for a trailed particle, and 0 stays 0 for one
        // whose draw left it out. The steps are short against the one second lifetime, so nothing
        // ages out in between.
        for (size_t i = 0; i < 64; ++i)
            EXPECT_EQ(first[i] * 2, particles.storage->trailData.vertexCount[i]) << "the draw holds for the particle's life";

        Start(1);
        // Update's death test includes exactly 100 percent.
        particles.storage->agePercent[0] = 100.0f;
        Step(0.1f);
        EXPECT_EQ(0u, particles.storage->trailData.vertexCount[0]);
    }

    TEST_F(TrailFixture, AFifthVertexDoublesEveryRingAndKeepsTheOrder)
    {
        Start(3);
        trail.lifetime.scalar = 1.0f;
        // Particles 0 and 2 move two units a step, past the distance of 1, and gain a vertex each
        // time, the first at the origin. Particle 1 stays there and keeps a single vertex. Four
        // steps of 0.01 s are far too short for any vertex to age out.
        for (int k = 0; k < 4; ++k)
        {
            MoveTo(0, float(k) * 2.0f);
            MoveTo(2, float(k) * -2.0f);
            Step(0.01f);
        }
        const ParticleTrailData& rings = particles.storage->trailData;
        // Four vertices fill the starting size exactly, so the next one has to grow the rings.
        ASSERT_EQ(4u, rings.verticesPerParticle);
        // The oldest moves on, so the ring wraps before it grows.
        MoveTo(0, 8.0f);
        Step(0.01f);
        // The size is shared by all rings, so particle 0's fifth vertex also gives particles 1 and
        // 2 room for eight.
        EXPECT_EQ(8u, rings.verticesPerParticle);
        EXPECT_EQ((std::vector<float>{ 0.0f, 2.0f, 4.0f, 6.0f, 8.0f }), Xs(0));
        EXPECT_EQ((std::vector<float>{ 0.0f, -2.0f, -4.0f, -6.0f }), Xs(2)) << "every particle's ring grows";
        EXPECT_EQ((std::vector<float>{ 0.0f }), Xs(1));
        // Particle 2 added nothing in this step. Its four vertices lie at slots 0 to 3 of the
        // larger ring, ready for the next one at slot 4.
        EXPECT_EQ(0u, rings.oldest[2]);
        EXPECT_EQ(3u, rings.newest[2]);
        // The fifth vertex of particle 2 finds the room already made, so this step needs no
        // growth.
        MoveTo(2, -8.0f);
        Step(0.01f);
        EXPECT_EQ((std::vector<float>{ 0.0f, -2.0f, -4.0f, -6.0f, -8.0f }), Xs(2));
    }

    TEST_F(TrailFixture, TheMeshVertexCountCoversEveryNonEmptyRing)
    {
        Start(3);
        ParticleTrailData& rings = particles.storage->trailData;
        const uint64_t counts[3] = { 0, 2, 5 };
        // Room for eight vertices, so that the count of 5 set below fits its ring.
        ASSERT_TRUE(rings.Resize(size_t(rings.particleCapacity), 8));
        // The counts are set by hand, since CountMeshVertices reads nothing else from the rings.
        for (size_t i = 0; i < 3; ++i)
            rings.vertexCount[i] = counts[i];
        trail.CountMeshVertices(*particles.storage);
        // The empty ring adds nothing, the others 2 * 2 + 4 = 8 and 2 * 5 + 4 = 14.
        EXPECT_EQ(22u, trail.trailMeshVertexCount);
    }

    TEST(TrailModuleRepairs, LoadingClampsAndAFlippedWorldSpaceEmptiesTheRings)
    {
        // Four values outside the ranges CheckConsistency enforces, plus a worldSpace that differs
        // from the default of false.
        TrailModule written;
        written.ratio = 1.5f;
        written.minVertexDistance = -1.0f;
        written.widthOverTrail.scalar = -2.0f;
        written.lifetime.scalar = -0.5f;
        written.worldSpace = true;
        const TypeTree tree = StoredTreeOf(written, "TrailModule");
        std::vector<std::string> names;
        // Visits the direct children only, so the fields inside the curves and gradients don't
        // appear. The list pins the stored names and their order.
        for (TypeTreeIterator child = TypeTreeIterator(&tree, 0).Children(); !child.IsNull(); child = child.Next())
            names.push_back(child.Name());
        EXPECT_EQ((std::vector<std::string>{ "enabled", "ratio", "lifetime", "minVertexDistance", "textureMode", "worldSpace", "dieWithParticles",
                      "sizeAffectsWidth", "sizeAffectsLifetime", "inheritParticleColor", "colorOverLifetime", "widthOverTrail", "colorOverTrail" }),
            names);

        // A fresh module starts with worldSpace false, so reading true counts as a change.
        TrailModule read;
        SafeReadObject(tree, WriteValue(written), read, "TrailModule");
        read.CheckConsistency();
        EXPECT_EQ(1.0f, read.ratio);
        EXPECT_EQ(0.0f, read.minVertexDistance);
        EXPECT_EQ(0.0f, read.widthOverTrail.scalar);
        EXPECT_EQ(0.0f, read.lifetime.scalar);
        EXPECT_TRUE(read.resetTrailsPending) << "worldSpace went from false to true";

        RenderTestParticles particles;
        particles.Set({ {}, {} });
        particles.storage->EnableTrailData();
        // Three vertices are claimed for the second particle without being recorded; emptying the
        // rings has to bring the count to 0.
        particles.storage->trailData.vertexCount[1] = 3;
        read.SetEnabled(true);
        // With a ratio of 0 the update can't put a new vertex into the ring it has just emptied.
        read.ratio = 0.0f;
        const float steps[4] = { 0.1f, 0.1f, 0.1f, 0.1f };
        read.Update(ParticleSystemMainSettings(), PlaybackState(), *particles.storage, 0, steps);
        EXPECT_EQ(0u, particles.storage->trailData.vertexCount[1]);
        // The update uses up the request, so later updates keep their trails.
        EXPECT_FALSE(read.resetTrailsPending);

        TrailModule same;
        // Already equal to the stored value, so the read changes nothing.
        same.worldSpace = true;
        SafeReadObject(tree, WriteValue(written), same, "TrailModule");
        EXPECT_FALSE(same.resetTrailsPending) << "an unchanged worldSpace keeps the trails";
    }

    // Runs whole particle systems, where the trail module works together with emission, ageing and
    // the removal of particles.
    class TrailSystemTest : public testing::Test
    {
    protected:
        void TearDown() override
        {
            // The fixture keeps an id, not a pointer, and destroys the object only if the id still
            // resolves. That allows the test to call TearDown itself before the framework does.
            if (Object* object = InstanceIDToObject(m_GameObject))
                DestroyObjectImmediate(object);
        }

        // One burst-free system emitting 10 a second, particles living 0.5 s
        // moving at speed 10, with trails whose vertices live 0.5 × 0.5 s.
        ParticleSystem& AddSystem(bool dieWithParticles)
        {
            GameObject* gameObject = CreateGameObject("Trails", { "Transform" });
            m_GameObject = gameObject->GetInstanceID();
            ParticleSystem& system = *static_cast<ParticleSystem*>(AddComponent(*gameObject, &TypeRecords::ParticleSystem, nullptr, nullptr));
            // A fixed seed makes both runs and each repetition emit alike.
            system.GetSettings().autoRandomSeed = false;
            system.GetSettings().randomSeed = 5;
            ParticleSystemModules& m = system.GetModules();
            m.emission.rateOverTime.Reset(MinMaxCurve::ModeConstant, 10.0f);
            m.initial.startLifetime.Reset(MinMaxCurve::ModeConstant, 0.5f);
            m.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 10.0f);
            m.trail.SetEnabled(true);
            m.trail.lifetime.Reset(MinMaxCurve::ModeConstant, 0.5f);
            // With no minimum distance any movement adds a vertex, so a moving particle has a
            // recent one when it dies.
            m.trail.minVertexDistance = 0.0f;
            m.trail.dieWithParticles = dieWithParticles;
            system.Stop(0);
            system.Play(true);
            return system;
        }

        static void Step(ParticleSystem& system, float dt)
        {
            PrepareEmitter(system);
            UpdateSystem(system, 0, 0, dt);
            PostUpdate(system);
        }

    private:
        int32_t m_GameObject = 0;
    };

    TEST_F(TrailSystemTest, WithoutDieWithParticlesADeadParticleStaysUntilItsRingEmpties)
    {
        for (bool die : { true, false })
        {
            ParticleSystem& system = AddSystem(die);
            Step(system, 0.02f);
            // Seven steps with the one above make 0.14 s, longer than the 0.1 s between emissions,
            // so there is a particle to look at.
            for (int k = 0; k < 6; ++k)
                Step(system, 0.02f);
            system.Stop(1);  // no more emission
            const ParticleStorage& p = system.GetParticles();
            ASSERT_GT(p.Count(), 0u) << die;
            ASSERT_TRUE(p.hasTrails);
            EXPECT_GT(system.GetModules().trail.trailMeshVertexCount, 0u);
            // 0.5 s of life, then a quarter second for the last vertex.
            for (int k = 0; k < 27; ++k)
                Step(system, 0.02f);
            // The clock is at 0.14 + 27 * 0.02 = 0.68 s. A particle born at about 0.1 s died at
            // about 0.6 s, and its last vertices live until about 0.85 s, so this moment falls
            // between the two.
            bool anyDead = false;
            for (size_t i = 0; i < p.Count(); ++i)
            {
                anyDead |= p.agePercent[i] > 100.0f;
                if (p.agePercent[i] > 100.0f)
                {
                    EXPECT_NE(0u, p.trailData.vertexCount[i]);
                    EXPECT_EQ(0.0f, p.velocityX[i] + p.velocityY[i] + p.velocityZ[i]) << "kept at rest";
                }
            }
            // An age above 100 marks a particle kept after death: none with dieWithParticles, at
            // least one without it.
            EXPECT_EQ(!die, anyDead) << die;
            // Another 0.4 s leads to 1.08 s, past the end of the last vertex.
            for (int k = 0; k < 20; ++k)
                Step(system, 0.02f);
            EXPECT_EQ(0u, p.Count()) << "every ring aged out " << die;
            EXPECT_EQ(0u, system.GetModules().trail.trailMeshVertexCount);
            // The fixture remembers a single object, so this system has to go before the next
            // round creates its own.
            TearDown();
        }
    }
}
