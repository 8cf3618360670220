#pragma once
// The particle system's internal calls: start delay, looping, play, stop,
// clear, the alive test, emission and the emission module's switch. Each
// turns its wrapper into the system (a null or dead one raises
// NullReferenceException) and waits for the system's update job before it
// reads or changes anything.
void RegisterParticleBindings();
