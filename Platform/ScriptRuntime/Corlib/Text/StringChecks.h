#pragma once
// Argument checks the string functions share.
#include <cstdint>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"

// Raises ArgumentOutOfRangeException naming the parameter unless 0 <= value < limit.
void CheckIndex(int64_t value, int64_t limit, const char* paramName);

template<class T>
void CheckNotNull(const Ref<T>& value, const char* paramName)
{
    if (value.IsNull())
        RaiseArgumentNullException(paramName);
}
