/*
 * Passes script formatting calls straight on to the base library's formatter.
 */
#include "Scripts/Engine/TarvoString.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"

namespace TarvoEngine
{
    Ref<String> TarvoString::Format(const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args) { return Strings::Format(format, args); }
}
