// Shader program data under arbitrary input, read two ways: as one
// platform's unpacked program data, whose every table entry is looked up and
// parsed by both entry readers; and as a streamed Shader record, which
// chooses a platform block and unpacks it (no device: the first block),
// after which the unpacked data is read the same way.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Shaders/Serialized/BinarySubProgram.h"
#include "Runtime/Shaders/Serialized/SerializedProgram.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "fuzz/FuzzGraphicsStartup.h"

namespace
{
void ReadEveryEntry(const ShaderProgramData& data)
{
    const uint32_t count = GetProgramDataEntryCount(data);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* begin = nullptr;
        const uint8_t* end = nullptr;
        if (!FindProgramDataEntry(data, i, begin, end))
            continue;
        ReadBinarySubProgramGpuType(begin, end);
        DeleteWithLabel(ReadBinarySubProgram(begin, end), kMemShader);
    }
}

void ReadShaderRecord(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> input(kMemTempAlloc);
    input.resize_uninitialized(size);
    if (size != 0)
        memcpy(input.data(), data, size);
    Shader* shader = NewWithLabel<Shader>(kMemShader, kMemShader, kCreateObjectDefault);
    MemoryCacheReader source(input);
    StreamedReader reader(0, kMemShader);
    reader.GetCachedReader().InitRead(source, 0, input.size());
    shader->SerializeStreamedRead(reader);
    reader.GetCachedReader().End();
    ReadEveryEntry(shader->GetProgramData());
    DeleteWithLabel(shader, kMemShader);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartGraphicsForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ShaderProgramData programData(kMemTempAlloc);
    programData.resize_uninitialized(size);
    if (size != 0)
        memcpy(programData.data(), data, size);
    ReadEveryEntry(programData);
    ReadShaderRecord(data, size);
    return 0;
}
