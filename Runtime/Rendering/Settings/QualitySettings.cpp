/*
 * Holds the list of quality levels and the index of the current one, and pushes that level's
 * values to the texture and LOD modules. A load reads the stored data, converts older layouts,
 * repairs the list and the index, lets the player's saved choice replace the index and then
 * applies the level. Other code reads through GetCurrent, which gives null when the index fits no
 * level, so each reader here has a fallback. The upload settings object refers back to its owner
 * and is registered globally from load until destruction.
 */
#include "Runtime/Rendering/Settings/QualitySettings.h"

#include <algorithm>
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/LODGroupManager.h"
#include "Runtime/Objects/Modules/PlayerPreferences.h"
#include "Runtime/Objects/Modules/TextureModule.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

// Key of the player's saved level index. AwakeAfterLoad prefers it to the index in the loaded
// data.
static const char kQualityPreference[] = "TarvoGraphicsQuality";
// These serve both as display names and, in TransferOlderVersions, as the field names of the
// levels in old data. Changing a spelling would stop that data from being found.
static const char* const kBuiltinLevelNames[kBuiltinQualityLevelCount] = { "Fastest", "Fast", "Simple", "Good", "Beautiful",
    "Fantastic" };
static const int32_t kFantasticQualityLevel = 5;
static const float kMinimumLODBias = 0.01f;

// The values equal the "Fastest" row of GetBuiltinQualityLevel. Fields which that table leaves
// out, such as shadowProjection, the cascade splits and the two upload values, reach all six
// built-in levels from here, so a change here changes them too.
QualitySetting::QualitySetting()
    : name(kBuiltinLevelNames[0])
    , pixelLightCount(0)
    , shadows(0)
    , shadowResolution(0)
    , shadowProjection(1)
    , shadowCascades(1)
    , shadowDistance(15.0f)
    , shadowNearPlaneOffset(3.0f)
    , shadowCascade2Split(1.0f / 3.0f)
    , shadowCascade4Split(1.0f / 15.0f, 3.0f / 15.0f, 7.0f / 15.0f)
    , blendWeights(1)
    , textureQuality(1)
    , anisotropicTextures(0)
    , antiAliasing(0)
    , vSyncCount(0)
    , softParticles(false)
    , softVegetation(false)
    , realtimeReflectionProbes(false)
    , billboardsFaceCameraPosition(false)
    , lodBias(0.3f)
    , maximumLODLevel(0)
    , particleRaycastBudget(4)
    , asyncUploadTimeSlice(2)
    , asyncUploadBufferSize(4)
{
}

QualitySetting GetBuiltinQualityLevel(int32_t index)
{
    // Per level, from "Fastest" to "Fantastic"; the fields not listed are
    // the same in every level.
    static const struct
    {
        int32_t pixelLightCount, shadows, shadowResolution, shadowCascades;
        float shadowDistance;
        int32_t blendWeights, textureQuality, anisotropicTextures, antiAliasing, vSyncCount;
        bool softParticles, detailed;
        float lodBias;
        int32_t particleRaycastBudget;
    } kLevels[kBuiltinQualityLevelCount] = {
        { 0, 0, 0, 1, 15.0f, 1, 1, 0, 0, 0, false, false, 0.3f, 4 },
        { 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, 0, false, false, 0.4f, 16 },
        { 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, 1, false, false, 0.7f, 64 },
        { 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, 1, false, true, 1.0f, 256 },
        { 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, 1, true, true, 1.5f, 1024 },
        { 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, 1, true, true, 2.0f, 4096 },
    };
    // An index out of range takes the nearest level: -1 gives "Fastest" and 9 gives "Fantastic".
    const int32_t clamped = std::clamp(index, int32_t(0), int32_t(kBuiltinQualityLevelCount - 1));
    const auto& row = kLevels[clamped];
    QualitySetting level;
    level.name = kBuiltinLevelNames[clamped];
    level.pixelLightCount = row.pixelLightCount;
    level.shadows = row.shadows;
    level.shadowResolution = row.shadowResolution;
    level.shadowCascades = row.shadowCascades;
    level.shadowDistance = row.shadowDistance;
    level.blendWeights = row.blendWeights;
    level.textureQuality = row.textureQuality;
    level.anisotropicTextures = row.anisotropicTextures;
    level.antiAliasing = row.antiAliasing;
    level.vSyncCount = row.vSyncCount;
    level.softParticles = row.softParticles;
    // One table column drives three switches: vegetation, reflection probes and billboards. It is
    // true from "Good" upwards.
    level.softVegetation = row.detailed;
    level.realtimeReflectionProbes = row.detailed;
    level.billboardsFaceCameraPosition = row.detailed;
    level.lodBias = row.lodBias;
    level.particleRaycastBudget = row.particleRaycastBudget;
    return level;
}

