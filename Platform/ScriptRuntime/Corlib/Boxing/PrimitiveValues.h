#pragma once
// Equality and hash of the primitive values, as boxed primitives and the
// collections compare them. Floats: two NaNs are equal and +0 equals -0; the
// hash is the value's bit pattern, with -0 hashed as +0 and every NaN as one
// NaN so that equal values always hash alike.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include "Platform/ScriptRuntime/CoreClasses.h"

template<ScriptPrimitive T>
bool PrimitiveEquals(T a, T b)
{
    if constexpr (std::is_floating_point_v<T>)
        return a == b || (std::isnan(a) && std::isnan(b));
    else
        return a == b;
}

template<ScriptPrimitive T>
int32_t PrimitiveHashCode(T value)
{
    if constexpr (std::is_same_v<T, float>)
    {
        const float canonical = std::isnan(value) ? std::numeric_limits<float>::quiet_NaN() : (value == 0 ? 0.0f : value);
        return std::bit_cast<int32_t>(canonical);
    }
    else if constexpr (std::is_same_v<T, double>)
    {
        const double canonical = std::isnan(value) ? std::numeric_limits<double>::quiet_NaN() : (value == 0 ? 0.0 : value);
        const uint64_t bits = std::bit_cast<uint64_t>(canonical);
        return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
    }
    else if constexpr (std::is_same_v<T, bool>)
        return value ? 1 : 0;
    else if constexpr (std::is_same_v<T, char16_t>)
        return static_cast<int32_t>(static_cast<uint32_t>(value) | (static_cast<uint32_t>(value) << 16));
    else if constexpr (std::is_same_v<T, int8_t>)
        return static_cast<int32_t>(value) ^ static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(value)) << 8);
    else if constexpr (std::is_same_v<T, int16_t>)
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(value)) | (static_cast<uint32_t>(static_cast<int32_t>(value)) << 16));
    else if constexpr (sizeof(T) == 8)
        return static_cast<int32_t>(static_cast<uint32_t>(value) ^ static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
    else
        return static_cast<int32_t>(value);
}

// Calls visit(value) with the primitive of klass stored at data; false when
// klass is no primitive.
template<class Visit>
bool VisitPrimitive(const ScriptClass* klass, const void* data, Visit&& visit)
{
    auto as = [&]<class T>(T*) {
        if (klass != GetPrimitiveClass<T>())
            return false;
        T value;
        memcpy(&value, data, sizeof(T));
        visit(value);
        return true;
    };
    return as(static_cast<int32_t*>(nullptr)) || as(static_cast<float*>(nullptr)) || as(static_cast<bool*>(nullptr)) ||
        as(static_cast<double*>(nullptr)) || as(static_cast<int64_t*>(nullptr)) || as(static_cast<char16_t*>(nullptr)) ||
        as(static_cast<uint8_t*>(nullptr)) || as(static_cast<int8_t*>(nullptr)) || as(static_cast<int16_t*>(nullptr)) ||
        as(static_cast<uint16_t*>(nullptr)) || as(static_cast<uint32_t*>(nullptr)) || as(static_cast<uint64_t*>(nullptr));
}
