// One motion update of 100,000 particles in stage order: the velocity
// module between two curves, the force module with constants and the clamp
// velocity module on the speed, beside a
// plain loop doing the same arithmetic per particle with the curves' key
// searches (AnimationCurve::Evaluate).
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
// Times one step of the velocity, force and clamp modules over particle arrays against a single
// scalar loop. Both sides take their curves from MakeMotionCurves and share the constants for
// force, limit and dampening. ModuleUpdate calls the three modules one after another on the whole
// block, each working on the velocities the previous one left, whereas PlainMotion does all three
// stages for a particle before moving to the next. Both fill their particles once, before timing
// starts.
constexpr size_t kMovedParticles = 100000;
constexpr float kMotionStep = 1.0f / 60.0f;
const Vector3f kMotionForce(0.5f, -9.0f, 0.25f);
constexpr float kMotionSpeedLimit = 1.5f;
constexpr float kMotionDampen = 0.5f;

// Three keys: the two curves between which each axis's velocity lies.
void MakeMotionCurves(AnimationCurve& high, AnimationCurve& low)
{
    // At time 0 a velocity lies between -1 and 1, and at time 1 between -0.5 and 0.5. The middle
    // keys sit at different times, 0.4 and 0.6, so the two curves change segment at different
    // points.
    const Keyframe highKeys[3] = { Keyframe(0.0f, 1.0f), Keyframe(0.4f, 2.0f), Keyframe(1.0f, 0.5f) };
    const Keyframe lowKeys[3] = { Keyframe(0.0f, -1.0f), Keyframe(0.6f, 0.0f), Keyframe(1.0f, -0.5f) };
    high.Assign(highKeys, highKeys + 3);
    low.Assign(lowKeys, lowKeys + 3);
}

void FillMovedParticles(ParticleStorage& p)
{
    p.Resize(kMovedParticles);
    Rand rand(5);
    for (size_t i = 0; i < kMovedParticles; ++i)
    {
        // The age and then the seed are drawn per particle, in the same order and from the same
        // generator seed as in PlainMotion, so both sides get the same ages and seeds.
        p.agePercent[i] = rand.GetFloat() * 100.0f;
        p.randomSeed[i] = rand.Get();
        // The inverse of a lifetime of two seconds.
        p.inverseStartLifetime[i] = 0.5f;
    }
}

void ModuleUpdate(benchmark::State& state)
{
    VelocityModule velocity;
    ForceModule force;
    for (MinMaxCurve* curve : { &velocity.x, &velocity.y, &velocity.z })
    {
        curve->Reset(MinMaxCurve::ModeRandomBetweenCurves, 1.0f);
        MakeMotionCurves(curve->GetOrCreateMaxCurve(), curve->GetOrCreateMinCurve());
        // The segment forms are derived from the keys, so they are built after the curves are
        // filled; the flag records whether that succeeded.
        curve->twoSegmentFormsValid = curve->BuildTwoSegmentForms() ? 1 : 0;
    }
    force.x.Reset(MinMaxCurve::ModeConstant, kMotionForce.x);
    force.y.Reset(MinMaxCurve::ModeConstant, kMotionForce.y);
    force.z.Reset(MinMaxCurve::ModeConstant, kMotionForce.z);
    ClampVelocityModule clamp;
    clamp.magnitude.Reset(MinMaxCurve::ModeConstant, kMotionSpeedLimit);
    clamp.dampen = kMotionDampen;
    ParticleSystemMainSettings settings;
    PlaybackState run;
    ParticleStorage* particles = ParticleStorage::Create();
    FillMovedParticles(*particles);
    for (auto _ : state)
    {
        // The clamp has to run last, so that it limits the speed after the curves and the force
        // have both contributed.
        velocity.Update(settings, run, *particles, 0, kMovedParticles);
        force.Update(settings, run, *particles, 0, kMovedParticles, kMotionStep);
        clamp.Update(settings, run, *particles, 0, kMovedParticles, kMotionStep);
        benchmark::DoNotOptimize(particles->velocityY.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kMovedParticles));
    ParticleStorage::Release(particles);
}

struct PlainMovedParticle
{
    // Kept apart from animatedVelocity: the speed limit applies to the sum of the two, but only
    // this part is rewritten to meet it.
    float velocity[3];
    float animatedVelocity[3];
    float agePercent;
    uint32_t seed;
};

void PlainMotion(benchmark::State& state)
{
    AnimationCurve high, low;
    MakeMotionCurves(high, low);
    // The share of the excess speed removed per step, the same for every particle: 1 - 0.5^(30/60)
    // is about 0.293. Two steps together remove half of the excess.
    const float damping = 1.0f - std::pow(1.0f - kMotionDampen, 30.0f * kMotionStep);
    std::vector<PlainMovedParticle> particles(kMovedParticles);
    Rand rand(5);
    for (PlainMovedParticle& p : particles)
        p = PlainMovedParticle{ {}, {}, rand.GetFloat() * 100.0f, rand.Get() };
    for (auto _ : state)
    {
        for (PlainMovedParticle& p : particles)
        {
            // Turns a percentage into curve time: an age of 40 gives 0.4.
            const float t = p.agePercent * 0.01f;
            // Restarted from the particle's own seed on every pass, so a particle keeps the same
            // three blend factors throughout.
            Rand factors(p.seed + 0xE0FBD834u);
            for (int axis = 0; axis < 3; ++axis)
            {
                const float m = low.Evaluate(t), h = high.Evaluate(t);
                // Scales the low 23 bits to the range 0 to 1. Each axis takes a new draw; with a
                // factor of 0.25 between -1 and 1, the velocity added is -0.5.
                const float r = float(factors.Get() & 0x7FFFFFu) * 1.1920930e-07f;
                p.animatedVelocity[axis] += m + r * (h - m);
                p.velocity[axis] += kMotionForce[axis] * kMotionStep;
            }
            float total[3], q = 0.0f;
            // A separate loop, because the speed needs all three axes complete before any of them
            // can be scaled.
            for (int axis = 0; axis < 3; ++axis)
                total[axis] = p.velocity[axis] + p.animatedVelocity[axis], q += total[axis] * total[axis];
            const float speed = std::sqrt(q);
            // Moves only part of the way to the limit: a speed of 3 becomes 3 - 1.5 × 0.293, about
            // 2.56. Speeds at or below 1.5 are unchanged.
            const float limited = speed > kMotionSpeedLimit ? speed + (kMotionSpeedLimit - speed) * damping : speed;
            // Scales the total and then takes the animated part off again, so that the sum of both
            // has the limited speed. Along one axis, 4 and -1 total 3, which is limited to 2.56,
            // so the velocity becomes 3.56. The test on q avoids dividing by a speed of zero.
            for (int axis = 0; axis < 3; ++axis)
                p.velocity[axis] = (q > 1e-5f ? total[axis] * (limited / speed) : 0.0f) - p.animatedVelocity[axis];
        }
        benchmark::DoNotOptimize(particles.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kMovedParticles));
}
}

TARVO_BENCHMARK_PROGRAM(ParticleMotionBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ParticleMotion/ModuleUpdate/100000", ModuleUpdate)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ParticleMotion/PlainMotion/100000", PlainMotion)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "ParticleMotion/ModuleUpdate/100000", "ParticleMotion/PlainMotion/100000");
    benchmark::Shutdown();
    return 0;
}
