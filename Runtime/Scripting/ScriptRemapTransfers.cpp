// Kind 7: reference remapping. The built-in field types' transfers
// are instantiated here only.
#include "Runtime/Scripting/ScriptBuiltinKindTemplates.h"
#include "Runtime/Serialization/Remapping/PPtrRemapper.h"

TARVO_SCRIPT_BUILTIN_KIND(GetRemapPPtrsBuiltinTransfers, PPtrRemapper)
