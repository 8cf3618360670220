// Module property bindings: names found by their CRC-32 in signed order,
// the seven kinds' reads and writes, writes waiting for the jobs first and
// storing values unrepaired, the emission module's 44 rows, and the
// initial, shape and motion modules' rows.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/CollisionModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ColorModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/CustomDataModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/EmissionModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ForceModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/InitialModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/NoiseModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/TrailModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/TriggerModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/LightsModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/RotationModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/ShapeModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/SizeModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/UVModulePropertyBindings.h"
#include "Runtime/ParticleSystem/Modules/VelocityModulePropertyBindings.h"

namespace
{
    // A system whose job wait is counted; each wait records the emission
    // rate it saw, so a test can tell the wait came before the write.
    struct CountingSystem final : ParticleSystemBindingTarget
    {
        // The modules made here belong to this object until its destructor gives them back.
        // Googletest builds a new fixture for each test, so values one test writes are not seen by
        // the next.
        CountingSystem() : modules(ParticleSystemModules::Create()) {}
        ~CountingSystem() { ParticleSystemModules::Destroy(modules); }

        ParticleSystemModules& GetModules() override { return *modules; }
        ParticleSystemMainSettings& GetMainSettings() override { return settings; }
        // Bindings call this ahead of a store. Recording the current rate fixes the order as well
        // as the count: writing 40 over a rate of 1 has to leave 1 here, and a 40 would mean the
        // store came before the wait. A write passing false for waitForGeometry fails the test
        // too.
        void SyncJobs(bool waitForGeometry) override
        {
            EXPECT_TRUE(waitForGeometry);
            seenRates.push_back(modules->emission.rateOverTime.scalar);
        }

        ParticleSystemModules* modules;
        ParticleSystemMainSettings settings;
        // One element per wait, so the size doubles as the number of waits so far.
        std::vector<float> seenRates;
    };

    // Owns the bindings objects, the sorted list and the system they act on. List entries hold
    // plain pointers to the bindings members, so the members have to outlive the list's use and
    // stay where they are, which a fixture gives them.
    struct BindingsFixture : testing::Test
    {
        BindingsFixture()
        {
            // All 21 bindings members are listed. Their order does not affect lookups, because the
            // list is sorted by hash afterwards. A bindings object added to the fixture has to be
            // named here too, and its rows added to the expected total in the test of the hash
            // order.
            IParticleSystemModulePropertyBindings* objects[] = { &clamp, &emission, &initial, &shape, &velocity, &force, &rotation, &rotationBySpeed, &inherit,
                &external, &color, &colorBySpeed, &size, &sizeBySpeed, &uv, &customData, &noise, &trail, &trigger, &lights, &collision };
            BuildParticleSystemPropertyBindingList(objects, sizeof(objects) / sizeof(objects[0]), list);
        }

        // Looks a name up and reports it when absent. The function returns a reference, so it uses
        // EXPECT: googletest's fatal ASSERT macros work only in functions returning void. The
        // empty entry merely gives the reference a target; its bindings pointer is null, so Get
        // and Set need a registered name.
        const ParticleSystemPropertyBindingEntry& Find(const char* name)
        {
            const ParticleSystemPropertyBindingEntry* entry = FindParticleSystemPropertyBinding(list, name);
            EXPECT_NE(nullptr, entry) << name;
            static ParticleSystemPropertyBindingEntry none{};
            return entry != nullptr ? *entry : none;
        }
        // Get and Set take the route of any caller of the list: the name gives the entry, and the
        // entry's bindings object receives the entry's own index. The index counts rows in that
        // module's table, not positions in the sorted list.
        float Get(const char* name) { const auto& e = Find(name); return e.bindings->GetFloatValue(system, e.index); }
        void Set(const char* name, float value) { const auto& e = Find(name); e.bindings->SetFloatValue(system, e.index, value); }

