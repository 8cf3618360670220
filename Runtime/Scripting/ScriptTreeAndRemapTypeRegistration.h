#pragma once
// The tables of the kinds that reach script fields through a type tree or
// their references: type-tree generation (6), safe reading (5) and
// reference remapping (7). Each function empties the table's entries,
// appends the built-in field types with the kind's transfers, sets the
// reference entry and the kind's structural functions.
#include "Runtime/Scripting/ScriptTransferTypes.h"

void RegisterTypeTreeTypes(ScriptTypeTransferTable& table);
void RegisterSafeReadTypes(ScriptTypeTransferTable& table);
void RegisterRemapPPtrsTypes(ScriptTypeTransferTable& table);
