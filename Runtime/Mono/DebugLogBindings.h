#pragma once
// The native side of the script API's logging internal calls, the report of
// an unhandled script exception among them, and of the debug line drawing,
// which does nothing in the player.

// Registers them; the start-up registration lists call it.
void RegisterDebugLogBindings();
