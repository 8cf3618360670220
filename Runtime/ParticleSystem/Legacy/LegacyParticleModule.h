#pragma once
// The legacy particle module: the frame step over the emitter list, run in
// its player-loop slot and once whenever a scene load completes, and the
// classes' registrations, for the program's registration lists.

// Every listed emitter emits, animates and informs its renderer; nothing
// when the frame's delta time is below 1e-4 or the game world is stopped.
void PlayerLoopLegacyParticlesUpdate();

// The module's initialise callback installs the step and the scene-load
// hook; its cleanup callback withdraws both.
void RegisterLegacyParticleModule();
void LegacyParticleModuleInitialize();
void LegacyParticleModuleCleanup();
// ParticleEmitter, EllipsoidParticleEmitter, ParticleAnimator and ParticleRenderer.
void RegisterLegacyParticleClasses();
