// Kind 8: writing script fields as JSON. The built-in field types'
// transfers are instantiated here only.
#include "Runtime/Scripting/Json/JsonScriptKinds.h"
#include "Runtime/Scripting/ScriptBuiltinKindTemplates.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"

TARVO_SCRIPT_BUILTIN_KIND(GetJsonWriteBuiltinTransfers, JsonTreeWriter)
