// The statistics overlay's live graph, drawn once per frame in the camera's
// post-render step: 120 columns of three bands, the panel, lines, label
// boxes, swatches, the text canvas with its unit glyphs, the labels, the
// frame-rate counter and the memory read-out, every vertex through the
// script GL into one immediate-mode batch; beside a native loop handing the
// device the very vertices that drawing produced (recorded once) into one
// batch. Both write into the same dynamic-buffer chunks, which are drawn
// as nothing. Prints the quad count and the ratio.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <vector>
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/ImmediateModeBatcher.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Registration/RegistrationLists.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Rendering/GL.h"
#include "Scripts/Game/FrontEnd/Debug/StatsOverlay.h"
#include "Scripts/Game/GameScriptRegistration.h"
#include "Scripts/Kits/Camera2D/Camera2DKitRegistration.h"
#include "Scripts/Kits/Input/InputKitRegistration.h"
#include "Scripts/Kits/KitTexts.h"
#include "Scripts/Kits/TileMap/TileMapKitRegistration.h"
#include "Scripts/UI/UIScriptRegistration.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/BenchmarkScriptComponents.h"

namespace
{
    namespace TE = TarvoEngine;

    // One chunk of plain memory, handed out again for every chunk asked;
    // while recording, the vertices of every chunk drawn are kept.
    class StatsBenchChunkVBO : public TestDynamicVBO
    {
    public:
        bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t, GfxPrimitiveType, DynamicVBOChunkHandle* handle) override
        {
            memory.resize(size_t(stride) * maxVertices);
            handle->vertexPointer = memory.data();
            handle->indexPointer = nullptr;
            return true;
        }
        void ReleaseChunk(DynamicVBOChunkHandle&, uint32_t vertices, uint32_t) override { m_Released = vertices; }
        void DrawChunk(const DynamicVBOChunkHandle&, uint32_t, uint32_t, VertexDeclaration*, const DynamicVBOSubRange*, int32_t) override
        {
            if (recording)
            {
                const ImmediateVertexData* vertices = reinterpret_cast<const ImmediateVertexData*>(memory.data());
                recorded.insert(recorded.end(), vertices, vertices + m_Released);
            }
        }

        std::vector<uint8_t> memory;
        bool recording = false;
        std::vector<ImmediateVertexData> recorded;

