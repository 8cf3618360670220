#pragma once
// The native side of the script Behaviour's and ScriptableObject's internal
// calls, one registration per class.

// Register them; the start-up registration lists call them.
void RegisterBehaviourBindings();
void RegisterScriptableObjectBindings();
