/*
 * Decides which passes the current device can run and removes the others from a shader.
 * RemoveUnsupportedSubShaders asks each subshader to clean itself up; that asks Pass::IsSupported
 * for its passes, which for drawing passes ends in a comparison of the blend descriptors with
 * GraphicsCaps. A lost pass takes the passes of the same light mode or rendering path with it, so
 * no path stays half complete, and in some cases it costs the whole subshader. Everything is
 * edited in place, and the remaining items keep their order.
 */
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace Varnith
{
namespace
{
// Inclusive ranges of the blend operation values. 0 lies in none of them and needs no device
// feature.
enum : uint8_t
{
    kFirstSubtractOp = 1,
    kLastSubtractOp = 2,
    kFirstMinMaxOp = 3,
    kLastMinMaxOp = 4,
    kFirstLogicOp = 5,
    kLastLogicOp = 20,
    kFirstAdvancedOp = 21,
    kLastAdvancedOp = 35
};

bool InRange(uint8_t op, uint8_t first, uint8_t last)
{
    return op >= first && op <= last;
}

// Subtract and min/max, which colour and alpha share.
bool SharedOperationSupported(uint8_t op, const GraphicsCaps& caps)
{
    if (InRange(op, kFirstSubtractOp, kLastSubtractOp))
        return caps.hasBlendSubtract;
    if (InRange(op, kFirstMinMaxOp, kLastMinMaxOp))
        return caps.hasBlendMinMax;
    // Logical and advanced operations also end up here; TargetSupported checks them itself,
    // because their rules differ for colour and alpha.
    return true;
}

bool TargetSupported(const GfxRenderTargetBlendState& target, const GraphicsCaps& caps)
{
    const uint8_t op = target.colorOperation;
    const uint8_t alphaOp = target.alphaOperation;
    // Without separate alpha blending, the alpha factors and operation must equal those of colour.
    // Factors 5 and 10 for both pass; 5 and 10 with alpha 1 and 0 do not.
    if (!caps.hasSeparateAlphaBlend &&
        (target.sourceAlpha != target.sourceColor || target.destinationAlpha != target.destinationColor || alphaOp != op))
        return false;
    if (!SharedOperationSupported(op, caps) || !SharedOperationSupported(alphaOp, caps))
        return false;
    if (InRange(op, kFirstLogicOp, kLastLogicOp) && !caps.hasBlendLogicOps)
        return false;
    // An advanced operation has to cover colour and alpha together: 35 with 35 can pass, 21 with 0
    // cannot, even on a device that has the feature.
    if (InRange(op, kFirstAdvancedOp, kLastAdvancedOp) && (!caps.hasAdvancedBlend || alphaOp != op))
        return false;
    // The same rule seen from alpha: colour 0 with alpha 21 fails here, since the check above only
    // starts from the colour operation.
    return !InRange(alphaOp, kFirstAdvancedOp, kLastAdvancedOp) || alphaOp == op;
}

void WarnUnsupported(const char* format, const char* shaderName, const char* passName)
{
    // The prefix is printed by a call of its own, so one warning reaches the console as two
    // entries.
    PrintToConsole("WARNING: Shader ");
    PrintToConsole(format, shaderName, passName);
}

// Closes the gap, keeping the order.
template<class T>
void EraseAt(dynamic_array<T*>& items, size_t index)
{
    // Only moves pointers. The callers release the item or store it elsewhere first.
    for (size_t j = index + 1; j < items.size(); ++j)
        items[j - 1] = items[j];
    items.pop_back();
}

bool IsVertexLitMode(int32_t lightMode)
{
    return lightMode == kLightModeVertex || lightMode == kLightModeVertexLM || lightMode == kLightModeVertexLMRGBM;
}
}

bool PassState::IsSupportedByDevice() const
{
    if (unsupported)
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const ShaderPropertySheet* global = GetGlobalShaderPropertySheet();
    // No material is known at this point, so the global sheet is passed in the material's place
    // too. Blend values read from properties are judged by what they resolve to there, not by what
    // a material may set later.
    const GfxBlendState blend = MakeDescriptors(global, global).blend;
    int32_t targetCount = 1;
    // With shared blending only target 0 counts; settings on the others are ignored.
    if ((blend.flags & kBlendIndependentTargets) != 0)
    {
        if (!caps.hasPerTargetBlend)
            return false;
        targetCount = kRenderTargetBlendCount;
    }
    for (int32_t i = 0; i < targetCount; ++i)
    {
        if (!TargetSupported(blend.targets[i], caps))
            return false;
    }
    return true;
}

// Grab passes need no programs, only support for render textures of non-power-of-two size. Drawing
// passes need a vertex and a fragment program before their state is looked at. Only a missing
// program prints a warning; an unsupported state is refused silently.
bool Pass::IsSupported(const core::string& shaderName) const
{
    if (kind == kUnbuilt)
        return false;
    if (kind == kGrab)
        return GetGraphicsCaps().npotRenderTextureSupport > 0;
    if (state.programs[kShaderStageVertex] == nullptr)
    {
        WarnUnsupported("Unsupported: '%s' - Pass '%s' has no vertex shader\n", shaderName.c_str(), name.c_str());
        return false;
    }
    if (state.programs[kShaderStageVertex + 1] == nullptr)
    {
        WarnUnsupported("Unsupported: '%s' - Pass '%s' has no fragment shader\n", shaderName.c_str(), name.c_str());
        return false;
    }
    return state.IsSupportedByDevice();
}

// Returns false if the subshader has to go. The first loop removes the unsupported passes and
// notes their light modes and paths, the second removes the passes that belong to those. On an
// early false, passes not yet reached are still in the list.
bool SubShader::RemoveUnsupportedPasses(const core::string& shaderName)
{
    const ShaderTag lightModeTag = GetWellKnownShaderTags().lightMode;
    dynamic_array<int32_t> removedModes(kMemTempAlloc);
    dynamic_array<int32_t> removedPaths(kMemTempAlloc);
    size_t i = 0;
    while (i < passes.size())
    {
        Pass* pass = passes[i];
        // Needed for supported passes too: the second loop compares their light modes.
        pass->ParseLightModeAndFlags();
        if (pass->IsSupported(shaderName))
        {
            ++i;
            continue;
        }
        const int32_t mode = pass->state.lightMode;
        // A pass without a light mode tag or with a vertex-lit mode cannot be left out, so the
        // whole subshader fails.
        if (pass->tags.find(lightModeTag) == pass->tags.end() || IsVertexLitMode(mode))
            return false;
        AppendUniqueID(removedModes, mode);
        // A negative path means the mode belongs to no path; then only passes of exactly that mode
        // follow.
        const int32_t path = RenderingPathOfLightMode(mode);
        if (path >= 0)
            AppendUniqueID(removedPaths, path);
        pass->Release();
        // The next pass moves into slot i, so i stays.
        EraseAt(passes, i);
    }
    // A second run is needed because the affected passes may come before the lost one: losing
    // ForwardAdd at 1 also removes ForwardBase at 0, while ShadowCaster stays.
    if (!removedModes.empty())
    {
        i = 0;
        while (i < passes.size())
        {
            const int32_t mode = passes[i]->state.lightMode;
            const int32_t path = RenderingPathOfLightMode(mode);
            bool removed = false;
            for (int32_t m : removedModes)
                removed = removed || m == mode;
            for (int32_t p : removedPaths)
                removed = removed || (path >= 0 && p == path);
            if (!removed)
            {
                ++i;
                continue;
            }
            passes[i]->Release();
            EraseAt(passes, i);
        }
        // The count and the shadow caster index refer to positions in the list, which have just
        // shifted.
        validPassCount = static_cast<int32_t>(passes.size());
        if (shadowCasterPass >= 0)
            shadowCasterPass = FindShadowCasterPass();
    }
    if (!passes.empty())
        return true;
    PrintToConsole("WARNING: Shader ");
    PrintToConsole("Unsupported: '%s' - All passes removed\n", shaderName.c_str());
    return false;
}

void RuntimeShader::RemoveUnsupportedSubShaders()
{
    // Runs from the back so that an erase moves only subshaders already visited. The decrement
    // inside the condition lets the unsigned index end after 0.
    for (size_t i = subShaders.size(); i-- > 0;)
    {
        if (subShaders[i]->RemoveUnsupportedPasses(name))
            continue;
        removedSubShaders.push_back(subShaders[i]);
        EraseAt(subShaders, i);
    }
    for (SubShader* subShader : removedSubShaders)
        SubShader::Destroy(subShader);
    removedSubShaders.clear();
}
}
