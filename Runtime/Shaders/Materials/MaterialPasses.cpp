// Setting up a pass with a material's values: from the material itself on
// the main thread, or from a record a renderer took earlier.
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
// The context's keywords with the record's added for one application, put
// back afterwards whatever the application answered.
int32_t ApplyWithMaterialKeywords(const SharedMaterialData& data, ShaderPassContext& context, const Shader* shader, Varnith::Pass& pass,
    Varnith::SubProgram* outSubPrograms[kShaderStageCount])
{
    const ShaderKeywordSet saved = context.keywords;
    context.keywords.Union(data.m_Keywords);
    const uint32_t channels = pass.ApplyPass(static_cast<int32_t>(data.m_StateKey), &data.m_Properties, context, shader, outSubPrograms);
    context.keywords = saved;
    return static_cast<int32_t>(channels);
}
}

int32_t Material::SetPass(int32_t passIndex, ShaderPassContext& context, int32_t subShaderIndex)
{
    Shader* shader = GetShader();
    Varnith::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || subShaderIndex < 0 || static_cast<size_t>(subShaderIndex) >= runtime->subShaders.size())
        return -1;
    const Varnith::SubShader& subShader = *runtime->subShaders[static_cast<size_t>(subShaderIndex)];
    if (passIndex < 0 || static_cast<size_t>(passIndex) >= subShader.passes.size())
        return -1;
    Varnith::Pass& pass = *subShader.passes[static_cast<size_t>(passIndex)];
    EnsureBuilt();
    if (m_SharedMaterialData == nullptr)
        return -1;
    if (m_SharedMaterialData->IsStateDirty())
        UpdateStateHashes();
    // Building and updating may have replaced the record: read it now.
    return ApplyWithMaterialKeywords(*m_SharedMaterialData, context, shader, pass, nullptr);
}

int32_t Material::SetPassWithSharedData(const SharedMaterialData& data, ShaderPassContext& context, const Shader* shader, Varnith::Pass& pass,
    Varnith::SubProgram* outSubPrograms[kShaderStageCount])
{
    return ApplyWithMaterialKeywords(data, context, shader, pass, outSubPrograms);
}

int32_t Material::GetPassCount()
{
    const Shader* shader = GetShader();
    const Varnith::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->firstUsableSubShader < 0 || static_cast<size_t>(runtime->firstUsableSubShader) >= runtime->subShaders.size())
        return 0;
    return runtime->subShaders[static_cast<size_t>(runtime->firstUsableSubShader)]->validPassCount;
}
