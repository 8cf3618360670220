// Dynamic geometry: 768 immediate-mode vertices into one chunk beside a
// memcpy of the same 768 x 88 bytes; a dynamic batch of 64 meshes of 100
// vertices (vertices transformed, indices rebased) beside a memcpy of the
// bytes it writes; the instance data of 500 nodes (object-to-world and
// world-to-object matrices) beside copying their 500 matrices. Prints the
// time ratios.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/ImmediateModeBatcher.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Graphics/Mesh/Batching/InstanceData.h"
#include "Runtime/Graphics/Mesh/Batching/MeshBatching.h"
#include "Runtime/Graphics/RenderNode.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// One chunk of plain memory, handed out again for every GetChunk.
class BenchChunkVBO : public TestDynamicVBO
{
public:
    // The index count and primitive type are ignored and no index memory is offered, so this
    // serves non-indexed drawing alone. Asking again for the same size leaves the vector as it is,
    // with no allocation and no clearing; a larger request may move the memory and invalidate the
    // pointer handed out before.
    bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t, GfxPrimitiveType, DynamicVBOChunkHandle* handle) override
    {
        memory.resize(size_t(stride) * maxVertices);
        handle->vertexPointer = memory.data();
        handle->indexPointer = nullptr;
        return true;
    }
    void ReleaseChunk(DynamicVBOChunkHandle&, uint32_t, uint32_t) override {}
    void DrawChunk(const DynamicVBOChunkHandle&, uint32_t, uint32_t, VertexDeclaration*, const DynamicVBOSubRange*, int32_t) override {}

    std::vector<uint8_t> memory;
};

class BenchImmediateDevice : public TestGfxDevice
{
public:
    // The buffer's ReleaseChunk and DrawChunk are empty, so the timing holds the device's own
    // vertex work and no drawing.
    DynamicVBO* CreateDynamicVBO() override { return NewWithLabel<BenchChunkVBO>(GetMemoryLabel()); }
    // Answers true for whatever is asked, because the benchmark never binds a program.
    bool HasProgramBound(int32_t) override { return true; }
};

void ImmediateVertices768(benchmark::State& state)
{
    // Made once outside the loop, so creating the device is not timed and the chunk memory is
    // reused from one iteration to the next.
    BenchImmediateDevice device;
    for (auto _ : state)
    {
        device.ImmediateBegin(kPrimitiveTriangles, 0xFFFFFFFFu);
        // 767 vertices here and one below make 768, which is 256 whole triangles. Changing the
        // count also means changing the memcpy reference and the registered names.
        for (int i = 0; i < 767; ++i)
            device.ImmediateVertex(float(i), 1.0f, 2.0f);
        // The 768th fills the chunk: it is drawn and the next one opened.
        device.ImmediateVertex(0.0f, 1.0f, 2.0f);
        device.ImmediateEnd();
        benchmark::ClobberMemory();
    }
}

void ImmediateMemcpy768(benchmark::State& state)
{
    // Filled with 1 and allocated before the loop, so the timed part is purely a copy of 67,584
    // bytes.
    std::vector<uint8_t> source(768 * 88, 1);
    std::vector<uint8_t> destination(768 * 88);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size());
        // Nothing reads the destination, so the compiler could drop the copy. Letting the pointer
        // escape and then clobbering memory forces the bytes to be written.
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
}

// 64 meshes of 100 vertices (position, normal, uv0; 32 bytes) and 300
// triangle indices each.
const uint32_t kBatchMeshes = 64;
// 64 meshes of 100 make 6,400 vertices, so the highest rebased index is 6,399 and fits the 16-bit
// indices.
const uint32_t kMeshVertices = 100;
const uint32_t kMeshIndices = 300;
// Bits 0, 1 and 3, the same numbers as the channels that BatchScene fills in; the two must be
// changed together.
const uint32_t kBatchMask = 0x0Bu;

// Input and output of one batch, used by the batching benchmark and its memcpy reference so that
// both write the same number of bytes. The source points into the vertices vector, so that vector
// must not be resized, and a copied scene would still read the first one's data.
struct BatchScene
{
    BatchScene() : vertices(kMeshVertices * 8, 0.5f), indices(kMeshIndices)
    {
        // Channels not assigned below stay zero in every field, including their dimension.
        std::memset(&source.layout, 0, sizeof(source.layout));
        source.layout.channels[0] = ChannelInfo{ 0, 0, kChannelFormatFloat32, 3 };
        source.layout.channels[1] = ChannelInfo{ 0, 12, kChannelFormatFloat32, 3 };
        // Offsets 0, 12 and 24 with 3, 3 and 2 floats end at byte 32, which matches the stride and
        // the 8 floats allocated per vertex.
        source.layout.channels[3] = ChannelInfo{ 0, 24, kChannelFormatFloat32, 2 };
        source.data = reinterpret_cast<const uint8_t*>(vertices.data());
        source.stride = 32;
        // The indices run 0 to 99 three times over, so each stays below the mesh's vertex count.
        for (uint32_t i = 0; i < kMeshIndices; ++i)
            indices[i] = uint16_t(i % kMeshVertices);
        // Sets outputStride, which the size of outVertices depends on, so it has to come first.
        BuildDynamicBatchLayout(source.layout, kBatchMask, &outputStride);
        outVertices.resize(size_t(outputStride) * kMeshVertices * kBatchMeshes);
        outIndices.resize(size_t(kMeshIndices) * kBatchMeshes);
        matrix.SetIdentity();
        matrix.m_Data[12] = 3.0f;
    }

    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    MeshVertexSource source;
    uint32_t outputStride = 0;
    std::vector<uint8_t> outVertices;
    std::vector<uint16_t> outIndices;
    Matrix4x4f matrix;
};

