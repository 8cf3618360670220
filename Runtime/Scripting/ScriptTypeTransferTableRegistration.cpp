#include "Runtime/Scripting/ScriptFieldRenames.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"
#include "Runtime/Scripting/StreamedScriptStructuralTransfers.h"

namespace
{
    // Live until process exit; refilled each time the step runs.
    ScriptTypeTransferTable& StreamedTable(ScriptTransferKind kind)
    {
        static ScriptTypeTransferTable s_Tables[3];
        return s_Tables[kind == kScriptTransferStreamedRead ? 0 : kind == kScriptTransferSwappedStreamedRead ? 1 : 2];
    }

    void RegisterStreamedTable(ScriptTransferKind kind)
    {
        ScriptTypeTransferTable& table = StreamedTable(kind);
        table.entries.clear();
        table.objectReference = ScriptTypeTransferEntry();
        SetStreamedScriptStructuralTransfers(kind, table);
        // The built-in field types of the kind (primitives, strings, engine
        // value types, references) are appended here by the kind's type
        // registration once it exists; until then only serializable classes,
        // structs and their arrays transfer.
        RegisterScriptTypeTransferTable(kind, &table);
    }
}

void RegisterScriptTypeTransferTables()
{
    RegisterStreamedTable(kScriptTransferStreamedRead);
    RegisterStreamedTable(kScriptTransferSwappedStreamedRead);
    RegisterStreamedTable(kScriptTransferStreamedWrite);
    // Kinds 6 (type tree), 7 (reference remapping) and 5 (safe read) are
    // registered here, in that order, with their own structural functions;
    // until then their entry points transfer no script field.
    RegisterScriptFieldRenames();
}
