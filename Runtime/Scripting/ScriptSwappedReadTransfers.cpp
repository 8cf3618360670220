// Kind 2: streamed reading of data in the other byte order. The built-in field types' transfers
// are instantiated here only.
#include "Runtime/Scripting/ScriptBuiltinKindTemplates.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedReader.h"

TARVO_SCRIPT_BUILTIN_KIND(GetSwappedStreamedReadBuiltinTransfers, SwappedStreamedReader)
