/*
 * Converts between UTF-8 text and script strings by forwarding to the runtime's string class.
 */
#include "Runtime/Mono/ScriptingStrings.h"

#include "Platform/ScriptRuntime/ScriptString.h"

namespace Scripting
{
    ScriptingObjectPtr NewString(const char* utf8)
    {
        return ToScriptingObject(String::NewFromUTF8(utf8).GetObject());
    }

    ScriptingObjectPtr NewStringWithLength(const char* utf8, size_t byteCount)
    {
        return ToScriptingObject(String::NewFromUTF8(utf8, byteCount).GetObject());
    }

    // The pointer must be null or a script string, since it is treated as one.
    core::string StringToUTF8(ScriptingObjectPtr string)
    {
        return ScriptStringToUTF8(Ref<String>::FromObject(ToScriptObject(string)));
    }
}
