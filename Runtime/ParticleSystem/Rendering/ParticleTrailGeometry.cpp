/*
 * Turns particles' recorded trail points into line strips and counts beforehand how many vertices
 * they take. Counting and writing both go through TrailPointCount and CalculateLineVertexCount
 * with the same arguments, so a buffer sized from the count fits the strips while the storage
 * stays unchanged in between. For each particle the writer gathers the points, sets width and
 * colours in one reused LineParameters and lets GenerateLineStrip move the cursor on. Particles
 * with fewer than two points get no strip.
 */
#include "Runtime/ParticleSystem/Rendering/ParticleTrailGeometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include "Runtime/ParticleSystem/Geometry/ParticleGeometryJob.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/GradientKernels.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Rendering/Lines/LineParameters.h"

namespace
{
    // The per-particle random values of the trail's curves and gradients.
    constexpr uint32_t kTrailColorOverLifetimeRandomOffset = 1494990940u;
    constexpr uint32_t kTrailColorOverTrailRandomOffset = 1827843104u;
    // The negative literal wraps modulo 2^32 to 4275844187, which is well defined for a conversion
    // to unsigned.
    constexpr uint32_t kTrailWidthRandomOffset = uint32_t(-19123109);

    // The head and the recorded points: none without a recorded point.
    uint32_t TrailPointCount(const ParticleTrailData& rings, size_t i)
    {
        // The count is capped at the ring's size before the head adds one: with
        // verticesPerParticle 4, counts of 0, 1 and 9 give 0, 2 and 5 points.
        return rings.vertexCount[i] == 0 ? 0u : uint32_t(std::min<uint64_t>(rings.vertexCount[i], rings.verticesPerParticle) + 1);
    }

    ColorRGBA32 EvaluateGradientAt(const MinMaxGradient& gradient, float t, float random)
    {
        // The kernel works on four lanes, so the one sample is repeated in each and lane 0 is read
        // back.
        const float times[4] = { t, t, t, t };
        const float randoms[4] = { random, random, random, random };
        ColorRGBA32 out[4];
        SelectMinMaxGradient4(gradient)(gradient, times, randoms, out);
        return out[0];
    }

