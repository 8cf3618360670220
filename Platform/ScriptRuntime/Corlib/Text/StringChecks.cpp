/*
 * Turns a failed range test into one shared message that also carries the parameter's name.
 */
#include "Platform/ScriptRuntime/Corlib/Text/StringChecks.h"

void CheckIndex(int64_t value, int64_t limit, const char* paramName)
{
    if (value < 0 || value >= limit)
        Raise(New<ArgumentOutOfRangeException>(String::NewFromUTF8("Index and length must refer to a location within the string."), String::NewFromUTF8(paramName)));
}
