#pragma once
// The native side of the script GameObject's internal calls.

// Registers them; the start-up registration lists call it.
void RegisterGameObjectBindings();
