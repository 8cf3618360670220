#include "Platform/ScriptRuntime/Corlib/Text/Environment.h"

Ref<String> Environment::get_NewLine()
{
    return String::NewFromUTF8("\n");
}
