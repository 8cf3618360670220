#pragma once
// The native side of the physics script API's internal calls: the 3D
// physics, rigid-body and collider calls, and the 2D calls the game uses.

// Registers them; the start-up registration lists call both.
void RegisterPhysicsInternalCalls();
void RegisterPhysics2DInternalCalls();
// The Physics and CharacterController parts of RegisterPhysicsInternalCalls.
void RegisterPhysicsQueryInternalCalls();
void RegisterCharacterControllerInternalCalls();
// The 2D query part of RegisterPhysics2DInternalCalls.
void RegisterPhysics2DQueryInternalCalls();
