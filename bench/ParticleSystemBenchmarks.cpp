// The particle system's update: UpdateSystem over 10,000 particles (gravity
// from the initial module, no other module) for one 1/60 s step, beside a
// plain array-of-structs loop doing the same age, gravity and position
// arithmetic one particle at a time.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/Simulation/ParticleSystemUpdate.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Registration/RegistrationLists.h"

namespace
{
constexpr int32_t kUpdatedParticles = 10000;
constexpr float kUpdateStep = 1.0f / 60.0f;
// Long enough that no particle dies and the cycle never ends in a run.
constexpr float kUpdateLifetime = 1e7f;

void SystemUpdate(benchmark::State& state)
{
    ParticleSystem* system = ProduceResetObject<ParticleSystem>();
    // One step ages a particle by 100 / 60 / 1e7, about 1.7e-7 percent, so a full life would take
    // some 600 million steps.
    system->GetSettings().lengthInSec = kUpdateLifetime;
    system->GetSettings().looping = true;
    InitialModule& initial = system->GetModules().initial;
    // The cap and the start values are set before Emit, because particles take their lifetime when
    // they are born.
    initial.maxNumParticles = kUpdatedParticles;
    initial.startLifetime.Reset(MinMaxCurve::ModeConstant, kUpdateLifetime);
    initial.gravityModifier.Reset(MinMaxCurve::ModeConstant, 1.0f);
    // With emission off, the particles from the single Emit call below are the whole population,
    // so each step handles the same number.
    system->GetModules().emission.SetEnabled(false);
    system->Emit(kUpdatedParticles);
    // A reference to the system's own state: the three writes below put it straight into the
    // middle of playing, with emission stopped and the first update already behind it.
    PlaybackState& run = system->GetState();
    run.playState = kParticlesPlaying;
    run.emissionStopped = true;
    run.firstUpdate = false;
    for (auto _ : state)
    {
        UpdateSystem(*system, 0, 0, kUpdateStep);
        // Gravity acts along y, so this is a column that the step has to change.
        benchmark::DoNotOptimize(system->GetParticles().positionY.data());
    }
    // The item count below assumes a full population in every iteration. A run that lost particles
    // did less work, so it is reported as an error.
    if (system->GetParticleCount() != size_t(kUpdatedParticles))
        state.SkipWithError("particles died during the run");
    state.SetItemsProcessed(int64_t(state.iterations()) * kUpdatedParticles);
    DestroySingleObject(system);
}

// Eleven floats, 44 bytes, keep everything one particle needs side by side, whereas the storage of
// the real system has a separate column for each component.
struct PlainUpdatedParticle
{
    float position[3];
    float velocity[3];
    float animatedVelocity[3];
    float agePercent;
    float inverseLifetime;
};

// The same arithmetic per particle: gravity into the velocity, the animated
// velocity cleared, age advanced and capped, position moved.
void PlainParticleUpdate(benchmark::State& state)
{
    std::vector<PlainUpdatedParticle> particles(kUpdatedParticles);
    Rand rand(3);
    for (PlainUpdatedParticle& p : particles)
        p = PlainUpdatedParticle{ { 0.0f, 0.0f, 0.0f }, { rand.GetFloat(), rand.GetFloat(), 5.0f }, {}, 0.0f, 1.0f / kUpdateLifetime };
    // The change of velocity in one step: -9.81 / 60 = -0.1635.
    const float g = -9.81f * kUpdateStep;
    for (auto _ : state)
    {
        for (PlainUpdatedParticle& p : particles)
        {
            // Velocity changes before the position is moved, so a step already travels with its
            // own gravity. The first step moves y by (5 - 0.1635) / 60, about 0.0806.
            p.velocity[1] += g;
            p.animatedVelocity[0] = p.animatedVelocity[1] = p.animatedVelocity[2] = 0.0f;
            // The cap lies just above 100, so a particle past its lifetime still compares as
            // greater than 100 while its age stops growing.
            p.agePercent = std::min(p.agePercent + kUpdateStep * 100.0f * p.inverseLifetime, 100.00001f);
            for (int k = 0; k < 3; ++k)
                p.position[k] += (p.velocity[k] + p.animatedVelocity[k]) * kUpdateStep;
        }
        benchmark::DoNotOptimize(particles.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kUpdatedParticles);
}
}

TARVO_BENCHMARK_PROGRAM(ParticleSystemBenchmarks)
{
    // The registration lists are installed before the object model starts.
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ParticleSystem/UpdateSystem/10000", SystemUpdate)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ParticleSystem/PlainUpdate/10000", PlainParticleUpdate)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "ParticleSystem/UpdateSystem/10000", "ParticleSystem/PlainUpdate/10000");
    benchmark::Shutdown();
    return 0;
}