        ClampVelocityModulePropertyBindings clamp;
        EmissionModulePropertyBindings emission;
        InitialModulePropertyBindings initial;
        ShapeModulePropertyBindings shape;
        VelocityModulePropertyBindings velocity;
        ForceModulePropertyBindings force;
        RotationModulePropertyBindings rotation;
        RotationBySpeedModulePropertyBindings rotationBySpeed;
        InheritVelocityModulePropertyBindings inherit;
        ExternalForcesModulePropertyBindings external;
        ColorModulePropertyBindings color;
        ColorBySpeedModulePropertyBindings colorBySpeed;
        SizeModulePropertyBindings size;
        SizeBySpeedModulePropertyBindings sizeBySpeed;
        UVModulePropertyBindings uv;
        CustomDataModulePropertyBindings customData;
        NoiseModulePropertyBindings noise;
        TrailModulePropertyBindings trail;
        TriggerModulePropertyBindings trigger;
        LightsModulePropertyBindings lights;
        CollisionModulePropertyBindings collision;
        ParticleSystemPropertyBindingList list;
        CountingSystem system;
    };

    // Checks the hash function, the sorted list and the lookup together. Two hashes are written
    // out as constants, so a change of the hash algorithm fails here even if registration and
    // lookup still agree with each other.
    TEST_F(BindingsFixture, NamesAreFoundByTheirHashInSignedOrder)
    {
        EXPECT_EQ(int32_t(0xFAE4D396u), HashParticleBindingName("ClampVelocityModule.magnitude"));
        EXPECT_EQ(int32_t(0x40CA81B5u), HashParticleBindingName("EmissionModule.enabled"));
        // The terms add up to 228 rows. A row added to or removed from any table changes this sum.
        // ASSERT stops the test here, since the checks below mean little on an incomplete list.
        ASSERT_EQ(114u + 9u + 11u + 4u + 6u + 3u + 25u + 12u + 25u + 2u + 8u + 9u, list.size());
        // Strictly less, so equal hashes fail as well as a wrong order. A lookup compares hashes
        // alone, and two names sharing one would make the second row unreachable by name.
        for (size_t i = 1; i < list.size(); ++i)
            EXPECT_LT(list[i - 1].nameHash, list[i].nameHash);
        // As unsigned numbers 0xFAE4D396 is larger than 0x40CA81B5, but as int32_t the first is
        // -85666922 and the second 1087013301. Comparing the entries' addresses works because both
        // lie in the same array.
        const ParticleSystemPropertyBindingEntry& magnitude = Find("ClampVelocityModule.magnitude");
        EXPECT_LT(&magnitude, &Find("EmissionModule.enabled")) << "a negative hash sorts first";
        EXPECT_EQ(&clamp, magnitude.bindings);
        // The entry still carries the row's position in its own module table after the sort has
        // moved it.
        EXPECT_EQ(4, magnitude.index);
        EXPECT_EQ(&TypeRecords::Float, magnitude.valueType);
        EXPECT_EQ(&TypeRecords::Bool, Find("EmissionModule.enabled").valueType);
        // A name has to match in full: a suffix the row lacks, a different letter case, or a curve
        // named without its ".scalar" each gives another hash and so finds nothing.
        for (const char* missing : { "ClampVelocityModule.magnitude.scalar", "emissionmodule.enabled", "EmissionModule.rateOverTime" })
            EXPECT_EQ(nullptr, FindParticleSystemPropertyBinding(list, missing)) << missing;
    }

