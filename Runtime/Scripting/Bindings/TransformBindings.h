#pragma once
// The native side of the script Transform's internal calls: placement,
// parenting, children, change tracking and the space conversions, over the
// engine's Transform. Values cross as pointers to their native twins; a
// null or destroyed receiver raises NullReferenceException.
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

class Transform;

// Turns the transform to face the world position with the world up: the
// look rotation when one exists, else (the direction along up) the shortest
// arc from forward; nothing when the position is the transform's own.
void LookAtWorldPosition(Transform& transform, const Vector3f& position, const Vector3f& up);

// Registers them; the start-up registration lists call it.
void RegisterTransformBindings();
