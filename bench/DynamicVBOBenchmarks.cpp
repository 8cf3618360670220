// A frame of 200 dynamic-vertex-buffer chunks (get, write, release, draw,
// then the frame end) on the OpenGL ES device over a no-op function table,
// beside the same writes and draws done directly on 200 kept buffers. The
// device is made on a headless context first; buffer writes go through its
// staging copies. Prints the time ratio.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/GLNoOpTable.h"
#include "bench/Support/HeadlessGLESDevice.h"

namespace
{
const int kChunksPerFrame = 200;
// Two channels of three floats each, at offsets 0 and 12 in MakeScene.
const uint32_t kStride = 24;
const uint32_t kVertices = 4;
const uint32_t kIndices = 6;
// Two triangles that share the edge between vertices 0 and 2, 12 bytes in all.
const uint16_t kDynamicVBOQuadIndices[kIndices] = { 0, 1, 2, 0, 2, 3 };

struct Scene
{
    GfxDeviceGLES* device = nullptr;
    VertexDeclaration* declaration = nullptr;
    std::vector<GfxBuffer*> vertexBuffers;
    std::vector<GfxBuffer*> indexBuffers;
    // The division turns bytes into floats: 4 vertices of 24 bytes are 96 bytes, or 24 floats.
    float vertices[kVertices * kStride / 4] = {};
};
Scene s_Scene;

// Fills the shared scene once, before any benchmark runs. It returns false if the device can't be
// made, and the scene must not be used then.
bool MakeScene()
{
    Scene& scene = s_Scene;
    scene.device = headless_gles::CreateDevice();
    if (scene.device == nullptr)
        return false;
    VertexChannelLayout layout;
    std::memset(&layout, 0, sizeof(layout));
    layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 3 };
    layout.channels[1] = VertexChannelPlacement{ 0, 12, 0, 3 };
    scene.declaration = scene.device->GetVertexDeclaration(layout);
    for (int i = 0; i < kChunksPerFrame; ++i)
    {
        // Each buffer holds exactly one quad, 96 bytes of vertices here and 12 bytes of indices
        // below, so a larger quad needs the constants changed first.
        scene.vertexBuffers.push_back(scene.device->CreateBuffer(GfxBufferDesc{ kVertices * kStride, kGfxBufferTargetVertex, kGfxBufferModeDynamic, 1 }, nullptr, 0));
        scene.indexBuffers.push_back(scene.device->CreateBuffer(GfxBufferDesc{ kIndices * 2, kGfxBufferTargetIndex, kGfxBufferModeDynamic, 1 }, nullptr, 0));
    }
    // Comes after the device, declaration and buffers are made, since those use the headless
    // context's real functions. From here on the table's calls do nothing, so the timing holds the
    // device's own work.
    FillNoOpGL(scene.device->GetFunctionTable());
    // Without a driver nothing can be mapped: writes use the staging copies.
    GetGraphicsCaps().gles.hasMapBufferRange = false;
    return true;
}

void DynamicVBOFrame(benchmark::State& run)
{
    Scene& scene = s_Scene;
    DynamicVBO& vbo = GetDynamicVBO(*scene.device);
    for (auto _ : run)
    {
        for (int i = 0; i < kChunksPerFrame; ++i)
        {
            DynamicVBOChunkHandle handle;
            // The handle's pointers are only usable after a successful reservation, so a failure
            // ends the whole benchmark before the copies.
            if (!vbo.GetChunk(kStride, kVertices, kIndices, kPrimitiveTriangles, &handle))
            {
                run.SkipWithError("a chunk could not be reserved");
                return;
            }
            // The chunk is written between GetChunk and ReleaseChunk, and both copies fill the
            // reserved sizes exactly.
            std::memcpy(handle.vertexPointer, scene.vertices, sizeof(scene.vertices));
            std::memcpy(handle.indexPointer, kDynamicVBOQuadIndices, sizeof(kDynamicVBOQuadIndices));
            // Release is told how much was written, and the same handle is then passed on to the
            // draw.
            vbo.ReleaseChunk(handle, kVertices, kIndices);
            vbo.DrawChunk(handle, 3, 3, scene.declaration, nullptr, 0);
        }
        // Inside the timed loop, so the frame's closing work is spread over its 200 chunks.
        EndDynamicVBOFrame(*scene.device);
    }
}

void DirectBufferFrame(benchmark::State& run)
{
    Scene& scene = s_Scene;
    GfxDeviceGLES& device = *scene.device;
    for (auto _ : run)
    {
        for (int i = 0; i < kChunksPerFrame; ++i)
        {
            // Both writes are open at once, on different buffers, and each is ended with its own
            // byte count before the draw uses the buffers.
            void* vertices = device.BeginBufferWrite(scene.vertexBuffers[size_t(i)], 0, sizeof(scene.vertices));
            void* indices = device.BeginBufferWrite(scene.indexBuffers[size_t(i)], 0, sizeof(kDynamicVBOQuadIndices));
            std::memcpy(vertices, scene.vertices, sizeof(scene.vertices));
            std::memcpy(indices, kDynamicVBOQuadIndices, sizeof(kDynamicVBOQuadIndices));
            device.EndBufferWrite(scene.vertexBuffers[size_t(i)], sizeof(scene.vertices));
            device.EndBufferWrite(scene.indexBuffers[size_t(i)], sizeof(kDynamicVBOQuadIndices));
            // Stream and range are built for each draw, so their small cost counts in the
            // reference. The range covers all 6 indices and 4 vertices.
            const VertexStreamSource stream{ scene.vertexBuffers[size_t(i)], kStride };
            const DrawBuffersRange range{ kPrimitiveTriangles, 0, kIndices, 0, 0, kVertices, 0 };
            device.DrawIndexedStreams(scene.indexBuffers[size_t(i)], &stream, 1, &range, 1, scene.declaration, 3);
        }
    }
}
}

TARVO_BENCHMARK_PROGRAM(DynamicVBOBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    // A machine without a headless context gets a message and exit code 0, so a missing device
    // does not count as a failed run.
    if (!MakeScene())
    {
        printf("The headless OpenGL ES device could not be made; nothing measured.\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("DynamicVBOFrame", DynamicVBOFrame);
    benchmark::RegisterBenchmark("DirectBufferFrame", DirectBufferFrame);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "DynamicVBOFrame", "DirectBufferFrame");
    benchmark::Shutdown();
    return 0;
}
