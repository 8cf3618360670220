#pragma once
// The particle system's module: its classes, its player-loop steps and the
// seam the renderer update asks to finish every system's update.
void RegisterParticleSystemClasses();
void RegisterParticleSystemModule();
