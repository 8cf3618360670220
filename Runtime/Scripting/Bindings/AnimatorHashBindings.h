#pragma once
// The native side of the animator's parameter-name hash. It needs no
// animator, so it is bound with the engine's own calls.

#include <cstdint>

class ScriptObject;

// The CRC-32 of the name's UTF-8 bytes up to the first NUL; 0 for null.
int32_t AnimatorStringToHash(ScriptObject* name);
// Registers it; the start-up registration lists call it.
void RegisterAnimatorHashBindings();
