// Building shaders and finding them by name, each beside the raw work of the
// same size: BuildRuntimeShader of a two-pass form with 128 variants per
// stage on a null device beside a streamed read of the same stored form;
// ScriptMapper::FindShader over 500 names beside equal_range on a
// std::multimap of the same names. Ratios are printed after the runs.
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Shaders/Build/ShaderBuild.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/NoOpGfxDevice.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Times two shader operations against simpler work on the same data. Data() builds one shader form
// and its serialized record: BuildRuntimeShaderOfForm builds from the form, while
// StreamedReadOfForm reads the record back. FindShaderByName and MultimapEqualRange share NameOf
// and LookupOrder, so both look up the same names in the same sequence. The main program installs
// the device and calls Data() before any run, which keeps that preparation out of the timings.
const int kVariantsPerStage = 128;
const int kNameCount = 500;

// A variant with keywords, loose values, a constant buffer and textures.
SerializedSubProgram Variant(int index)
{
    SerializedSubProgram variant;
    variant.m_GpuProgramType = 4;
    variant.m_Channels.Bind(0, 12);
    variant.m_Channels.Bind(3, 14);
    // The low three bits of the index pick one keyword from each pair. Index 5 (binary 101) gives
    // SHADOWS_SCREEN, FOG_EXP and DIRLIGHTMAP_COMBINED. That makes 8 combinations, so 128 variants
    // hold each one 16 times.
    variant.EnableKeyword(index & 1 ? "SHADOWS_SCREEN" : "LIGHTMAP_ON");
    variant.EnableKeyword(index & 2 ? "FOG_LINEAR" : "FOG_EXP");
    variant.EnableKeyword(index & 4 ? "DIRLIGHTMAP_COMBINED" : "VERTEXLIGHT_ON");
    variant.AddVectorParam("_Color", 0, 0, 0, 4);
    variant.AddVectorParam("_MainTex_ST", 16, 0, 0, 4);
    // The call order matters: the two vectors above are loose values, while those added after this
    // line belong to the buffer, which is why their offsets start again at 0.
    variant.AddConstantBuffer("PerMaterial", 96);
    variant.AddVectorParam("_Tint", 0, 0, 0, 4);
    variant.AddMatrixParam("_Transform", 16, 0, 0, 4);
    variant.AddTextureParam("_MainTex", 0, 0, 2);
    variant.AddTextureParam("_BumpMap", 1, 1, 2);
    const char code[] = "void main() {}";
    // sizeof counts the terminating zero, so 15 bytes are stored for 14 characters.
    variant.m_ProgramCode.resize_uninitialized(sizeof(code));
    memcpy(variant.m_ProgramCode.data(), code, sizeof(code));
    return variant;
}

struct BuildData
{
    SerializedShader form;
    FixtureBytes record{ kMemTempAlloc };
};

const BuildData& Data()
{
    // A function-local static is built once, on the first call, and later calls return the same
    // object. Both benchmarks therefore work on one form.
    static const BuildData data = [] {
        BuildData made;
        made.form.m_Name = "Bench/Build";
        made.form.m_SubShaders.resize(1);
        for (const char* name : { "FORWARD", "SHADOWCASTER" })
        {
            SerializedPass pass;
            pass.m_State.m_Name = name;
            // Bits 1 and 2 stand for the two stages filled below, so the mask must change together
            // with the stage loop.
            pass.m_ProgramMask = (1u << 1) | (1u << 2);
            // Two stages of 128 variants in each of two passes give 512 variants in the whole
            // form.
            for (int stage = 1; stage <= 2; ++stage)
                for (int i = 0; i < kVariantsPerStage; ++i)
                    pass.m_Programs[stage].m_SubPrograms.push_back(Variant(i));
            made.form.m_SubShaders[0].m_Passes.push_back(pass);
        }
        ShaderProgramBlocks noBlocks;
        dynamic_array<ShaderReference> dependencies(kMemTempAlloc);
        // The record is written from a copy, so the form used for building stays as it was made
        // here.
        SerializedShader written = made.form;
        made.record = WriteShaderRecord("Bench/Build", written, noBlocks, dependencies, true);
        return made;
    }();
    return data;
}

void BuildRuntimeShaderOfForm(benchmark::State& state)
{
    const SerializedShader& form = Data().form;
    dynamic_array<ShaderReference> dependencies(kMemTempAlloc);
    for (auto _ : state)
    {
        Varnith::RuntimeShader* shader = BuildRuntimeShader(form, dependencies, true, nullptr);
        benchmark::DoNotOptimize(shader);
        // Destroying the shader is part of the timed work and keeps memory from growing with the
        // iterations. The read benchmark deletes its shader inside the loop as well.
        Varnith::RuntimeShader::Destroy(shader);
    }
}

