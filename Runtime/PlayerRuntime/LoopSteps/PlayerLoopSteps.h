#pragma once
// The player's own frame steps: each forwards to a manager or renders and
// presents, behind its gate (playing, rendering, batch, not batch, device).

// Stores every player step into its slot of PlayerLoopCallbacks,
// overwriting what was there; no other slot is touched. Once at engine
// start, main thread.
void RegisterPlayerLoopCallbacks();
