#include <xxhash.h>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/PreparedPrograms.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/Passes/VariantCache.h"

namespace Varnith
{
namespace
{
void BindPrograms(GfxDevice& device, SubProgram* const chosen[kShaderStageCount], const ShaderPropertySheet* properties, const ShaderPassContext& context)
{
    if (!device.IsThreadableBackend())
    {
        ShaderStageValues values;
        for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
            values.subPrograms[stage] = chosen[stage];
        device.SetShadersMainThread(&values, properties, &context.globalProperties);
        return;
    }
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    PreparedProgramStages stages;
    PrepareProgramStages(chosen, properties, &context.globalProperties, buffer, stages);
    static_cast<GfxThreadableDevice&>(device).BindPreparedPrograms(stages);
}
}

uint32_t Pass::ApplyPass(int32_t stateKey, const ShaderPropertySheet* properties, ShaderPassContext& context, const Shader* shaderObject,
    SubProgram* outSubPrograms[kShaderStageCount], GrabPassMap* grabTextures)
{
    GfxDevice& device = GetGfxDevice();
    device.CountPassSetup();
    SubProgram* chosen[kShaderStageCount] = {};
    if (kind == kNormal)
        state.SelectPrograms(shaderObject, context, chosen);
    if (outSubPrograms != nullptr)
    {
        for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
            outSubPrograms[stage] = chosen[stage];
    }
    if (kind == kGrab)
    {
        if (grabTextures != nullptr)
            ApplyPreparedGrab(context, *grabTextures);
        else
            GrabNow(context);
    }
    if (kind != kNormal)
        return kNoVertexChannels;

    BindPrograms(device, chosen, properties, context);
    device.ClearMatrixDirtyBits();

    const ShaderPropertySheet* globalProperties = &context.globalProperties;
    PassStateObjects madeNow;
    const PassStateObjects* objects = nullptr;
    if (state.usesUndeclaredProperties)
    {
        madeNow = state.MakeStateObjects(stateKey, properties, globalProperties);
        objects = &madeNow;
    }
    else
    {
        objects = state.FindStateObjects(stateKey);
    }
    if (objects != nullptr)
    {
        device.SetBlendState(objects->blend);
        device.SetDepthState(objects->depth);
        device.SetRasterState(objects->raster);
    }
    const int32_t stencilRef = TruncateSaturated(ResolveFloatValue(state.stencilRef, properties, globalProperties));
    if (context.bindStencilStateObject && objects != nullptr)
        device.SetStencilState(objects->stencil, stencilRef);
    else
        device.SetUserStateValue(stencilRef);
    return chosen[1] != nullptr ? static_cast<uint32_t>(chosen[1]->vertexChannels) : kNoVertexChannels;
}

uint32_t Pass::ComputeValuesHash(const ShaderKeywordSet& keywords, const ShaderPropertySheet* properties, const ShaderPassContext& context)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    const Pass* self = this;
    const uint8_t* head = reinterpret_cast<const uint8_t*>(&self);
    for (size_t i = 0; i < sizeof(self); ++i)
        buffer.push_back(head[i]);
    const uint8_t* keywordBytes = reinterpret_cast<const uint8_t*>(keywords.words);
    for (size_t i = 0; i < sizeof(keywords.words); ++i)
        buffer.push_back(keywordBytes[i]);
    for (Program* program : state.programs)
    {
        if (program == nullptr)
            continue;
        ShaderKeywordSet failedKeywords;
        int32_t status = Program::kVariantFine;
        const SubProgram* variant = program->FindVariant(keywords, failedKeywords, status);
        if (variant != nullptr)
            PrepareValues(variant->GetParameters(), properties, &context.globalProperties, buffer);
    }
    return XXH32(buffer.data(), buffer.size(), VariantCache::kHashSeed);
}
}
