// Keyword variants and pass application beside plain references:
//   FindVariant answering from its cache beside std::unordered_map with an
//   XXH32 hasher; FindBestVariant over 256 and 1024 variants beside a plain
//   scoring loop; ApplyPass on a threadable device whose operations do
//   nothing beside making the same device calls directly; a named grab
//   pass applying its prepared, already-grabbed sheet beside binding the
//   texture into the global sheet directly. Ratios are printed after the
//   runs.
#include <benchmark/benchmark.h>
#include <xxhash.h>
#include <climits>
#include <string>
#include <unordered_map>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/GrabPasses.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/PropertySheets/ShaderTexture.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "bench/Support/NoOpGfxDevice.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace
{
// Times variant lookup, variant scoring, pass application and prepared grabs, each beside a plain
// version of the same work. SetOfIndex derives repeatable keyword sets from an index, so both
// sides of a pair get equal variants and requests. BenchPass and BenchGrab prepare the pass,
// sheets and context outside the timed loops, and each is used by both benchmarks of its pair. The
// main program sets up property names and the device before the runs, then prints the ratios by
// benchmark name.
ShaderKeywordSet SetOfIndex(uint32_t index, int bits)
{
    ShaderKeywordSet set;
    // Unsigned arithmetic wraps by definition, so the sequence is the same on each run and
    // platform.
    uint32_t x = index * 2654435761u + 12345u;
    for (int i = 0; i < bits; ++i)
    {
        x = x * 1103515245u + 12345u;
        // The low 8 bits are dropped and the next 8 pick one of 256 keywords; index 0 enables
        // keyword 22 first. Two draws may hit the same keyword, so a set can hold fewer than the
        // number asked for.
        set.Enable(static_cast<int32_t>((x >> 8) % 256));
    }
    return set;
}

// Variant i gets the keyword set SetOfIndex(i, 4), the same one PlainScoringLoop gives its entry
// i. The caller ends its use with ReleaseProgram.
Varnith::Program* MakeProgram(int32_t stage, int32_t count)
{
    Varnith::Program* program = Varnith::Program::Create(count, stage);
    for (int32_t i = 0; i < count; ++i)
        program->AddSubProgram(Varnith::SubProgram::Create("Bench", 4, nullptr, 0, nullptr, SetOfIndex(static_cast<uint32_t>(i), 4)));
    return program;
}

// Must stay a power of two: the loops wrap their counter with & (kRequests - 1), so 63 is followed
// by 0.
const int kRequests = 64;

void FindVariantHit(benchmark::State& state)
{
    Varnith::Program* program = MakeProgram(1, 64);
    std::vector<ShaderKeywordSet> requests;
    // Requests come from indices 1000 to 1063 with five draws, apart from the variants' 0 to 63
    // with four.
    for (int i = 0; i < kRequests; ++i)
        requests.push_back(SetOfIndex(1000u + static_cast<uint32_t>(i), 5));
    ShaderKeywordSet failed;
    int32_t status = 0;
    // Asks for each request once before timing, so the timed loop finds the answers in the cache.
    for (const ShaderKeywordSet& request : requests)
        program->FindVariant(request, failed, status);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(program->FindVariant(requests[i++ & (kRequests - 1)], failed, status));
    program->ReleaseProgram();
}

struct KeywordSetHash
{
    // Hashes the raw bytes of the whole word array, so equal sets give equal hashes, as the map
    // requires.
    size_t operator()(const ShaderKeywordSet& set) const { return XXH32(set.words, sizeof(set.words), 0x8F37154Bu); }
};

void StdUnorderedMapHit(benchmark::State& state)
{
    std::unordered_map<ShaderKeywordSet, const void*, KeywordSetHash> map;
    std::vector<ShaderKeywordSet> requests;
    for (int i = 0; i < kRequests; ++i)
    {
        requests.push_back(SetOfIndex(1000u + static_cast<uint32_t>(i), 5));
        map[requests.back()] = &requests;
    }
    // The result of find is used without a test for end(), which holds because each request was
    // inserted above.
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(map.find(requests[i++ & (kRequests - 1)])->second);
}

void FindBestVariant(benchmark::State& state)
{
    Varnith::Program* program = MakeProgram(1, static_cast<int32_t>(state.range(0)));
    // The same request as in PlainScoringLoop, so both score equal sets.
    const ShaderKeywordSet request = SetOfIndex(7u, 6);
    for (auto _ : state)
        benchmark::DoNotOptimize(program->FindBestVariant(request));
    program->ReleaseProgram();
}

void PlainScoringLoop(benchmark::State& state)
{
    std::vector<ShaderKeywordSet> variants;
    for (int64_t i = 0; i < state.range(0); ++i)
        variants.push_back(SetOfIndex(static_cast<uint32_t>(i), 4));
    const ShaderKeywordSet request = SetOfIndex(7u, 6);
    for (auto _ : state)
    {
        int32_t best = -1;
        // Starts at the lowest int because scores can be negative; the first variant is then taken
        // whatever its score.
        int32_t bestScore = INT_MIN;
        for (size_t v = 0; v < variants.size(); ++v)
        {
            // Each keyword shared with the request adds 1 and each variant keyword that was not
            // requested costs 16. A variant with three shared keywords and one extra scores 3 - 16
            // = -13.
            int32_t score = 0;
            for (int w = 0; w < 4; ++w)
                score += __builtin_popcountll(variants[v].words[w] & request.words[w]) - 16 * __builtin_popcountll(variants[v].words[w] & ~request.words[w]);
            // The strict comparison keeps the earliest variant when scores are equal.
            if (score > bestScore)
            {
                bestScore = score;
                best = static_cast<int32_t>(v);
            }
        }
        benchmark::DoNotOptimize(best);
    }
}

// A pass whose two stages read four values each, with its state objects.
struct BenchPass
{
    BenchPass()
    {
        pass = Varnith::Pass::Create();
        for (int32_t stage : { 1, 2 })
        {
            Varnith::Program* program = MakeProgram(stage, 1);
            GpuProgramParameters& parameters = program->GetVariant(0)->GetParameters();
            // Four values of four floats each, 16 bytes apart, at offsets 0, 16, 32 and 48.
            for (int i = 0; i < 4; ++i)
                parameters.AddValueParam(("_Bench" + std::to_string(stage) + std::to_string(i)).c_str(), 16 * i, 0, GpuProgramParameters::kFloat, 4, -1);
            // Comes after the last AddValueParam and before the program is used.
            parameters.FinalizeParameters();
            pass->state.AddProgram(stage, program);
            // Gives up the local hold only after AddProgram; the pass goes on using the program
            // through its state.
            program->ReleaseProgram();
        }
        // Only the names of stage 1 get values here. Those of stage 2, _Bench20 to _Bench23, are
        // in neither sheet, so both found and missing names are covered.
        for (int i = 0; i < 4; ++i)
            sheet.SetVector(Varnith::MakeFastPropertyName(("_Bench1" + std::to_string(i)).c_str()), Vector4f(1, 2, 3, 4));
        // Makes the state objects that DirectDeviceCalls reads from stateObjects[0], so it has to
        // run before that benchmark's loop.
        pass->state.PrepareStateObjects(0, &sheet, nullptr);
        // The same index and draw count as the single variant of each stage, so the keywords match
        // it exactly.
        context.keywords = SetOfIndex(0u, 4);
    }
    ~BenchPass() { pass->Release(); }

    Varnith::Pass* pass;
    ShaderPropertySheet sheet;
    ShaderPassContext context;
};

void ApplyPassNoOpDevice(benchmark::State& state)
{
    BenchPass bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.pass->ApplyPass(0, &bench.sheet, bench.context, nullptr, nullptr));
}

