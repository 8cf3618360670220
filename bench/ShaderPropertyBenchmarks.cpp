// Shader property names and sheets beside standard containers:
//   interning an existing name (1 and 8 threads) beside std::unordered_map
//   under std::shared_mutex; a sheet's find-and-set with 8, 32 and 128
//   properties beside std::unordered_map<int32_t, float>; ComputeHash beside
//   one XXH32 over as many bytes; MergePending beside inserting the same
//   properties one by one. Ratios are printed after the runs.
#include <benchmark/benchmark.h>
#include <xxhash.h>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "Runtime/Shaders/PropertySheets/DynamicPropertySheet.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"

namespace
{
// Must stay a power of two, because the interning loops wrap their index with a mask of this count
// less one: 70 & 63 gives 6. It must also not exceed the number of strings in Names.
const int kShaderPropertyNameCount = 64;
const int64_t kSheetSizes[] = { 8, 32, 128 };

const std::vector<std::string>& Names()
{
    // Filled once and constant afterwards, so pointers to its strings stay valid. The reference
    // map's keys depend on that.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        // The largest sheet and the four properties the merge starts from.
        for (int i = 0; i < 132; ++i)
            n.push_back("_BenchProperty" + std::to_string(i));
        return n;
    }();
    return names;
}

void InternExisting(benchmark::State& state)
{
    // Each thread starts at its own index, so thread 3 begins with name 3 and the threads do not
    // walk the names in step.
    int i = state.thread_index();
    for (auto _ : state)
        benchmark::DoNotOptimize(Varnith::MakeFastPropertyName(Names()[static_cast<size_t>(i++ & (kShaderPropertyNameCount - 1))].c_str()));
}

struct LockedNameMap
{
    std::shared_mutex mutex;
    // The keys are views that own no text; they point into the strings of Names, which outlive
    // every run.
    std::unordered_map<std::string_view, int32_t> map;
};

LockedNameMap& ReferenceNames()
{
    static LockedNameMap names;
    return names;
}

void InternExistingStdMap(benchmark::State& state)
{
    LockedNameMap& names = ReferenceNames();
    int i = state.thread_index();
    for (auto _ : state)
    {
        const char* text = Names()[static_cast<size_t>(i++ & (kShaderPropertyNameCount - 1))].c_str();
        // Taken and released once per lookup, and shared, so that eight readers can hold it
        // together. The unchecked find below relies on the main program having inserted every name
        // the mask can reach.
        std::shared_lock<std::shared_mutex> lock(names.mutex);
        benchmark::DoNotOptimize(names.map.find(std::string_view(text, strlen(text)))->second);
    }
}

std::vector<int32_t> PropertyIds(int64_t count)
{
    // Interning happens here, ahead of the timed loops, so those work on ready ids. The count may
    // not exceed the 132 names available.
    std::vector<int32_t> ids;
    for (int64_t i = 0; i < count; ++i)
        ids.push_back(Varnith::MakeFastPropertyName(Names()[static_cast<size_t>(i)].c_str()));
    return ids;
}

void SheetSetFloat(benchmark::State& state)
{
    const std::vector<int32_t> ids = PropertyIds(state.range(0));
    ShaderPropertySheet sheet;
    // Every property is added before timing, so the loop below measures finding and overwriting,
    // never growth of the sheet.
    for (int32_t id : ids)
        sheet.SetFloat(id, 0.0f);
    size_t i = 0;
    float value = 0.0f;
    for (auto _ : state)
    {
        sheet.SetFloat(ids[i++ % ids.size()], value);
        value += 1.0f;
    }
    benchmark::DoNotOptimize(sheet.GetData());
}

void StdMapSetFloat(benchmark::State& state)
{
    const std::vector<int32_t> ids = PropertyIds(state.range(0));
    std::unordered_map<int32_t, float> map;
    // Inserts all keys up front; operator[] in the timed loop then finds an existing element and
    // allocates nothing.
    for (int32_t id : ids)
        map[id] = 0.0f;
    size_t i = 0;
    float value = 0.0f;
    for (auto _ : state)
    {
        map[ids[i++ % ids.size()]] = value;
        value += 1.0f;
    }
    benchmark::DoNotOptimize(map.size());
}

// 32 properties of the kinds a material holds.
void FillMaterialSheet(ShaderPropertySheet& sheet)
{
    const std::vector<int32_t> ids = PropertyIds(32);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // The test for 4 has to come first, since its multiples are even too. Of 32 properties, 8
        // become textures, 8 vectors and 16 floats.
        if (i % 4 == 0)
            sheet.SetTexture(ids[i], nullptr);
        else if (i % 2 == 0)
            sheet.SetVector(ids[i], Vector4f(1, 2, 3, 4));
        else
            sheet.SetFloat(ids[i], 0.5f);
    }
}

void SheetComputeHash(benchmark::State& state)
{
    ShaderPropertySheet sheet;
    FillMaterialSheet(sheet);
    for (auto _ : state)
    {
        sheet.ComputeHash();
        benchmark::DoNotOptimize(sheet.GetValueHash());
    }
}

void RawXXH32(benchmark::State& state)
{
    ShaderPropertySheet sheet;
    FillMaterialSheet(sheet);
    // Eight bytes for each property plus the value data: 32 properties give 256 bytes on top of
    // GetDataSize. The buffer holds zeros, which does not matter here, as XXH32 does the same work
    // for any content of a given length.
    std::vector<uint8_t> bytes(8 * static_cast<size_t>(sheet.GetPropertyCount()) + sheet.GetDataSize());
    for (auto _ : state)
        benchmark::DoNotOptimize(XXH32(bytes.data(), bytes.size(), 0x8F37154Bu));
}

