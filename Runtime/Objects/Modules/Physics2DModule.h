#pragma once
// The seam to the 2D physics module. Null until the module's initialise
// callback installs it and again after its cleanup callback; callers skip
// the step.
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class Rigidbody2D;
namespace Tarvo { class Component; }

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // The fixed step: simulate, then write moved bodies to their Transforms.
    virtual void FixedUpdate() = 0;
    // After the fixed steps: interpolate or extrapolate the Transforms of
    // the interpolated bodies.
    virtual void Update() = 0;
    // The script "Collision2D" of the report a 2D collision message
    // carries, oriented for the report's receiving collider.
    virtual ScriptingObjectPtr ConvertCollisionToScript(void* report) = 0;
    // For each ID naming a live component (looked up, never loaded), the
    // first 2D collider on its game object; IDs without one are skipped.
    // The output has room for count entries; answers the number written.
    virtual int32_t GetCollidersFromComponents(const int32_t* instanceIDs, int32_t count, Tarvo::Component** colliders) const = 0;
    // (0, 0) without a body and for a static one.
    virtual Vector2f GetRigidbodyVelocity(const Rigidbody2D& body) const = 0;
    virtual bool IsRigidbodyKinematic(const Rigidbody2D& body) const = 0;
};

IPhysics2D* GetIPhysics2D();
// Installs (or, with null, removes) the module; main thread.
void SetIPhysics2D(IPhysics2D* physics2D);