// 1, 2 or 4 (bones per vertex, shadow cascades): 3 goes down to 2.
static int32_t ClampToPowerOfTwoUpToFour(int32_t value)
{
    if (value < 1)
        return 1;
    if (value > 4)
        return 4;
    return value == 3 ? 2 : value;
}

// Rounds down to a sample count of 0, 2, 4 or 8: 1 becomes 0, 3 becomes 2, 6 becomes 4 and 16
// becomes 8.
static int32_t ClampAntiAliasing(int32_t samples)
{
    if (samples < 2)
        return 0;
    if (samples < 4)
        return 2;
    return samples < 8 ? 4 : 8;
}

// Negative (and not-a-number) values become 0.
static float NotNegative(float value)
{
    // Not-a-number fails the comparison and so takes the 0 branch; testing value < 0 instead would
    // let it through.
    return value >= 0.0f ? value : 0.0f;
}

// Brings the fields it covers into range and changes nothing when run again, so CheckConsistency
// may call it at any time. The cascade splits, the raycast budget and the upload values pass
// through as they are.
void QualitySetting::Clamp()
{
    pixelLightCount = std::max(pixelLightCount, int32_t(0));
    shadows = std::clamp(shadows, int32_t(0), int32_t(2));
    shadowResolution = std::clamp(shadowResolution, int32_t(0), int32_t(3));
    shadowProjection = std::clamp(shadowProjection, int32_t(0), int32_t(1));
    shadowCascades = ClampToPowerOfTwoUpToFour(shadowCascades);
    shadowDistance = NotNegative(shadowDistance);
    shadowNearPlaneOffset = NotNegative(shadowNearPlaneOffset);
    blendWeights = ClampToPowerOfTwoUpToFour(blendWeights);
    textureQuality = std::clamp(textureQuality, int32_t(0), int32_t(10));
    anisotropicTextures = std::clamp(anisotropicTextures, int32_t(0), int32_t(2));
    antiAliasing = ClampAntiAliasing(antiAliasing);
    vSyncCount = std::clamp(vSyncCount, int32_t(0), int32_t(2));
    // Negated so that not-a-number, which fails every comparison, also ends at the minimum.
    if (!(lodBias > kMinimumLODBias))
        lodBias = kMinimumLODBias;
    maximumLODLevel = std::clamp(maximumLODLevel, int32_t(0), int32_t(7));
}

// The order of the calls is the stored layout and has to stay as it is. vSyncCount comes after the
// bools here, although the constructor sets it before them.
template<class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(name, "name");
    transfer.Transfer(pixelLightCount, "pixelLightCount");
    transfer.Transfer(shadows, "shadows");
    transfer.Transfer(shadowResolution, "shadowResolution");
    transfer.Transfer(shadowProjection, "shadowProjection");
    transfer.Transfer(shadowCascades, "shadowCascades");
    transfer.Transfer(shadowDistance, "shadowDistance");
    transfer.Transfer(shadowNearPlaneOffset, "shadowNearPlaneOffset");
    transfer.Transfer(shadowCascade2Split, "shadowCascade2Split");
    transfer.Transfer(shadowCascade4Split, "shadowCascade4Split");
    transfer.Transfer(blendWeights, "blendWeights");
    transfer.Transfer(textureQuality, "textureQuality");
    transfer.Transfer(anisotropicTextures, "anisotropicTextures");
    transfer.Transfer(antiAliasing, "antiAliasing");
    transfer.Transfer(softParticles, "softParticles");
    transfer.Transfer(softVegetation, "softVegetation", 1);
    transfer.Transfer(realtimeReflectionProbes, "realtimeReflectionProbes");
    transfer.Transfer(billboardsFaceCameraPosition, "billboardsFaceCameraPosition");
    // Pads after the run of bools so that the int that follows starts aligned.
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount");
    transfer.Transfer(lodBias, "lodBias");
    transfer.Transfer(maximumLODLevel, "maximumLODLevel");
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget");
    transfer.Transfer(asyncUploadTimeSlice, "asyncUploadTimeSlice");
    transfer.Transfer(asyncUploadBufferSize, "asyncUploadBufferSize");
    transfer.Align();
    // Version 1 data has a bool for vertical sync. It replaces whatever vSyncCount holds after the
    // transfer above: true becomes 1 and false 0.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        bool syncToVBL = false;
        transfer.Transfer(syncToVBL, "syncToVBL");
        vSyncCount = syncToVBL ? 1 : 0;
    }
}

