/*
 * Fills one table for each row of a fixed list through that row's function, registers its address
 * under the row's kind, and enters the field renames last. A row's position also picks its table,
 * so the list and the table array always have the same length.
 */
#include "Runtime/Scripting/ScriptFieldRenames.h"
#include "Runtime/Scripting/ScriptStreamedTypeRegistration.h"
#include "Runtime/Scripting/ScriptTreeAndRemapTypeRegistration.h"
#include "Runtime/Scripting/ScriptTypeTransferTables.h"

namespace
{
    typedef void (*RegisterTypesFunction)(ScriptTypeTransferTable& table);

    // In registration order.
    struct KindTable
    {
        ScriptTransferKind kind;
        RegisterTypesFunction registerTypes;
    };
    const KindTable kKindTables[] = {
        { kScriptTransferStreamedRead, &RegisterStreamedReadTypes },
        { kScriptTransferSwappedStreamedRead, &RegisterSwappedStreamedReadTypes },
        { kScriptTransferStreamedWrite, &RegisterStreamedWriteTypes },
        { kScriptTransferTypeTree, &RegisterTypeTreeTypes },
    };
    constexpr size_t kKindTableCount = sizeof(kKindTables) / sizeof(kKindTables[0]);

    // Live until process exit; refilled each time the step runs.
    ScriptTypeTransferTable& Table(size_t index)
    {
        // The registry keeps raw pointers into this array, so the elements must not move;
        // refilling them in place keeps those pointers valid.
        static ScriptTypeTransferTable s_Tables[kKindTableCount];
        return s_Tables[index];
    }
}

void RegisterScriptTypeTransferTables()
{
    for (size_t i = 0; i < kKindTableCount; ++i)
    {
        ScriptTypeTransferTable& table = Table(i);
        kKindTables[i].registerTypes(table);
        RegisterScriptTypeTransferTable(kKindTables[i].kind, &table);
    }
    RegisterScriptFieldRenames();
}
