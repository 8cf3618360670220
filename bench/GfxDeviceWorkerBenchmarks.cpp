// The render-thread worker behind a threaded client: the main thread's own
// (CPU) time for a frame of 1,000 state changes and draws (kept one frame
// ahead by a CPU fence) replayed by the worker on the OpenGL ES device over a
// GL table that does nothing, beside the same calls on that device directly
// (the printed ratios are of wall time); a CPU
// fence inserted and waited for beside a two-thread semaphore ping-pong
// (on a back end whose operations do nothing); and calling a recorded list
// of 100 draws beside recording them again. Prints time ratios.
#include <benchmark/benchmark.h>
#include <atomic>
#include <thread>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/GLNoOpTable.h"
#include "bench/Support/HeadlessGLESDevice.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace
{
const int kFrameCalls = 1000;
const int kListDraws = 100;

template<class T>
T IdleAnswer()
{
    if constexpr (!std::is_void_v<T>)
        return T();
}

// Every operation a device must implement, doing nothing.
class IdleGfxDevice : public GfxThreadableDevice
{
public:
    IdleGfxDevice() { SetRenderer(kGfxRendererNull); }
#define IDLE_DEVICE_PURE(ret, name, params, handling) \
    ret name params override { return IdleAnswer<ret>(); }
#define IDLE_DEVICE_BASE(ret, name, params, handling)
    GFX_DEVICE_OPERATIONS(IDLE_DEVICE_PURE, IDLE_DEVICE_BASE)
#undef IDLE_DEVICE_PURE
#undef IDLE_DEVICE_BASE
    void OnDeviceCreated(bool) override {}
    void BindPreparedPrograms(const PreparedProgramStages&) override {}
};

// A client whose worker runs the given back end, on its thread when
// threaded.
struct ThreadedBench
{
    ThreadedBench(bool threaded, GfxDevice* backend)
    {
        void* memory = MallocWithLabel(sizeof(GfxDeviceClient), 32, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__);
        client = new (memory) GfxDeviceClient(kMemGfxDevice, threaded, threaded ? (uint32_t)kGfxClientThreaded : 0u, kGfxLiveQueueSize);
        client->GetWorker()->StartWith(backend, threaded);
        client->SetRealDevice(backend);
    }
    explicit ThreadedBench(bool threaded) : ThreadedBench(threaded, NewWithLabel<IdleGfxDevice>(kMemGfxDevice)) {}
    ~ThreadedBench()
    {
        client->~GfxDeviceClient();
        FreeWithLabel(client, kMemGfxDevice);
        SetGfxThreadingState(0);
    }
    GfxDeviceClient* client;
};

// What a frame draws with: buffers and a declaration of the device the
// frame goes to (the client's proxies for a client).
struct FrameScene
{
    GfxBuffer* vertices = nullptr;
    GfxBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
};

FrameScene MakeFrameScene(GfxDevice& device)
{
    static const float kPositions[16] = {};
    static const uint16_t kIndices[6] = { 0, 1, 2, 0, 2, 3 };
    FrameScene scene;
    scene.vertices = device.CreateBuffer(GfxBufferDesc{ sizeof(kPositions), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 16 }, kPositions, 0);
    scene.indices = device.CreateBuffer(GfxBufferDesc{ sizeof(kIndices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 }, kIndices, 0);
    VertexChannelLayout layout;
    memset(&layout, 0, sizeof(layout));
    layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 4 };
    scene.declaration = device.GetVertexDeclaration(layout);
    return scene;
}

void FreeFrameScene(GfxDevice& device, const FrameScene& scene)
{
    device.DeleteBuffer(scene.vertices);
    device.DeleteBuffer(scene.indices);
}

void IssueFrame(GfxDevice& device, const FrameScene& scene, int calls)
{
    const VertexStreamSource stream{ scene.vertices, 16 };
    const DrawBuffersRange range{ kPrimitiveTriangles, 0, 6, 4, 0, 4, 1 };
    for (int i = 0; i < calls / 2; ++i)
    {
        device.SetViewport(RectInt{ 0, 0, 64 + (i & 15), 64 });
        device.DrawIndexedStreams(scene.indices, &stream, 1, &range, 1, scene.declaration, 1);
    }
}

// The OpenGL ES device on a headless context with a program bound; its GL
// table does nothing once made.
GfxDeviceGLES* s_GLDevice = nullptr;

bool MakeGLDevice()
{
    static const char kProgram[] = "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n#endif\n"
        "#ifdef FRAGMENT\n#version 300 es\nout highp vec4 o;\nvoid main() { o = vec4(1.0); }\n#endif\n";
    static const uint32_t kNoValues[] = { GpuProgramParameters::kEndWord, 0, 0xFFFFFFFFu };
    s_GLDevice = headless_gles::CreateDevice();
    if (s_GLDevice == nullptr)
        return false;
    GpuProgramCreationRecord record;
    GpuProgram* program = CreateGlslGpuProgramGLES(2, kProgram, sizeof(kProgram) - 1, &record);
    if (program == nullptr || !program->IsSupported())
        return false;
    PreparedProgramStages stages;
    stages.programs[kShaderStageVertex] = program;
    stages.values[kShaderStageVertex] = reinterpret_cast<const uint8_t*>(kNoValues);
    s_GLDevice->BindPreparedPrograms(stages);
    FillNoOpGL(s_GLDevice->GetFunctionTable());
    return true;
}

void ThreadedClientFrame(benchmark::State& state)
{
    // The worker leaves the device alive: it is no longer the registered
    // back end when the client goes.
    ThreadedBench bench(true, s_GLDevice);
    const FrameScene scene = MakeFrameScene(*bench.client);
    uint32_t previous = 0;
    for (auto _ : state)
    {
        IssueFrame(*bench.client, scene, kFrameCalls);
        bench.client->WaitOnCPUFence(previous);
        previous = bench.client->InsertCPUFence();
    }
    FreeFrameScene(*bench.client, scene);
    bench.client->FinishRendering();
    SetBackendGfxDevice(nullptr);
}

void DirectDeviceFrame(benchmark::State& state)
{
    const FrameScene scene = MakeFrameScene(*s_GLDevice);
    for (auto _ : state)
    {
        IssueFrame(*s_GLDevice, scene, kFrameCalls);
        benchmark::ClobberMemory();
    }
    FreeFrameScene(*s_GLDevice, scene);
}

void CPUFenceRoundTrip(benchmark::State& state)
{
    ThreadedBench bench(true);
    for (auto _ : state)
        bench.client->WaitOnCPUFence(bench.client->InsertCPUFence());
}

void SemaphorePingPong(benchmark::State& state)
{
    Semaphore ping, pong;
    std::atomic<bool> stop{ false };
    std::thread other([&] {
        for (;;)
        {
            ping.WaitForSignal();
            if (stop)
                return;
            pong.Signal();
        }
    });
    for (auto _ : state)
    {
        ping.Signal();
        pong.WaitForSignal();
    }
    stop = true;
    ping.Signal();
    other.join();
}

void CallRecordedList(benchmark::State& state)
{
    ThreadedBench bench(false);
    ShaderPropertySheet sheet;
    const FrameScene scene;
    bench.client->BeginRecording();
    IssueFrame(*bench.client, scene, kListDraws * 2);
    GfxDisplayList* list = nullptr;
    bench.client->EndRecording(&list, sheet);
    for (auto _ : state)
        bench.client->CallDisplayList(*static_cast<ThreadedDisplayList*>(list), sheet);
    list->Release(kMemGfxDevice);
}

void RecordListAgain(benchmark::State& state)
{
    ThreadedBench bench(false);
    ShaderPropertySheet sheet;
    const FrameScene scene;
    for (auto _ : state)
    {
        bench.client->BeginRecording();
        IssueFrame(*bench.client, scene, kListDraws * 2);
        GfxDisplayList* list = nullptr;
        bench.client->EndRecording(&list, sheet);
        list->Release(kMemGfxDevice);
    }
}
}

#pragma GCC diagnostic pop

TARVO_BENCHMARK_PROGRAM(GfxDeviceWorkerBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    if (!MakeGLDevice())
    {
        printf("The headless OpenGL ES device could not be made; nothing measured.\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("ThreadedClientFrame", ThreadedClientFrame)->UseRealTime();
    benchmark::RegisterBenchmark("DirectDeviceFrame", DirectDeviceFrame)->UseRealTime();
    benchmark::RegisterBenchmark("CPUFenceRoundTrip", CPUFenceRoundTrip)->UseRealTime();
    benchmark::RegisterBenchmark("SemaphorePingPong", SemaphorePingPong)->UseRealTime();
    benchmark::RegisterBenchmark("CallRecordedList", CallRecordedList)->UseRealTime();
    benchmark::RegisterBenchmark("RecordListAgain", RecordListAgain)->UseRealTime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "ThreadedClientFrame/real_time", "DirectDeviceFrame/real_time");
    PrintTimeRatio(reporter, "CPUFenceRoundTrip/real_time", "SemaphorePingPong/real_time");
    PrintTimeRatio(reporter, "CallRecordedList/real_time", "RecordListAgain/real_time");
    benchmark::Shutdown();
    return 0;
}
