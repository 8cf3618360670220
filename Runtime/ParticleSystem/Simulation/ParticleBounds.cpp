/*
 * Derives a particle system's box from one of three sources: the closed form of its start values,
 * a single point when it has no particles, or the extremes of the stored positions. One margin
 * then widens the box equally on the three axes, and the result goes into the run state.
 * LocalBoundsAsCentreExtent works from that stored pair, so it shows the system as it was at the
 * last ComputeBounds call.
 */
#include "Runtime/ParticleSystem/Simulation/ParticleBounds.h"

#include <xmmintrin.h>
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    // Half the diagonal of a unit square, rounded up: a particle of size s
    // reaches s × 0.71 from its centre whatever its rotation.
    constexpr float kSizeMarginFactor = 0.71f;

    // Works from the start size curves and the run state without reading the particles, so the
    // same margin serves the closed form and the stored positions.
    float SizeMargin(const ParticleSystem& system)
    {
        const InitialModule& initial = system.GetModules().initial;
        float size = initial.startSize.FindMinMax().second;
        if (initial.size3D)
            size = std::max({ size, initial.startSizeY.FindMinMax().second, initial.startSizeZ.FindMinMax().second });
        // The extra margin competes with the size reach and is not added to it: size 2 reaches
        // 1.42, which an extra margin of 1 leaves alone and one of 3 replaces.
        float margin = std::max(size * kSizeMarginFactor, system.GetState().extraBoundsMargin);
        if (system.GetSettings().moveWithTransform == kParticleSimulationWorld)
        {
            // A world-space box is not sent through localToWorld later, so the scale has to enter
            // here. The largest axis is used because one margin serves all three.
            const Vector3f& scale = system.GetState().particleScale;
            margin *= std::max({ scale.x, scale.y, scale.z });
        }
        const LightsModule& lights = system.GetModules().lights;
        if (lights.GetEnabled())
            margin *= lights.BoundsMarginFactor();
        return margin;
    }

    // The closed form: every particle the start speed and gravity can move
    // over the longest life, from the emitter.
    void ClosedFormBounds(const ParticleSystem& system, Vector3f& lo, Vector3f& hi)
    {
        const InitialModule& initial = system.GetModules().initial;
        const float lifetime = initial.startLifetime.FindMinMax().second;
        const MinMaxRange speed = initial.startSpeed.FindMinMax();
        const ShapeModule& shape = system.GetModules().shape;
        if (shape.GetEnabled())
        {
            lo = hi = Vector3f();
            shape.EstimateBounds(lo, hi, system.GetState().shapeScale, speed.first * lifetime, speed.second * lifetime);
        }
        else
        {
            // Without a shape every particle leaves along the emitter's z axis.
            lo = Vector3f(0.0f, 0.0f, std::min(speed.first * lifetime, 0.0f));
            // The zeros keep the emitter itself in the range: speeds 2 to 5 over 3 seconds give z
            // from 0 to 15, not from 6, since young particles are still near the start.
            hi = Vector3f(0.0f, 0.0f, std::max(speed.second * lifetime, 0.0f));
        }
        // From here g is a distance, not an acceleration: half the squared lifetime times gravity,
        // so a life of 2 seconds doubles the gravity vector.
        Vector3f g = GetGravityForParticles(initial) * initial.gravityModifier.scalar * (lifetime * lifetime * 0.5f);
        if (system.GetSettings().moveWithTransform != kParticleSimulationWorld)
            g = system.GetState().worldToLocal.MultiplyVector3(g);
        // Gravity stretches the box just on the side it pulls towards. The opposite face stays,
        // because a newborn particle has not fallen yet.
        for (int axis = 0; axis < 3; ++axis)
        {
            if (g[axis] > 0.0f)
                hi[axis] += g[axis];
            else
                lo[axis] += g[axis];
        }
        // The modules' displacements add up on a particle, so their ranges are added to the box as
        // well. Both calls take worldToLocal and the longest lifetime, matching the space and time
        // span used above.
        const ParticleSystemModules& modules = system.GetModules();
        const Matrix4x4f& worldToLocal = system.GetState().worldToLocal;
        Vector3f moveLo, moveHi;
        if (modules.velocity.GetEnabled())
        {
            modules.velocity.CalculateProceduralBounds(moveLo, moveHi, worldToLocal, lifetime);
            lo += moveLo, hi += moveHi;
        }
        if (modules.force.GetEnabled())
        {
            modules.force.CalculateProceduralBounds(moveLo, moveHi, worldToLocal, lifetime);
            lo += moveLo, hi += moveHi;
        }
    }
}

