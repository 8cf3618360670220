// The vector kernels: the position-normal-tangent transform over 64k
// vertices beside a memcpy of its output; four-bone skinning of positions and
// normals beside a scalar loop with the same arithmetic; the batching
// transformation of 5,000 sprite quads beside a plain loop writing the same
// output. Prints time ratios.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/Core/Math/Kernels/VectorKernels.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/Batching/TransformVertices.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// 65,536 vertices. The transform writes 40 bytes for each, 2,621,440 in all, and the output buffer
// is sized to that.
const size_t kVertexCount = 64 * 1024;
const int32_t kSpriteVertexCount = 5000 * 4;
const uint32_t kColour = 0xFF8040C0u;

// Fills all 16 elements at random, so the fourth row is not 0, 0, 0, 1. The plain loops here read
// only the first three rows.
Matrix4x4f BenchMatrix(std::mt19937& random)
{
    std::uniform_real_distribution<float> values(-2.0f, 2.0f);
    Matrix4x4f m;
    for (float& element : m.m_Data)
        element = values(random);
    return m;
}

std::vector<float> BenchFloats(std::mt19937& random, size_t count)
{
    std::uniform_real_distribution<float> values(-10.0f, 10.0f);
    std::vector<float> floats(count);
    for (float& value : floats)
        value = values(random);
    return floats;
}

// One input set shared by all six benchmarks, so a kernel and its reference read the same numbers.
// MakeData sizes every vector once, and the benchmarks index them without checks. All of them
// overwrite output, and none reads it back.
struct Data
{
    Matrix4x4f matrix;
    std::vector<float> vertices;    // position, normal, tangent: 10 floats
    std::vector<float> skinSource;  // position, normal: 6 floats
    // 32 bytes a vertex: four float weights, then four int32 bone indices.
    std::vector<uint8_t> influences;
    std::vector<Matrix4x4f> bones;
    std::vector<float> sprites;     // position, uv: 5 floats
    std::vector<uint8_t> output;
    std::vector<uint8_t> copySource;
};
Data s_Data;

// The fixed seed and the fixed order of draws give the same data in every run. Moving or adding a
// draw changes everything generated after it.
void MakeData()
{
    std::mt19937 random(17);
    Data& d = s_Data;
    d.matrix = BenchMatrix(random);
    d.vertices = BenchFloats(random, kVertexCount * 10);
    d.skinSource = BenchFloats(random, kVertexCount * 6);
    for (int i = 0; i < 32; ++i)
        d.bones.push_back(BenchMatrix(random));
    d.influences.resize(kVertexCount * 32);
    // Each weight is drawn on its own, so the four of a vertex need not add up to 1. The cost of
    // the arithmetic does not depend on that.
    std::uniform_real_distribution<float> weights(0.0f, 0.5f);
    for (size_t v = 0; v < kVertexCount; ++v)
    {
        for (int k = 0; k < 4; ++k)
        {
            const float weight = weights(random);
            // The offsets 0, 7, 14 and 21 stay below 32, so a vertex has four different bones.
            // Vertex 30 gets 30, 5, 12 and 19.
            const int32_t index = int32_t((v + size_t(k) * 7) % 32);
            std::memcpy(&d.influences[v * 32 + size_t(k) * 4], &weight, 4);
            std::memcpy(&d.influences[v * 32 + 16 + size_t(k) * 4], &index, 4);
        }
    }
    d.sprites = BenchFloats(random, size_t(kSpriteVertexCount) * 5);
    // Sized for the widest writer, the 40-byte transform. Skinning needs 24 bytes a vertex, and
    // the sprites need 20,000 times 24, or 480,000 bytes.
    d.output.resize(kVertexCount * 40);
    d.copySource.resize(kVertexCount * 40, 0x5A);
}

void TransformPositionNormalTangent(benchmark::State& run)
{
    const VertexTransformKernel kernel = GetVertexTransformKernelTable()[kTransformPositionsNormalsTangents][0];
    const float* source = s_Data.vertices.data();
    for (auto _ : run)
    {
        // The second argument is the end of the input, ten floats a vertex. A vertex holds its
        // position at 0, its normal at 3 and its tangent at 6, so source + 6 is the first tangent.
        // 40 is the output stride in bytes.
        kernel(source, source + kVertexCount * 10, nullptr, s_Data.matrix, s_Data.output.data(), 40, source + 6);
        // This and the clobber below make the compiler treat the output as read, so it cannot drop
        // the writes as dead.
        benchmark::DoNotOptimize(s_Data.output.data());
        benchmark::ClobberMemory();
    }
}

void CopyTransformOutput(benchmark::State& run)
{
    for (auto _ : run)
    {
        std::memcpy(s_Data.output.data(), s_Data.copySource.data(), kVertexCount * 40);
        benchmark::DoNotOptimize(s_Data.output.data());
        benchmark::ClobberMemory();
    }
}

void SkinVertices4BonesPositionNormal(benchmark::State& run)
{
    const float* source = s_Data.skinSource.data();
    for (auto _ : run)
    {
        SkinVertices4Bones(kSkinPositionNormal, s_Data.bones.data(), source, source + kVertexCount * 6, s_Data.influences.data(), s_Data.output.data());
        benchmark::DoNotOptimize(s_Data.output.data());
        benchmark::ClobberMemory();
    }
}

