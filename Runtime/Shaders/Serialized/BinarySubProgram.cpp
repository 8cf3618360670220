#include "Runtime/Shaders/Serialized/BinarySubProgram.h"
#include <algorithm>
#include <string_view>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Shaders/Serialized/SerializedProgram.h"
#include "Runtime/Shaders/Serialized/ShaderProgramData.h"

namespace
{
// Words the entry has after the GPU program type that nothing reads.
const uint32_t kUnreadWordCount = 4;
// A texture binding's sampler field with every bit set: no sampler.
const uint32_t kNoSamplerField = 0xFFFFFFu;

enum BindingKind : uint32_t
{
    kBindingTexture = 0,
    kBindingConstantBuffer = 1,
    kBindingBuffer = 2,
    kBindingUAV = 3
};

uint64_t PaddedLength(uint32_t length)
{
    return (uint64_t(length) + 3) & ~uint64_t(3);
}

// One text at cursor as a view of the entry's bytes, cursor moved past its
// padding: the checks and cursor moves ReadBinaryEntryString documents.
bool ReadEntryText(const uint8_t*& cursor, const uint8_t* end, std::string_view& text)
{
    if (end - cursor < 4)
        return false;
    const uint32_t length = LoadProgramDataWord(cursor);
    cursor += 4;
    if (PaddedLength(length) > uint64_t(end - cursor))
        return false;
    text = std::string_view(reinterpret_cast<const char*>(cursor), length);
    cursor += PaddedLength(length);
    return true;
}

struct EntryCursor
{
    const uint8_t* position;
    const uint8_t* end;

    bool Word(uint32_t& value)
    {
        if (end - position < 4)
            return false;
        value = LoadProgramDataWord(position);
        position += 4;
        return true;
    }
    // One bound check for the run: a run that does not fit rejects the
    // entry, as its first word past the end would.
    bool Words(uint32_t* values, uint32_t count)
    {
        if (uint64_t(end - position) < uint64_t(count) * 4)
            return false;
        for (uint32_t i = 0; i < count; ++i)
            values[i] = LoadProgramDataWord(position + 4 * i);
        position += 4 * size_t(count);
        return true;
    }
    bool String(core::string& text) { return ReadBinaryEntryString(position, end, text); }
    // A parameter, binding or buffer name, read in place: each is copied
    // once, into its record, instead of through a scratch text first. Names
    // are C texts, so one ends at its first NUL as a copy read back through
    // c_str() would.
    bool Name(std::string_view& name)
    {
        if (!ReadEntryText(position, end, name))
            return false;
        name = name.substr(0, name.find('\0'));
        return true;
    }
};

bool ReadKeywords(EntryCursor& cursor, SerializedSubProgram& program)
{
    uint32_t count = 0;
    if (!cursor.Word(count))
        return false;
    program.m_KeywordSet = ShaderKeywordSet();
    core::string name(kMemTempAlloc);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!cursor.String(name))
            return false;
        program.EnableKeyword(name.c_str());
    }
    return true;
}

bool ReadCode(EntryCursor& cursor, SerializedSubProgram& program)
{
    uint32_t length = 0;
    if (!cursor.Word(length) || PaddedLength(length) > uint64_t(cursor.end - cursor.position))
        return false;
    program.m_ProgramCode.resize_uninitialized(length, true);
    if (program.m_ProgramCode.size() != length)
        return false;
    if (length != 0)
        memcpy(program.m_ProgramCode.data(), cursor.position, length);
    cursor.position += PaddedLength(length);
    return true;
}

bool ReadChannels(EntryCursor& cursor, SerializedSubProgram& program)
{
    uint32_t sourceMap = 0;
    uint32_t count = 0;
    if (!cursor.Word(sourceMap) || !cursor.Word(count))
        return false;
    // Room for every pair the entry can still hold, so the list grows once.
    program.m_Channels.m_Channels.reserve(size_t(std::min<uint64_t>(count, uint64_t(cursor.end - cursor.position) / 8)));
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t pair[2];
        if (!cursor.Words(pair, 2))
            return false;
        program.m_Channels.Bind(int32_t(pair[0]), int32_t(pair[1]));
    }
    program.m_Channels.m_SourceMap = int32_t(uint32_t(program.m_Channels.m_SourceMap) | sourceMap);
    return true;
}

