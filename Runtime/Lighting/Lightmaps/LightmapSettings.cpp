/*
 * Keeps a scene's lightmap references and settings, and derives from them a reference-counted
 * snapshot of texture IDs that other holders can read. The lightmap list is the source: loading,
 * appending and removing change it and then call RefreshSharedData, which rebuilds the snapshot's
 * baked table in the same order. Changes to the snapshot go through MakeSharedDataUnique first, so
 * a holder of an acquired snapshot keeps the state it took. Scene ranges record which slice of the
 * list belongs to which scene, and removing a slice yields a packed index shift that callers apply
 * to the renderers behind it.
 */
#include "Runtime/Lighting/Lightmaps/LightmapSettings.h"
#include <algorithm>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Lighting/Probes/LightProbeAsset.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/EnlightenModule.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Shaders/PropertySheets/TextureDecodeValues.h"

namespace
{
const int32_t kLightmapSettingsSlot = 27;
// The output texture format the real-time GI runtime decodes at scale 1.
const int32_t kRealtimeOutputFormatHalfFloat = 22;
}

template<class TransferFunction>
void LightmapData::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Lightmap, "m_Lightmap");
    transfer.Transfer(m_DirLightmap, "m_DirLightmap");
    transfer.Transfer(m_ShadowMask, "m_ShadowMask");
    if constexpr (TransferFunction::kIsReading)
    {
        // The old name is read after the current one and into the same field, so in a version 1
        // file its value is the one that stays.
        if (transfer.IsVersionSmallerOrEqual(1))
            transfer.Transfer(m_DirLightmap, "m_IndirectLightmap");
    }
}

template<class TransferFunction>
void GISettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_BounceScale, "m_BounceScale");
    transfer.Transfer(m_IndirectOutputScale, "m_IndirectOutputScale");
    transfer.Transfer(m_AlbedoBoost, "m_AlbedoBoost");
    transfer.Transfer(m_TemporalCoherenceThreshold, "m_TemporalCoherenceThreshold");
    if constexpr (TransferFunction::kIsWriting)
    {
        // Mode 1 without baked lightmaps is stored as the real-time mode.
        uint32_t stored = m_EnvironmentLightingMode == 1 && !m_EnableBakedLightmaps ? 0 : m_EnvironmentLightingMode;
        transfer.Transfer(stored, "m_EnvironmentLightingMode");
    }
    else
        transfer.Transfer(m_EnvironmentLightingMode, "m_EnvironmentLightingMode");
    transfer.Transfer(m_EnableBakedLightmaps, "m_EnableBakedLightmaps");
    transfer.Transfer(m_EnableRealtimeLightmaps, "m_EnableRealtimeLightmaps");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
    {
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            bool dynamicEnvironment = true;
            transfer.Transfer(dynamicEnvironment, "m_DynamicEnv");
            // The old flag maps to the mode inverted: true becomes 0, the real-time mode, and
            // false becomes 1.
            m_EnvironmentLightingMode = dynamicEnvironment ? 0 : 1;
        }
    }
}

INSTANTIATE_TEMPLATE_TRANSFER(LightmapData)
INSTANTIATE_TEMPLATE_TRANSFER(GISettings)

LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode)
    , m_ShadowMaskMode(2)
    , m_SharedData(SharedLightmapSettingsData::Create())
    , m_Lightmaps(kMemDynamicArray)
    , m_LightmapRanges(kMemDynamicArray)
{
}

LightmapSettings::~LightmapSettings()
{
    // This drops the manager's own reference only; a snapshot handed out by AcquireSharedData
    // lives on until its holder releases it.
    if (m_SharedData != nullptr)
        m_SharedData->ReleaseShared();
}

const TypeRecord* LightmapSettings::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* LightmapSettings::GetStaticTypeRecord()
{
    return &TypeRecords::LightmapSettings;
}

void LightmapSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    LevelGameManager::AwakeAfterLoad(mode);
    // The baked table and shadow-mask flag are not serialized, so they are rebuilt here from the
    // lightmaps just read.
    RefreshSharedData();
}

// Restores the shadow-mask mode and GI settings to their defaults; the lightmaps, their ranges and
// the snapshot are left as they are.
void LightmapSettings::Reset()
{
    LevelGameManager::Reset();
    m_ShadowMaskMode = 2;
    m_GISettings = GISettings();
}

