// Kind 6: type-tree generation. The built-in field types' transfers
// are instantiated here only.
#include "Runtime/Scripting/ScriptBuiltinKindTemplates.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

TARVO_SCRIPT_BUILTIN_KIND(GetTypeTreeBuiltinTransfers, TypeTreeGenerator)
