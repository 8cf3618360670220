/*
 * Maps fixed slot numbers to shader property texts and to the ids those texts receive. Two
 * parallel arrays share the slot index: QueueAll hands each text to the name object of its slot,
 * and the two lookups check the range before they read.
 */
#include "Runtime/Shaders/TreeWind/TerrainShaderNames.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"

namespace
{
// The order must match the groups of the Slot enum, because the wind code addresses entries by
// offset: kTreeWindFirst is 9 + 27 + 3 = 39, which is "_ST_WindVector". Too few texts would still
// compile and leave null entries at the end.
const char* const kTerrainShaderNameTexts[TerrainShaderNames::kSlotCount] = {
    // Terrain details and grass.
    "_MainTex", "_Cutoff", "_MainTex", "_maxDistanceSqr", "_CameraPosition", "_WaveAndDistance", "_WavingTint", "_CameraRight", "_CameraUp",
    // Terrain splat maps.
    "_Control", "_SpecColor", "_Shininess", "_Smoothness", "_SpecularTex", "_MetallicTex",
    "_Splat0", "_Splat1", "_Splat2", "_Splat3", "_Normal0", "_Normal1", "_Normal2", "_Normal3",
    "_Specular0", "_Specular1", "_Specular2", "_Specular3", "_Metallic0", "_Metallic1", "_Metallic2", "_Metallic3",
    "_Smoothness0", "_Smoothness1", "_Smoothness2", "_Smoothness3", "_MainTex",
    // Trees.
    "_Wind", "_WindQuality", "_WindEnabled",
    // Tree wind.
    "_ST_WindVector", "_ST_WindGlobal", "_ST_WindBranch", "_ST_WindBranchTwitch", "_ST_WindBranchWhip", "_ST_WindBranchAnchor",
    "_ST_WindBranchAdherences", "_ST_WindTurbulences", "_ST_WindLeaf1Ripple", "_ST_WindLeaf1Tumble", "_ST_WindLeaf1Twitch",
    "_ST_WindLeaf2Ripple", "_ST_WindLeaf2Tumble", "_ST_WindLeaf2Twitch", "_ST_WindFrondRipple", "_ST_WindAnimation", "_WindEnabled",
    // Tree lighting and billboards.
    "_WindQuality", "_TerrainTreeLightDirections", "_TerrainTreeLightColors", "_TreeBillboardCameraRight", "_TreeBillboardCameraUp",
    "_TreeBillboardCameraFront", "_TreeBillboardCameraPos", "_TreeBillboardDistances",
};

Varnith::FastPropertyName s_TerrainShaderNameSlots[TerrainShaderNames::kSlotCount];
}

namespace TerrainShaderNames
{
const char* GetSlotName(int32_t slot)
{
    return slot >= 0 && slot < kSlotCount ? kTerrainShaderNameTexts[slot] : nullptr;
}

int32_t GetSlotID(int32_t slot)
{
    return slot >= 0 && slot < kSlotCount ? s_TerrainShaderNameSlots[slot].index : -1;
}

void QueueAll()
{
    // Ascending order matters, since ids follow it.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        s_TerrainShaderNameSlots[slot].Init(kTerrainShaderNameTexts[slot]);
}
}
