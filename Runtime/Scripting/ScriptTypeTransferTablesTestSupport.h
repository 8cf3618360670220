#pragma once
// Tests: the table registry as it stood when this was made comes back when
// it is destroyed, so a test that registers or clears tables leaves the next
// test the registry it found.
#include "Runtime/Scripting/ScriptTypeTransferTables.h"

class SavedScriptTypeTransferTables
{
public:
    SavedScriptTypeTransferTables()
    {
        for (int kind = 0; kind < kKindCount; ++kind)
            m_Tables[kind] = GetScriptTypeTransferTable(ScriptTransferKey(kind));
    }
    ~SavedScriptTypeTransferTables()
    {
        // Only changed slots are written back: restoring must not grow the registry.
        for (int kind = 0; kind < kKindCount; ++kind)
            if (GetScriptTypeTransferTable(ScriptTransferKey(kind)) != m_Tables[kind])
                RegisterScriptTypeTransferTable(ScriptTransferKind(kind), m_Tables[kind]);
    }
    SavedScriptTypeTransferTables(const SavedScriptTypeTransferTables&) = delete;
    SavedScriptTypeTransferTables& operator=(const SavedScriptTypeTransferTables&) = delete;

private:
    static constexpr int kKindCount = kScriptTransferJsonRead + 1;
    ScriptTypeTransferTable* m_Tables[kKindCount];
};
