// Starting particles: the initial module's start kernel and the shape
// module's cone placement over 100,000 new particles (lifetime, speed and
// size random between two constants), with the start speed applied as the
// system applies it, beside a plain loop computing the same start values,
// positions and directions one particle at a time with the library's sine,
// cosine and square root.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
constexpr size_t kStartedParticles = 100000;
constexpr float kEmissionConeRadius = 0.5f;
constexpr float kEmissionConeDegrees = 25.0f;

void SetBetweenConstants(MinMaxCurve& curve, float low, float high)
{
    curve.Reset(MinMaxCurve::ModeRandomBetweenConstants, high);
    curve.minScalar = low;
}

void StartKernels(benchmark::State& state)
{
    ParticleSystemModules* modules = ParticleSystemModules::Create();
    InitialModule& initial = modules->initial;
    SetBetweenConstants(initial.startLifetime, 1.0f, 2.0f);
    SetBetweenConstants(initial.startSpeed, 3.0f, 6.0f);
    SetBetweenConstants(initial.startSize, 0.1f, 0.4f);
    ShapeModule& shape = modules->shape;
    shape.type = kShapeCone;
    shape.radius.value = kEmissionConeRadius;
    shape.angle = kEmissionConeDegrees;
    initial.Seed(17);
    shape.Seed(17);
    ParticleSystemMainSettings settings;
    ParticleStorage* particles = ParticleStorage::Create();
    particles->Resize(kStartedParticles);
    Matrix4x4f frame;
    frame.SetIdentity();
    ParticleStorage& p = *particles;
    for (auto _ : state)
    {
        initial.Start(settings, p, frame, 0, 1.0f);
        shape.Start(p, EmissionTiming{}, frame, Vector3f(1.0f, 1.0f, 1.0f), 0, true, kStartedParticles);
        const float t = 1.0f / settings.lengthInSec;
        for (size_t i = 0; i < kStartedParticles; ++i)
        {
            const float speed = initial.StartSpeedFor(p.randomSeed[i], t);
            p.velocityX[i] *= speed, p.velocityY[i] *= speed, p.velocityZ[i] *= speed;
        }
        benchmark::DoNotOptimize(p.velocityZ.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kStartedParticles));
    ParticleStorage::Release(particles);
    ParticleSystemModules::Destroy(modules);
}

struct PlainStartedParticle
{
    float position[3];
    float velocity[3];
    float lifetime;
    float size;
    float rotation;
    uint32_t seed;
    uint32_t color;
};

// One generator step per value, as the kernels draw them: the seed, the
// lifetime, the size, the rotation, the colour, then the cone's angle and
// radius; the speed from the seed.
void PlainStart(benchmark::State& state)
{
    std::vector<PlainStartedParticle> particles(kStartedParticles);
    Rand rand(17);
    const float alpha = kEmissionConeDegrees * 3.14159265f / 180.0f;
    const float sinA = std::sin(alpha), cosA = std::cos(alpha);
    for (auto _ : state)
    {
        for (PlainStartedParticle& p : particles)
        {
            p.seed = rand.Get();
            p.lifetime = rand.RangeFloat(2.0f, 1.0f);
            p.size = rand.RangeFloat(0.4f, 0.1f);
            p.rotation = rand.RangeFloat(0.0f, 0.0f);
            // The colour's draw; the start colour is one white.
            rand.Get();
            p.color = 0xFFFFFFFFu;
            const float phi = rand.GetFloat() * 6.2831853f;
            const float rho = std::sqrt(rand.RangeFloat(0.005f, 1.0f));
            const float bx = rho * std::cos(phi), by = rho * std::sin(phi);
            p.position[0] = kEmissionConeRadius * bx;
            p.position[1] = kEmissionConeRadius * by;
            p.position[2] = 0.0f;
            const float dx = sinA * bx, dy = sinA * by, dz = cosA;
            const float speed = 3.0f + 3.0f * ParticleRandom(p.seed, 0x96AA4DE3u);
            const float scale = speed / std::sqrt(dx * dx + dy * dy + dz * dz);
            p.velocity[0] = dx * scale;
            p.velocity[1] = dy * scale;
            p.velocity[2] = dz * scale;
        }
        benchmark::DoNotOptimize(particles.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kStartedParticles));
}
}

TARVO_BENCHMARK_PROGRAM(ParticleEmissionBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ParticleEmission/StartKernels/100000", StartKernels)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ParticleEmission/PlainStart/100000", PlainStart)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "ParticleEmission/StartKernels/100000", "ParticleEmission/PlainStart/100000");
    benchmark::Shutdown();
    return 0;
}
