#pragma once
// The seam to the LOD group manager: what the quality settings push to it
// when a level is applied. Null while no LOD group manager exists, and
// callers skip the step.
#include <cstdint>

class ILODGroupManager
{
public:
    virtual ~ILODGroupManager() = default;

    virtual void SetLODBias(float bias) = 0;
    virtual void SetMaximumLODLevel(int32_t level) = 0;
};

// Null while no LOD group manager exists.
ILODGroupManager* GetLODGroupManager();
// Installs (or, with null, removes) the manager; main thread.
void SetLODGroupManager(ILODGroupManager* manager);
