#pragma once
// Registers the script events of "TarvoEngine.Events" into "TarvoEngine.dll":
// the TarvoAction delegates, the listener calls, the serialized listeners and
// the events.
class ScriptRegistration;

void RegisterEventScriptClasses(ScriptRegistration& r);