// The level list starts empty, so GetCurrent gives null until Reset or a load fills it.
QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_StrippedMaximumLODLevel(0)
    , m_CurrentQuality(0)
    , m_UploadSettings(*this)
{
}

QualitySettings::~QualitySettings()
{
    // Unregisters only its own upload settings; if another object has registered since, that
    // registration stays. Without this the global pointer would outlive the member it points to.
    if (GetQualityUploadSettings() == &m_UploadSettings)
        SetQualityUploadSettings(nullptr);
}

const TypeRecord* QualitySettings::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* QualitySettings::GetStaticTypeRecord()
{
    return &TypeRecords::QualitySettings;
}

void QualitySettings::Reset()
{
    GlobalGameManager::Reset();
    m_QualitySettings.clear();
    for (int32_t i = 0; i < kBuiltinQualityLevelCount; ++i)
        m_QualitySettings.push_back(GetBuiltinQualityLevel(i));
    m_CurrentQuality = kFantasticQualityLevel;
}

int32_t QualitySettings::ClampedIndex(int32_t index) const
{
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs a bound
    // no lower than the first. With six levels, 9 becomes 5; with none, any index becomes 0.
    return std::clamp(index, int32_t(0), std::max(int32_t(m_QualitySettings.size()) - 1, int32_t(0)));
}

void QualitySettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // The refill comes first, so that afterwards there is at least one level and the clamped index
    // at the end is valid.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(GetBuiltinQualityLevel(kGoodQualityLevel));
    for (QualitySetting& level : m_QualitySettings)
        level.Clamp();
    m_CurrentQuality = ClampedIndex(m_CurrentQuality);
}

void QualitySettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeAfterLoad(mode);
    // The global managers are loaded one by one, which runs no consistency
    // pass; readers index the list with the current level, so the list is
    // repaired here before anything reads it.
    CheckConsistency();
    int32_t chosen = m_CurrentQuality;
    // The loaded index is the default, so it stands when no choice was saved. The saved number may
    // come from a longer list, hence the second clamp below: 5 with three levels becomes 2.
    if (IPlayerPreferences* preferences = GetPlayerPreferences())
        chosen = preferences->GetInt(kQualityPreference, m_CurrentQuality);
    m_CurrentQuality = ClampedIndex(chosen);
    SetQualityUploadSettings(&m_UploadSettings);
    ApplyCurrentLevel();
}

// The pointer leads into the level list, so it must not be kept across a change of that list.
const QualitySetting* QualitySettings::GetCurrent() const
{
    if (m_CurrentQuality < 0 || size_t(m_CurrentQuality) >= m_QualitySettings.size())
        return nullptr;
    return &m_QualitySettings[size_t(m_CurrentQuality)];
}

QualitySetting* QualitySettings::GetCurrentMutable()
{
    // Casting const away is sound because this method is itself non-const, so the list may be
    // written to.
    return const_cast<QualitySetting*>(GetCurrent());
}

// Modules that are not present are skipped. Shadow distance, vertical sync and the other fields
// are not pushed from here; they stay in the level for others to read.
void QualitySettings::ApplyCurrentLevel()
{
    const QualitySetting* level = GetCurrent();
    if (level == nullptr)
        return;
    if (ITextureModule* textures = GetTextureModule())
    {
        textures->SetAnisotropicFilteringMode(level->anisotropicTextures, false);
        textures->SetMasterTextureLimit(level->textureQuality, true);
    }
    if (ILODGroupManager* lods = GetLODGroupManager())
    {
        lods->SetLODBias(level->lodBias);
        // The higher value wins: a level that asks for 0 gets 2 when m_StrippedMaximumLODLevel is
        // 2.
        lods->SetMaximumLODLevel(std::max(level->maximumLODLevel, m_StrippedMaximumLODLevel));
    }
}

// An unchanged count returns early and so causes no resolution request.
void QualitySettings::SetVSyncCount(int32_t count)
{
    QualitySetting* level = GetCurrentMutable();
    if (level == nullptr || level->vSyncCount == count)
        return;
    level->vSyncCount = count;
    // Clamps the new value before the screen manager is asked to act on it: a count of 5 is stored
    // as 2.
    CheckConsistency();
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestCurrentResolution();
}

