#pragma once
// The 2D physics module's registrations, for the program's registration
// lists.

// The module's initialise callback creates the manager and installs it as
// the 2D physics module interface; its cleanup callback withdraws and
// deletes it.
void RegisterPhysics2DModule();
void Physics2DModuleInitialize();
void Physics2DModuleCleanup();
// PhysicsMaterial2D, Physics2DSettings and Rigidbody2D.
void RegisterPhysics2DClasses();
