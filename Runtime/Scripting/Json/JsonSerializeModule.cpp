/*
 * Connects JSON to the script transfer system through two hooks: one refills and registers the
 * read and write tables after an assembly load, the other adds a class's two JSON command lists to
 * its transfer cache. Registering the module only stores its callbacks; the hooks go in when the
 * initialise callback runs and come out at cleanup.
 */
#include "Runtime/Scripting/Json/JsonSerializeModule.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Scripting/Json/JsonScriptKinds.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"

namespace
{
    // Live until process exit; refilled each time the scripting manager
    // loads its assemblies.
    ScriptTypeTransferTable& JsonTable(ScriptTransferKind kind)
    {
        static ScriptTypeTransferTable s_Tables[2];
        // Index 0 is for reading and any other kind gets index 1, so pass only the two JSON kinds.
        return s_Tables[kind == kScriptTransferJsonRead ? 0 : 1];
    }

    // The module has no per-module step.
    void NoPerModuleStep() {}
}

void RegisterJsonSerializeModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&JsonModuleInitialize);
    registry.perModule.Register(&NoPerModuleStep);
    registry.cleanup.Register(&JsonModuleCleanup);
}

void JsonModuleInitialize()
{
    GetGlobalCallbacks().didLoadScriptAssemblies.Register(&RegisterJsonScriptTransferTables);
    RegisterScriptTransferCacheExtension(&BuildJsonTransferCommands);
}

void JsonModuleCleanup()
{
    GetGlobalCallbacks().didLoadScriptAssemblies.Unregister(&RegisterJsonScriptTransferTables);
    UnregisterScriptTransferCacheExtension(&BuildJsonTransferCommands);
}

void RegisterJsonScriptTransferTables()
{
    ScriptTypeTransferTable& read = JsonTable(kScriptTransferJsonRead);
    RegisterJsonReadTypes(read);
    // The table is filled first and then passed by address; being static, it outlives this call.
    RegisterScriptTypeTransferTable(kScriptTransferJsonRead, &read);
    ScriptTypeTransferTable& write = JsonTable(kScriptTransferJsonWrite);
    RegisterJsonWriteTypes(write);
    RegisterScriptTypeTransferTable(kScriptTransferJsonWrite, &write);
}

void BuildJsonTransferCommands(const ScriptClass* klass, ScriptTransferCache& cache, bool& reportedFlag)
{
    BuildCachedTransferCommandsForKind(kScriptTransferJsonRead, klass, cache, reportedFlag);
    BuildCachedTransferCommandsForKind(kScriptTransferJsonWrite, klass, cache, reportedFlag);
}
