#pragma once
// What a linked GLSL program reads, asked of GL once after linking, and the
// upload of a packed value buffer into it: loose uniforms through a cache
// that skips unchanged values, block members into the device's constant
// buffers, then textures.
#include <cstdint>
#include "Runtime/GfxDevice/GpuProgramParameters.h"

class ConstantBufferSetGLES;
class GLFunctionTable;
class GfxDeviceGLES;
class GlslGpuProgramGLES;

// Fills the list from the program, which must be in use (samplers get their
// units through glUniform1i).
void DiscoverGlslParameters(GLFunctionTable& gl, uint32_t program, GpuProgramParameters& parameters, GpuProgramParameters::UsedNameSet* usedNames);

// Binds the program and uploads the buffer's values, textures and buffers.
void ApplyGlslProgramParameters(GfxDeviceGLES& device, GlslGpuProgramGLES& program, const GpuProgramParameters& parameters, const uint8_t* values);

// Where one parameter's values go: a loose uniform (its cache words, null
// when the values are always sent) or a member of a constant buffer.
struct UniformWriteContext
{
    GLFunctionTable& gl;
    uint32_t* cacheWords;
    int32_t cacheWordCount;
    ConstantBufferSetGLES* constantBuffers; // null for loose uniforms
    int32_t constantBuffer;
};

// Sources hold 4 bytes per scalar, 16 per vector and 64 per matrix element.
void SetScalarUniform(const UniformWriteContext& context, const GpuProgramParameters::ValueParameter& parameter, const float* source, int32_t count);
void SetVectorUniform(const UniformWriteContext& context, const GpuProgramParameters::ValueParameter& parameter, const float* source, int32_t count);
void SetMatrixUniform(const UniformWriteContext& context, const GpuProgramParameters::ValueParameter& parameter, const float* source, int32_t count);