    private:
        uint32_t m_Released = 0;
    };

    class StatsBenchDevice : public TestGfxDevice
    {
    public:
        DynamicVBO* CreateDynamicVBO() override
        {
            chunks = NewWithLabel<StatsBenchChunkVBO>(GetMemoryLabel());
            return chunks;
        }
        bool HasProgramBound(int32_t) override { return true; }

        StatsBenchChunkVBO* chunks = nullptr;
    };

    StatsBenchDevice* s_StatsDevice = nullptr;
    StaticRef<TarvoGame::StatsOverlay> s_StatsOverlay;

    // An overlay with its graph resources and a full ring: 20 ms frames
    // (7 ms drawing, 3 ms to it) with a little spread, a collection mark
    // every tenth column, the counter on, a 1136 x 640 screen.
    void MakeStatsOverlay()
    {
        Ref<TE::GameObject> holder = New<TE::GameObject>(String::NewFromUTF8("StatsBench"));
        s_StatsOverlay = holder->AddComponent<TarvoGame::StatsOverlay>();
        TarvoGame::StatsOverlay& overlay = *s_StatsOverlay.Get();
        overlay.showFpsCounter = true;
        overlay.BuildGraphResources();
        for (int32_t i = 0; i < overlay.sampleCount; ++i)
        {
            const float spread = 0.001f * float(i % 7);
            (*overlay.samples)[i] = 0.02f + spread;
            (*overlay.samples)[overlay.sampleCount + i] = 0.007f + spread * 0.5f;
            (*overlay.samples)[2 * overlay.sampleCount + i] = 0.003f;
            (*overlay.gcMarks)[i] = i % 10 == 0 ? 1 : 0;
        }
        overlay.screenWidth = 1136.0f;
        overlay.screenHeight = 640.0f;
        overlay.fps = 47;
        overlay.pixelsPerSecond = 3000.0f;
        overlay.plotTopTime = 1.0f / 30.0f;
    }

    // The post-render batch of the live graph (the pass is the device's).
    void DrawStatsGraph()
    {
        TE::GL::PushMatrix();
        TE::GL::LoadPixelMatrix();
        TE::GL::Begin(TE::GL::QUADS);
        s_StatsOverlay->DrawLiveGraph();
        TE::GL::End();
        TE::GL::PopMatrix();
    }

    void StatsOverlayLiveGraph(benchmark::State& state)
    {
        for (auto _ : state)
        {
            ScriptFrameScope frame;
            DrawStatsGraph();
            benchmark::ClobberMemory();
        }
    }

    void NativeQuadBatch(benchmark::State& state)
    {
        const std::vector<ImmediateVertexData>& vertices = s_StatsDevice->chunks->recorded;
        for (auto _ : state)
        {
            s_StatsDevice->ImmediateBegin(kPrimitiveQuads, 0xFFFFFFFFu);
            const float* colour = nullptr;
            for (const ImmediateVertexData& vertex : vertices)
            {
                if (colour == nullptr || std::memcmp(colour, vertex.color, sizeof(vertex.color)) != 0)
                {
                    colour = vertex.color;
                    s_StatsDevice->ImmediateColor(colour[0], colour[1], colour[2], colour[3]);
                }
                s_StatsDevice->ImmediateVertex(vertex.position[0], vertex.position[1], vertex.position[2]);
            }
            s_StatsDevice->ImmediateEnd();
            benchmark::ClobberMemory();
        }
    }

    const char* const kStatsOverlayPairs[][2] = { { "StatsOverlayLiveGraph", "NativeQuadBatch" } };
}

TARVO_BENCHMARK_PROGRAM(StatsOverlayBenchmarks)
{
    InstallRegistrationLists();
    StartScriptComponentBenchmark(argc, argv, KitTexts::kGameImage, &RegisterGfxDeviceModuleCallbacks);
    SetManager(kTimeManagerSlot, ProduceResetObject<TimeManager>());
    RegisterAllInternalCalls();
    // The front end's classes build on the kits', the level's and the actors'.
    if (RegisterUIScriptClasses() + RegisterTileMapKitClasses() + RegisterCamera2DKitClasses() + RegisterInputKitClasses() + RegisterGameLevelClasses() +
            RegisterGameActorClasses() + RegisterGameFrontEndClasses() !=
        0)
    {
        std::fprintf(stderr, "the game's classes were refused\n");
        return 1;
    }
    MonoScript::CreateForClass(TarvoGame::StatsOverlay::StaticClass());
    s_StatsDevice = new StatsBenchDevice();
    SetGfxDevice(s_StatsDevice);
    {
        ScriptFrameScope frame;
        MakeStatsOverlay();
        // The first drawing makes the device's dynamic buffer.
        DrawStatsGraph();
        if (s_StatsDevice->chunks == nullptr)
        {
            std::fprintf(stderr, "the device made no dynamic buffer\n");
            return 1;
        }
        s_StatsDevice->chunks->recording = true;
        DrawStatsGraph();
        s_StatsDevice->chunks->recording = false;
    }
    const size_t quads = s_StatsDevice->chunks->recorded.size() / 4;
    std::printf("%zu quads a frame\n", quads);
    if (quads < 500)
    {
        std::fprintf(stderr, "the live graph drew only %zu quads\n", quads);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("StatsOverlayLiveGraph", StatsOverlayLiveGraph);
    benchmark::RegisterBenchmark("NativeQuadBatch", NativeQuadBatch);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairs("Ratios (lower is faster):", kStatsOverlayPairs);
    benchmark::Shutdown();
    return 0;
}
