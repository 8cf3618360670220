/*
 * Holds the graphics options of the global settings manager: built-in shader choices, per-tier
 * settings, transparency sorting and two light switches. Transfer serves both reading and writing,
 * and on reading it passes the light switches through SetLightSwitch so that existing lights
 * follow a change. The getters map loose integer arguments to a stored setting, with a fallback
 * for values out of range. Registering the class also ties the render manager's creation and
 * destruction to it.
 */
#include "Runtime/Rendering/Settings/GraphicsSettings.h"

#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Rendering/ShaderRendering/ShaderVariantCollection.h"

// The last stored version whose light switches are not kept.
static const int32_t kLastVersionWithoutLightSwitches = 10;

template<class TransferFunction>
void BuiltinShaderSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Shader, "m_Shader");
}

template<class TransferFunction>
void TierGraphicsSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderingPath, "renderingPath");
    transfer.Transfer(hdrMode, "hdrMode");
    transfer.Transfer(realtimeGICPUUsage, "realtimeGICPUUsage");
    transfer.Transfer(useCascadedShadowMaps, "useCascadedShadowMaps");
    transfer.Transfer(enableLPPV, "enableLPPV");
    transfer.Transfer(useHDR, "useHDR");
    // Part of the stored layout. Reading and writing share this function, so the field order and
    // this alignment have to stay the same for both.
    transfer.Align();
}

// The sort mode, sort axis and light switch defaults are repeated in ContextualReset; change them
// in both places.
GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_AlwaysIncludedShaders(label)
    , m_PreloadedShaders(label)
    , m_TransparencySortMode(0)
    , m_TransparencySortAxis(0.0f, 0.0f, 1.0f)
    , m_LightsUseLinearIntensity(false)
    , m_LightsUseColorTemperature(false)
{
}

const TypeRecord* GraphicsSettings::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* GraphicsSettings::GetStaticTypeRecord()
{
    return &TypeRecords::GraphicsSettings;
}

// Restores defaults in place. The always-included shaders, the sprite material, the custom
// pipeline and the shader reference inside each built-in setting keep their values.
void GraphicsSettings::ContextualReset()
{
    for (BuiltinShaderSettings* feature : { &m_Deferred, &m_DeferredReflections, &m_ScreenSpaceShadows, &m_LegacyDeferred,
             &m_MotionVectors, &m_DepthNormals, &m_LightHalo, &m_LensFlare })
        feature->m_Mode = 1;
    m_PreloadedShaders.clear_dealloc();
    m_TierSettings_Tier1 = TierGraphicsSettings();
    m_TierSettings_Tier2 = TierGraphicsSettings();
    m_TierSettings_Tier3 = TierGraphicsSettings();
    m_TransparencySortMode = 0;
    m_TransparencySortAxis = Vector3f(0.0f, 0.0f, 1.0f);
    // Assigned directly rather than through SetLightSwitch, so a reset does not refresh the
    // lights.
    m_LightsUseLinearIntensity = false;
    m_LightsUseColorTemperature = false;
}

const BuiltinShaderSettings& GraphicsSettings::GetBuiltinShaderSetting(int32_t type) const
{
    switch (type)
    {
        case kDeferredReflections: return m_DeferredReflections;
        case kLegacyDeferredLighting: return m_LegacyDeferred;
        case kScreenSpaceShadows: return m_ScreenSpaceShadows;
        case kDepthNormals: return m_DepthNormals;
        case kMotionVectors: return m_MotionVectors;
        case kLightHalo: return m_LightHalo;
        case kLensFlare: return m_LensFlare;
        // Unknown types fall back to the deferred setting, so the returned reference is always
        // valid.
        default: return m_Deferred;
    }
}

// The argument counts from 0 while the members count from 1, and out-of-range values are clamped:
// -3 gives Tier1, 1 gives Tier2, and 2 or 7 gives Tier3.
const TierGraphicsSettings& GraphicsSettings::GetTierSettings(int32_t tier) const
{
    if (tier <= 0)
        return m_TierSettings_Tier1;
    return tier == 1 ? m_TierSettings_Tier2 : m_TierSettings_Tier3;
}

MaterialReference GraphicsSettings::GetDefaultSpriteMaterial(int32_t flag) const
{
    // Any flag other than 0 yields an empty reference, so callers must handle a missing material.
    return flag == 0 ? m_SpritesDefaultMaterial : MaterialReference();
}

void GraphicsSettings::WarmUpPreloadedShaders() const
{
    for (const ShaderVariantCollectionReference& reference : m_PreloadedShaders)
    {
        // References that do not resolve are skipped, and the remaining collections are still
        // warmed up.
        if (Object* collection = ResolveReference(reference))
            static_cast<ShaderVariantCollection*>(collection)->WarmUp();
    }
}

