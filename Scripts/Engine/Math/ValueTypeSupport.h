#pragma once
// What the math value types share: component access by index, equality and
// hashing for Equals (object) and GetHashCode, and ToString. Each type is
// floats only, one after another, so its components are read by position.
#include <cstdint>
#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Boxing/PrimitiveValues.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Math/ValueTypeConstants.h"

namespace TarvoEngine
{
    struct Vector3;
}

namespace TarvoEngine::ValueTypes
{
    // Vector4's and Quaternion's ToString.
    constexpr const char* kFourComponentFormat = "({0:F3}, {1:F3}, {2:F3}, {3:F3})";

    template<class T>
    constexpr int32_t kComponentCount = static_cast<int32_t>(sizeof(T) / sizeof(float));

    [[noreturn]] void RaiseIndexOutOfRange(const char* message);

    // h(c0) ^ (h(c1) << 2) ^ (h(c2) >> 2) ^ (h(c3) >> 1) over the first count
    // components, h hashing equal floats alike (-0 as +0, every NaN as one).
    int32_t HashComponents(const float* components, int count);

    // Composite formatting of the components, boxed as floats, in order.
    Ref<String> FormatComponents(const char* format, const float* components, int count);

    // Composite formatting of two vectors, boxed (each prints through its
    // own ToString).
    Ref<String> FormatVectors(const char* format, const Vector3& first, const Vector3& second);

    // NaN equals NaN and +0 equals -0, as boxed floats compare.
    inline bool ComponentEquals(float a, float b) { return PrimitiveEquals(a, b); }

    template<class T>
    void CopyComponents(const T& value, float (&components)[kComponentCount<T>])
    {
        std::memcpy(components, &value, sizeof(T));
    }

    template<class T>
    float GetComponent(const T& value, int32_t index, const char* message)
    {
        if (index < 0 || index >= kComponentCount<T>)
            RaiseIndexOutOfRange(message);
        float component;
        std::memcpy(&component, reinterpret_cast<const char*>(&value) + index * sizeof(float), sizeof(float));
        return component;
    }

    // A failed set leaves the value as it was.
    template<class T>
    void SetComponent(T& value, int32_t index, float component, const char* message)
    {
        if (index < 0 || index >= kComponentCount<T>)
            RaiseIndexOutOfRange(message);
        std::memcpy(reinterpret_cast<char*>(&value) + index * sizeof(float), &component, sizeof(float));
    }

    // Equals (object): a boxed T whose components all equal value's.
    template<class T>
    bool EqualsBoxed(const T& value, const Ref<ScriptObject>& other)
    {
        if (!Is<T>(other))
            return false;
        float a[kComponentCount<T>], b[kComponentCount<T>];
        CopyComponents(value, a);
        CopyComponents(Unbox<T>(other), b);
        for (int32_t i = 0; i < kComponentCount<T>; ++i)
            if (!ComponentEquals(a[i], b[i]))
                return false;
        return true;
    }

    template<class T>
    int32_t HashOf(const T& value)
    {
        float components[kComponentCount<T>];
        CopyComponents(value, components);
        return HashComponents(components, kComponentCount<T>);
    }

    template<class T>
    Ref<String> Format(const T& value, const char* format)
    {
        float components[kComponentCount<T>];
        CopyComponents(value, components);
        return FormatComponents(format, components, kComponentCount<T>);
    }
}
