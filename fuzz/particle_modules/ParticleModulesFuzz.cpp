// The particle module records under arbitrary bytes: the emission module,
// the main settings, the size-by-speed, initial, size, colour, sheet,
// custom data, shape, motion and noise modules
// (velocity, force, clamp velocity, inherit velocity, rotation, rotation by
// speed, external forces), the collision module and the particle colour and
// curve read with both streamed readers and with the safe reader over the
// current layout, then repaired and used as the system would use them.
// Nothing may read past the bytes, and every count and clock stays finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include "Runtime/ParticleSystem/Curves/MinMaxGradient.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettingsTestSupport.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleRenderModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemUpdateContext.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "fuzz/FuzzEngineStartup.h"

namespace
{
    // Turns one input into a choice of record, a choice of reader and a byte buffer, then fills
    // the chosen modules from that buffer and runs them. Each read starts again at the buffer's
    // first byte, so the modules of one branch see the same bytes through different layouts. Where
    // a branch calls CheckConsistency, the call stands between the read and the use, because the
    // values are arbitrary until then. Check aborts the process when a bound does not hold, which
    // is how the fuzzer learns of it. Seeds and steps are fixed or come from the input, so the
    // same input repeats the same run.
    template<class Reader, class T>
    void ReadStreamed(dynamic_array<uint8_t>& bytes, T& value, uint32_t flags)
    {
        // Declared before the reader, so it is destroyed after it; the cached reader works on this
        // source until End.
        MemoryCacheReader source(bytes);
        Reader reader(flags, kMemDefault);
        // The range is the whole buffer. A one-byte input leaves the buffer empty, and the read
        // then starts with nothing to read.
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        reader.Transfer(value, "Base");
        reader.GetCachedReader().End();
    }

    // Builds a type tree from a default-made T and lets SafeReader walk the bytes by that tree.
    // The tree never comes from the input: only the values are arbitrary, and the layout always
    // agrees with the type.
    template<class T>
    void ReadSafely(dynamic_array<uint8_t>& bytes, T& value, const char* typeName)
    {
        // A second object describes the layout, so generating the tree does not touch the value
        // being filled.
        T layout;
        TypeTree tree;
        TypeTreeGenerator generator(tree, 0, nullptr, 0);
        generator.TransferWithTypeName(layout, "Base", typeName);
        MemoryCacheReader source(bytes);
        // The reader is given the tree's root, so the tree has to live until the read has ended.
        // Both transfers use the same type name and "Base", which makes the root of the tree match
        // what the reader is asked for.
        SafeReader reader(tree.Root(), 0, bytes.size(), 0, kMemDefault);
        reader.GetCachedReader().InitRead(source, 0, bytes.size());
        reader.TransferWithTypeName(value, "Base", typeName);
        reader.GetCachedReader().End();
    }

    // Maps kind 0 to the plain streamed reader, 1 to the swapped one and any other value to the
    // tree-driven read. The swapped reader type and kTransferSwapEndianess belong together and
    // must change together. Only the last path uses typeName.
    template<class T>
    void ReadEveryKind(dynamic_array<uint8_t>& bytes, T& value, int kind, const char* typeName)
    {
        if (kind == 0)
            ReadStreamed<StreamedReader>(bytes, value, 0);
        else if (kind == 1)
            ReadStreamed<SwappedStreamedReader>(bytes, value, kTransferSwapEndianess);
        else
            ReadSafely(bytes, value, typeName);
    }

    // A plain call to abort, not an assert, so the condition is still tested in builds that define
    // NDEBUG.
    void Check(bool condition)
    {
        if (!condition)
            abort();
    }
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // libFuzzer calls this hook once, before the first input, so every run shares the one started
    // engine.
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no selector byte, and size - 1 below would wrap around to a huge length.
    if (size < 1)
        return 0;
    // The first byte picks the record and the reader.
    const int record = data[0] % 6;
    // Dividing by 6 first makes the reader independent of the record, so 18 successive byte values
    // cover all pairs. Byte 17 gives record 5 and kind 2, the motion modules through SafeReader;
    // byte 18 is back at record 0 and kind 0. A new record needs both sixes changed.
    const int kind = (data[0] / 6) % 3;
    dynamic_array<uint8_t> bytes;
    // The elements start uninitialised, and the loop below writes each of them before a reader
    // sees the buffer.
    bytes.resize_uninitialized(size - 1, true);
    for (size_t i = 1; i < size; ++i)
        bytes[i - 1] = data[i];