void DynamicBatch64Meshes(benchmark::State& state)
{
    BatchScene scene;
    for (auto _ : state)
    {
        // Both cursors go back to the start in each iteration, so the same output is overwritten
        // and nothing grows.
        uint8_t* vertices = scene.outVertices.data();
        uint16_t* indices = scene.outIndices.data();
        uint32_t baseVertex = 0;
        for (uint32_t mesh = 0; mesh < kBatchMeshes; ++mesh)
        {
            // The returned count moves the index cursor on. For the third mesh baseVertex is 200,
            // so its index 5 is written as 205.
            indices += CopyIndicesRebased(indices, scene.indices.data(), kMeshIndices, 0, baseVertex, false);
            // The result is a number of vertices, so it is multiplied by the output stride to move
            // the byte cursor to the next mesh.
            vertices += size_t(TransformMeshVertices(vertices, scene.matrix, scene.source, 0, kMeshVertices, kBatchMask)) * scene.outputStride;
            baseVertex += kMeshVertices;
        }
        benchmark::DoNotOptimize(scene.outVertices.data());
        benchmark::ClobberMemory();
    }
}

void DynamicBatchMemcpy(benchmark::State& state)
{
    BatchScene scene;
    // Sized from the scene's output buffers, so the reference follows along if the mesh counts or
    // the output layout change.
    const std::vector<uint8_t> vertexBytes(scene.outVertices.size(), 1);
    const std::vector<uint16_t> indexBytes(scene.outIndices.size(), 1);
    for (auto _ : state)
    {
        std::memcpy(scene.outVertices.data(), vertexBytes.data(), vertexBytes.size());
        // Two bytes per index: 19,200 indices are 38,400 bytes.
        std::memcpy(scene.outIndices.data(), indexBytes.data(), indexBytes.size() * 2);
        benchmark::DoNotOptimize(scene.outVertices.data());
        benchmark::ClobberMemory();
    }
}

// 500 nodes with distinct world matrices, and a layout reading both
// built-in matrix arrays.
struct InstanceScene
{
    InstanceScene() : nodes(500)
    {
        std::memset(static_cast<void*>(nodes.data()), 0, nodes.size() * sizeof(RenderNode));
        for (size_t i = 0; i < nodes.size(); ++i)
        {
            nodes[i].transform.worldMatrix.SetIdentity();
            // Each node gets its own scale and translation: node 100 has 2.0 in element 0 and 100
            // in element 12.
            nodes[i].transform.worldMatrix.m_Data[0] = 1.0f + float(i) * 0.01f;
            nodes[i].transform.worldMatrix.m_Data[12] = float(i);
            items.push_back(RenderNodeBatchItem{ uint32_t(i), 0 });
        }
        GpuProgramParameters params;
        const int32_t buffer = params.AddConstantBuffer("TarvoDrawCallInfo", 65536, 0, 1);
        params.AddMatrixParam("tarvo_ObjectToWorldArray", 0, 500, GpuProgramParameters::kFloat, 4, 4, buffer, 0);
        params.AddMatrixParam("tarvo_WorldToObjectArray", 0, 500, GpuProgramParameters::kFloat, 4, 4, buffer, 0);
        // The parameters go in slot 1; slot 0 and the slots after it are null.
        const GpuProgramParameters* programs[kShaderStageCount] = { nullptr, &params };
        layout.Build(programs);
        // Takes the finished layout, so it must follow Build.
        block.Prepare(layout, 500);
    }

    std::vector<RenderNode> nodes;
    std::vector<RenderNodeBatchItem> items;
    InstancingLayout layout;
    InstanceDataBlock block;
};

void FillInstanceData500(benchmark::State& state)
{
    InstanceScene scene;
    for (auto _ : state)
    {
        FillInstanceData(scene.layout, scene.block, 0, scene.items.data(), 500, scene.nodes.data());
        benchmark::ClobberMemory();
    }
}

void CopyMatrices500(benchmark::State& state)
{
    InstanceScene scene;
    std::vector<Matrix4x4f> out(500);
    for (auto _ : state)
    {
        // Each node is reached through its item's index, from the same item list that
        // FillInstanceData is given. One matrix of 16 floats is 64 bytes, so an iteration copies
        // 32,000 bytes.
        for (size_t i = 0; i < scene.items.size(); ++i)
            std::memcpy(out[i].m_Data, scene.nodes[scene.items[i].nodeIndex].transform.worldMatrix.m_Data, 64);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
}

TARVO_BENCHMARK_PROGRAM(DynamicGeometryBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The ratios below look results up by these names, so a renamed benchmark must be renamed
    // there too.
    benchmark::RegisterBenchmark("ImmediateVertices768", ImmediateVertices768);
    benchmark::RegisterBenchmark("ImmediateMemcpy768", ImmediateMemcpy768);
    benchmark::RegisterBenchmark("DynamicBatch64Meshes", DynamicBatch64Meshes);
    benchmark::RegisterBenchmark("DynamicBatchMemcpy", DynamicBatchMemcpy);
    benchmark::RegisterBenchmark("FillInstanceData500", FillInstanceData500);
    benchmark::RegisterBenchmark("CopyMatrices500", CopyMatrices500);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatios of time (lower is faster):\n");
    PrintTimeRatio(reporter, "ImmediateVertices768", "ImmediateMemcpy768");
    PrintTimeRatio(reporter, "DynamicBatch64Meshes", "DynamicBatchMemcpy");
    PrintTimeRatio(reporter, "FillInstanceData500", "CopyMatrices500");
    benchmark::Shutdown();
    return 0;
}
