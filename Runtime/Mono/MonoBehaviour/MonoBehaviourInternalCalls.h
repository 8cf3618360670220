#pragma once
// The native side of the script MonoBehaviour's internal calls.

// Registers them; the start-up registration lists call it.
void RegisterMonoBehaviourInternalCalls();
