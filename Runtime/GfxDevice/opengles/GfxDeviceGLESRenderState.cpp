// The device's render-state operations: substitutions for absent colour or
// depth targets, the global depth bias and cull override, winding, sRGB
// write, viewport, scissor and the blend barrier.
#include <algorithm>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/ContextMapGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
// The public state handles stand for GLES state objects: the Create functions cast one way and
// these casts undo it. A handle must come from the matching Create function.
const BlendStateGLES* AsGLES(const DeviceBlendState* state) { return reinterpret_cast<const BlendStateGLES*>(state); }
const DepthStateGLES* AsGLES(const DeviceDepthState* state) { return reinterpret_cast<const DepthStateGLES*>(state); }
const StencilStateGLES* AsGLES(const DeviceStencilState* state) { return reinterpret_cast<const StencilStateGLES*>(state); }
const RasterStateGLES* AsGLES(const DeviceRasterState* state) { return reinterpret_cast<const RasterStateGLES*>(state); }

// float(bias) + global bias, truncated toward zero and kept in range.
int32_t BiasedUnits(int32_t bias, float globalBias)
{
    const float sum = static_cast<float>(bias) + globalBias;
    // The bounds are the largest float below 2^31 and its negative, because converting a float
    // outside the int32 range is undefined. A bias of 3 with a global bias of 0.75 gives 3, and -3
    // with -0.75 gives -3.
    return static_cast<int32_t>(std::clamp(sum, -2147483520.0f, 2147483520.0f));
}
}

const DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendState& state)
{
    return reinterpret_cast<const DeviceBlendState*>(m_State.CreateBlendState(state));
}

const DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthState& state)
{
    return reinterpret_cast<const DeviceDepthState*>(m_State.CreateDepthState(state));
}

const DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilState& state)
{
    return reinterpret_cast<const DeviceStencilState*>(m_State.CreateStencilState(state));
}

const DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterState& state)
{
    return reinterpret_cast<const DeviceRasterState*>(m_State.CreateRasterState(state));
}

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* handle)
{
    const BlendStateGLES* state = AsGLES(handle);
    if (state == nullptr)
        return;
    const RenderTargetSetup& pending = ActiveFramebuffers().GetPendingSetup();
    // The choice depends on the setup pending at this call. Without a colour surface in slot 0 the
    // requested state is kept but its write mask becomes 0; a state whose first target already
    // writes nothing is swapped for the no-colour-writes state.
    if (IsNoneSurface(pending.color[0]))
        state = m_State.BlendStateWithWriteMask(state, 0);
    else if (state->source.targets[0].writeMask == 0)
        state = m_State.GetNoColorWritesState();
    m_State.ApplyBlendState(state, pending.colorCount);
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* handle)
{
    const DepthStateGLES* state = AsGLES(handle);
    // Without a depth surface the requested state is dropped entirely, whatever its tests and
    // writes.
    if (IsNoneSurface(ActiveFramebuffers().GetPendingSetup().depth))
        state = m_State.GetNoDepthState();
    m_State.ApplyDepthState(state);
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* handle, int32_t stencilRef)
{
    m_State.ApplyStencilState(AsGLES(handle), stencilRef);
}

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* handle)
{
    // Null means apply the last requested state again, which SetCullOverride uses. Before a first
    // request there is nothing to apply and the call returns.
    const RasterStateGLES* state = handle != nullptr ? AsGLES(handle) : m_RequestedRaster;
    if (state == nullptr)
        return;
    // The request is stored before the bias and cull changes, so they never pile up: depth bias 2
    // with global bias 1 gives 3 on each call, not 3 and then 4.
    m_RequestedRaster = state;
    if (m_GlobalDepthBias != 0.0f || m_GlobalSlopeDepthBias != 0.0f)
    {
        const GfxRasterState& source = state->source;
        state = m_State.CreateRasterState(
            GfxRasterState{ source.cullMode, BiasedUnits(source.depthBias, m_GlobalDepthBias), source.slopeDepthBias + m_GlobalSlopeDepthBias });
    }
    // -1 means no override. This starts from the already biased state, so both adjustments are
    // applied together.
    if (state != nullptr && m_ForcedCullMode != -1)
        state = m_State.CreateRasterState(GfxRasterState{ m_ForcedCullMode, state->source.depthBias, state->source.slopeDepthBias });
    m_State.ApplyRasterState(state);
}

void GfxDeviceGLES::SetCullOverride(int32_t cullMode)
{
    if (cullMode == m_ForcedCullMode)
        return;
    m_ForcedCullMode = cullMode;
    SetRasterState(nullptr);
}

void GfxDeviceGLES::SetSRGBWrite(bool enable)
{
    // No GL call: the caps never turn on the framebuffer sRGB control.
    m_SRGBRequested = enable;
    if (GetGraphicsCaps().hasSrgb && m_SRGBRequested != m_SRGBApplied)
        m_SRGBApplied = m_SRGBRequested;
}

bool GfxDeviceGLES::GetSRGBWrite() { return false; }

void GfxDeviceGLES::ApplyWinding()
{
    // The two flags cancel: both set or both clear gives GL_CW, exactly one set gives GL_CCW.
    m_Table.glFrontFace(m_MirroredWinding == m_UserWindingFlip ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetUserWindingFlip(bool flip)
{
    if (flip == m_UserWindingFlip)
        return;
    m_UserWindingFlip = flip;
    ApplyWinding();
}

void GfxDeviceGLES::SetMirroredWinding(bool mirrored)
{
    if (mirrored == m_MirroredWinding)
        return;
    m_MirroredWinding = mirrored;
    ApplyWinding();
}

void GfxDeviceGLES::SetWireframe(bool) {}
bool GfxDeviceGLES::GetWireframe() { return false; }
void GfxDeviceGLES::SetProjectionFlipY(bool) {}

void GfxDeviceGLES::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    ActiveFramebuffers().SetViewport(rect);
}

RectInt GfxDeviceGLES::GetViewport() { return m_Viewport; }

void GfxDeviceGLES::SetScissorRect(const RectInt& rect)
{
    // m_ScissorEnabled mirrors the GL capability, so Enable is issued only on the change from off
    // to on.
    if (!m_ScissorEnabled)
    {
        m_Table.Enable(kGLCapScissorTest);
        m_ScissorEnabled = true;
    }
    m_Scissor = rect;
    ActiveFramebuffers().SetScissor(rect);
}

void GfxDeviceGLES::DisableScissor()
{
    if (!m_ScissorEnabled)
        return;
    m_Table.Disable(kGLCapScissorTest);
    // m_Scissor is kept, so GetScissorRect still returns the last rectangle while scissoring is
    // off.
    m_ScissorEnabled = false;
}

bool GfxDeviceGLES::IsScissorEnabled() { return m_ScissorEnabled; }
RectInt GfxDeviceGLES::GetScissorRect() { return m_Scissor; }

void GfxDeviceGLES::BlendBarrier()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Advanced blend equations read the framebuffer, and without the coherent variant overlapping
    // primitives need a barrier between them. Elsewhere the call does nothing, also when the entry
    // point is null.
    if (caps.hasAdvancedBlend && !caps.hasAdvancedBlendCoherent && m_Table.glBlendBarrier != nullptr)
        m_Table.glBlendBarrier();
}