    // Covers the thresholds, the conversions to whole numbers and the indices outside the table.
    TEST_F(BindingsFixture, EachKindReadsAndWritesItsField)
    {
        // The values sit just inside and just outside ±0.001 on both sides, so a plain test
        // against zero or a test of positive values only would fail one of them.
        struct BoolCase { float value; bool stored; };
        for (const BoolCase& c : { BoolCase{ 0.0005f, false }, BoolCase{ -0.0005f, false }, BoolCase{ 0.0011f, true }, BoolCase{ -0.0011f, true } })
        {
            Set("EmissionModule.enabled", c.value);
            EXPECT_EQ(c.stored, system.modules->emission.GetEnabled()) << c.value;
        }
        // The last value written was -0.0011, yet the read gives 1: a flag keeps only true or
        // false, not the number that set it.
        EXPECT_EQ(1.0f, Get("EmissionModule.enabled"));

        // The value written and the value read back are kept apart, because whole-number rows
        // change what they are given.
        struct NumberCase { const char* name; float value; float read; };
        // Unsigned rows drop the fraction and turn negatives into 0, so 4.9 cycles read as 4 and a
        // minimum count of -3 as 0. The burst count is held to the eight slots as well, so 9 reads
        // as 8. Float rows such as dampen keep even -2 unchanged.
        const NumberCase numbers[] = {
            { "EmissionModule.m_Bursts.Array.data[2].minCount", -3.0f, 0.0f },
            { "EmissionModule.m_Bursts.Array.data[7].cycleCount", 4.9f, 4.0f },
            { "EmissionModule.m_Bursts.Array.data[5].time", 2.7f, 2.7f },
            { "EmissionModule.m_Bursts.Array.data[0].repeatInterval", 0.0f, 0.0f },  // stored unrepaired
            { "EmissionModule.m_BurstCount", 2.7f, 2.0f },
            { "EmissionModule.m_BurstCount", 9.0f, 8.0f },                          // kept within the slots
            { "EmissionModule.m_BurstCount", -1.0f, 0.0f },
            { "ClampVelocityModule.dampen", -2.0f, -2.0f },
        };
        for (const NumberCase& c : numbers)
        {
            Set(c.name, c.value);
            EXPECT_EQ(c.read, Get(c.name)) << c.name << " " << c.value;
        }
        // A row reaching the wrong slot for both reading and writing would still pass the loop
        // above. Looking at the fields themselves shows that data[2] and data[5] reach slots 2 and
        // 5.
        EXPECT_EQ(0u, system.modules->emission.m_Bursts[2].minCount);
        EXPECT_EQ(2.7f, system.modules->emission.m_Bursts[5].time);
        EXPECT_EQ(-2.0f, system.modules->clampVelocity.dampen);

        // The number of waits is taken before the bad calls, so the last check shows that a
        // rejected index returns before the jobs are waited for. The indices used are the nearest
        // outside on either side: -1 and kBindingCount.
        const size_t waits = system.seenRates.size();
        EXPECT_EQ(0.0f, emission.GetFloatValue(system, EmissionModulePropertyBindings::kBindingCount));
        emission.SetFloatValue(system, -1, 5.0f);
        emission.SetFloatValue(system, EmissionModulePropertyBindings::kBindingCount, 5.0f);
        EXPECT_EQ(waits, system.seenRates.size()) << "an index outside the table does nothing";
    }

