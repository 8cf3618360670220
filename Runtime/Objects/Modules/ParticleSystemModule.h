#pragma once
// The seam to the particle-system module. Null until the module's initialise
// callback installs it and again after its cleanup callback; callers skip
// the step.
class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
    // Completes every listed system's update job and its post-update step.
    virtual void SyncAllParticleSystems() = 0;
};

IParticleSystem* GetIParticleSystem();
// Installs (or, with null, removes) the module; main thread.
void SetIParticleSystem(IParticleSystem* particleSystem);
