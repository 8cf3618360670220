#pragma once
// The per-kind entry lists of the built-in field types: every value's
// single-field and array transfer functions, and the reference entry's, for
// one serializer. Each kind's unit instantiates MakeScriptBuiltinTransfers
// for its own serializer.
#include "Runtime/Scripting/ScriptBuiltinTypes.h"

const ScriptBuiltinKindTransfers& GetStreamedReadBuiltinTransfers();
const ScriptBuiltinKindTransfers& GetSwappedStreamedReadBuiltinTransfers();
const ScriptBuiltinKindTransfers& GetStreamedWriteBuiltinTransfers();
const ScriptBuiltinKindTransfers& GetSafeReadBuiltinTransfers();
const ScriptBuiltinKindTransfers& GetTypeTreeBuiltinTransfers();
const ScriptBuiltinKindTransfers& GetRemapPPtrsBuiltinTransfers();

// Marks the streamed-read table's entries whose read is the field's bytes
// as stored and sets the table's plain run transfer.
void SetStreamedReadPlainRuns(ScriptTypeTransferTable& table);
