#pragma once
// The classes of image "mscorlib.dll" the runtime itself needs: Object (the
// header class), ValueType, the primitives and IntPtr. String, Array and the
// exceptions have headers of their own.
#include <cstdint>
#include <type_traits>
#include "Platform/ScriptRuntime/ScriptAllocation.h"

template<class T>
concept ScriptPrimitive = std::is_arithmetic_v<T> || std::is_same_v<T, char16_t>;

// Boolean, Char (char16_t), SByte, Byte, Int16, UInt16, Int32, UInt32,
// Int64, UInt64, Single, Double.
template<ScriptPrimitive T>
const ScriptClass* GetPrimitiveClass();
template<> const ScriptClass* GetPrimitiveClass<bool>();
template<> const ScriptClass* GetPrimitiveClass<char16_t>();
template<> const ScriptClass* GetPrimitiveClass<int8_t>();
template<> const ScriptClass* GetPrimitiveClass<uint8_t>();
template<> const ScriptClass* GetPrimitiveClass<int16_t>();
template<> const ScriptClass* GetPrimitiveClass<uint16_t>();
template<> const ScriptClass* GetPrimitiveClass<int32_t>();
template<> const ScriptClass* GetPrimitiveClass<uint32_t>();
template<> const ScriptClass* GetPrimitiveClass<int64_t>();
template<> const ScriptClass* GetPrimitiveClass<uint64_t>();
template<> const ScriptClass* GetPrimitiveClass<float>();
template<> const ScriptClass* GetPrimitiveClass<double>();

// A box of the primitive class with its value still to be stored at byte
// 16; raises on exhaustion. Boxing is what every value passed as an object
// costs (an event's arguments, a boxed call): a primitive's class has no
// phase 1, destroy or finalizer and its box holds no Ref, so the header is
// all there is to write. sizeClass is the heap's size class of the class's
// instance size (a constant for each primitive).
ScriptObject* NewPrimitiveBox(const ScriptClass* primitiveClass, int32_t sizeClass);

struct ScriptIntPtr
{
    TARVO_STRUCT_NAMED(ScriptIntPtr, "IntPtr", "System", kCorlibImageName)
    intptr_t value = 0;
};

// The script class of a field, element or boxed value of C++ type T.
template<class T>
struct ScriptTypeTraits
{
    static const ScriptClass* Class() { return T::StaticClass(); }
    static constexpr bool kIsReference = false;
};

template<ScriptPrimitive T>
struct ScriptTypeTraits<T>
{
    static const ScriptClass* Class() { return GetPrimitiveClass<T>(); }
    static constexpr bool kIsReference = false;
};

template<class X>
struct ScriptTypeTraits<Ref<X>>
{
    static const ScriptClass* Class() { return ScriptClassOf<X>(); }
    static constexpr bool kIsReference = true;
};