// The kernel's arithmetic one lane at a time.
void ScalarSkinLoop(benchmark::State& run)
{
    for (auto _ : run)
    {
        // The pointers start again on each pass, so every iteration skins the same vertices.
        const float* vertex = s_Data.skinSource.data();
        const uint8_t* influence = s_Data.influences.data();
        float* out = reinterpret_cast<float*>(s_Data.output.data());
        for (size_t v = 0; v < kVertexCount; ++v, vertex += 6, influence += 32, out += 6)
        {
            float w[4];
            int32_t index[4];
            // The influences are raw bytes. Copying them into typed arrays avoids reading floats
            // and integers through a byte pointer.
            std::memcpy(w, influence, 16);
            std::memcpy(index, influence + 16, 16);
            float m[16];
            // The first bone starts the blended matrix with a plain product; the other three are
            // added to it by fused multiply-adds, which round once per step.
            const float* b0 = s_Data.bones[size_t(index[0])].m_Data;
            for (int e = 0; e < 16; ++e)
                m[e] = b0[e] * w[0];
            for (int k = 1; k < 4; ++k)
            {
                const float* b = s_Data.bones[size_t(index[k])].m_Data;
                for (int e = 0; e < 16; ++e)
                    m[e] = std::fma(b[e], w[k], m[e]);
            }
            for (int r = 0; r < 3; ++r)
            {
                // Matrices are stored by columns, so row r has its elements at r, 4 + r, 8 + r and
                // 12 + r. For r = 0 this is m[0]x + m[4]y + m[8]z + m[12].
                out[r] = std::fma(m[8 + r], vertex[2], std::fma(m[4 + r], vertex[1], m[r] * vertex[0])) + m[12 + r];
                // A normal is a direction, so the translation is left out. The result is not
                // brought back to unit length.
                out[3 + r] = std::fma(m[8 + r], vertex[5], std::fma(m[4 + r], vertex[4], m[r] * vertex[3]));
            }
        }
        benchmark::DoNotOptimize(s_Data.output.data());
        benchmark::ClobberMemory();
    }
}

void TransformSpriteQuads(benchmark::State& run)
{
    // The colour takes the upper 32 bits and the options the lower ones. It is widened first,
    // because shifting a 32-bit value by 32 is undefined.
    const uint64_t flags = kTransformAppendColor | kTransformMirroredSign | (uint64_t(kColour) << 32);
    for (auto _ : run)
    {
        // 20 bytes is one source vertex of five floats. The packed argument holds 8, the size of a
        // uv pair, in its upper half and 20 in its lower half.
        TransformVertices(s_Data.output.data(), s_Data.matrix, kSpriteVertexCount, s_Data.sprites.data(), -1, -1, 20, nullptr, (uint64_t(8) << 32) | 20, flags);
        benchmark::DoNotOptimize(s_Data.output.data());
        benchmark::ClobberMemory();
    }
}

// Position through the matrix, the colour and the uv, written plainly.
void PlainSpriteLoop(benchmark::State& run)
{
    const float* m = s_Data.matrix.m_Data;
    for (auto _ : run)
    {
        const float* vertex = s_Data.sprites.data();
        uint8_t* out = s_Data.output.data();
        // Each output vertex takes 24 bytes: 12 of position, 4 of colour and 8 of uv.
        for (int32_t v = 0; v < kSpriteVertexCount; ++v, vertex += 5, out += 24)
        {
            float position[3];
            for (int r = 0; r < 3; ++r)
                position[r] = m[r] * vertex[0] + m[4 + r] * vertex[1] + m[8 + r] * vertex[2] + m[12 + r];
            std::memcpy(out, position, 12);
            std::memcpy(out + 12, &kColour, 4);
            std::memcpy(out + 16, vertex + 3, 8);
        }
        benchmark::DoNotOptimize(s_Data.output.data());
        benchmark::ClobberMemory();
    }
}
}

TARVO_BENCHMARK_PROGRAM(VectorKernelBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    // Must come before the run, since the benchmarks take pointers into these vectors.
    MakeData();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("TransformPositionNormalTangent", TransformPositionNormalTangent);
    benchmark::RegisterBenchmark("CopyTransformOutput", CopyTransformOutput);
    benchmark::RegisterBenchmark("SkinVertices4BonesPositionNormal", SkinVertices4BonesPositionNormal);
    benchmark::RegisterBenchmark("ScalarSkinLoop", ScalarSkinLoop);
    benchmark::RegisterBenchmark("TransformSpriteQuads", TransformSpriteQuads);
    benchmark::RegisterBenchmark("PlainSpriteLoop", PlainSpriteLoop);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    // The names must match the registered ones, as the reporter's results are looked up by them.
    PrintTimeRatio(reporter, "TransformPositionNormalTangent", "CopyTransformOutput");
    PrintTimeRatio(reporter, "SkinVertices4BonesPositionNormal", "ScalarSkinLoop");
    PrintTimeRatio(reporter, "TransformSpriteQuads", "PlainSpriteLoop");
    benchmark::Shutdown();
    return 0;
}
