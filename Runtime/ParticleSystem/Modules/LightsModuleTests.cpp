// The lights module's choice of lit particles at birth (by chance or by
// the carried share, the particles past the new ones cleared), its seed,
// its stored order and its load repairs; the light nodes built from the
// template, what reaches the light culling, and the pool.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Containers/BitArray.h"
#include "Runtime/Lighting/Culling/LightCulling.h"
#include "Runtime/Lighting/Culling/LightCullingTestSupport.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/ParticleSystem/Modules/LightsModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemTestObjects.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Simulation/ParticleSystemUpdate.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // The light flags are switched on at once because StartNewParticles returns without doing
    // anything when the storage has none.
    struct LightsFixture : testing::Test
    {
        LightsFixture() : particles(ParticleStorage::Create()) { particles->EnableLightFlags(); }
        ~LightsFixture() override { ParticleStorage::Release(particles); }

        // An emission of count particles, the group padded to four, every
        // bit set first; the lit bits of the new particles.
        std::vector<int> Emit(size_t count)
        {
            // Six particles give (6 + 3) / 4 * 4 = 8 slots, so two of them are padding.
            const size_t first = particles->Count();
            const size_t padded = (count + 3) / 4 * 4;
            particles->Resize(first + padded);
            // With the bits set beforehand, a slot the module forgets to clear shows up as lit.
            for (size_t i = first; i < first + padded; ++i)
                SetBit(particles->lightFlags.data(), i);
            // Gets the unpadded count, which is how the module tells new particles from padding.
            lights.StartNewParticles(*particles, first, count);
            std::vector<int> lit;
            for (size_t i = first; i < first + padded; ++i)
                lit.push_back(IsBitSet(particles->lightFlags.data(), i) ? 1 : 0);
            return lit;
        }

        LightsModule lights;
        ParticleStorage* particles;
    };

    TEST_F(LightsFixture, TheRatioChoosesTheLitParticlesInBothDistributions)
    {
        // Six new particles in eight slots: even at ratio 1 the last two must come out dark.
        struct Case { bool random; float ratio; std::vector<int> lit; } cases[] = {
            { true, 0.0f, { 0, 0, 0, 0, 0, 0, 0, 0 } },
            { false, 0.0f, { 0, 0, 0, 0, 0, 0, 0, 0 } },
            { true, 1.0f, { 1, 1, 1, 1, 1, 1, 0, 0 } },
            { false, 1.0f, { 1, 1, 1, 1, 1, 1, 0, 0 } },
        };
        for (const Case& c : cases)
        {
            lights.Seed(3);
            lights.randomDistribution = c.random;
            lights.ratio = c.ratio;
            // A copy of the generator taken after seeding; if its state word still matches
            // afterwards, nothing was drawn. The carried distribution must leave it untouched at
            // any ratio.
            const Rand before = lights.random;
            EXPECT_EQ(c.lit, Emit(6)) << c.random << " " << c.ratio << ": the two past the new ones are cleared";
            EXPECT_EQ(c.random && c.ratio != 0.0f, lights.random.x != before.x) << "ratio 0 draws nothing";
            // Empties the storage, so that the next case starts at slot 0 again.
            particles->Resize(0);
        }

        // The share carries over: every second new particle across three
        // emissions.
        lights.Seed(3);
        lights.randomDistribution = false;
        lights.ratio = 0.5f;
        // The sums are 0.5, 1.0 and 0.5, so the second particle is lit and 0.5 is carried on. The
        // padding slot adds nothing to it.
        EXPECT_EQ((std::vector<int>{ 0, 1, 0, 0 }), Emit(3));
        // The carried 0.5 lights the first particle at once, then the third, and leaves 0.
        EXPECT_EQ((std::vector<int>{ 1, 0, 1, 0 }), Emit(3));
        // Starts from 0 again, so the second particle is lit; the last two slots are padding.
        EXPECT_EQ((std::vector<int>{ 0, 1, 0, 0 }), Emit(2));
    }

    TEST_F(LightsFixture, TheRandomDrawsFollowTheSeed)
    {
        lights.ratio = 0.5f;
        lights.Seed(1234);
        // A separate generator with the same seed predicts the choice, at one draw for each new
        // particle in slot order. The fixture's module is at its defaults, which choose at random.
        Rand expected(1234);
        std::vector<int> want;
        for (int k = 0; k < 8; ++k)
            want.push_back(0.5f >= float(expected.Get() & 0x7FFFFFu) * 1.1920930e-07f ? 1 : 0);
        // Eight is a multiple of four, so there is no padding and the lists compare slot by slot.
        EXPECT_EQ(want, Emit(8));
        // A leftover share that the reseed has to clear.
        lights.ratioAccumulator = 0.7f;
        lights.Seed(1234);
        EXPECT_EQ(0.0f, lights.ratioAccumulator);
        // These particles sit in slots 8 to 15, so the match shows that the choice depends on the
        // draws and not on the slot.
        EXPECT_EQ(want, Emit(8)) << "a reseed repeats the choice";
    }

    TEST(LightsModuleStoredForm, TheOrderAndTheLoadRepairs)
    {
        // The ratio, the range curve's scalar and maxLights are out of range on purpose. Transfer
        // stores them as they are, and only CheckConsistency repairs them after the read.
        LightsModule written;
        written.ratio = 1.5f;
        written.rangeCurve.scalar = -1.0f;
        written.intensityCurve.scalar = 0.25f;
        written.maxLights = -3;
        written.randomDistribution = false;
        // The names come from the stored tree and so show the order in which Transfer names the
        // fields. A reordering there fails the comparison below.
        const TypeTree tree = StoredTreeOf(written, "LightsModule");
        std::vector<std::string> names;
        for (TypeTreeIterator child = TypeTreeIterator(&tree, 0).Children(); !child.IsNull(); child = child.Next())
        {
            names.push_back(child.Name());
            if (names.back() == "light")
            {
                // The template reference must be stored under the light's own type name, not under
                // the name of the wrapper class in its declaration.
                EXPECT_STREQ("PPtr<Light>", child.Type());
            }
        }
        EXPECT_EQ((std::vector<std::string>{ "enabled", "ratio", "light", "randomDistribution", "color", "range", "intensity", "rangeCurve",
                      "intensityCurve", "maxLights" }),
            names);
        LightsModule read;
        SafeReadObject(tree, WriteValue(written), read, "LightsModule");
        read.CheckConsistency();
        // The ratio falls from 1.5 to 1, and the two negative values rise to 0.
        EXPECT_EQ(1.0f, read.ratio);
        EXPECT_EQ(0.0f, read.rangeCurve.scalar);
        // A value already in range has to survive the repair unchanged.
        EXPECT_EQ(0.25f, read.intensityCurve.scalar);
        EXPECT_EQ(0, read.maxLights);
        // The default is true, so false here proves that the stored value was read.
        EXPECT_FALSE(read.randomDistribution);
        LightsModule fresh;
        EXPECT_EQ(20, fresh.maxLights);
        EXPECT_EQ(0.0f, fresh.ratio);
        EXPECT_EQ(1900727103u, fresh.random.w) << "seeded with 0";
    }

    size_t CountNodes(ParticleLightList& list)
    {
        size_t n = 0;
        for (ParticleLightNode& node : list)
        {
            (void)node;
            ++n;
        }
        return n;
    }

    // A lights module over particles in a row at z 10 in world space, in
    // front of the test camera, every one white, of size 1 and lit.
    class ParticleLightsTest : public testing::Test
    {
    protected:
        // World simulation makes Update take the particle positions as world positions, whatever
        // transform the state holds.
        ParticleLightsTest() : particles(ParticleStorage::Create()), modules(ParticleSystemModules::Create())
        {
            particles->EnableLightFlags();
            settings.moveWithTransform = kParticleSimulationWorld;
            lights().SetEnabled(true);
        }
        ~ParticleLightsTest() override
        {
            // The modules were made by their own Create function, so they go back through Destroy
            // and are not deleted directly.
            ParticleSystemModules::Destroy(modules);
            ParticleStorage::Release(particles);
        }

        LightsModule& lights() { return modules->lights; }

        // A template of the type, range 2 and intensity 1.
        void UseTemplate(int32_t type)
        {
            // Each call adds a new light with an ID of its own, so the next PrepareLightSource
            // sees another template even when the type is the same.
            Light& light = *static_cast<Light*>(AddComponent(objects.AddGameObject("tarvo_test_template"), &TypeRecords::Light, nullptr, nullptr));
            light.SetType(type);
            light.SetRange(2.0f);
            light.SetIntensity(1.0f);
            // Comes after the setters and before any PrepareLightSource call, which is when the
            // module takes the light's record.
            light.RefreshLightData();
            lights().light = PPtr<ReferencedClass<TypeRecords::Light> >(light.GetInstanceID());
        }

        // Particle i at (x0 + 0.5 i, 0, 10) moving with velocity.
        void AddParticles(size_t count, float x0, const Vector3f& velocity = Vector3f())
        {
            const size_t first = particles->Count();
            particles->Resize(first + count);
            ParticleStorage& p = *particles;
            for (size_t i = first; i < first + count; ++i)
            {
                // x runs in steps of 0.5 from x0 for each call, so a culled light's x position
                // tells which particle it belongs to.
                p.positionX[i] = x0 + 0.5f * float(i - first), p.positionZ[i] = 10.0f;
                p.velocityX[i] = velocity.x, p.velocityY[i] = velocity.y, p.velocityZ[i] = velocity.z;
                p.color[i] = 0xFFFFFFFFu;
                p.sizeX[i] = 1.0f;
                p.inverseStartLifetime[i] = 1.0f;
                // Sets the bit directly, so ratio and the random choice play no part in these
                // tests.
                SetBit(p.lightFlags.data(), i);
            }
        }

        void Rebuild()
        {
            // The order matters: Update builds nothing until the template's record is held. The
            // argument says that no meshes are drawn.
            lights().PrepareLightSource(false);
            lights().Update(settings, state, *particles, *modules);
        }

        // The x positions of the lights the culling takes for the type.
        std::vector<float> Culled(int32_t type)
        {
            const LightCullingContext context = MakeCameraContext();
            LightCullingCameraData camera;
            FillLightCullingCameraData(context, camera);
            dynamic_array<CameraLight> records(kMemTempAlloc);
            int32_t count = 0;
            // The count starts at 0, so it must end equal to the number of appended records.
            lights().AddVisibleLights(camera, context, records, count, type);
            EXPECT_EQ(int32_t(records.size()), count);
            std::vector<float> x;
            for (CameraLight& record : records)
            {
                x.push_back(record.positionAndRange.x);
                // Each record came with a reference to its node. If it were kept, the node's count
                // would stay above 1 and AcquireNode would pass it over in the next rebuild.
                ReleaseSharedLightData(record.lightData);
            }
            return x;
        }

        ParticleTestObjects objects;
        ParticleStorage* particles;
        ParticleSystemModules* modules;
        ParticleSystemMainSettings settings;
        PlaybackState state;
    };

    TEST_F(ParticleLightsTest, WithoutATemplateTheFlagsAreChosenButNoLightIsBuilt)
    {
        // Ratio 1 lights all four particles whatever the generator draws.
        lights().ratio = 1.0f;
        particles->Resize(4);
        lights().StartNewParticles(*particles, 0, 4);
        EXPECT_TRUE(IsBitSet(particles->lightFlags.data(), 3));
        // No template resolves, so Update stops right after returning the old nodes to the pool.
        Rebuild();
        EXPECT_EQ(0u, CountNodes(lights().GetActiveLights()));
        EXPECT_TRUE(Culled(kLightTypePoint).empty());
        // The bits chosen earlier are still set, so the template alone is enough to get four
        // lights without a new emission.
        UseTemplate(kLightTypePoint);
        Rebuild();
        EXPECT_EQ(4u, CountNodes(lights().GetActiveLights()));
    }

    TEST_F(ParticleLightsTest, APointLightIsPlacedAndASpotLightLooksAlongTheMotion)
    {
        // The point light keeps the unrotated z axis although its particle moves. The first spot
        // light moves along the default up vector and so needs the second try with x as up; the
        // resting one falls back to +x.
        struct Case { int32_t type; Vector3f velocity; Vector3f forward; } cases[] = {
            { kLightTypePoint, Vector3f(0, 3, 0), Vector3f(0, 0, 1) },
            { kLightTypeSpot, Vector3f(0, 3, 0), Vector3f(0, 1, 0) },
            { kLightTypeSpot, Vector3f(), Vector3f(1, 0, 0) },
        };
        for (const Case& c : cases)
        {
            // Removes the previous case's particle, so that the front node is the only one.
            particles->Resize(0);
            UseTemplate(c.type);
            AddParticles(1, 2.0f, c.velocity);
            Rebuild();
            ParticleLightNode& node = *lights().GetActiveLights().front();
            EXPECT_EQ(Vector3f(2, 0, 10), node.localToWorld.GetPosition()) << c.type;
            const Vector3f forward = node.localToWorld.GetAxisZ();
            EXPECT_NEAR(c.forward.x, forward.x, 1e-5f) << c.type;
            EXPECT_NEAR(c.forward.y, forward.y, 1e-5f) << c.type;
            EXPECT_NEAR(c.forward.z, forward.z, 1e-5f) << c.type;
            // The inverse has to take the light's own position back to the origin.
            EXPECT_NEAR(0.0f, node.worldToLocal.MultiplyPoint3(Vector3f(2, 0, 10)).z, 1e-5f);
            // The template's range of 2 times a size, a curve value and a scale factor of 1 each.
            EXPECT_EQ(2.0f, node.m_Range);
            EXPECT_EQ(c.type, node.m_Type);
        }
    }

    TEST_F(ParticleLightsTest, TheCullingTakesTheVisibleLightsOfTheTemplatesTypeUpToMaxLights)
    {
        UseTemplate(kLightTypePoint);
        // The row reaches from -7.5 to 7.5, more lights than the default limit of 20.
        AddParticles(31, -7.5f);
        particles->positionZ[1] = -10.0f;  // behind the camera
        Rebuild();
        ASSERT_EQ(31u, CountNodes(lights().GetActiveLights()));
        std::vector<float> lowest;
        // Leaves out index 1, which is behind the camera. The twenty are index 0 and 2 to 20, so
        // the last x is 2.5; the hidden light must not use up a place.
        for (size_t i = 0; i < 31 && lowest.size() < 20; ++i)
            if (i != 1)
                lowest.push_back(-7.5f + 0.5f * float(i));
        EXPECT_EQ(lowest, Culled(kLightTypePoint)) << "the 20 lowest visible indices";
        EXPECT_TRUE(Culled(kLightTypeSpot).empty()) << "a point template answers point passes only";
        // No rebuild is needed, because the limit is read while culling and not while the nodes
        // are built.
        lights().maxLights = 0;
        EXPECT_TRUE(Culled(kLightTypePoint).empty()) << "maxLights 0 passes none";

        // Nodes that light nothing are built but not passed on.
        lights().maxLights = 20;
        // Each row brings one factor of the range or the intensity to 0 and leaves the others at
        // 1. In the last one the top byte of the colour, its alpha, is 0.
        struct Dark { const char* what; float range; float intensity; uint32_t color; } dark[] = {
            { "range curve 0", 0.0f, 1.0f, 0xFFFFFFFFu },
            { "intensity curve 0", 1.0f, 0.0f, 0xFFFFFFFFu },
            { "transparent particles", 1.0f, 1.0f, 0x00FFFFFFu },
        };
        for (const Dark& d : dark)
        {
            lights().rangeCurve.Reset(MinMaxCurve::ModeConstant, d.range);
            lights().intensityCurve.Reset(MinMaxCurve::ModeConstant, d.intensity);
            for (size_t i = 0; i < particles->Count(); ++i)
                particles->color[i] = d.color;
            // Nodes keep the range and intensity of the last Update, so changed curves and colours
            // show only after a rebuild.
            Rebuild();
            // The dark lights are dropped in the culling step, so the number of nodes stays the
            // same.
            EXPECT_EQ(31u, CountNodes(lights().GetActiveLights())) << d.what;
            EXPECT_TRUE(Culled(kLightTypePoint).empty()) << d.what;
        }
    }

    TEST_F(ParticleLightsTest, DirectionalAndAreaTemplatesReachNoCulling)
    {
        for (int32_t type : { int32_t(kLightTypeDirectional), int32_t(kLightTypeArea) })
        {
            particles->Resize(0);
            UseTemplate(type);
            AddParticles(2, 0.0f);
            Rebuild();
            // Update builds nodes for any template type; it is the type test in AddVisibleLights
            // that holds these back from both passes.
            EXPECT_EQ(2u, CountNodes(lights().GetActiveLights())) << type;
            EXPECT_TRUE(Culled(kLightTypePoint).empty()) << type;
            EXPECT_TRUE(Culled(kLightTypeSpot).empty()) << type;
        }
    }

    TEST_F(ParticleLightsTest, ANodeIsReusedOnlyWhenNoOneElseHoldsIt)
    {
        UseTemplate(kLightTypePoint);
        AddParticles(2, 0.0f);
        Rebuild();
        ParticleLightNode* held = lights().GetActiveLights().front();
        // Raises the count to 2, so AcquireNode has to pass this node over.
        held->Retain();  // a render job still drawing with it
        // Both nodes return to the pool, the free one is reused and a new one is created in place
        // of the held one. That makes three nodes, two of them active.
        Rebuild();
        EXPECT_EQ(2u, CountNodes(lights().GetActiveLights()));
        EXPECT_EQ(1u, CountNodes(lights().GetPooledLights()));
        EXPECT_EQ(held, lights().GetPooledLights().front()) << "the held node waits in the pool";
        // Drops the extra reference, so all three nodes can be reused and the next rebuild creates
        // none.
        ReleaseSharedLightData(held);
        Rebuild();
        EXPECT_EQ(2u, CountNodes(lights().GetActiveLights()));
        EXPECT_EQ(1u, CountNodes(lights().GetPooledLights())) << "a steady count allocates nothing";

        // Another template sends every node to the pool.
        UseTemplate(kLightTypePoint);
        // Called without Update, so the empty active list is the work of PrepareLightSource alone.
        // The two active nodes join the one already pooled.
        lights().PrepareLightSource(false);
        EXPECT_EQ(0u, CountNodes(lights().GetActiveLights()));
        EXPECT_EQ(3u, CountNodes(lights().GetPooledLights()));
    }

    TEST(ParticleLightsSystem, AStepAddsTheSystemsLightsToACamerasLightCulling)
    {
        ParticleTestObjects objects;
        ParticleSystem& system = objects.AddSystem("tarvo_test_lit_system");
        // Puts the system in front of the test camera.
        system.GetGameObject()->FindTransform()->SetPosition(Vector3f(0, 0, 10));
        Light& light = *static_cast<Light*>(AddComponent(objects.AddGameObject("tarvo_test_template"), &TypeRecords::Light, nullptr, nullptr));
        light.SetEnabled(false);  // the template lights nothing itself
        ParticleSystemModules& m = system.GetModules();
        // Without speed the particles don't fly out of view, and with emission off the six from
        // Emit are the only ones.
        m.initial.startSpeed.Reset(MinMaxCurve::ModeConstant, 0.0f);
        m.emission.SetEnabled(false);
        m.lights.SetEnabled(true);
        m.lights.ratio = 1.0f;
        m.lights.maxLights = 4;
        m.lights.light = PPtr<ReferencedClass<TypeRecords::Light> >(light.GetInstanceID());
        system.Play(true);
        system.Emit(6);
        // Runs a whole step by hand, with the update between its preparation and its completion,
        // so the lights come from the system's own path and not from direct calls to the module.
        PrepareEmitter(system);
        UpdateSystem(system, 0, 0, 0.02f);
        PostUpdate(system);

        CameraLightList active(kMemTempAlloc);
        // Culls through the general camera path, so the system's lights must get there without the
        // test handing them over.
        CullCameraLights(MakeCameraContext(), active);
        EXPECT_EQ(4, active.visiblePointCount) << "six lit particles, at most four lights";
        system.Stop(0);
        GetParticleSystemRegistry().EndFrameUpdate();
        // Culls into the same list again, so the 0 below also shows that the earlier four lights
        // don't linger in it.
        CullCameraLights(MakeCameraContext(), active);
        EXPECT_EQ(0, active.visiblePointCount) << "a stopped system adds none";
    }
}
