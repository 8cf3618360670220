#pragma once
// The legacy particle components' internal calls that the game's spawn
// pools call: ParticleEmitter's emit switch and particle count, and
// ParticleAnimator's autodestruct switch.
void RegisterLegacyParticleBindings();
