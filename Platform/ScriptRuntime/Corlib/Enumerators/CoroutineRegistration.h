#pragma once
class ScriptRegistration;

// The coroutine enumerator class, whose MoveNext, get_Current and Dispose
// implement those of System.Collections.IEnumerator and System.IDisposable
// (found by name). After the collection interfaces.
void RegisterCoroutineScriptClasses(ScriptRegistration& r);
