#pragma once
class ScriptRegistration;

// The collection interfaces, collections, comparers, their exceptions and
// the coroutine enumerator, into "mscorlib.dll" (after System.Object and the
// runtime's exceptions).
void RegisterCollectionScriptClasses(ScriptRegistration& r);
