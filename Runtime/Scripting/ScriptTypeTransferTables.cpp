/*
 * Keeps table pointers in a growable array indexed by kind id; it does not own the tables.
 */
#include "Runtime/Scripting/ScriptTypeTransferTables.h"

namespace
{
    dynamic_array<ScriptTypeTransferTable*>& Registry()
    {
        static dynamic_array<ScriptTypeTransferTable*> s_Tables(kMemSerialization);
        return s_Tables;
    }
}

void RegisterScriptTypeTransferTable(ScriptTransferKind kind, ScriptTypeTransferTable* table)
{
    dynamic_array<ScriptTypeTransferTable*>& tables = Registry();
    // From an empty registry, kind 3 adds slots 0 to 3.
    while (tables.size() <= kind)
        tables.push_back(nullptr);
    tables[kind] = table;
}

ScriptTypeTransferTable* GetScriptTypeTransferTable(ScriptTransferKey key)
{
    const dynamic_array<ScriptTypeTransferTable*>& tables = Registry();
    // The flag byte is dropped, so keys 0x107 and 7 find the same table.
    const size_t kind = GetScriptTransferKind(key);
    return kind < tables.size() ? tables[kind] : nullptr;
}
