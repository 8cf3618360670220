#pragma once
// The programs of the six shader stages (0 unused, 1 vertex, 2 fragment,
// 3 geometry, 4 hull, 5 domain) as a pass hands them to the device.
#include <cstdint>

class GpuProgram;
class GpuProgramParameters;

namespace Varnith
{
class SubProgram;
}

enum { kShaderStageCount = 6 };

// A GLSL program links every stage; it is handed over as the vertex stage.
enum { kShaderStageVertex = 1 };

// SetShadersMainThread: the chosen variants; the device reads their
// parameters and GPU programs.
struct ShaderStageValues
{
    Varnith::SubProgram* subPrograms[kShaderStageCount];
};

// BindPreparedPrograms: each stage's program, its parameters and the start of
// its values in a buffer written by PrepareValues (null where a stage has
// none).
struct PreparedProgramStages
{
    GpuProgram* programs[kShaderStageCount] = {};
    const GpuProgramParameters* parameters[kShaderStageCount] = {};
    const uint8_t* values[kShaderStageCount] = {};
};
