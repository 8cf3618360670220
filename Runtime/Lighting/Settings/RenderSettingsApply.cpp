/*
 * Turns the stored settings into the values that shaders, lights and reflection probes use.
 * ApplySettings runs the whole sequence and writes to the global pass context, the device's
 * built-in vectors and the probe manager, skipping whichever of these is absent. SetUseFog repeats
 * only the fog part. SetupAmbient is a separate step for a given device and sends the indirect
 * specular colour that the last ApplySettings left in m_IndirectSpecularColor, so it should come
 * after it.
 */
#include <cmath>
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Lights/LightList.h"
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Lighting/Probes/ReflectionProbeManager.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
const char kBuiltinSpotCookieName[] = "Soft.psd";
// Fog off: as good as no fog anywhere.
const float kFogOffStart = 10000.0f;
const float kFogOffEnd = 20000.0f;
// density / sqrt(ln 2) and density / ln 2.
const float kFogExp2Factor = 1.2011224f;
// These factors let a base-2 power give the base-e fall-off: 2^-(density * 1.442695 * z) equals
// e^-(density * z), and squaring density * 1.2011224 * z does the same for the squared form.
const float kFogExpFactor = 1.442695f;

bool IsLinearColorSpace()
{
    return GetActiveColorSpace() == 1;
}

ColorRGBAf ToLinearRGB(const ColorRGBAf& c)
{
    // Alpha is not a colour channel and passes through unconverted.
    return ColorRGBAf(GammaToLinearSpace(c.r), GammaToLinearSpace(c.g), GammaToLinearSpace(c.b), c.a);
}

// In the active colour space.
Vector4f ActiveSpaceVector(const ColorRGBAf& c)
{
    const ColorRGBAf color = IsLinearColorSpace() ? ToLinearRGB(c) : c;
    return Vector4f(color.r, color.g, color.b, color.a);
}

void SetBuiltinVector(BuiltinShaderParamValues& values, const char* name, const Vector4f& value)
{
    int32_t index = 0;
    // A name that the built-in table does not know is skipped without any message.
    if (FindBuiltinVectorParam(name, &index))
        values.GetWritableVector(index) = value;
}

void SetGlobalVector(ShaderPropertySheet& sheet, const char* name, const Vector4f& value)
{
    sheet.SetVector(Varnith::MakeFastPropertyName(name), value);
}

void SetGlobalTexture(ShaderPropertySheet& sheet, const char* name, const Texture* texture)
{
    sheet.SetTexture(Varnith::MakeFastPropertyName(name), texture);
}

void SetLightGlobals(ShaderPropertySheet& sheet)
{
    // Neutral starting values: white textures leave a product unchanged, and the light colour is
    // black.
    SetGlobalTexture(sheet, "_LightTextureB0", GetAttenuationTexture());
    SetGlobalTexture(sheet, "_LightTexture0", GetWhiteTexture());
    SetGlobalTexture(sheet, "_ShadowMapTexture", GetWhiteTexture());
    sheet.SetFloat(Varnith::MakeFastPropertyName("_LightAsQuad"), 0.0f);
    SetGlobalVector(sheet, "_LightPos", Vector4f(0, 0, 0, 1));
    SetGlobalVector(sheet, "_LightDir", Vector4f(0, 0, 1, 0));
    SetGlobalVector(sheet, "_LightColor", Vector4f(0, 0, 0, 0));
    SetGlobalVector(sheet, "tarvo_Lightmap_HDR", Vector4f(0, 0, 0, 0));
    SetGlobalVector(sheet, "tarvo_DynamicLightmap_HDR", Vector4f(0, 0, 0, 0));
}
}

int32_t GetBuiltinSpotCookieID()
{
    const IBuiltinResourceManager* resources = GetBuiltinResourceManager();
    return resources != nullptr ? resources->GetResourceInstanceID(&TypeRecords::Texture2D, kBuiltinSpotCookieName) : 0;
}

Texture2D* RenderSettings::GetSpotCookie() const
{
    return m_SpotCookie;
}

