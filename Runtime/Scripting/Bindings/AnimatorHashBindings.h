#pragma once
// The native side of the animator's parameter-name hash. It needs no
// animator, so it is bound with the engine's own calls.

// Registers it; the start-up registration lists call it.
void RegisterAnimatorHashBindings();
