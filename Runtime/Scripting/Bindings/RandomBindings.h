#pragma once
// The native side of the script Random class: every value comes from the
// process-wide generator, each call taking its draws in a fixed order.

// Registers them; the start-up registration lists call it.
void RegisterRandomBindings();
