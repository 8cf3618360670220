/*
 * Fills the renderer's buffers from the particle storage, then lets each enabled module work on
 * them in place. The copies must come first, and a later module sees what an earlier one left, so
 * colour by speed works on colours already changed over lifetime.
 */
#include "Runtime/ParticleSystem/Modules/ParticleRenderModules.h"

#include <algorithm>
#include <cstring>
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    size_t RenderBufferLength(size_t count)
    {
        // Rounds up to a multiple of four: 5 gives 8, while 8 and 0 stay as they are.
        return (count + 3) & ~size_t(3);
    }

    void CopyRenderSizes(const ParticleFloatStream& from, float* to, size_t count)
    {
        std::copy_n(from.data(), count, to);
        std::fill(to + count, to + RenderBufferLength(count), 0.0f);
    }
}

void UpdateModulesForRendering(ParticleSystemModules& modules, const ParticleStorage& particles, const ParticleRenderBuffers& buffers)
{
    const size_t count = particles.Count();
    // A raw copy, so the stored colours must have the same four-byte layout as ColorRGBA32.
    std::memcpy(static_cast<void*>(buffers.colors), particles.color.data(), count * sizeof(ColorRGBA32));
    std::fill(buffers.colors + count, buffers.colors + RenderBufferLength(count), ColorRGBA32());
    CopyRenderSizes(particles.sizeX, buffers.sizeX, count);
    // Without 3D sizes the y and z buffers are not written here, so they may be null at this
    // point.
    if (particles.has3DSize)
    {
        CopyRenderSizes(particles.sizeY, buffers.sizeY, count);
        CopyRenderSizes(particles.sizeZ, buffers.sizeZ, count);
    }
    if (modules.color.GetEnabled())
        modules.color.Update(particles, buffers.colors);
    if (modules.colorBySpeed.GetEnabled())
        modules.colorBySpeed.Update(particles, buffers.colors);
    if (modules.size.GetEnabled())
        modules.size.Update(particles, buffers.sizeX, buffers.sizeY, buffers.sizeZ);
    if (modules.sizeBySpeed.GetEnabled())
        modules.sizeBySpeed.Update(particles, buffers.sizeX, buffers.sizeY, buffers.sizeZ);
    if (modules.uv.GetEnabled() && buffers.sheetPositions != nullptr)
        modules.uv.Update(particles, buffers.sheetPositions);
}
