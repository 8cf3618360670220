#pragma once
// Named data assets of the application's asset catalog. This host serves
// them from the bundle's "DataAssets" folder, one file per asset name,
// mapped read-only when looked up. A name with an empty, "." or ".."
// component names nothing, so no lookup reaches outside that folder.
#include <cstdint>

struct HostDataAsset;

// Whether the data-asset class exists: system version 9.0 or later.
bool IsDataAssetClassAvailable();
// Null when the catalog holds no asset of that name.
HostDataAsset* HostDataAssetCreate(const char* name);
void HostDataAssetRelease(HostDataAsset* asset);
// The asset's bytes (never null) and their count.
const uint8_t* HostDataAssetBytes(const HostDataAsset* asset);
uint64_t HostDataAssetLength(const HostDataAsset* asset);
