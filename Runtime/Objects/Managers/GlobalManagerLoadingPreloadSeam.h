#pragma once
// The seam to the preload data of the player's load operations: the list of
// assets a PreloadData object names. The module that owns PreloadData
// installs itself here; until then a preload data names no asset.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class Object;

class PreloadAssetCollector
{
public:
    virtual ~PreloadAssetCollector() = default;
    // Replaces the array's contents with the instance IDs of the preload
    // data's asset list, in order.
    virtual void CollectAssets(Object& preloadData, dynamic_array<int32_t>& instanceIDs) = 0;
};

// Null until the owning module installs itself.
PreloadAssetCollector* GetPreloadAssetCollector();
// Installs (or, with null, removes) the collector; main thread.
void SetPreloadAssetCollector(PreloadAssetCollector* collector);