void StreamedReadOfForm(benchmark::State& state)
{
    dynamic_array<uint8_t> input = Data().record;
    MemoryCacheReader source(input);
    for (auto _ : state)
    {
        // Each iteration reads into a new Shader, so no state is left over from the read before.
        Shader* shader = NewWithLabel<Shader>(kMemShader, kMemShader, kCreateObjectFromNonMainThread);
        StreamedReader reader(0, kMemShader);
        // The one source is reused; starting at offset 0 reads the whole record again.
        reader.GetCachedReader().InitRead(source, 0, input.size());
        shader->SerializeStreamedRead(reader);
        reader.GetCachedReader().End();
        benchmark::DoNotOptimize(&shader->GetParsedForm());
        DeleteWithLabel(shader, kMemShader);
    }
}

std::string NameOf(int index)
{
    // The index at the end makes each name unique, while the long common start makes comparisons
    // work further into the string. Index 20 gives "Bench/Category3/Shader20".
    return "Bench/Category" + std::to_string(index % 17) + "/Shader" + std::to_string(index);
}

// Lookups of every known name, in a scrambled order.
std::vector<int> LookupOrder()
{
    // 211 and 500 share no factor, so each index appears exactly once: 0, 211, 422, 133 and so on.
    // A new name count must keep that property.
    std::vector<int> order;
    for (int i = 0; i < kNameCount; ++i)
        order.push_back((i * 211) % kNameCount);
    return order;
}

void FindShaderByName(benchmark::State& state)
{
    ScriptMapper* mapper = static_cast<ScriptMapper*>(Object::Produce(&TypeRecords::ScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<core::string> names;
    std::vector<Shader*> shaders;
    // The shaders first, then the names, as a loaded mapper has them.
    for (int i = 0; i < kNameCount; ++i)
        shaders.push_back(static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault)));
    for (int i = 0; i < kNameCount; ++i)
    {
        // The strings are made ahead of the loop, so a timed lookup does not pay for converting
        // its name.
        names.push_back(core::string(NameOf(i).c_str()));
        mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shaders[static_cast<size_t>(i)]->GetInstanceID() }, names.back());
    }
    // The entries went straight into m_ObjectToName, so the name-to-object side has to be rebuilt
    // from them before the first lookup.
    mapper->m_Shaders.RebuildNameToObject();
    const std::vector<int> order = LookupOrder();
    for (auto _ : state)
        for (int index : order)
            benchmark::DoNotOptimize(mapper->FindShader(names[static_cast<size_t>(index)]));
    // The mapper refers to the shaders by instance ID, so they are destroyed only once the last
    // lookup is done.
    for (Shader* shader : shaders)
        DestroySingleObject(shader);
    DestroySingleObject(mapper);
}

void MultimapEqualRange(benchmark::State& state)
{
    std::multimap<std::string, int32_t> map;
    std::vector<std::string> names;
    for (int i = 0; i < kNameCount; ++i)
    {
        names.push_back(NameOf(i));
        map.emplace(names.back(), i + 1);
    }
    const std::vector<int> order = LookupOrder();
    for (auto _ : state)
        for (int index : order)
        {
            const auto range = map.equal_range(names[static_cast<size_t>(index)]);
            // Reading range.first without a test for end() is valid because each name looked up
            // was inserted above.
            benchmark::DoNotOptimize(range.first->second);
        }
}
}

TARVO_BENCHMARK_PROGRAM(ShaderBuildBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr, RegisterGfxDeviceModuleCallbacks);
    // The device has to be in place before the first runtime shader is built.
    SetGfxDevice(NewWithLabel<NoOpDevice>(kMemGfxDevice));
    Data();

    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BuildRuntimeShader", BuildRuntimeShaderOfForm)->UseRealTime();
    benchmark::RegisterBenchmark("StreamedReadOfForm", StreamedReadOfForm)->UseRealTime();
    benchmark::RegisterBenchmark("FindShader", FindShaderByName)->UseRealTime();
    benchmark::RegisterBenchmark("MultimapEqualRange", MultimapEqualRange)->UseRealTime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    printf("\nRatio of time (lower is faster):\n");
    // The names carry "/real_time" because the runs were registered with UseRealTime; without it
    // they would not match the reported names.
    PrintTimeRatio(reporter, "BuildRuntimeShader/real_time", "StreamedReadOfForm/real_time");
    PrintTimeRatio(reporter, "FindShader/real_time", "MultimapEqualRange/real_time");
    benchmark::Shutdown();
    return 0;
}
