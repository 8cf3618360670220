#pragma once
// The equality, hash and order a collection uses for its element type when
// it is given no comparer: what EqualityComparer<T>.Default and Sort() use.
// Numbers compare by value (floats: NaN equals NaN and +0 equals -0, and
// equal values hash alike), strings ordinally by content, other references
// by Object's rules (ObjectMembers.h).
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace DefaultEquality
{
    // FNV-1a over the units, each mapped first (case folding).
    template<class Map>
    int32_t HashUnits(const uint16_t* units, int32_t count, Map map)
    {
        uint32_t hash = 2166136261u;
        for (int32_t i = 0; i < count; ++i)
            hash = (hash ^ map(units[i])) * 16777619u;
        return static_cast<int32_t>(hash);
    }
    inline int32_t HashUnits(const uint16_t* units, int32_t count)
    {
        return HashUnits(units, count, [](uint16_t unit) { return unit; });
    }
    // Ordinal: by UTF-16 units, then by length; null sorts first.
    int32_t CompareStrings(const Ref<String>& a, const Ref<String>& b);

    template<class F>
    int32_t HashFloat(F value)
    {
        // +0 and -0 are equal, and so are all NaNs: they hash alike.
        if (value == 0 || std::isnan(value))
            value = std::isnan(value) ? std::numeric_limits<F>::quiet_NaN() : 0;
        if constexpr (sizeof(F) == 4)
        {
            int32_t bits;
            memcpy(&bits, &value, 4);
            return bits;
        }
        else
        {
            int64_t bits;
            memcpy(&bits, &value, 8);
            return static_cast<int32_t>(bits) ^ static_cast<int32_t>(bits >> 32);
        }
    }

    template<class T>
    concept ValueWithEquality = requires(const T& a, const T& b) {
        { a.Equals(b) } -> std::convertible_to<bool>;
        { a.GetHashCode() } -> std::convertible_to<int32_t>;
    };
}

// Value types: their C++ Equals(const T&) and GetHashCode() when they have
// them, else Object's rules for the value (registered members, else fields).
template<class T>
struct ScriptEquality
{
    static bool Equals(const T& a, const T& b)
    {
        if constexpr (DefaultEquality::ValueWithEquality<T>)
            return a.Equals(b);
        else
            return ValueEquals(T::StaticClass(), &a, &b);
    }
    static int32_t Hash(const T& value)
    {
        if constexpr (DefaultEquality::ValueWithEquality<T>)
            return value.GetHashCode();
        else
            return ValueHashCode(T::StaticClass(), &value);
    }
};

template<class T>
    requires(std::is_arithmetic_v<T> || std::is_same_v<T, char16_t> || std::is_enum_v<T>)
struct ScriptEquality<T>
{
    static bool Equals(T a, T b)
    {
        if constexpr (std::is_floating_point_v<T>)
            return a == b || (std::isnan(a) && std::isnan(b));
        else
            return a == b;
    }
    static int32_t Hash(T value)
    {
        if constexpr (std::is_floating_point_v<T>)
            return DefaultEquality::HashFloat(value);
        else if constexpr (sizeof(T) == 8)
            return static_cast<int32_t>(static_cast<uint64_t>(value)) ^ static_cast<int32_t>(static_cast<uint64_t>(value) >> 32);
        else
            return static_cast<int32_t>(value);
    }
};

// Object.Equals and GetHashCode: strings by content, boxed values by value,
// classes that register "Equals"/"GetHashCode" through them, others by
// identity.
template<class X>
struct ScriptEquality<Ref<X>>
{
    static bool Equals(const Ref<X>& a, const Ref<X>& b) { return ObjectEquals(a, b); }
    static int32_t Hash(const Ref<X>& value) { return value.IsNull() ? 0 : ObjectGetHashCode(value); }
};

// Strings as Object's rules treat them (ordinal content, its hash), without
// looking for overrides: the class is sealed and registers none.
template<>
struct ScriptEquality<Ref<String>>
{
    static bool Equals(const Ref<String>& a, const Ref<String>& b)
    {
        if (a.GetObject() == b.GetObject())
            return true;
        if (a.IsNull() || b.IsNull())
            return false;
        return static_cast<const String*>(a.GetObject())->ContentEquals(*static_cast<const String*>(b.GetObject()));
    }
    static int32_t Hash(const Ref<String>& value)
    {
        if (value.IsNull())
            return 0;
        const String* s = static_cast<const String*>(value.GetObject());
        return DefaultEquality::HashUnits(s->GetChars(), s->GetLength());
    }
};

namespace DefaultEquality
{
    // Types with a default order: numbers, enums and strings.
    template<class T>
    concept Orderable = std::is_arithmetic_v<T> || std::is_same_v<T, char16_t> || std::is_enum_v<T> || std::is_same_v<T, Ref<String>>;
}

// The order Sort() uses without a comparer: numbers (NaN first, as script
// code orders it) and strings (ordinal).
template<DefaultEquality::Orderable T>
struct ScriptOrdering
{
    static int32_t Compare(const T& a, const T& b)
    {
        if constexpr (std::is_same_v<T, Ref<String>>)
        {
            return DefaultEquality::CompareStrings(a, b);
        }
        else
        {
            if constexpr (std::is_floating_point_v<T>)
            {
                if (std::isnan(a) || std::isnan(b))
                    return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
            }
            return a < b ? -1 : (b < a ? 1 : 0);
        }
    }
};
