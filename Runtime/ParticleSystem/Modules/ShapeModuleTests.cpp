// The shape module: its defaults, repairs and stored form, the phases, the
// sampling modes of the arc and the radius, the primitive shapes' kernels,
// the placement step and the bounds estimate.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/ShapeMath.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferTestSupport.h"

namespace
{
    constexpr float kShapeTestPi = 3.14159265f;

    // n new particles at the origin leaving along +z, placed by the shape.
    struct PlacedParticles
    {
        // Construction does the whole placement. With an identity frame, unit scale and particles
        // at the origin, the stored positions are the bare shape offsets, and n serves as both the
        // particle count and the emitted count.
        explicit PlacedParticles(ShapeModule& shape, size_t n, EmissionTiming timing = {}, bool rotation3D = false)
            : p(ParticleStorage::Create())
        {
            // ApplyPlacement aligns rotations only in a storage that has 3D rotation, so the
            // alignment test has to ask for it.
            if (rotation3D)
                p->Set3DRotation(true);
            p->EnableAxisOfRotation();
            p->Resize(n);
            for (size_t i = 0; i < n; ++i)
            {
                p->positionX[i] = p->positionY[i] = p->positionZ[i] = 0.0f;
                p->velocityX[i] = p->velocityY[i] = 0.0f;
                // Placement keeps the length of this velocity as the speed, so with length 1 a
                // test can read the resulting velocity as the direction.
                p->velocityZ[i] = 1.0f;
            }
            Matrix4x4f frame;
            frame.SetIdentity();
            shape.Start(*p, timing, frame, Vector3f(1.0f, 1.0f, 1.0f), 0, true, n);
        }
        ~PlacedParticles() { ParticleStorage::Release(p); }

        Vector3f Position(size_t i) const { return Vector3f(p->positionX[i], p->positionY[i], p->positionZ[i]); }
        Vector3f Velocity(size_t i) const { return Vector3f(p->velocityX[i], p->velocityY[i], p->velocityZ[i]); }
        // The angle about z of particle i, degrees in [0, 360).
        float Degrees(size_t i) const
        {
            const float d = std::atan2(p->positionY[i], p->positionX[i]) * 180.0f / kShapeTestPi;
            // Rounding can put a particle meant for 0 degrees slightly below it. Angles down to
            // -0.001 stay as they are, since adding 360 would turn them into almost 360 and fail a
            // comparison with 0.
            return d < -1e-3f ? d + 360.0f : d;
        }

        ParticleStorage* p;
    };

    ShapeModule SeededShape(int32_t type)
    {
        // The fixed seed makes the draws repeatable from run to run. Seed also zeroes the phases,
        // so a test that needs a phase sets it after this call.
        ShapeModule shape;
        shape.type = type;
        shape.Seed(99);
        return shape;
    }

    TEST(ShapeMath, ThePolynomialsFollowTheLibraryFunctions)
    {
        // The step of 1/16 is exact in binary, so the loop takes 65 samples and reaches both ends.
        // The range covers four whole turns, negative ones included, which tests the wrapping as
        // well as the polynomial.
        for (float x = -2.0f; x <= 2.0f; x += 0.0625f)
        {
            EXPECT_NEAR(std::cos(kShapeTwoPi * x), ShapeCosTurns(x), 2e-6f) << x;
            EXPECT_NEAR(std::sin(kShapeTwoPi * x), ShapeSinTurns(x), 2e-6f) << x;
        }
        // The quadratic power of two keeps the cube root within 1%, exact
        // at powers of eight.
        for (float x = 0.005f; x <= 1.0f; x += 0.01f)
            EXPECT_NEAR(std::cbrt(x), ShapeCubeRoot(x), 1e-2f * std::cbrt(x)) << x;
        // The volume shapes take the cube root of a fraction up to 1, so an exact 1 here keeps
        // their outermost points on the radius.
        EXPECT_EQ(1.0f, ShapeCubeRoot(1.0f));
        EXPECT_EQ(0.5f, ShapeCubeRoot(0.125f));
        for (float y : { -3.0f, -0.5f, 0.0f, 0.25f, 2.0f })
            for (float x : { -2.0f, -0.3f, 0.7f, 4.0f })
                EXPECT_NEAR(std::atan2(y, x), ShapeAtan2(y, x), 1e-5f) << y << " " << x;
        // A zero second argument counts by its sign.
        EXPECT_NEAR(kShapeTestPi, ShapeAtan2(0.0f, -0.0f), 1e-6f);
        // Together with the line above this fixes both signs of zero: 0 over -0 gives half a turn,
        // 0 over +0 gives none. ApplyPlacement passes a negated cosine that can be -0.
        EXPECT_EQ(0.0f, ShapeAtan2(0.0f, 0.0f));
    }

