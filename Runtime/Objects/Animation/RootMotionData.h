#pragma once
// The root-motion record the animator sends with "OnAnimatorMoveBuiltin" to
// its game object: a receiver that moves the object itself sets the handled
// flag, and the animator then leaves the Transform alone.
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

struct RootMotionData
{
    Vector3f deltaPosition;
    // Normalised; the identity without root motion.
    Quaternionf targetRotation;
    float gravityWeight = 0.0f;
    // False when sent.
    bool didApply = false;
};
