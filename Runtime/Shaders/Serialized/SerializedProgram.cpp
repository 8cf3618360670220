/*
 * Fills sub-program records and moves them to and from their stored form. The Add methods append
 * named records and Bind merges channel pairs; the constant buffer added last receives the vector
 * and matrix parameters that follow, so the order of calls decides where a parameter lands. The
 * Transfer templates define the stored layout by the order of their calls. They pass name indices
 * and not texts, so a pass has to build its indices before a write and restore its names after a
 * read.
 */
#include "Runtime/Shaders/Serialized/SerializedProgram.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

template<class TransferFunction>
void ShaderBindChannel::Transfer(TransferFunction& transfer)
{
    // Goes through byte-sized locals because the same code serves reading and writing. The members
    // are reassigned in both cases, which leaves values from -128 to 127 unchanged.
    int8_t storedSource = int8_t(source);
    int8_t storedTarget = int8_t(target);
    transfer.Transfer(storedSource, "source");
    transfer.Transfer(storedTarget, "target");
    source = storedSource;
    target = storedTarget;
}

void ParserBindChannels::Bind(int32_t source, int32_t target)
{
    // The mask keeps the shift within 0 to 31: source 33 sets bit 1, and -1 sets bit 31.
    m_SourceMap = int32_t(uint32_t(m_SourceMap) | (1u << (uint32_t(source) & 31u)));
    if (target == -1)
        return;
    for (ShaderBindChannel& channel : m_Channels)
    {
        if (channel.target == target)
        {
            // The old source's bit stays in the map: binding 0 and then 2 to target 3 leaves the
            // one pair {2, 3} and the map 1 | 4 = 5.
            channel.source = source;
            return;
        }
    }
    m_Channels.push_back(ShaderBindChannel{ source, target });
}

template<class TransferFunction>
void ParserBindChannels::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Channels, "m_Channels");
    // Pairs are two bytes each, so an odd number of them would leave the map off a four-byte
    // boundary.
    transfer.Align();
    transfer.Transfer(m_SourceMap, "m_SourceMap");
}

template<class TransferFunction>
void VectorParameter::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    transfer.Transfer(m_Index, "m_Index");
    transfer.Transfer(m_ArraySize, "m_ArraySize");
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_Dim, "m_Dim");
    // Three words and two bytes make 14; the padding brings the record to 16, so the next one
    // starts on a word boundary.
    transfer.Align();
}

template<class TransferFunction>
void MatrixParameter::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    transfer.Transfer(m_Index, "m_Index");
    transfer.Transfer(m_ArraySize, "m_ArraySize");
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_RowCount, "m_RowCount");
    transfer.Align();
}

template<class TransferFunction>
void TextureParameter::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    transfer.Transfer(m_Index, "m_Index");
    transfer.Transfer(m_SamplerIndex, "m_SamplerIndex");
    transfer.Transfer(m_Dim, "m_Dim");
    transfer.Align();
}

template<class TransferFunction>
void BufferBinding::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    transfer.Transfer(m_Index, "m_Index");
}

template<class TransferFunction>
void ConstantBuffer::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    transfer.Transfer(m_MatrixParams, "m_MatrixParams");
    transfer.Transfer(m_VectorParams, "m_VectorParams");
    transfer.Transfer(m_Size, "m_Size");
}

template<class TransferFunction>
void UAVParameter::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    transfer.Transfer(m_Index, "m_Index");
    transfer.Transfer(m_OriginalIndex, "m_OriginalIndex");
}

SerializedSubProgram::SerializedSubProgram()
{
    m_VectorParams.reserve(8);
    m_MatrixParams.reserve(4);
    m_TextureParams.reserve(4);
}

void SerializedSubProgram::EnableKeyword(const char* name)
{
    ShaderKeywordRegistry* registry = ShaderKeywordRegistry::Get();
    if (registry == nullptr)
        return;
    // The index is used only if the registry reports the name as registered; otherwise a refused
    // name could set a bit that is not its own.
    bool registered = false;
    const int32_t index = registry->GetKeywordIndex(name, &registered);
    if (registered)
        m_KeywordSet.Enable(index);
}

namespace
{
// Fields other than the name keep their defaults. The reference holds only until the next append
// to the same list, which may move the elements.
template<class Record>
Record& AppendNamed(ShaderRecordList<Record>& list, std::string_view name)
{
    list.emplace_back();
    list.back().m_Name.assign(name.data(), name.size());
    return list.back();
}
}