template<class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    LevelGameManager::Transfer(transfer);
    transfer.SetVersion(9);
    transfer.Transfer(m_EnlightenSceneMapping, "m_EnlightenSceneMapping");
    // Must precede the transfer of m_LightmapsMode below, which writes straight into the shared
    // data. Without it, a reader holding the old snapshot would see its mode change.
    if constexpr (TransferFunction::kIsReading || TransferFunction::kIsRemapping)
        MakeSharedDataUnique();
    transfer.TransferWithTypeName(m_LightProbes, "m_LightProbes", "PPtr<LightProbes>");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(GetSharedData().m_LightmapsMode, "m_LightmapsMode");
    transfer.Align();
    transfer.Transfer(m_GISettings, "m_GISettings");
    transfer.Transfer(m_ShadowMaskMode, "m_ShadowMaskMode");
    if constexpr (TransferFunction::kIsReading)
    {
        SharedLightmapSettingsData& shared = GetSharedData();
        // These upgrades run after all fields are read, so they override stored values. A version
        // 3 file always ends up directional.
        if (transfer.IsVersionSmallerOrEqual(3))
            shared.m_LightmapsMode = kDirectionalLightmapsMode;
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            shared.m_BakeMode = 1;
            m_GISettings.m_EnableBakedLightmaps = true;
            m_GISettings.m_EnableRealtimeLightmaps = false;
        }
        // A mode of 2 in a version 8 file becomes directional, while the same 2 in a version 9
        // file is kept.
        if (transfer.IsVersionSmallerOrEqual(8) && shared.m_LightmapsMode >= 2)
            shared.m_LightmapsMode = kDirectionalLightmapsMode;
    }
}

IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

SharedLightmapSettingsData& LightmapSettings::GetSharedData()
{
    if (m_SharedData == nullptr)
        m_SharedData = SharedLightmapSettingsData::Create();
    return *m_SharedData;
}

SharedLightmapSettingsData* LightmapSettings::AcquireSharedData()
{
    SharedLightmapSettingsData& shared = GetSharedData();
    // The reference is added for the caller. While it is held, the count is above 1, which makes
    // the manager's next change work on a copy.
    shared.Retain();
    return &shared;
}

void LightmapSettings::MakeSharedDataUnique()
{
    // A count of 1 means nobody else can see the data, so it is changed in place and no copy is
    // made.
    if (m_SharedData == nullptr || m_SharedData->GetRefCount() == 1)
        return;
    SharedLightmapSettingsData* copy = SharedLightmapSettingsData::Copy(*m_SharedData);
    if (copy == nullptr)
        return;
    // The other holders keep the old data alive; the manager gives up its share of it and goes on
    // with the copy.
    m_SharedData->ReleaseShared();
    m_SharedData = copy;
}

int32_t GetLightmapTextureID(const Texture2D* texture)
{
    return int32_t(texture != nullptr ? texture->GetTextureID() : GetBlackTextureID());
}

// Call this after any change to m_Lightmaps. The real-time table and lightmaps mode in the
// snapshot are not touched.
void LightmapSettings::RefreshSharedData()
{
    MakeSharedDataUnique();
    SharedLightmapSettingsData& shared = GetSharedData();
    shared.m_Baked.clear();
    shared.m_Baked.reserve(m_Lightmaps.size());
    bool hasShadowMask = false;
    for (const LightmapData& lightmap : m_Lightmaps)
    {
        const Texture2D* shadowMask = lightmap.m_ShadowMask;
        hasShadowMask |= shadowMask != nullptr;
        // One entry is pushed per lightmap, even when its textures are missing, so a renderer's
        // index means the same in both lists. A lightmap without direction map or shadow mask gets
        // the black texture's ID for those two.
        shared.m_Baked.push_back(LightmapTextureIDs{ GetLightmapTextureID(lightmap.m_Lightmap), GetLightmapTextureID(lightmap.m_DirLightmap), GetLightmapTextureID(shadowMask) });
    }
    shared.m_HasShadowMask = hasShadowMask;
}

// Replaces the whole table; a count of 0 empties it. The entries must not lie in this manager's
// own table, which is cleared before they are read.
void LightmapSettings::SetRealtimeLightmaps(const LightmapTextureIDs* entries, uint32_t count)
{
    MakeSharedDataUnique();
    dynamic_array<LightmapTextureIDs>& table = GetSharedData().m_Realtime;
    table.clear();
    table.resize_uninitialized(count, true);
    for (uint32_t i = 0; i < table.size(); ++i)
        table[i] = entries[i];
}