void RenderSettings::ApplySettings()
{
    ShaderPassContext* global = ShaderPassContext::GetGlobal();
    if (global != nullptr)
        SetLightGlobals(global->globalProperties);
    // A reference that no longer resolves is replaced as well. The fallback is written into the
    // serialized field, so a later save stores it.
    if (static_cast<Texture2D*>(m_SpotCookie) == nullptr)
        m_SpotCookie = PPtr<Texture2D>(GetBuiltinSpotCookieID());
    ComputeAmbientProbe();
    ApplyFog();
    if (global != nullptr)
    {
        // Unlike the spot cookie, the fallback goes only to the shader property; m_HaloTexture
        // itself stays empty.
        const Texture2D* halo = m_HaloTexture;
        SetGlobalTexture(global->globalProperties, "_HaloFalloff", halo != nullptr ? halo : GetHaloTexture());
    }
    ForEachListedLight([](Light& light) {
        light.UpdateHalo();
        light.UpdateFlare();
    });
    if (ReflectionProbeManager* probes = GetReflectionProbeManager())
    {
        // Mode 0 takes the generated skybox reflection and any other value the custom one. The
        // default is set before the rebuild so that the rebuilt data can include it.
        const PPtr<Cubemap>& reflection = m_DefaultReflectionMode == 0 ? m_GeneratedSkyboxReflection : m_CustomReflection;
        probes->SetDefaultReflection(reflection.GetInstanceID(), m_ReflectionIntensity);
        probes->RebuildProbeData();
    }
    ComputeIndirectSpecularColor();
}

void RenderSettings::ComputeAmbientProbe()
{
    const bool hasSkybox = static_cast<Material*>(m_SkyboxMaterial) != nullptr;
    // The Add calls below accumulate, so the result of the previous apply has to be cleared first.
    m_AmbientProbeInUse.SetZero();
    if (m_AmbientMode == kAmbientSkybox && hasSkybox)
    {
        // The intensity is stored in gamma and the probe is linear, hence the conversion. Only
        // this mode uses the intensity; the custom probe is copied unscaled.
        m_AmbientProbeInUse.AddWeighted(m_AmbientProbe, GammaToLinearSpace(m_AmbientIntensity));
        return;
    }
    if (m_AmbientMode == kAmbientCustom)
    {
        m_AmbientProbeInUse = m_AmbientProbe;
        return;
    }
    // Skybox mode without a material ends up here and acts as flat. A mode value outside the enum
    // is treated as trilight.
    const bool skyOnly = m_AmbientMode == kAmbientFlat || m_AmbientMode == kAmbientSkybox;
    const ColorRGBAf sky = ToLinearRGB(m_AmbientSkyColor);
    const ColorRGBAf equator = skyOnly ? sky : ToLinearRGB(m_AmbientEquatorColor);
    const ColorRGBAf ground = skyOnly ? sky : ToLinearRGB(m_AmbientGroundColor);
    // The equator colour lights every direction, and two opposite lights add what the sky and the
    // ground differ by. With linear reds of 0.6, 0.1 and 0.01 for sky, equator and ground, the
    // ambient part is 0.1, the light from above 0.5 and the one from below -0.09. In flat mode
    // both differences are 0.
    m_AmbientProbeInUse.AddAmbient(equator);
    m_AmbientProbeInUse.AddDirectionalLight(Vector3f(0, 1, 0), ColorRGBAf(sky.r - equator.r, sky.g - equator.g, sky.b - equator.b, sky.a - equator.a));
    m_AmbientProbeInUse.AddDirectionalLight(Vector3f(0, -1, 0),
        ColorRGBAf(ground.r - equator.r, ground.g - equator.g, ground.b - equator.b, ground.a - equator.a));
}

void RenderSettings::ComputeIndirectSpecularColor()
{
    if (static_cast<Material*>(m_SkyboxMaterial) == nullptr)
    {
        m_IndirectSpecularColor = ColorRGBAf(0, 0, 0, 1);
        return;
    }
    float rgb[3];
    for (int channel = 0; channel < 3; ++channel)
    {
        // Takes the constant term of the stored probe, not of the probe in use, so the ambient
        // mode and intensity have no effect. The term is linear and is converted only when the
        // active space is gamma (0).
        rgb[channel] = m_AmbientProbe.Get(channel, 0) * m_ReflectionIntensity;
        if (GetActiveColorSpace() == 0)
            rgb[channel] = LinearToGammaSpace(rgb[channel]);
    }
    m_IndirectSpecularColor = ColorRGBAf(rgb[0], rgb[1], rgb[2], m_ReflectionIntensity);
}

