#pragma once
// Which two published reflection cubemaps a drawn node samples and how they
// mix: candidates by importance, overlap with the node's sampling bounds and
// distance, falling back to the scene's default reflection; and where a
// packed node samples.
#include <cstdint>
#include "Runtime/Objects/Modules/LightModule.h"

class Transform;

// Usage 0 takes the default; otherwise the node's sampling bounds and its
// explicit probe decide.
void BlendReflectionProbes(const ReflectionProbeSetData& probesData, const RenderNode& node, const ReflectionProbeBlendData& defaultBlend,
    ReflectionProbeBlendData& out);
// An explicit index other than -1 is the only candidate and makes the usage
// 3 (simple).
void BlendReflectionProbesForBounds(const ReflectionProbeSetData& probesData, const AABB& bounds, int32_t explicitIndex, int32_t explicitImportance,
    int32_t usage, ReflectionProbeBlendData& out);
// A published cube probe on the transform's game object is used
// explicitly: its data index and importance, the bounds unchanged; true.
// Otherwise the index and importance are -1 and a given transform moves the
// bounds' centre to its position.
bool GetProbeSource(const Transform* transform, const AABB& bounds, AABB& outBounds, int32_t& outIndex, int32_t& outImportance);
