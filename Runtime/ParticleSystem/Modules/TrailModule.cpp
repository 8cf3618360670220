/*
 * Update walks the particles from first on, drops the aged vertices at the old end of each ring,
 * then may append the current position at the new end. Vertices carry the running trailTime as
 * their stamp, so ageing is a comparison of times and no vertex is touched while it lives.
 * Transfer and Update share resetTrailsPending: a read that changes worldSpace sets it, and the
 * next Update that finds rings clears them and the flag. CountMeshVertices reads the vertex counts
 * Update leaves behind, so it belongs after it.
 */
#include "Runtime/ParticleSystem/Modules/TrailModule.h"

#include <algorithm>
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Per particle: the lifetime curve's random value, and the draw that
    // decides once for the particle's whole life whether it has a trail.
    constexpr uint32_t kTrailLifetimeRandomOffset = 0x34BBAB1Bu;
    constexpr uint32_t kTrailRatioRandomOffset = 0x8ABFF360u;

    // The y and z sizes are read only with has3DSize; otherwise x stands for all three.
    float LargestSize(const ParticleStorage& p, size_t i)
    {
        return p.has3DSize ? std::max({ p.sizeX[i], p.sizeY[i], p.sizeZ[i] }) : p.sizeX[i];
    }

    // Within lo..hi; NaN gives lo.
    float ClampOrLow(float v, float lo, float hi)
    {
        return v >= lo ? std::min(v, hi) : lo;
    }
}

void TrailModule::Reset()
{
    m_Enabled = false;
    ratio = 1.0f;
    lifetime.Reset(MinMaxCurve::ModeConstant, 1.0f);
    minVertexDistance = 0.2f;
    textureMode = 0;
    worldSpace = false;
    dieWithParticles = true;
    sizeAffectsWidth = true;
    sizeAffectsLifetime = false;
    inheritParticleColor = true;
    colorOverLifetime.Reset(MinMaxGradient::ModeColor);
    widthOverTrail.Reset(MinMaxCurve::ModeConstant, 1.0f);
    colorOverTrail.Reset(MinMaxGradient::ModeColor);
}

void TrailModule::CheckConsistency()
{
    ratio = ClampOrLow(ratio, 0.0f, 1.0f);
    lifetime.scalar = ClampOrLow(lifetime.scalar, 0.0f, 1.0f);
    // The upper bound is the largest finite float, so an infinite distance is brought back to a
    // finite one.
    minVertexDistance = ClampOrLow(minVertexDistance, 0.0f, 3.4028235e38f);
    widthOverTrail.scalar = ClampOrLow(widthOverTrail.scalar, 0.0f, 3.4028235e38f);
    // Built after the clamps, so both curves already hold their repaired scalars.
    lifetime.twoSegmentFormsValid = lifetime.BuildTwoSegmentForms() ? 1 : 0;
    widthOverTrail.twoSegmentFormsValid = widthOverTrail.BuildTwoSegmentForms() ? 1 : 0;
}

