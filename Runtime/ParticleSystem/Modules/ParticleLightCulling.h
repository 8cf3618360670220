#pragma once
// The particle lights' part in a camera's light culling: one callback in
// the engine's light-culling callbacks lets every stepped particle system
// with an enabled lights module add its visible lights. It is registered the
// first time a system with lights finishes an update and stays until the
// particle module shuts down.
void EnsureParticleLightCullingRegistered();
void UnregisterParticleLightCulling();
