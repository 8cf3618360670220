#pragma once
// The programs of a pass as stored: per stage a list of compiled variants
// (sub-programs), each with its vertex channel bindings, keywords, value
// parameters, constant buffers, textures, buffers and unordered-access views.
// A stored variant names its compiled code by an index into the shader's
// unpacked program data and its parameter and keyword names by indices into
// the pass's name table; in memory the names are texts and the keywords a
// keyword set (see SerializedPass). The same record is filled straight from
// a binary program entry, with names as texts and no name indices.
#include <cstdint>
#include <string_view>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Shaders/Serialized/SerializedRecordTraits.h"
#include "Runtime/Shaders/Keywords/ShaderKeywords.h"

template<class T>
using ShaderRecordList = std::vector<T, stl_allocator<T, kMemShader> >;

// Stored as two signed bytes.
struct ShaderBindChannel
{
    int32_t source = 0;
    int32_t target = 0;

    static const char* GetTypeString() { return "ShaderBindChannel"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ParserBindChannels
{
    ShaderRecordList<ShaderBindChannel> m_Channels;
    // Bit s set for every bound source s.
    int32_t m_SourceMap = 0;

    // Target -1 only marks the source; a binding of the same target takes
    // the new source; otherwise the pair is appended. Bit (source & 31) is
    // set in every case.
    void Bind(int32_t source, int32_t target);

    static const char* GetTypeString() { return "ParserBindChannels"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Every parameter record starts with its name text (never stored), then the
// stored fields; a name index of -1 means no name.
struct VectorParameter
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    int32_t m_Index = 0;
    int32_t m_ArraySize = 0;
    int8_t m_Type = 0;
    int8_t m_Dim = 0;

    static const char* GetTypeString() { return "VectorParameter"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct MatrixParameter
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    int32_t m_Index = 0;
    int32_t m_ArraySize = 0;
    int8_t m_Type = 0;
    int8_t m_RowCount = 0;

    static const char* GetTypeString() { return "MatrixParameter"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct TextureParameter
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    int32_t m_Index = 0;
    // -1: no separate sampler.
    int32_t m_SamplerIndex = 0;
    int8_t m_Dim = 0;

    static const char* GetTypeString() { return "TextureParameter"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A buffer, or the binding slot of a constant buffer.
struct BufferBinding
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    int32_t m_Index = 0;

    static const char* GetTypeString() { return "BufferBinding"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Stored with the matrices before the vectors.
struct ConstantBuffer
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    ShaderRecordList<MatrixParameter> m_MatrixParams;
    ShaderRecordList<VectorParameter> m_VectorParams;
    // In bytes.
    int32_t m_Size = 0;

    static const char* GetTypeString() { return "ConstantBuffer"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct UAVParameter
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    int32_t m_Index = 0;
    int32_t m_OriginalIndex = 0;

    static const char* GetTypeString() { return "UAVParameter"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

enum : uint32_t { kNoProgramBlobIndex = 0xFFFFFFFFu };
enum : int8_t { kAllShaderHardwareTiers = 3 };

// Version 2.
struct SerializedSubProgram
{
    // Reserves room for eight vectors, four matrices and four textures.
    SerializedSubProgram();

    // kNoProgramBlobIndex when the record itself is complete.
    uint32_t m_BlobIndex = kNoProgramBlobIndex;
    ParserBindChannels m_Channels;
    // Keywords as indices into the pass's name table (stored form).
    ShaderRecordList<uint16_t> m_KeywordIndices;
    int8_t m_ShaderHardwareTier = kAllShaderHardwareTiers;
    int8_t m_GpuProgramType = 0;
    ShaderRecordList<VectorParameter> m_VectorParams;
    ShaderRecordList<MatrixParameter> m_MatrixParams;
    ShaderRecordList<TextureParameter> m_TextureParams;
    ShaderRecordList<BufferBinding> m_BufferParams;
    ShaderRecordList<ConstantBuffer> m_ConstantBuffers;
    ShaderRecordList<BufferBinding> m_ConstantBufferBindings;
    ShaderRecordList<UAVParameter> m_UAVParams;

    // Never stored: the program code (from a binary entry) and the keywords
    // as bits of the keyword registry.
    dynamic_array<uint8_t> m_ProgramCode{ kMemShader };
    ShaderKeywordSet m_KeywordSet;

    // Sets the keyword's bit, registering a new name; a name the registry
    // cannot take sets nothing.
    void EnableKeyword(const char* name);

    // Each appends one element with the name copied and name index -1.
    void AddConstantBuffer(std::string_view name, int32_t size);
    void AddConstantBufferBinding(std::string_view name, int32_t index);
    // Into the last constant buffer when there is one, else the record's own list.
    void AddVectorParam(std::string_view name, int32_t index, int32_t arraySize, int32_t type, int32_t dimension);
    void AddMatrixParam(std::string_view name, int32_t index, int32_t arraySize, int32_t type, int32_t rowCount);
    void AddTextureParam(std::string_view name, int32_t index, int32_t samplerIndex, int32_t dimension);
    void AddBufferParam(std::string_view name, int32_t index);
    void AddUAVParam(std::string_view name, int32_t index, int32_t originalIndex);

    static const char* GetTypeString() { return "SerializedSubProgram"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SerializedProgram
{
    ShaderRecordList<SerializedSubProgram> m_SubPrograms;

    static const char* GetTypeString() { return "SerializedProgram"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

SHADER_RECORD_SERIALIZE_TRAITS(ShaderBindChannel, 2)
SHADER_RECORD_SERIALIZE_TRAITS(ParserBindChannels, 8)
SHADER_RECORD_SERIALIZE_TRAITS(VectorParameter, 16)
SHADER_RECORD_SERIALIZE_TRAITS(MatrixParameter, 16)
SHADER_RECORD_SERIALIZE_TRAITS(TextureParameter, 16)
SHADER_RECORD_SERIALIZE_TRAITS(BufferBinding, 8)
SHADER_RECORD_SERIALIZE_TRAITS(ConstantBuffer, 16)
SHADER_RECORD_SERIALIZE_TRAITS(UAVParameter, 12)
SHADER_RECORD_SERIALIZE_TRAITS(SerializedSubProgram, 44)
SHADER_RECORD_SERIALIZE_TRAITS(SerializedProgram, 4)
