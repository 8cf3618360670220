/*
 * Fills the tables of the three streamed kinds through one shared path, built-in field entries
 * first and the kind's structural functions second; only native-order reading adds a step of its
 * own.
 */
#include "Runtime/Scripting/ScriptStreamedTypeRegistration.h"

#include "Runtime/Scripting/ScriptBuiltinKinds.h"
#include "Runtime/Scripting/StreamedScriptStructuralTransfers.h"

namespace
{
    void RegisterStreamedTypes(ScriptTransferKind kind, const ScriptBuiltinKindTransfers& transfers, ScriptTypeTransferTable& table)
    {
        SetScriptBuiltinEntries(table, transfers);
        SetStreamedScriptStructuralTransfers(kind, table);
    }
}

void RegisterStreamedReadTypes(ScriptTypeTransferTable& table)
{
    RegisterStreamedTypes(kScriptTransferStreamedRead, GetStreamedReadBuiltinTransfers(), table);
    // Has to follow the call above: it picks the entries to mark by comparing their transfer
    // functions, so they must already be in the table.
    SetStreamedReadPlainRuns(table);
}

void RegisterSwappedStreamedReadTypes(ScriptTypeTransferTable& table)
{
    RegisterStreamedTypes(kScriptTransferSwappedStreamedRead, GetSwappedStreamedReadBuiltinTransfers(), table);
}

void RegisterStreamedWriteTypes(ScriptTypeTransferTable& table)
{
    RegisterStreamedTypes(kScriptTransferStreamedWrite, GetStreamedWriteBuiltinTransfers(), table);
}
