// Kind 9: reading script fields from JSON. The built-in field types'
// transfers are instantiated here only.
#include "Runtime/Scripting/Json/JsonScriptKinds.h"
#include "Runtime/Scripting/ScriptBuiltinKindTemplates.h"
#include "Runtime/Serialization/Json/JsonTreeReader.h"

TARVO_SCRIPT_BUILTIN_KIND(GetJsonReadBuiltinTransfers, JsonTreeReader)
