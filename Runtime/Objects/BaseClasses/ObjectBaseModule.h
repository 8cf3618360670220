#pragma once
// The object base's share of the object model's start-up and shut-down.

// Attaches the factories of Object's own classes to their registrations;
// runs before RegisterAllClasses.
void RegisterObjectBaseClasses();

// Start-up, after the type registry exists and before Object registers:
// creates the instance-ID map and the event-callback pool.
void CreateObjectBaseGlobals();
// Shut-down: frees both.
void DestroyObjectBaseGlobals();
