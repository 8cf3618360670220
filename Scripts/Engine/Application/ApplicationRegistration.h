#pragma once
// The application, device, preference and clock classes and the engine's
// field attributes into "TarvoEngine.dll".
class ScriptRegistration;

void RegisterApplicationScriptClasses(ScriptRegistration& r);
