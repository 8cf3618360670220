// Kind 3: streamed writing. The built-in field types' transfers
// are instantiated here only.
#include "Runtime/Scripting/ScriptBuiltinKindTemplates.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"

TARVO_SCRIPT_BUILTIN_KIND(GetStreamedWriteBuiltinTransfers, StreamedWriter)