void QualitySettings::SetShadowDistance(float distance)
{
    // A negative distance is stored as 0. Nothing is pushed; GetCurrentShadowDistance picks up the
    // new value at its next call.
    if (QualitySetting* level = GetCurrentMutable())
        level->shadowDistance = distance < 0.0f ? 0.0f : distance;
}

int32_t QualitySettings::UploadSettings::GetAsyncUploadTimeSlice() const
{
    const QualitySetting* level = m_Owner.GetCurrent();
    // Without a level the constructor's default applies, which is 2 here and 4 for the buffer size
    // below.
    return level != nullptr ? level->asyncUploadTimeSlice : QualitySetting().asyncUploadTimeSlice;
}

int32_t QualitySettings::UploadSettings::GetAsyncUploadBufferSize() const
{
    const QualitySetting* level = m_Owner.GetCurrent();
    return level != nullptr ? level->asyncUploadBufferSize : QualitySetting().asyncUploadBufferSize;
}

// Both arguments are ignored; the current level is applied again as a whole.
void QualitySettings::UploadSettings::ApplySettings(int32_t, bool)
{
    m_Owner.ApplyCurrentLevel();
}

// Data before version 5 kept default levels per platform (the mobile one
// became the current level); before version 4 the six levels were named
// fields; before version 3 the shadow projection was always close fit.
template<class TransferFunction>
void QualitySettings::TransferOlderVersions(TransferFunction& transfer)
{
    if (!transfer.IsVersionSmallerOrEqual(4))
        return;
    // Starting values for fields the data may lack. All four are read, but the mobile one alone is
    // used; the other three are dropped.
    int32_t standaloneQuality = 3;
    int32_t webPlayerQuality = 3;
    int32_t mobileQuality = kDefaultMobileQualityLevel;
    int32_t editorQuality = kFantasticQualityLevel;
    transfer.Transfer(standaloneQuality, "m_DefaultStandaloneQuality");
    transfer.Transfer(webPlayerQuality, "m_DefaultWebPlayerQuality");
    transfer.Transfer(mobileQuality, "m_DefaultMobileQuality");
    transfer.Transfer(editorQuality, "m_EditorQuality");
    m_CurrentQuality = mobileQuality;
    // Names pair with levels by index, so they are assigned only when the list has exactly six
    // entries.
    if (m_QualitySettings.size() == size_t(kBuiltinQualityLevelCount))
        for (int32_t i = 0; i < kBuiltinQualityLevelCount; ++i)
            m_QualitySettings[size_t(i)].name = kBuiltinLevelNames[i];
    if (!transfer.IsVersionSmallerOrEqual(3))
        return;
    Levels named;
    for (int32_t i = 0; i < kBuiltinQualityLevelCount; ++i)
    {
        // Starts from the built-in level, so that fields absent from the old data keep that
        // level's values.
        named.push_back(GetBuiltinQualityLevel(i));
        transfer.Transfer(named.back(), kBuiltinLevelNames[i]);
        // Has to follow the transfer, or the projection of 1 from the defaults or the data would
        // remain.
        if (transfer.IsVersionSmallerOrEqual(2))
            named.back().shadowProjection = 0;
    }
    // Replaces the list that was read under m_QualitySettings, including the names set above.
    m_QualitySettings.swap(named);
}

template<class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality");
    transfer.Transfer(m_QualitySettings, "m_QualitySettings");
    // Runs after the current fields because it overwrites both the index and the list. Values are
    // not clamped during the transfer; AwakeAfterLoad does that.
    TransferOlderVersions(transfer);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetGlobalManager(kQualitySettingsSlot));
}

QualitySettings& GetQualitySettings()
{
    // Dereferences without a check, so callers must know that the manager is loaded; otherwise use
    // the pointer version.
    return *GetQualitySettingsPtr();
}

void RegisterQualitySettingsClass()
{
    SetClassFactory(TypeRecords::QualitySettings, &ObjectFactoryOf<QualitySettings>, sizeof(QualitySettings));
}

float GetCurrentShadowDistance()
{
    const QualitySettings* settings = GetQualitySettingsPtr();
    const QualitySetting* level = settings != nullptr ? settings->GetCurrent() : nullptr;
    // Without a manager or a level the distance is 0, not the 15 of a default level.
    return level != nullptr ? level->shadowDistance : 0.0f;
}
