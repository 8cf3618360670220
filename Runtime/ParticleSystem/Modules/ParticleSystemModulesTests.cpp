// The complete module set: the 22 modules in the set's order with their
// defaults and generators, every operation the particle system calls on a
// module present on it, and a system's modules written and read back
// unchanged by the streamed and the safe reader, the trail module stored
// 21st.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemTestObjects.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

namespace
{
    // The state of a xorshift128 generator seeded with 0.
    constexpr uint32_t kZeroSeed[4] = { 0u, 1u, 1812433254u, 1900727103u };

    // Compares the first and last state word of each lane with the same constants, so a generator
    // whose lanes were offset from one another would fail. The name only labels the failure.
    void ExpectZeroSeededLanes(const Rand4& random, const char* name)
    {
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(kZeroSeed[0], random.x[k]) << name << " lane " << k;
            EXPECT_EQ(kZeroSeed[3], random.w[k]) << name << " lane " << k;
        }
    }

    // Builds one set directly, without a particle system, and checks its alignment, member order,
    // enabled flags, generators and a few defaults.
    TEST(ParticleSystemModules, TheSetHoldsTwentyTwoModulesAndOnlyTheFirstThreeStartEnabled)
    {
        ParticleSystemModules* modules = ParticleSystemModules::Create();
        ASSERT_NE(nullptr, modules);
        // The block is requested with 16-byte alignment; the test stops here if that isn't met.
        ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(modules) % 16);
        // The list is written by hand in the set's order and serves twice: for comparing addresses
        // and for the enabled flags by index. A module added to the set has to be added here at
        // the same place, and the counts of 22 raised.
        const ParticleSystemModule* inOrder[] = { &modules->initial, &modules->shape, &modules->emission, &modules->size, &modules->rotation,
            &modules->color, &modules->uv, &modules->velocity, &modules->inheritVelocity, &modules->force, &modules->externalForces,
            &modules->clampVelocity, &modules->noise, &modules->sizeBySpeed, &modules->rotationBySpeed, &modules->colorBySpeed, &modules->collision,
            &modules->trail, &modules->trigger, &modules->sub, &modules->lights, &modules->customData };
        ASSERT_EQ(22u, sizeof(inOrder) / sizeof(inOrder[0]));
        // Members are constructed in declaration order and destroyed in the
        // reverse: the declaration follows the set's order.
        for (size_t i = 0; i < 22; ++i)
        {
            // The first module has no predecessor to compare with.
            if (i > 0)
            {
                // Members declared later lie at higher addresses, so rising addresses prove the
                // declaration order. Moving a member in the struct fails here, at the index where
                // the order breaks.
                EXPECT_LT(reinterpret_cast<uintptr_t>(inOrder[i - 1]), reinterpret_cast<uintptr_t>(inOrder[i])) << "module " << i;
            }
            // Indices 0 to 2 are initial, shape and emission; the others must start disabled.
            EXPECT_EQ(i < 3, inOrder[i]->GetEnabled()) << "module " << i;
        }
        // These four generators have four lanes, all expected to hold the state of seed 0 before
        // any system seeds them.
        ExpectZeroSeededLanes(modules->initial.random, "initial");
        ExpectZeroSeededLanes(modules->shape.random, "shape");
        ExpectZeroSeededLanes(modules->force.frameRandom, "force");
        ExpectZeroSeededLanes(modules->collision.random, "collision");
        // The generator of the lights is a single lane, so its last word is compared directly
        // instead of through the helper.
        EXPECT_EQ(kZeroSeed[3], modules->lights.random.w);
        EXPECT_EQ(10.0f, modules->emission.rateOverTime.scalar);
        EXPECT_EQ(5.0f, modules->initial.startLifetime.scalar);
        EXPECT_EQ(1000, modules->initial.maxNumParticles);
        ParticleSystemModules::Destroy(modules);
    }

