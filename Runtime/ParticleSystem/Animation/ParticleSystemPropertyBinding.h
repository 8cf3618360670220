#pragma once
// Animation of particle system values by path ("looping", "startDelay",
// "EmissionModule.rateOverTime.scalar", ...): one binding object for the
// ParticleSystem class, registered with the animation module under its own
// binding number. It holds each bindable module's bindings and one table of
// their paths sorted by hash; a bound curve keeps the path's hash, and each
// get or set finds its row again by halving. Paths with equal hashes are
// not told apart. The sub-emitter module has no bindable values.
#include <cstdint>

enum { kBindParticleSystem = 27 };

// Class initialisation: makes and registers the binding, unless the
// animation module is absent or the binding exists.
void RegisterParticleSystemPropertyBinding();
// Class cleanup: frees the binding and its table.
void CleanupParticleSystemPropertyBinding();
