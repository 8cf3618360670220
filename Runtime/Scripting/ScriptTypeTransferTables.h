#pragma once
// The table registry: one table per serialization kind, indexed by kind id.
// Written only while the script layer starts, read without locks after.
#include "Runtime/Scripting/ScriptTransferTypes.h"

// Grows the registry with empty slots up to the kind and stores the table
// (null clears the slot).
void RegisterScriptTypeTransferTable(ScriptTransferKind kind, ScriptTypeTransferTable* table);
// The table of the key's kind; null when that kind has none.
ScriptTypeTransferTable* GetScriptTypeTransferTable(ScriptTransferKey key);

// The scripting manager's start-up step: (re)creates the table of every
// script transfer kind with its structural functions and registers it, then
// enters the script fields' former names into the field rename table. Main
// thread, before any load.
void RegisterScriptTypeTransferTables();
