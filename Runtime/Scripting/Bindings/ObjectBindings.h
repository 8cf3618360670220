#pragma once
// The native side of the script Object's internal calls.

// Registers them; the start-up registration lists call it.
void RegisterObjectBindings();
