#pragma once
// The OpenGL ES back end's GPU program: one linked GL program built from the
// GLSL text of a shader variant that holds every stage in "#ifdef" blocks.
// Construction splits, patches, compiles and links the stages, binds the
// vertex attributes to fixed locations and discovers the parameters; a
// build that fails leaves a program marked not supported.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/GfxDevice/GlslProgramText.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

class GLFunctionTable;

enum { kGlslProgramImplementation = 6, kVertexAttributeNameCount = 18 };

// Attribute names in binding order with the vertex channel each feeds.
struct VertexAttributeName
{
    const char* name;
    int32_t channel;
};
extern const VertexAttributeName kVertexAttributeNames[kVertexAttributeNameCount];

// Shader slots: 1 vertex, 2 fragment, 3 geometry, 4 hull, 5 domain.
enum GlslShaderSlot { kSlotVertex = 1, kSlotFragment = 2, kSlotGeometry = 3, kSlotHull = 4, kSlotDomain = 5, kShaderSlotCount = 6 };

class GlslGpuProgramGLES : public GpuProgram
{
public:
    GlslGpuProgramGLES(const core::string& text, GpuProgramCreationRecord* record);
    ~GlslGpuProgramGLES() override;

    bool HasTessellation() const { return hasHull || hasDomain; }
    // The GL program name, 0 when there is none.
    uint32_t GetProgramName() const { return programId == 0xFFFFFFFFu ? 0 : programId; }
    const GpuProgramParameters& GetParameters() const { return parameters; }

    UniformValueCache uniformCache;
    dynamic_array<uint8_t> scratch;
    uint32_t shaderIds[kShaderSlotCount];
    bool hasVertex, hasFragment;
    bool hasGeometry, hasHull, hasDomain;
    uint32_t programId;
    int32_t geometryInputPrimitive;
    int32_t patchVertexCount;
    uint32_t clipDistanceMask;
    GpuProgramParameters parameters;

private:
    bool Build(GLFunctionTable& gl, const core::string& text, GpuProgramCreationRecord* record, const char* displayName);
    bool CompileAndLink(GLFunctionTable& gl, const core::string stages[kShaderSlotCount], uint32_t& channelMask);
};

// Binds the program with its patch size and clip distances through the
// state cache.
void UseGlslProgram(GLFunctionTable& gl, const GlslGpuProgramGLES& program);

// The program factory of the GLES device: the text is code[0, size).
GpuProgram* CreateGlslGpuProgramGLES(int32_t programType, const void* code, size_t codeSize, GpuProgramCreationRecord* record);
