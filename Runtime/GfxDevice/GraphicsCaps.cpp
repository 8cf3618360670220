/*
 * Holds the lazily made caps record, its registration for start-up, and the fallback that creates
 * it when it is read earlier.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"

constinit GraphicsCapsPointer g_GraphicsCaps(kMemGfxDevice, 16);

GraphicsCaps& CreateGraphicsCaps()
{
    return *g_GraphicsCaps;
}

bool GlesCaps::HasGpuProgramKind(int32_t kind) const
{
    // The second bound keeps a count above 10 from reading past the array.
    for (int32_t i = 0; i < gpuProgramKindCount && i < kMaxGpuProgramKinds; ++i)
    {
        if (static_cast<int32_t>(gpuProgramKinds[i]) == kind)
            return true;
    }
    return false;
}

void RegisterGraphicsCaps()
{
    g_GraphicsCaps.Register("GraphicsCaps", "GfxDevice", true, 0);
}

void ReleaseGraphicsCapsStrings()
{
    // Reading the record here creates it if it does not exist yet.
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.rendererString = core::string();
    caps.vendorString = core::string();
    caps.versionString = core::string();
    caps.fixedVersionString = core::string();
    caps.driverVersionString = core::string();
}
