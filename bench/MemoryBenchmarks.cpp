// Labelled allocation beside the C heap and beside mimalloc, and TempAlloc
// beside a bare nested stack. Each pair runs in this binary; the ratios are
// printed at the end. mimalloc is loaded at run time with its symbols kept
// local, so it replaces neither the process's C heap nor anything the engine
// uses; without it its reference is left out.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
    // A fixed pseudo-random mix of sizes from 16 to 4096 bytes.
    struct SizeMix
    {
        enum { kCount = 1024 };
        size_t sizes[kCount];
        SizeMix()
        {
            uint32_t x = 12345;
            for (size_t& size : sizes)
            {
                x = x * 1664525u + 1013904223u;
                size = 16 + (x >> 8) % (4096 - 16 + 1);
            }
        }
    };
    const SizeMix s_Mix;

    // Keeps a window of live blocks, so frees come in another order than
    // the allocations, as in real use.
    template<class Allocate, class Free>
    void RunSizeMix(benchmark::State& state, Allocate allocate, Free release)
    {
        const size_t kLive = 64;
        void* live[kLive] = {};
        size_t i = size_t(state.thread_index()) * 97;
        for (auto _ : state)
        {
            void*& slot = live[i % kLive];
            release(slot);
            slot = allocate(s_Mix.sizes[i % SizeMix::kCount]);
            benchmark::DoNotOptimize(slot);
            ++i;
        }
        for (void* p : live)
            release(p);
        state.SetItemsProcessed(state.iterations());
    }

    void SystemMallocFree(benchmark::State& state)
    {
        RunSizeMix(state, [](size_t size) { return malloc(size); }, [](void* p) { free(p); });
    }

    struct Mimalloc
    {
        void* (*malloc)(size_t) = nullptr;
        void (*free)(void*) = nullptr;
        Mimalloc()
        {
#ifdef TARVO_MIMALLOC_LIBRARY
            if (void* library = dlopen(TARVO_MIMALLOC_LIBRARY, RTLD_NOW | RTLD_LOCAL))
            {
                malloc = reinterpret_cast<void* (*)(size_t)>(dlsym(library, "mi_malloc"));
                free = reinterpret_cast<void (*)(void*)>(dlsym(library, "mi_free"));
            }
#endif
        }
        bool Loaded() const { return malloc != nullptr && free != nullptr; }
    };
    const Mimalloc s_Mimalloc;

    void MimallocMallocFree(benchmark::State& state)
    {
        RunSizeMix(state, [](size_t size) { return s_Mimalloc.malloc(size); }, [](void* p) { s_Mimalloc.free(p); });
    }

    void LabelledDefault(benchmark::State& state)
    {
        RunSizeMix(state, [](size_t size) { return MallocWithLabel(size, 16, kMemDefault); }, [](void* p) { FreeWithLabel(p, kMemDefault); });
    }

    void LabelledNewDelete(benchmark::State& state)
    {
        RunSizeMix(state, [](size_t size) { return MallocWithLabel(size, 16, kMemNewDelete); }, [](void* p) { FreeWithLabel(p, kMemNewDelete); });
    }

    // Nested scratch blocks as a function and its callee take them.
    void TempAllocNested(benchmark::State& state)
    {
        size_t i = 0;
        for (auto _ : state)
        {
            void* outer = MallocWithLabel(s_Mix.sizes[i % SizeMix::kCount], 16, kMemTempAlloc);
            void* inner = MallocWithLabel(s_Mix.sizes[(i + 1) % SizeMix::kCount], 16, kMemTempAlloc);
            benchmark::DoNotOptimize(outer);
            benchmark::DoNotOptimize(inner);
            FreeWithLabel(inner, kMemTempAlloc);
            FreeWithLabel(outer, kMemTempAlloc);
            ++i;
        }
        state.SetItemsProcessed(state.iterations() * 2);
    }

    // The floor: the least a nested stack of scratch blocks does. Like the
    // engine's, it is reached through a thread-local pointer, checks that a
    // block fits, writes the same 16-byte header (the block below, the size,
    // the gap back to the free start) and pops the top by reading it back;
    // it keeps no statistics and never overflows elsewhere.
    struct BareNestedStack
    {
        struct Header
        {
            char* previous;
            uint32_t size;
            uint32_t gap;
        };
        // The top and the free start apart, so the compiler does not pair
        // their stores into one wide store that the next push reads in halves.
        char* top = nullptr;
        char* end = nullptr;
        char* freeStart = nullptr;

        void* Push(size_t size)
        {
            if (size + sizeof(Header) > size_t(end - freeStart))
                return nullptr;
            char* data = freeStart + sizeof(Header);
            Header* header = reinterpret_cast<Header*>(freeStart);
            header->previous = top;
            header->size = uint32_t(size);
            header->gap = sizeof(Header);
            top = data;
            freeStart = data + ((size + 15) & ~size_t(15));
            return data;
        }
        void Pop(void* data)
        {
            if (data == nullptr || data != top)
                return;
            const Header* header = reinterpret_cast<const Header*>(top - sizeof(Header));
            freeStart = top - header->gap;
            top = header->previous;
        }
    };
    constinit thread_local BareNestedStack* t_BareNestedStack = nullptr;

    void BareStackNested(benchmark::State& state)
    {
        alignas(16) static char buffer[16384];
        BareNestedStack stack;
        stack.freeStart = buffer;
        stack.end = buffer + sizeof(buffer);
        t_BareNestedStack = &stack;
        size_t i = 0;
        for (auto _ : state)
        {
            void* outer = t_BareNestedStack->Push(s_Mix.sizes[i % SizeMix::kCount]);
            void* inner = t_BareNestedStack->Push(s_Mix.sizes[(i + 1) % SizeMix::kCount]);
            benchmark::DoNotOptimize(outer);
            benchmark::DoNotOptimize(inner);
            t_BareNestedStack->Pop(inner);
            t_BareNestedStack->Pop(outer);
            ++i;
        }
        t_BareNestedStack = nullptr;
        state.SetItemsProcessed(state.iterations() * 2);
    }

    // Prints each benchmark's time per item as a ratio to its reference.
    void PrintMemoryRatios(const RatioReporter& reporter, const char* const pairs[][2], size_t count)
    {
        printf("\nRatio of time per operation to the reference:\n");
        for (size_t i = 0; i < count; ++i)
            for (const char* threads : {"/real_time/threads:1", "/real_time/threads:4"})
            {
                const std::string measured = std::string(pairs[i][0]) + threads;
                double ratio;
                if (reporter.Ratio(measured, std::string(pairs[i][1]) + threads, ratio))
                    printf("  %-40s / %-28s %6.2f\n", measured.c_str(), pairs[i][1], ratio);
            }
    }
}