    // The colour along the trail, every key times the tint.
    void SetTintedTrailGradient(const MinMaxGradient& source, float random, const ColorRGBAf& tint, Gradient& out)
    {
        const bool keyed = source.minMaxState == MinMaxGradient::ModeGradient || source.minMaxState == MinMaxGradient::ModeRandomBetweenTwoGradients;
        if (keyed)
            out = source.GetMaxGradient();
        else
        {
            // Without keys of its own the source is sampled once, at time 0, and becomes two equal
            // keys at 0 and 1, so the tinting below handles both cases alike.
            const ColorRGBA32 c = EvaluateGradientAt(source, 0.0f, random);
            const ColorRGBAf f(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
            const Gradient::ColorKey colors[2] = { { f, 0.0f }, { f, 1.0f } };
            const Gradient::AlphaKey alphas[2] = { { f.a, 0.0f }, { f.a, 1.0f } };
            out.SetColorKeys(colors, 2);
            out.SetAlphaKeys(alphas, 2);
        }
        // The tinted keys are gathered in local arrays because they are read from out, which the
        // setters at the end overwrite.
        Gradient::ColorKey colors[Gradient::kMaxKeys];
        Gradient::AlphaKey alphas[Gradient::kMaxKeys];
        const int colorCount = out.GetNumColorKeys(), alphaCount = out.GetNumAlphaKeys();
        for (int k = 0; k < colorCount; ++k)
        {
            const ColorRGBAf& key = out.GetKey(k);
            // Alpha is left at 1 because the tint's alpha goes into the alpha keys below. Key
            // times are read as 16-bit fractions: 65535 becomes 1.0.
            colors[k] = { ColorRGBAf(key.r * tint.r, key.g * tint.g, key.b * tint.b, 1.0f), out.GetColorTime(k) / 65535.0f };
        }
        for (int k = 0; k < alphaCount; ++k)
            alphas[k] = { out.GetKey(k).a * tint.a, out.GetAlphaTime(k) / 65535.0f };
        out.SetColorKeys(colors, colorCount);
        out.SetAlphaKeys(alphas, alphaCount);
    }

    // The particle's size as the width takes it.
    float SizeMeasure(const ParticleGeometryJob& job, const ParticleStorage& p, const ParticleRenderArrays& arrays, size_t i)
    {
        if (!p.has3DSize)
            return arrays.sizeX[i];
        // The cube root of the volume: sizes 1, 2 and 4 give 2.
        if (job.settings.renderMode == ParticleSystemRenderMode::Mesh)
            return std::cbrt(arrays.sizeX[i] * arrays.sizeY[i] * arrays.sizeZ[i]);
        // The geometric mean of the two drawn axes: sizes 2 and 8 give 4.
        return std::sqrt(arrays.sizeX[i] * arrays.sizeY[i]);
    }
}

uint32_t CountParticleTrailVertices(const ParticleStorage& p)
{
    if (!p.hasTrails)
        return 0;
    // Summed in 64 bits so that the comparison with the limit sees the true total, not a wrapped
    // one.
    uint64_t total = 0;
    for (size_t i = 0; i < p.Count(); ++i)
    {
        const uint32_t points = TrailPointCount(p.trailData, i);
        if (points >= 2)
            total += CalculateLineVertexCount(int32_t(points), false, 0, 0);
    }
    // All or nothing: a total over the limit yields 0, not a partial count.
    return total <= kMaxLineVertexCount ? uint32_t(total) : 0u;
}

uint32_t GenerateParticleTrails(LineVertex* out, uint32_t capacity, const ParticleGeometryJob& job, const ParticleStorage& p, const ParticleRenderArrays& arrays,
    dynamic_array<DynamicVBOSubRange>& strips)
{
    TrailModule& trail = p.GetModules()->trail;
    const ParticleTrailData& rings = p.trailData;
    // The points are in world space when the module records them there.
    const bool worldPoints = trail.worldSpace || job.simulatesInWorld;
    Matrix4x4f pointsToGeneration = job.viewMatrix;
    // Points recorded in simulation space need the system's transform before the view; world
    // points need the view alone.
    if (!worldPoints)
        MultiplyMatrices4x4(job.viewMatrix, job.simulationToWorld, pointsToGeneration);
    const Vector3f scale = job.emitterScale;
    // The absolute value keeps a mirrored scale from giving a negative width: (2, 2, -2) gives 2.
    const float scaleWidth = std::cbrt(std::fabs(scale.x * scale.y * scale.z));
    LineParameters parameters(kMemTempAlloc);
    parameters.textureMode = trail.textureMode;
    // With a curve, the curve shapes the width along the trail and its scalar becomes the
    // multiplier; otherwise one evaluated value sets the whole trail's width.
    const bool curved = trail.widthOverTrail.minMaxState != MinMaxCurve::ModeConstant && trail.widthOverTrail.GetMaxCurve() != nullptr;
    if (curved)
        parameters.widthCurve = *trail.widthOverTrail.GetMaxCurve();
    dynamic_array<Vector3f> points(kMemTempAlloc);
    LineVertex* cursor = out;
    for (size_t i = 0; i < p.Count(); ++i)
    {
        const uint32_t n = TrailPointCount(rings, i);
        if (n < 2)
            continue;
        const uint32_t vertices = CalculateLineVertexCount(int32_t(n), false, 0, 0);
        // Compares with the room left after the strips so far. Stopping here keeps those strips
        // valid, and the return value counts only them.
        if (vertices > capacity - uint32_t(cursor - out) || !points.reserve(n))
            break;
        points.resize_uninitialized(n);
        // Newest first from the head; a particle past its life ends at its
        // last recorded point.
        const uint64_t ring = rings.verticesPerParticle;
        for (uint32_t k = 1; k < n; ++k)
        {
            // Steps back from the newest slot; adding ring first keeps the unsigned subtraction
            // from wrapping below zero. With ring 4 and newest 1, k = 1 to 4 reads slots 1, 0, 3,
            // 2.
            const TrailVertex& v = rings.Vertex(i, (rings.newest[i] + ring - (k - 1)) % ring);
            points[k] = Vector3f(v.x, v.y, v.z);
        }
        Vector3f head(p.positionX[i], p.positionY[i], p.positionZ[i]);
        // The particle's position is still in simulation space here while its recorded points are
        // in world space, so the head must be converted to match them.
        if (worldPoints && !job.simulatesInWorld)
            head = job.simulationToWorld.MultiplyPoint3(head);
        points[0] = p.agePercent[i] > 100.0f ? points[1] : head;

        const uint32_t seed = p.randomSeed[i];
        float width = curved ? trail.widthOverTrail.scalar : trail.widthOverTrail.Evaluate(0.0f, ParticleRandom(seed, kTrailWidthRandomOffset));
        if (trail.sizeAffectsWidth)
            width *= SizeMeasure(job, p, arrays, i);
        // A negative curve value is clamped to a width of zero.
        parameters.widthMultiplier = std::max(width * scaleWidth, 0.0f);
        const ColorRGBA32 particle = trail.inheritParticleColor ? std::bit_cast<ColorRGBA32>(arrays.color[i]) : ColorRGBA32(255, 255, 255, 255);
        const ColorRGBA32 life = EvaluateGradientAt(trail.colorOverLifetime, std::min(p.agePercent[i] * 0.01f, 1.0f), ParticleRandom(seed, kTrailColorOverLifetimeRandomOffset));
        // Both factors are bytes, so dividing by 255 * 255 brings the product to 0 to 1: 255 * 255
        // gives 1, 51 * 255 gives 0.2.
        const ColorRGBAf tint(particle.r * life.r / 65025.0f, particle.g * life.g / 65025.0f, particle.b * life.b / 65025.0f, particle.a * life.a / 65025.0f);
        SetTintedTrailGradient(trail.colorOverTrail, ParticleRandom(seed, kTrailColorOverTrailRandomOffset), tint, parameters.colorGradient);

        LineVertex* start = cursor;
        GenerateLineStrip(cursor, parameters, pointsToGeneration, job.cameraToWorld, points.data(), int32_t(n), false);
        const uint32_t written = uint32_t(cursor - start);
        // The offset is in bytes from out, not from the start of any larger buffer, while written
        // counts vertices.
        strips.push_back(DynamicVBOSubRange{ uint32_t(sizeof(LineVertex)), uint32_t(start - out) * uint32_t(sizeof(LineVertex)), written, 0, 0 });
    }
    return uint32_t(cursor - out);
}
