#pragma once
// Start-up of the object model, in the engine's order.

// Before the init callbacks run: adds the object model's init callback
// (creates the type registry, registers Object) and its cleanup callback.
void RegisterObjectModelCallbacks();

// The program's registration unit: the class registrations of the libraries
// above the object model, which link it and so cannot be called from it. Set
// before InitializeObjectModel, which runs it before the engine's classes are
// registered; unset, nothing is registered.
void SetModuleClassRegistration(void (*registerModuleClasses)());

// After the init callbacks: registers the engine's messages and every class,
// then the caller's own classes (tests; may be null), builds the type table,
// numbers the messages and runs the class initialize hooks.
void InitializeObjectModel(void (*registerExtraClasses)() = nullptr);

// At graphics start: runs the class post-initialize hooks, then resolves the
// message handlers; no message may be sent before.
void PostInitializeObjectModel();
