#pragma once
// The seam to the particle-system module. Null until the module's initialise
// callback installs it and again after its cleanup callback; callers skip
// the step.
class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
};

IParticleSystem* GetIParticleSystem();
// Installs (or, with null, removes) the module; main thread.
void SetIParticleSystem(IParticleSystem* particleSystem);