    // Writes a scalar to one curve that has two-segment forms and one that lacks them, since
    // Evaluate takes a different path for each and both have to show the new scalar.
    TEST_F(BindingsFixture, ACurveScalarWriteWaitsKeepsTheModeAndReachesBothPaths)
    {
        EmissionModule& e = system.modules->emission;
        // The scalar of 1 set here is the rate that the first wait is expected to record further
        // down.
        e.rateOverTime.Reset(MinMaxCurve::ModeCurve, 1.0f);
        // The flag holds the result of the last build, so it has to be set again whenever the keys
        // change. The ASSERT below makes sure this curve really takes the two-segment path;
        // otherwise both curves would test the same code.
        e.rateOverTime.twoSegmentFormsValid = e.rateOverTime.BuildTwoSegmentForms() ? 1 : 0;
        ASSERT_TRUE(e.rateOverTime.TwoSegmentFormsValid());
        // Five keys: no two-segment form, evaluated by the key search.
        e.rateOverDistance.Reset(MinMaxCurve::ModeCurve, 1.0f);
        // The keys lie on the line from (0, 0) to (1, 1), and the slopes of 1 set below keep the
        // curve on that line between them. Its value at 0.5 is therefore 0.5, which makes the
        // expected result easy to work out.
        Keyframe keys[5] = { Keyframe(0.0f, 0.0f), Keyframe(0.25f, 0.25f), Keyframe(0.5f, 0.5f), Keyframe(0.75f, 0.75f), Keyframe(1.0f, 1.0f) };
        for (int i = 0; i < 5; ++i)
            keys[i].inSlope = keys[i].outSlope = 1.0f;
        e.rateOverDistance.GetOrCreateMaxCurve().Assign(keys, keys + 5);
        // Building again after the new keys are in clears the flag, because five keys cannot be
        // put into two segments.
        e.rateOverDistance.twoSegmentFormsValid = e.rateOverDistance.BuildTwoSegmentForms() ? 1 : 0;
        ASSERT_FALSE(e.rateOverDistance.TwoSegmentFormsValid());

        Set("EmissionModule.rateOverTime.scalar", 40.0f);
        Set("EmissionModule.rateOverDistance.scalar", 40.0f);
        // The first wait sees the old rate, 1. The second belongs to the rateOverDistance write
        // and records rateOverTime, which by then is 40. Two elements also mean exactly one wait
        // per write.
        EXPECT_EQ((std::vector<float>{ 1.0f, 40.0f }), system.seenRates) << "each write waits first, before the value changes";
        // Writing the scalar scales the curve and does not turn it into a constant.
        EXPECT_EQ(MinMaxCurve::ModeCurve, e.rateOverTime.minMaxState);
        // The scalar multiplies the curve: 40 * 0.5 = 20 on both paths. Forms still built for the
        // old scalar of 1 would give 0.5 in the first check, which is why the write rebuilds them.
        EXPECT_NEAR(20.0f, e.rateOverTime.Evaluate(0.5f, 0.0f), 1e-4f);
        EXPECT_NEAR(20.0f, e.rateOverDistance.Evaluate(0.5f, 0.0f), 1e-4f);
        EXPECT_EQ(40.0f, Get("EmissionModule.rateOverTime.scalar"));
    }