void DirectDeviceCalls(benchmark::State& state)
{
    BenchPass bench;
    // The cast is unchecked and relies on the main program having installed a threadable device.
    GfxThreadableDevice& device = static_cast<GfxThreadableDevice&>(GetGfxDevice());
    const Varnith::PassState& passState = bench.pass->state;
    Varnith::SubProgram* chosen[kShaderStageCount] = {};
    // Variants are picked before the loop, so this side does not pay for choosing them. Entries of
    // other stages stay null.
    for (int32_t stage : { 1, 2 })
        chosen[stage] = passState.programs[stage]->GetVariant(0);
    const Varnith::PassStateObjects& objects = passState.stateObjects[0];
    for (auto _ : state)
    {
        device.CountPassSetup();
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        PreparedProgramStages stages = {};
        size_t offsets[kShaderStageCount] = {};
        for (int32_t stage : { 1, 2 })
        {
            // Offsets are kept instead of pointers because preparing the next stage may grow the
            // buffer and move its data.
            offsets[stage] = buffer.size();
            PrepareValues(chosen[stage]->GetParameters(), &bench.sheet, &bench.context.globalProperties, buffer);
        }
        for (int32_t stage : { 1, 2 })
        {
            // Pointers into the buffer are taken only now, when the values of both stages are in
            // and it no longer grows.
            stages.parameters[stage] = &chosen[stage]->GetParameters();
            stages.values[stage] = buffer.data() + offsets[stage];
        }
        device.BindPreparedPrograms(stages);
        device.ClearMatrixDirtyBits();
        device.SetBlendState(objects.blend);
        device.SetDepthState(objects.depth);
        device.SetRasterState(objects.raster);
        device.SetStencilState(objects.stencil, 0);
    }
}

// Answers each query with a constant, so binding it needs no real texture. The texel sizes are the
// reciprocals of the 1136 by 640 size and must change with it.
class BenchGrabTexture : public IShaderTexture
{
public:
    uint32_t GetStoredTextureID() const override { return 31; }
    uint32_t GetTextureID() const override { return 31; }
    int32_t GetUsageMode() const override { return 0; }
    int32_t GetStoredColorSpace() const override { return 0; }
    float GetTexelSizeX() const override { return 1.0f / 1136.0f; }
    float GetTexelSizeY() const override { return 1.0f / 640.0f; }
    int32_t GetGpuWidth() const override { return 1136; }
    int32_t GetGpuHeight() const override { return 640; }
    int32_t GetDataWidth() const override { return 1136; }
    int32_t GetDataHeight() const override { return 640; }
    TextureDimension GetDimension() const override { return kTexDim2D; }
    int32_t GetExtraBindingValue() const override { return 0; }
};

