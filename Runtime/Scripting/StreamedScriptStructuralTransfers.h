#pragma once
// The structural transfer functions of the streamed kinds 1, 2 and 3:
// serialization callbacks, array and list fields, nested objects and nested
// arrays of serializable classes and structs.
#include "Runtime/Scripting/ScriptTransferTypes.h"

// Sets the table's callback, array, nested-object and nested-array functions
// for the kind (kScriptTransferStreamedRead, kScriptTransferSwappedStreamedRead
// or kScriptTransferStreamedWrite); other kinds leave the table as it is.
void SetStreamedScriptStructuralTransfers(ScriptTransferKind kind, ScriptTypeTransferTable& table);

// The serialization-callback and array-field functions that reading kinds
// (OnAfterDeserialize after the fields; the slot stored back when it holds
// an array) and writing kinds (OnBeforeSerialize before the fields; a null
// array written as an empty one and left null) share.
void SetScriptCallbackAndArrayTransfers(bool isWriting, ScriptTypeTransferTable& table);
