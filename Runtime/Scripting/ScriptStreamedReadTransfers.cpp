// Kind 1: streamed reading in native byte order. The built-in field types' transfers
// are instantiated here only.
#include "Runtime/Scripting/ScriptBuiltinKindTemplates.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"

TARVO_SCRIPT_BUILTIN_KIND(GetStreamedReadBuiltinTransfers, StreamedReader)