// A named grab pass whose sheet was grabbed already, in a map of four
// names, with the context's global sheet holding a dozen values.
struct BenchGrab
{
    BenchGrab()
    {
        pass = Varnith::Pass::Create();
        pass->kind = Varnith::Pass::kGrab;
        map = CreateGrabMap(kMemTempAlloc);
        for (const char* name : { "_BenchGrabA", "_BenchGrabB", "_BenchGrabC", "_BenchGrabD" })
        {
            const int32_t id = Varnith::MakeFastPropertyName(name);
            GrabPassSheet* sheet = NewWithLabel<GrabPassSheet>(kMemTempAlloc, kMemTempAlloc);
            sheet->SetTextureWithScaleOffset(id, &texture, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
            // Marks the sheet as already grabbed, so applying the pass only has to bind the
            // texture.
            sheet->flags = GrabPassSheet::kGrabbed;
            map->sheets[id] = sheet;
            // Overwritten on each turn, so the pass ends up with the last name, _BenchGrabD, while
            // the map holds all four.
            pass->grabTextureName = id;
        }
        for (int i = 0; i < 12; ++i)
            context.globalProperties.SetVector(Varnith::MakeFastPropertyName(("_BenchGlobal" + std::to_string(i)).c_str()), Vector4f(1, 2, 3, 4));
        // Applied once up front, so the global sheet already holds the texture and the timed calls
        // set an existing entry.
        pass->ApplyPreparedGrab(context, *map);
    }
    ~BenchGrab()
    {
        DestroyGrabMap(map);
        pass->Release();
    }

    // The sheets are given the address of this member. It is declared before the context because
    // members are destroyed in reverse order, so it outlives the context's global sheet.
    BenchGrabTexture texture;
    Varnith::Pass* pass;
    GrabPassMap* map;
    ShaderPassContext context;
};

void ApplyPreparedGrabNamed(benchmark::State& state)
{
    BenchGrab bench;
    for (auto _ : state)
    {
        bench.pass->ApplyPreparedGrab(bench.context, *bench.map);
        // Makes the compiler treat memory as read and changed, so the writes into the sheet are
        // not dropped.
        benchmark::ClobberMemory();
    }
}

void SetGrabTextureDirectly(benchmark::State& state)
{
    // Uses the same prepared context as the other side, so the texture goes into a global sheet
    // with the same contents.
    BenchGrab bench;
    const int32_t name = bench.pass->grabTextureName;
    for (auto _ : state)
    {
        bench.context.globalProperties.SetTextureWithScaleOffset(name, &bench.texture, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
        benchmark::ClobberMemory();
    }
}
}

#pragma GCC diagnostic pop

TARVO_BENCHMARK_PROGRAM(ShaderPassBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    // Needed before the runs, since BenchPass and BenchGrab turn strings into property names.
    InitFastPropertyNames();
    SetGfxDevice(NewWithLabel<NoOpDevice>(kMemGfxDevice));

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("FindVariantHit", FindVariantHit);
    benchmark::RegisterBenchmark("StdUnorderedMapHit", StdUnorderedMapHit);
    // Arg adds the count to the reported name, giving "FindBestVariant/256", which is the form the
    // pairs below use.
    for (int64_t count : { 256, 1024 })
    {
        benchmark::RegisterBenchmark("FindBestVariant", FindBestVariant)->Arg(count);
        benchmark::RegisterBenchmark("PlainScoringLoop", PlainScoringLoop)->Arg(count);
    }
    benchmark::RegisterBenchmark("ApplyPassNoOpDevice", ApplyPassNoOpDevice);
    benchmark::RegisterBenchmark("DirectDeviceCalls", DirectDeviceCalls);
    benchmark::RegisterBenchmark("ApplyPreparedGrabNamed", ApplyPreparedGrabNamed);
    benchmark::RegisterBenchmark("SetGrabTextureDirectly", SetGrabTextureDirectly);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // These strings must equal the reported names. They have no "/real_time" ending because these
    // runs are registered without UseRealTime.
    const char* const pairs[][2] = {
        { "FindVariantHit", "StdUnorderedMapHit" },
        { "FindBestVariant/256", "PlainScoringLoop/256" },
        { "FindBestVariant/1024", "PlainScoringLoop/1024" },
        { "ApplyPassNoOpDevice", "DirectDeviceCalls" },
        { "ApplyPreparedGrabNamed", "SetGrabTextureDirectly" },
    };
    reporter.PrintPairs("Ratio of time (lower is faster):", pairs);
    benchmark::Shutdown();
    // The device and then the names are taken down in the reverse order of their setup, after the
    // last run has released its passes.
    DestroyGfxDevice();
    CleanupFastPropertyNames();
    return 0;
}
