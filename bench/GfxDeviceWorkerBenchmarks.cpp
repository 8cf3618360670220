// The render-thread worker behind a threaded client, on a back end whose
// operations do nothing: the main thread's time for a frame of 1,000 state
// changes and draws (kept one frame ahead by a CPU fence) beside the same
// calls on the back end directly; a CPU fence inserted and waited for beside
// a two-thread semaphore ping-pong; and calling a recorded list of 100 draws
// beside recording them again. Prints time ratios.
#include <benchmark/benchmark.h>
#include <atomic>
#include <thread>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "bench/Support/BenchmarkRatios.h"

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

// A client whose worker thread runs on an idle back end.
struct ThreadedBench
{
    explicit ThreadedBench(bool threaded)
    {
        void* memory = MallocWithLabel(sizeof(GfxDeviceClient), 32, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__);
        client = new (memory) GfxDeviceClient(kMemGfxDevice, threaded, threaded ? (uint32_t)kGfxClientThreaded : 0u, kGfxLiveQueueSize);
        IdleGfxDevice* backend = NewWithLabel<IdleGfxDevice>(kMemGfxDevice);
        client->GetWorker()->StartWith(backend, threaded);
        client->SetRealDevice(backend);
    }
    ~ThreadedBench()
    {
        client->~GfxDeviceClient();
        FreeWithLabel(client, kMemGfxDevice);
        SetGfxThreadingState(0);
    }
    GfxDeviceClient* client;
};

void IssueFrame(GfxDevice& device, int calls)
{
    const DrawBuffersRange range{ kPrimitiveTriangles, 0, 6, 4, 0, 4, 1 };
    for (int i = 0; i < calls / 2; ++i)
    {
        device.SetViewport(RectInt{ 0, 0, 64 + (i & 15), 64 });
        device.DrawIndexedStreams(nullptr, nullptr, 0, &range, 1, nullptr, 1);
    }
}

void ThreadedClientFrame(benchmark::State& state)
{
    ThreadedBench bench(true);
    uint32_t previous = 0;
    for (auto _ : state)
    {
        IssueFrame(*bench.client, kFrameCalls);
        bench.client->WaitOnCPUFence(previous);
        previous = bench.client->InsertCPUFence();
    }
    bench.client->FinishRendering();
}

void DirectDeviceFrame(benchmark::State& state)
{
    IdleGfxDevice device;
    for (auto _ : state)
    {
        IssueFrame(device, kFrameCalls);
        benchmark::ClobberMemory();
    }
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
    bench.client->BeginRecording();
    IssueFrame(*bench.client, kListDraws * 2);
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
    for (auto _ : state)
    {
        bench.client->BeginRecording();
        IssueFrame(*bench.client, kListDraws * 2);
        GfxDisplayList* list = nullptr;
        bench.client->EndRecording(&list, sheet);
        list->Release(kMemGfxDevice);
    }
}
}

#pragma GCC diagnostic pop

int main(int argc, char** argv)
{
    StartBenchmarkEngine(argc, argv);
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
