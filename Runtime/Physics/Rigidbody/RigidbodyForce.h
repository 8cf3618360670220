#pragma once
// The script's force modes and how a body hands a force to its actor: the
// zero test that drops it, the library mode and whether the body's mass
// scales it. Header-only so the body's inline AddForce folds the mode when
// the caller knows it.
#include <bit>
#include <cstdint>
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Library/Actors.h"

enum EngineForceMode : int32_t
{
    kEngineForce = 0,
    kEngineImpulse = 1,
    kEngineVelocityChange = 2,
    kEngineAcceleration = 5
};

// The library's mode for an engine force mode (unknown modes act as force).
inline PhysicsLib::ForceMode LibraryForceMode(int32_t mode)
{
    return mode == kEngineImpulse || mode == kEngineVelocityChange ? PhysicsLib::kForceModeImpulse : PhysicsLib::kForceModeForce;
}

// The engine modes that ignore mass pass the force scaled by it.
inline bool ForceModeScalesByMass(int32_t mode)
{
    return mode == kEngineVelocityChange || mode == kEngineAcceleration;
}

// Every component is zero, of either sign. One test of the OR of the bit
// patterns without their sign bits: comparing the floats took a compare and
// two branches a component on each force.
inline bool IsZeroForce(const Vector3f& v)
{
    return ((std::bit_cast<uint32_t>(v.x) | std::bit_cast<uint32_t>(v.y) | std::bit_cast<uint32_t>(v.z)) & 0x7fffffffu) == 0;
}
