/*
 * Flattens one chosen variant per stage into program, parameter and value pointers, with null in
 * all three for a stage that has no variant. One pass fills the shared buffer and a second hands
 * out pointers into it.
 */
#include "Runtime/Shaders/Passes/PreparedPrograms.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/Passes/SubProgram.h"

namespace Varnith
{
void PrepareProgramStages(SubProgram* const chosen[kShaderStageCount], const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties,
    dynamic_array<uint8_t>& buffer, PreparedProgramStages& stages)
{
    size_t offsets[kShaderStageCount] = {};
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        offsets[stage] = buffer.size();
        if (chosen[stage] != nullptr)
            PrepareValues(chosen[stage]->GetParameters(), properties, globalProperties, buffer);
    }
    // Pointers are taken only after the last stage was written, because a growing buffer may move
    // its storage; until then only offsets are kept.
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        const SubProgram* subProgram = chosen[stage];
        stages.programs[stage] = subProgram != nullptr ? subProgram->GetGpuProgram() : nullptr;
        stages.parameters[stage] = subProgram != nullptr ? &subProgram->GetParameters() : nullptr;
        stages.values[stage] = subProgram != nullptr ? buffer.data() + offsets[stage] : nullptr;
    }
}
}