    TEST(ShapeModuleData, DefaultsRepairsAndThePhases)
    {
        ShapeModule shape;
        EXPECT_TRUE(shape.GetEnabled());
        EXPECT_EQ(kShapeCone, shape.type);
        EXPECT_EQ(25.0f, shape.angle);
        EXPECT_EQ(1.0f, shape.radius.value);
        EXPECT_EQ(360.0f, shape.arc.value);
        EXPECT_TRUE(shape.m_UseMeshColors);

        // One field after another is put outside its range, so a single CheckConsistency call
        // shows the repairs side by side: values over the limit drop to it, negative ones rise to
        // 0, and a radius of 0 becomes 0.01.
        shape.radius.value = 0.0f;
        shape.angle = 120.0f;
        shape.arc.value = 400.0f;
        shape.boxY = -2.0f;
        shape.type = 20;
        shape.placementMode = -1;
        shape.arc.mode = 7;
        // NaN fails ordinary comparisons, so a plain pair of range checks could let it through;
        // the repair has to turn it into 0.
        shape.randomDirectionAmount = NAN;
        shape.CheckConsistency();
        EXPECT_EQ(0.01f, shape.radius.value);
        EXPECT_EQ(90.0f, shape.angle);
        EXPECT_EQ(360.0f, shape.arc.value);
        EXPECT_EQ(0.0f, shape.boxY);
        // 16 is kShapeTypeCount - 1: an unknown type becomes the last known one, not the default
        // cone.
        EXPECT_EQ(16, shape.type);
        EXPECT_EQ(0, shape.placementMode);
        // The sampler treats a mode other than 0, 1 and 2 as even spread, so 7 still has a meaning
        // and may stay.
        EXPECT_EQ(7, shape.arc.mode) << "modes are not clamped";
        EXPECT_EQ(0.0f, shape.randomDirectionAmount);

        // A random-between-constants speed advances by its upper constant.
        shape.arc.speed.Reset(MinMaxCurve::ModeRandomBetweenConstants, 6.0f);
        shape.arc.speed.minScalar = 2.0f;
        ParticleSystemMainSettings settings;
        PlaybackState state;
        // At the upper speed of 6, half a second adds 3. The first call takes the arc phase from 0
        // to 3, the second to 6 with 3 left as the previous phase. The radius runs at its default
        // speed of 1 and ends at 1 after the two steps.
        shape.Update(settings, state, 0.5f);
        shape.Update(settings, state, 0.5f);
        EXPECT_FLOAT_EQ(6.0f, shape.arcPhase);
        EXPECT_FLOAT_EQ(3.0f, shape.previousArcPhase);
        EXPECT_FLOAT_EQ(1.0f, shape.radiusPhase);
        shape.Seed(5);
        EXPECT_EQ(0.0f, shape.arcPhase);
    }

    // Stored forms of versions 2 and 3: plain radius and arc numbers, and a
    // random-direction switch.
    struct OldShapeModule
    {
        // The three switches choose which old layout Transfer writes, so one struct serves all
        // upgrade cases. The type string equals the real module's, which lets the stored data pass
        // for a ShapeModule.
        int32_t version = 3;
        bool writeRadius = true;
        bool randomDirection = false;
        float plainRadius = 2.5f;

