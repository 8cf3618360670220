// The legacy emitter and animator over whole frames: emission counts,
// birth shapes, aging, colours, forces and the end of an effect.
#include <cmath>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleModule.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleTestSupport.h"

namespace
{
    constexpr float kFrame = 1.0f / 60.0f;

    size_t Count(const ParticleEmitter& emitter) { return emitter.GetParticles().size(); }

    TEST_F(LegacyParticleTest, ContinuousEmissionCarriesItsRemainder)
    {
        // 45 a second at 60 frames: 0.75 a frame.
        EllipsoidParticleEmitter& emitter = AddEmitter([](EllipsoidParticleEmitter& e) { e.minEmission = e.maxEmission = 45.0f; });
        // In exact arithmetic the sums are 0.75, 1.5, 1.25, 1.0 and then the same again, so the
        // totals run 0, 1, 2, 3, 3, 4, 5, 6.
        std::vector<size_t> counts;
        for (int frame = 0; frame < 8; ++frame)
        {
            emitter.UpdateParticles(kFrame);
            counts.push_back(Count(emitter));
        }
        EXPECT_EQ(counts[0], 0u);
        for (int frame = 1; frame < 8; ++frame)
            EXPECT_LE(counts[frame] - counts[frame - 1], 1u);
        // 8 × 0.75 = 6 holds only when the fractions are carried; flooring each frame's 0.75 alone
        // would emit nothing.
        EXPECT_EQ(counts[7], 6u);
        // Without an animator nothing ages or moves.
        for (const LegacyParticle& p : emitter.GetParticles())
            EXPECT_EQ(p.energy, p.startEnergy + kFrame + 0.001f);
    }

    TEST_F(LegacyParticleTest, AOneShotEmitterBurstsAgainOnlyOnceItsParticlesAreGone)
    {
        for (bool autodestruct : { false, true })
        {
            SCOPED_TRACE(autodestruct);
            EllipsoidParticleEmitter& emitter = AddEmitter([](EllipsoidParticleEmitter& e) {
                e.m_OneShot = true;
                e.minEmission = e.maxEmission = 10.0f;
                e.minEnergy = e.maxEnergy = 0.05f;
            });
            ParticleAnimator& animator = AddAnimator(emitter, [autodestruct](ParticleAnimator& a) { a.SetAutodestruct(autodestruct); });
            // Birth adds one frame and 0.001 to the energy, so the animator leaves 0.051 after
            // this update and about 0.034 after the second; the third takes 0.1.
            emitter.UpdateParticles(kFrame);
            EXPECT_EQ(Count(emitter), 10u);
            // A one-shot emitter adds nothing while its array still holds a particle.
            emitter.UpdateParticles(kFrame);
            EXPECT_EQ(Count(emitter), 10u);
            // The third frame ages them past their life.
            emitter.UpdateParticles(kFrame * 6.0f);
            EXPECT_EQ(Count(emitter), 0u);
            // With autodestruct the animator has seen particles, so the emitter skips the new
            // burst and the game object is only queued for destruction; the emitter can still be
            // read below.
            emitter.UpdateParticles(kFrame);
            EXPECT_EQ(Count(emitter), autodestruct ? 0u : 10u);
            EXPECT_EQ(animator.GetAutodestructState(), autodestruct ? kAutodestructArmedHadParticles : kAutodestructOff);
        }
    }

    TEST_F(LegacyParticleTest, TheInnerRangeOfOnePutsEveryParticleOnTheSurface)
    {
        for (float range : { 1.0f, 0.0f })
        {
            EllipsoidParticleEmitter& emitter = AddEmitter([range](EllipsoidParticleEmitter& e) {
                e.m_Ellipsoid = Vector3f(2.0f, 1.0f, 3.0f);
                e.m_MinEmitterRange = range;
                e.minEmission = e.maxEmission = 6000.0f;
            });
            // 6000 a second over 0.1 s gives 600 particles, and with no animator they stay at
            // their birth positions.
            emitter.UpdateParticles(0.1f);
            ASSERT_EQ(Count(emitter), 600u);
            // Starts above the largest magnitude accepted below, so the first particle replaces
            // it.
            float inner = 2.0f;
            for (const LegacyParticle& p : emitter.GetParticles())
            {
                // Dividing by the radii 2, 1 and 3 maps the ellipsoid onto the unit sphere, where
                // a magnitude of 1 is the surface.
                const Vector3f unit(p.position.x / 2.0f, p.position.y, p.position.z / 3.0f);
                inner = std::min(inner, Magnitude(unit));
                EXPECT_LE(Magnitude(unit), 1.0001f);
            }
            // With range 0 the particles fill the whole volume, so some of the 600 lie well
            // inside.
            if (range == 1.0f)
                EXPECT_GT(inner, 0.9999f);
            else
                EXPECT_LT(inner, 0.3f);
        }
    }

