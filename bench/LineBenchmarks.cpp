// Lines: the strips of 1,000 lines of 64 points with 4 corner vertices,
// beside writing one plain quad per segment of the same lines (a naive
// ribbon); and a trail's AddPoint at 1,000 live points (a frame adds 100,
// the ten-frame-old expire), beside appending to a ring that doubles when
// full. Ratios of time follow.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Rendering/Lines/LineGeometry.h"
#include "Runtime/Rendering/Lines/LineParameters.h"
#include "Runtime/Rendering/Lines/TrailRenderer.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
constexpr int32_t kLineCount = 1000;
constexpr int32_t kLinePoints = 64;
constexpr int32_t kCornerVertices = 4;
constexpr int32_t kPointsPerFrame = 100;
constexpr double kFrameSeconds = 0.1;
// Ten frames of points live: 1,000.
constexpr float kTrailLifetime = 0.95f;

// Wavy lines in the XY plane, each a little apart.
const std::vector<Vector3f>& BenchLinePoints()
{
    static std::vector<Vector3f> s_Points;
    if (!s_Points.empty())
        return s_Points;
    for (int32_t line = 0; line < kLineCount; ++line)
        for (int32_t i = 0; i < kLinePoints; ++i)
            s_Points.push_back(Vector3f(float(i) * 0.1f, float(line) * 0.01f + 0.05f * std::sin(float(i) * 0.7f), 0.0f));
    return s_Points;
}

void GenerateStrips(benchmark::State& state)
{
    const std::vector<Vector3f>& points = BenchLinePoints();
    LineParameters parameters(kMemDefault);
    parameters.alignment = kLineAlignmentTransform;
    parameters.numCornerVertices = kCornerVertices;
    const uint32_t perLine = CalculateLineVertexCount(kLinePoints, false, kCornerVertices, 0);
    std::vector<LineVertex> vertices(size_t(perLine) * kLineCount);
    for (auto _ : state)
    {
        LineVertex* cursor = vertices.data();
        for (int32_t line = 0; line < kLineCount; ++line)
            GenerateLineStrip(cursor, parameters, Matrix4x4f::identity, Matrix4x4f::identity, &points[size_t(line) * kLinePoints], kLinePoints, false);
        benchmark::DoNotOptimize(vertices.data());
    }
}

// One quad per segment: the segment's ends offset by half a width along its
// perpendicular, white, u along the segment.
void NaiveRibbon(benchmark::State& state)
{
    const std::vector<Vector3f>& points = BenchLinePoints();
    std::vector<LineVertex> vertices(size_t(kLinePoints - 1) * 4 * kLineCount);
    const ColorRGBA32 white(255, 255, 255, 255);
    for (auto _ : state)
    {
        LineVertex* out = vertices.data();
        for (int32_t line = 0; line < kLineCount; ++line)
        {
            const Vector3f* p = &points[size_t(line) * kLinePoints];
            for (int32_t i = 0; i + 1 < kLinePoints; ++i)
            {
                const Vector3f d = p[i + 1] - p[i];
                const float inverse = 0.5f / std::sqrt(d.x * d.x + d.y * d.y);
                const Vector3f n(-d.y * inverse, d.x * inverse, 0.0f);
                const float u0 = float(i) / float(kLinePoints - 1);
                const float u1 = float(i + 1) / float(kLinePoints - 1);
                *out++ = LineVertex{ p[i] - n, white, u0, 1.0f };
                *out++ = LineVertex{ p[i] + n, white, u0, 0.0f };
                *out++ = LineVertex{ p[i + 1] - n, white, u1, 1.0f };
                *out++ = LineVertex{ p[i + 1] + n, white, u1, 0.0f };
            }
        }
        benchmark::DoNotOptimize(vertices.data());
    }
}

// Consecutive points a unit apart (the minimum distance never refuses one)
// that stay exact however long the run.
Vector3f BenchTrailPosition(uint32_t n)
{
    return Vector3f(float(n & 1023u), 0.0f, 0.0f);
}

// One frame on the manual clock.
void NextBenchFrame(ManualClock& clock, TimeManager& time)
{
    clock.Advance(kFrameSeconds);
    time.Update();
}

void TrailAddPoint(benchmark::State& state)
{
    ManualClock clock;
    ScopedTimeManager time;
    time->ResetTime(true);
    TrailRenderer* trail = ProduceResetObject<TrailRenderer>();
    trail->SetTime(kTrailLifetime);
    trail->SetMinVertexDistance(0.0f);
    uint32_t n = 0;
    // Warm up to the steady state of 1,000 live points.
    for (int32_t frame = 0; frame < 20; ++frame)
    {
        NextBenchFrame(clock, *time);
        for (int32_t i = 0; i < kPointsPerFrame; ++i)
            trail->AddPoint(BenchTrailPosition(n++));
        trail->RemoveExpired(true);
    }
    for (auto _ : state)
    {
        NextBenchFrame(clock, *time);
        for (int32_t i = 0; i < kPointsPerFrame; ++i)
            trail->AddPoint(BenchTrailPosition(n++));
        trail->RemoveExpired(true);
        benchmark::DoNotOptimize(trail);
    }
    state.counters["live"] = float(trail->GetLiveCount());
    DestroySingleObject(trail);
}

// The same frames appending (position, time) to a ring that doubles when
// full, dropping the points older than the lifetime.
void DoublingRingAppend(benchmark::State& state)
{
    ManualClock clock;
    ScopedTimeManager time;
    time->ResetTime(true);
    std::vector<TrailRenderer::TrailPoint> ring(1);
    size_t oldest = 0, count = 0;
    uint32_t n = 0;
    auto frame = [&] {
        NextBenchFrame(clock, *time);
        const float now = float(time->GetCurTime());
        for (int32_t i = 0; i < kPointsPerFrame; ++i)
        {
            if (count == ring.size())
            {
                std::vector<TrailRenderer::TrailPoint> larger(ring.size() * 2);
                for (size_t k = 0; k < count; ++k)
                    larger[k] = ring[(oldest + k) % ring.size()];
                ring.swap(larger);
                oldest = 0;
            }
            ring[(oldest + count) % ring.size()] = TrailRenderer::TrailPoint{ BenchTrailPosition(n++), now };
            ++count;
        }
        while (count > 0 && now > ring[oldest].time + kTrailLifetime)
        {
            oldest = (oldest + 1) % ring.size();
            --count;
        }
    };
    for (int32_t warm = 0; warm < 20; ++warm)
        frame();
    for (auto _ : state)
    {
        frame();
        benchmark::DoNotOptimize(ring.data());
    }
    state.counters["live"] = float(count);
}
}

TARVO_BENCHMARK_PROGRAM(LineBenchmarks)
{
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("LineStrips/GenerateLineStrip/1000x64", GenerateStrips)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LineStrips/NaiveRibbon/1000x64", NaiveRibbon)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TrailPoints/AddPoint/1000", TrailAddPoint)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TrailPoints/DoublingRing/1000", DoublingRingAppend)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "LineStrips/GenerateLineStrip/1000x64", "LineStrips/NaiveRibbon/1000x64");
    PrintTimeRatio(reporter, "TrailPoints/AddPoint/1000", "TrailPoints/DoublingRing/1000");
    benchmark::Shutdown();
    return 0;
}