        static const char* GetTypeString() { return "ShapeModule"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            bool enabled = true;
            int32_t type = kShapeCircleEdge;
            float angle = 30.0f;
            // The version goes into the type tree, where the safe reader finds out which upgrade
            // applies.
            transfer.SetVersion(version);
            transfer.Transfer(enabled, "enabled");
            transfer.Align();
            transfer.Transfer(type, "type");
            transfer.Transfer(angle, "angle");
            if (writeRadius)
                transfer.Transfer(plainRadius, "radius");
            // The random-direction switch is written for version 2 but not for version 3, so the
            // version 3 cases must end with an amount of 0.
            if (version <= 2)
            {
                transfer.Transfer(randomDirection, "randomDirection");
                transfer.Align();
            }
        }
    };

    TEST(ShapeModuleData, TheStoredFormRoundTripsAndOldFormsAreUpgraded)
    {
        ShapeModule written;
        // The values written here differ from the defaults, so a field that the transfer skipped
        // would show up as a default in the object read back.
        written.type = kShapeBoxEdge;
        written.radius.value = 3.0f;
        written.radius.mode = 2;
        written.arc.spread = 0.25f;
        written.arc.speed.Reset(MinMaxCurve::ModeConstant, 4.0f);
        written.sphericalDirectionAmount = 0.5f;
        written.alignToDirection = true;
        const TypeTree tree = StoredTreeOf(written, "ShapeModule");
        // Node 0 is the root of the tree and carries the module's own version.
        EXPECT_EQ(4, TypeTreeIterator(&tree, 0).GetNode().m_Version);
        ShapeModule read;
        SafeReadObject(tree, WriteValue(written), read, "ShapeModule");
        EXPECT_EQ(kShapeBoxEdge, read.type);
        EXPECT_EQ(3.0f, read.radius.value);
        EXPECT_EQ(2, read.radius.mode);
        EXPECT_EQ(0.25f, read.arc.spread);
        EXPECT_EQ(4.0f, read.arc.speed.scalar);
        EXPECT_EQ(0.5f, read.sphericalDirectionAmount);
        EXPECT_TRUE(read.alignToDirection);

        struct Case
        {
            int32_t version;
            bool writeRadius, randomDirection;
            float radius, randomAmount;
        };
        // Version 3 with a plain radius keeps its 2.5; without one the radius falls back to the
        // default 1. Version 2 with the switch on turns into a random direction amount of 1.
        for (const Case& c : { Case{ 3, true, false, 2.5f, 0.0f }, Case{ 3, false, false, 1.0f, 0.0f }, Case{ 2, true, true, 2.5f, 1.0f } })
        {
            OldShapeModule stored;
            stored.version = c.version;
            stored.writeRadius = c.writeRadius;
            stored.randomDirection = c.randomDirection;
            ShapeModule old;
            // The target starts with mode 1 and speed 7 so that the later checks for 0 and 1 prove
            // that the upgrade resets the whole radius parameter and does not just replace its
            // value, even when no radius was stored.
            old.radius.mode = 1;
            old.radius.speed.Reset(MinMaxCurve::ModeConstant, 7.0f);
            SafeReadObject(StoredTreeOf(stored, "ShapeModule"), WriteValue(stored), old, "ShapeModule");
            EXPECT_EQ(kShapeCircleEdge, old.type) << c.version;
            EXPECT_EQ(c.radius, old.radius.value) << c.version << " " << c.writeRadius;
            EXPECT_EQ(0, old.radius.mode);
            EXPECT_EQ(1.0f, old.radius.speed.scalar);
            EXPECT_EQ(360.0f, old.arc.value);
            EXPECT_EQ(c.randomAmount, old.randomDirectionAmount) << c.version;
        }
    }