bool LightmapSettings::AppendLightmaps(int32_t sceneHandle, const dynamic_array<LightmapData>& lightmaps)
{
    const int64_t n = int64_t(lightmaps.size());
    if (n < 1)
        return true;
    const int64_t old = int64_t(m_Lightmaps.size());
    // The sum is taken in 64 bits and tested before anything changes. With 65530 lightmaps held, 3
    // more fit and 4 are refused, so the highest index is 65532.
    if (old + n > kMaxLightmapCount)
    {
        ErrorString(FormatStringTemp("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. ", int(n), int(kMaxLightmapCount)).c_str(), GetInstanceID());
        return false;
    }
    m_Lightmaps.reserve(size_t(old + n));
    AppendElements(m_Lightmaps, lightmaps);
    // The range starts at the old size: 1 lightmap appended after 2 gets first index 2 and count
    // 1.
    m_LightmapRanges.push_back(MakeSceneRange(sceneHandle, int32_t(old), int32_t(n)));
    RefreshSharedData();
    return true;
}

uint64_t LightmapSettings::RemoveLightmaps(int32_t sceneHandle)
{
    const int32_t index = FindLightmapRange(sceneHandle);
    if (index < 0)
        return kNoIndexShift;
    // Copied by value, because the entry is erased before the function is done with its numbers.
    const SceneRange range = m_LightmapRanges[size_t(index)];
    // The clamping keeps the erase inside the array if the list was changed through
    // GetWritableLightmaps without its ranges. A range of first 2 and count 5 over 3 lightmaps
    // removes just 1.
    const size_t first = std::min(size_t(std::max(range.firstIndex, 0)), m_Lightmaps.size());
    const size_t count = std::min(size_t(std::max(range.count, 0)), m_Lightmaps.size() - first);
    EraseElements(m_Lightmaps, first, count);
    EraseElements(m_LightmapRanges, size_t(index), 1);
    // After the erase, index names the range that followed the removed one. With scene A at 0..1
    // and B at 2, removing A moves B's first index from 2 to 0.
    for (size_t i = size_t(index); i < m_LightmapRanges.size(); ++i)
        m_LightmapRanges[i].firstIndex -= int32_t(count);
    RefreshSharedData();
    // The last range had nothing behind it, so no renderer index needs to move.
    if (size_t(index) == m_LightmapRanges.size())
        return kNoIndexShift;
    // In the example above this packs first 2 and amount -2: indices from 2 upwards drop by 2.
    return PackIndexShift(uint32_t(first + count), -int32_t(count));
}

Object* LightmapSettings::GetLightProbes() const
{
    return m_LightProbes;
}

namespace
{
LightProbesView ProbesViewOf(Object* object)
{
    // The view starts zeroed, so an object that is no probe asset reports zero probes and cells.
    LightProbesView view = {};
    if (const ILightProbeAsset* probes = AsLightProbeAsset(object))
        probes->GetView(view);
    return view;
}
}

bool LightmapSettings::HasLightProbes() const
{
    return ProbesViewOf(GetLightProbes()).probeCount > 0;
}

bool LightmapSettings::HasLightProbeCells() const
{
    return ProbesViewOf(GetLightProbes()).tetrahedronCount > 0;
}

Vector4f LightmapSettings::GetLightmapDecodeValues() const
{
    // The first lightmap decides for the whole list, so all lightmaps are decoded with its usage
    // mode and colour space.
    const Texture2D* first = m_Lightmaps.empty() ? nullptr : static_cast<Texture2D*>(m_Lightmaps[0].m_Lightmap);
    if (first == nullptr)
        return GetTextureDecodeValues(0, false);
    return GetTextureDecodeValues(first->GetUsageMode(), GetActiveColorSpace() == 1 && first->GetStoredColorSpace() != 0);
}

Vector4f LightmapSettings::GetRealtimeLightmapDecodeValues() const
{
    IEnlighten* enlighten = GetIEnlighten();
    const bool halfFloat = enlighten != nullptr && enlighten->GetOutputTextureFormat() == kRealtimeOutputFormatHalfFloat;
    // x is the scale, 1 for half-float output and otherwise 5, also without a GI runtime; y is the
    // exponent, about 1 / 2.2 in colour space 0.
    return Vector4f(halfFloat ? 1.0f : 5.0f, GetActiveColorSpace() == 0 ? 0.45454547f : 1.0f, 0.0f, 0.0f);
}

LightmapSettings* GetLightmapSettings()
{
    // Tests put stand-ins of other classes in the slot.
    return dynamic_cast<LightmapSettings*>(GetManagerByIndex(kLightmapSettingsSlot));
}

void RegisterLightmapSettingsClass()
{
    SetClassFactory(TypeRecords::LightmapSettings, &ObjectFactoryOf<LightmapSettings>, sizeof(LightmapSettings));
    // The event callbacks are handed over as class hooks; nothing is subscribed by this call
    // itself.
    SetClassHooks(TypeRecords::LightmapSettings, nullptr, &RegisterLightmapSettingsCallbacks, &UnregisterLightmapSettingsCallbacks);
}
