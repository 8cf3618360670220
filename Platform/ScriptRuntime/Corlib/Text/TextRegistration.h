#pragma once
// Registers the text, formatting and conversion classes into "mscorlib.dll"
// (called from the corlib registration, after the exceptions and System.Type).
class ScriptRegistration;
void RegisterTextScriptClasses(ScriptRegistration& r);
