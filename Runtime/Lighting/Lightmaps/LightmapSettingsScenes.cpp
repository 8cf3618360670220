// How the lightmap settings follow scene loads, unloads and active-scene
// changes: the active scene's manager takes in every additive scene's
// lightmaps and GI systems, shifting the loaded renderers' lightmap words
// into the merged numbering, and gives them back on unload.
#include <algorithm>
#include <cstdio>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Lighting/Lightmaps/LightmapSettings.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/Modules/EnlightenModule.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Player/Scenes/TarvoScene.h"
#include "Runtime/Rendering/Renderers/Renderer.h"
#include "Runtime/Serialization/CacheReaders/CacheReaderBase.h"

namespace
{
const int32_t kLightmapSettingsSlotOfScene = 27;
// Loaded into the open world rather than replacing it.
const int32_t kAdditiveLoadModes[] = { kLoadSceneAdditive, 5 };
// Lightmap-word halves at or above this are markers, never shifted.
const uint32_t kFirstLightmapMarker = 65534;
// The two buckets of the awake queue that a merge searches: one for the loaded settings, the other
// for the renderers.
const int32_t kManagerBucket = 0;
const int32_t kComponentBucket = 12;

// An unknown mode is formatted into the caller's buffer, so mode 2 gives "Mode 2" and the result
// lives no longer than that buffer. Two names in one message need two buffers.
const char* LightmapsModeName(int32_t mode, char (&buffer)[32])
{
    static const char* const kNames[] = { "Non-Directional", "Directional" };
    if (mode >= 0 && mode < 2)
        return kNames[mode];
    snprintf(buffer, sizeof(buffer), "Mode %d", int(mode));
    return buffer;
}

// With first 2 and shift -2, index 2 becomes 0, index 1 stays, and so does 65535. The sum is
// signed because removals shift downwards.
uint16_t ShiftedLightmapIndex(uint16_t index, uint32_t first, int32_t shift)
{
    if (index >= kFirstLightmapMarker || index < first)
        return index;
    return uint16_t(int32_t(index) + shift);
}

// The baked and real-time halves count in separate tables, so each moves by its own shift; a shift
// of amount 0 leaves its half alone.
void ShiftLightmapWord(Renderer& renderer, uint64_t bakedShift, uint64_t realtimeShift)
{
    RendererPackedData& data = renderer.GetWritablePackedData();
    data.lightmapIndex = ShiftedLightmapIndex(data.lightmapIndex, IndexShiftFirst(bakedShift), IndexShiftAmount(bakedShift));
    data.dynamicLightmapIndex = ShiftedLightmapIndex(data.dynamicLightmapIndex, IndexShiftFirst(realtimeShift), IndexShiftAmount(realtimeShift));
}

Renderer* LoadedRenderer(const AwakeRecord& record)
{
    // The record's type rules out other components before any lookup; the object found is tested
    // again before the static cast.
    if (record.type == nullptr || !record.type->IsDerivedFrom(&TypeRecords::Renderer))
        return nullptr;
    Object* object = FindObjectInMemory(record.instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeRecords::Renderer) ? static_cast<Renderer*>(object) : nullptr;
}

LightmapSettings* FindLoadedLightmapSettings(const AwakeAfterLoadQueue& queue)
{
    for (size_t i = 0; i < queue.GetBucketSize(kManagerBucket); ++i)
    {
        // Tests stand other classes in for the settings under their record.
        Object* object = PPtr<Object>(queue.GetRecord(kManagerBucket, i).instanceID);
        if (object != nullptr && object->IsDerivedFrom(&TypeRecords::LightmapSettings))
            return dynamic_cast<LightmapSettings*>(object);
    }
    return nullptr;
}

// Reads the slot of the given scene instead of the active one, since a change of active scene
// needs the managers of both.
LightmapSettings* SceneLightmapSettings(const TarvoScene* scene)
{
    if (scene == nullptr)
        return nullptr;
    return dynamic_cast<LightmapSettings*>(scene->GetLevelGameManager(kLightmapSettingsSlotOfScene));
}

// A mapping read from a scene whose indices leave their arrays would send
// every lookup and removal out of bounds: it is refused whole.
bool RefuseInconsistentMapping(EnlightenSceneMapping& mapping, int32_t sceneHandle)
{
    if (mapping.IsConsistent())
        return false;
    RuntimeSceneManager* scenes = GetRuntimeSceneManager();
    const TarvoScene* scene = scenes != nullptr ? scenes->GetSceneByHandle(sceneHandle) : nullptr;
    ReportCorruptFile(scene != nullptr ? scene->GetPath() : FormatStringTemp("scene %d", int(sceneHandle)));
    mapping.Clear();
    return true;
}
}

