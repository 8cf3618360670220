/*
 * Finds the scene's probe asset anew on each call by casting the object the active lightmap
 * settings name, and offers lookups and updates on such an asset. RebuildProbeSetIndex copies the
 * probe-set records into an array sorted by hash, and FindProbeSetIndex bisects that copy, so the
 * index has to be rebuilt once the asset's sets change. SetRealtimeProbeData hands the asset new
 * data and then invokes the callback array that all callers share.
 */
#include "Runtime/Lighting/Probes/LightProbes.h"
#include <algorithm>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Lighting/Lightmaps/LightmapSettings.h"

namespace
{
bool KeyLess(const uint64_t (&a)[2], const uint64_t (&b)[2])
{
    return a[0] != b[0] ? a[0] < b[0] : a[1] < b[1];
}
}

ILightProbeAsset* AsLightProbeAsset(Object* object)
{
    return dynamic_cast<ILightProbeAsset*>(object);
}

ILightProbeAsset* GetLightProbes()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? AsLightProbeAsset(settings->GetLightProbes()) : nullptr;
}

int32_t GetLightProbeCount(const ILightProbeAsset& probes)
{
    LightProbesView view = {};
    probes.GetView(view);
    return view.probeCount;
}

void RebuildProbeSetIndex(const ILightProbeAsset& probes, ProbeSetIndex& index)
{
    index.clear();
    int32_t count = 0;
    const LightProbeSetRecord* sets = probes.GetProbeSets(count);
    for (int32_t i = 0; sets != nullptr && i < count; ++i)
        index.push_back(ProbeSetIndexEntry{ { sets[i].hash.u64[0], sets[i].hash.u64[1] }, sets[i] });
    std::sort(index.begin(), index.end(), [](const ProbeSetIndexEntry& a, const ProbeSetIndexEntry& b) { return KeyLess(a.key, b.key); });
}

int32_t FindProbeSetIndex(const ProbeSetIndex& index, const Hash128& hash)
{
    const uint64_t key[2] = { hash.u64[0], hash.u64[1] };
    const ProbeSetIndexEntry* found
        = std::lower_bound(index.begin(), index.end(), key, [](const ProbeSetIndexEntry& entry, const uint64_t (&k)[2]) { return KeyLess(entry.key, k); });
    // The lower bound may be a larger key: with (2,9) and (5,0) stored, a search for (2,8) lands
    // on (2,9), so both halves are compared.
    if (found == index.end() || found->key[0] != key[0] || found->key[1] != key[1])
        return -1;
    return found->value.dataIndex;
}

void SetRealtimeProbeData(ILightProbeAsset& probes, const RealtimeProbeData* data)
{
    if ((data != nullptr ? data->identifier : 0) != probes.GetExpectedRealtimeDataID())
        return;
    // Waiting before the store keeps render jobs already under way from seeing the data change.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->WaitAsyncRenderJobs();
    probes.StoreRealtimeData(data);
    GetLightProbesChangedCallbacks().Invoke();
}

CallbackArray<>& GetLightProbesChangedCallbacks()
{
    static CallbackArray<> s_Callbacks;
    return s_Callbacks;
}
