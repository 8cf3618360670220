// The noise module over 20,000 particles of three-dimensional noise with
// two octaves on the calling thread, beside a plain per-particle loop that
// evaluates the same curl of gradient noise one particle at a time; and the
// collision module's world collisions of 1,000 particles at quality 0
// falling onto the tile floor's box colliders, beside the raycast service's
// batch sphere casts of the same segments.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <vector>
#include "Runtime/Objects/Modules/RaycastModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemUpdateContext.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "bench/Support/BenchmarkColliderFloor.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkPhysicsWorld.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/ParticleSystem/Modules/Noise/NoiseField.h"
#include "Runtime/ParticleSystem/Modules/NoiseModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
// Times two particle modules, each against a direct computation of similar work: the noise module
// against a scalar curl of gradient noise, and the collision module against batch sphere casts.
// PlainNoise calls PlainSlopes for the derivatives and combines them into a velocity. The
// collision pair shares FillColliding and the tile floor, so both sides work on the same falling
// particles. The program starts the physics world before anything runs, because the floor and the
// casts depend on it.
constexpr size_t kNoisedParticles = 20000;
// One job's worth at a time keeps the module's work on this thread.
constexpr size_t kNoiseChunk = 500;
// The frequency of the first octave; the second runs at twice this.
constexpr float kNoiseFrequency = 0.5f;

// Sixteen rows, so that the low four bits of a hash pick one directly. There are only twelve
// distinct directions; the last four rows repeat earlier ones.
const float kPlainGradients[16][3] = { { 1, 1, 0 }, { -1, 1, 0 }, { 1, -1, 0 }, { -1, -1, 0 }, { 1, 0, 1 }, { -1, 0, 1 }, { 1, 0, -1 }, { -1, 0, -1 },
    { 0, 1, 1 }, { 0, -1, 1 }, { 0, 1, -1 }, { 0, -1, -1 }, { 1, 1, 0 }, { -1, 1, 0 }, { 0, -1, 1 }, { 0, -1, -1 } };

// The slopes along the first two coordinates of 3D noise at c × f, one
// point at a time with the library's floor.
void PlainSlopes(const float c[3], float f, float& first, float& second)
{
    int32_t lower[3];
    float t[3], s[3];
    for (int a = 0; a < 3; ++a)
    {
        const float u = c[a] * f, fl = std::floor(u);
        // Floor, not truncation, keeps cells continuous below zero: -0.25 gives cell -1, which the
        // mask turns into 255, with a fraction of 0.75. The mask makes the lattice repeat every
        // 256 cells.
        lower[a] = int32_t(fl) & 255;
        t[a] = u - fl;
        // The fade curve 6t^5 - 15t^4 + 10t^3, which runs from 0 to 1 and passes 0.5 at the middle
        // of the cell.
        s[a] = t[a] * t[a] * t[a] * (t[a] * (6.0f * t[a] - 15.0f) + 10.0f);
    }
    // Derivatives of the fade curve, 30t²(t - 1)². They vanish at both ends of a cell, so the
    // slopes join without a jump. The third coordinate needs none, as no slope is taken along it.
    const float slopeX = 30.0f * t[0] * t[0] * (t[0] - 1.0f) * (t[0] - 1.0f), slopeY = 30.0f * t[1] * t[1] * (t[1] - 1.0f) * (t[1] - 1.0f);
    first = second = 0.0f;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The bits of corner choose the near or far side on each axis: corner 5 is binary 101, so
        // ux is 1, uy is 0 and uz is 1.
        const int ux = corner & 1, uy = (corner >> 1) & 1, uz = corner >> 2;
        // The corner offset is added after masking, so an index can reach 256 and beyond; the
        // permutation table has to extend past its first 256 entries.
        const int32_t hash = NoisePermutation[NoisePermutation[NoisePermutation[lower[0] + ux] + lower[1] + uy] + lower[2] + uz];
        const float* g = kPlainGradients[hash & 15];
        // The corner's gradient dotted with the offset from that corner to the point.
        const float d = g[0] * (t[0] - float(ux)) + g[1] * (t[1] - float(uy)) + g[2] * (t[2] - float(uz));
        const float wx = ux ? s[0] : 1.0f - s[0], wy = uy ? s[1] : 1.0f - s[1], wz = uz ? s[2] : 1.0f - s[2];
        // The product rule: the first term is the slope of d under fixed weights, the second the
        // slope of the weight itself. A near corner's weight is 1 - s, hence the minus sign.
        first += wx * wy * wz * g[0] + (ux ? slopeX : -slopeX) * wy * wz * d;
        second += wx * wy * wz * g[1] + (uy ? slopeY : -slopeY) * wx * wz * d;
    }
    // The chain rule: the slopes so far are per lattice cell, and a cell coordinate grows f times
    // as fast as the input.
    first *= f;
    second *= f;
}

