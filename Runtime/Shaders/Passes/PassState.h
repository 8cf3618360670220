#pragma once
// The render-state values of a pass, its six program stages, the device
// state objects made for each material state key, and the variants found
// unsupported by any of its programs.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/ReadWriteSpinLock.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/ProgramStages.h"
#include "Runtime/Shaders/Passes/Program.h"

class Shader;
class ShaderPropertySheet;
struct ShaderPassContext;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;

namespace Varnith
{
class SubProgram;

// A constant (nameID -1) or the current value of a property.
struct FloatValue
{
    float value = 0.0f;
    int32_t nameID = -1;
};

struct StencilBlock
{
    FloatValue comp{ 8.0f, -1 };
    FloatValue pass, fail, zFail;

    // Exactly {8, 0, 0, 0}, all constants.
    bool IsDefault() const;
};

struct RenderTargetBlend
{
    FloatValue srcBlend, destBlend, srcBlendAlpha, destBlendAlpha, blendOp, blendOpAlpha, colMask;
};

struct PassStateObjects
{
    int32_t stateKey;
    const DeviceBlendState* blend;
    const DeviceDepthState* depth;
    const DeviceRasterState* raster;
    const DeviceStencilState* stencil;
};

// The four descriptors made from a pass state and two sheets.
struct PassStateDescriptors
{
    GfxBlendState blend;
    GfxDepthState depth;
    GfxRasterState raster;
    GfxStencilState stencil;
};

enum { kRenderTargetBlendCount = 8 };

class PassState
{
public:
    PassState();
    // Releases the programs.
    ~PassState();
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

    // A null program is ignored; one with no variants makes the pass
    // unsupported. Otherwise takes a reference and merges its unsupported
    // variants into the pass's.
    void AddProgram(int32_t stage, Program* program);
    // The variant of every stage for context.keywords, retrying without
    // variants that turn out unsupported, and the error shader's first
    // variants when the pass cannot draw (the shader is then scheduled).
    void SelectPrograms(const Shader* shaderObject, const ShaderPassContext& context, SubProgram* out[kShaderStageCount]);

    // Every program's unsupported variants into the pass's list.
    void MergeUnsupportedVariants();
    // Some program still holds a variant of the pass's list.
    bool HasUnsupportedVariants();
    // Strikes the pass's list out of every program; an emptied program makes
    // the pass unsupported.
    void RemoveUnsupportedVariants();

    // The blend of state key 0 (the global sheet standing for both sheets)
    // is one the device can do; false once the pass is marked unsupported.
    bool IsSupportedByDevice() const;

    // The descriptors from the values resolved against the two sheets.
    PassStateDescriptors MakeDescriptors(const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties) const;
    PassStateObjects MakeStateObjects(int32_t stateKey, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties) const;
    // Appends the objects of stateKey unless there are some: true when new.
    bool PrepareStateObjects(int32_t stateKey, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties);
    // The element of stateKey, else the first (null when none).
    const PassStateObjects* FindStateObjects(int32_t stateKey) const;
    // The ordinary property ids the state values name, each once;
    // usesUndeclaredProperties when declared (may be null) lacks one.
    void CollectStatePropertyIds(const ShaderPropertySheet* declared);

    dynamic_array<PassStateObjects> stateObjects;
    FloatValue stencilRef;
    Program* programs[kShaderStageCount];
    bool unsupported;
    dynamic_array<int32_t> statePropertyIds;
    bool usesUndeclaredProperties;
    RenderTargetBlend rtBlend[kRenderTargetBlendCount];
    FloatValue alphaToMask;
    bool separateBlend;
    FloatValue zWrite, zTest, culling;
    FloatValue offsetUnits, offsetFactor;
    FloatValue stencilReadMask{ 255.0f, -1 };
    FloatValue stencilWriteMask{ 255.0f, -1 };
    StencilBlock stencilOp, stencilOpFront, stencilOpBack;
    int32_t lightMode;
    int32_t gpuProgramId;
    KeywordSetList unsupportedVariants;
    ReadWriteSpinLock variantLock;
};

// The value of v: the constant, or the property resolved against the
// material sheet, then the global sheet, then the device's builtins.
float ResolveFloatValue(const FloatValue& v, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties);
// Appends id unless ids holds it.
void AppendUniqueID(dynamic_array<int32_t>& ids, int32_t id);
// Truncation towards zero that saturates at the int32 range; NaN gives 0.
int32_t TruncateSaturated(float value);
}
