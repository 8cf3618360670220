/*
 * Holds the scene's lighting settings as data: their defaults, the limits put on them, their
 * stored layout and the upgrade of older data. A load runs Transfer, which on reading ends with
 * the version upgrades, and AwakeAfterLoad then applies the result if this object sits in the
 * manager slot. InitializeClass creates the light list and the probe managers that applying works
 * with, and registers a callback that applies whichever settings are in the slot when the active
 * scene changes. CleanupClass undoes this in reverse order.
 */
#include "Runtime/Lighting/Settings/RenderSettings.h"
#include "Runtime/Lighting/Probes/ProxyVolumeManager.h"
#include "Runtime/Lighting/Probes/ReflectionProbeManager.h"
#include <algorithm>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Graphics/Cubemap/Cubemap.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/Lighting/Lights/LightList.h"
#include "Runtime/Lighting/Lights/MainLight.h"
#include "Runtime/Lighting/Settings/SphericalHarmonicsTransfer.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/SafeReader/FieldRenames.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/PPtrSerialization.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace
{
const int32_t kRenderSettingsSlot = 26;
// Both limits are powers of two, so clamping a rounded resolution to them still gives a power of
// two.
const int32_t kMinReflectionResolution = 16;
const int32_t kMaxReflectionResolution = 2048;

ColorRGBAf Scaled(const ColorRGBAf& c, float factor)
{
    return ColorRGBAf(c.r * factor, c.g * factor, c.b * factor, c.a * factor);
}

// The nearer of the powers of two around the resolution (the upper one on
// a tie).
int32_t RoundToNearerPowerOfTwo(int32_t resolution)
{
    int32_t upper = 1;
    // The bound of 1 << 30 ends the loop before another shift could overflow a signed 32-bit
    // value.
    while (upper < resolution && upper < (1 << 30))
        upper <<= 1;
    const int32_t lower = upper / 2;
    // 80 lies 16 above 64 and 48 below 128, so it becomes 64; 96 is 32 from both and becomes 128.
    // Zero and small negative values give 0, which the caller's clamp raises to the minimum.
    return resolution - lower < upper - resolution ? lower : upper;
}

void ApplyCurrentRenderSettings(TarvoScene*, TarvoScene*)
{
    // The scenes passed in are ignored: the slot decides whose settings are applied, and an empty
    // slot applies nothing.
    if (RenderSettings* settings = GetRenderSettings())
        settings->ApplySettings();
}

// Older data, after every field.
template<class TransferFunction>
void UpgradeOlderRenderSettings(TransferFunction& transfer, RenderSettings& settings)
{
    // The steps run from the oldest to the newest and each tests for "smaller or equal", so
    // version 1 data passes through all of them. Their order matters, as later steps use values
    // that earlier ones changed.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        transfer.Transfer(settings.m_AmbientSkyColor, "m_AmbientLight");
        settings.m_AmbientEquatorColor = settings.m_AmbientSkyColor;
        settings.m_AmbientGroundColor = settings.m_AmbientSkyColor;
        settings.m_AmbientMode = kAmbientFlat;
    }
    // Flat ambient is computed from the sky colour, while data up to version 4 kept it in the
    // equator colour.
    if (transfer.IsVersionSmallerOrEqual(4) && settings.m_AmbientMode == kAmbientFlat)
        settings.m_AmbientSkyColor = settings.m_AmbientEquatorColor;
    if (transfer.IsVersionSmallerOrEqual(5))
    {
        // The ambient intensity is converted only in linear colour space (1) and outside trilight
        // mode; the reflection intensity below is converted in every case.
        if (settings.m_AmbientMode != kAmbientTrilight && GetActiveColorSpace() == 1)
            settings.m_AmbientIntensity = LinearToGammaSpace(settings.m_AmbientIntensity);
        settings.m_ReflectionIntensity = LinearToGammaSpace(settings.m_ReflectionIntensity);
    }
    if (transfer.IsVersionSmallerOrEqual(6))
    {
        // This must follow the gamma conversion above, so that version 5 data is scaled by the
        // converted intensity. Alpha is scaled too: (0.2, 0.4, 0.6, 1) at intensity 0.5 becomes
        // (0.1, 0.2, 0.3, 0.5).
        settings.m_AmbientSkyColor = Scaled(settings.m_AmbientSkyColor, settings.m_AmbientIntensity);
        settings.m_AmbientEquatorColor = Scaled(settings.m_AmbientEquatorColor, settings.m_AmbientIntensity);
        settings.m_AmbientGroundColor = Scaled(settings.m_AmbientGroundColor, settings.m_AmbientIntensity);
    }
    if (transfer.IsVersionSmallerOrEqual(7))
        transfer.Transfer(settings.m_SubtractiveShadowColor, "m_MixedShadowColor");
}
}

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode)
{
    // Fields that a stream lacks keep these values, so the upgrade steps can rely on them, such as
    // an intensity of 1 when old data has none.
    SetDefaultValues();
}

