#pragma once
// The seam to the lights: what the graphics settings ask of every loaded
// light when the intensity interpretation changes. Until the lighting module
// installs itself callers skip the step (no light can be loaded then).
class ILightModule
{
public:
    virtual ~ILightModule() = default;

    // Every loaded light recomputes its derived colour, cookie, shadow, halo
    // and flare data.
    virtual void RefreshAllLights() = 0;
};

// Null until the lighting module installs itself.
ILightModule* GetLightModule();
// Installs (or, with null, removes) the module; main thread.
void SetLightModule(ILightModule* module);