namespace
{
    // The smallest and largest of count > 0 values, four lanes at a time
    // (bounds run over every particle on every update). A NaN never enters:
    // the lane and scalar selects both keep the running value then.
    void StreamRange(const float* values, size_t count, float& lo, float& hi)
    {
        // Both running values start from values[0], which is why count must not be 0.
        __m128 low = _mm_set1_ps(values[0]), high = low;
        size_t i = 0;
        for (; i + 4 <= count; i += 4)
        {
            const __m128 v = _mm_loadu_ps(values + i);
            // The operand order matters: these instructions return the second operand when either
            // one is NaN, so the running value has to stay second.
            low = _mm_min_ps(v, low);
            high = _mm_max_ps(v, high);
        }
        alignas(16) float lanesLow[4], lanesHigh[4];
        _mm_store_ps(lanesLow, low);
        _mm_store_ps(lanesHigh, high);
        float a = std::min({ lanesLow[0], lanesLow[1], lanesLow[2], lanesLow[3] });
        float b = std::max({ lanesHigh[0], lanesHigh[1], lanesHigh[2], lanesHigh[3] });
        // Takes the up to three values left over: of 10 values the lanes cover 0 to 7 and this
        // loop 8 and 9. Below four values it does all the work.
        for (; i < count; ++i)
        {
            a = values[i] < a ? values[i] : a;
            b = values[i] > b ? values[i] : b;
        }
        lo = a;
        hi = b;
    }

    // Null when the system has no game object or the object has no renderer; ComputeBounds checks
    // for that before each use.
    const ParticleSystemRenderer* SiblingRenderer(const ParticleSystem& system)
    {
        const GameObject* gameObject = system.GetGameObject();
        return gameObject != nullptr ? static_cast<const ParticleSystemRenderer*>(gameObject->FindComponentOfType(&TypeRecords::ParticleSystemRenderer)) : nullptr;
    }

    // A stretched particle reaches back along its motion by the velocity
    // weight times its velocity plus the length weight times its size.
    void GrowByTails(const ParticleStorage& p, const ParticleSystemRenderer& renderer, Vector3f& lo, Vector3f& hi)
    {
        // Widens the given box without resetting it, so lo and hi must already hold the range of
        // the positions.
        for (size_t i = 0; i < p.Count(); ++i)
        {
            const Vector3f v(p.velocityX[i] + p.animatedVelocityX[i], p.velocityY[i] + p.animatedVelocityY[i], p.velocityZ[i] + p.animatedVelocityZ[i]);
            const float speedSquared = SqrMagnitude(v);
            // Dividing by the speed cancels the length of v in the next line: at speed 4, size 2
            // and length scale 1 the term is 0.5, and v * 0.5 is 2 units long. The threshold
            // avoids dividing by zero for a particle at rest.
            const float lengthTerm = speedSquared > 1e-5f ? p.sizeX[i] * renderer.m_LengthScale / std::sqrt(speedSquared) : 0.0f;
            const Vector3f tail = Vector3f(p.positionX[i], p.positionY[i], p.positionZ[i]) - v * (renderer.m_VelocityScale + lengthTerm);
            for (int axis = 0; axis < 3; ++axis)
            {
                lo[axis] = std::min(lo[axis], tail[axis]);
                hi[axis] = std::max(hi[axis], tail[axis]);
            }
        }
    }
}

void ComputeBounds(ParticleSystem& system)
{
    const ParticleStorage& p = system.GetParticles();
    const ParticleSystemRenderer* renderer = SiblingRenderer(system);
    PlaybackState& state = system.GetState();
    Vector3f lo, hi;
    if (state.proceduralCapable && !state.proceduralInvalid)
        ClosedFormBounds(system, lo, hi);
    else if (p.Count() == 0)
        lo = hi = system.GetSettings().moveWithTransform == kParticleSimulationWorld ? state.localToWorld.GetPosition() : Vector3f();
    else
    {
        // The empty case was taken above, so StreamRange gets the non-empty streams it needs.
        StreamRange(p.positionX.data(), p.Count(), lo.x, hi.x);
        StreamRange(p.positionY.data(), p.Count(), lo.y, hi.y);
        StreamRange(p.positionZ.data(), p.Count(), lo.z, hi.z);
        if (renderer != nullptr && renderer->m_RenderMode == 1)
            GrowByTails(p, *renderer, lo, hi);
    }
    float margin = SizeMargin(system);
    // The largest pivot component by magnitude widens every side: (0.5, -2, 1) adds 2.
    if (renderer != nullptr)
        margin += std::max({ std::fabs(renderer->m_Pivot.x), std::fabs(renderer->m_Pivot.y), std::fabs(renderer->m_Pivot.z) });
    state.boundsMin = lo - Vector3f(margin, margin, margin);
    state.boundsMax = hi + Vector3f(margin, margin, margin);
}

// The result is in world space for either kind of system: a world-space box is already there, and
// the others are transformed by localToWorld.
void LocalBoundsAsCentreExtent(const ParticleSystem& system, Vector3f& centre, Vector3f& extent)
{
    const PlaybackState& state = system.GetState();
    centre = (state.boundsMin + state.boundsMax) * 0.5f;
    extent = (state.boundsMax - state.boundsMin) * 0.5f;
    if (system.GetSettings().moveWithTransform == kParticleSimulationWorld)
        return;
    // The transformed box is again aligned to the axes, so for a rotated emitter it can be larger
    // than the local one.
    AABB world;
    TransformAABB(AABB(centre, extent), state.localToWorld, world);
    centre = world.m_Center;
    extent = world.m_Extent;
}
