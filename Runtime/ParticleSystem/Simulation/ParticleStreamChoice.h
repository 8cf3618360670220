#pragma once
// Which optional particle streams a system's modules need, chosen before
// every update and when Emit starts an empty system: streams are added as
// modules ask for them and never shrunk; the 3D size and rotation flags
// fall back off when nothing asks and the run state keeps no 3D values.
class ParticleSystem;

void ChooseParticleStreams(ParticleSystem& system);