    TEST_F(LegacyParticleTest, ANegativeEnergyLivesExactlyOneAnimatorUpdate)
    {
        EllipsoidParticleEmitter& emitter = AddEmitter([](EllipsoidParticleEmitter& e) {
            e.minEnergy = e.maxEnergy = -1.0f;
            e.minEmission = e.maxEmission = 60.0f;
        });
        AddAnimator(emitter);
        // The negative energy becomes 0, and the birth surplus of one frame plus 0.001 carries the
        // particle through this update's aging with 0.001 left.
        emitter.UpdateParticles(kFrame);
        ASSERT_EQ(Count(emitter), 1u);
        EXPECT_EQ(emitter.GetParticles()[0].startEnergy, 0.0f);
        EXPECT_NEAR(emitter.GetParticles()[0].energy, 0.001f, 1e-6f);
        EXPECT_EQ(emitter.GetInfo().maxEnergy, 0.0f);
        // No second particle may be born, so that the count shows the first one's death: 0.001 −
        // 1/60 is below zero.
        emitter.m_Emit = false;
        emitter.UpdateParticles(kFrame);
        EXPECT_EQ(Count(emitter), 0u);
    }

    TEST_F(LegacyParticleTest, ADisabledEmitterNeitherEmitsNorAnimates)
    {
        EllipsoidParticleEmitter& emitter = AddEmitter();
        AddAnimator(emitter);
        emitter.EmitParticle(InternalEmitParticleArguments{ Vector3f(), Vector3f(1.0f, 0.0f, 0.0f), 1.0f, 2.0f, ColorRGBAf(1, 1, 1, 1), 0.0f, 0.0f });
        emitter.SetEnabled(false);
        // The update returns before it reaches the animator; otherwise the energy would fall to
        // 1.5 and x would rise to 0.5.
        emitter.UpdateParticles(0.5f);
        ASSERT_EQ(Count(emitter), 1u);
        EXPECT_EQ(emitter.GetParticles()[0].energy, 2.0f);
        EXPECT_EQ(emitter.GetParticles()[0].position.x, 0.0f);
    }

    TEST_F(LegacyParticleTest, ExplicitEmissionStopsAtTheLimit)
    {
        EllipsoidParticleEmitter& emitter = AddEmitter();
        const InternalEmitParticleArguments arguments{ Vector3f(1, 2, 3), Vector3f(), 1.0f, 2.0f, ColorRGBAf(2.0f, 0.5f, -1.0f, 1.0f), 90.0f, 180.0f };
        // One call more than the limit; the last one is dropped without an error.
        for (int i = 0; i <= kMaxLegacyParticles; ++i)
            emitter.EmitParticle(arguments);
        EXPECT_EQ(Count(emitter), size_t(kMaxLegacyParticles));
        const LegacyParticle& p = emitter.GetParticles()[0];
        // 2.0 is clamped and gives 255, 0.5 gives 127.5 + 0.5 = 128, and −1 is clamped to 0.
        EXPECT_EQ(p.color, ColorRGBA32(255, 128, 0, 255));
        // The arguments are in degrees and the particle stores radians: 90 becomes π/2 and 180
        // becomes π.
        EXPECT_FLOAT_EQ(p.rotation, 1.5707964f);
        EXPECT_FLOAT_EQ(p.angularVelocity, 3.1415927f);
    }

