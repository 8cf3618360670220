#pragma once
// System.Enum: names and values of a registered enum, its text form and
// parsing. Names and values come in the order of their values read as
// unsigned numbers (declaration order among equal values).
#include <cstdint>
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"

struct Enum
{
    // The name of the boxed enum's value, or its number when no name has it.
    static Ref<String> ToString(const Ref<ScriptObject>& boxedEnum);
    // A name (ordinal, or ignoring case in the invariant culture) or a number
    // in the underlying type's range, with white space around. Null type or
    // value: ArgumentNullException; a type that is no enum, empty text or an
    // unknown name: ArgumentException; a number out of range:
    // OverflowException.
    static Ref<ScriptObject> Parse(const Ref<Type>& enumType, const Ref<String>& value, bool ignoreCase = false);
    static Ref<Array<Ref<String>>> GetNames(const Ref<Type>& enumType);
    // An array of the enum's class.
    static Ref<ArrayBase> GetValues(const Ref<Type>& enumType);
    // A box of enumClass holding value (truncated to the underlying size).
    static Ref<ScriptObject> ToObject(const ScriptClass* enumClass, int64_t value);
    // The value of a boxed enum or integer primitive, widened to 64 bits.
    static int64_t GetNumericValue(const ScriptObject* boxed);
};
