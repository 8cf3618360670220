#pragma once
// The shape of every getter: null out-parameter → ERR_INVALID_PARAM, else
// the value written and OK.
#include "Platform/AudioKit/AudioKitResult.h"

namespace AudioKit
{
    template<class T, class V>
    Result ReportValue(T* out, const V& value)
    {
        if (out == nullptr)
            return ERR_INVALID_PARAM;
        *out = value;
        return OK;
    }
}