// Defines a concept such as HasReset, true when the address of T::Reset can be taken. That needs
// an accessible member of that name that is neither overloaded nor a template; its signature isn't
// checked. Adding an overload to a module operation would therefore turn its rows false.
#define TARVO_MODULE_OPERATION(Name) \
    template<class T>                \
    concept Has##Name = requires { &T::Name; };
    // TARVO_ROW pastes these names together, so an operation needs its concept here before a row
    // can use it. Transfer is a template and gets a concept of its own below, naming one
    // instantiation.
    TARVO_MODULE_OPERATION(Reset)
    TARVO_MODULE_OPERATION(CheckConsistency)
    TARVO_MODULE_OPERATION(AwakeAfterLoad)
    TARVO_MODULE_OPERATION(Seed)
    TARVO_MODULE_OPERATION(SeedRandom)
    TARVO_MODULE_OPERATION(Reseed)
    TARVO_MODULE_OPERATION(PrepareUpdate)
    TARVO_MODULE_OPERATION(CollectWindZones)
    TARVO_MODULE_OPERATION(AcquireMeshData)
    TARVO_MODULE_OPERATION(PrepareLightSource)
    TARVO_MODULE_OPERATION(GetSubEmitters)
    TARVO_MODULE_OPERATION(Update)
    TARVO_MODULE_OPERATION(Start)
    TARVO_MODULE_OPERATION(StartNewParticles)
    TARVO_MODULE_OPERATION(IntegrateEmitted)
    TARVO_MODULE_OPERATION(CalculateProceduralBounds)
    TARVO_MODULE_OPERATION(EstimateBounds)
    TARVO_MODULE_OPERATION(EvaluateParticle)
    TARVO_MODULE_OPERATION(EvaluateSingle)
    TARVO_MODULE_OPERATION(ReturnLightsToPool)
    TARVO_MODULE_OPERATION(CountOverTime)
    TARVO_MODULE_OPERATION(CountOverDistance)
#undef TARVO_MODULE_OPERATION
    // The stored form: the transfer for the streamed writer.
    template<class T>
    concept HasTransfer = requires { &T::template Transfer<StreamedWriter>; };

    // One row of the table: the role in which the system calls the operation, its printable name,
    // and whether the module has it. The answer is known at compile time but kept as a value, so a
    // missing operation is a failed row and not a build error.
    struct ModuleOperation
    {
        const char* role;
        const char* module;
        bool present;
    };

