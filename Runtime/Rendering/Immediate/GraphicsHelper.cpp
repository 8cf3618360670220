/*
 * Clears the current target, draws the quads behind clears and blits, and turns loose surfaces
 * into a render target setup. Clear picks between the device's clear and DrawClearQuad, which
 * selects a shader pass from the flags, applies it, and feeds the resulting channel mask to the
 * immediate-mode calls. DrawBlitQuad leaves matrices and shader state to its caller and only emits
 * geometry.
 */
#include "Runtime/Rendering/Immediate/GraphicsHelper.h"

#include <algorithm>
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
enum { kClearShaderPassCount = 8 };

// The target size is that of the current mip level: a 64 wide target at level 2 counts as 16. The
// lower bound of 1 matters for small levels, where 4 >> 3 would give 0.
bool ViewportCoversTarget(GfxDevice& device)
{
    const RectInt viewport = device.GetViewport();
    const int32_t shift = device.GetMipLevel();
    const int32_t width = std::max(device.GetCurrentTargetWidth() >> shift, 1);
    const int32_t height = std::max(device.GetCurrentTargetHeight() >> shift, 1);
    return viewport.x == 0 && viewport.y == 0 && viewport.width == width && viewport.height == height;
}

// The pass of the clear shader's active subshader, or null when the shader
// is missing or does not have the expected pass count.
Varnith::Pass* FindClearPass(const Shader* shader, uint32_t clearFlags)
{
    const Varnith::SubShader* subShader = shader != nullptr ? shader->GetActiveSubShader() : nullptr;
    // The exact count also keeps the masked index below, 0 to 7, inside the pass array.
    if (subShader == nullptr || subShader->passes.size() != kClearShaderPassCount)
        return nullptr;
    return subShader->passes[clearFlags & 7u];
}
}

namespace GraphicsHelper
{
void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil)
{
    GfxDevice& device = GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Drawn clears win over everything else; the viewport is compared only when the device's clear
    // does not honour it.
    if (caps.needsDrawnClears || (!caps.clearHonorsViewport && !ViewportCoversTarget(device)))
    {
        DrawClearQuad(clearFlags, color, depth, stencil);
        return;
    }
    device.Clear(clearFlags, color, depth, stencil);
}

void DrawClearQuad(uint32_t clearFlags, const ColorRGBAf& color, float, int32_t)
{
    Shader* shader = Shader::GetClearShader();
    Varnith::Pass* pass = FindClearPass(shader, clearFlags);
    ShaderPassContext* context = ShaderPassContext::GetGlobal();
    // This return comes before any device state is changed, so a missing shader or context leaves
    // the device as it was.
    if (pass == nullptr || context == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Lives until the function returns, so the matrices go back after the quad has been drawn.
    DeviceMatricesScope matrices;
    LoadFullScreenOrthoMatrix(device, -1.0f, 100.0f);
    Varnith::RuntimeShader& runtime = *shader->GetRuntimeShader();
    const ShaderPropertySheet* properties = runtime.defaultProperties;
    // The same key must go to PrepareStateObjects and ApplyPass, so that the pass is applied with
    // the state prepared for it.
    const int32_t stateKey = static_cast<int32_t>(runtime.ComputeStateKey(properties, &context->globalProperties));
    pass->state.PrepareStateObjects(stateKey, properties, &context->globalProperties);
    const uint32_t channels = pass->ApplyPass(stateKey, properties, *context, shader, nullptr);
    const bool wireframe = device.GetWireframe();
    // The quad has to be filled to clear the area; in wireframe only its edges would be drawn.
    device.SetWireframe(false);
    device.ImmediateBegin(kPrimitiveQuads, channels);
    device.ImmediateColor(color.r, color.g, color.b, color.a);
    device.ImmediateVertex(0.0f, 0.0f, -100.0f);
    device.ImmediateVertex(0.0f, 1.0f, -100.0f);
    device.ImmediateVertex(1.0f, 1.0f, -100.0f);
    device.ImmediateVertex(1.0f, 0.0f, -100.0f);
    device.ImmediateEnd();
    device.SetWireframe(wireframe);
}

void DrawBlitQuad(GfxDevice& device, uint32_t channels, bool flip, const Rectf& uv)
{
    // vA belongs to the row at y = 0 and vB to the row at y = 1. With uv.y 0.5 and height 0.25
    // they are 0.5 and 0.75, or 0.75 and 0.5 when flipped.
    const float vA = flip ? uv.y + uv.height : uv.y;
    const float vB = flip ? uv.y : uv.y + uv.height;
    const float uMax = uv.x + uv.width;
    device.ImmediateBegin(kPrimitiveQuads, channels);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Each row is u, v, x, y, walking round the square from (0, 0) through (0, 1) and (1, 1) to
    // (1, 0).
    const float corners[4][4] = { { uv.x, vA, 0.0f, 0.0f }, { uv.x, vB, 0.0f, 1.0f }, { uMax, vB, 1.0f, 1.0f }, { uMax, vA, 1.0f, 0.0f } };
    for (const float* corner : corners)
    {
        // The coordinate must come before its vertex, which takes the current one.
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device.ImmediateVertex(corner[2], corner[3], 0.1f);
    }
    device.ImmediateEnd();
}

void SetRenderTargets(GfxDevice& device, int32_t colorCount, RenderSurfaceBase* const* colorSurfaces, RenderSurfaceBase* depthSurface,
    int32_t mipLevel, int32_t cubeFace, int32_t depthSlice, uint32_t flags)
{
    RenderTargetSetup setup = {};
    // A negative count becomes 0 and a count above the limit is cut to it, so the arrays in setup
    // are never overrun.
    setup.colorCount = std::clamp<int32_t>(colorCount, 0, kMaxColorRenderTargets);
    for (int32_t index = 0; index < setup.colorCount; ++index)
    {
        RenderSurfaceBase* surface = colorSurfaces[index];
        setup.color[index] = surface;
        // An empty slot still counts towards colorCount and keeps the zero actions from the
        // initialiser.
        if (surface == nullptr)
            continue;
        setup.colorLoadAction[index] = surface->loadAction;
        setup.colorStoreAction[index] = surface->storeAction;
        // The actions apply to one binding: setting the same surface again without new ones passes
        // 0 for both.
        surface->loadAction = surface->storeAction = 0;
    }
    setup.depth = depthSurface;
    if (depthSurface != nullptr)
    {
        setup.depthLoadAction = depthSurface->loadAction;
        setup.depthStoreAction = depthSurface->storeAction;
        depthSurface->loadAction = depthSurface->storeAction = 0;
    }
    setup.mipLevel = mipLevel;
    setup.cubeFace = cubeFace;
    setup.depthSlice = depthSlice;
    setup.flags = flags;
    ::SetRenderTargets(device, setup);
}
}
