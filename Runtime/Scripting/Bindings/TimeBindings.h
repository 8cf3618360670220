#pragma once
// The native side of the script API's time internal calls.

// Registers them; the start-up registration lists call it.
void RegisterTimeBindings();
