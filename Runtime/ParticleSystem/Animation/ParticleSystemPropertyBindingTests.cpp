// The particle system's animation binding: registration under its number,
// paths resolved by hash (curve scalars, not the curves; nothing for the
// sub-emitter module), values read and written on a live system, a write
// waiting for the system's update job, and an animated rate changing what
// the system emits.
#include <gtest/gtest.h>
#include "Runtime/Objects/Animation/AnimationSeamTestSupport.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Animation/ParticleSystemPropertyBinding.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"

namespace
{
    // Each test gets a newly registered binding, caught by the recorder, and a stopped particle
    // system on its own GameObject.
    class ParticleSystemPropertyBindingTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // The class registered without an animation module; the
            // recorder stands in for one.
            CleanupParticleSystemPropertyBinding();
            RegisterParticleSystemPropertyBinding();
            // The repeated call is deliberate: it must do nothing, and the first test checks that
            // the recorder counted one registration.
            RegisterParticleSystemPropertyBinding();
            // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a
            // null binding.
            ASSERT_NE(nullptr, m_Animation.binding);
            GameObject* object = CreateGameObject("Effect", { "Transform", "ParticleSystem" });
            // The ID is kept rather than the pointer, so TearDown can find out whether the object
            // still exists before destroying it.
            m_ObjectID = object->GetInstanceID();
            m_System = static_cast<ParticleSystem*>(object->FindComponentOfType(&TypeRecords::ParticleSystem));
            m_System->GetSettings().autoRandomSeed = false;
            m_System->Stop(0);
        }
        void TearDown() override
        {
            if (Object* object = InstanceIDToObject(m_ObjectID))
                DestroyObjectImmediate(object);
        }

        // The curve of the path bound to the system; false when it does not resolve.
        bool Bind(const char* path, BoundCurve& bound)
        {
            // The zero initialiser also clears isPPtrCurve; with that flag set, GetBindingType
            // would return null for every path.
            GenericBinding generic = { 0 };
            if (!m_Animation.binding->GenerateBinding(core::string(path), false, generic))
                return false;
            // The bound curve holds just the system and the hash. The path text is not kept, so
            // later gets and sets rely on the hash alone.
            bound = BoundCurve{ m_System, generic.attribute };
            return m_Animation.binding->GetBindingType(generic) != nullptr;
        }

        // Declared before m_System and built before SetUp runs, so the recorder is already in
        // place when the binding registers.
        RecordingAnimationModule m_Animation{ &CleanupParticleSystemPropertyBinding };
        int32_t m_ObjectID = 0;
        ParticleSystem* m_System = nullptr;
    };

    TEST_F(ParticleSystemPropertyBindingTest, PathsResolveToTheirModuleValues)
    {
        EXPECT_EQ(1, m_Animation.count) << "one binding for the class";
        EXPECT_EQ(&TypeRecords::ParticleSystem, m_Animation.type);
        EXPECT_EQ(27, m_Animation.kind);

        struct Case
        {
            const char* path;
            bool resolves;
            const TypeRecord* type;
        };
        // A curve such as rateOverTime does not resolve, but its scalar does. The type comes from
        // the table and cannot be guessed from the name: collidesWithDynamic is a Float while
        // interiorCollisions is a Bool.
        const Case cases[] = {
            { "EmissionModule.rateOverTime.scalar", true, &TypeRecords::Float },
            { "EmissionModule.rateOverTime", false, nullptr },
            { "looping", true, &TypeRecords::Bool },
            { "EmissionModule.enabled", true, &TypeRecords::Bool },
            { "InitialModule.startLifetime.scalar", true, &TypeRecords::Float },
            { "EmissionModule.m_Bursts.Array.data[0].minCount", true, &TypeRecords::Float },
            { "SubModule.enabled", false, nullptr },
            { "CollisionModule.collidesWithDynamic", true, &TypeRecords::Float },
            { "CollisionModule.interiorCollisions", true, &TypeRecords::Bool },
            { "LightsModule.ratio", true, &TypeRecords::Float },
            { "TrailModule.enabled", true, &TypeRecords::Bool },
            { "TriggerModule.radiusScale", true, &TypeRecords::Float },
            { "", false, nullptr },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.path);
            GenericBinding generic = { 0 };
            EXPECT_EQ(c.resolves, m_Animation.binding->GenerateBinding(core::string(c.path), false, generic));
            // This runs for unresolved paths as well: GenerateBinding has stored their hash by
            // then, and looking it up has to give null.
            EXPECT_EQ(c.type, m_Animation.binding->GetBindingType(generic));
            // Only the flag changes and the hash stays the same, so the null below comes from the
            // flag even for paths that resolved.
            generic.isPPtrCurve = true;
            EXPECT_EQ(nullptr, m_Animation.binding->GetBindingType(generic)) << "no object-reference values";
        }
        GenericBinding generic = { 0 };
        EXPECT_TRUE(m_Animation.binding->CurveAttributeToSerializedPath(generic).empty());
        // "looping" is a path that does resolve, so the empty result shows that translation is not
        // offered, not that the path is unknown.
        EXPECT_TRUE(m_Animation.binding->SerializedPropertyPathToCurveAttribute(*m_System, "looping").empty());
    }

    TEST_F(ParticleSystemPropertyBindingTest, ValuesAreReadAndWrittenOnTheSystem)
    {
        BoundCurve looping;
        ASSERT_TRUE(Bind("looping", looping));
        m_System->SetLooping(true);
        // Bool values travel as floats: true reads as 1 and false as 0, and writing 1 turns
        // looping on.
        EXPECT_EQ(1.0f, m_Animation.binding->GetFloatValue(looping));
        m_System->SetLooping(false);
        EXPECT_EQ(0.0f, m_Animation.binding->GetFloatValue(looping));
        m_Animation.binding->SetFloatValue(looping, 1.0f);
        EXPECT_TRUE(m_System->GetLooping());

        BoundCurve delay;
        ASSERT_TRUE(Bind("startDelay", delay));
        m_Animation.binding->SetFloatValue(delay, 0.5f);
        // 0.5 has an exact binary form, so comparing for equality is sound.
        EXPECT_EQ(0.5f, m_System->GetStartDelay());

        // An unknown hash, or a target that is no particle system, does nothing.
        BoundCurve unknown{ m_System, 12345u };
        EXPECT_EQ(0.0f, m_Animation.binding->GetFloatValue(unknown));
        m_Animation.binding->SetFloatValue(unknown, 3.0f);
        BoundCurve elsewhere = delay;
        // The hash is still that of startDelay; only the target is wrong, so the type check alone
        // has to stop the read and the write.
        elsewhere.targetObject = m_System->GetGameObject();
        m_Animation.binding->SetFloatValue(elsewhere, 2.0f);
        EXPECT_EQ(0.0f, m_Animation.binding->GetFloatValue(elsewhere));
        // Still 0.5: neither the 3 written through the unknown hash nor the 2 aimed at the
        // GameObject reached the system.
        EXPECT_EQ(0.5f, m_System->GetStartDelay());
    }

    // Twenty frames of 0.05 s make one second, so the particle count after a run should be close
    // to the animated rate: about 10, then about 30.
    TEST_F(ParticleSystemPropertyBindingTest, AnAnimatedRateChangesWhatIsEmittedAfterTheJob)
    {
        BoundCurve rate;
        ASSERT_TRUE(Bind("EmissionModule.rateOverTime.scalar", rate));
        // A lifetime of 5 s is far longer than the simulated second, so no particle expires and
        // the live count equals the number emitted.
        m_System->GetModules().initial.startLifetime.Reset(MinMaxCurve::ModeConstant, 5.0f);
        ParticleSystemRegistry& registry = GetParticleSystemRegistry();
        size_t counts[2] = {};
        const float rates[2] = { 10.0f, 30.0f };
        for (int run = 0; run < 2; ++run)
        {
            // Both runs use the same system. The second expects about 30 rather than 40, so the
            // particles of the first must be gone when it starts.
            m_System->Stop(0);
            m_System->Play();
            registry.BeginFrameUpdate(0.05f);
            // The write waits for the job the frame started.
            m_Animation.binding->SetFloatValue(rate, rates[run]);
            // Checked before EndFrameUpdate, which could otherwise have finished the job itself;
            // here only the write can have done so.
            EXPECT_FALSE(m_System->updateJobPending);
            registry.EndFrameUpdate();
            // Read after the frame has ended, to show that finishing the update does not put the
            // old rate back.
            EXPECT_EQ(rates[run], m_Animation.binding->GetFloatValue(rate));
            for (int frame = 0; frame < 20; ++frame)
            {
                registry.BeginFrameUpdate(0.05f);
                registry.EndFrameUpdate();
            }
            counts[run] = m_System->GetParticleCount();
        }
        EXPECT_NEAR(10.0, double(counts[0]), 1.0);
        // The tolerance covers the opening frame, whose job began before the write. In this run it
        // still emits at 10 per second, worth 0.5 of a particle on top of the 30.
        EXPECT_NEAR(30.0, double(counts[1]), 1.0);
    }
}
