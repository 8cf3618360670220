// The velocity over lifetime, force over lifetime, inherit velocity and
// clamp velocity modules: their modes, spaces and random factors, the corrections of
// particles born with an age, the limits and their damping, the closed-form
// boxes, resets and stored forms.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // n particles at rest at the origin, of the given normalised age and
    // lifetime, seeds 1, 2, 3, ... (or all one seed).
    struct MovingParticles
    {
        // The age is a fraction of the life, stored as a percentage, and the lifetime is stored as
        // its inverse, so it must not be zero. With the defaults a particle is 50% through 2 s,
        // thus 1 s old. A sameSeed of 0 means separate seeds, so 0 itself cannot be asked for as
        // the shared seed.
        MovingParticles(size_t n, float age = 0.5f, float lifetime = 2.0f, uint32_t sameSeed = 0)
            : p(ParticleStorage::Create())
        {
            // The arrays are indexed up to n below, so the resize comes first.
            p->Resize(n);
            for (size_t i = 0; i < n; ++i)
            {
                // Velocities and positions start at exactly zero, so whatever a test reads back
                // after one update is the module's own contribution.
                p->positionX[i] = p->positionY[i] = p->positionZ[i] = 0.0f;
                p->velocityX[i] = p->velocityY[i] = p->velocityZ[i] = 0.0f;
                p->animatedVelocityX[i] = p->animatedVelocityY[i] = p->animatedVelocityZ[i] = 0.0f;
                p->agePercent[i] = age * 100.0f;
                p->inverseStartLifetime[i] = 1.0f / lifetime;
                p->randomSeed[i] = sameSeed != 0 ? sameSeed : uint32_t(i + 1);
            }
        }
        // Pairs with Create in the constructor. The implicit copy would share p and release it
        // twice, so each test builds its particles in place.
        ~MovingParticles() { ParticleStorage::Release(p); }

        Vector3f Animated(size_t i) const { return Vector3f(p->animatedVelocityX[i], p->animatedVelocityY[i], p->animatedVelocityZ[i]); }
        Vector3f Velocity(size_t i) const { return Vector3f(p->velocityX[i], p->velocityY[i], p->velocityZ[i]); }
        Vector3f Position(size_t i) const { return Vector3f(p->positionX[i], p->positionY[i], p->positionZ[i]); }

        ParticleStorage* p;
    };

    // Puts all three axis curves in one mode, with high as the scalar and low as the lower bound.
    // Left out, low is zero, so a random mode then spans 0 to high.
    void SetAxes(MinMaxCurve* curves[3], uint16_t mode, const Vector3f& high, const Vector3f& low = Vector3f())
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            curves[axis]->Reset(mode, high[axis]);
            curves[axis]->minScalar = low[axis];
            // The bounds are written straight into the fields, so the segmented forms are rebuilt
            // last and the flag records whether that worked. A test that changes keys afterwards
            // has to repeat this step, or the forms describe the old curve.
            curves[axis]->twoSegmentFormsValid = curves[axis]->BuildTwoSegmentForms() ? 1 : 0;
        }
    }

    // Compares axis by axis with an absolute tolerance, so that a failure names the axis as well
    // as the case.
    void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance, const char* what)
    {
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(expected[axis], actual[axis], tolerance) << what << " axis " << axis;
    }

    TEST(VelocityModule, ModesSpacesAndFactors)
    {
        ParticleSystemMainSettings settings;
        PlaybackState state;
        VelocityModule module;
        MinMaxCurve* curves[3] = { &module.x, &module.y, &module.z };
        SetAxes(curves, MinMaxCurve::ModeConstant, Vector3f(1.0f, 2.0f, 3.0f));
        MovingParticles a(6);
        // Two updates with no clearing in between: the module adds to the animated velocity
        // instead of setting it, so (1, 2, 3) becomes (2, 4, 6).
        module.Update(settings, state, *a.p, 0, 6);
        module.Update(settings, state, *a.p, 0, 6);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ(Vector3f(2.0f, 4.0f, 6.0f), a.Animated(i)) << "one vector each update, whatever the age";
        EXPECT_EQ(Vector3f(), a.Velocity(0)) << "the particles' own velocity stays";

        // A local module on a world-space system: turned and scaled by the
        // emitter, never moved by its position.
        settings.moveWithTransform = kParticleSimulationWorld;
        // A quarter turn about z, scale 2, at (5, 6, 7).
        state.localToWorld.SetIdentity();
        // Written column by column: the x axis becomes (0, 2, 0), the y axis (-2, 0, 0) and the z
        // axis (0, 0, 2). The local vector (1, 0, 0) therefore has to come out as (0, 2, 0).
        state.localToWorld.Get(0, 0) = 0.0f, state.localToWorld.Get(1, 0) = 2.0f;
        state.localToWorld.Get(0, 1) = -2.0f, state.localToWorld.Get(1, 1) = 0.0f;
        state.localToWorld.Get(2, 2) = 2.0f;
        // The translation is deliberately not zero: if it leaked into the velocity, the result
        // would be off by (5, 6, 7) and the check below would fail.
        state.localToWorld.Get(0, 3) = 5.0f, state.localToWorld.Get(1, 3) = 6.0f, state.localToWorld.Get(2, 3) = 7.0f;
        SetAxes(curves, MinMaxCurve::ModeConstant, Vector3f(1.0f, 0.0f, 0.0f));
        MovingParticles turned(1);
        module.Update(settings, state, *turned.p, 0, 1);
        ExpectNear(Vector3f(0.0f, 2.0f, 0.0f), turned.Animated(0), 1e-5f, "turned");
        // The system still simulates in world space, so module and system now agree and the same
        // matrix must have no effect. The comparison can be exact because no arithmetic touches
        // the vector.
        module.inWorldSpace = true;
        MovingParticles world(1);
        module.Update(settings, state, *world.p, 0, 1);
        EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), world.Animated(0)) << "equal spaces add it unchanged";

        // Random between constants: one seed, one value; each axis its own factor.
        settings.moveWithTransform = kParticleSimulationLocal;
        module.inWorldSpace = false;
        SetAxes(curves, MinMaxCurve::ModeRandomBetweenConstants, Vector3f(1.0f, 1.0f, 1.0f), Vector3f(-1.0f, -1.0f, -1.0f));
        // Five particles share the seed 77 as well as their age, so any difference between them
        // could only come from their index.
        MovingParticles same(5, 0.5f, 2.0f, 77);
        module.Update(settings, state, *same.p, 0, 5);
        for (size_t i = 1; i < 5; ++i)
            EXPECT_EQ(same.Animated(0), same.Animated(i));
        const Vector3f v = same.Animated(0);
        EXPECT_TRUE(v.x != v.y && v.y != v.z) << "x, y and z draw different factors";
        // The mix low + (high - low) × factor written out for bounds of -1 and 1. It pins the
        // constant that x draws with: another constant, or another order of the axes, gives every
        // stored seed a different motion and fails here.
        EXPECT_FLOAT_EQ(-1.0f + 2.0f * ParticleRandom(77, 0xE0FBD834u), v.x) << "x takes the first output for the seed";
    }

    TEST(VelocityModule, ParticlesBornWithAnAgeAreMovedByTheIntegral)
    {
        ParticleSystemMainSettings settings;
        PlaybackState state;
        VelocityModule module;
        MinMaxCurve* curves[3] = { &module.x, &module.y, &module.z };
        SetAxes(curves, MinMaxCurve::ModeConstant, Vector3f(1.0f, -2.0f, 4.0f));
        // A quarter of a 2 s life is 0.5 s already lived, so the particles must have travelled
        // (0.5, -1, 2), and they must also carry the full velocity for the step that follows.
        MovingParticles constant(3, 0.25f, 2.0f);
        module.IntegrateEmitted(settings, state, *constant.p, 0, 3);
        ExpectNear(Vector3f(1.0f, -2.0f, 4.0f) * 0.5f, constant.Position(2), 1e-6f, "t × L × v");
        EXPECT_EQ(Vector3f(1.0f, -2.0f, 4.0f), constant.Animated(2));

        // The ramp 0 → 1 times 3 over a life of 2 s, at normalised age 0.5:
        // ∫ 3u du from 0 to 0.5 = 0.375, times the lifetime.
        SetAxes(curves, MinMaxCurve::ModeCurve, Vector3f(3.0f, 3.0f, 3.0f));
        MovingParticles ramp(1, 0.5f, 2.0f);
        module.IntegrateEmitted(settings, state, *ramp.p, 0, 1);
        EXPECT_NEAR(0.75f, ramp.Position(0).x, 1e-5f);
        // The animated velocity is the curve's value at the birth age, 3 × 0.5, and not the mean
        // over the time already lived.
        EXPECT_NEAR(1.5f, ramp.Animated(0).x, 1e-5f);

        // Between the ramp and the constant 0 curve: the two integrals mixed
        // by the factor the velocity uses.
        SetAxes(curves, MinMaxCurve::ModeRandomBetweenCurves, Vector3f(3.0f, 3.0f, 3.0f));
        for (MinMaxCurve* curve : curves)
        {
            // Replaces the lower curve by a flat zero, which makes the lower velocity and the
            // lower integral both vanish. What remains is the factor times the ramp's numbers.
            Keyframe flat[2] = { Keyframe(0.0f, 0.0f), Keyframe(1.0f, 0.0f) };
            curve->GetOrCreateMinCurve().Assign(flat, flat + 2);
            // New keys make the forms built by SetAxes out of date, hence the second build.
            curve->twoSegmentFormsValid = curve->BuildTwoSegmentForms() ? 1 : 0;
        }
        MovingParticles mixed(1, 0.5f, 2.0f);
        module.IntegrateEmitted(settings, state, *mixed.p, 0, 1);
        // The ramp alone gives 1.5 at this age, so dividing by it recovers the factor that was
        // drawn, without the test knowing how it is drawn.
        const float factor = mixed.Animated(0).x / 1.5f;
        // With a factor of zero the next check would compare zero with zero and prove nothing.
        EXPECT_GT(factor, 0.0f);
        // Velocity and displacement must use the same factor. If the integral drew its own, the
        // particle would be placed on a path that its later velocity does not continue.
        EXPECT_NEAR(0.75f * factor, mixed.Position(0).x, 1e-5f);

        // Eleven keys (the ramp to 0.8, then flat) are more segments than
        // the segmented form holds: integrated numerically, past the eighth
        // segment too (3 × (0.8² / 2 + 0.8 × 0.15) to 0.95, times 2 s).
        SetAxes(curves, MinMaxCurve::ModeCurve, Vector3f(3.0f, 3.0f, 3.0f));
        Keyframe keys[11];
        for (int k = 0; k < 11; ++k)
        {
            const float u = 0.1f * float(k);
            keys[k] = Keyframe(u, std::min(u, 0.8f));
            // Key 8, at 0.8, is the corner: it is entered with slope 1 and left with slope 0. The
            // tangents match the straight pieces on both sides, so the exact integral is easy to
            // write down.
            keys[k].inSlope = k <= 8 ? 1.0f : 0.0f;
            keys[k].outSlope = k < 8 ? 1.0f : 0.0f;
        }
        module.x.GetOrCreateMaxCurve().Assign(keys, keys + 11);
        // Without this the test could pass through the closed form and never reach the numerical
        // integration it is meant for.
        ASSERT_FALSE(module.x.CanUseSegmentedForms());
        // An age of 0.95 lies in the tenth segment, well beyond what the segmented form covers.
        MovingParticles fine(1, 0.95f, 2.0f);
        module.IntegrateEmitted(settings, state, *fine.p, 0, 1);
        // The ramp gives 0.8² / 2 = 0.32 and the flat part 0.8 × 0.15 = 0.12; 0.44 × 3 × 2 s =
        // 2.64. The tolerance is wider than for the closed forms because the integration is
        // stepped.
        EXPECT_NEAR(6.0f * (0.32f + 0.12f), fine.Position(0).x, 2e-3f);
    }

    TEST(ForceModule, ForcesAccumulateIntoTheVelocity)
    {
        ParticleSystemMainSettings settings;
        PlaybackState state;
        ForceModule module;
        MinMaxCurve* curves[3] = { &module.x, &module.y, &module.z };
        SetAxes(curves, MinMaxCurve::ModeConstant, Vector3f(0.0f, -10.0f, 0.0f));
        MovingParticles once(2), twice(2);
        // One step of 0.5 s against two of 0.25 s. The numbers are exact in binary (-5 and twice
        // -2.5), so the results can be compared for equality.
        module.Update(settings, state, *once.p, 0, 2, 0.5f);
        module.Update(settings, state, *twice.p, 0, 2, 0.25f);
        module.Update(settings, state, *twice.p, 0, 2, 0.25f);
        EXPECT_EQ(-5.0f, once.Velocity(1).y);
        EXPECT_EQ(once.Velocity(1), twice.Velocity(1));
        // A force changes the particle's own velocity, which lasts, and leaves the animated part
        // alone.
        EXPECT_EQ(Vector3f(), once.Animated(0));

        // Born at an age of 1 s (half of 2 s) under F: a × F and F × a² / 2.
        MovingParticles born(1, 0.5f, 2.0f);
        // The age of 1 s gives -10 × 1 for the velocity and -10 × 1² / 2 for the position; a
        // lifetime other than 1 s shows that seconds are used and not the normalised age.
        module.IntegrateEmitted(settings, state, *born.p, 0, 1);
        EXPECT_NEAR(-10.0f, born.Velocity(0).y, 1e-5f);
        EXPECT_NEAR(-5.0f, born.Position(0).y, 1e-5f);

        SetAxes(curves, MinMaxCurve::ModeConstant, Vector3f(2.0f, 0.0f, -4.0f));
        Vector3f lo, hi;
        // Over 3 s a constant force moves a particle by F × 9 / 2, so 2 gives 9 and -4 gives -18.
        // The box also keeps zero on each axis, since a newborn particle has not moved yet.
        module.CalculateProceduralBounds(lo, hi, state.worldToLocal, 3.0f);
        EXPECT_EQ(Vector3f(0.0f, 0.0f, -18.0f), lo);
        EXPECT_EQ(Vector3f(9.0f, 0.0f, 0.0f), hi);

        module.SetEnabled(true);
        module.Reset();
        EXPECT_TRUE(module.GetEnabled()) << "a reset keeps the switch";
        EXPECT_EQ(0.0f, module.y.scalar);
    }

    TEST(ForceModule, PerFrameFactorsChangeEveryUpdateAndRepeatAfterAReseed)
    {
        ParticleSystemMainSettings settings;
        PlaybackState state;
        ForceModule module;
        MinMaxCurve* curves[3] = { &module.x, &module.y, &module.z };
        // Pushes a fresh particle at rest for 1 s, so the velocity returned equals the force. The
        // seed is the same on every call, which leaves the module's own state as the one thing
        // that can change the result. The capture is by reference, so later changes to the module
        // take effect.
        auto forceOf = [&]() {
            MovingParticles one(1, 0.5f, 2.0f, 9);
            module.Update(settings, state, *one.p, 0, 1, 1.0f);
            return one.Velocity(0);
        };
        SetAxes(curves, MinMaxCurve::ModeRandomBetweenConstants, Vector3f(1.0f, 1.0f, 1.0f), Vector3f(-1.0f, -1.0f, -1.0f));
        const Vector3f fixed = forceOf();
        EXPECT_EQ(fixed, forceOf()) << "the particle's own factors";
        module.randomizePerFrame = true;
        // Gives the per-frame sequence a known start, to be repeated further down.
        module.Reseed(5);
        // The declarators are evaluated from left to right, so first really is the first update
        // after the reseed.
        const Vector3f first = forceOf(), second = forceOf();
        EXPECT_NE(first, second);
        module.Reseed(5);
        // The same seed must replay both values in the same order, not merely the first one.
        EXPECT_EQ(first, forceOf());
        EXPECT_EQ(second, forceOf());

        SetAxes(curves, MinMaxCurve::ModeCurve, Vector3f(2.0f, 2.0f, 2.0f));
        // Taken while randomizePerFrame is still on, then compared with the switch off: the mode
        // has no second bound to mix with, so the switch must make no difference.
        const Vector3f perFrame = forceOf();
        module.randomizePerFrame = false;
        EXPECT_EQ(perFrame, forceOf()) << "a curve draws nothing";
    }

    // The limit applies to the own plus the animated velocity; only the own
    // part is rewritten. Damping removes its share of the excess per 1/30 s.
    TEST(ClampVelocityModule, LimitsTheTotalVelocityWithDamping)
    {
        // One particle, one update. The field total is the expected sum of own and animated
        // velocity afterwards, not the own part alone.
        struct Case
        {
            const char* name;
            bool separateAxis;
            float limit, dampen, step;
            Vector3f own, animated, total;
        };
        // The damped numbers fit limit + excess × (1 - dampen)^(30 × step). Speed 5 against limit
        // 2 has an excess of 3: with dampen 0.5, one thirtieth of a second leaves 1.5 (speed 3.5)
        // and two leave 0.75 (speed 2.75). A dampen of 1 removes the whole excess even in half
        // that time, and a step of 0 leaves it untouched. The row with 0.003 is below the limit
        // and still expects zero, so very small speeds have a rule of their own.
        const Case cases[] = {
            { "speed 5 to the limit 2", false, 2.0f, 1.0f, 1.0f / 60.0f, Vector3f(3.0f, 4.0f, 0.0f), Vector3f(), Vector3f(1.2f, 1.6f, 0.0f) },
            { "half the excess in 1/30 s", false, 2.0f, 0.5f, 1.0f / 30.0f, Vector3f(5.0f, 0.0f, 0.0f), Vector3f(), Vector3f(3.5f, 0.0f, 0.0f) },
            { "three quarters in 2/30 s", false, 2.0f, 0.5f, 2.0f / 30.0f, Vector3f(5.0f, 0.0f, 0.0f), Vector3f(), Vector3f(2.75f, 0.0f, 0.0f) },
            { "no damping, no limit", false, 2.0f, 0.0f, 0.1f, Vector3f(5.0f, 0.0f, 0.0f), Vector3f(), Vector3f(5.0f, 0.0f, 0.0f) },
            { "no time, no change", false, 2.0f, 0.5f, 0.0f, Vector3f(5.0f, 0.0f, 0.0f), Vector3f(), Vector3f(5.0f, 0.0f, 0.0f) },
            { "almost still stops", false, 2.0f, 1.0f, 0.1f, Vector3f(0.003f, 0.0f, 0.0f), Vector3f(), Vector3f() },
            { "the animated part counts", false, 2.0f, 1.0f, 0.1f, Vector3f(4.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), Vector3f(2.0f, 0.0f, 0.0f) },
            { "a negative limit reverses", false, -1.0f, 1.0f, 0.1f, Vector3f(0.0f, 3.0f, 0.0f), Vector3f(), Vector3f(0.0f, -1.0f, 0.0f) },
            { "per axis", true, 1.0f, 1.0f, 0.1f, Vector3f(3.0f, -0.5f, -4.0f), Vector3f(), Vector3f(1.0f, -0.5f, -1.0f) },
        };
        ParticleSystemMainSettings settings;
        PlaybackState state;
        for (const Case& c : cases)
        {
            ClampVelocityModule module;
            module.separateAxis = c.separateAxis;
            module.dampen = c.dampen;
            // The per-axis curves and the magnitude get the same limit, so a row works whichever
            // of them separateAxis selects.
            for (MinMaxCurve* curve : { &module.x, &module.y, &module.z, &module.magnitude })
                curve->Reset(MinMaxCurve::ModeConstant, c.limit);
            MovingParticles one(1);
            one.p->velocityX[0] = c.own.x, one.p->velocityY[0] = c.own.y, one.p->velocityZ[0] = c.own.z;
            one.p->animatedVelocityX[0] = c.animated.x, one.p->animatedVelocityY[0] = c.animated.y, one.p->animatedVelocityZ[0] = c.animated.z;
            module.Update(settings, state, *one.p, 0, 1, c.step);
            ExpectNear(c.total, one.Velocity(0) + one.Animated(0), 1e-5f, c.name);
            // Together with the check on the sum this shows where the correction goes: own 4 plus
            // animated 1 is limited to 2 by lowering the own part to 1.
            EXPECT_EQ(c.animated, one.Animated(0)) << c.name;
        }

        ClampVelocityModule repaired;
        repaired.dampen = 3.0f;
        repaired.magnitude.Reset(MinMaxCurve::ModeConstant, -2.0f);
        // The repair belongs to CheckConsistency and not to Update, which is why a negative limit
        // set directly still reverses the velocity in the table above.
        repaired.CheckConsistency();
        EXPECT_EQ(1.0f, repaired.dampen);
        EXPECT_EQ(0.0f, repaired.magnitude.scalar) << "loaded limits are not negative";
    }

    // A world-space system's particles take the emitter's motion: once at
    // birth for a constant share, kept and faded by a share over the life,
    // or the current motion in mode 1. Other spaces take nothing.
    TEST(InheritVelocityModule, ParticlesTakeTheEmittersMotion)
    {
        ParticleSystemMainSettings settings;
        settings.moveWithTransform = kParticleSimulationWorld;
        PlaybackState state;
        state.emitterVelocity = Vector3f(10.0f, 0.0f, 0.0f);
        InheritVelocityModule module;
        module.m_Curve.Reset(MinMaxCurve::ModeConstant, 0.5f);
        // Age 0, as for particles just emitted. The expected own velocity is the share 0.5 × 10 =
        // 5.
        MovingParticles once(2, 0.0f);
        module.ApplyAtBirth(settings, state, *once.p, 0, 2, 0.0f);
        // Called right after the birth step on purpose: if Update also applied a constant share,
        // the particles would take the motion twice.
        module.Update(settings, state, *once.p, 0, 2);
        EXPECT_EQ(Vector3f(5.0f, 0.0f, 0.0f), once.Velocity(1));
        EXPECT_EQ(Vector3f(), once.Animated(1)) << "a constant share is taken once";

        for (int32_t space : { kParticleSimulationLocal, kParticleSimulationCustom })
        {
            ParticleSystemMainSettings other;
            other.moveWithTransform = space;
            MovingParticles none(1, 0.0f);
            module.ApplyAtBirth(other, state, *none.p, 0, 1, 0.0f);
            // Mode 0 acts at birth and mode 1 in Update, so both are tried on the same particle.
            // The mode is put back because the module is used again below.
            module.m_Mode = 1;
            module.Update(other, state, *none.p, 0, 1);
            module.m_Mode = 0;
            EXPECT_EQ(Vector3f(), none.Velocity(0) + none.Animated(0)) << space;
        }

        // From 1 down to 0 over the life: the birth motion fades, kept as born.
        module.m_Curve.Reset(MinMaxCurve::ModeCurve, 1.0f);
        Keyframe fade[2] = { Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f) };
        // Slopes of -1 make the fade a straight line, so the share at any age is simply 1 - age.
        for (Keyframe& key : fade)
            key.inSlope = key.outSlope = -1.0f;
        module.m_Curve.GetOrCreateMaxCurve().Assign(fade, fade + 2);
        module.m_Curve.twoSegmentFormsValid = module.m_Curve.BuildTwoSegmentForms() ? 1 : 0;
        MovingParticles kept(1, 0.0f);
        // Comes before the birth step, which needs somewhere to keep the emitter's velocity for
        // each particle.
        kept.p->EnableEmitterVelocity();
        module.ApplyAtBirth(settings, state, *kept.p, 0, 1, 0.0f);
        // With a share that changes over the life nothing may go into the own velocity, which
        // would never fade.
        EXPECT_EQ(Vector3f(), kept.Velocity(0));
        // The emitter stops here, so whatever the updates still add can only come from the
        // velocity kept at birth.
        state.emitterVelocity = Vector3f();
        for (float age : { 0.0f, 0.75f })
        {
            kept.p->agePercent[0] = age * 100.0f;
            // Update adds to the animated velocity, so the previous age's share has to be cleared
            // first. At age 0.75 the share is 0.25 and 2.5 is expected.
            kept.p->animatedVelocityX[0] = 0.0f;
            module.Update(settings, state, *kept.p, 0, 1);
            EXPECT_NEAR(10.0f * (1.0f - age), kept.Animated(0).x, 1e-4f) << age;
        }
        // The kept velocity is read and never scaled in place; otherwise each update would fade
        // what the one before had already faded.
        EXPECT_EQ(10.0f, kept.p->emitterVelocityX[0]);

        // Mode 1 follows the emitter now, and stops with it.
        module.m_Mode = 1;
        module.m_Curve.Reset(MinMaxCurve::ModeConstant, 0.5f);
        MovingParticles following(1, 0.0f);
        // Half of 4 gives 2. This particle never went through the birth step, so the value must
        // come from the emitter's present velocity.
        state.emitterVelocity = Vector3f(0.0f, 4.0f, 0.0f);
        module.Update(settings, state, *following.p, 0, 1);
        EXPECT_EQ(Vector3f(0.0f, 2.0f, 0.0f), following.Animated(0));
        // Cleared so that the zero below shows what the second update added, not what the first
        // one left behind.
        following.p->animatedVelocityY[0] = 0.0f;
        state.emitterVelocity = Vector3f();
        module.Update(settings, state, *following.p, 0, 1);
        EXPECT_EQ(Vector3f(), following.Animated(0));
    }

    // Stored curves in different modes are read in the mode of x, with one
    // warning.
    TEST(MotionModules, TheStoredFormRoundTripsAndAlignsTheModes)
    {
        ForceModule written;
        MinMaxCurve* curves[3] = { &written.x, &written.y, &written.z };
        SetAxes(curves, MinMaxCurve::ModeRandomBetweenConstants, Vector3f(1.0f, 2.0f, 3.0f));
        written.randomizePerFrame = true;
        written.inWorldSpace = true;
        ForceModule read;
        // The tree describes the layout of the written object and the bytes hold its values. The
        // target starts from defaults, so switches that read true must have come from the data.
        SafeReadObject(StoredTreeOf(written, "ForceModule"), WriteValue(written), read, "ForceModule");
        EXPECT_TRUE(read.randomizePerFrame && read.inWorldSpace);
        EXPECT_EQ(3.0f, read.z.scalar);
        EXPECT_EQ(MinMaxCurve::ModeRandomBetweenConstants, read.y.minMaxState);

        VelocityModule mixed;
        // Changing y alone is enough to make the stored modes disagree, as x keeps its default
        // constant mode.
        mixed.y.Reset(MinMaxCurve::ModeRandomBetweenConstants, 4.0f);
        // Set up before the read, because the warning is issued while reading.
        LogCapture log(LogCapture::kAllowErrors);
        VelocityModule readMixed;
        SafeReadObject(StoredTreeOf(mixed, "VelocityModule"), WriteValue(mixed), readMixed, "VelocityModule");
        EXPECT_EQ(MinMaxCurve::ModeConstant, readMixed.y.minMaxState);
        // Aligning the modes changes how y is evaluated but keeps its stored value.
        EXPECT_EQ(4.0f, readMixed.y.scalar);
        log.ExpectMessage("VelocityModule: the x, y and z curves are in different modes; all three use the mode of x.", kLogTypeWarning);
    }
}
