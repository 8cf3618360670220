#pragma once
// Compiles a script class into a flat list of transfer commands for one
// serialization key: a nested object or array is a header followed by its
// sub-commands.
#include <cstdint>
#include "Runtime/Scripting/ScriptFieldQualification.h"

struct ScriptCommandBuildContext
{
    const ScriptClass* klass = nullptr;
    const EngineScriptClasses* registry = nullptr;
    // 0 for the fields of the object being transferred, +1 per nesting.
    int32_t depth = 0;
    ScriptTransferKey key = 0;
    const ScriptTypeTransferTable* table = nullptr;
};

// Serializable, not abstract, not an interface, and from one of the script
// images the scripting manager loaded (never the base library).
bool IsSerializableScriptClass(const ScriptClass* klass);

// The table's entry for a field of that class: an enum by its underlying
// type (64-bit enums log an error and get none), then the entries by
// class, then the object-reference entry for engine objects; null otherwise.
const ScriptTypeTransferEntry* FindScriptTypeTransferEntry(const ScriptTypeTransferTable& table, const ScriptClass* klass,
    const ScriptFieldWalkInfo& field, const EngineScriptClasses& registry);

// Appends the commands of the context's class (bases first) to the list.
void BuildScriptTransferCommands(const ScriptCommandBuildContext& context, ScriptTransferCommandList& list,
    const ScriptFieldWalkInfo* parentField, bool isBasePass);