void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    // Pushes the other fog fields too, so calling this with an unchanged flag makes direct edits
    // to them take effect.
    ApplyFog();
}

void RenderSettings::ApplyFog() const
{
    const bool on = m_Fog && m_FogMode != kFogModeOff;
    const int32_t mode = on ? m_FogMode : kFogModeOff;
    const float start = on ? m_LinearFogStart : kFogOffStart;
    const float end = on ? m_LinearFogEnd : kFogOffEnd;
    const float density = on ? m_FogDensity : 0.0f;
    // A linear range of at most 0.0001 gives k = 0, which avoids dividing by zero when start and
    // end are equal.
    const float k = mode == kFogLinear && std::fabs(end - start) > 0.0001f ? 1.0f / (end - start) : 0.0f;
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
        SetBuiltinVector(values, "tarvo_FogStart", Vector4f(start, start, start, start));
        SetBuiltinVector(values, "tarvo_FogEnd", Vector4f(end, end, end, end));
        SetBuiltinVector(values, "tarvo_FogDensity", Vector4f(density, density, density, density));
        const bool linear = mode == kFogLinear;
        // The last two values give the share of surface colour kept: z * distance + w = (end -
        // distance) / (end - start). For 10 to 30, k is 0.05, z is -0.05 and w is 1.5, so 0.75 is
        // kept at distance 15.
        SetBuiltinVector(values, "tarvo_FogParams", Vector4f(density * kFogExp2Factor, density * kFogExpFactor, linear ? -k : 0.0f, linear ? end * k : 0.0f));
        SetBuiltinVector(values, "tarvo_FogColor", ActiveSpaceVector(m_FogColor));
    }
    if (ShaderPassContext* global = ShaderPassContext::GetGlobal())
    {
        static const char* const kFogKeywords[3] = { "FOG_LINEAR", "FOG_EXP", "FOG_EXP2" };
        // All three are disabled first, so a change of mode never leaves two fog keywords on.
        for (const char* keyword : kFogKeywords)
            global->keywords.Disable(GetKeywordIndex(keyword));
        // m_FogMode is a plain integer that may come from stored data; the range test keeps the
        // index within the three names.
        if (mode >= kFogLinear && mode <= kFogExp2)
            global->keywords.Enable(GetKeywordIndex(kFogKeywords[mode - 1]));
    }
}

void RenderSettings::SetupAmbient(GfxDevice& device) const
{
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const Vector4f sky = ActiveSpaceVector(m_AmbientSkyColor);
    // This vector carries half of the sky colour, alpha included: 0.8 is sent as 0.4.
    SetBuiltinVector(values, "glstate_lightmodel_ambient", Vector4f(sky.x * 0.5f, sky.y * 0.5f, sky.z * 0.5f, sky.w * 0.5f));
    SetBuiltinVector(values, "tarvo_AmbientSky", sky);
    SetBuiltinVector(values, "tarvo_AmbientEquator", ActiveSpaceVector(m_AmbientEquatorColor));
    SetBuiltinVector(values, "tarvo_AmbientGround", ActiveSpaceVector(m_AmbientGroundColor));
    // Sent as it is, because ComputeIndirectSpecularColor has already brought it into the active
    // colour space; converting again would darken it.
    const ColorRGBAf& specular = m_IndirectSpecularColor;
    SetBuiltinVector(values, "tarvo_IndirectSpecColor", Vector4f(specular.r, specular.g, specular.b, specular.a));
    SetBuiltinVector(values, "tarvo_ShadowColor", ActiveSpaceVector(m_SubtractiveShadowColor));
}

float FogFactorExp2(float a, float b)
{
    // The result is 0 when either argument is 0 and approaches 1 as the product grows.
    return 1.0f - std::exp(-(a * a * b * b));
}
