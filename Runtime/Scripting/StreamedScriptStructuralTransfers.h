#pragma once
// The structural transfer functions of the streamed kinds 1, 2 and 3:
// serialization callbacks, array and list fields, nested objects and nested
// arrays of serializable classes and structs.
#include "Runtime/Scripting/ScriptTransferTypes.h"

// Sets the table's callback, array, nested-object and nested-array functions
// for the kind (kScriptTransferStreamedRead, kScriptTransferSwappedStreamedRead
// or kScriptTransferStreamedWrite); other kinds leave the table as it is.
void SetStreamedScriptStructuralTransfers(ScriptTransferKind kind, ScriptTypeTransferTable& table);
