#pragma once
// Script arrays for engine code: one dimension, elements from byte 32.
#include <cstdint>
#include "Runtime/Mono/ScriptingObjects.h"

namespace Scripting
{
    // elementSize is not used: the class decides.
    ScriptingObjectPtr NewArray(const ScriptClass* elementClass, int32_t elementSize, int32_t length);
    // 0 for null.
    int32_t GetArrayLength(ScriptingObjectPtr array);
    int32_t GetArrayLengthNoCheck(ScriptingObjectPtr array);
    // Array start + 32 + index × elementSize, unchecked.
    void* GetArrayElementPtr(ScriptingObjectPtr array, int32_t index, int32_t elementSize);
    // Arrays of references.
    void SetArrayObjectElement(ScriptingObjectPtr array, int32_t index, ScriptingObjectPtr object);
    void SetArrayStringElement(ScriptingObjectPtr array, int32_t index, ScriptingObjectPtr string);
    ScriptingObjectPtr GetArrayObjectElement(ScriptingObjectPtr array, int32_t index);
    ScriptingObjectPtr* GetArrayObjectElementPtr(ScriptingObjectPtr array, int32_t index);
    // Bytes per element of an array of the class: bool, sbyte, byte 1; char,
    // short, ushort 2; int, uint, float 4; a value type its size (an enum its
    // underlying type's); every other type 8; void 0; no valid type -1.
    int32_t GetArrayElementSize(const ScriptClass* klass);
}