    // The arc's modes on the circle rim: the angles of the placed particles.
    TEST(ShapePlacement, TheArcModesChooseTheAngles)
    {
        struct Case
        {
            const char* name;
            int32_t mode;
            float arc, spread, phase, previousPhase;
            size_t count;
            std::vector<float> degrees;
        };
        // Phases are in turns: 0.3 is 108 degrees, which quarter steps snap down to 90, and 1.25
        // wraps to 90. Even spread divides a full circle by 4, giving steps of 90, but a half
        // circle by 3, giving steps of 60 that reach both ends. Ping-pong at 1.5 arcs is on its
        // way back at just under half. At exactly one arc it stays just below the far end and does
        // not jump to 0.
        const Case cases[] = {
            { "even over a full circle", 3, 360.0f, 0.0f, 0.0f, 0.0f, 4, { 0.0f, 90.0f, 180.0f, 270.0f } },
            { "even over a half circle, both ends", 3, 180.0f, 0.0f, 0.0f, 0.0f, 4, { 0.0f, 60.0f, 120.0f, 180.0f } },
            { "a single even particle", 3, 360.0f, 0.0f, 0.0f, 0.0f, 1, { 0.0f } },
            { "any other mode acts as even", 7, 360.0f, 0.0f, 0.0f, 0.0f, 4, { 0.0f, 90.0f, 180.0f, 270.0f } },
            { "a loop without motion", 1, 360.0f, 0.0f, 0.3f, 0.3f, 3, { 108.0f, 108.0f, 108.0f } },
            { "a loop snapped to quarters", 1, 360.0f, 0.25f, 0.3f, 0.3f, 2, { 90.0f, 90.0f } },
            { "a loop wraps past the arc", 1, 360.0f, 0.0f, 1.25f, 1.25f, 1, { 90.0f } },
            { "ping-pong coming back", 2, 360.0f, 0.0f, 1.5f, 1.5f, 1, { 360.0f * 0.499999f } },
            { "ping-pong at one arc", 2, 180.0f, 0.0f, 0.5f, 0.5f, 1, { 180.0f * 0.999999f } },
            { "a zero arc in loop mode", 1, 0.0f, 0.0f, 0.7f, 0.7f, 1, { 0.0f } },
        };
        for (const Case& c : cases)
        {
            ShapeModule shape = SeededShape(kShapeCircleEdge);
            shape.arc.value = c.arc;
            shape.arc.mode = c.mode;
            shape.arc.spread = c.spread;
            // The phases have to follow SeededShape, which clears them. The default timing gives
            // every particle a step fraction of 0, so all of them sample the current phase.
            shape.arcPhase = c.phase;
            shape.previousArcPhase = c.previousPhase;
            PlacedParticles placed(shape, c.count);
            for (size_t i = 0; i < c.count; ++i)
            {
                EXPECT_NEAR(c.degrees[i], placed.Degrees(i), 2e-3f) << c.name << " particle " << i;
                // On the rim the distance from the centre is the default radius of 1, whichever
                // angle was chosen.
                EXPECT_NEAR(1.0f, Magnitude(placed.Position(i)), 1e-5f) << c.name;
            }
        }
    }

