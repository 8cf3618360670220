// The device state's texture units, program binding and reset; its render
// states are in GlesRenderState.cpp.
#include "Runtime/GfxDevice/opengles/GlesDeviceState.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
const uint32_t kNoTexture = 0xFFFFFFFFu;

// Built-in sampler kinds 0-3: {filter, wrap}.
const int32_t kBuiltinSamplerModes[kBuiltinSamplerCount][2] = { { 0, 1 }, { 1, 1 }, { 0, 0 }, { 1, 0 } };
}

GlesDeviceState::GlesDeviceState()
    : m_Table(nullptr), m_UnitsInUse(0), m_Units(), m_BuiltinSamplers(), m_Program(0), m_Blend(nullptr),
      m_Depth(nullptr), m_Stencil(nullptr), m_Raster(nullptr), m_StencilReference(-1), m_NoDepth(nullptr), m_NoColorWrites(nullptr),
      m_DefaultBlend(nullptr), m_DefaultStencil(nullptr), m_DefaultRaster(nullptr)
{
}

GlesDeviceState::~GlesDeviceState() = default;

void GlesDeviceState::Reset(const GLContextDefaults& context)
{
    for (TextureUnit& unit : m_Units)
        unit = TextureUnit{ kNoTexture, kNoSamplerObject, 0 };
    m_UnitsInUse = 0;
    m_Program = 0;
    boundProgram = nullptr;
    boundParameters = nullptr;
    m_StencilReference = -1;
    m_Table->Reset(context);
    MakeDefaultStates();
}

void GlesDeviceState::SetProgram(uint32_t program, bool tessellation, int32_t patchVertices, uint32_t clipMask)
{
    GLFunctionTable& gl = *m_Table;
    // The cache skips the program already in use unless the caps force a
    // re-bind; it keeps the tessellation flag either way.
    if (gl.GetCachedProgram() == program && GetGraphicsCaps().gles.forceProgramRebinding)
        gl.UseProgram(0, false);
    gl.UseProgram(program, tessellation);
    if (tessellation && GetGraphicsCaps().gles.hasTessellationShaders && gl.glPatchParameteri != nullptr)
        gl.SetPatchVertices(patchVertices);
    gl.SetClipDistances(clipMask);
    m_Program = program;
    perDrawUniformsDirty = true;
}

void GlesDeviceState::SetTexture(uint32_t name, uint32_t target, int32_t unit, int32_t samplerKind)
{
    if (unit < 0 || unit >= kGLMaxTextureUnits)
        return;
    GLFunctionTable& gl = *m_Table;
    TextureUnit& record = m_Units[unit];
    if (record.samplerKind != samplerKind && GetGraphicsCaps().hasCompute)
    {
        uint32_t sampler = 0;
        if (samplerKind >= 0 && samplerKind < kBuiltinSamplerCount)
        {
            if (m_BuiltinSamplers[samplerKind] == 0)
                m_BuiltinSamplers[samplerKind] = gl.CreateSampler(kBuiltinSamplerModes[samplerKind][0], kBuiltinSamplerModes[samplerKind][1], 0);
            sampler = m_BuiltinSamplers[samplerKind];
        }
        gl.BindSampler(unit, sampler);
        record.samplerKind = samplerKind;
    }
    if (unit >= m_UnitsInUse)
        m_UnitsInUse = unit + 1;
    // Uploads and queries bind through the function table on whichever unit
    // is active, so only the table's cache knows what a unit holds: it skips
    // the calls that change nothing. The unit stays active for the caller.
    gl.SetActiveTexture(unit);
    gl.BindTexture(name, target);
    record.name = name;
    record.target = target;
}

void GlesDeviceState::DeleteBuiltinSamplers()
{
    for (uint32_t& sampler : m_BuiltinSamplers)
    {
        if (sampler != 0)
            m_Table->DeleteSampler(sampler);
        sampler = 0;
    }
}

void GlesDeviceState::ForgetTexture(uint32_t name)
{
    for (TextureUnit& unit : m_Units)
        if (unit.name == name)
            unit.name = kNoTexture;
}

void InitRenderTargetSetup(RenderTargetSetup& setup, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    setup = RenderTargetSetup();
    setup.color[0] = color;
    setup.depth = depth;
    setup.colorCount = color != nullptr ? 1 : 0;
    setup.mipLevel = 0;
    setup.cubeFace = -1;
}