    // The initial module's first rows write the main settings; the other
    // modules' rows store what they are given.
    TEST_F(BindingsFixture, TheInitialShapeAndMotionRowsReachTheSettingsAndTheModules)
    {
        // True is written before false, so the second check cannot pass merely because the setting
        // started out false.
        Set("looping", 0.0011f);
        EXPECT_TRUE(system.settings.looping);
        Set("looping", 0.0005f);
        EXPECT_FALSE(system.settings.looping);
        // The field pointer is null for a row whose field is not a float; such a row is checked
        // through Get here and directly after the loop.
        struct Case { const char* name; float value; float read; const float* field; };
        InitialModule& i = system.modules->initial;
        ShapeModule& shape = system.modules->shape;
        // Rows of the main settings have no module prefix, as in "startDelay". Among the float
        // rows randomizeRotationDirection is an amount and not a flag, so 0.75 stays 0.75. The
        // mesh material index is cut towards zero: 2.7 gives 2, and -0.9 gives 0 where rounding
        // down would give -1.
        const Case cases[] = {
            { "simulationSpeed", 2.5f, 2.5f, &system.settings.simulationSpeed },
            { "startDelay", 1.5f, 1.5f, &system.settings.startDelay.scalar },
            { "InitialModule.startSizeZ.scalar", 3.0f, 3.0f, &i.startSizeZ.scalar },
            { "InitialModule.startRotation.scalar", 1.0f, 1.0f, &i.startRotation.scalar },
            { "InitialModule.startColor.minColor.a", 0.5f, 0.5f, &i.startColor.minColor.a },
            { "InitialModule.startColor.maxColor.g", 0.25f, 0.25f, &i.startColor.maxColor.g },
            { "InitialModule.randomizeRotationDirection", 0.75f, 0.75f, &i.randomizeRotationDirection },
            { "InitialModule.gravityModifier.scalar", -0.3f, -0.3f, &i.gravityModifier.scalar },
            { "ShapeModule.arc.speed.scalar", 3.0f, 3.0f, &shape.arc.speed.scalar },
            { "ShapeModule.boxZ", -1.0f, -1.0f, &shape.boxZ },
            { "ShapeModule.sphericalDirectionAmount", 0.4f, 0.4f, &shape.sphericalDirectionAmount },
            { "ShapeModule.m_MeshMaterialIndex", 2.7f, 2.0f, nullptr },
            { "ShapeModule.m_MeshMaterialIndex", -0.9f, 0.0f, nullptr },
        };
        for (const Case& c : cases)
        {
            Set(c.name, c.value);
            EXPECT_EQ(c.read, Get(c.name)) << c.name << " " << c.value;
            if (c.field != nullptr)
            {
                EXPECT_EQ(c.read, *c.field) << c.name;
            }
        }
        // The last case wrote -0.9, after 2.7 had stored 2, so the 0 here comes from that write.
        EXPECT_EQ(0, shape.m_MeshMaterialIndex);
        Set("VelocityModule.enabled", 0.0011f);
        EXPECT_TRUE(system.modules->velocity.GetEnabled());
        Set("ForceModule.randomizePerFrame", 1.0f);
        EXPECT_TRUE(system.modules->force.randomizePerFrame);
        Set("ForceModule.y.scalar", -3.0f);
        EXPECT_EQ(-3.0f, system.modules->force.y.scalar);
        Set("RotationModule.curve.scalar", 2.0f);
        EXPECT_EQ(2.0f, system.modules->rotation.curve.scalar);
        // Both ends are set to 5, leaving a range of no width. Neither write moves the other end
        // or widens the range.
        Set("RotationBySpeedModule.range.x", 5.0f);
        Set("RotationBySpeedModule.range.y", 5.0f);
        EXPECT_EQ(5.0f, system.modules->rotationBySpeed.range.y) << "a range written is not repaired";
        Set("InheritVelocityModule.m_Curve.scalar", 0.5f);
        EXPECT_EQ(0.5f, system.modules->inheritVelocity.m_Curve.scalar);
        Set("ExternalForcesModule.multiplier", -2.0f);
        EXPECT_EQ(-2.0f, system.modules->externalForces.multiplier);
        Set("ShapeModule.m_UseMeshColors", 0.0f);
        EXPECT_FALSE(shape.m_UseMeshColors);
        EXPECT_EQ(nullptr, FindParticleSystemPropertyBinding(list, "ShapeModule.type")) << "the type has no binding";
    }

