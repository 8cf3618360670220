// Mesh building: a tile-chunk rebuild (1,000 vertices with positions,
// texture coordinates and 32-bit colours, 1,500 indices) beside a memcpy of
// the same bytes; VertexData::Resize of a 10,000-vertex layout and
// ConvertVertexChannels (bytes to floats, floats to halves) beside a memcpy
// of the bytes they write. Ratios of time follow the runs.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Times three kinds of mesh work, each against a plain memcpy. The inputs are built before the
// timed loops, so a pass pays for the rebuild, resize or conversion and not for making test data.
// The references copy as many bytes as the measured side writes, or nearly so, which makes each
// ratio read as the cost over moving the bytes. The program entry registers the runs by name, and
// the ratio printing at the end looks the results up by those same names.
const uint32_t kChunkVertices = 1000;
const uint32_t kChunkIndices = 1500;
const uint32_t kConvertVertices = 100000;

// Source arrays for one tile chunk, shared in form by the rebuild and its memcpy reference so that
// both move the same data. The constructor sizes all four arrays up front and then fills them by
// index.
struct MeshChunk
{
    std::vector<Vector3f> positions;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> indices;

    MeshChunk() : positions(kChunkVertices), uvs(kChunkVertices), colors(kChunkVertices), indices(kChunkIndices)
    {
        for (uint32_t i = 0; i < kChunkVertices; ++i)
        {
            // Lays the vertices out in rows of 32: vertex 33 lands at (1, 1) with texture
            // coordinates (1/32, 1/32). The last row, 31, holds just 8 vertices, since 31 * 32 =
            // 992.
            positions[i] = Vector3f(float(i % 32), float(i / 32), 0.0f);
            uvs[i] = Vector2f(float(i % 32) / 32.0f, float(i / 32) / 32.0f);
            colors[i] = ColorRGBA32{ uint8_t(i), 255, 255, 255 };
        }
        for (uint32_t i = 0; i < kChunkIndices; ++i)
            indices[i] = uint16_t((i * 7) % kChunkVertices);
    }
    // The 2 is the size of a uint16_t index. With vertex elements of 12, 8 and 4 bytes this gives
    // 1000 * 24 + 1500 * 2 = 27000 bytes.
    size_t Bytes() const { return kChunkVertices * (sizeof(Vector3f) + sizeof(Vector2f) + sizeof(ColorRGBA32)) + kChunkIndices * 2; }
};

void ChunkRebuild(benchmark::State& state)
{
    const MeshChunk chunk;
    // One mesh serves the whole run, so object creation and destruction stay outside the timing
    // and each pass measures a rebuild of an existing mesh.
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    for (auto _ : state)
    {
        // Clearing is part of the measured rebuild: each pass sets all the channels and indices
        // again instead of overwriting the previous contents.
        mesh->Clear(true);
        mesh->SetVertices(chunk.positions.data(), kChunkVertices);
        // The coordinates go in as a flat float array with 2 components per vertex, which relies
        // on Vector2f holding x and y next to each other.
        mesh->SetUVs(0, &chunk.uvs[0].x, 2, kChunkVertices);
        mesh->SetColors32(chunk.colors.data(), kChunkVertices);
        mesh->SetIndices(chunk.indices.data(), kChunkIndices, 0, kPrimitiveTriangles);
        benchmark::DoNotOptimize(mesh->GetVertexData().GetDataPtr());
    }
    DestroySingleObject(mesh);
}

void ChunkMemcpy(benchmark::State& state)
{
    const MeshChunk chunk;
    std::vector<uint8_t> dest(chunk.Bytes());
    for (auto _ : state)
    {
        // The arrays are packed one after another, so out must advance by exactly the size just
        // copied; Bytes() sizes dest for the sum, and the index copy ends at its last byte.
        uint8_t* out = dest.data();
        std::memcpy(out, chunk.positions.data(), kChunkVertices * sizeof(Vector3f));
        out += kChunkVertices * sizeof(Vector3f);
        std::memcpy(out, chunk.uvs.data(), kChunkVertices * sizeof(Vector2f));
        out += kChunkVertices * sizeof(Vector2f);
        std::memcpy(out, chunk.colors.data(), kChunkVertices * sizeof(ColorRGBA32));
        out += kChunkVertices * sizeof(ColorRGBA32);
        std::memcpy(out, chunk.indices.data(), kChunkIndices * 2);
        benchmark::DoNotOptimize(dest.data());
    }
}

