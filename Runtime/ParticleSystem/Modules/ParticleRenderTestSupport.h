/*
 * Set loads the storage and resets the working buffers to matching start values, after which a
 * test can run a module on both and compare the buffers. Until Set is called the buffers are
 * empty, and each call starts them afresh. Record gives the same particle in exported form.
 */
#pragma once
// Test helpers for the rendering-stage modules: a particle storage with
// particles set up one by one, and padded working buffers.
#include <vector>
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

struct RenderTestParticle
{
    RenderTestParticle(float age = 0.0f, Vector3f v = Vector3f(), uint32_t seed = 1, ColorRGBA32 c = ColorRGBA32(255, 255, 255, 255))
        : agePercent(age), velocity(v), randomSeed(seed), color(c)
    {
    }

    // In percent: the kernels multiply by 0.01, so 50 means curve time 0.5.
    float agePercent;
    Vector3f velocity;
    uint32_t randomSeed;
    ColorRGBA32 color;
};

struct RenderTestParticles
{
    RenderTestParticles() : storage(ParticleStorage::Create()) {}
    ~RenderTestParticles() { ParticleStorage::Release(storage); }
    // The destructor releases the storage, so a copy would release it a second time.
    RenderTestParticles(const RenderTestParticles&) = delete;
    RenderTestParticles& operator=(const RenderTestParticles&) = delete;

    // The particles, sizes 2, half of each velocity as animated velocity.
    void Set(const std::vector<RenderTestParticle>& particles)
    {
        ParticleStorage& p = *storage;
        p.Resize(particles.size());
        for (size_t i = 0; i < particles.size(); ++i)
        {
            const RenderTestParticle& q = particles[i];
            p.agePercent[i] = q.agePercent;
            // The two halves add up to the given velocity wherever a kernel sums them: 3 is stored
            // as 1.5 and 1.5.
            p.velocityX[i] = p.animatedVelocityX[i] = q.velocity.x * 0.5f;
            p.velocityY[i] = p.animatedVelocityY[i] = q.velocity.y * 0.5f;
            p.velocityZ[i] = p.animatedVelocityZ[i] = q.velocity.z * 0.5f;
            p.randomSeed[i] = q.randomSeed;
            // Red goes in the lowest byte and alpha in the highest, so opaque red is 0xFF0000FF.
            p.color[i] = uint32_t(q.color.r) | uint32_t(q.color.g) << 8 | uint32_t(q.color.b) << 16 | uint32_t(q.color.a) << 24;
            p.sizeX[i] = 2.0f;
            p.inverseStartLifetime[i] = 1.0f;
        }
        // Whole groups of four, as the kernels write them: 5 particles get 8 entries.
        const size_t padded = (particles.size() + 3) / 4 * 4;
        colors.assign(padded, ColorRGBA32());
        for (size_t i = 0; i < particles.size(); ++i)
            colors[i] = particles[i].color;
        for (std::vector<float>* axis : { &sizeX, &sizeY, &sizeZ })
            axis->assign(padded, 2.0f);
        // Entries that no kernel has written still read -1 afterwards.
        sheet.assign(padded, -1.0f);
    }

    // The record scripts and the lights module see of particle i.
    ParticleExportRecord Record(size_t i) const
    {
        ParticleExportRecord record;
        storage->ExportParticles(i, 1, &record);
        return record;
    }

    ParticleStorage* storage;
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizeX, sizeY, sizeZ, sheet;
};
