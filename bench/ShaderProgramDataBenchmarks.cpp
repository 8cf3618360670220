// Shader program data beside the raw work it contains: a streamed read of a
// Shader record with a 1 MB program block (platform choice and unpacking
// included) beside LZ4_decompress_safe of the same block alone; reading
// every entry of the block with ReadBinarySubProgram beside a memcpy of the
// same bytes. Ratios are printed after the runs.
#include <benchmark/benchmark.h>
#include <lz4.h>
#include <cstring>
#include "Runtime/Core/CoreModuleRegistration.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRatios.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// 256 entries of 4,000 code bytes make 1,024,000 bytes before the entry headers, which is the 1 MB
// block.
const uint32_t kEntryCount = 256;
const uint32_t kCodeSize = 4000;

struct ProgramBlockData
{
    FixtureBytes unpacked{ kMemTempAlloc };
    ShaderProgramBlocks blocks;
    FixtureBytes record{ kMemTempAlloc };
};

const ProgramBlockData& ProgramData()
{
    // Built once, on the first call. The main program makes that call before any run, so
    // generating and compressing the data falls outside every timing.
    static const ProgramBlockData data = [] {
        ProgramBlockData made;
        ShaderRecordList<FixtureBytes> entries;
        for (uint32_t i = 0; i < kEntryCount; ++i)
        {
            // The product wraps modulo 2^32, and the shift runs from 0 to 18 as b cycles through
            // 7. With i = 0 and b = 1, 0x9E3779B1 >> 3 keeps the low byte 0x36. At b = 0 nothing
            // is shifted, so the first byte is i itself and no two of the 256 entries are equal.
            ProgramEntry entry = MakeFixtureProgramEntry(kCodeSize);
            // Code that compresses about as well as compiled programs do.
            for (uint32_t b = 0; b < kCodeSize; ++b)
                entry.code[b] = uint8_t((b * 2654435761u + i) >> ((b % 7) * 3));
            entries.push_back(WriteProgramEntry(entry));
        }
        made.unpacked = WriteProgramData(entries);
        AddProgramBlock(made.blocks, 5, made.unpacked);
        SerializedShader form;
        BuildFixtureShaderForm(form);
        // Left empty: the record names no other shaders, so the read is dominated by the program
        // block.
        dynamic_array<ShaderReference> dependencies(kMemTempAlloc);
        made.record = WriteShaderRecord("Bench", form, made.blocks, dependencies, true);
        return made;
    }();
    return data;
}

void ReadShaderRecord(benchmark::State& state)
{
    dynamic_array<uint8_t> input = ProgramData().record;
    MemoryCacheReader source(input);
    for (auto _ : state)
    {
        // Every pass reads into a new object, so its creation and deletion count towards the
        // measured time.
        Shader* shader = NewWithLabel<Shader>(kMemShader, kMemShader, kCreateObjectDefault);
        StreamedReader reader(0, kMemShader);
        // The read window spans the whole record from byte 0. It must be opened before the
        // transfer starts and is closed with End once the shader has taken its data.
        reader.GetCachedReader().InitRead(source, 0, input.size());
        shader->SerializeStreamedRead(reader);
        reader.GetCachedReader().End();
        benchmark::DoNotOptimize(shader->GetProgramData().data());
        DeleteWithLabel(shader, kMemShader);
    }
}

void Lz4DecompressBlock(benchmark::State& state)
{
    const ShaderProgramBlocks& blocks = ProgramData().blocks;
    FixtureBytes output(kMemTempAlloc);
    // Sized once, before the loop, to the block's exact unpacked length. LZ4_decompress_safe
    // writes no further than the capacity it is given, so a smaller buffer would make it fail
    // instead of unpacking.
    output.resize_uninitialized(blocks.decompressedLengths[0]);
    for (auto _ : state)
        benchmark::DoNotOptimize(LZ4_decompress_safe(reinterpret_cast<const char*>(blocks.compressedBlob.data()),
            reinterpret_cast<char*>(output.data()), int(blocks.compressedLengths[0]), int(output.size())));
}

void ReadEveryEntry(benchmark::State& state)
{
    ShaderProgramData data(kMemTempAlloc);
    // The benchmark works on its own copy in the container type that the entry functions take; the
    // copy is made before timing starts.
    data.resize_uninitialized(ProgramData().unpacked.size());
    memcpy(data.data(), ProgramData().unpacked.data(), data.size());
    for (auto _ : state)
    {
        const uint32_t count = GetProgramDataEntryCount(data);
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint8_t* begin = nullptr;
            const uint8_t* end = nullptr;
            // An index without an entry is passed over. The sub-program read from the range is
            // deleted at once, so each entry costs one parse together with its allocation and
            // release.
            if (FindProgramDataEntry(data, i, begin, end))
                DeleteWithLabel(ReadBinarySubProgram(begin, end), kMemShader);
        }
    }
}

void MemcpyEntries(benchmark::State& state)
{
    const FixtureBytes& unpacked = ProgramData().unpacked;
    FixtureBytes copy(kMemTempAlloc);
    copy.resize_uninitialized(unpacked.size());
    for (auto _ : state)
    {
        memcpy(copy.data(), unpacked.data(), unpacked.size());
        // Makes the compiler assume that the copied bytes are read, since otherwise it could drop
        // a copy nobody looks at.
        benchmark::ClobberMemory();
    }
}
}

TARVO_BENCHMARK_PROGRAM(ShaderProgramDataBenchmarks)
{
    StartBenchmarkEngine(argc, argv);
    // Both modules register their callbacks before ExecuteInitCallbacks runs them; a module
    // registered later would miss that call.
    RegisterCoreModuleCallbacks();
    RegisterGfxDeviceModuleCallbacks();
    ExecuteInitCallbacks();
    ProgramData();

    benchmark::Initialize(&argc, argv);
    // UseRealTime adds "/real_time" to the reported name, so the ratio lookups below must carry
    // the same suffix.
    benchmark::RegisterBenchmark("ReadShaderRecord", ReadShaderRecord)->UseRealTime();
    benchmark::RegisterBenchmark("Lz4DecompressBlock", Lz4DecompressBlock)->UseRealTime();
    benchmark::RegisterBenchmark("ReadEveryEntry", ReadEveryEntry)->UseRealTime();
    benchmark::RegisterBenchmark("MemcpyEntries", MemcpyEntries)->UseRealTime();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    printf("\nRatio of time (lower is faster):\n");
    PrintTimeRatio(reporter, "ReadShaderRecord/real_time", "Lz4DecompressBlock/real_time");
    PrintTimeRatio(reporter, "ReadEveryEntry/real_time", "MemcpyEntries/real_time");
    benchmark::Shutdown();
    return 0;
}