    // Every case here is a float, so a single value serves as what is written, what Get returns
    // and what the field holds.
    TEST_F(BindingsFixture, TheColourSizeSheetAndCustomDataRowsReachTheirFields)
    {
        struct Case { const char* name; float value; const float* field; };
        ParticleSystemModules& m = *system.modules;
        // Colours are reached one component at a time. In "vector1_3" the first digit picks the
        // vector and the second its component, vectors[1][3]. Equal range ends and negative values
        // are included to show that they are stored as given.
        const Case cases[] = {
            { "ColorModule.gradient.minColor.r", 0.1f, &m.color.gradient.minColor.r },
            { "ColorModule.gradient.maxColor.a", 0.2f, &m.color.gradient.maxColor.a },
            { "ColorBySpeedModule.gradient.maxColor.b", 0.3f, &m.colorBySpeed.gradient.maxColor.b },
            { "ColorBySpeedModule.range.x", 4.0f, &m.colorBySpeed.range.x },
            { "ColorBySpeedModule.range.y", 4.0f, &m.colorBySpeed.range.y },
            { "SizeModule.y.scalar", 1.5f, &m.size.y.scalar },
            { "SizeBySpeedModule.z.scalar", 2.5f, &m.sizeBySpeed.z.scalar },
            { "SizeBySpeedModule.range.y", -1.0f, &m.sizeBySpeed.range.y },
            { "UVModule.frameOverTime.scalar", 2.0f, &m.uv.frameOverTime.scalar },
            { "UVModule.startFrame.scalar", -0.5f, &m.uv.startFrame.scalar },
            { "CustomDataModule.vector0_0.scalar", 6.0f, &m.customData.vectors[0][0].scalar },
            { "CustomDataModule.vector1_3.scalar", 7.0f, &m.customData.vectors[1][3].scalar },
            { "CustomDataModule.color0.minColor.g", 0.4f, &m.customData.colors[0].minColor.g },
            { "CustomDataModule.color1.maxColor.a", 0.6f, &m.customData.colors[1].maxColor.a },
        };
        for (const Case& c : cases)
        {
            Set(c.name, c.value);
            EXPECT_EQ(c.value, Get(c.name)) << c.name;
            EXPECT_EQ(c.value, *c.field) << c.name << ": stored as written, unrepaired";
        }
        for (const char* enabled : { "ColorModule.enabled", "ColorBySpeedModule.enabled", "SizeModule.enabled", "SizeBySpeedModule.enabled", "UVModule.enabled",
                 "CustomDataModule.enabled" })
        {
            EXPECT_EQ(&TypeRecords::Bool, Find(enabled).valueType) << enabled;
            Set(enabled, 1.0f);
        }
        // Checked after all six writes, so switching one module on must not switch an earlier one
        // off.
        EXPECT_TRUE(m.color.GetEnabled() && m.colorBySpeed.GetEnabled() && m.size.GetEnabled() && m.sizeBySpeed.GetEnabled() && m.uv.GetEnabled() &&
            m.customData.GetEnabled());
        // Damping turns on for any value but 0; the flag needs more than 0.001.
        m.noise.damping = false;
        Set("NoiseModule.damping", 0.0005f);
        Set("NoiseModule.enabled", 0.0005f);
        EXPECT_TRUE(m.noise.damping);
        EXPECT_FALSE(m.noise.GetEnabled());
        // Damping and enabled both register as "bool" although their thresholds differ, so the
        // entry's type does not tell a caller which threshold applies.
        EXPECT_EQ(&TypeRecords::Bool, Find("NoiseModule.damping").valueType);
        Set("NoiseModule.frequency", -3.0f);
        EXPECT_EQ(-3.0f, m.noise.frequency) << "stored unclamped";
        Set("NoiseModule.remapY.scalar", 0.25f);
        EXPECT_EQ(0.25f, m.noise.remapY.scalar);
        // Settings without a row cannot be reached by name. "ColorModule.gradient" is missing
        // because only its colour components have rows, not the gradient as a whole.
        for (const char* missing : { "CustomDataModule.mode0", "CustomDataModule.vectorComponentCount1", "UVModule.tilesX", "ColorModule.gradient",
                 "NoiseModule.octaves", "NoiseModule.quality" })
            EXPECT_EQ(nullptr, FindParticleSystemPropertyBinding(list, missing)) << missing;
    }