// From here on vector and matrix parameters go into this buffer, so loose uniforms have to be
// added before the first one.
void SerializedSubProgram::AddConstantBuffer(std::string_view name, int32_t size)
{
    AppendNamed(m_ConstantBuffers, name).m_Size = size;
}

void SerializedSubProgram::AddConstantBufferBinding(std::string_view name, int32_t index)
{
    AppendNamed(m_ConstantBufferBindings, name).m_Index = index;
}

void SerializedSubProgram::AddVectorParam(std::string_view name, int32_t index, int32_t arraySize, int32_t type, int32_t dimension)
{
    VectorParameter& param = AppendNamed(m_ConstantBuffers.empty() ? m_VectorParams : m_ConstantBuffers.back().m_VectorParams, name);
    param.m_Index = index;
    param.m_ArraySize = arraySize;
    param.m_Type = int8_t(type);
    param.m_Dim = int8_t(dimension);
}

void SerializedSubProgram::AddMatrixParam(std::string_view name, int32_t index, int32_t arraySize, int32_t type, int32_t rowCount)
{
    MatrixParameter& param = AppendNamed(m_ConstantBuffers.empty() ? m_MatrixParams : m_ConstantBuffers.back().m_MatrixParams, name);
    param.m_Index = index;
    param.m_ArraySize = arraySize;
    param.m_Type = int8_t(type);
    param.m_RowCount = int8_t(rowCount);
}

// Unlike vectors and matrices, textures stay in the record's own list even when constant buffers
// exist.
void SerializedSubProgram::AddTextureParam(std::string_view name, int32_t index, int32_t samplerIndex, int32_t dimension)
{
    TextureParameter& param = AppendNamed(m_TextureParams, name);
    param.m_Index = index;
    param.m_SamplerIndex = samplerIndex;
    param.m_Dim = int8_t(dimension);
}

void SerializedSubProgram::AddBufferParam(std::string_view name, int32_t index)
{
    AppendNamed(m_BufferParams, name).m_Index = index;
}

void SerializedSubProgram::AddUAVParam(std::string_view name, int32_t index, int32_t originalIndex)
{
    UAVParameter& param = AppendNamed(m_UAVParams, name);
    param.m_Index = index;
    param.m_OriginalIndex = originalIndex;
}

namespace
{
const int32_t kSubProgramVersion = 2;
}

template<class TransferFunction>
void SerializedSubProgram::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kSubProgramVersion);
    transfer.Transfer(m_BlobIndex, "m_BlobIndex");
    transfer.Transfer(m_Channels, "m_Channels");
    // The tier and type bytes follow the indices without padding.
    transfer.Transfer(m_KeywordIndices, "m_KeywordIndices");
    transfer.Transfer(m_ShaderHardwareTier, "m_ShaderHardwareTier");
    transfer.Transfer(m_GpuProgramType, "m_GpuProgramType");
    // One Align covers the 16-bit indices and the two bytes: three indices give 6 + 2 = 8 and need
    // no padding, two give 4 + 2 = 6 and are padded to 8.
    transfer.Align();
    transfer.Transfer(m_VectorParams, "m_VectorParams");
    transfer.Transfer(m_MatrixParams, "m_MatrixParams");
    transfer.Transfer(m_TextureParams, "m_TextureParams");
    transfer.Transfer(m_BufferParams, "m_BufferParams");
    transfer.Transfer(m_ConstantBuffers, "m_ConstantBuffers");
    transfer.Transfer(m_ConstantBufferBindings, "m_ConstantBufferBindings");
    transfer.Transfer(m_UAVParams, "m_UAVParams");
}

template<class TransferFunction>
void SerializedProgram::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_SubPrograms, "m_SubPrograms");
}

// The Transfer bodies are defined in this source file, so a record type needs its line here before
// other sources can link to them.
INSTANTIATE_TEMPLATE_TRANSFER(ShaderBindChannel)
INSTANTIATE_TEMPLATE_TRANSFER(ParserBindChannels)
INSTANTIATE_TEMPLATE_TRANSFER(VectorParameter)
INSTANTIATE_TEMPLATE_TRANSFER(MatrixParameter)
INSTANTIATE_TEMPLATE_TRANSFER(TextureParameter)
INSTANTIATE_TEMPLATE_TRANSFER(BufferBinding)
INSTANTIATE_TEMPLATE_TRANSFER(ConstantBuffer)
INSTANTIATE_TEMPLATE_TRANSFER(UAVParameter)
INSTANTIATE_TEMPLATE_TRANSFER(SerializedSubProgram)
INSTANTIATE_TEMPLATE_TRANSFER(SerializedProgram)