void RenderSettings::SetDefaultValues()
{
    m_AmbientSkyColor = ColorRGBAf(0.212f, 0.227f, 0.259f, 1.0f);
    m_AmbientEquatorColor = ColorRGBAf(0.114f, 0.125f, 0.133f, 1.0f);
    m_AmbientGroundColor = ColorRGBAf(0.047f, 0.043f, 0.035f, 1.0f);
    m_AmbientIntensity = 1.0f;
    m_AmbientMode = kAmbientSkybox;
    m_SubtractiveShadowColor = ColorRGBAf(0.42f, 0.478f, 0.627f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_Fog = false;
    m_FogMode = kFogExp2;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_FogDensity = 0.01f;
    m_HaloTexture = PPtr<Texture2D>();
    m_ReflectionIntensity = 1.0f;
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_CustomReflection = PPtr<Cubemap>();
    m_IndirectSpecularColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
}

const TypeRecord* RenderSettings::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* RenderSettings::GetStaticTypeRecord()
{
    return &TypeRecords::RenderSettings;
}

void RenderSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeAfterLoad(mode);
    // The values go into global state, so settings outside the slot must not apply themselves and
    // overwrite those of the active scene.
    if (mode == kDefaultAwakeFromLoad && GetManagerByIndex(kRenderSettingsSlot) == this)
        ApplySettings();
}

void RenderSettings::CheckConsistency()
{
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
    // Rounding comes before the clamp, so 0 first rounds to 0 and then becomes 16.
    m_DefaultReflectionResolution = std::clamp(RoundToNearerPowerOfTwo(m_DefaultReflectionResolution), kMinReflectionResolution, kMaxReflectionResolution);
    // An end equal to the start is left alone here; ApplyFog deals with the empty range.
    if (m_LinearFogEnd < m_LinearFogStart)
        m_LinearFogEnd = m_LinearFogStart + 0.01f;
    m_ReflectionBounces = std::clamp(m_ReflectionBounces, 1, 5);
}

void RenderSettings::Reset()
{
    LevelGameManager::Reset();
    SetDefaultValues();
    // SetDefaultValues leaves the spot cookie out, so the built-in one is looked up here. After
    // plain construction ApplySettings fills it in instead.
    m_SpotCookie = PPtr<Texture2D>(GetBuiltinSpotCookieID());
}

template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    LevelGameManager::Transfer(transfer);
    // The order of the calls below is the stored layout. A change to the fields or their meaning
    // needs a higher version here and a matching step in UpgradeOlderRenderSettings.
    // m_AmbientProbeInUse is not stored, because ApplySettings computes it.
    transfer.SetVersion(8);
    transfer.Transfer(m_Fog, "m_Fog");
    // Pads after the one-byte bool so that the next field starts aligned.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor");
    transfer.Transfer(m_FogMode, "m_FogMode");
    transfer.Transfer(m_FogDensity, "m_FogDensity");
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart");
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd");
    transfer.Transfer(m_AmbientSkyColor, "m_AmbientSkyColor");
    transfer.Transfer(m_AmbientEquatorColor, "m_AmbientEquatorColor");
    transfer.Transfer(m_AmbientGroundColor, "m_AmbientGroundColor");
    transfer.Transfer(m_AmbientIntensity, "m_AmbientIntensity");
    transfer.Transfer(m_AmbientMode, "m_AmbientMode");
    transfer.Align();
    transfer.Transfer(m_SubtractiveShadowColor, "m_SubtractiveShadowColor");
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial");
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    transfer.Transfer(m_DefaultReflectionMode, "m_DefaultReflectionMode");
    transfer.Transfer(m_DefaultReflectionResolution, "m_DefaultReflectionResolution");
    transfer.Transfer(m_ReflectionBounces, "m_ReflectionBounces");
    transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
    transfer.Transfer(m_CustomReflection, "m_CustomReflection");
    transfer.Transfer(m_AmbientProbe, "m_AmbientProbe");
    transfer.Transfer(m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection");
    transfer.Transfer(m_Sun, "m_Sun");
    transfer.Transfer(m_IndirectSpecularColor, "m_IndirectSpecularColor");
    // Runs after every field has been read, since the upgrades combine several of them, and is
    // compiled only for transfers that read.
    if constexpr (TransferFunction::kIsReading)
        UpgradeOlderRenderSettings(transfer, *this);
}

IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

Light* RenderSettings::GetSun() const
{
    if (Light* sun = m_Sun)
        return sun;
    return FindMainDirectionalLight(false);
}

void RenderSettings::InitializeClass()
{
    // Data with the older name is found under m_AmbientLight, the name the version 1 upgrade asks
    // for.
    RegisterFieldRename("RenderSettings", "m_Ambient", "m_AmbientLight");
    RegisterFieldRename("RenderSettings", "m_AmbientSkyboxAmount", "m_AmbientIntensity");
    CreateLightList();
    CreateReflectionProbeManager();
    CreateProxyVolumeManager();
    // Registered last, so the light list and the managers exist before a scene change can apply
    // settings.
    GetGlobalCallbacks().activeSceneChanged.Register(&ApplyCurrentRenderSettings);
}

void RenderSettings::CleanupClass()
{
    // Unregistered first, so no scene change can apply settings while the managers and the light
    // list are being destroyed.
    GetGlobalCallbacks().activeSceneChanged.Unregister(&ApplyCurrentRenderSettings);
    DestroyProxyVolumeManager();
    DestroyReflectionProbeManager();
    DestroyLightList();
}

RenderSettings* GetRenderSettings()
{
    // Tests put stand-ins of other classes in the slot.
    return dynamic_cast<RenderSettings*>(GetManagerByIndex(kRenderSettingsSlot));
}

void RegisterRenderSettingsClass()
{
    SetClassFactory(TypeRecords::RenderSettings, &ObjectFactoryOf<RenderSettings>, sizeof(RenderSettings));
    SetClassHooks(TypeRecords::RenderSettings, nullptr, &RenderSettings::InitializeClass, &RenderSettings::CleanupClass);
}
