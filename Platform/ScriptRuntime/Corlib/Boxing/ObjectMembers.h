#pragma once
// System.Object's Equals, GetHashCode and ToString for any object, boxed
// values included, dispatched on the object's class:
// - boxed primitives compare by value within their own class (1 is not 1L;
//   float NaNs are equal, +0 equals -0), hash as PrimitiveHashCode and print
//   in the invariant "G" format ("True"/"False" for bools);
// - boxed enums compare and hash by value within their class and print their
//   name, or the number when no name has that value;
// - a class or value type overrides a member by registering a method of that
//   name: "Equals" taking System.Object, "GetHashCode" or "ToString" without
//   parameters (found in the class and its bases);
// - other value types compare field by field (registered fields, else their
//   bytes), hash from the same fields and print their type name;
// - strings compare and hash by content; other objects by identity, printing
//   their type name.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptString.h"

// The static Object.Equals(a, b): true when both are null, false when one
// is, else a.Equals(b).
bool ObjectEquals(const Ref<ScriptObject>& a, const Ref<ScriptObject>& b);
// a.Equals(b); a null raises NullReferenceException.
bool ObjectInstanceEquals(const Ref<ScriptObject>& a, const Ref<ScriptObject>& b);
// Null raises NullReferenceException.
int32_t ObjectGetHashCode(const Ref<ScriptObject>& object);
Ref<String> ObjectToString(const Ref<ScriptObject>& object);
// The hash of the object itself, whatever its class overrides: what a class
// without its own GetHashCode answers.
int32_t IdentityHashCode(const ScriptObject* object);

// The same rules for a value of klass stored at data (a field, an array
// element): a reference class's data is the reference itself.
bool ValueEquals(const ScriptClass* klass, const void* a, const void* b);
int32_t ValueHashCode(const ScriptClass* klass, const void* data);
