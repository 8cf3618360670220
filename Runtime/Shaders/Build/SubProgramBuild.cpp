/*
 * Turns serialized shader variants into runtime sub-programs and gathers them into a Program for
 * one stage. BuildProgram passes each variant to BuildSubProgram, which filters by hardware tier
 * and program type, then either decodes a binary entry and builds from that, or builds from the
 * record itself. Parameters are then registered on the new sub-program, constant buffers are
 * checked for size, and device limits are applied; a variant that fails is dropped by returning
 * null. InitShaderBuildNames has to run before any build, because the buffer checks compare
 * against the name ids it stores.
 */
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Build/ShaderBuild.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Passes/Program.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/Serialized/BinarySubProgram.h"
#include "Runtime/Shaders/Serialized/SerializedProgram.h"
#include "Runtime/Shaders/Serialized/Shader.h"

using namespace Varnith;

namespace
{
// Constant buffers of a fixed size: the stereo and per-draw ones.
struct SizedBuffer
{
    const char* name;
    int32_t size;
};
// Sizes are in bytes and already multiples of 16, since they are compared with rounded sizes. The
// order matters: kDrawCallInfoBuffer indexes this table, and s_SizedBufferIDs runs parallel to it.
const SizedBuffer kSizedBuffers[] = {
    { "TarvoStereoGlobals", 1088 }, { "TarvoStereoEyeIndex", 16 }, { "TarvoStereoEyeIndices", 32 }, { "TarvoDrawCallInfo", 16 }
};
const char* const kStereoNames[] = { "TarvoStereoGlobals_LeftRight", "TarvoEyeIndex_Left", "TarvoEyeIndex_Right", "TarvoStereoEyeIndices_LeftRight" };
const int32_t kSizedBufferCount = 4;
const int32_t kDrawCallInfoBuffer = 3;
// Stays at -1 until InitShaderBuildNames fills it; FindSizedBuffer finds no match before that.
int32_t s_SizedBufferIDs[kSizedBufferCount] = { -1, -1, -1, -1 };
const char kInstancingPrefix[] = "TarvoInstancing";
// Tiers 0 to 2 must equal the active tier; a negative tier or one from 3 up is accepted on every
// device.
const int8_t kFirstSharedTier = 3;
const int32_t kFirstChannelTarget = 12;
const int32_t kLastChannelTarget = 27;
const int32_t kConstantBufferKindInstancing = 1;

const char* ShaderNameOf(const Shader* shader)
{
    return shader != nullptr ? shader->GetName() : "<unknown shader>";
}

int32_t InstanceIDOf(const Shader* shader)
{
    return shader != nullptr ? shader->GetInstanceID() : 0;
}

void Warn(const core::string& message, const Shader* shader)
{
    WarningString(message.c_str(), InstanceIDOf(shader));
}

void WarnOnce(const core::string& message, const Shader* shader)
{
    LogMessageOnce(message, kLogModeWarning, InstanceIDOf(shader));
}

// Non-array parameters may carry an array size of 0, which still occupies one element.
int32_t ElementCount(int32_t arraySize)
{
    return arraySize > 1 ? arraySize : 1;
}

// The bytes a back end writes for the parameter: one element of its
// columns, or 16 per array element; 16 per matrix row and element.
int64_t VectorEnd(const VectorParameter& p)
{
    // A single three-component vector at offset 16 ends at 16 + 12 = 28, while an array of four
    // ends at 16 + 64 = 80 because each element takes a full 16 bytes. The sum is 64-bit so that
    // large serialized values can't wrap and pass the size check.
    const int64_t count = ElementCount(p.m_ArraySize);
    return int64_t(p.m_Index) + (count < 2 ? 4 * int64_t(p.m_Dim) : 16 * count);
}

int64_t MatrixEnd(const MatrixParameter& p)
{
    // A four-row matrix array of two elements at offset 0 ends at 16 * 4 * 2 = 128.
    return int64_t(p.m_Index) + 16 * int64_t(p.m_RowCount) * ElementCount(p.m_ArraySize);
}

// Every parameter lies inside the buffer's rounded size.
bool ParametersFit(const ConstantBuffer& buffer, int32_t roundedSize)
{
    for (const VectorParameter& p : buffer.m_VectorParams)
    {
        if (p.m_Index < 0 || VectorEnd(p) > roundedSize)
            return false;
    }
    for (const MatrixParameter& p : buffer.m_MatrixParams)
    {
        if (p.m_Index < 0 || MatrixEnd(p) > roundedSize)
            return false;
    }
    return true;
}

// Shared by loose parameters, which pass -1 as constantBuffer, and by buffer members, which pass
// the index AddConstantBuffer returned. Matrices are registered with a fixed four columns; only
// the row count comes from the record.
void AddValueParameters(const ShaderRecordList<VectorParameter>& vectors, const ShaderRecordList<MatrixParameter>& matrices, int32_t constantBuffer,
    GpuProgramParameters& parameters, UsedPropertyList& used)
{
    for (const VectorParameter& p : vectors)
        parameters.AddValueParam(p.m_Name.c_str(), p.m_Index, p.m_ArraySize, p.m_Type, p.m_Dim, constantBuffer, &used);
    for (const MatrixParameter& p : matrices)
        parameters.AddMatrixParam(p.m_Name.c_str(), p.m_Index, p.m_ArraySize, p.m_Type, p.m_RowCount, 4, constantBuffer, 0, &used);
}

// -1, or the index of the fixed-size buffer called nameID.
int32_t FindSizedBuffer(int32_t nameID)
{
    for (int32_t i = 0; i < kSizedBufferCount; ++i)
    {
        // The -1 test keeps an invalid id from matching table slots that are not filled yet.
        if (s_SizedBufferIDs[i] == nameID && nameID != -1)
            return i;
    }
    return -1;
}

// False when a parameter lies past its buffer (the variant is dropped).
bool AddConstantBuffers(const SerializedSubProgram& form, GpuProgramParameters& parameters, UsedPropertyList& used, const Shader* shader)
{
    GfxDevice& device = GetGfxDevice();
    for (size_t i = 0; i < form.m_ConstantBuffers.size(); ++i)
    {
        const ConstantBuffer& buffer = form.m_ConstantBuffers[i];
        const int32_t nameID = MakeFastPropertyName(buffer.m_Name.c_str());
        // Rounds up to a multiple of 16, so 20 bytes become 32. Parameters are checked against the
        // rounded size and may therefore reach into the padding: a four-component vector at offset
        // 16 fits in that 20-byte buffer.
        const int32_t roundedSize = static_cast<int32_t>((static_cast<uint32_t>(buffer.m_Size) + 15u) & ~15u);
        if (buffer.m_Size < 0 || !ParametersFit(buffer, roundedSize))
        {
            WarnOnce(FormatString("Shader '%s' places parameters of constant buffer '%s' past its %d bytes; the variant is skipped.", ShaderNameOf(shader),
                         buffer.m_Name.c_str(), roundedSize),
                shader);
            // Buffers handled earlier in the loop are already registered in parameters, so the
            // caller has to destroy the whole sub-program on false.
            return false;
        }
        // Bindings are matched by name. Without a match the binding stays -1, and with duplicate
        // names the last one wins.
        int32_t binding = -1;
        for (const BufferBinding& candidate : form.m_ConstantBufferBindings)
        {
            if (candidate.m_Name == buffer.m_Name)
                binding = candidate.m_Index;
        }
        const int32_t sized = FindSizedBuffer(nameID);
        // A size mismatch only warns; the buffer is still registered with the size the shader
        // declares.
        if (sized != -1 && roundedSize != kSizedBuffers[sized].size)
        {
            Warn(FormatString("Expected size of %s constant buffer is %i, but found %i in shader '%s'. Stereo rendering may not work.", kSizedBuffers[sized].name,
                     kSizedBuffers[sized].size, roundedSize, ShaderNameOf(shader)),
                shader);
        }
        int32_t kind = 0;
        const bool exactSized = sized != -1 && roundedSize == kSizedBuffers[sized].size;
        // The comparison length leaves out the terminator, so any name that starts with the prefix
        // matches. A fixed-size buffer whose rounded size equals its table entry keeps kind 0.
        if (!exactSized && (sized == kDrawCallInfoBuffer || std::strncmp(buffer.m_Name.c_str(), kInstancingPrefix, sizeof(kInstancingPrefix) - 1) == 0))
            kind = kConstantBufferKindInstancing;
        const int32_t index = parameters.AddConstantBuffer(buffer.m_Name.c_str(), roundedSize, binding, kind);
        device.UpdateConstantBuffer(nameID, static_cast<size_t>(roundedSize), nullptr);
        AddValueParameters(buffer.m_VectorParams, buffer.m_MatrixParams, index, parameters, used);
    }
    return true;
}

// Builds from the binary entry the record names; null with built false
// when there is none to read.
SubProgram* BuildFromBinaryEntry(const SerializedSubProgram& form, UsedPropertyList& used, Shader* shader, bool& skip, bool& built)
{
    built = false;
    skip = false;
    // Three outcomes reach the caller: skip drops the variant, built makes the result final even
    // if it is null, and neither lets the caller build from the record itself. Type 0 passes this
    // test, leaving the decision to the type stored in the entry.
    if (form.m_GpuProgramType != 0 && IsGpuProgramTypeUnsupported(form.m_GpuProgramType))
    {
        skip = true;
        return nullptr;
    }
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;
    const bool present = shader != nullptr && FindProgramDataEntry(shader->GetProgramData(), form.m_BlobIndex, begin, end);
    if (!present)
    {
        // The null renderer gets no warning about missing program data.
        if (GetGfxDevice().GetRenderer() != kGfxRendererNull)
            Warn(FormatString("Failed to find expected binary shader data in '%s'.", ShaderNameOf(shader)), shader);
        return nullptr;
    }
    // The type is read ahead of the full decode, so an unsupported entry is rejected without
    // allocating a record.
    const int32_t entryType = ReadBinarySubProgramGpuType(begin, end);
    if (entryType != 0 && IsGpuProgramTypeUnsupported(entryType))
    {
        skip = true;
        return nullptr;
    }
    SerializedSubProgram* entry = ReadBinarySubProgram(begin, end);
    if (entry == nullptr)
    {
        Warn(FormatString("Failed to load GpuProgram from binary shader data in '%s'.", ShaderNameOf(shader)), shader);
        return nullptr;
    }
    built = true;
    // The decoded record goes through the same tier, type and limit checks as any other. It is
    // needed only during this call and is freed below even when the build returns null.
    SubProgram* result = BuildSubProgram(*entry, used, shader);
    DeleteWithLabel(entry, kMemShader);
    return result;
}
}

