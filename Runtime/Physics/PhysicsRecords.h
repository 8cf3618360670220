#pragma once
// The records that rigid bodies and colliders link into the physics
// manager. The world reads a body only through its record, which the body
// owns and keeps up to date.
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Strings/CoreString.h"

class Object;
namespace Tarvo { class Component; }
namespace PhysicsLib { class RigidDynamic; }
struct RigidbodyInterpolationInfo;

enum RigidbodyInterpolation : int32_t
{
    kRigidbodyInterpolateNone = 0,
    kRigidbodyInterpolate = 1,
    kRigidbodyExtrapolate = 2
};

// Bits of m_Constraints.
enum RigidbodyConstraints : uint32_t
{
    kFreezePositionX = 0x02,
    kFreezePositionY = 0x04,
    kFreezePositionZ = 0x08,
    kFreezeRotationX = 0x10,
    kFreezeRotationY = 0x20,
    kFreezeRotationZ = 0x40
};

// Bits of a body's state word.
enum RigidbodyStateBits : uint32_t
{
    // The transform already holds the pose the body was given for the next
    // step (a kinematic body moved through its transform).
    kRigidbodyTransformHoldsPose = 0x1
};

// A rigid body's ordering record: it sits in the manager's depth list of
// its transform's hierarchy depth, so poses are written parents first.
struct RigidbodyRecord : IntrusiveListNode
{
    // The body component; its GameObject's Transform takes the pose.
    Tarvo::Component* owner = nullptr;
    PhysicsLib::RigidDynamic* actor = nullptr;
    int32_t m_Interpolate = kRigidbodyInterpolateNone;
    bool m_IsKinematic = false;
    // Whether the actor is in the scene. Kept by the body, in the padding
    // after the kinematic flag: with the actor pointer, the three fields a
    // force tests lie within 14 bytes, usually in one cache line of the body.
    bool inScene = false;
    uint32_t m_Constraints = 0;
    uint32_t stateBits = 0;
    // The body's interpolation record; linked into the manager's list while
    // the body interpolates or extrapolates.
    RigidbodyInterpolationInfo* interpolation = nullptr;
};

struct RigidbodyInterpolationInfo : IntrusiveListNode
{
    // The actor's pose at the start of the last fixed step.
    Vector3f position;
    Quaternionf rotation;
    RigidbodyRecord* body = nullptr;
    // Non-zero when the body's pose was set directly since the last fixed
    // step: it is not interpolated until the next one.
    int32_t movedThisFrame = 0;
};

// A message about an object (a collider), logged once by the next step.
struct DeferredPhysicsWarning : IntrusiveListNode
{
    core::string message;
    Object* context = nullptr;
    // Warning when set, error otherwise.
    bool isWarning = true;
};
