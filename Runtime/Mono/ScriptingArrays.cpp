/*
 * Creates script arrays and reaches their length and elements through raw byte offsets. Element
 * access runs down one chain: the object accessors take a slot from GetArrayObjectElementPtr,
 * which lets GetArrayElementPtr compute the address. Nothing on that chain tests the array for
 * null or the index against the length, so a caller bounds its index with GetArrayLength first.
 */
#include "Runtime/Mono/ScriptingArrays.h"

#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"

namespace
{
    // Both offsets must match the runtime's array layout, because length and elements are found by
    // address alone.
    constexpr int32_t kElementsOffset = 32;
    constexpr int32_t kLengthOffset = 24;

    char* Elements(ScriptingObjectPtr array) { return reinterpret_cast<char*>(array) + kElementsOffset; }
}

namespace Scripting
{
    ScriptingObjectPtr NewArray(const ScriptClass* elementClass, int32_t, int32_t length)
    {
        if (elementClass == nullptr || length < 0)
            return nullptr;
        return ToScriptingObject(ArrayBase::New(elementClass, length).GetObject());
    }

    int32_t GetArrayLength(ScriptingObjectPtr array) { return array != nullptr ? GetArrayLengthNoCheck(array) : 0; }

    int32_t GetArrayLengthNoCheck(ScriptingObjectPtr array)
    {
        return *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(array) + kLengthOffset);
    }

    void* GetArrayElementPtr(ScriptingObjectPtr array, int32_t index, int32_t elementSize)
    {
        // The index is widened before the multiply: index 600000000 with size 8 is 4800000000
        // bytes, which an int32_t product could not hold.
        return Elements(array) + static_cast<ptrdiff_t>(index) * elementSize;
    }

    void SetArrayObjectElement(ScriptingObjectPtr array, int32_t index, ScriptingObjectPtr object)
    {
        // Writing goes through StoreScriptReference rather than a plain assignment to the slot;
        // reading an element just dereferences it.
        StoreScriptReference(reinterpret_cast<ScriptObject**>(GetArrayObjectElementPtr(array, index)), ToScriptObject(object));
    }

    void SetArrayStringElement(ScriptingObjectPtr array, int32_t index, ScriptingObjectPtr string)
    {
        SetArrayObjectElement(array, index, string);
    }

    ScriptingObjectPtr GetArrayObjectElement(ScriptingObjectPtr array, int32_t index) { return *GetArrayObjectElementPtr(array, index); }

    ScriptingObjectPtr* GetArrayObjectElementPtr(ScriptingObjectPtr array, int32_t index)
    {
        return reinterpret_cast<ScriptingObjectPtr*>(GetArrayElementPtr(array, index, sizeof(ScriptingObjectPtr)));
    }

    int32_t GetArrayElementSize(const ScriptClass* klass)
    {
        if (klass == nullptr)
            return -1;
        ScriptElementType code = ScriptLookup::GetTypeCode(klass);
        // A generic instance can be a class or a struct. The struct is recoded so that it gets its
        // real size: with an instanceSize of 40 it takes 24 bytes, where the reference case would
        // say 8.
        if (code == kElementTypeGenericInstance && klass->IsValueType())
            code = kElementTypeValueType;
        switch (code)
        {
        case kElementTypeBoolean:
        case kElementTypeI1:
        case kElementTypeU1:
            return 1;
        case kElementTypeChar:
        case kElementTypeI2:
        case kElementTypeU2:
            return 2;
        case kElementTypeI4:
        case kElementTypeU4:
        case kElementTypeR4:
            return 4;
        case kElementTypeValueType:
            // An enum is measured by its underlying type, so one based on byte recurses once and
            // gives 1.
            if (ScriptLookup::IsEnum(klass))
                return GetArrayElementSize(ScriptLookup::GetEnumBaseType(klass));
            return klass->instanceSize - 16;
        case kElementTypeVoid:
            return 0;
        case kElementTypeI8:
        case kElementTypeU8:
        case kElementTypeR8:
        case kElementTypeString:
        case kElementTypeClass:
        case kElementTypeGenericInstance:
        case kElementTypeIntPtr:
        case kElementTypeObject:
        case kElementTypeSZArray:
            return 8;
        }
        return -1;
    }
}
