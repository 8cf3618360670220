#pragma once
// GraphicsSettings: the project-wide rendering settings of global manager
// slot 6: the shader of each built-in rendering feature with its mode, the
// always-included shaders, the variant collections warmed up at start-up,
// the default sprite material, a custom render pipeline, the transparency
// sort, one block per graphics tier and how light intensities are read.
// Loaded once with the global managers; only loading and the contextual
// reset change it.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/ReferencedClass.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

enum : int32_t { kGraphicsSettingsSlot = 6 };

typedef PPtr<ReferencedClass<TypeRecords::Shader> > ShaderPPtr;
typedef PPtr<ReferencedClass<TypeRecords::Material> > MaterialReference;
typedef PPtr<ReferencedClass<TypeRecords::MonoBehaviour> > MonoBehaviourReference;

typedef PPtr<ReferencedClass<TypeRecords::ShaderVariantCollection> > ShaderVariantCollectionReference;

// The built-in rendering features, in the order GetBuiltinShaderSetting
// takes them.
enum BuiltinShaderType : int32_t
{
    kDeferredShading = 0,
    kDeferredReflections = 1,
    kLegacyDeferredLighting = 2,
    kScreenSpaceShadows = 3,
    kDepthNormals = 4,
    kMotionVectors = 5,
    kLightHalo = 6,
    kLensFlare = 7
};

struct BuiltinShaderSettings
{
    ShaderPPtr m_Shader;
    // 0 switches the feature off where its users test it.
    int32_t m_Mode = 1;

    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct TierGraphicsSettings
{
    int32_t renderingPath = 0;
    int32_t hdrMode = 0;
    int32_t realtimeGICPUUsage = 0;
    bool useCascadedShadowMaps = false;
    bool enableLPPV = false;
    bool useHDR = false;

    static const char* GetTypeString() { return "TierGraphicsSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class GraphicsSettings : public GlobalGameManager
{
public:
    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Every mode 1 (shaders stay), no preloaded collections (the
    // always-included shaders stay), zeroed tiers, sort mode 0 along
    // (0, 0, 1), both light switches off.
    void ContextualReset() override;

    // One feature's record; an unknown type gives the deferred record.
    const BuiltinShaderSettings& GetBuiltinShaderSetting(int32_t type) const;
    // The tier block of graphics tier index 0, 1 or 2 (others clamp).
    const TierGraphicsSettings& GetTierSettings(int32_t tier) const;
    // The default sprite material for flag 0, else none.
    MaterialReference GetDefaultSpriteMaterial(int32_t flag) const;
    MonoBehaviourReference GetCustomRenderPipeline() const { return m_CustomRenderPipeline; }
    // Graphics start-up, once: warms up every preloaded collection that
    // resolves (loading it when needed), in order; the others are skipped.
    void WarmUpPreloadedShaders() const;

    // Version 12; in the stored order, the depth-normals record comes before
    // the motion-vectors one.
    DECLARE_OBJECT_SERIALIZE()

    BuiltinShaderSettings m_Deferred;
    BuiltinShaderSettings m_DeferredReflections;
    BuiltinShaderSettings m_ScreenSpaceShadows;
    BuiltinShaderSettings m_LegacyDeferred;
    BuiltinShaderSettings m_MotionVectors;
    BuiltinShaderSettings m_DepthNormals;
    BuiltinShaderSettings m_LightHalo;
    BuiltinShaderSettings m_LensFlare;
    dynamic_array<ShaderPPtr> m_AlwaysIncludedShaders;
    dynamic_array<ShaderVariantCollectionReference> m_PreloadedShaders;
    MaterialReference m_SpritesDefaultMaterial;
    MonoBehaviourReference m_CustomRenderPipeline;
    TierGraphicsSettings m_TierSettings_Tier1;
    TierGraphicsSettings m_TierSettings_Tier2;
    TierGraphicsSettings m_TierSettings_Tier3;
    int32_t m_TransparencySortMode;
    Vector3f m_TransparencySortAxis;
    bool m_LightsUseLinearIntensity;
    bool m_LightsUseColorTemperature;

private:
    // A switch read that differs from the stored one is stored, and every
    // loaded light is refreshed.
    void SetLightSwitch(bool& current, bool read);
};

// The manager of slot 6; null before the global managers are loaded.
GraphicsSettings* GetGraphicsSettingsPtr();
GraphicsSettings& GetGraphicsSettings();

void RegisterGraphicsSettingsClass();
