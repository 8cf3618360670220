#pragma once
class ScriptRegistration;

// Delegate, MulticastDelegate, Action and the generic definitions of the
// delegate classes, into "mscorlib.dll"; generic instances register
// themselves on first use.
void RegisterDelegateScriptClasses(ScriptRegistration& r);