    // Also covers the collision module, including a flag that is registered as a float.
    TEST_F(BindingsFixture, TheTrailTriggerAndLightsRowsReachTheirFields)
    {
        struct Case { const char* name; float value; const float* field; };
        TrailModule& t = system.modules->trail;
        const Case cases[] = {
            { "TrailModule.ratio", 1.5f, &t.ratio },
            { "TrailModule.lifetime.scalar", 0.25f, &t.lifetime.scalar },
            { "TrailModule.minVertexDistance", -1.0f, &t.minVertexDistance },
            { "TrailModule.colorOverLifetime.minColor.r", 0.1f, &t.colorOverLifetime.minColor.r },
            { "TrailModule.colorOverLifetime.maxColor.a", 0.2f, &t.colorOverLifetime.maxColor.a },
            { "TrailModule.widthOverTrail.scalar", 3.0f, &t.widthOverTrail.scalar },
            { "TrailModule.colorOverTrail.minColor.g", 0.3f, &t.colorOverTrail.minColor.g },
            { "TrailModule.colorOverTrail.maxColor.b", 0.4f, &t.colorOverTrail.maxColor.b },
        };
        for (const Case& c : cases)
        {
            Set(c.name, c.value);
            EXPECT_EQ(c.value, Get(c.name)) << c.name;
            EXPECT_EQ(c.value, *c.field) << c.name << ": stored as written, unrepaired";
        }
        struct Flag { const char* name; const bool* field; };
        // Each flag is driven to false and then to true, so the result does not depend on its
        // default and a row that writes nothing fails one of the two checks.
        const Flag flags[] = { { "TrailModule.dieWithParticles", &t.dieWithParticles }, { "TrailModule.sizeAffectsWidth", &t.sizeAffectsWidth },
            { "TrailModule.sizeAffectsLifetime", &t.sizeAffectsLifetime }, { "TrailModule.inheritParticleColor", &t.inheritParticleColor } };
        for (const Flag& f : flags)
        {
            Set(f.name, 0.0f);
            EXPECT_FALSE(*f.field) << f.name;
            Set(f.name, 1.0f);
            EXPECT_TRUE(*f.field) << f.name;
            EXPECT_EQ(&TypeRecords::Bool, Find(f.name).valueType) << f.name;
        }
        Set("TrailModule.enabled", 1.0f);
        EXPECT_TRUE(t.GetEnabled());
        Set("TriggerModule.radiusScale", -1.0f);
        EXPECT_EQ(-1.0f, system.modules->trigger.radiusScale) << "stored unrepaired";
        Set("TriggerModule.enabled", 1.0f);
        EXPECT_TRUE(system.modules->trigger.GetEnabled());
        LightsModule& l = system.modules->lights;
        // These rows are compared with their fields only, without reading them back through Get.
        const struct { const char* name; float value; const float* field; } lightRows[] = {
            { "LightsModule.ratio", 2.0f, &l.ratio },
            { "LightsModule.rangeCurve.scalar", -1.0f, &l.rangeCurve.scalar },
            { "LightsModule.intensityCurve.scalar", 3.0f, &l.intensityCurve.scalar },
        };
        for (const auto& row : lightRows)
        {
            Set(row.name, row.value);
            EXPECT_EQ(row.value, *row.field) << row.name << ": stored unrepaired";
        }
        // Three row names differ from the fields behind them: useParticleColor sets color,
        // sizeAffectsRange sets range and alphaAffectsIntensity sets intensity. Renaming a field
        // must leave the row name alone, since lookups depend on its hash.
        const struct { const char* name; const bool* field; } lightFlags[] = { { "LightsModule.randomDistribution", &l.randomDistribution },
            { "LightsModule.useParticleColor", &l.color }, { "LightsModule.sizeAffectsRange", &l.range },
            { "LightsModule.alphaAffectsIntensity", &l.intensity }, { "LightsModule.enabled", l.EnabledField() } };
        for (const auto& flag : lightFlags)
        {
            Set(flag.name, 0.0f);
            EXPECT_FALSE(*flag.field) << flag.name;
            Set(flag.name, 1.0f);
            EXPECT_TRUE(*flag.field) << flag.name;
        }
        CollisionModule& c = system.modules->collision;
        // The minimum kill speed of 7 ends up above the maximum of -2, and both stay as written: a
        // row does not look at its neighbour.
        const struct { const char* name; float value; const float* field; } collisionRows[] = {
            { "CollisionModule.m_Dampen.scalar", 3.0f, &c.m_Dampen.scalar },
            { "CollisionModule.m_Bounce.scalar", -1.0f, &c.m_Bounce.scalar },
            { "CollisionModule.m_EnergyLossOnCollision.scalar", 0.5f, &c.m_EnergyLossOnCollision.scalar },
            { "CollisionModule.minKillSpeed", 7.0f, &c.minKillSpeed },
            { "CollisionModule.maxKillSpeed", -2.0f, &c.maxKillSpeed },
            { "CollisionModule.radiusScale", 0.0f, &c.radiusScale },
        };
        for (const auto& row : collisionRows)
        {
            Set(row.name, row.value);
            EXPECT_EQ(row.value, *row.field) << row.name << ": stored unrepaired";
        }
        // "collidesWithDynamic" reads as a float, "interiorCollisions" as a
        // bool, both true beyond ±0.001.
        Set("CollisionModule.collidesWithDynamic", 0.0005f);
        EXPECT_FALSE(c.collidesWithDynamic);
        // The registered type describes the value to the caller, not the field: this row says
        // "float" but stores a bool, so 0.0005 becomes false and is not kept.
        EXPECT_EQ(&TypeRecords::Float, Find("CollisionModule.collidesWithDynamic").valueType);
        Set("CollisionModule.interiorCollisions", 0.0005f);
        EXPECT_FALSE(c.interiorCollisions);
        EXPECT_EQ(&TypeRecords::Bool, Find("CollisionModule.interiorCollisions").valueType);
        Set("CollisionModule.enabled", 1.0f);
        EXPECT_TRUE(c.GetEnabled());
        for (const char* missing : { "TrailModule.textureMode", "TrailModule.worldSpace", "CollisionModule.quality" })
            EXPECT_EQ(nullptr, FindParticleSystemPropertyBinding(list, missing)) << missing;
    }

