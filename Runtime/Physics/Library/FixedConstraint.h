#pragma once
// A fixed joint between two actors that breaks when the force it needs
// passes the break force; a broken constraint is reported at the next fetch.
#include "Runtime/Physics/Library/PhysicsLibraryTypes.h"

namespace PhysicsLib
{

class RigidActor;

class FixedConstraint
{
public:
    void setBreakForce(float force, float torque);
    void getBreakForce(float& force, float& torque) const;
    bool isBroken() const;
    // The force the joint applied in the last step.
    Vector3f getLinearForce() const;
    void setExternalReference(void* reference);
    void* getExternalReference() const;
    RigidActor* getActor(int index) const;
    void release();

protected:
    FixedConstraint() = default;
    ~FixedConstraint() = default;
};

}
