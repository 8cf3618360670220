#pragma once
// The space a module's vectors are given in against the space the system
// simulates in: a local module on a world-space system turns its vectors by
// the emitter's rotation and scale, a world module on a local (or custom)
// system by the inverse; equal spaces need nothing. Translations never
// apply: the vectors are velocities, forces and displacements.
#include <algorithm>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

struct ModuleSpace
{
    // From the module's space into the system's, or with toModule the way
    // back.
    ModuleSpace(const ParticleSystemMainSettings& settings, const PlaybackState& state, bool inWorldSpace, bool toModule = false)
    {
        const bool worldSimulation = settings.moveWithTransform == kParticleSimulationWorld;
        transforms = worldSimulation != inWorldSpace;
        const Matrix4x4f& m = worldSimulation != toModule ? state.localToWorld : state.worldToLocal;
        x = m.GetAxisX(), y = m.GetAxisY(), z = m.GetAxisZ();
    }

    Vector3f operator()(const Vector3f& v) const { return transforms ? x * v.x + y * v.y + z * v.z : v; }

    bool transforms;
    Vector3f x, y, z;
};

// A module's displacement box (lo, hi) given in world space, turned into
// the local simulation space: the box round its eight corners under the
// upper 3 × 3 of worldToLocal.
inline void TurnModuleBoxToLocal(const Matrix4x4f& worldToLocal, Vector3f& lo, Vector3f& hi)
{
    Vector3f a(1e30f, 1e30f, 1e30f), b(-1e30f, -1e30f, -1e30f);
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f c((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        const Vector3f t = worldToLocal.MultiplyVector3(c);
        for (int axis = 0; axis < 3; ++axis)
        {
            a[axis] = std::min(a[axis], t[axis]);
            b[axis] = std::max(b[axis], t[axis]);
        }
    }
    lo = a;
    hi = b;
}
