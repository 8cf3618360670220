#pragma once
// The script bridge the object model reaches through its ScriptingBridge
// seam: handles, the wrapper link, strings and type objects.

// Installs the bridge (main thread, before any script object exists).
void InstallScriptingBridge();
