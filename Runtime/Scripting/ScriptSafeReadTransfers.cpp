// Kind 5: reading guided by a stored type tree. The built-in field types' transfers
// are instantiated here only.
#include "Runtime/Scripting/ScriptBuiltinKindTemplates.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"

TARVO_SCRIPT_BUILTIN_KIND(GetSafeReadBuiltinTransfers, SafeReader)
