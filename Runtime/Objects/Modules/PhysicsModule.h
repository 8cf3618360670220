#pragma once
// The seam to the 3D physics module: the operations the object model asks of
// physics components. Until the physics module installs itself there is no
// physics and callers skip the step.
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

namespace Tarvo { class Component; }

class IPhysics
{
public:
    virtual ~IPhysics() = default;

    // The physics settings' scene gravity.
    virtual Vector3f GetGravity() = 0;
    // CapsuleCollider::SetHeight: stores the height of the capsule collider
    // (a component of class CapsuleCollider) and updates its shape.
    virtual void SetCapsuleHeight(Tarvo::Component& capsuleCollider, float height) = 0;
    // The script collision object of the native contact data a collision
    // message carries.
    virtual ScriptingObjectPtr BuildScriptCollision(void* contact) = 0;
    // Frees a block the module handed out; nothing for null.
    virtual void FreeModuleMemory(void* block) = 0;
};

// Null until the physics module installs itself.
IPhysics* GetIPhysics();
// Installs (or, with null, removes) the physics module; main thread.
void SetIPhysics(IPhysics* physics);