// Registered on beforeSceneAwake, so the loaded renderers' words are already in the merged
// numbering when they awake.
void LightmapSettings::OnSceneLoaded(int32_t sceneHandle, AwakeAfterLoadQueue& loadedObjects, int32_t loadMode)
{
    if (std::find(std::begin(kAdditiveLoadModes), std::end(kAdditiveLoadModes), loadMode) != std::end(kAdditiveLoadModes))
        MergeLoadedScene(sceneHandle, loadedObjects);
    else if (LightmapSettings* settings = GetLightmapSettings())
    {
        // The mapping is checked before a range is laid over it, so a refused one gets its range
        // as an empty mapping.
        RefuseInconsistentMapping(settings->m_EnlightenSceneMapping, sceneHandle);
        settings->m_EnlightenSceneMapping.SetSingleSceneRange(sceneHandle);
        if (!settings->m_Lightmaps.empty())
        {
            settings->m_LightmapRanges.clear();
            // The scene owns everything in the list at this point: 2 lightmaps give the range
            // first 0, count 2.
            settings->m_LightmapRanges.push_back(MakeSceneRange(sceneHandle, 0, int32_t(settings->m_Lightmaps.size())));
        }
    }
    // The GI runtime is told after either branch, when the active manager's mapping already
    // includes the scene.
    if (IEnlighten* enlighten = GetIEnlighten())
        enlighten->OnSceneLoaded(sceneHandle);
}

void LightmapSettings::MergeLoadedScene(int32_t sceneHandle, AwakeAfterLoadQueue& loadedObjects)
{
    LightmapSettings* loaded = FindLoadedLightmapSettings(loadedObjects);
    LightmapSettings* current = GetLightmapSettings();
    // When the loaded manager is itself the active one there is nothing to merge, and going on
    // would append its list to itself.
    if (loaded == nullptr || current == nullptr || loaded == current)
        return;
    EnlightenSceneMapping& loadedMapping = loaded->m_EnlightenSceneMapping;
    RefuseInconsistentMapping(loadedMapping, sceneHandle);
    if (!loaded->m_Lightmaps.empty() || loadedMapping.HasSystems())
    {
        // Differing modes do not stop the merge; the current mode stays in force and the warning
        // says so.
        if (current->GetLightmapsMode() != loaded->GetLightmapsMode())
        {
            char currentName[32];
            char loadedName[32];
            const char* kept = LightmapsModeName(current->GetLightmapsMode(), currentName);
            WarningString(FormatStringTemp("The loaded level has a different lightmaps mode than the current one. Current: %s. Loaded: %s. Will use: %s.", kept,
                              LightmapsModeName(loaded->GetLightmapsMode(), loadedName), kept)
                              .c_str());
        }
        // Both sizes are read before the appends below enlarge them, since they are the positions
        // where the new scene's entries will start. With 2 lightmaps held, a loaded renderer at
        // index 0 moves to 2.
        const uint32_t lightmapShift = uint32_t(current->m_Lightmaps.size());
        const uint32_t atlasShift = uint32_t(current->m_EnlightenSceneMapping.m_SystemAtlases.size());
        // The limits are tested before anything moves: a refused merge
        // leaves the loaded renderers' words as they were stored.
        const bool lightmapsFit = int64_t(lightmapShift) + int64_t(loaded->m_Lightmaps.size()) <= kMaxLightmapCount;
        // This mirrors the limit test in AppendLightmaps, which then refuses the same list and
        // logs the error. The atlas shift is independent of it and still applies.
        const uint32_t bakedShift = lightmapsFit ? lightmapShift : 0;
        // With both tables empty the stored words are already right, so the scan is skipped for
        // the first scene merged.
        if (bakedShift != 0 || atlasShift != 0)
        {
            for (size_t i = 0; i < loadedObjects.GetBucketSize(kComponentBucket); ++i)
            {
                // The first index is 0, so every loaded index moves except the markers. Only
                // records of this load are visited; renderers of earlier scenes keep their words.
                if (Renderer* renderer = LoadedRenderer(loadedObjects.GetRecord(kComponentBucket, i)))
                    ShiftLightmapWord(*renderer, PackIndexShift(0, int32_t(bakedShift)), PackIndexShift(0, int32_t(atlasShift)));
            }
        }
        current->AppendLightmaps(sceneHandle, loaded->m_Lightmaps);
        if (loadedMapping.HasSystems())
        {
            // A mapping without scene ranges gets a single one for this scene first, so that its
            // systems can later be found by handle and removed.
            if (loadedMapping.m_SceneRanges.empty())
                loadedMapping.SetSingleSceneRange(sceneHandle);
            current->m_EnlightenSceneMapping.AppendScene(sceneHandle, loadedMapping);
        }
    }
    // Probes are replaced, not combined: the latest scene that has some wins. This stands outside
    // the block above so that a scene with probes but no lightmaps still counts.
    if (loaded->HasLightProbes())
        current->m_LightProbes = loaded->m_LightProbes;
}

