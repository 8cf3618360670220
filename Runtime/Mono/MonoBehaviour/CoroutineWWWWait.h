#pragma once
// How a coroutine that yields a script WWW waits for its request: the
// web-request module, above the bridge, installs the wait at its start-up.
// Without the module, or without a native request, the coroutine is not
// resumed.
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

struct Coroutine;
class MonoBehaviour;
class Object;

// Takes over the reference the coroutine holds for the wait and returns
// true, or returns false (nothing taken) when the object holds no request.
// The continuation runs for the owner once the request is done; the cleanup
// runs with the coroutine once the wait ends.
typedef bool (*CoroutineWWWWait)(ScriptingObjectPtr request, int (*continuation)(Object*, void*), MonoBehaviour* owner,
    Coroutine* coroutine, void (*cleanup)(void*));

void SetCoroutineWWWWait(CoroutineWWWWait wait);
CoroutineWWWWait GetCoroutineWWWWait();
