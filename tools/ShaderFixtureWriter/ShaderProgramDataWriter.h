#pragma once
// Writes shader program data for test fixtures, fuzz seeds and the data
// builder: binary sub-program entries, the entry table of one platform's
// unpacked data, LZ4 program blocks and whole streamed Shader records with
// blocks (the engine's own writer stores none). The engine never writes
// these.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Shaders/Serialized/BinarySubProgram.h"
#include "Runtime/Shaders/Serialized/SerializedProgram.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Shaders/Serialized/ShaderProgramData.h"

typedef dynamic_array<uint8_t> FixtureBytes;

struct ProgramEntryParameter
{
    core::string name;
    uint32_t type = 0;
    uint32_t rows = 0;
    uint32_t columns = 0;
    uint32_t isMatrix = 0;
    uint32_t arraySize = 0;
    uint32_t index = 0;
};

struct ProgramEntryBufferGroup
{
    core::string name;
    uint32_t size = 0;
    ShaderRecordList<ProgramEntryParameter> parameters;
};

struct ProgramEntryBinding
{
    core::string name;
    uint32_t kind = 0;
    uint32_t a = 0;
    uint32_t b = 0;
};

struct ProgramEntryChannel
{
    uint32_t source = 0;
    uint32_t target = 0;
};

// One binary sub-program entry, field by field.
struct ProgramEntry
{
    uint32_t magic = kBinarySubProgramMagic;
    uint32_t gpuProgramType = 0;
    uint32_t unreadWords[4] = { 0, 0, 0, 0 };
    ShaderRecordList<core::string> keywords;
    FixtureBytes code{ kMemTempAlloc };
    uint32_t sourceMap = 0;
    ShaderRecordList<ProgramEntryChannel> channels;
    // The first group holds the loose uniforms.
    ShaderRecordList<ProgramEntryBufferGroup> bufferGroups;
    ShaderRecordList<ProgramEntryBinding> bindings;
};

FixtureBytes WriteProgramEntry(const ProgramEntry& entry);

// Unpacked data: the entry table, then the entries back to back.
FixtureBytes WriteProgramData(const ShaderRecordList<FixtureBytes>& entries);

// Compresses unpacked into one LZ4 block appended to blocks' blob, for
// compiler platform platform. False when compression fails.
bool AddProgramBlock(ShaderProgramBlocks& blocks, uint32_t platform, const FixtureBytes& unpacked);

// A streamed (little-endian) Shader record: name, parsed form (its passes
// get their name indices), blocks, dependencies (instance IDs written as
// references without a file) and the baked flag.
FixtureBytes WriteShaderRecord(const char* name, SerializedShader& parsedForm, ShaderProgramBlocks& blocks,
    dynamic_array<ShaderReference>& dependencies, bool baked);
