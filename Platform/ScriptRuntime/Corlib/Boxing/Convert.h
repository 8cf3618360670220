#pragma once
// System.Convert.ChangeType in the invariant culture: converts a boxed
// primitive, enum (as its number) or string into a box of a primitive class
// or a string. Numbers out of the target's range raise OverflowException
// (floats round half to even before the range test), text that does not
// parse raises FormatException, a pair with no conversion (bool and char,
// char and float, anything into an enum or another class the value is not)
// raises InvalidCastException. A null value gives null for a reference class
// and raises InvalidCastException for a value type.
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"

class Convert : public ScriptObject
{
    TARVO_CLASS_NAMED(Convert, ScriptObject, "Convert", "System", kCorlibImageName)
public:
    static Ref<ScriptObject> ChangeType(const Ref<ScriptObject>& value, const Ref<Type>& conversionType);
    static Ref<ScriptObject> ChangeType(const Ref<ScriptObject>& value, const ScriptClass* conversionClass);
};
