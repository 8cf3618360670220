/*
 * Fills the arrays one draw needs from the particles and the rendering modules, then sorts if the
 * job asks for it. The returned pointers lead into this storage, so they hold until the next
 * Evaluate or its destruction.
 */
#include "Runtime/ParticleSystem/Rendering/ParticleRenderArrayStorage.h"

#include "Runtime/ParticleSystem/Modules/ParticleRenderModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Rendering/ParticleSort.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

ParticleRenderArrayStorage::ParticleRenderArrayStorage(MemoryLabel label)
    : color(label)
    , sizeX(label)
    , sizeY(label)
    , sizeZ(label)
    , frames(label)
    , order(label)
{
}

ParticleRenderArrays ParticleRenderArrayStorage::Evaluate(const ParticleGeometryJob& job, const ParticleStorage& particles)
{
    // Five particles give room for eight entries, and none give zero. SortParticles pads its list
    // to this same count, so the order array must not be smaller.
    const size_t rounded = (particles.Count() + 3) / 4 * 4;
    color.resize_uninitialized(rounded);
    sizeX.resize_uninitialized(rounded);
    if (particles.has3DSize)
    {
        sizeY.resize_uninitialized(rounded);
        sizeZ.resize_uninitialized(rounded);
    }
    // The sheet frames only while the sheet runs: the job's sheet
    // constants were set from the same switch.
    ParticleSystemModules& modules = *particles.GetModules();
    const bool sheet = modules.uv.GetEnabled();
    if (sheet)
        frames.resize_uninitialized(rounded);
    UpdateModulesForRendering(modules, particles,
        ParticleRenderBuffers{ reinterpret_cast<ColorRGBA32*>(color.data()), sizeX.data(), particles.has3DSize ? sizeY.data() : nullptr,
            particles.has3DSize ? sizeZ.data() : nullptr, sheet ? frames.data() : nullptr });
    // Without 3D sizes all three axes share the X array, so readers need no separate case.
    const float* y = particles.has3DSize ? sizeY.data() : sizeX.data();
    const float* z = particles.has3DSize ? sizeZ.data() : sizeX.data();
    ParticleRenderArrays arrays{ color.data(), sizeX.data(), y, z, sheet ? frames.data() : nullptr, nullptr };
    // A null order means the particles are drawn as they are stored.
    if (job.settings.sortMode != ParticleSortMode::None)
    {
        order.resize_uninitialized(rounded);
        SortParticles(job.settings.sortMode, particles, job.simulationToView, order.data());
        arrays.order = order.data();
    }
    return arrays;
}