// Here current is the member itself, passed by reference, and read is the value just loaded.
void GraphicsSettings::SetLightSwitch(bool& current, bool read)
{
    // Equal values return early, so reloading unchanged settings does not touch the lights.
    if (read == current)
        return;
    // Stored before the refresh so that lights querying the settings during it see the new value.
    current = read;
    if (ILightModule* lights = GetLightModule())
        lights->RefreshAllLights();
}

template<class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    // Newly written data carries version 12; the reading branch below tests the stored version to
    // handle older data.
    transfer.SetVersion(12);
    transfer.Transfer(m_Deferred, "m_Deferred");
    transfer.Transfer(m_DeferredReflections, "m_DeferredReflections");
    transfer.Transfer(m_ScreenSpaceShadows, "m_ScreenSpaceShadows");
    transfer.Transfer(m_LegacyDeferred, "m_LegacyDeferred");
    transfer.Transfer(m_DepthNormals, "m_DepthNormals");
    transfer.Transfer(m_MotionVectors, "m_MotionVectors");
    transfer.Transfer(m_LightHalo, "m_LightHalo");
    transfer.Transfer(m_LensFlare, "m_LensFlare");
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
    transfer.Transfer(m_PreloadedShaders, "m_PreloadedShaders");
    transfer.Transfer(m_SpritesDefaultMaterial, "m_SpritesDefaultMaterial");
    transfer.Transfer(m_CustomRenderPipeline, "m_CustomRenderPipeline");
    transfer.Transfer(m_TransparencySortMode, "m_TransparencySortMode");
    transfer.Transfer(m_TransparencySortAxis, "m_TransparencySortAxis", kMetaVectorValue);
    transfer.Transfer(m_TierSettings_Tier1, "m_TierSettings_Tier1");
    transfer.Transfer(m_TierSettings_Tier2, "m_TierSettings_Tier2");
    transfer.Transfer(m_TierSettings_Tier3, "m_TierSettings_Tier3");
    // Decided at compile time, so the writing instantiations contain no light refresh or version
    // handling.
    if constexpr (TransferFunction::kIsReading)
    {
        // A switch the stored data lacks keeps its value and refreshes nothing.
        bool linearIntensity = m_LightsUseLinearIntensity;
        bool colorTemperature = m_LightsUseColorTemperature;
        // Read into locals first, because SetLightSwitch needs the old member value to detect a
        // change.
        transfer.Transfer(linearIntensity, "m_LightsUseLinearIntensity");
        transfer.Transfer(colorTemperature, "m_LightsUseColorTemperature");
        SetLightSwitch(m_LightsUseLinearIntensity, linearIntensity);
        SetLightSwitch(m_LightsUseColorTemperature, colorTemperature);
        // Data of version 10 or lower ends with both switches off, whatever was read; versions 11
        // and 12 keep the values read.
        if (transfer.IsVersionSmallerOrEqual(kLastVersionWithoutLightSwitches))
        {
            m_LightsUseLinearIntensity = false;
            m_LightsUseColorTemperature = false;
        }
    }
    else
    {
        transfer.Transfer(m_LightsUseLinearIntensity, "m_LightsUseLinearIntensity");
        transfer.Transfer(m_LightsUseColorTemperature, "m_LightsUseColorTemperature");
    }
}

IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)

GraphicsSettings* GetGraphicsSettingsPtr()
{
    // The cast is unchecked, so this slot must hold a GraphicsSettings. A null entry stays null.
    return static_cast<GraphicsSettings*>(GetGlobalManager(kGraphicsSettingsSlot));
}

// Requires the manager to exist. Code that may run without it should use the pointer version and
// test for null.
GraphicsSettings& GetGraphicsSettings()
{
    return *GetGraphicsSettingsPtr();
}

void RegisterGraphicsSettingsClass()
{
    SetClassFactory(TypeRecords::GraphicsSettings, &ObjectFactoryOf<GraphicsSettings>, sizeof(GraphicsSettings));
    // The class's life brackets the render manager's.
    SetClassHooks(TypeRecords::GraphicsSettings, &CreateRenderManager, nullptr, &DestroyRenderManager);
}

// Without a settings manager both outputs are left untouched, so callers must initialise them with
// usable defaults first.
void GetTransparencySortSettings(int32_t& mode, Vector3f& axis)
{
    if (const GraphicsSettings* settings = GetGraphicsSettingsPtr())
    {
        mode = settings->m_TransparencySortMode;
        axis = settings->m_TransparencySortAxis;
    }
}