    if (record == 0)
    {
        StoredParticleSystemSettings system;
        EmissionModule emission;
        ReadEveryKind(bytes, system, kind, "ParticleSystem");
        ReadEveryKind(bytes, emission, kind, "EmissionModule");
        // The settings are repaired first because the emission repair takes their length as an
        // argument.
        system.settings.CheckConsistency();
        emission.CheckConsistency(system.settings.lengthInSec);
        Check(std::isfinite(system.settings.lengthInSec) && std::isfinite(system.settings.simulationSpeed));
        Check(emission.m_BurstCount >= 0 && emission.m_BurstCount <= EmissionModule::kMaxBursts);
        PlaybackState state;
        state.emission.random.SetSeed(uint32_t(system.settings.randomSeed));
        for (int step = 0; step < 8; ++step)
        {
            // Taken before the clock moves, so that CountOverTime gets both ends of the step: the
            // old time here and the new one from state.cycleTime.
            const float t0 = state.cycleTime;
            state.AdvanceTime(system.settings, 0.37f * system.settings.simulationSpeed);
            uint64_t rate = 0;
            emission.CountOverTime(state.emission, rate, t0, state.cycleTime, system.settings.lengthInSec);
            emission.CountOverDistance(state.emission, Vector3f(1, 2, 3), state.cycleTime, 0.37f, system.settings.lengthInSec);
            // Tested on each step, since this time is the start of the next one and a bad value
            // would carry through the rest of the loop.
            Check(std::isfinite(state.cycleTime));
        }
    }
    else if (record == 1)
    {
        SizeBySpeedModule module;
        ReadEveryKind(bytes, module, kind, "SizeBySpeedModule");
        module.CheckConsistency();
        float sizes[3] = { 1.0f, 1.0f, 1.0f };
        module.EvaluateSingle(Vector3f(0.5f, 2.0f, 0.0f), Vector3f(), 7u, true, sizes);
        InitialModule initial;
        ReadEveryKind(bytes, initial, kind, "InitialModule");
        initial.CheckConsistency();
        // Comparisons with NaN are false, so these tests reject a NaN as well as a value out of
        // range.
        Check(initial.maxNumParticles >= 0 && initial.startLifetime.scalar >= 0.05f && initial.randomizeRotationDirection <= 1.0f);
        initial.startLifetime.Evaluate(0.5f, 0.5f);
        initial.StartSpeedFor(7u, 0.5f);

        // The rendering-stage modules and the custom data, repaired and
        // run over a few particles' working buffers and streams.
        ParticleSystemModules* modules = ParticleSystemModules::Create();
        // The five modules live in one set made by Create; the set must go back through Destroy at
        // the end of the branch.
        ReadEveryKind(bytes, modules->size, kind, "SizeModule");
        ReadEveryKind(bytes, modules->color, kind, "ColorModule");
        ReadEveryKind(bytes, modules->colorBySpeed, kind, "ColorBySpeedModule");
        ReadEveryKind(bytes, modules->uv, kind, "UVModule");
        ReadEveryKind(bytes, modules->customData, kind, "CustomDataModule");
        modules->colorBySpeed.CheckConsistency();
        modules->uv.CheckConsistency();
        modules->customData.CheckConsistency();
        Check(modules->uv.tilesX >= 1 && modules->uv.tilesX <= UVModule::kMaxTiles && modules->uv.tilesY >= 1 && modules->uv.tilesY <= UVModule::kMaxTiles);
        // A row index below tilesY can exist only because the line above has established that
        // tilesY is at least 1.
        Check(modules->uv.cycles >= 1.0f && modules->uv.rowIndex >= 0 && modules->uv.rowIndex < modules->uv.tilesY);
        for (int32_t count : modules->customData.vectorComponentCounts)
            Check(count >= 1 && count <= CustomDataModule::kComponentCount);
        ParticleStorage* particles = ParticleStorage::Create();
        particles->Resize(6);
        particles->EnableCustomData(0);
        particles->EnableCustomData(1);
        for (size_t i = 0; i < 6; ++i)
        {
            // Ages run 0, 20, 40, 60, 80, 100, so the first and last particles sit exactly on the
            // two ends of the range.
            particles->agePercent[i] = float(i) * 20.0f;
            particles->velocityX[i] = float(i);
            particles->randomSeed[i] = uint32_t(i * 7919u);
        }
        // Done after the read, because the forms are built from the curve that was just filled.
        // The flag is overwritten with the result, so it does not keep whatever value it had
        // before.
        for (MinMaxCurve* curve : { &modules->size.curve, &modules->size.y, &modules->size.z })
            curve->twoSegmentFormsValid = curve->BuildTwoSegmentForms() ? 1 : 0;
        // Eight entries for six particles: six rounded up to whole groups of four, so work done
        // four at a time stays inside the arrays. The buffers below only point at these arrays,
        // which must outlive the update.
        ColorRGBA32 colors[8];
        float renderSizes[3][8], sheet[8];
        ParticleRenderBuffers buffers;
        buffers.colors = colors;
        buffers.sizeX = renderSizes[0];
        buffers.sizeY = renderSizes[1];
        buffers.sizeZ = renderSizes[2];
        buffers.sheetPositions = sheet;
        // Switched on by hand after the read, so that running these four does not depend on the
        // enabled state the bytes left. The loop variable hides the SizeBySpeedModule of the same
        // name above.
        for (ParticleSystemModule* module : std::initializer_list<ParticleSystemModule*>{ &modules->size, &modules->color, &modules->colorBySpeed, &modules->uv })
            module->SetEnabled(true);
        UpdateModulesForRendering(*modules, *particles, buffers);
        // Starts at particle 2 rather than 0, which exercises a range that begins inside the
        // storage.
        modules->customData.Update(*particles, 2, 6);
        ParticleStorage::Release(particles);
        ParticleSystemModules::Destroy(modules);
    }
    else if (record == 2)
    {
        MinMaxGradient gradient;
        ReadEveryKind(bytes, gradient, kind, "MinMaxGradient");
        OptimizedGradient tables[2];
        // No repair comes before this call, so it works on the gradient exactly as the reader left
        // it.
        gradient.PrepareForEvaluation(tables);
    }
    else if (record == 3)
    {
        // Repaired, the shape places a batch and bounds its travel finitely.
        ShapeModule shape;
        ReadEveryKind(bytes, shape, kind, "ShapeModule");
        shape.CheckConsistency();
        // The upper bound on type is exclusive: kShapeTypeCount itself is not a valid shape.
        Check(shape.type >= 0 && shape.type < kShapeTypeCount && shape.radius.value >= 0.01f);
        shape.Seed(11u);
        // Default settings and playback state, not read from the input; in this branch only the
        // shape varies.
        ParticleSystemMainSettings settings;
        PlaybackState state;
        shape.Update(settings, state, 0.02f);
        ParticleStorage* particles = ParticleStorage::Create();
        particles->Resize(6);
        for (size_t i = 0; i < 6; ++i)
            particles->velocityZ[i] = 1.0f;
        Matrix4x4f frame;
        frame.SetIdentity();
        shape.Start(*particles, EmissionTiming{ 0.2f, 0.5f }, frame, Vector3f(1.0f, 1.0f, 1.0f), 0, true, 6);
        ParticleStorage::Release(particles);
        Vector3f lo, hi;
        shape.EstimateBounds(lo, hi, Vector3f(1.0f, 2.0f, 1.0f), -1.0f, 3.0f);
    }
    else if (record == 5)
    {
        // Each motion module read, repaired, and run over a few particles
        // in world space, born with an age and stepped.
        ParticleSystemModules* modules = ParticleSystemModules::Create();
        ReadEveryKind(bytes, modules->velocity, kind, "VelocityModule");
        ReadEveryKind(bytes, modules->force, kind, "ForceModule");
        ReadEveryKind(bytes, modules->clampVelocity, kind, "ClampVelocityModule");
        ReadEveryKind(bytes, modules->inheritVelocity, kind, "InheritVelocityModule");
        ReadEveryKind(bytes, modules->rotation, kind, "RotationModule");
        ReadEveryKind(bytes, modules->rotationBySpeed, kind, "RotationBySpeedModule");
        ReadEveryKind(bytes, modules->externalForces, kind, "ExternalForcesModule");
        ReadEveryKind(bytes, modules->noise, kind, "NoiseModule");
        // Four modules of this branch have a repair call; the others go on to their use just as
        // they were read.
        modules->noise.CheckConsistency();
        Check(modules->noise.octaves >= 1 && modules->noise.octaves <= 4 && modules->noise.quality >= 0 && modules->noise.quality <= 2);
        modules->clampVelocity.CheckConsistency();
        modules->inheritVelocity.CheckConsistency();
        modules->rotationBySpeed.CheckConsistency();
        ParticleSystemMainSettings settings;
        settings.moveWithTransform = kParticleSimulationWorld;
        PlaybackState state;
        // Not zero, so that the inherited velocity has something to work on; a zero vector would
        // hide any scaling.
        state.emitterVelocity = Vector3f(1.0f, 2.0f, 3.0f);
        ParticleStorage* particles = ParticleStorage::Create();
        // The optional streams are switched on before Resize, so all six particles have them when
        // the rotation and inherit modules run.
        particles->EnableRotationSpeed();
        particles->EnableEmitterVelocity();
        particles->Resize(6);
        for (size_t i = 0; i < 6; ++i)
        {
            particles->agePercent[i] = float(i) * 20.0f;
            particles->inverseStartLifetime[i] = 0.5f;
            particles->randomSeed[i] = uint32_t(i * 7919u);
        }
        // The birth steps run before the per-frame updates, as a particle must have its starting
        // values before it is advanced.
        modules->rotation.IntegrateEmitted(*particles, 0.5f, 0, 6);
        modules->velocity.IntegrateEmitted(settings, state, *particles, 0, 6);
        modules->force.IntegrateEmitted(settings, state, *particles, 0, 6);
        modules->inheritVelocity.ApplyAtBirth(settings, state, *particles, 0, 6, 0.5f);
        modules->rotation.Update(*particles, 0.5f, 0, 6);
        modules->velocity.Update(settings, state, *particles, 0, 6);
        modules->inheritVelocity.Update(settings, state, *particles, 0, 6);
        modules->force.Update(settings, state, *particles, 0, 6, 0.02f);
        modules->clampVelocity.Update(settings, state, *particles, 0, 6, 0.02f);
        modules->rotationBySpeed.Update(*particles, 0.5f, 0, 6);
        const float steps[4] = { 0.02f, 0.02f, 0.02f, 0.02f };
        modules->noise.Update(settings, *particles, 0, 6, steps, true, 1.0f);
        Vector3f lo, hi;
        modules->velocity.CalculateProceduralBounds(lo, hi, state.worldToLocal, 3.0f);
        modules->force.CalculateProceduralBounds(lo, hi, state.worldToLocal, 3.0f);
        ParticleStorage::Release(particles);
        ParticleSystemModules::Destroy(modules);
    }
    else
    {
        MinMaxCurve curve;
        ReadEveryKind(bytes, curve, kind, "MinMaxCurve");
        // The times include both ends, 0 and 1, and the random values include 0, so the edges of
        // the curve are evaluated along with its inside. The curve is used as read, without a
        // repair.
        const float t[4] = { 0.0f, 0.25f, 0.5f, 1.0f };
        const float r[4] = { 0.1f, 0.9f, 0.5f, 0.0f };
        float out[4];
        curve.Evaluate4(t, r, out);
        curve.FindMinMaxDoubleIntegrated();

        // The collision module repaired and answering plane records for a
        // few particles, through its cache when its quality asks for one.
        CollisionModule collision;
        ReadEveryKind(bytes, collision, kind, "CollisionModule");
        collision.CheckConsistency();
        Check(collision.minKillSpeed <= collision.maxKillSpeed && collision.radiusScale >= 0.01f && collision.maxCollisionShapes >= 0);
        collision.SeedRandom(3u);
        ParticleSystemUpdateContext context;
        // Fills the context that ApplyCollisions uses; ReleaseUpdateData below is its counterpart
        // and has to come after the last use.
        collision.PrepareUpdate(context);
        ParticleSystemMainSettings settings;
        PlaybackState state;
        ParticleStorage* particles = ParticleStorage::Create();
        particles->Resize(6);
        for (size_t i = 0; i < 6; ++i)
        {
            // Heights run from -0.2 to 0.3 in steps of 0.1. With the plane at y = 0 this puts two
            // particles below it, one on it and three above, all moving down.
            particles->positionY[i] = float(i) * 0.1f - 0.2f;
            particles->velocityY[i] = -1.0f;
            particles->sizeX[i] = 1.0f;
        }
        ParticleCollisionRecords records(kMemTempAlloc);
        // One record per particle. The first member is the particle's index and must stay below
        // the storage size of 6.
        for (size_t i = 0; i < 6; ++i)
            records.push_back(ParticleCollisionRecord{ int32_t(i), Vector3f(), Vector3f(0, -1, 0), Vector3f(0, 1, 0), Vector3f(0, 0.5f, 0), 1, 1 });
        // Holds pointers into the collision module, so the module must outlive the call. The
        // radius is half the scale: at the smallest repaired scale, 0.01, it is 0.005.
        const CollisionParameters parameters{ &collision.m_Bounce, &collision.m_EnergyLossOnCollision, &collision.m_Dampen, 0.0f, 1e8f,
            collision.radiusScale * 0.5f, collision.GetCache(), collision.voxelSize };
        const float steps[4] = { 0.02f, 0.02f, 0.02f, 0.02f };
        CollisionModule::ApplyCollisions(records, context, settings, state, *particles, parameters, collision.random, steps);
        // Bounce, energy loss and dampen come from the input, so the velocity is tested after they
        // have been applied.
        for (size_t i = 0; i < 6; ++i)
            Check(std::isfinite(particles->velocityY[i]));
        CollisionModule::ReleaseUpdateData(context);
        ParticleStorage::Release(particles);
    }
    return 0;
}