// For example, TARVO_ROW("reset", UVModule, Reset) becomes { "reset", "UVModule::Reset",
// HasReset<UVModule> }.
#define TARVO_ROW(role, Module, Name) ModuleOperation{ role, #Module "::" #Name, Has##Name<Module> }

    TEST(ParticleSystemModules, EveryOperationTheSystemCallsExistsOnItsModule)
    {
        // Reset is listed for all 22 modules, the other roles only for the modules that take part
        // in them. Names differ within a role and must be matched exactly: restarting is Seed on
        // most modules but SeedRandom on collision and Reseed on force, and the single-particle
        // form of size by speed is EvaluateSingle.
        const ModuleOperation rows[] = {
            TARVO_ROW("reset", InitialModule, Reset), TARVO_ROW("reset", ShapeModule, Reset), TARVO_ROW("reset", EmissionModule, Reset),
            TARVO_ROW("reset", SizeModule, Reset), TARVO_ROW("reset", RotationModule, Reset), TARVO_ROW("reset", ColorModule, Reset),
            TARVO_ROW("reset", UVModule, Reset), TARVO_ROW("reset", VelocityModule, Reset), TARVO_ROW("reset", InheritVelocityModule, Reset),
            TARVO_ROW("reset", ForceModule, Reset), TARVO_ROW("reset", ExternalForcesModule, Reset), TARVO_ROW("reset", ClampVelocityModule, Reset),
            TARVO_ROW("reset", NoiseModule, Reset), TARVO_ROW("reset", SizeBySpeedModule, Reset), TARVO_ROW("reset", RotationBySpeedModule, Reset),
            TARVO_ROW("reset", ColorBySpeedModule, Reset), TARVO_ROW("reset", CollisionModule, Reset), TARVO_ROW("reset", TrailModule, Reset),
            TARVO_ROW("reset", TriggerModule, Reset), TARVO_ROW("reset", SubModule, Reset), TARVO_ROW("reset", LightsModule, Reset),
            TARVO_ROW("reset", CustomDataModule, Reset),
            TARVO_ROW("after load", InitialModule, CheckConsistency), TARVO_ROW("after load", ShapeModule, AwakeAfterLoad),
            TARVO_ROW("after load", CollisionModule, CheckConsistency), TARVO_ROW("after load", LightsModule, CheckConsistency),
            TARVO_ROW("after load", NoiseModule, CheckConsistency),
            TARVO_ROW("restart", InitialModule, Seed), TARVO_ROW("restart", ShapeModule, Seed), TARVO_ROW("restart", CollisionModule, SeedRandom),
            TARVO_ROW("restart", LightsModule, Seed), TARVO_ROW("restart", ForceModule, Reseed),
            TARVO_ROW("prepare", SubModule, GetSubEmitters), TARVO_ROW("prepare", ExternalForcesModule, PrepareUpdate),
            TARVO_ROW("prepare", ExternalForcesModule, CollectWindZones), TARVO_ROW("prepare", CollisionModule, PrepareUpdate),
            TARVO_ROW("prepare", ShapeModule, AcquireMeshData), TARVO_ROW("prepare", LightsModule, PrepareLightSource),
            TARVO_ROW("range", ShapeModule, Update), TARVO_ROW("range", InitialModule, Update), TARVO_ROW("range", RotationModule, Update),
            TARVO_ROW("range", VelocityModule, Update), TARVO_ROW("range", NoiseModule, Update), TARVO_ROW("range", InheritVelocityModule, Update),
            TARVO_ROW("range", ForceModule, Update), TARVO_ROW("range", ExternalForcesModule, Update), TARVO_ROW("range", ClampVelocityModule, Update),
            TARVO_ROW("range", RotationBySpeedModule, Update), TARVO_ROW("range", CustomDataModule, Update),
            TARVO_ROW("post step", CollisionModule, Update), TARVO_ROW("post step", TriggerModule, Update), TARVO_ROW("post step", LightsModule, Update),
            TARVO_ROW("post step", TrailModule, Update),
            TARVO_ROW("new particles", InitialModule, Start), TARVO_ROW("new particles", ShapeModule, Start),
            TARVO_ROW("new particles", LightsModule, StartNewParticles),
            TARVO_ROW("closed form", RotationModule, IntegrateEmitted), TARVO_ROW("closed form", VelocityModule, IntegrateEmitted),
            TARVO_ROW("closed form", ForceModule, IntegrateEmitted), TARVO_ROW("bounds", ShapeModule, EstimateBounds),
            TARVO_ROW("bounds", VelocityModule, CalculateProceduralBounds), TARVO_ROW("bounds", ForceModule, CalculateProceduralBounds),
            TARVO_ROW("rendering", ColorModule, Update), TARVO_ROW("rendering", ColorBySpeedModule, Update), TARVO_ROW("rendering", SizeModule, Update),
            TARVO_ROW("rendering", SizeBySpeedModule, Update), TARVO_ROW("rendering", UVModule, Update),
            TARVO_ROW("single particle", ColorModule, EvaluateParticle), TARVO_ROW("single particle", ColorBySpeedModule, EvaluateParticle),
            TARVO_ROW("single particle", SizeModule, EvaluateParticle), TARVO_ROW("single particle", SizeBySpeedModule, EvaluateSingle),
            TARVO_ROW("stop", LightsModule, ReturnLightsToPool), TARVO_ROW("emission", EmissionModule, CountOverTime),
            TARVO_ROW("emission", EmissionModule, CountOverDistance),
            TARVO_ROW("stored", InitialModule, Transfer), TARVO_ROW("stored", CollisionModule, Transfer), TARVO_ROW("stored", TrailModule, Transfer),
            TARVO_ROW("stored", TriggerModule, Transfer), TARVO_ROW("stored", SubModule, Transfer), TARVO_ROW("stored", LightsModule, Transfer),
        };
        // Expectations rather than assertions, so one run reports every missing operation.
        for (const ModuleOperation& row : rows)
            EXPECT_TRUE(row.present) << row.role << ": " << row.module;
    }