void TrailModule::Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& p, size_t first, const float step[4])
{
    ParticleTrailData& rings = p.trailData;
    // Without rings the clock stands still and a pending reset stays pending for a later update.
    if (!p.hasTrails)
        return;
    if (resetTrailsPending)
    {
        // Emptied before anything is aged or added, so a ring doesn't mix positions from two
        // spaces.
        rings.Clear();
        resetTrailsPending = false;
    }
    // Advances once per call, whatever the range, and before the loop: vertices added below are
    // stamped with the time at the end of the step.
    trailTime += step[0];
    // Particles simulated in world space already have world positions, so only the other spaces
    // need the matrix.
    const bool toWorld = worldSpace && settings.moveWithTransform != kParticleSimulationWorld;
    const float minDistanceSquared = minVertexDistance * minVertexDistance;
    for (size_t i = first, count = p.Count(); i < count; ++i)
    {
        const uint32_t seed = p.randomSeed[i];
        // The random value comes from the particle's seed and a fixed offset, so it is the same in
        // each update and the trail length doesn't flicker.
        float life = lifetime.Evaluate(p.agePercent[i] * 0.01f, ParticleRandom(seed, kTrailLifetimeRandomOffset));
        if (sizeAffectsLifetime)
            life *= LargestSize(p, i);
        const uint64_t ring = rings.verticesPerParticle;
        // The curve gives a fraction of the start lifetime, and dividing by the inverse multiplies
        // by that lifetime: 0.5 for a particle living 0.5 s is 0.5 / 2 = 0.25 s.
        const float lifeSeconds = life / p.inverseStartLifetime[i];
        // Stamps rise from oldest to newest, so the loop can stop at the first vertex still young
        // enough. It runs before the ratio and death tests below, which lets the rings of dead
        // particles drain too.
        while (rings.vertexCount[i] != 0 && trailTime > lifeSeconds + rings.Vertex(i, rings.oldest[i]).time)
        {
            rings.oldest[i] = (rings.oldest[i] + 1) % ring;
            --rings.vertexCount[i];
        }
        // Zero has its own test because a draw of exactly 0 is not above a ratio of 0. Particles
        // skipped here keep the vertices they have until those age out.
        if (ratio == 0.0f || ParticleRandom(seed, kTrailRatioRandomOffset) > ratio || p.agePercent[i] >= 100.0f)
            continue;
        Vector3f position(p.positionX[i], p.positionY[i], p.positionZ[i]);
        if (toWorld)
            position = state.localToWorld.MultiplyPoint3(position);
        if (rings.vertexCount[i] != 0)
        {
            const TrailVertex& last = rings.Vertex(i, rings.newest[i]);
            const Vector3f d = position - Vector3f(last.x, last.y, last.z);
            // Negated so that a NaN distance is skipped as well. With a minVertexDistance of 0 a
            // particle at rest still adds nothing.
            if (!(d.x * d.x + d.y * d.y + d.z * d.z > minDistanceSquared))
                continue;
        }
        // A full ring doubles every particle's ring, so no vertex is lost;
        // without the memory the particle skips this vertex.
        if (rings.vertexCount[i] == rings.verticesPerParticle && !rings.Resize(size_t(rings.particleCapacity), int64_t(rings.verticesPerParticle * 2)))
            continue;
        // The ring size is read again because Resize may just have doubled it: with newest at 3, a
        // ring grown from 4 to 8 continues at slot 4, where the old size would wrap to 0.
        rings.newest[i] = (rings.newest[i] + 1) % rings.verticesPerParticle;
        rings.Vertex(i, rings.newest[i]) = TrailVertex{ position.x, position.y, position.z, trailTime };
        ++rings.vertexCount[i];
    }
}

void TrailModule::CountMeshVertices(const ParticleStorage& p)
{
    // Starts from zero and is stored even without trails, so no count from an earlier frame
    // survives.
    uint64_t total = 0;
    if (p.hasTrails)
        for (size_t i = 0, count = p.Count(); i < count; ++i)
            if (p.trailData.vertexCount[i] != 0)
                total += 2 * p.trailData.vertexCount[i] + 4;
    trailMeshVertexCount = total;
}

template<class TransferFunction>
void TrailModule::Transfer(TransferFunction& transfer)
{
    // Kept from before the read, since the transfer below overwrites the member.
    const bool worldSpaceBefore = worldSpace;
    TransferEnabled(transfer);
    transfer.Transfer(ratio, "ratio");
    transfer.Transfer(lifetime, "lifetime");
    transfer.Transfer(minVertexDistance, "minVertexDistance");
    transfer.Transfer(textureMode, "textureMode");
    transfer.Transfer(worldSpace, "worldSpace");
    transfer.Transfer(dieWithParticles, "dieWithParticles");
    transfer.Transfer(sizeAffectsWidth, "sizeAffectsWidth");
    transfer.Transfer(sizeAffectsLifetime, "sizeAffectsLifetime");
    transfer.Transfer(inheritParticleColor, "inheritParticleColor");
    transfer.Align();
    transfer.Transfer(colorOverLifetime, "colorOverLifetime");
    transfer.Transfer(widthOverTrail, "widthOverTrail");
    transfer.Transfer(colorOverTrail, "colorOverTrail");
    // Writing leaves the flag alone, and so does a read that brings the same value.
    if constexpr (TransferFunction::kIsReading)
        if (worldSpace != worldSpaceBefore)
            resetTrailsPending = true;
}

INSTANTIATE_TEMPLATE_TRANSFER(TrailModule)
