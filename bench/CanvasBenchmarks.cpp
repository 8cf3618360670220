// Canvas batching: rebuilding an Overlay canvas of 3,000 quads of one atlas
// (every tenth overlapping its neighbour), from the request to the wait for
// the batches and the buffer fill, beside a plain single-thread loop that
// transforms the same 12,000 vertices into the 24-byte layout and writes
// the 18,000 rebased indices, with no depth pass or batching. Ratios of
// time follow.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/UI/Batching/CanvasBatchBuild.h"
#include "Runtime/UI/Batching/CanvasBatchTestSupport.h"

namespace
{
// Measures a full canvas rebuild against a hand-written vertex and index fill, both fed by the
// same scene. The scene makes one quad mesh and a render record for each quad, with its matrix,
// rectangle and bounds. The rebuild benchmark hands these records to the batcher and waits for it
// in each iteration, reusing one batch data object. The plain benchmark takes only the matrices
// from the records and writes to its own arrays. The entry point installs the registration lists
// before it starts the object model, which the meshes need.
constexpr int32_t kCanvasQuads = 3000;
constexpr uint32_t kQuadVertices = 4;
constexpr uint32_t kQuadIndices = 6;
constexpr float kQuadSide = 10.0f;

// Owns the mesh, the records and the batch data. The records hold raw pointers into the mesh's
// shared data, so the mesh must outlive their use.
struct CanvasScene
{
    CanvasScene()
    {
        mesh = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        const Vector3f positions[kQuadVertices] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0) };
        mesh->SetVertices(positions, kQuadVertices);
        mesh->SetSubMeshCount(1);
        const uint16_t indices[kQuadIndices] = { 0, 1, 2, 2, 3, 0 };
        mesh->SetIndices(indices, kQuadIndices, 0, kPrimitiveTriangles);
        for (int32_t i = 0; i < kCanvasQuads; ++i)
        {
            // A 100-wide grid of 10-pixel quads 12 apart; every tenth is
            // pulled half over its left neighbour.
            float x = float(i % 100) * 12.0f;
            const float y = float(i / 100) * 12.0f;
            // Quad 9 would start at 108 but moves to 101, while quad 8 covers 96 to 106, so the
            // two overlap by 5 of their 10 units.
            if (i % 10 == 9)
                x -= 7.0f;
            records.push_back(Record(x, y));
        }
    }
    ~CanvasScene()
    {
        // Batch work still running could use the data and the mesh, so the wait comes before
        // anything is released.
        UI::WaitForCanvasBatches(data);
        // Goes through the whole array, not just the drawCallsUsed entries, and skips those
        // without a sheet.
        for (UI::CanvasDrawCall& call : data.drawCalls)
            if (call.sheet != nullptr)
                call.sheet->Release(call.sheet->GetMemoryLabel());
        for (SharedGfxBuffer* buffer : { data.vertexBuffer, data.indexBuffer })
            if (buffer != nullptr)
                buffer->Release();
        DestroySingleObject(mesh);
    }

    UI::CanvasRenderData Record(float x, float y) const
    {
        UI::CanvasRenderData record;
        record.drawCount = 1;
        // The same ID, the mesh's own, goes into each record, so the material gives no reason to
        // split a batch.
        record.materials[0] = mesh->GetInstanceID();
        record.subMeshes[0] = mesh->GetSharedMeshData().m_SubMeshes[0];
        record.meshData = const_cast<SharedMeshData*>(&mesh->GetSharedMeshData());
        record.localToCanvas.SetTranslate(Vector3f(x, y, 0));
        // The mesh is a unit square, so the diagonal scales it to 10 units: for quad 9 the corner
        // (1, 1, 0) lands on (111, 10, 0).
        record.localToCanvas.Get(0, 0) = kQuadSide;
        record.localToCanvas.Get(1, 1) = kQuadSide;
        // With the far edges negated, two rectangles overlap exactly when each lane of one's lo is
        // below the same lane of the other's hi. Quad 9's lo (101, 0, -111, -10) against quad 8's
        // hi (106, 10, -96, 0) passes in all four lanes.
        const float lo[4] = { x, y, -(x + kQuadSide), -(y + kQuadSide) };
        const float hi[4] = { x + kQuadSide, y + kQuadSide, -x, -y };
        std::copy(lo, lo + 4, record.rectLo);
        std::copy(hi, hi + 4, record.rectHi);
        record.canvasBounds = MinMaxAABB(Vector3f(x, y, 0), Vector3f(x + kQuadSide, y + kQuadSide, 0));
        return record;
    }

    // Declared first, so it is built before the other members and destroyed after them; the
    // destructor body releases the buffers while it still exists.
    ScopedCanvasMappingDevice device;
    Mesh* mesh = nullptr;
    std::vector<UI::CanvasRenderData> records;
    UI::CanvasBatchData data;
};