// Grows and shrinks a two-stream layout, so every call converts into a new buffer.
void Resize(benchmark::State& state)
{
    // One channel mask per stream. Of the requested 0x8F, the first stream takes 0x83 and the
    // second 0x0C, so the vertices are split over two streams.
    const uint32_t streams[kVertexStreamCount] = { 0x83, 0x7C, 0, 0 };
    VertexData data;
    uint32_t count = 10000;
    for (auto _ : state)
    {
        // The first pass asks for 10001 vertices, the next for 10000, and so on. A constant count
        // would ask for the size the data already has.
        count = count == 10000 ? 10001 : 10000;
        data.Resize(count, 0x8F, 0, streams, kDefaultChannelFormats);
        benchmark::DoNotOptimize(data.GetDataPtr());
    }
    // Read after the loop, so the size of the last layout stands for all passes; the two counts
    // differ by a single vertex.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.GetDataSize()));
}

void ResizeMemcpy(benchmark::State& state)
{
    VertexData data;
    data.Resize(10000, 0x8F, 0, kDefaultStreamMasks, kDefaultChannelFormats);
    std::vector<uint8_t> dest(data.GetDataSize());
    for (auto _ : state)
    {
        std::memcpy(dest.data(), data.GetDataPtr(), dest.size());
        benchmark::DoNotOptimize(dest.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dest.size()));
}

void Convert(benchmark::State& state, ChannelFormat from, ChannelFormat to)
{
    // Only the colour slot gets a format; the other slots stay zeroed, and the mask 0x04 passed to
    // both Resize calls and to the copy leaves them out.
    ChannelFormat fromFormats[kVertexChannelCount] = {};
    ChannelFormat toFormats[kVertexChannelCount] = {};
    fromFormats[kVertexChannelColor] = from;
    toFormats[kVertexChannelColor] = to;
    VertexData source;
    VertexData dest;
    source.Resize(kConvertVertices, 0x04, 0, kDefaultStreamMasks, fromFormats);
    dest.Resize(kConvertVertices, 0x04, 0, kDefaultStreamMasks, toFormats);
    for (auto _ : state)
    {
        CopyVertexDataChannels(kConvertVertices, 0x04, source, dest);
        benchmark::DoNotOptimize(dest.GetDataPtr());
    }
    // Counts the bytes written, not those read, to match the memcpy reference, which is sized by
    // the destination format.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dest.GetDataSize()));
}

void ConvertMemcpy(benchmark::State& state, size_t bytesPerVertex)
{
    std::vector<uint8_t> source(kConvertVertices * bytesPerVertex), dest(kConvertVertices * bytesPerVertex);
    for (auto _ : state)
    {
        std::memcpy(dest.data(), source.data(), dest.size());
        benchmark::DoNotOptimize(dest.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(dest.size()));
}
}

TARVO_BENCHMARK_PROGRAM(MeshBenchmarks)
{
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ChunkRebuild", ChunkRebuild);
    benchmark::RegisterBenchmark("ChunkMemcpy", ChunkMemcpy);
    benchmark::RegisterBenchmark("Resize", Resize);
    benchmark::RegisterBenchmark("ResizeMemcpy", ResizeMemcpy);
    benchmark::RegisterBenchmark("ConvertUNorm8ToFloat32", [](benchmark::State& s) { Convert(s, { kChannelFormatUNorm8, 4 }, { kChannelFormatFloat32, 4 }); });
    // Four 32-bit floats are 16 bytes per vertex, so this copies 1,600,000 bytes a pass; the
    // half-float reference below uses 4 * 2 = 8. Changing a destination format above means
    // changing this number too.
    benchmark::RegisterBenchmark("MemcpyFloat32x4", [](benchmark::State& s) { ConvertMemcpy(s, 16); });
    benchmark::RegisterBenchmark("ConvertFloat32ToFloat16", [](benchmark::State& s) { Convert(s, { kChannelFormatFloat32, 4 }, { kChannelFormatFloat16, 4 }); });
    benchmark::RegisterBenchmark("MemcpyFloat16x4", [](benchmark::State& s) { ConvertMemcpy(s, 8); });
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference:\n");
    // The first name is the measured run and the second its reference. Both have to match the
    // registered strings exactly.
    PrintTimeRatio(reporter, "ChunkRebuild", "ChunkMemcpy");
    PrintTimeRatio(reporter, "Resize", "ResizeMemcpy");
    PrintTimeRatio(reporter, "ConvertUNorm8ToFloat32", "MemcpyFloat32x4");
    PrintTimeRatio(reporter, "ConvertFloat32ToFloat16", "MemcpyFloat16x4");
    benchmark::Shutdown();
    return 0;
}
