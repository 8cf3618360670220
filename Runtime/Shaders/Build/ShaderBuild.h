#pragma once
// Building a shader's runtime form from its parsed form: the default
// property values, the subshaders with their passes, render states and
// program stages, whose keyword variants get their parameter layouts; then
// the fallback's subshaders and the removal of what the device cannot run.
// Variants the device cannot run are dropped, with a warning where the shader
// data itself is at fault.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Shaders/Serialized/ShaderReference.h"

struct SerializedShader;
struct SerializedTextureProperty;
struct ShaderTextureDefault;
struct SerializedSubShader;
struct SerializedPass;
struct SerializedShaderState;
struct SerializedProgram;
struct SerializedSubProgram;
class Shader;

namespace Varnith
{
class RuntimeShader;
class SubShader;
class Pass;
class PassState;
class Program;
class SubProgram;
}

typedef dynamic_array<ShaderReference> ShaderDependencyList;
typedef dynamic_array<int32_t> UsedPropertyList;

// Null, after destroying the partial result, when no subshader survives
// (printed unless the form disables the message). Not baked: dependencies is
// emptied first and refilled with the shaders found by name. shader (may be
// null) names the messages and holds the unpacked program data.
Varnith::RuntimeShader* BuildRuntimeShader(const SerializedShader& form, ShaderDependencyList& dependencies, bool baked, Shader* shader);
// Texture id 0, the declared dimension and the id of the default's name.
ShaderTextureDefault MakeTextureDefault(const SerializedTextureProperty& property);
// Null when a use pass found nothing.
Varnith::SubShader* BuildSubShader(const SerializedSubShader& form, ShaderDependencyList& dependencies, bool baked, Shader* shader);
// Null for a deferred pass on a device without deferred shading.
Varnith::Pass* BuildPass(const SerializedPass& form, Shader* shader);
Varnith::Pass* BuildGrabPass(const SerializedPass& form);
void CopyPassState(const SerializedShaderState& form, Varnith::PassState& state, UsedPropertyList& usedProperties);
// Only the first variant gets its GPU program now.
Varnith::Program* BuildProgram(const SerializedProgram& form, int32_t stage, int32_t gpuProgramId, UsedPropertyList& usedProperties, Shader* shader);
// Null for a variant of another tier or an unusable program type, or one
// whose layout the device cannot take.
Varnith::SubProgram* BuildSubProgram(const SerializedSubProgram& form, UsedPropertyList& usedProperties, Shader* shader);

// Interns the names of the stereo and per-draw constant buffers (start-up).
void InitShaderBuildNames();
