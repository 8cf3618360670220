#pragma once
// Start-up of the object model, in the engine's order.

// Before the init callbacks run: adds the object model's init callback
// (creates the type registry, registers Object) and its cleanup callback.
void RegisterObjectModelCallbacks();

// After the init callbacks: registers the engine's messages and every class,
// then the caller's own classes (tests; may be null), builds the type table,
// numbers the messages and runs the class initialize hooks.
void InitializeObjectModel(void (*registerExtraClasses)() = nullptr);

// The three parts of InitializeObjectModel, in its order, for a start-up
// that does more work between them: the messages and classes with the type
// table, the message handler, the class initialize hooks.
void RegisterObjectModelClasses(void (*registerExtraClasses)());
void InitializeObjectModelMessageHandler();
void CallObjectModelInitializeHooks();

// At graphics start: runs the class post-initialize hooks, then resolves the
// message handlers; no message may be sent before.
void PostInitializeObjectModel();
