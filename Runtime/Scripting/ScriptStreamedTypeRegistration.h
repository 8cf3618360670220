#pragma once
// The tables of the streamed kinds 1, 2 and 3: each function empties the
// table's entries, appends the built-in field types with the kind's
// transfers, sets the reference entry and the kind's structural functions.
#include "Runtime/Scripting/ScriptTransferTypes.h"

void RegisterStreamedReadTypes(ScriptTypeTransferTable& table);
void RegisterSwappedStreamedReadTypes(ScriptTypeTransferTable& table);
void RegisterStreamedWriteTypes(ScriptTypeTransferTable& table);