void LightmapSettings::OnSceneUnloaded(int32_t sceneHandle)
{
    LightmapSettings* settings = GetLightmapSettings();
    if (settings == nullptr)
        return;
    uint64_t atlasShift = kNoIndexShift;
    // The result is a position in the range list, not a handle, and is negative when the scene
    // brought no GI systems.
    const int32_t range = settings->m_EnlightenSceneMapping.FindSceneRange(sceneHandle);
    if (range >= 0)
    {
        atlasShift = settings->m_EnlightenSceneMapping.RemoveScene(range);
        if (IEnlighten* enlighten = GetIEnlighten())
            enlighten->ReloadFromFolder("");
    }
    const uint64_t lightmapShift = settings->RemoveLightmaps(sceneHandle);
    // Neither table moved, for example because the scene was the last one appended, so the search
    // through all renderers is saved.
    if (IndexShiftAmount(atlasShift) == 0 && IndexShiftAmount(lightmapShift) == 0)
        return;
    dynamic_array<Object*> renderers(kMemTempAlloc);
    // The search also finds the renderers of the scene being unloaded. They keep their words,
    // because their indices lie below the first one shifted: with A at 0..1 removed, the shift
    // starts at 2.
    Object::FindObjectsOfType(&TypeRecords::Renderer, renderers, false);
    for (Object* object : renderers)
    {
        if (!object->IsPersistent())
            ShiftLightmapWord(*static_cast<Renderer*>(object), lightmapShift, atlasShift);
    }
}

// Takes over what merging builds up: probes, lightmaps, ranges and the GI mapping. GI settings,
// shadow-mask mode and lightmaps mode remain the target scene's own.
void LightmapSettings::CopyMergedStateFrom(const LightmapSettings& other)
{
    m_LightProbes = other.m_LightProbes;
    m_Lightmaps = other.m_Lightmaps;
    m_LightmapRanges = other.m_LightmapRanges;
    m_EnlightenSceneMapping = other.m_EnlightenSceneMapping;
    RefreshSharedData();
    const SharedLightmapSettingsData* otherShared = other.m_SharedData;
    // RefreshSharedData rebuilds just the baked side, so the real-time table has to be copied
    // separately.
    if (otherShared != nullptr)
        SetRealtimeLightmaps(otherShared->m_Realtime.data(), uint32_t(otherShared->m_Realtime.size()));
}

void LightmapSettings::OnActiveSceneChanged(TarvoScene* oldScene, TarvoScene* newScene)
{
    LightmapSettings* from = SceneLightmapSettings(oldScene);
    LightmapSettings* to = SceneLightmapSettings(newScene);
    // Without an old scene, or with the same manager on both sides, there is no merged state to
    // hand on. The old manager keeps its own lists, as this is a copy.
    if (from != nullptr && to != nullptr && from != to)
        to->CopyMergedStateFrom(*from);
}

void RegisterLightmapSettingsCallbacks()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.beforeSceneAwake.Register(&LightmapSettings::OnSceneLoaded);
    callbacks.beforeSceneUnload.Register(&LightmapSettings::OnSceneUnloaded);
    callbacks.activeSceneChanged.Register(&LightmapSettings::OnActiveSceneChanged);
}

// Has to mirror the registration above pair by pair; a callback added there needs its counterpart
// here.
void UnregisterLightmapSettingsCallbacks()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.beforeSceneAwake.Unregister(&LightmapSettings::OnSceneLoaded);
    callbacks.beforeSceneUnload.Unregister(&LightmapSettings::OnSceneUnloaded);
    callbacks.activeSceneChanged.Unregister(&LightmapSettings::OnActiveSceneChanged);
}
