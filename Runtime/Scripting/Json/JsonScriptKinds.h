#pragma once
// The script-field transfers of the two JSON kinds: kind 9 reads fields with
// a JsonTreeReader, kind 8 writes them with a JsonTreeWriter, each in the
// JSON shapes of the value types.
#include "Runtime/Scripting/ScriptBuiltinTypes.h"

const ScriptBuiltinKindTransfers& GetJsonReadBuiltinTransfers();
const ScriptBuiltinKindTransfers& GetJsonWriteBuiltinTransfers();

// Each empties the table's entries, adds the built-in field types with the
// kind's transfers and the reference entry, and sets the kind's structural
// functions.
void RegisterJsonReadTypes(ScriptTypeTransferTable& table);
void RegisterJsonWriteTypes(ScriptTypeTransferTable& table);