// Group 0 holds the loose uniforms: its name and size are dropped. Every
// later group is a constant buffer that receives its parameters.
bool ReadConstantBuffers(EntryCursor& cursor, SerializedSubProgram& program)
{
    uint32_t groupCount = 0;
    if (!cursor.Word(groupCount))
        return false;
    std::string_view name;
    for (uint32_t group = 0; group < groupCount; ++group)
    {
        uint32_t header[2];
        if (!cursor.Name(name) || !cursor.Words(header, 2))
            return false;
        if (group != 0)
            program.AddConstantBuffer(name, int32_t(header[0]));
        const uint32_t paramCount = header[1];
        for (uint32_t i = 0; i < paramCount; ++i)
        {
            enum { kType, kRows, kColumns, kIsMatrix, kArraySize, kIndex, kFieldCount };
            uint32_t fields[kFieldCount];
            if (!cursor.Name(name) || !cursor.Words(fields, kFieldCount))
                return false;
            if (fields[kIsMatrix] != 0)
                program.AddMatrixParam(name, int32_t(fields[kIndex]), int32_t(fields[kArraySize]), int32_t(fields[kType]), int32_t(fields[kRows]));
            else
                program.AddVectorParam(name, int32_t(fields[kIndex]), int32_t(fields[kArraySize]), int32_t(fields[kType]), int32_t(fields[kColumns]));
        }
    }
    return true;
}

bool ReadBindings(EntryCursor& cursor, SerializedSubProgram& program)
{
    uint32_t count = 0;
    if (!cursor.Word(count))
        return false;
    std::string_view name;
    for (uint32_t i = 0; i < count; ++i)
    {
        enum { kKind, kA, kB, kFieldCount };
        uint32_t fields[kFieldCount];
        if (!cursor.Name(name) || !cursor.Words(fields, kFieldCount))
            return false;
        const int32_t a = int32_t(fields[kA]);
        switch (fields[kKind])
        {
            case kBindingTexture:
            {
                const uint32_t sampler = fields[kB] >> 8;
                program.AddTextureParam(name, a, sampler == kNoSamplerField ? -1 : int32_t(sampler), int32_t(fields[kB] & 0xFF));
                break;
            }
            case kBindingConstantBuffer:
                program.AddConstantBufferBinding(name, a);
                break;
            case kBindingBuffer:
                program.AddBufferParam(name, a);
                break;
            case kBindingUAV:
                program.AddUAVParam(name, a, int32_t(fields[kB]));
                break;
            default:
                break;
        }
    }
    return true;
}

bool ReadEntry(EntryCursor& cursor, SerializedSubProgram& program)
{
    uint32_t header[2 + kUnreadWordCount];
    if (!cursor.Words(header, 2 + kUnreadWordCount) || header[0] != kBinarySubProgramMagic)
        return false;
    program.m_GpuProgramType = int8_t(header[1]);
    return ReadKeywords(cursor, program) && ReadCode(cursor, program) && ReadChannels(cursor, program)
        && ReadConstantBuffers(cursor, program) && ReadBindings(cursor, program);
}
}

int32_t ReadBinarySubProgramGpuType(const uint8_t* begin, const uint8_t* end)
{
    if (begin == nullptr || end - begin < 8 || LoadProgramDataWord(begin) != kBinarySubProgramMagic)
        return 0;
    return int32_t(LoadProgramDataWord(begin + 4));
}

SerializedSubProgram* ReadBinarySubProgram(const uint8_t* begin, const uint8_t* end)
{
    if (begin == nullptr || end < begin)
        return nullptr;
    SerializedSubProgram* program = NewWithLabel<SerializedSubProgram>(kMemShader);
    if (program == nullptr)
        return nullptr;
    EntryCursor cursor = { begin, end };
    if (ReadEntry(cursor, *program))
        return program;
    DeleteWithLabel(program, kMemShader);
    return nullptr;
}

bool ReadBinaryEntryString(const uint8_t*& cursor, const uint8_t* end, core::string& text)
{
    std::string_view view;
    if (!ReadEntryText(cursor, end, view))
        return false;
    text.assign(view.data(), view.size());
    return true;
}