#undef TARVO_ROW

    // Modules off their defaults everywhere the later modules store
    // something.
    void ChangeEveryLaterModule(ParticleSystemModules& m)
    {
        // These modules start disabled, so enabling them already changes their stored bytes. The
        // values set beside the flags differ from one another, which helps to show a field read
        // into the wrong place.
        m.collision.SetEnabled(true);
        m.collision.type = kParticleCollisionWorld;
        m.collision.quality = 1;
        // A random mode makes the round trip cover the curve's mode along with its value.
        m.collision.m_Bounce.Reset(MinMaxCurve::ModeRandomBetweenConstants, 0.6f);
        m.trigger.SetEnabled(true);
        m.trigger.radiusScale = 2.0f;
        m.lights.SetEnabled(true);
        m.lights.ratio = 0.25f;
        m.lights.maxLights = 4;
        m.trail.SetEnabled(true);
        m.trail.ratio = 0.5f;
        m.trail.minVertexDistance = 0.3f;
        m.noise.SetEnabled(true);
        m.customData.SetEnabled(true);
        m.sub.SetEnabled(true);
    }

    // Collects the stored module names in their stored order. Only direct children of the root are
    // visited, so a field nested inside a module can't be counted.
    std::vector<std::string> StoredModuleNames(const TypeTree& tree)
    {
        std::vector<std::string> names;
        for (TypeTreeIterator child = TypeTreeIterator(&tree, 0).Children(); !child.IsNull(); child = child.Next())
        {
            const std::string name = child.Name();
            // The length is tested first because size() - 6 is unsigned and would wrap for a short
            // name. TrailModule has 11 characters, so its last six are compared from position 5; a
            // main setting such as lengthInSec is skipped.
            if (name.size() > 6 && name.compare(name.size() - 6, 6, "Module") == 0)
                names.push_back(name);
        }
        return names;
    }

    // Writes one changed system and reads it back in three ways, writing each result again to
    // compare it byte for byte with the first.
    TEST(ParticleSystemModules, ASystemReadsBackUnchangedInEveryKindWithTheTrailStoredTwentyFirst)
    {
        ParticleTestObjects objects;
        ParticleSystem& written = objects.AddSystem("tarvo_test_written");
        ChangeEveryLaterModule(written.GetModules());
        const Bytes bytes = WriteValue(written);
        // The tree comes from the same object as the bytes, after the changes, so that it
        // describes exactly this data.
        const TypeTree tree = StoredTreeOf(written, "ParticleSystem");
        const std::vector<std::string> names = StoredModuleNames(tree);
        // Has to hold before the indexing below, which reaches up to names[20].
        ASSERT_EQ(22u, names.size());
        // The stored order isn't the member order: the trail is the 18th member of the set but is
        // stored after the lights, at index 20. Reordering the members must not move it in the
        // data.
        EXPECT_EQ("TrailModule", names[20]);
        EXPECT_EQ((std::vector<std::string>{ "CollisionModule", "TriggerModule", "SubModule", "LightsModule" }),
            std::vector<std::string>(names.begin() + 16, names.begin() + 20));
        // The third kind reads the bytes of a big-endian file.
        Bytes bigEndian = bytes;
        // Swapping works in place on the copy and needs the tree, since the width of each value
        // decides which bytes change places.
        ASSERT_TRUE(SwapObjectDataToBigEndian(tree, bigEndian.data(), bigEndian.size()));
        // Makes sure the swap changed something; otherwise the third kind would be reading
        // ordinary bytes.
        ASSERT_FALSE(bigEndian == bytes);
        // Kind 0 is the streamed reader, kind 1 the safe reader with the tree, kind 2 the swapping
        // reader on the big-endian copy. Each must consume the full size.
        for (int kind = 0; kind < 3; ++kind)
        {
            ParticleSystem& read = objects.AddSystem("tarvo_test_read");
            // Has to be fetched before the read, which replaces the link to the game object.
            GameObject* const own = read.GetGameObject();
            if (kind == 0)
                EXPECT_EQ(bytes.size(), ReadValue<StreamedReader>(bytes, read));
            else if (kind == 1)
                EXPECT_EQ(bytes.size(), SafeReadObject(tree, bytes, read, "ParticleSystem"));
            else
                EXPECT_EQ(bytes.size(), ReadValue<SwappedStreamedReader>(bigEndian, read, kTransferSwapEndianess));
            // Equal bytes cover every stored field at once, the game object link included, so this
            // comparison must come before the own object is put back.
            EXPECT_TRUE(bytes == WriteValue(read)) << "kind " << kind;
            // Equal bytes alone would not reveal a field that is never stored, as it would be
            // absent from both. These two values, set only on the written system, show that the
            // data really arrived.
            EXPECT_EQ(0.25f, read.GetModules().lights.ratio) << kind;
            EXPECT_EQ(kParticleCollisionWorld, read.GetModules().collision.type) << kind;
            // The read took the writer's game object: it gets its own back.
            read.SetGameObjectInternal(own);
        }
    }
}