// Indexed by i % 3 with i starting at 4, so the new properties begin with a float, then a matrix,
// then a vector.
const ShaderPropertySheet::PropertyType kTypeCycle[] = { ShaderPropertySheet::kVector, ShaderPropertySheet::kFloat, ShaderPropertySheet::kMatrix };

class PendingSheet : public DynamicPropertySheet
{
public:
    // Queues a property without looking for an existing one of the same name; the ids passed by
    // the benchmark are distinct and not yet in the sheet. The property is left for MergePending
    // to place.
    void AddPending(PropertyType type, int32_t nameID)
    {
        // Taken before the data grows, so it is the start of the new element, whose bytes stay
        // uninitialized.
        const uint32_t offset = static_cast<uint32_t>(m_Data.size());
        m_Data.resize_uninitialized(m_Data.size() + GetElementSize(type));
        // One word carries both the offset, in the bits below kArraySizeShift, and the element
        // count of 1 above them. An offset reaching that shift would spill into the count.
        m_Pending.push_back(PendingProperty{ type, nameID, offset | (1u << kArraySizeShift) });
    }
};

// A sheet with a float, a vector and two textures, then range(0) new
// properties of cycling types.
template<bool Merge>
void AddProperties(benchmark::State& state)
{
    // The first four ids form the starting sheet and the rest are the new ones. The largest run
    // asks for 128 + 4 = 132 ids, exactly as many as there are names.
    const std::vector<int32_t> ids = PropertyIds(state.range(0) + 4);
    PendingSheet sheet;
    for (auto _ : state)
    {
        // Each pass starts again from an empty sheet; otherwise the second pass would meet ids
        // that are already present. Clearing and adding the first four are timed in both variants,
        // so the ratio compares whole rebuilds.
        sheet.Clear(true);
        sheet.AddNewProperty(ids[0], ShaderPropertySheet::kFloat, 1);
        sheet.AddNewProperty(ids[1], ShaderPropertySheet::kVector, 1);
        sheet.AddNewProperty(ids[2], ShaderPropertySheet::kTexture, 1);
        sheet.AddNewProperty(ids[3], ShaderPropertySheet::kTexture, 1);
        for (size_t i = 4; i < ids.size(); ++i)
        {
            // Merge is a template constant, so each instantiation keeps just one of the branches
            // and the test costs nothing in the loop.
            if (Merge)
                sheet.AddPending(kTypeCycle[i % 3], ids[i]);
            else
                sheet.AddNewProperty(ids[i], kTypeCycle[i % 3], 1);
        }
        // Has to follow the whole loop: one call takes in all queued properties, where the other
        // variant paid for an insertion each time.
        if (Merge)
            sheet.MergePending();
        benchmark::DoNotOptimize(sheet.GetData());
    }
}

void PrintShaderPropertyRatio(const RatioReporter& reporter, const std::string& measured, const std::string& reference)
{
    double ratio = 0;
    // A pair whose ratio cannot be formed prints no line.
    if (reporter.Ratio(measured, reference, ratio))
        printf("  %-34s / %-34s %8.2f\n", measured.c_str(), reference.c_str(), ratio);
}
}

TARVO_BENCHMARK_PROGRAM(ShaderPropertyBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    // The name table must exist before the first MakeFastPropertyName, and it is cleaned up only
    // after all runs have ended.
    InitFastPropertyNames();
    for (int i = 0; i < kShaderPropertyNameCount; ++i)
    {
        const std::string& name = Names()[static_cast<size_t>(i)];
        // Interns the 64 names and gives the reference map the same ids, so both benchmarks look
        // up names that exist. No lock is needed, because no benchmark thread runs yet.
        ReferenceNames().map[std::string_view(name)] = Varnith::MakeFastPropertyName(name.c_str());
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("InternExisting", InternExisting)->Threads(1)->Threads(8)->UseRealTime();
    benchmark::RegisterBenchmark("InternExistingStdMap", InternExistingStdMap)->Threads(1)->Threads(8)->UseRealTime();
    for (int64_t size : kSheetSizes)
    {
        benchmark::RegisterBenchmark("SheetSetFloat", SheetSetFloat)->Arg(size);
        benchmark::RegisterBenchmark("StdMapSetFloat", StdMapSetFloat)->Arg(size);
        benchmark::RegisterBenchmark("MergePending", AddProperties<true>)->Arg(size);
        benchmark::RegisterBenchmark("AddOneByOne", AddProperties<false>)->Arg(size);
    }
    benchmark::RegisterBenchmark("SheetComputeHash", SheetComputeHash);
    benchmark::RegisterBenchmark("RawXXH32", RawXXH32);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    printf("\nRatio of time (lower is faster):\n");
    // The library appends the clock before the thread count, so the lookup names have to keep that
    // order.
    for (const char* threads : { "/real_time/threads:1", "/real_time/threads:8" })
        PrintShaderPropertyRatio(reporter, std::string("InternExisting") + threads, std::string("InternExistingStdMap") + threads);
    for (int64_t size : kSheetSizes)
    {
        // An Arg becomes a "/value" suffix, as in "SheetSetFloat/32".
        const std::string suffix = "/" + std::to_string(size);
        PrintShaderPropertyRatio(reporter, "SheetSetFloat" + suffix, "StdMapSetFloat" + suffix);
        PrintShaderPropertyRatio(reporter, "MergePending" + suffix, "AddOneByOne" + suffix);
    }
    PrintShaderPropertyRatio(reporter, "SheetComputeHash", "RawXXH32");
    benchmark::Shutdown();
    CleanupFastPropertyNames();
    return 0;
}
