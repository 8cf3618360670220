/*
 * Looks up a material's active subshader and the current quality level to decide whether a pass
 * may draw; a missing shader, subshader or level lets it through.
 */
#include "Runtime/Rendering/Settings/PassQuality.h"
#include "Runtime/Rendering/Settings/QualitySettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"

bool GetSoftVegetation()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrent() : nullptr;
    return level == nullptr || level->softVegetation;
}

bool IsPassAllowedByQuality(int32_t passIndex, const Material& material)
{
    const Shader* shader = material.GetShader();
    const Varnith::SubShader* subShader = shader != nullptr ? shader->GetActiveSubShader() : nullptr;
    // The negative test comes before the cast, which would turn -1 into a huge index. With 3
    // passes, index 3 also returns here.
    if (subShader == nullptr || passIndex < 0 || static_cast<size_t>(passIndex) >= subShader->passes.size())
        return true;
    // The flag is tested first, so passes without it skip the quality lookup.
    return (subShader->passes[static_cast<size_t>(passIndex)]->flags & Varnith::Pass::kSoftVegetationFlag) == 0 || GetSoftVegetation();
}