    TEST_F(LegacyParticleTest, AParticleTakesTheShapeDrawsInTheirOrder)
    {
        for (bool rndRotation : { false, true })
        {
            SCOPED_TRACE(rndRotation);
            // SetUp seeds once per test, but each pass of this loop needs the sequence from its
            // start.
            ReseedLegacyParticleRandom(kLegacyShapeRandom);
            EllipsoidParticleEmitter& emitter = AddEmitter([rndRotation](EllipsoidParticleEmitter& e) {
                e.minEmission = e.maxEmission = 60.0f;
                e.minEnergy = 1.0f;
                e.maxEnergy = 3.0f;
                e.minSize = 0.1f;
                e.maxSize = 0.5f;
                e.rndRotation = rndRotation;
            });
            emitter.UpdateParticles(kFrame);
            ASSERT_EQ(Count(emitter), 1u);
            // The seeding rule and the xorshift step, written out.
            uint32_t x = 3, y = x * 1812433253u + 1, z = y * 1812433253u + 1, w = z * 1812433253u + 1;
            std::vector<float> r;
            // Twelve draws reach index 11, the last one that either pass reads.
            for (int i = 0; i < 12; ++i)
            {
                const uint32_t t = x ^ (x << 11);
                x = y;
                y = z;
                z = w;
                w = w ^ (w >> 19) ^ t ^ (t >> 8);
                r.push_back(float(w & 0x7FFFFF) * 1.192093e-7f);
            }
            const LegacyParticle& p = emitter.GetParticles()[0];
            // The draw weights the minimum: r = 0 would give 3, and r = 0.25 gives 0.25 + 2.25 =
            // 2.5.
            EXPECT_EQ(p.startEnergy, 1.0f * r[0] + 3.0f * (1.0f - r[0]));
            // A uniform cosine spreads the directions evenly over the sphere, and the cube root
            // below does the same for the radius over the volume.
            const float cosTheta = 1.0f - 2.0f * r[3];
            EXPECT_NEAR(p.position.z, cosTheta * std::cbrt(1.0f - r[5]), 1e-6f);
            // A random rotation takes one draw more ahead of the size, which moves the size from
            // draw 10 to draw 11.
            const int sizeDraw = rndRotation ? 11 : 10;
            EXPECT_EQ(p.size, 0.1f * r[sizeDraw] + 0.5f * (1.0f - r[sizeDraw]));
            EXPECT_FLOAT_EQ(p.rotation, rndRotation ? (1.0f - r[9]) * 6.28318530717959f : 0.0f);
        }
    }

    TEST(LegacyParticleColours, TheLerpRunsOnThePackedHalves)
    {
        struct Case
        {
            uint32_t a, b, w, expected;
        };
        // The weight counts 256ths, so even 255 does not reach the second colour: a rise of 255
        // stops at 255 × 255 >> 8 = 254, or 0xFE. Weight 128 gives 127.5, cut to 127, or 0x7F.
        const Case cases[] = {
            { 0x00000000u, 0xFFFFFFFFu, 0, 0x00000000u },
            { 0x00000000u, 0xFFFFFFFFu, 128, 0x7F7F7F7Fu },
            { 0x0A0B0C0Du, 0x0A0B0C0Du, 255, 0x0A0B0C0Du },
            // A falling channel borrows through the unsigned half.
            { 0xFF00FF00u, 0x00FF00FFu, 255, 0x00FE00FEu },
        };
        for (const Case& c : cases)
            EXPECT_EQ(LerpPackedColor(c.a, c.b, c.w), c.expected) << std::hex << c.a << " " << c.b << " " << c.w;
    }

    TEST_F(LegacyParticleTest, ColourKeysFollowTheLifeLeft)
    {
        ParticleAnimator& animator = AddAnimator(AddEmitter(), [](ParticleAnimator& a) {
            for (int i = 0; i < kColorKeyCount; ++i)
                a.colorAnimation[i] = ColorRGBA32(uint8_t(i * 60), 0, 0, 255);
            a.colorAnimation[0].r = 200;
        });
        ParticleEmitterInfo info{};
        const float dt = 0.1f;
        // The update takes dt first, leaving 2.001 and 1.0 of 2. The first gives key position
        // 4.002, held at 3.99999; the second gives 2, which is key 2 with weight 0.
        LegacyParticleArray particles = Particles({ 2.0f + dt + 0.001f, 1.0f + dt });
        particles[0].startEnergy = particles[1].startEnergy = 2.0f;
        animator.UpdateAnimator(particles, info, dt);
        // 255/256 of the way from key 1 (60) to key 0 (200); half the life: key 2.
        EXPECT_EQ(particles[0].color.r, 199);
        EXPECT_EQ(particles[1].color, animator.colorAnimation[2]);
    }