TARVO_BENCHMARK_PROGRAM(MemoryBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    benchmark::Initialize(&argc, argv);
    typedef void (*Function)(benchmark::State&);
    const std::pair<const char*, Function> heapBenchmarks[] = {
        {"SystemMallocFree", SystemMallocFree}, {"LabelledDefault", LabelledDefault}, {"LabelledNewDelete", LabelledNewDelete}};
    for (const auto& [name, function] : heapBenchmarks)
        benchmark::RegisterBenchmark(name, function)->UseRealTime()->Threads(1)->Threads(4);
    if (s_Mimalloc.Loaded())
        benchmark::RegisterBenchmark("MimallocMallocFree", MimallocMallocFree)->UseRealTime()->Threads(1)->Threads(4);
    // TempAlloc is served by the calling thread's stack: the main thread's.
    benchmark::RegisterBenchmark("BareStackNested", BareStackNested)->UseRealTime()->Threads(1);
    benchmark::RegisterBenchmark("TempAllocNested", TempAllocNested)->UseRealTime()->Threads(1);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* const pairs[][2] = {
        {"LabelledDefault", "SystemMallocFree"},
        {"LabelledNewDelete", "SystemMallocFree"},
        {"LabelledDefault", "MimallocMallocFree"},
        {"TempAllocNested", "BareStackNested"},
    };
    PrintMemoryRatios(reporter, pairs, sizeof(pairs) / sizeof(pairs[0]));
    benchmark::Shutdown();
    return 0;
}
