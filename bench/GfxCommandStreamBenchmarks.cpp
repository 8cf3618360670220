// The graphics command stream: one frame of mixed commands (state setters,
// 1,000 two-stream draws with two ranges each, a 256 KiB copied block)
// written through the 8 MiB live-queue ring while a reader thread decodes
// it (each side handling a draw as the client and the worker do), beside
// copying the same number of bytes; and recording one state
// setter on a headless threaded client beside the same call on a client that
// only keeps the value. Prints time ratios.
#include <benchmark/benchmark.h>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
const int kDraws = 1000;
const int kStateSetters = 200;
const size_t kBlockSize = 256 * 1024;

std::vector<uint8_t>& Block()
{
    static std::vector<uint8_t> block(kBlockSize, 0x5A);
    return block;
}

void WriteFrame(GfxCommandWriter& writer)
{
    const VertexStreamSource streams[2] = { { nullptr, 12 }, { nullptr, 20 } };
    const DrawBuffersRange ranges[2] = {};
    for (int i = 0; i < kStateSetters; ++i)
    {
        writer.WriteCommand(kGfxCommandSetViewport);
        writer.WriteRecord(RectInt{ 0, 0, 64 + i, 64 });
    }
    for (int i = 0; i < kDraws; ++i)
    {
        // As the threaded client writes a draw.
        writer.WriteCommand(kGfxCommandDrawIndexedStreams);
        writer.WriteRecordAndArrays(GfxDrawIndexedRecord{ nullptr, 2, 2, nullptr, 3, 0 }, streams, sizeof(streams), ranges, sizeof(ranges));
        writer.Publish();
    }
    writer.WriteCommand(kGfxCommandUpdateBuffer);
    writer.WriteRecord(GfxUpdateBufferRecord{ nullptr, 0, 1 });
    writer.WriteBufferData(Block().data(), kBlockSize, false);
    writer.WriteCommand(kGfxCommandEndOfDisplayList);
    writer.Publish();
}

// Decodes frames until the quit command; counts each finished frame.
void ReadFrames(GfxCommandReader& reader, std::atomic<int>& frames, std::vector<uint8_t>& scratch)
{
    for (;;)
    {
        const int32_t id = reader.ReadCommand();
        switch (id)
        {
            case kGfxCommandSetViewport: reader.ReadRecord<RectInt>(); break;
            case kGfxCommandDrawIndexedStreams:
            {
                // As the worker reads a draw: in place when it lies below
                // the reader's limit, else piece by piece.
                uint32_t available = 0;
                const uint8_t* bytes = reader.GetReadableInPlace8(available);
                GfxDrawIndexedRecord draw{};
                if (available >= sizeof(draw))
                    memcpy(&draw, bytes, sizeof(draw));
                const uint64_t size = sizeof(draw) + uint64_t(draw.streamCount) * sizeof(VertexStreamSource) + uint64_t(draw.drawCount) * sizeof(DrawBuffersRange);
                if (available >= sizeof(draw) && draw.streamCount >= 0 && draw.drawCount >= 0 && size <= available)
                    reader.SkipRead8(uint32_t(size));
                else
                {
                    draw = reader.ReadRecord<GfxDrawIndexedRecord>();
                    reader.GetReadPointer(draw.streamCount * sizeof(VertexStreamSource), true);
                    reader.GetReadPointer(draw.drawCount * sizeof(DrawBuffersRange), false);
                }
                break;
            }
            case kGfxCommandUpdateBuffer:
                reader.ReadRecord<GfxUpdateBufferRecord>();
                reader.ReadBufferData(scratch.data(), kBlockSize, false);
                break;
            case kGfxCommandEndOfDisplayList: frames.fetch_add(1, std::memory_order_release); break;
            default: reader.ReleaseReads(); return;
        }
        reader.ReleaseReads();
    }
}

void FrameThroughRing(benchmark::State& state)
{
    ThreadedStreamBuffer ring(ThreadedStreamBuffer::kModeRing, kGfxLiveQueueSize, kMemGfxThread);
    GfxCommandWriter writer(ring, false);
    GfxCommandReader reader(ring, false);
    std::atomic<int> frames{ 0 };
    std::vector<uint8_t> scratch(kBlockSize);
    std::thread readerThread([&] { ReadFrames(reader, frames, scratch); });
    int written = 0;
    for (auto _ : state)
    {
        WriteFrame(writer);
        ++written;
        while (frames.load(std::memory_order_acquire) != written)
            std::this_thread::yield();
    }
    writer.WriteCommand(kGfxCommandQuit);
    writer.Publish();
    readerThread.join();
}

size_t FrameBytes()
{
    ThreadedStreamBuffer recording(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
    GfxCommandWriter writer(recording, true);
    WriteFrame(writer);
    return recording.GetWrittenSize();
}

void FrameMemcpy(benchmark::State& state)
{
    const size_t size = FrameBytes();
    std::vector<uint8_t> source(size, 1), destination(size);
    for (auto _ : state)
    {
        memcpy(destination.data(), source.data(), size);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
}

// Drains a headless threaded client's queue of viewport commands until
// FinishRendering.
void DrainViewports(GfxDeviceClient& client)
{
    GfxCommandReader reader(client.GetCurrentStream(), false);
    while (reader.ReadCommand() == kGfxCommandSetViewport)
    {
        reader.ReadRecord<RectInt>();
        reader.ReleaseReads();
    }
    reader.ReleaseReads();
}

void DestroyClient(GfxDevice* device)
{
    device->~GfxDevice();
    FreeWithLabel(device, kMemGfxDevice);
}

void RecordStateSetter(benchmark::State& state)
{
    GfxDeviceClient* client = static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererNull, kGfxClientHeadless | kGfxClientThreaded));
    std::thread drain([client] { DrainViewports(*client); });
    int32_t width = 0;
    for (auto _ : state)
        client->SetViewport(RectInt{ 0, 0, ++width, 64 });
    client->FinishRendering();
    drain.join();
    DestroyClient(client);
}

void DirectStateSetter(benchmark::State& state)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererNull, kGfxClientHeadless);
    int32_t width = 0;
    for (auto _ : state)
    {
        device->SetViewport(RectInt{ 0, 0, ++width, 64 });
        benchmark::ClobberMemory();
    }
    DestroyClient(device);
}
}

TARVO_BENCHMARK_PROGRAM(GfxCommandStreamBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("FrameThroughRing", FrameThroughRing)->UseRealTime();
    benchmark::RegisterBenchmark("FrameMemcpy", FrameMemcpy)->UseRealTime();
    benchmark::RegisterBenchmark("RecordStateSetter", RecordStateSetter)->UseRealTime();
    benchmark::RegisterBenchmark("DirectStateSetter", DirectStateSetter)->UseRealTime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "FrameThroughRing/real_time", "FrameMemcpy/real_time");
    PrintTimeRatio(reporter, "RecordStateSetter/real_time", "DirectStateSetter/real_time");
    SetGfxThreadingState(0);
    benchmark::Shutdown();
    return 0;
}
