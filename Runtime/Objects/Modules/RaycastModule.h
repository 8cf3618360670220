#pragma once
// The seam to the 3D physics module's scene queries. Null until the physics
// module's initialise callback installs it and again after its cleanup
// callback; callers skip the step.
class IRaycast
{
public:
    virtual ~IRaycast() = default;
};

IRaycast* GetIRaycast();
// Installs (or, with null, removes) the interface; main thread.
void SetIRaycast(IRaycast* raycast);
