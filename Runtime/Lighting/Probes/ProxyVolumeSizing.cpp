/*
 * Cell counts come first: by density they are rounded to a power of two, while a custom count
 * passes through apart from its lower limit of 1. Neither function applies the upper limit, so the
 * caller clamps before handing the counts to the grid box. The device check is independent of both
 * and keeps no state.
 */
#include "Runtime/Lighting/Probes/ProxyVolumeSizing.h"

#include <algorithm>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

uint32_t GetAutomaticProxyVolumeCells(float size, float density)
{
    const float clamped = std::clamp(density, 0.01f, 1.0f);
    const float wanted = size * clamped + 0.5f;
    // Sizes are never negative; the largest wanted count that matters is
    // far below the range of the integer.
    const uint32_t t = wanted > 0.0f ? static_cast<uint32_t>(std::min(wanted, 1073741824.0f)) : 0u;
    // The cap of 1073741824 (2 to the 30th) on t lets p reach it exactly; a far larger t would
    // shift p to 0 and loop forever.
    uint32_t p = 1;
    while (p < t)
        p <<= 1;
    const uint32_t half = p / 2;
    const uint32_t cells = t - half < p - t ? half : p;
    return cells < 2 ? 1u : cells;
}

uint32_t GetCustomProxyVolumeCells(int32_t count)
{
    const uint32_t cells = static_cast<uint32_t>(count);
    return cells < 2 ? 1u : cells;
}

AABB GetProxyVolumeGridBox(const AABB& box, const uint32_t (&resolution)[3], bool samplesAtCellCentres)
{
    AABB grid = box;
    if (samplesAtCellCentres)
        return grid;
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        const uint32_t n = resolution[axis];
        // With n = 4, an extent of 3 becomes 4: cells are 2 wide, so the outer centres lie at 3,
        // on the old faces. One cell would divide by zero.
        if (n > 1)
            grid.m_Extent[axis] *= static_cast<float>(n) / static_cast<float>(n - 1);
    }
    return grid;
}

bool IsProxyVolumeSupported()
{
    const GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return false;
    // Kinds beyond the back ends this engine has.
    switch (static_cast<int32_t>(device->GetRenderer()))
    {
        case 2: case 13: case 14: case 16: case 17: case 18: case 21:
            break;
        default:
            return false;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.has3DTextures && (caps.supportsTextureFormat[6] != 0 || caps.supportsTextureFormat[20] != 0);
}
