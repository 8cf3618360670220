#pragma once
// QualitySettings: the global manager of slot 11, an ordered list of named
// quality levels and the index of the current one. At load the current
// level may be replaced by the player preference "TarvoGraphicsQuality";
// the texture and LOD settings of the current level are then pushed to their
// systems, every other field is read on demand through GetQualitySettings.
// Main thread only.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Modules/QualityUploadSettings.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

enum : int32_t { kQualitySettingsSlot = 11 };

// One quality level. A new one holds the values of the built-in "Fastest"
// level.
struct QualitySetting
{
    QualitySetting();

    core::string name;
    int32_t pixelLightCount;
    // 0 none, 1 hard only, 2 soft allowed.
    int32_t shadows;
    int32_t shadowResolution;
    // 0 close fit, 1 stable fit.
    int32_t shadowProjection;
    int32_t shadowCascades;
    float shadowDistance;
    float shadowNearPlaneOffset;
    float shadowCascade2Split;
    Vector3f shadowCascade4Split;
    int32_t blendWeights;
    int32_t textureQuality;
    int32_t anisotropicTextures;
    int32_t antiAliasing;
    int32_t vSyncCount;
    bool softParticles;
    bool softVegetation;
    bool realtimeReflectionProbes;
    bool billboardsFaceCameraPosition;
    float lodBias;
    int32_t maximumLODLevel;
    int32_t particleRaycastBudget;
    int32_t asyncUploadTimeSlice;
    int32_t asyncUploadBufferSize;

    // Every field into its valid range.
    void Clamp();

    static const char* GetTypeString() { return "QualitySetting"; }
    // Version 2; version 1 stored the sync as the bool "syncToVBL".
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The built-in levels "Fastest" (0) to "Fantastic" (5); others clamp.
QualitySetting GetBuiltinQualityLevel(int32_t index);
// The mobile platforms' default level is "Simple" (2): no multisampling.
enum : int32_t { kBuiltinQualityLevelCount = 6, kDefaultMobileQualityLevel = 2, kGoodQualityLevel = 3 };

class QualitySettings : public GlobalGameManager
{
public:
    typedef std::vector<QualitySetting, stl_allocator<QualitySetting, kMemManager> > Levels;

    // An empty list, current level 0, no stripped LOD level.
    QualitySettings(MemoryLabel label, ObjectCreationMode mode);
    ~QualitySettings() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // The six built-in levels with "Fantastic" current.
    void Reset() override;
    // An empty list gains the "Good" level; every level and the current
    // index are clamped.
    void CheckConsistency() override;
    // After the consistency pass, the current level from the preference
    // (the loaded one as default), clamped, then applied; from then on this
    // object answers the upload settings seam.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // Pushes the current level's texture and LOD settings to their modules.
    void ApplyCurrentLevel();
    // Stores a changed count in the current level, re-checks consistency and
    // has the screen manager request its current resolution again.
    void SetVSyncCount(int32_t count);
    // The current level's shadow distance; negative values store 0.
    void SetShadowDistance(float distance);

    // Null while the list is empty.
    const QualitySetting* GetCurrent() const;
    int32_t GetCurrentIndex() const { return m_CurrentQuality; }
    const Levels& GetLevels() const { return m_QualitySettings; }
    Levels& GetLevels() { return m_QualitySettings; }
    int32_t GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int32_t level) { m_StrippedMaximumLODLevel = level; }
    void SetCurrentIndex(int32_t index) { m_CurrentQuality = index; }

    // Version 5.
    DECLARE_OBJECT_SERIALIZE()

private:
    // The current level behind the upload-settings seam.
    class UploadSettings : public IQualityUploadSettings
    {
    public:
        explicit UploadSettings(QualitySettings& owner) : m_Owner(owner) {}
        int32_t GetAsyncUploadTimeSlice() const override;
        int32_t GetAsyncUploadBufferSize() const override;
        void ApplySettings(int32_t previousLevel, bool checkLevelChange) override;

    private:
        QualitySettings& m_Owner;
    };

    QualitySetting* GetCurrentMutable();
    int32_t ClampedIndex(int32_t index) const;
    template<class TransferFunction>
    void TransferOlderVersions(TransferFunction& transfer);

    Levels m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel;
    int32_t m_CurrentQuality;
    UploadSettings m_UploadSettings;
};

// The manager of slot 11; null before the global managers are loaded.
QualitySettings* GetQualitySettingsPtr();
QualitySettings& GetQualitySettings();
// The current level's shadow distance; 0 without quality settings or a
// current level.
float GetCurrentShadowDistance();

void RegisterQualitySettingsClass();
