#pragma once
// Registers the logging and stack-trace classes into "TarvoEngine.dll".
class ScriptRegistration;

void RegisterLoggingScriptClasses(ScriptRegistration& r);
