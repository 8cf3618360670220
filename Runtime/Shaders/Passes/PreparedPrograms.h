#pragma once
// The chosen variants of the six shader stages as a threadable back end
// binds them: each stage's GPU program, its parameters and its values
// prepared from the sheets.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/ProgramStages.h"

class ShaderPropertySheet;

namespace Varnith
{
// The values of every stage with a variant go into buffer, one after the
// other; stages keeps pointers into it, valid while buffer is unchanged.
void PrepareProgramStages(SubProgram* const chosen[kShaderStageCount], const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties,
    dynamic_array<uint8_t>& buffer, PreparedProgramStages& stages);
}
