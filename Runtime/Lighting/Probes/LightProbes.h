#pragma once
// The scene's light probes as the lighting reaches them through the lightmap
// settings, the index of their probe sets by hash that the real-time GI
// uses, and the real-time probe data it attaches.
#include <cstdint>
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Lighting/Probes/LightProbeAsset.h"

// The light-probe asset the active lightmap settings name; null without
// settings or when the reference does not resolve to one.
ILightProbeAsset* GetLightProbes();
int32_t GetLightProbeCount(const ILightProbeAsset& probes);

// A probe-set record under its hash.
struct ProbeSetIndexEntry
{
    uint64_t key[2];
    LightProbeSetRecord value;
};
typedef dynamic_array<ProbeSetIndexEntry> ProbeSetIndex;

// Rebuilds index from the asset's probe sets, sorted by key.
void RebuildProbeSetIndex(const ILightProbeAsset& probes, ProbeSetIndex& index);
// The data index of the first entry with the hash; -1 for none.
int32_t FindProbeSetIndex(const ProbeSetIndex& index, const Hash128& hash);
// Stores data (null: none) when its identifier is the one the asset expects
// (0 for null), after the device's asynchronous render jobs, and tells the
// light-probes-changed callbacks; otherwise nothing happens.
void SetRealtimeProbeData(ILightProbeAsset& probes, const RealtimeProbeData* data);
// Called whenever the scene's probe data changed; main thread.
CallbackArray<>& GetLightProbesChangedCallbacks();