    TEST_F(LegacyParticleTest, DampingSizeGrowthAndTheOrderOfRemoval)
    {
        ParticleAnimator& animator = AddAnimator(AddEmitter(), [](ParticleAnimator& a) {
            a.m_DoesAnimateColor = false;
            a.SetDamping(0.5f);
            // A growth of −1 makes the size factor pow(0, 1) = 0 over the one second simulated
            // below.
            a.SetSizeGrow(-1.0f);
        });
        ParticleEmitterInfo info{};
        info.maxSize = 0.7f;
        LegacyParticleArray particles = Particles({ 0.5f, 0.5f, 5.0f, 5.0f });
        // Only the two that outlive the update get a velocity. Damping halves 4 to 2, and one
        // second at 2 moves them to x = 2, which shows that a particle moved into a dead one's
        // slot is still processed in the same pass.
        particles[2].velocity = particles[3].velocity = Vector3f(4.0f, 0.0f, 0.0f);
        particles[2].size = 2.0f;
        particles[3].size = 3.0f;
        animator.UpdateAnimator(particles, info, 1.0f);
        ASSERT_EQ(particles.size(), 2u);
        // Slot 0 took particle 3, slot 1 particle 2; sizes grew by 0.
        EXPECT_EQ(particles[0].velocity.x, 2.0f);
        EXPECT_EQ(particles[0].position.x, 2.0f);
        EXPECT_EQ(particles[0].size, 0.0f);
        // Shrinking particles are largest at birth, so the size bound stays at maxSize.
        EXPECT_EQ(info.maxParticleSize, 0.7f);
        EXPECT_EQ(animator.damping, 0.5f);
        // The setter keeps a value above 1; the clamp belongs to the transfer alone.
        animator.SetDamping(2.0f);
        EXPECT_EQ(animator.damping, 2.0f);
    }

    TEST_F(LegacyParticleTest, StopSimulationAgesNothing)
    {
        ParticleAnimator& animator = AddAnimator(AddEmitter(), [](ParticleAnimator& a) { a.stopSimulation = true; });
        ParticleEmitterInfo info{};
        LegacyParticleArray particles = Particles({ 0.5f });
        // A second of aging would remove a particle with 0.5 left, but the animator returns before
        // Simulate.
        animator.UpdateAnimator(particles, info, 1.0f);
        ASSERT_EQ(particles.size(), 1u);
        EXPECT_EQ(particles[0].energy, 0.5f);
    }

    TEST_F(LegacyParticleTest, AutodestructArmsOnceEmissionStopsOrParticlesExisted)
    {
        ParticleAnimator& animator = AddAnimator(AddEmitter(), [](ParticleAnimator& a) { a.SetAutodestruct(true); });
        ParticleEmitterInfo info{};
        // While emission is still on, an empty array does not mean that the effect is over.
        info.hasEmitted = true;
        info.emit = true;
        EXPECT_FALSE(animator.ShouldAutodestruct(info));
        info.emit = false;
        EXPECT_TRUE(animator.ShouldAutodestruct(info));
        // An emitter that has not emitted yet does not count as finished either.
        info.hasEmitted = false;
        EXPECT_FALSE(animator.ShouldAutodestruct(info));
        // Seeing one particle moves the state on, and from then on the info no longer matters:
        // hasEmitted is still false here.
        LegacyParticleArray particles = Particles({ 1.0f });
        animator.UpdateAnimator(particles, info, 0.1f);
        EXPECT_TRUE(animator.ShouldAutodestruct(info));
        animator.SetAutodestruct(false);
        EXPECT_FALSE(animator.ShouldAutodestruct(info));
    }

    TEST_F(LegacyParticleTest, TheModuleFillsItsSlotAndASceneLoadReseedsTheGenerators)
    {
        LegacyParticleModuleInitialize();
        EXPECT_EQ(GetPlayerLoopCallbacks().steps[kPlayerLoopLegacyParticlesUpdateSlot], &PlayerLoopLegacyParticlesUpdate);
        const uint32_t seeds[kLegacyRandomKindCount] = { 3, 5, 2 };
        // One draw moves each generator off its seed, so the check after the scene load fails if
        // nothing re-seeds them.
        for (int kind = 0; kind < kLegacyRandomKindCount; ++kind)
            GetLegacyParticleRandom(static_cast<LegacyParticleRandomKind>(kind)).Get();
        GetGlobalCallbacks().didLoadScene.Invoke();
        // Seeding puts the seed itself into x, so x shows whether the generator is back at its
        // start.
        for (int kind = 0; kind < kLegacyRandomKindCount; ++kind)
            EXPECT_EQ(GetLegacyParticleRandom(static_cast<LegacyParticleRandomKind>(kind)).x, seeds[kind]) << kind;
    }
}
