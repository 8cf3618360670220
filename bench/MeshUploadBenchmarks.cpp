// The mesh's device side on llvmpipe (headless OpenGL ES): the upload of a
// dynamic 1,000-vertex grid (positions, texture coordinates, colours) whose
// vertices changed, updated in place, beside glBufferSubData of the same
// bytes into the same buffer through the GL table; the vertex format's
// declaration hits beside std::map::find on the same keys. The vertex
// change is outside the timing on both sides. Prints time ratios.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/HeadlessGLESDevice.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Registration/RegistrationLists.h"

namespace
{
const uint32_t kGridVertices = 1000;
// Channel sets a draw may ask for, each a cached declaration.
const uint32_t kRequests[8] = { 0x01, 0x05, 0x09, 0x0D, 0x0B, 0x0F, 0x8F, 0x89 };

GfxDeviceGLES* s_Device = nullptr;
Mesh* s_Grid = nullptr;
std::vector<Vector3f> s_Positions[2];

void MakeGrid()
{
    s_Grid = static_cast<Mesh*>(Object::Produce(&TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    s_Grid->Reset();
    s_Grid->AwakeAfterLoad(kDefaultAwakeFromLoad);
    s_Grid->MarkDynamic();
    std::vector<Vector2f> uvs(kGridVertices);
    std::vector<ColorRGBA32> colors(kGridVertices, ColorRGBA32{ 255, 255, 255, 255 });
    for (int frame = 0; frame < 2; ++frame)
        for (uint32_t i = 0; i < kGridVertices; ++i)
            s_Positions[frame].push_back(Vector3f(float(i % 40) + float(frame), float(i / 40), 0.0f));
    for (uint32_t i = 0; i < kGridVertices; ++i)
        uvs[i] = Vector2f(float(i % 40) / 40.0f, float(i / 40) / 25.0f);
    s_Grid->SetVertices(s_Positions[0].data(), kGridVertices);
    s_Grid->SetUVs(0, &uvs[0].x, 2, kGridVertices);
    s_Grid->SetColors32(colors.data(), kGridVertices);
    s_Grid->UploadMeshData();
}

// Moves the grid without the timing: both sides pay the same pause.
void MoveGridUntimed(benchmark::State& state, uint64_t frame)
{
    state.PauseTiming();
    s_Grid->SetVertices(s_Positions[frame & 1].data(), kGridVertices);
    state.ResumeTiming();
}

void UploadMeshDataInPlace(benchmark::State& state)
{
    uint64_t frame = 0;
    for (auto _ : state)
    {
        MoveGridUntimed(state, ++frame);
        s_Grid->UploadMeshData();
    }
}

void BareBufferSubData(benchmark::State& state)
{
    const BufferGLES* buffer = static_cast<const BufferGLES*>(s_Grid->GetRenderingData().m_VertexStreams[0].buffer);
    const DataBufferGLES& data = *buffer->dataBuffer;
    GLFunctionTable& gl = s_Device->GetFunctionTable();
    uint64_t frame = 0;
    for (auto _ : state)
    {
        MoveGridUntimed(state, ++frame);
        const VertexData& vertices = s_Grid->GetVertexData();
        gl.BufferSubData(data.GetName(), GetDataBufferTargetIndex(data.GetUsage()), 0, buffer->desc.size, vertices.GetDataPtr() + vertices.GetStream(0).offset);
    }
}

void DeclarationHits(benchmark::State& state)
{
    MeshVertexFormat* format = s_Grid->GetRenderingData().m_VertexFormat;
    for (const uint32_t request : kRequests)
        format->GetVertexDeclaration(request);
    uint32_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(format->GetVertexDeclaration(kRequests[++i & 7]));
}

void MapFind(benchmark::State& state)
{
    std::map<uint64_t, void*> map;
    for (const uint32_t request : kRequests)
        map[request] = &map;
    uint32_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(map.find(kRequests[++i & 7])->second);
}
}

TARVO_BENCHMARK_PROGRAM(MeshUploadBenchmarks)
{
    InstallRegistrationLists();
    StartObjectModelBenchmark(argc, argv, nullptr);
    s_Device = headless_gles::CreateDevice();
    if (s_Device == nullptr)
    {
        printf("The headless OpenGL ES device could not be made; nothing measured.\n");
        return 0;
    }
    SetGfxDevice(s_Device);
    // Every requested channel is present or defaultable: the keys are the
    // requests themselves.
    GetGraphicsCaps().supportedVertexChannels = 0xFF;
    MakeGrid();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("UploadMeshDataInPlace", UploadMeshDataInPlace);
    benchmark::RegisterBenchmark("BareBufferSubData", BareBufferSubData);
    benchmark::RegisterBenchmark("DeclarationHits", DeclarationHits);
    benchmark::RegisterBenchmark("MapFind", MapFind);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time to the reference:\n");
    PrintTimeRatio(reporter, "UploadMeshDataInPlace", "BareBufferSubData");
    PrintTimeRatio(reporter, "DeclarationHits", "MapFind");
    benchmark::Shutdown();
    return 0;
}