void InitShaderBuildNames()
{
    for (int32_t i = 0; i < kSizedBufferCount; ++i)
        s_SizedBufferIDs[i] = MakeFastPropertyName(kSizedBuffers[i].name);
    // Only the registration counts here; the returned ids are not kept.
    for (const char* name : kStereoNames)
        MakeFastPropertyName(name);
}

SubProgram* BuildSubProgram(const SerializedSubProgram& form, UsedPropertyList& used, Shader* shader)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (form.m_ShaderHardwareTier >= 0 && form.m_ShaderHardwareTier < kFirstSharedTier && form.m_ShaderHardwareTier != caps.activeTier)
        return nullptr;
    if (form.m_BlobIndex != kNoProgramBlobIndex)
    {
        bool skip = false;
        bool built = false;
        SubProgram* fromEntry = BuildFromBinaryEntry(form, used, shader, skip, built);
        if (skip || built)
            return fromEntry;
    }
    if (IsGpuProgramTypeUnsupported(form.m_GpuProgramType))
        return nullptr;

    const core::string shaderName(ShaderNameOf(shader));
    // From here on the sub-program is owned by this function until it is returned, so each failure
    // path must call SubProgram::Destroy.
    SubProgram* subProgram = SubProgram::Create(shaderName, form.m_GpuProgramType, form.m_ProgramCode.data(), form.m_ProgramCode.size(), &used, form.m_KeywordSet);
    for (const ShaderBindChannel& channel : form.m_Channels.m_Channels)
    {
        // Targets 12 to 27 are stored as 0 to 15, so target 14 becomes 2. Channels outside either
        // range are ignored without dropping the variant, and the source check keeps the write
        // inside channelMap.
        if (channel.source < 0 || channel.source >= int32_t(sizeof(subProgram->channelMap)) || channel.target < kFirstChannelTarget ||
            channel.target > kLastChannelTarget)
            continue;
        subProgram->channelMap[channel.source] = static_cast<uint8_t>(channel.target - kFirstChannelTarget);
    }
    // A mask that is already set is kept. Otherwise the record's source map is used, or bit 0
    // alone when that is empty too, so the mask never ends up zero.
    if (subProgram->vertexChannels == 0)
        subProgram->vertexChannels = form.m_Channels.m_SourceMap != 0 ? form.m_Channels.m_SourceMap : 1;

    GpuProgramParameters& parameters = subProgram->GetParameters();
    AddValueParameters(form.m_VectorParams, form.m_MatrixParams, -1, parameters, used);
    if (!AddConstantBuffers(form, parameters, used, shader))
    {
        SubProgram::Destroy(subProgram);
        return nullptr;
    }
    for (const TextureParameter& p : form.m_TextureParams)
        parameters.AddTextureParam(p.m_Name.c_str(), p.m_Index, p.m_SamplerIndex, p.m_Dim, &used);
    // The count comes from the registered parameters, not from the record, so it is taken after
    // the loop.
    const int32_t textureCount = static_cast<int32_t>(parameters.GetTextureParams().size());
    if (textureCount > caps.maxTexturesPerProgram)
    {
        WarnOnce(FormatString("Shader '%s' uses %d texture parameters, more than the %d supported by the current graphics device.", shaderName.c_str(), textureCount,
                     caps.maxTexturesPerProgram),
            shader);
        SubProgram::Destroy(subProgram);
        return nullptr;
    }
    for (const UAVParameter& p : form.m_UAVParams)
        parameters.AddImageParam(p.m_Name.c_str(), p.m_Index, p.m_OriginalIndex, &used);
    const int32_t imageCount = static_cast<int32_t>(parameters.GetImageParams().size());
    if (imageCount > caps.maxRandomWriteTargets)
    {
        WarnOnce(FormatString("Shader '%s' uses %d random write textures, more than the %d supported by the current graphics device.", shaderName.c_str(), imageCount,
                     caps.maxRandomWriteTargets),
            shader);
        SubProgram::Destroy(subProgram);
        return nullptr;
    }
    for (const BufferBinding& p : form.m_BufferParams)
        parameters.AddBufferParam(p.m_Name.c_str(), p.m_Index, -1, 0, &used);
    // Runs once all parameters of every kind have been added.
    parameters.FinalizeParameters();
    return subProgram;
}

Program* BuildProgram(const SerializedProgram& form, int32_t stage, int32_t gpuProgramId, UsedPropertyList& usedProperties, Shader* shader)
{
    // Sized for all variants, though dropped ones leave the program with fewer.
    Program* program = Program::Create(static_cast<int32_t>(form.m_SubPrograms.size()), stage);
    program->gpuProgramId = gpuProgramId;
    bool first = true;
    for (const SerializedSubProgram& variant : form.m_SubPrograms)
    {
        SubProgram* subProgram = BuildSubProgram(variant, usedProperties, shader);
        if (subProgram == nullptr)
            continue;
        // Only the first variant that survives has its GPU program created here; dropped variants
        // before it don't use up that turn.
        if (first)
            subProgram->CreateGpuProgram();
        first = false;
        program->AddSubProgram(subProgram);
    }
    return program;
}