void FillNoised(ParticleStorage& p)
{
    p.Resize(kNoisedParticles);
    Rand rand(3);
    for (size_t i = 0; i < kNoisedParticles; ++i)
    {
        p.positionX[i] = rand.GetFloat() * 50.0f;
        p.positionY[i] = rand.GetFloat() * 50.0f;
        p.positionZ[i] = rand.GetFloat() * 50.0f;
        p.agePercent[i] = rand.GetFloat() * 100.0f;
        p.randomSeed[i] = rand.Get();
    }
}

void ModuleNoise(benchmark::State& state)
{
    NoiseModule noise;
    noise.octaves = 2;
    noise.frequency = kNoiseFrequency;
    ParticleSystemMainSettings settings;
    ParticleStorage* particles = ParticleStorage::Create();
    FillNoised(*particles);
    const float steps[4] = { 0.02f, 0.02f, 0.02f, 0.02f };
    for (auto _ : state)
    {
        // Nothing trims the last chunk, so the particle count must be a multiple of the chunk
        // size; 20,000 in steps of 500 makes 40 calls.
        for (size_t first = 0; first < kNoisedParticles; first += kNoiseChunk)
            noise.Update(settings, *particles, first, first + kNoiseChunk, steps, false, 0.0f);
        benchmark::DoNotOptimize(particles->animatedVelocityX.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kNoisedParticles));
    ParticleStorage::Release(particles);
}

struct PlainNoisedParticle
{
    float position[3];
    float velocity[3];
};

void PlainNoise(benchmark::State& state)
{
    std::vector<PlainNoisedParticle> particles(kNoisedParticles);
    Rand rand(3);
    for (PlainNoisedParticle& p : particles)
        p = PlainNoisedParticle{ { rand.GetFloat() * 50.0f, rand.GetFloat() * 50.0f, rand.GetFloat() * 50.0f }, {} };
    for (auto _ : state)
    {
        for (PlainNoisedParticle& p : particles)
        {
            const float x = p.position[0], y = p.position[1], z = p.position[2];
            // Reordering the coordinates and shifting x by 100 makes three separate noise fields
            // out of one function. The order also decides which derivatives come out: for the
            // first field, first is the slope along z and second the slope along y.
            const float points[3][3] = { { z, y, x }, { x + 100.0f, z, y }, { y, x + 100.0f, z } };
            float first[3], second[3];
            for (int n = 0; n < 3; ++n)
            {
                float a, b, a2, b2;
                PlainSlopes(points[n], kNoiseFrequency, a, b);
                // The second octave has twice the frequency and half the weight; dividing by 1.5,
                // the sum of the weights, averages the two.
                PlainSlopes(points[n], kNoiseFrequency * 2.0f, a2, b2);
                first[n] = (a + 0.5f * a2) / 1.5f;
                second[n] = (b + 0.5f * b2) / 1.5f;
            }
            // Cancels the frequency factor that PlainSlopes applies, so the strength does not grow
            // with the frequency; here the gain is 2.
            const float gain = 1.0f / kNoiseFrequency;
            // The curl of the three fields. For x it is the third field's slope along y minus the
            // second field's slope along z. Only six of the nine possible slopes are needed, which
            // is why PlainSlopes returns two per field.
            p.velocity[0] += gain * (first[2] - second[1]);
            p.velocity[1] += gain * (first[0] - second[2]);
            p.velocity[2] += gain * (first[1] - second[0]);
        }
        benchmark::DoNotOptimize(particles.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kNoisedParticles));
}
}

