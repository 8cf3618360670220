#pragma once
// The scripts' particle callbacks after an update, on the main thread with
// immediate destruction disallowed: "OnParticleCollision" for each run of
// collision events against one collider, to the system's game object and
// then to the collider's; "OnParticleTrigger" to the system's game object,
// after which no age is past the end of life and the trigger lists are
// empty. Once per update.
class ParticleSystem;

void SendParticleSystemMessages(ParticleSystem& system);
