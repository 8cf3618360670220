/*
 * Counts the passes of a shader's active subshader and, if there are enough, creates the material
 * in the caller's slot or switches it to that shader. A null or rejected shader leaves the slot
 * alone, so the material returned may still use an earlier shader.
 */
#include "Runtime/Rendering/Effects/CustomRenderPathShader.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
int32_t ActiveSubShaderPassCount(const Shader& shader)
{
    const Varnith::RuntimeShader* runtime = shader.GetRuntimeShader();
    const int32_t index = shader.GetActiveSubShaderIndex();
    // An index outside the list counts as zero passes, which fails a minimum of 1 and logs the
    // error.
    if (runtime == nullptr || index < 0 || static_cast<size_t>(index) >= runtime->subShaders.size())
        return 0;
    return static_cast<int32_t>(runtime->subShaders[static_cast<size_t>(index)]->passes.size());
}
}

Material* CheckCustomRenderPathShader(Shader* shader, Material*& slot, int32_t minimumPasses)
{
    if (shader == nullptr)
        return slot;
    if (ActiveSubShaderPassCount(*shader) < minimumPasses)
    {
        ErrorString(Format("This custom render path shader needs to have at least %i passes.", int(minimumPasses)).c_str(), shader->GetInstanceID());
        return slot;
    }
    if (slot == nullptr)
        slot = Material::CreateMaterial(shader, Material::kHideAndDontSaveFlags);
    else if (slot->GetShaderInstanceID() != shader->GetInstanceID())
        slot->SetShader(shader);
    return slot;
}