    // Runs without the fixture, because registering needs no particle system, and without sorting,
    // so that list position and table index can be compared directly.
    TEST(EmissionModulePropertyBindings, AllRowsAreRegisteredInTheirOrder)
    {
        const std::vector<std::string> expectedStart = { "EmissionModule.enabled", "EmissionModule.rateOverTime.scalar",
            "EmissionModule.rateOverDistance.scalar", "EmissionModule.m_Bursts.Array.data[0].minCount" };
        EmissionModulePropertyBindings bindings;
        ParticleSystemPropertyBindingList list;
        bindings.RegisterBindings(list);
        ASSERT_EQ(44u, list.size());
        // Position, index and name have to agree, because the index is all that a later read or
        // write receives.
        for (int32_t i = 0; i < 44; ++i)
        {
            EXPECT_EQ(i, list[i].index);
            EXPECT_EQ(HashParticleBindingName(EmissionModulePropertyBindings::kNames[i]), list[i].nameHash);
        }
        for (size_t i = 0; i < expectedStart.size(); ++i)
            EXPECT_EQ(expectedStart[i], EmissionModulePropertyBindings::kNames[i]);
        // The rows are grouped by burst field, not by burst. After three leading rows come five
        // groups of eight, starting at 3, 11, 19, 27 and 35, so slot n of a group is at start + n:
        // minCount of slot 7 is 3 + 7 = 10. The burst count follows at 3 + 5 * 8 = 43.
        EXPECT_STREQ("EmissionModule.m_Bursts.Array.data[7].minCount", EmissionModulePropertyBindings::kNames[10]);
        EXPECT_STREQ("EmissionModule.m_Bursts.Array.data[0].maxCount", EmissionModulePropertyBindings::kNames[11]);
        EXPECT_STREQ("EmissionModule.m_Bursts.Array.data[0].time", EmissionModulePropertyBindings::kNames[19]);
        EXPECT_STREQ("EmissionModule.m_Bursts.Array.data[0].cycleCount", EmissionModulePropertyBindings::kNames[27]);
        EXPECT_STREQ("EmissionModule.m_Bursts.Array.data[7].repeatInterval", EmissionModulePropertyBindings::kNames[42]);
        EXPECT_STREQ("EmissionModule.m_BurstCount", EmissionModulePropertyBindings::kNames[43]);
    }
}
