// Mesh files: reading a 10,000-vertex mesh (positions, normals, texture
// coordinates, colours, 20,000 triangles' indices) stored at compression
// level 1 beside reading the same mesh stored raw; unpacking 1,000,000
// 16-bit floats of a packed vector beside a memcpy of 1,000,000 floats.
// Ratios of time follow the runs.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "Runtime/Graphics/Mesh/MeshTransferTestSupport.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "bench/Support/BenchmarkProgram.h"

namespace
{
// Measures how much mesh compression costs on reading, and how fast packed floats unpack. A grid
// mesh is built and written to bytes once, then read back over and over into one mesh; the same
// code runs for the compressed and the raw form, so only the stored form differs. The unpacking
// run likewise packs its values once and times the unpacking alone, with a memcpy of the same
// output size as its reference.
const uint32_t kGridSide = 100;
const uint32_t kUnpackedValues = 1000000;

// Builds the grid in a temporary mesh and returns its serialized bytes, so nothing of the source
// mesh is needed once reading starts. Level 0 takes the ordinary write path; other levels go
// through WriteMeshAtCompression.
Bytes WriteGridMesh(uint8_t compression)
{
    const uint32_t count = kGridSide * kGridSide;
    std::vector<Vector3f> positions(count), normals(count);
    std::vector<float> uvs(count * 2);
    std::vector<ColorRGBA32> colors(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float x = float(i % kGridSide), y = float(i / kGridSide);
        // The height cycles through seven steps from 0 to 0.6, so the grid is not flat. The normal
        // below has unit length, as 0.36 + 0.64 = 1.
        positions[i] = Vector3f(x, y, 0.1f * float(i % 7));
        normals[i] = Vector3f(0.0f, 0.6f, 0.8f);
        uvs[2 * i] = x / kGridSide;
        uvs[2 * i + 1] = y / kGridSide;
        // Spreads the vertex number over two bytes: vertex 9999 (0x270F) gets 15 and 39.
        colors[i] = ColorRGBA32(uint8_t(i), uint8_t(i >> 8), 255, 255);
    }
    std::vector<uint16_t> indices;
    // Stops one short of the side in both directions, because each cell also uses the next column
    // and row. That makes 99 * 99 cells of 6 indices, 58806 in all, and the highest index, 9999,
    // fits 16 bits.
    for (uint32_t y = 0; y + 1 < kGridSide; ++y)
        for (uint32_t x = 0; x + 1 < kGridSide; ++x)
        {
            const uint16_t corner = uint16_t(y * kGridSide + x);
            // Two triangles per cell that share the diagonal: corner 0 gives 0, 1, 100 and 1, 101,
            // 100.
            for (uint16_t offset : { uint16_t(0), uint16_t(1), uint16_t(kGridSide), uint16_t(1), uint16_t(kGridSide + 1), uint16_t(kGridSide) })
                indices.push_back(uint16_t(corner + offset));
        }
    ScopedMesh mesh;
    mesh->SetVertices(positions.data(), count);
    mesh->SetNormals(normals.data(), count);
    mesh->SetUVs(0, uvs.data(), 2, count);
    mesh->SetColors32(colors.data(), count);
    mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles);
    return compression == 0 ? WriteMesh(*mesh) : WriteMeshAtCompression(*mesh, compression);
}

void ReadMeshBytes(benchmark::State& state, uint8_t compression)
{
    const Bytes bytes = WriteGridMesh(compression);
    // Reused by all passes, so after the first one each read replaces the contents of a mesh that
    // is already filled.
    ScopedMesh mesh;
    for (auto _ : state)
    {
        ReadWith<StreamedReader>(bytes, [&](StreamedReader& reader) { mesh->SerializeStreamedRead(reader); });
        benchmark::DoNotOptimize(mesh->GetVertexData().GetDataPtr());
    }
    // A read that fails early would look very fast. Checking for 10000 vertices after the loop
    // reports such a run as an error instead of a good time.
    if (mesh->GetVertexCount() != kGridSide * kGridSide)
        state.SkipWithError("the mesh was not read");
}

void UnpackFloats(benchmark::State& state)
{
    std::vector<float> values(kUnpackedValues);
    // Repeats every 1000 values within 0 to 0.999, so value 1234 is 0.234.
    for (uint32_t i = 0; i < kUnpackedValues; ++i)
        values[i] = float(i % 1000) * 0.001f;
    PackedBitVectorFloat packed;
    packed.Pack(values.data(), int32_t(kUnpackedValues), 0, 1, 16, false);
    std::vector<float> out(kUnpackedValues);
    for (auto _ : state)
    {
        packed.Unpack(out.data(), int32_t(kUnpackedValues), 0);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the 4,000,000 bytes of unpacked floats, not the smaller packed input, so the
    // throughput compares directly with MemcpyFloats.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUnpackedValues * sizeof(float)));
}

void MemcpyFloats(benchmark::State& state)
{
    std::vector<float> source(kUnpackedValues, 0.5f), out(kUnpackedValues);
    for (auto _ : state)
    {
        std::memcpy(out.data(), source.data(), kUnpackedValues * sizeof(float));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kUnpackedValues * sizeof(float)));
}
}

TARVO_BENCHMARK_PROGRAM(MeshCompressionBenchmarks)
{
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    benchmark::Initialize(&argc, argv);
    // The level is bound here because a registered function takes only the state. Both runs share
    // ReadMeshBytes, which keeps their loops identical.
    benchmark::RegisterBenchmark("ReadCompressedMesh", [](benchmark::State& s) { ReadMeshBytes(s, 1); });
    benchmark::RegisterBenchmark("ReadRawMesh", [](benchmark::State& s) { ReadMeshBytes(s, 0); });
    benchmark::RegisterBenchmark("UnpackFloats16", UnpackFloats);
    benchmark::RegisterBenchmark("MemcpyFloats", MemcpyFloats);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference:\n");
    PrintTimeRatio(reporter, "ReadCompressedMesh", "ReadRawMesh");
    PrintTimeRatio(reporter, "UnpackFloats16", "MemcpyFloats");
    benchmark::Shutdown();
    return 0;
}
