#pragma once
// "System.Threading.Interlocked": atomic updates of shared variables, the
// script language's only lock-free primitives. Every operation is sequentially
// consistent. Off the main thread, a reference location is touched inside an
// access scope like any other script memory.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptAllocation.h"

class Interlocked : public ScriptObject
{
    TARVO_CLASS_NAMED(Interlocked, ScriptObject, "Interlocked", "System.Threading", kCorlibImageName)
public:
    // Stores value when location holds comparand; returns what it held.
    static int32_t CompareExchange(int32_t& location, int32_t value, int32_t comparand) { return CompareExchangeValue(location, value, comparand); }
    static int64_t CompareExchange(int64_t& location, int64_t value, int64_t comparand) { return CompareExchangeValue(location, value, comparand); }
    // References compare by identity.
    template<class T>
    static Ref<T> CompareExchange(Ref<T>& location, const Ref<T>& value, const Ref<T>& comparand)
    {
        return ::CompareExchange(location, value, comparand);
    }

    // Stores value; returns what location held.
    static int32_t Exchange(int32_t& location, int32_t value) { return __atomic_exchange_n(&location, value, __ATOMIC_SEQ_CST); }
    static int64_t Exchange(int64_t& location, int64_t value) { return __atomic_exchange_n(&location, value, __ATOMIC_SEQ_CST); }
    template<class T>
    static Ref<T> Exchange(Ref<T>& location, const Ref<T>& value)
    {
        return Ref<T>::FromObject(__atomic_exchange_n(location.GetSlot(), value.GetObject(), __ATOMIC_SEQ_CST));
    }

    // Adds one and returns the new value; MaxValue wraps to MinValue.
    static int32_t Increment(int32_t& location) { return static_cast<int32_t>(IncrementBits(reinterpret_cast<uint32_t&>(location))); }
    static int64_t Increment(int64_t& location) { return static_cast<int64_t>(IncrementBits(reinterpret_cast<uint64_t&>(location))); }

private:
    template<class T>
    static T CompareExchangeValue(T& location, T value, T comparand)
    {
        __atomic_compare_exchange_n(&location, &comparand, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
        return comparand;
    }

    // Unsigned, so that the wrap is defined.
    template<class U>
    static U IncrementBits(U& location) { return __atomic_add_fetch(&location, U(1), __ATOMIC_SEQ_CST); }
};