    // With radius 2 and three particles the sampler gives 0, 1 and 2, which LineGroup maps through
    // 2x - 2 to -2, 0 and 2. Both ends are taken because the radius, unlike a full arc, does not
    // close on itself.
    TEST(ShapePlacement, TheLineSpreadsEvenlyAndMovesUp)
    {
        ShapeModule shape = SeededShape(kShapeSingleSidedEdge);
        shape.radius.value = 2.0f;
        shape.radius.mode = 3;
        PlacedParticles placed(shape, 3);
        const float expected[3] = { -2.0f, 0.0f, 2.0f };
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(expected[i], placed.Position(i).x, 1e-6f);
            EXPECT_EQ(Vector3f(0.0f, 1.0f, 0.0f), placed.Velocity(i));
        }
    }

    // The two extremes of the angle separate the parts of the direction: at 0 the sine removes the
    // sideways part, at 90 the cosine removes the part along z.
    TEST(ShapePlacement, TheConeOpensByItsAngle)
    {
        ShapeModule straight = SeededShape(kShapeCone);
        straight.angle = 0.0f;
        PlacedParticles along(straight, 16);
        ShapeModule flat = SeededShape(kShapeCone);
        flat.angle = 90.0f;
        PlacedParticles radial(flat, 16);
        for (size_t i = 0; i < 16; ++i)
        {
            EXPECT_NEAR(0.0f, along.Velocity(i).x, 1e-6f);
            EXPECT_NEAR(1.0f, along.Velocity(i).z, 1e-6f);
            EXPECT_LE(Magnitude(along.Position(i)), 1.0f + 1e-5f);
            // In the disc's plane, straight out from the centre.
            const Vector3f at = radial.Position(i), v = radial.Velocity(i);
            EXPECT_NEAR(0.0f, v.z, 1e-6f);
            EXPECT_NEAR(1.0f, Magnitude(v), 1e-5f) << "the start speed is kept";
            // The 2D cross product is 0 when velocity and position are parallel, which holds here
            // because the random direction amount is 0.
            EXPECT_NEAR(0.0f, at.x * v.y - at.y * v.x, 1e-5f);
            // The base disc draws its area fraction from 0.005 upwards and takes the square root,
            // so no particle lies nearer to the centre than about 0.07 of the radius.
            EXPECT_GE(Magnitude(at), std::sqrt(0.005f) - 1e-5f);
        }
    }

    TEST(ShapePlacement, TheBoxSurfaceAndEdgesPinHalfSizes)
    {
        for (int32_t type : { kShapeBoxShell, kShapeBoxEdge })
        {
            ShapeModule shape = SeededShape(type);
            // Three different sizes give half sizes of 1, 2 and 3, so an axis pinned to another
            // axis's half size would be noticed.
            shape.boxX = 2.0f, shape.boxY = 4.0f, shape.boxZ = 6.0f;
            PlacedParticles placed(shape, 64);
            const Vector3f half(1.0f, 2.0f, 3.0f);
            for (size_t i = 0; i < 64; ++i)
            {
                int pinned = 0;
                for (int axis = 0; axis < 3; ++axis)
                {
                    EXPECT_LE(std::fabs(placed.Position(i)[axis]), half[axis] + 1e-6f);
                    // Exact comparison is possible because copysign stores the half size itself
                    // and the identity frame adds no rounding.
                    pinned += std::fabs(placed.Position(i)[axis]) == half[axis] ? 1 : 0;
                }
                // A face point has one coordinate at its half size, an edge point two.
                EXPECT_EQ(type == kShapeBoxShell ? 1 : 2, pinned) << type << " particle " << i;
            }
        }
    }

    TEST(ShapePlacement, TheDirectionBlendsAndTheirDraws)
    {
        // Spherical amount 1 on a box: straight out from the centre.
        ShapeModule box = SeededShape(kShapeBox);
        // At amount 1 the blend replaces the box's own +z direction completely by the unit vector
        // from the centre to the particle.
        box.sphericalDirectionAmount = 1.0f;
        PlacedParticles outward(box, 8);
        for (size_t i = 0; i < 8; ++i)
        {
            const Vector3f n = outward.Position(i) / Magnitude(outward.Position(i));
            EXPECT_NEAR(0.0f, Magnitude(outward.Velocity(i) - n), 1e-5f);
        }

        // A random direction costs two draws a group: every later group of
        // the same seed lands elsewhere.
        ShapeModule plain = SeededShape(kShapeSphere), blended = SeededShape(kShapeSphere);
        // The plain sphere uses three draws a group, so its second group starts at the fourth.
        // With the blend, ApplyPlacement takes two more and the second group starts at the sixth,
        // which is why particle 4 differs while particle 0 does not.
        blended.randomDirectionAmount = 0.5f;
        PlacedParticles a(plain, 8), b(blended, 8);
        EXPECT_EQ(a.Position(0), b.Position(0)) << "the first group's positions are drawn first";
        EXPECT_NE(a.Position(4), b.Position(4));

        // A third module with the same seed and settings repeats the run bit for bit, over both
        // groups.
        ShapeModule again = SeededShape(kShapeSphere);
        PlacedParticles c(again, 8);
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(a.Position(i), c.Position(i)) << "one seed, one placement";
    }

    TEST(ShapePlacement, AlignmentAndTheAxisOfRotationFollowTheDirection)
    {
        ShapeModule shape = SeededShape(kShapeSphereShell);
        shape.alignToDirection = true;
        PlacedParticles placed(shape, 32, {}, true);
        for (size_t i = 0; i < 32; ++i)
        {
            const Vector3f d = placed.Velocity(i);
            // The horizontal length h is what ApplyPlacement's gz comes to, (x² + z²) / h, so both
            // expected angles can be written straight from the direction.
            const float h = std::sqrt(d.x * d.x + d.z * d.z);
            EXPECT_NEAR(std::atan2(-d.y, h), placed.p->rotationX[i], 1e-5f);
            EXPECT_NEAR(std::atan2(d.x, -d.z), placed.p->rotationY[i], 1e-5f);
            const Vector3f axis(placed.p->axisOfRotationX[i], placed.p->axisOfRotationY[i], placed.p->axisOfRotationZ[i]);
            EXPECT_NEAR(1.0f, Magnitude(axis), 1e-5f);
            // Near the poles the axis falls back to the up axis.
            if (d.x * d.x + d.y * d.y > 0.01f)
            {
                EXPECT_NEAR(0.0f, Dot(axis, d), 1e-5f) << "perpendicular to the direction";
            }
        }
        // Straight along +z from the origin: no cross product, the up axis.
        ShapeModule line = SeededShape(kShapeBox);
        // A box of size 0 puts the particle at the origin, so the direction and the offset both
        // fail to give an axis and the last fallback is reached.
        line.boxX = line.boxY = line.boxZ = 0.0f;
        PlacedParticles still(line, 1);
        EXPECT_EQ(0.0f, still.p->axisOfRotationX[0]);
        EXPECT_EQ(1.0f, still.p->axisOfRotationY[0]);
    }

    // The shape scale doubles x but leaves the travel alone: the cone's x reaches 2 + 4 sin 25°,
    // about 3.69, not twice the travel. The box moves along z, so its far side goes from 0.5 to
    // 3.5 while the near side stays. The line travels along y, and its negative near distance
    // extends the box downwards.
    TEST(ShapeModuleBounds, TheShapeBoxGrowsByTheStartTravel)
    {
        struct Case
        {
            int32_t type;
            float nearDistance, farDistance;
            Vector3f lo, hi;
        };
        const float s = std::sin(25.0f * kShapeTestPi / 180.0f);
        const Case cases[] = {
            { kShapeSphere, 0.0f, 0.0f, Vector3f(-2.0f, -1.0f, -1.0f), Vector3f(2.0f, 1.0f, 1.0f) },
            { kShapeBox, 0.0f, 3.0f, Vector3f(-1.0f, -0.5f, -0.5f), Vector3f(1.0f, 0.5f, 3.5f) },
            { kShapeCone, 0.0f, 4.0f, Vector3f(-2.0f - 4.0f * s, -1.0f - 4.0f * s, 0.0f), Vector3f(2.0f + 4.0f * s, 1.0f + 4.0f * s, 4.0f) },
            { kShapeSingleSidedEdge, -1.0f, 2.0f, Vector3f(-2.0f, -1.0f, -0.1f), Vector3f(2.0f, 2.1f, 0.1f) },
        };
        for (const Case& c : cases)
        {
            ShapeModule shape;
            shape.type = c.type;
            Vector3f lo, hi;
            shape.EstimateBounds(lo, hi, Vector3f(2.0f, 1.0f, 1.0f), c.nearDistance, c.farDistance);
            for (int axis = 0; axis < 3; ++axis)
            {
                EXPECT_NEAR(c.lo[axis], lo[axis], 1e-5f) << c.type << " axis " << axis;
                EXPECT_NEAR(c.hi[axis], hi[axis], 1e-5f) << c.type << " axis " << axis;
            }
        }
    }
}
