#pragma once
// The seam to the 2D physics module. Null until the module's initialise
// callback installs it and again after its cleanup callback; callers skip
// the step.
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // The script collision object of the native contact data a 2D
    // collision message carries.
    virtual ScriptingObjectPtr ConvertContactToScript(void* contact) = 0;
};

IPhysics2D* GetIPhysics2D();
// Installs (or, with null, removes) the module; main thread.
void SetIPhysics2D(IPhysics2D* physics2D);
