/*
 * Turns a texture's stored settings into the sampler values a device receives, limited by
 * process-wide anisotropy bounds and by the device's capabilities. Apply works on a copy and
 * leaves the record alone, while the two restrict functions change the record itself and so have
 * to run before Apply to take effect. Changing the bounds touches no texture; their settings must
 * be applied again to pick them up.
 */
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
int32_t g_UserMinAniso = 1;
int32_t g_UserMaxAniso = 16;
}

void GLTextureSettings::Reset()
{
    m_FilterMode = 1;
    m_Aniso = 1;
    m_MipBias = 0.0f;
    m_WrapMode = 0;
}

int32_t GLTextureSettings::GetEffectiveAnisotropy() const
{
    // Tested before the minimum, so forced limits of 9-16 do not raise a point-filtered texture or
    // one with anisotropy 0.
    if (m_FilterMode == 0 || m_Aniso == 0)
        return 1;
    // With limits 9-16 a value of 4 becomes 9, 12 stays 12 and 32 becomes 16.
    if (m_Aniso < g_UserMinAniso)
        return g_UserMinAniso;
    return std::min(m_Aniso, g_UserMaxAniso);
}

void GLTextureSettings::Apply(GfxDevice& device, TextureID texture, int32_t dimension, bool hasMipMap, int32_t colorSpace, int32_t compareMode, bool isNonPowerOfTwo) const
{
    GfxSamplerSettings sampler;
    sampler.dimension = dimension;
    sampler.filter = m_FilterMode;
    sampler.wrap = m_WrapMode;
    // Only the sampler copy is clamped, so a repeat mode returns once the settings are applied
    // with full support.
    if (isNonPowerOfTwo && GetGraphicsCaps().npotSupport < 2 && dimension == 2)
        sampler.wrap = 1;
    sampler.anisotropy = GetEffectiveAnisotropy();
    sampler.hasMipMap = hasMipMap;
    sampler.colorSpace = colorSpace;
    sampler.mipBias = m_MipBias;
    sampler.compareMode = compareMode;
    device.ApplySamplerSettings(texture, sampler);
}

void GLTextureSettings::Apply(TextureID texture, int32_t dimension, bool hasMipMap, int32_t colorSpace, int32_t compareMode, bool isNonPowerOfTwo) const
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        Apply(*device, texture, dimension, hasMipMap, colorSpace, compareMode, isNonPowerOfTwo);
}

void RestrictFilterModeForFormat(GLTextureSettings& settings, int32_t format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The filter is only ever lowered to point; a format that is neither half nor float keeps its
    // mode.
    if ((IsHalfTextureFormat(format) && !caps.hasHalfFloatFiltering) || (IsFloatTextureFormat(format) && !caps.hasFloatFiltering))
        settings.m_FilterMode = 0;
}

void RestrictFilterModeForRenderTextureFormat(GLTextureSettings& settings, int32_t renderTextureFormat)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    bool pointOnly = false;
    switch (renderTextureFormat)
    {
        case 1:
            // This format needs both capabilities, so lacking either one is enough to force point
            // filtering.
            pointOnly = !caps.hasHalfFloatFiltering || !caps.hasDepthTextureFiltering;
            break;
        case 2:
        case 3:
        case 13:
        case 15:
            pointOnly = !caps.hasHalfFloatFiltering;
            break;
        case 11:
        case 12:
        case 14:
            pointOnly = !caps.hasFloatFiltering;
            break;
        default:
            break;
    }
    if (pointOnly)
        settings.m_FilterMode = 0;
}

void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum)
{
    // The assertion only reports: the value is stored below all the same and used by
    // GetEffectiveAnisotropy.
    if (minimum < 1)
        AssertString("gUserMinAniso < 1");
    if (maximum > 16)
        AssertString("gUserMaxAniso > 16");
    g_UserMinAniso = minimum;
    g_UserMaxAniso = maximum;
}

void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum)
{
    minimum = g_UserMinAniso;
    maximum = g_UserMaxAniso;
}
