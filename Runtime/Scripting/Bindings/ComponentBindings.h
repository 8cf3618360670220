#pragma once
// The native side of the script Component's internal calls.

// Registers them; the start-up registration lists call it.
void RegisterComponentBindings();