namespace
{
constexpr size_t kCollidingParticles = 1000;
constexpr float kCollisionStep = 0.02f;
constexpr float kCollidingSize = 0.1f;

// A block of particles whose step of 0.4 down, with a little sideways
// drift, ends within their radius of the floor's tiles (tops at y 0): every
// one collides.
void FillColliding(ParticleStorage& p)
{
    p.Resize(kCollidingParticles);
    for (size_t k = 0; k < kCollidingParticles; ++k)
    {
        // Lays the particles out in rows of 32, 0.125 apart: particle 33 is in column 1 of row 1.
        // Heights cycle through 0.01 to 0.04, all below the radius of 0.05.
        p.positionX[k] = 10.05f + 0.125f * float(k % 32), p.positionY[k] = 0.01f + 0.01f * float(k % 4), p.positionZ[k] = 10.05f + 0.125f * float(k / 32);
        // The remainder is cast to int before the subtraction, as an unsigned 0 - 2 would wrap to
        // a huge value. Sideways speeds run from -5 to 5 in x and from -7.5 to 7.5 in z.
        p.velocityX[k] = 2.5f * float(int(k % 5) - 2), p.velocityY[k] = -20.0f, p.velocityZ[k] = 2.5f * float(int(k % 7) - 3);
        p.sizeX[k] = kCollidingSize;
    }
}

void ModuleWorldCollisions(benchmark::State& state)
{
    BenchmarkColliderFloor floor;
    ParticleStorage* particles = ParticleStorage::Create();
    FillColliding(*particles);
    // Saved before the first update, so that later passes do not start from whatever the previous
    // one left in the arrays.
    const std::vector<float> positionY(particles->positionY.begin(), particles->positionY.end());
    const std::vector<float> velocityX(particles->velocityX.begin(), particles->velocityX.end());
    const std::vector<float> velocityY(particles->velocityY.begin(), particles->velocityY.end());
    const std::vector<float> velocityZ(particles->velocityZ.begin(), particles->velocityZ.end());
    CollisionModule collision;
    collision.SetEnabled(true);
    collision.type = kParticleCollisionWorld;
    ParticleSystemUpdateContext context;
    ParticleSystemMainSettings settings;
    // Simulating in world space lets the positions from FillColliding be used directly as
    // coordinates on the floor.
    settings.moveWithTransform = kParticleSimulationWorld;
    PlaybackState playback;
    const float steps[4] = { kCollisionStep, kCollisionStep, kCollisionStep, kCollisionStep };
    for (auto _ : state)
    {
        // Each pass answers the same falling particles.
        std::copy(positionY.begin(), positionY.end(), particles->positionY.begin());
        std::copy(velocityX.begin(), velocityX.end(), particles->velocityX.begin());
        std::copy(velocityY.begin(), velocityY.end(), particles->velocityY.begin());
        std::copy(velocityZ.begin(), velocityZ.end(), particles->velocityZ.begin());
        collision.Update(context, settings, playback, *particles, 0, steps);
    }
    ParticleStorage::Release(particles);
}

void DirectBatchCasts(benchmark::State& state)
{
    BenchmarkColliderFloor floor;
    ParticleStorage* particles = ParticleStorage::Create();
    FillColliding(*particles);
    const ParticleStorage& p = *particles;
    // One packet holds four casts, so 1,000 particles fill 250 packets. A count that is not a
    // multiple of four would index past the end below.
    std::vector<RayPacket> packets(kCollidingParticles / 4);
    for (size_t k = 0; k < kCollidingParticles; ++k)
    {
        // Particle 6, for example, goes to lane 2 of packet 1.
        RayPacket& packet = packets[k / 4];
        const size_t lane = k % 4;
        packet.laneIndex[lane] = int32_t(k);
        packet.endX[lane] = p.positionX[k], packet.endY[lane] = p.positionY[k], packet.endZ[lane] = p.positionZ[k];
        // The stored position is the end of the step, so the start is found by stepping back: a
        // particle at y 0.01 falling at 20 began at 0.01 + 0.4 = 0.41.
        packet.originX[lane] = p.positionX[k] - p.velocityX[k] * kCollisionStep;
        packet.originY[lane] = p.positionY[k] - p.velocityY[k] * kCollisionStep;
        packet.originZ[lane] = p.positionZ[k] - p.velocityZ[k] * kCollisionStep;
        packet.radius[lane] = kCollidingSize * 0.5f;
    }
    // The packets now hold everything the casts need; p refers to this storage and must not be
    // used after this point.
    ParticleStorage::Release(particles);
    dynamic_array<BatchCastResult> results(kMemPhysics);
    for (auto _ : state)
    {
        // Emptied before each batch, so the hit counter below describes the last batch alone and
        // not a running total.
        results.clear();
        // The count is given in casts, 1,000, and not in packets.
        GetIRaycast()->BatchSphereCast(packets.data(), int32_t(kCollidingParticles), results, -1, true, 256, kQueryTriggerUseGlobal, true);
    }
    // Shows beside the timing how many casts found the floor.
    state.counters["hits"] = double(results.size());
}
}

TARVO_BENCHMARK_PROGRAM(ParticleNoiseBenchmarks)
{
    StartPhysicsWorldBenchmark(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ParticleNoise/ModuleNoise/20000", ModuleNoise)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ParticleNoise/PlainNoise/20000", PlainNoise)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ParticleCollision/ModuleWorld/1000", ModuleWorldCollisions)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ParticleCollision/DirectCasts/1000", DirectBatchCasts)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    // Each pair names the module first and its reference second, spelled exactly as registered
    // above.
    PrintTimeRatio(reporter, "ParticleNoise/ModuleNoise/20000", "ParticleNoise/PlainNoise/20000");
    PrintTimeRatio(reporter, "ParticleCollision/ModuleWorld/1000", "ParticleCollision/DirectCasts/1000");
    benchmark::Shutdown();
    return 0;
}