void CanvasRebuild3000(benchmark::State& state)
{
    CanvasScene scene;
    for (auto _ : state)
    {
        UI::RequestCanvasBatchRebuild(scene.data, kCanvasQuads, scene.records.data(), kCanvasQuads * kQuadVertices, kCanvasQuads * kQuadIndices,
            UI::CanvasBatchOptions(), 1.0f);
        // Without the wait the time would leave out unfinished work, and the next request would
        // reuse data still being built.
        UI::WaitForCanvasBatches(scene.data);
        benchmark::DoNotOptimize(scene.data.drawCallsUsed);
    }
    // The count from the last rebuild, shown as a plain number and not as a rate.
    state.counters["drawCalls"] = double(scene.data.drawCallsUsed);
}

void CanvasPlainFill3000(benchmark::State& state)
{
    CanvasScene scene;
    const Vector3f positions[kQuadVertices] = { Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0) };
    const float uvs[kQuadVertices][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    const uint16_t quadIndices[kQuadIndices] = { 0, 1, 2, 2, 3, 0 };
    const ColorRGBA32 white(255, 255, 255, 255);
    std::vector<uint8_t> vertices(size_t(kCanvasQuads) * kQuadVertices * 24);
    std::vector<uint16_t> indices(size_t(kCanvasQuads) * kQuadIndices);
    for (auto _ : state)
    {
        uint8_t* out = vertices.data();
        uint16_t* outIndices = indices.data();
        for (int32_t q = 0; q < kCanvasQuads; ++q)
        {
            const Matrix4x4f& matrix = scene.records[size_t(q)].localToCanvas;
            for (uint32_t v = 0; v < kQuadVertices; ++v)
            {
                const Vector3f p = matrix.MultiplyPoint3(positions[v]);
                // Position fills bytes 0 to 11, colour 12 to 15 and texture coordinates 16 to 23,
                // which makes the 24-byte step.
                std::memcpy(out, &p, 12);
                std::memcpy(out + 12, &white, 4);
                std::memcpy(out + 16, uvs[v], 8);
                out += 24;
            }
            for (uint32_t i = 0; i < kQuadIndices; ++i)
                *outIndices++ = uint16_t(quadIndices[i] + q * kQuadVertices);
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
}
}

TARVO_BENCHMARK_PROGRAM(CanvasBenchmarks)
{
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    benchmark::Initialize(&argc, argv);
    // The wait may cover work done on other threads, so wall time is measured. This also adds
    // "/real_time" to the names used for the ratio below.
    benchmark::RegisterBenchmark("CanvasRebuild3000", CanvasRebuild3000)->UseRealTime();
    benchmark::RegisterBenchmark("CanvasPlainFill3000", CanvasPlainFill3000)->UseRealTime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference:\n");
    PrintTimeRatio(reporter, "CanvasRebuild3000/real_time", "CanvasPlainFill3000/real_time");
    benchmark::Shutdown();
    return 0;
}
