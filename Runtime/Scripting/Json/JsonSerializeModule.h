#pragma once
// The JSON module: keeps the script-field tables of the JSON kinds (9 read,
// 8 write) registered from every scripting manager after-load on, and adds
// their command lists to every script class's transfer cache.
#include "Runtime/Scripting/ScriptTransferCache.h"

// Once, from the static list of module registrations: initialise and
// clean-up callbacks (and an empty per-module one) in the module registry.
void RegisterJsonSerializeModule();
// Hooks the table registration onto the scripting manager's after-load and
// the command lists onto new transfer caches; cleanup removes both.
void JsonModuleInitialize();
void JsonModuleCleanup();

// New tables of kinds 9 and then 8, registered in place of the previous ones.
void RegisterJsonScriptTransferTables();
// The cache extension: the class's lists of kind 9, then kind 8.
void BuildJsonTransferCommands(const ScriptClass* klass, ScriptTransferCache& cache, bool& reportedFlag);
