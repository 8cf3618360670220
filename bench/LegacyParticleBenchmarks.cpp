// The legacy particles: one animator update of 16,250 particles (colour
// keys, forces and a rotation axis) beside a plain array-of-structs loop
// doing the same arithmetic, and the billboard quad fill of as many
// particles beside a memcpy of the same vertex bytes.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRandom.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/Registration/RegistrationLists.h"

namespace
{
constexpr size_t kCount = kMaxLegacyParticles;
// A step so small that no particle dies during a run.
constexpr float kStep = 1e-6f;

// The fixed seed gives every benchmark the same particles, with components drawn from the
// generator in sequence.
LegacyParticleArray MakeParticles()
{
    LegacyParticleArray particles(kMemParticles);
    Rand rand(7);
    for (size_t i = 0; i < kCount; ++i)
    {
        const Vector3f p(rand.GetFloat(), rand.GetFloat(), rand.GetFloat());
        particles.push_back(LegacyParticle{ p, p, 0.2f, 0.0f, 1.0f, 1000.0f + float(i), 2000.0f, ColorRGBA32(255, 255, 255, 255) });
    }
    return particles;
}

void AnimatorUpdate(benchmark::State& state)
{
    ParticleAnimator* animator = static_cast<ParticleAnimator*>(Object::Produce(&TypeRecords::ParticleAnimator, 0, kMemBaseObject, kCreateObjectDefault));
    // Reset comes before the settings below, so it cannot overwrite them. They match the constants
    // written into PlainUpdate: gravity of 9.8, a random force of 1, damping of 0.9 and the z
    // axis.
    animator->Reset();
    animator->force = Vector3f(0.0f, -9.8f, 0.0f);
    animator->rndForce = Vector3f(1.0f, 1.0f, 1.0f);
    animator->worldRotationAxis = Vector3f(0.0f, 0.0f, 1.0f);
    animator->damping = 0.9f;
    // The array is filled once, and each iteration goes on from the state the last one left.
    LegacyParticleArray particles = MakeParticles();
    ParticleEmitterInfo info{};
    info.worldSpace = true;
    for (auto _ : state)
    {
        animator->UpdateAnimator(particles, info, kStep);
        benchmark::DoNotOptimize(particles.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kCount));
    DestroySingleObject(animator);
}

// The same arithmetic in a plain loop: colour keys, forces, rotation.
void PlainUpdate(benchmark::State& state)
{
    LegacyParticleArray particles = MakeParticles();
    // Packed with the first colour channel in the low byte and the fourth, alpha, in the top one,
    // as the unpacking below shows. White fades in from alpha 10 through 180 to 255 and back
    // again.
    const uint32_t keys[5] = { 0x0AFFFFFFu, 0xB4FFFFFFu, 0xFFFFFFFFu, 0xB4FFFFFFu, 0x0AFFFFFFu };
    Rand& random = GetLegacyParticleRandom(kLegacyAnimatorRandom);
    const Vector3f axis(0.0f, 0.0f, 1.0f);
    // Damping is a factor per second, so one step takes it to the power of the step. It is the
    // same for all particles and is computed once, outside the loop.
    const float d = std::pow(0.9f, kStep);
    for (auto _ : state)
    {
        for (LegacyParticle& p : particles)
        {
            p.energy -= kStep;
            // The remaining energy is mapped onto the four segments between the five keys. The cap
            // just under 4 keeps k at 3 or less, so that keys[3 - k] stays inside the array even
            // when energy exceeds startEnergy.
            const float x = std::min(p.energy * 4.0f / p.startEnergy, 3.99999f);
            const int k = int(x);
            const uint32_t w = uint32_t((x - float(k)) * 255.0f + 0.5f);
            // Energy falls as a particle ages while the key index rises, hence the reversed
            // indices. Energy 1000 of 2000 gives x 2, k 2 and w 0, a blend of keys[2] and keys[1];
            // full energy gives k 3 and w 255 between keys[1] and keys[0].
            const uint32_t c = LerpPackedColor(keys[4 - k], keys[3 - k], w);
            p.color = ColorRGBA32(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24));
            // Separate declarations fix the order of the three draws; as arguments of one call
            // their order would be unspecified.
            const float rx = LegacyRandom01(random), ry = LegacyRandom01(random), rz = LegacyRandom01(random);
            p.velocity = Vector3f(d * p.velocity.x + kStep * (1.0f - 2.0f * rx), d * p.velocity.y - 9.8f * kStep + kStep * (1.0f - 2.0f * ry),
                d * p.velocity.z + kStep * (1.0f - 2.0f * rz));
            // Adds the axis crossed with the velocity, a small turn about z: velocity (1, 0, 0)
            // gains a little y. The position below then moves with the updated velocity.
            p.velocity = p.velocity + Cross(axis, p.velocity) * kStep;
            p.position = p.position + p.velocity * kStep;
            p.rotation += p.angularVelocity * kStep;
        }
        benchmark::DoNotOptimize(particles.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kCount));
}

void BillboardFill(benchmark::State& state)
{
    const LegacyParticleArray particles = MakeParticles();
    LegacyParticleDrawSettings settings{};
    // Identity matrices and a single tile keep the setup plain, leaving the cost of expanding each
    // particle into its quad.
    settings.emitterToWorld = Matrix4x4f::identity;
    settings.worldToCamera = Matrix4x4f::identity;
    settings.sizeB = 1.0f;
    settings.xTile = settings.yTile = 1;
    // Four vertices per particle, 65,000 in all. The fill receives only a pointer to them, so the
    // size has to be right here; allocating ahead of the loop keeps it out of the timing.
    std::vector<LegacyParticleVertex> vertices(kCount * 4);
    for (auto _ : state)
    {
        FillLegacyParticleQuads(settings, particles.data(), particles.size(), vertices.data());
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(vertices.size() * sizeof(LegacyParticleVertex)));
}

// Sets the lower reference for the fill: the same number of bytes stored, with nothing computed.
// Both vectors are initialized on construction, so their memory has been touched before timing
// starts.
void VertexCopy(benchmark::State& state)
{
    std::vector<LegacyParticleVertex> source(kCount * 4);
    std::vector<LegacyParticleVertex> vertices(kCount * 4);
    for (auto _ : state)
    {
        std::memcpy(vertices.data(), source.data(), vertices.size() * sizeof(LegacyParticleVertex));
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(vertices.size() * sizeof(LegacyParticleVertex)));
}
}

TARVO_BENCHMARK_PROGRAM(LegacyParticleBenchmarks)
{
    // The registration lists go in before the object model starts, and AnimatorUpdate creates its
    // object by type only after both.
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("LegacyParticles/AnimatorUpdate/16250", AnimatorUpdate)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LegacyParticles/PlainUpdate/16250", PlainUpdate)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LegacyParticles/BillboardFill/16250", BillboardFill)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LegacyParticles/VertexCopy/16250", VertexCopy)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    // The names have to repeat the registered ones exactly, since they are how the reporter's
    // results are found. The measured benchmark comes first and its reference second.
    PrintTimeRatio(reporter, "LegacyParticles/AnimatorUpdate/16250", "LegacyParticles/PlainUpdate/16250");
    PrintTimeRatio(reporter, "LegacyParticles/BillboardFill/16250", "LegacyParticles/VertexCopy/16250");
    benchmark::Shutdown();
    return 0;
}
