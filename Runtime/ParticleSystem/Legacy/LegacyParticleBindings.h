#pragma once
// The legacy particle components' internal calls: ParticleEmitter's emit
// and world-space switches, particle count and explicit emission;
// ParticleAnimator's size growth, force, damping, autodestruct switch and
// five colour keys; ParticleRenderer's render mode and maximum particle size.
void RegisterLegacyParticleBindings();
