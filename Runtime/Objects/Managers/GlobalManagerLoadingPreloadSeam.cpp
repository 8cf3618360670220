/*
 * Stores the collector as a plain pointer without owning it, so it must outlive its installation.
 */
#include "Runtime/Objects/Managers/GlobalManagerLoadingPreloadSeam.h"

static PreloadAssetCollector* s_PreloadAssetCollector = nullptr;

PreloadAssetCollector* GetPreloadAssetCollector()
{
    return s_PreloadAssetCollector;
}

void SetPreloadAssetCollector(PreloadAssetCollector* collector)
{
    s_PreloadAssetCollector = collector;
}
