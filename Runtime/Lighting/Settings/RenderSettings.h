#pragma once
// RenderSettings (class 104, level-manager slot 26): the scene's fog,
// ambient light (three colours or a probe), halo and flare strengths, the
// default spot cookie and halo texture, the skybox material, the default
// reflection and the sun. Applying them (after loading, and on every
// active-scene change) pushes them into the global shader properties, the
// device's built-in vectors and the global keywords.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/SphericalHarmonics.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class Cubemap;
class GfxDevice;
class Light;
class Material;
class Texture2D;

enum AmbientMode : int32_t
{
    kAmbientSkybox = 0,
    kAmbientTrilight = 1,
    kAmbientFlat = 3,
    kAmbientCustom = 4
};

enum FogMode : int32_t
{
    kFogModeOff = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3
};

class RenderSettings : public LevelGameManager
{
public:
    RenderSettings(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Applies in mode 0 when this is the current slot-26 manager.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    // Version 8; the safe reader upgrades older data after every field.
    DECLARE_OBJECT_SERIALIZE()

    // Shader globals, spot cookie, ambient probe, fog, halo fall-off, every
    // listed light's halo and flare, the indirect specular colour.
    void ApplySettings();
    void SetUseFog(bool fog);
    // The ambient colours into the device's built-in vectors.
    void SetupAmbient(GfxDevice& device) const;
    // Loads when needed; null for none.
    Texture2D* GetSpotCookie() const;
    // m_Sun when it resolves, else the main directional light.
    Light* GetSun() const;
    const SphericalHarmonicsL2& GetAmbientProbeInUse() const { return m_AmbientProbeInUse; }
    const ColorRGBAf& GetAmbientSkyColor() const { return m_AmbientSkyColor; }
    // The fog density while fog is on, else 0.
    float GetFogDensityInUse() const { return m_Fog ? m_FogDensity : 0.0f; }

    static void InitializeClass();
    static void CleanupClass();

    ColorRGBAf m_AmbientSkyColor;
    ColorRGBAf m_AmbientEquatorColor;
    ColorRGBAf m_AmbientGroundColor;
    SphericalHarmonicsL2 m_AmbientProbe;
    float m_AmbientIntensity;
    int32_t m_AmbientMode;
    ColorRGBAf m_SubtractiveShadowColor;
    SphericalHarmonicsL2 m_AmbientProbeInUse;
    float m_HaloStrength;
    float m_FlareStrength;
    float m_FlareFadeSpeed;
    bool m_Fog;
    int32_t m_FogMode;
    ColorRGBAf m_FogColor;
    float m_LinearFogStart;
    float m_LinearFogEnd;
    float m_FogDensity;
    PPtr<Texture2D> m_SpotCookie;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Material> m_SkyboxMaterial;
    float m_ReflectionIntensity;
    int32_t m_DefaultReflectionMode;
    int32_t m_DefaultReflectionResolution;
    int32_t m_ReflectionBounces;
    PPtr<Cubemap> m_CustomReflection;
    PPtr<Cubemap> m_GeneratedSkyboxReflection;
    PPtr<Light> m_Sun;
    ColorRGBAf m_IndirectSpecularColor;

private:
    // Everything but the probe, the skybox material, the generated
    // reflection, the sun and the spot cookie.
    void SetDefaultValues();
    void ApplyFog() const;
    void ComputeAmbientProbe();
    void ComputeIndirectSpecularColor();
};

// The active scene's settings (slot 26); null when there are none.
RenderSettings* GetRenderSettings();
// The built-in "Soft.psd" texture's instance ID; 0 when there is none.
int32_t GetBuiltinSpotCookieID();
// 1 - exp(-(a a b b)).
float FogFactorExp2(float a, float b);
void RegisterRenderSettingsClass();
