#pragma once
// What the math value types share: component equality and hashing for
// Equals (object) and GetHashCode, the index error and ToString.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Boxing/PrimitiveValues.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Math/ValueTypeConstants.h"

namespace TarvoEngine::ValueTypes
{
    // NaN equals NaN and +0 equals -0, as boxed floats compare.
    inline bool ComponentEquals(float a, float b) { return PrimitiveEquals(a, b); }

    // Equals (object): a boxed T whose components all equal value's.
    template<class T>
    bool EqualsBoxed(const T& value, const Ref<ScriptObject>& other)
    {
        if (!Is<T>(other))
            return false;
        const T& boxed = Unbox<T>(other);
        const float* a = reinterpret_cast<const float*>(&value);
        const float* b = reinterpret_cast<const float*>(&boxed);
        for (size_t i = 0; i < sizeof(T) / sizeof(float); ++i)
            if (!ComponentEquals(a[i], b[i]))
                return false;
        return true;
    }

    // h(c0) ^ (h(c1) << 2) ^ (h(c2) >> 2) ^ (h(c3) >> 1) over the first count
    // components, h hashing equal floats alike (-0 as +0, every NaN as one).
    int32_t HashComponents(const float* components, int count);

    [[noreturn]] void RaiseIndexOutOfRange(const char* message);

    // Composite formatting of the components, boxed as floats, in order.
    Ref<String> FormatComponents(const char* format, const float* components, int count);
}
