// The module set: every module not written yet disabled with the curves, gradients and
// generators the set constructs for it, and a module not written yet
// storing "enabled" alone and reading past stored fields it does not know.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // The state of a xorshift128 generator seeded with 0.
    constexpr uint32_t kZeroSeed[4] = { 0u, 1u, 1812433254u, 1900727103u };

    void ExpectZeroSeededLanes(const Rand4& random, const char* name)
    {
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(kZeroSeed[0], random.x[k]) << name << " lane " << k;
            EXPECT_EQ(kZeroSeed[1], random.y[k]) << name << " lane " << k;
            EXPECT_EQ(kZeroSeed[2], random.z[k]) << name << " lane " << k;
            EXPECT_EQ(kZeroSeed[3], random.w[k]) << name << " lane " << k;
        }
    }

    TEST(ParticleSystemModules, ModulesNotWrittenYetStartDisabledWithWhatTheSetConstructs)
    {
        ParticleSystemModules* modules = ParticleSystemModules::Create();
        ASSERT_NE(nullptr, modules);
        ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(modules) % 16);
        const ParticleSystemModule* all[] = { &modules->size, &modules->rotation, &modules->color,
            &modules->uv, &modules->velocity, &modules->inheritVelocity, &modules->force, &modules->externalForces, &modules->clampVelocity, &modules->noise,
            &modules->sizeBySpeed, &modules->rotationBySpeed, &modules->colorBySpeed, &modules->collision, &modules->trail, &modules->trigger, &modules->sub,
            &modules->lights, &modules->customData };
        EXPECT_EQ(19u, sizeof(all) / sizeof(all[0])) << "all but the initial, shape and emission modules";
        for (const ParticleSystemModule* module : all)
            EXPECT_FALSE(module->GetEnabled());

        // Curves the constant 1, gradients white, without storage made.
        for (const MinMaxCurve* curve : { &modules->clampVelocity.magnitude,
                 &modules->collision.m_EnergyLossOnCollision })
        {
            EXPECT_EQ(MinMaxCurve::ModeConstant, curve->minMaxState);
            EXPECT_EQ(1.0f, curve->scalar);
            EXPECT_EQ(nullptr, curve->GetMaxCurve());
        }
        for (const MinMaxGradient* gradient : { &modules->initial.startColor, &modules->trail.colorOverTrail, &modules->customData.colors[1] })
        {
            EXPECT_EQ(MinMaxGradient::ModeColor, gradient->minMaxState);
            EXPECT_TRUE(ColorRGBAf(1, 1, 1, 1) == gradient->maxColor);
            EXPECT_FALSE(gradient->HasMaxGradient());
        }
        ExpectZeroSeededLanes(modules->initial.random, "initial");
        ExpectZeroSeededLanes(modules->shape.random, "shape");
        ExpectZeroSeededLanes(modules->force.frameRandom, "force");
        ExpectZeroSeededLanes(modules->collision.random, "collision");
        EXPECT_EQ(kZeroSeed[3], modules->lights.random.w);
        // The modules written already run their own resets.
        EXPECT_EQ(MinMaxCurve::ModeCurve, modules->sizeBySpeed.curve.minMaxState);
        EXPECT_EQ(MinMaxCurve::ModeCurve, modules->size.curve.minMaxState);
        EXPECT_EQ(MinMaxGradient::ModeGradient, modules->color.gradient.minMaxState);
        EXPECT_EQ(0.0f, modules->customData.vectors[1][3].scalar);
        EXPECT_TRUE(modules->emission.GetEnabled());
        EXPECT_EQ(10.0f, modules->emission.rateOverTime.scalar);
        EXPECT_TRUE(modules->shape.GetEnabled());
        EXPECT_TRUE(modules->initial.GetEnabled());
        EXPECT_EQ(5.0f, modules->initial.startLifetime.scalar);
        EXPECT_EQ(0.0f, modules->initial.gravityModifier.scalar);
        EXPECT_EQ(1000, modules->initial.maxNumParticles);
        ParticleSystemModules::Destroy(modules);
    }

    // Members are constructed in declaration order and destroyed in the
    // reverse: the declaration must follow the set's order.
    TEST(ParticleSystemModules, TheMembersFollowTheSetsOrder)
    {
        ParticleSystemModules* modules = ParticleSystemModules::Create();
        ASSERT_NE(nullptr, modules);
        const ParticleSystemModule* inOrder[] = { &modules->initial, &modules->shape, &modules->emission, &modules->size, &modules->rotation,
            &modules->color, &modules->uv, &modules->velocity, &modules->inheritVelocity, &modules->force, &modules->externalForces,
            &modules->clampVelocity, &modules->noise, &modules->sizeBySpeed, &modules->rotationBySpeed, &modules->colorBySpeed, &modules->collision,
            &modules->trail, &modules->trigger, &modules->sub, &modules->lights, &modules->customData };
        for (size_t i = 1; i < sizeof(inOrder) / sizeof(inOrder[0]); ++i)
            EXPECT_LT(reinterpret_cast<uintptr_t>(inOrder[i - 1]), reinterpret_cast<uintptr_t>(inOrder[i])) << "module " << i;
        ParticleSystemModules::Destroy(modules);
    }

    // A stored module with a field the module does not know yet.
    struct StoredSubModule
    {
        bool enabled = true;
        float radius = 3.0f;

        static const char* GetTypeString() { return "SubModule"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(enabled, "enabled");
            transfer.Align();
            transfer.Transfer(radius, "radius");
        }
    };

    TEST(ParticleSystemModules, AModuleNotWrittenYetStoresEnabledAlone)
    {
        SubModule sub;
        sub.SetEnabled(true);
        EXPECT_EQ((Bytes{ 1, 0, 0, 0 }), WriteValue(sub));

        StoredSubModule stored;
        const TypeTree tree = StoredTreeOf(stored, "SubModule");
        SubModule read;
        SafeReadObject(tree, WriteValue(stored), read, "SubModule");
        EXPECT_TRUE(read.GetEnabled());
    }
}
