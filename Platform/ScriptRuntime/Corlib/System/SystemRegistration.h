#pragma once
class ScriptRegistration;

// The delegates, Math, Interlocked, Stopwatch, DateTime, GC, AppDomain,
// AttributeUsageAttribute, ObsoleteAttribute and the exceptions
// NotImplementedException and DivideByZeroException, into "mscorlib.dll"
// (after the runtime's own exceptions).
void RegisterSystemScriptClasses(ScriptRegistration& r);
