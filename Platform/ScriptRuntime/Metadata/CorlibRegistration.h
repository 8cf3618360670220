#pragma once
// Registers the runtime's own classes into "mscorlib.dll"; the first request
// for any image runs it.
void RegisterCorlibScriptClasses();
