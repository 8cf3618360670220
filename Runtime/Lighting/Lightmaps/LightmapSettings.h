#pragma once
// LightmapSettings (class 157, level-manager slot 27): a scene's baked
// lightmaps, lightmaps mode, light-probe reference, GI settings, shadow-mask
// mode and real-time GI scene mapping. The active scene's manager gathers
// the lightmaps and GI systems of every additively loaded scene and cuts a
// scene's slices out again when it unloads. Render threads read only the
// snapshot (AcquireSharedData), never the manager.
#include <cstdint>
#include "Runtime/Lighting/Lightmaps/EnlightenSceneMapping.h"
#include "Runtime/Lighting/Lightmaps/SceneRange.h"
#include "Runtime/Lighting/Lightmaps/SharedLightmapSettingsData.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class AwakeAfterLoadQueue;
class Texture2D;
class TarvoScene;
struct Vector4f;

struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_DirLightmap;
    PPtr<Texture2D> m_ShadowMask;

    static const char* GetTypeString() { return "LightmapData"; }
    // Version 2; version 1 kept the direction map as "m_IndirectLightmap".
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct GISettings
{
    float m_BounceScale = 1.0f;
    float m_IndirectOutputScale = 1.0f;
    float m_AlbedoBoost = 1.0f;
    float m_TemporalCoherenceThreshold = 1.0f;
    uint32_t m_EnvironmentLightingMode = 0;
    bool m_EnableBakedLightmaps = true;
    bool m_EnableRealtimeLightmaps = true;

    // Whether the environment lighting comes from real-time GI.
    bool UsesRealtimeEnvironment() const { return m_EnableRealtimeLightmaps && (m_EnvironmentLightingMode == 0 || !m_EnableBakedLightmaps); }

    static const char* GetTypeString() { return "GISettings"; }
    // Version 2; version 1 said "m_DynamicEnv" for the environment mode.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The most lightmaps one manager holds: 65534 and 65535 stay free as the
// renderers' "no lightmap" markers.
const int32_t kMaxLightmapCount = 65533;

class LightmapSettings : public LevelGameManager
{
public:
    LightmapSettings(MemoryLabel label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override {}
    void Reset() override;

    // Version 9.
    DECLARE_OBJECT_SERIALIZE()

    // Never null.
    SharedLightmapSettingsData& GetSharedData();
    // The snapshot with one more reference; the holder releases it with
    // ReleaseShared.
    SharedLightmapSettingsData* AcquireSharedData();
    // Copy-on-write: afterwards the manager holds the only reference.
    void MakeSharedDataUnique();
    // The baked table and the shadow-mask flag from m_Lightmaps.
    void RefreshSharedData();
    // The GI runtime's output textures, one entry per system atlas.
    void SetRealtimeLightmaps(const LightmapTextureIDs* entries, uint32_t count);
    int32_t GetLightmapsMode() const { return m_SharedData->m_LightmapsMode; }

    // Appends the scene's lightmaps with a range; false (an error logged,
    // nothing changed) past kMaxLightmapCount.
    bool AppendLightmaps(int32_t sceneHandle, const dynamic_array<LightmapData>& lightmaps);
    // Cuts the scene's range out; the packed shift of later indices.
    uint64_t RemoveLightmaps(int32_t sceneHandle);
    int32_t FindLightmapRange(int32_t sceneHandle) const { return FindSceneRangeIndex(m_LightmapRanges, sceneHandle); }

    // The light-probe object, loaded when needed; null for none.
    Object* GetLightProbes() const;
    bool HasLightProbes() const;
    bool HasLightProbeCells() const;

    Vector4f GetLightmapDecodeValues() const;
    Vector4f GetRealtimeLightmapDecodeValues() const;

    const GISettings& GetGISettings() const { return m_GISettings; }
    const EnlightenSceneMapping& GetEnlightenSceneMapping() const { return m_EnlightenSceneMapping; }
    EnlightenSceneMapping& GetWritableEnlightenSceneMapping() { return m_EnlightenSceneMapping; }
    const dynamic_array<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    dynamic_array<LightmapData>& GetWritableLightmaps() { return m_Lightmaps; }
    const SceneRangeList& GetLightmapRanges() const { return m_LightmapRanges; }

    // The callbacks of scene loads, unloads and active-scene changes.
    static void OnSceneLoaded(int32_t sceneHandle, AwakeAfterLoadQueue& loadedObjects, int32_t loadMode);
    static void OnSceneUnloaded(int32_t sceneHandle);
    static void OnActiveSceneChanged(TarvoScene* oldScene, TarvoScene* newScene);

    PPtr<Object> m_LightProbes;
    GISettings m_GISettings;
    int32_t m_ShadowMaskMode;

private:
    // Merges the loaded scene's manager into the active one.
    static void MergeLoadedScene(int32_t sceneHandle, AwakeAfterLoadQueue& loadedObjects);
    void CopyMergedStateFrom(const LightmapSettings& other);

    SharedLightmapSettingsData* m_SharedData;
    dynamic_array<LightmapData> m_Lightmaps;
    SceneRangeList m_LightmapRanges;
    EnlightenSceneMapping m_EnlightenSceneMapping;
};

// The active scene's manager (slot 27); null before a scene exists.
LightmapSettings* GetLightmapSettings();
// The texture's device ID, or the builtin black texture's for none.
int32_t GetLightmapTextureID(const Texture2D* texture);
void RegisterLightmapSettingsCallbacks();
void UnregisterLightmapSettingsCallbacks();
void RegisterLightmapSettingsClass();
