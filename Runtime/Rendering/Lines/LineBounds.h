#pragma once
// The bounds jobs of line and trail renderers: the box of the points grown
// by half the width multiplier (the width curve is not consulted), stored
// as world and local bounds with the transform data every renderer keeps.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

class BaseRenderer;
class Matrix4x4f;
class Renderer;
class RendererScene;
struct RendererUpdateJobData;
struct Vector3f;

// min / max over the points, extents + widthMultiplier / 2; without points
// a box of that half-size at emptyPosition.
AABB ComputeLinePointBox(const Vector3f* points, size_t count, const Vector3f& emptyPosition, float widthMultiplier);

// pointsInWorld: the box is the world bounds and the local bounds are it
// brought into local space (identity when the matrix is singular); else the
// box is the local bounds and the world bounds its transform. Writes the
// scene's bounds slot, both boxes, the transform type and the current and
// previous world matrices.
void StoreLineRendererBounds(Renderer& renderer, RendererUpdateJobData& data, const AABB& box, bool pointsInWorld, const Matrix4x4f& localToWorld, int32_t transformType);

// The job data of the line types' bounds jobs.
RendererUpdateJobData* CreateLineBoundsJobData(RendererScene& scene, MemoryLabel label);
RendererUpdateJobData* CreateSingleLineBoundsJobData(RendererScene& scene, BaseRenderer& renderer, MemoryLabel label);
void FinishLineBoundsJobData(RendererUpdateJobData* data, MemoryLabel label);
