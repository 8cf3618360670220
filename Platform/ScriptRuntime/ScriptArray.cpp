/*
 * Builds array classes and arrays, and decides which element stores and unboxings are allowed.
 * ArrayBase::New asks the element class for its array class, which is made on first demand and
 * cached, and then places header and elements in one block. The functions that raise for a bad
 * index or store are reached only after the inline checks have failed.
 */
#include "Platform/ScriptRuntime/ScriptArray.h"

#include <cstring>
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"

const ScriptClass* ArrayBase::StaticClass()
{
    static const ScriptClass* const s_Class = [] {
        // The cast allows changes before the class is published. Without a construct function,
        // NewObjectWithoutConstructor returns null for it.
        ScriptClass* klass = const_cast<ScriptClass*>(BuildScriptClass<ArrayBase, ScriptObject>("Array", "System", kCorlibImageName));
        klass->flags |= kScriptClassAbstract;
        klass->construct = nullptr;
        return klass;
    }();
    return s_Class;
}

const ScriptClass* ScriptClass::GetArrayClass() const
{
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished class.
    if (const ScriptClass* arrayClass = m_ArrayClass.load(std::memory_order_acquire))
        return arrayClass;
    static Mutex s_Mutex;
    ScopedMutexLock lock(s_Mutex);
    // Another thread may have built the class while this one waited for the lock; a second class
    // would break comparisons by pointer.
    if (const ScriptClass* arrayClass = m_ArrayClass.load(std::memory_order_acquire))
        return arrayClass;

    const size_t nameLength = strlen(name);
    // Two brackets and the terminator: "Node" needs 4 + 3 = 7 bytes. The name is not freed here,
    // since the class keeps using it.
    char* arrayName = static_cast<char*>(MallocWithLabel(nameLength + 3, 1, kMemScriptingNativeRuntime));
    memcpy(arrayName, name, nameLength);
    memcpy(arrayName + nameLength, "[]", 3);
    const uint32_t objectElements = this == ScriptObject::StaticClass() ? uint32_t(kScriptClassObjectElements) : 0u;
    ScriptClass* arrayClass = NewScriptClass(arrayName, nameSpace, image, ArrayBase::StaticClass(), kScriptClassArray | objectElements);
    arrayClass->construct = nullptr;
    arrayClass->elementClass = this;
    // Instance size includes the 16-byte header: a value type of 20 bytes has 4-byte elements.
    // References take one pointer.
    arrayClass->elementSize = IsValueType() ? instanceSize - 16 : static_cast<int32_t>(sizeof(void*));
    m_ArrayClass.store(arrayClass, std::memory_order_release);
    return arrayClass;
}

Ref<ArrayBase> ArrayBase::New(const ScriptClass* elementClass, int64_t length)
{
    if (length < 0)
        RaiseOverflowException();
    const ScriptClass* arrayClass = elementClass->GetArrayClass();
    size_t bytes = 0;
    // Ten 4-byte elements need 40 + 32 = 72 bytes. The length limit is needed because GetLength
    // returns 32 bits.
    if (__builtin_mul_overflow(static_cast<uint64_t>(length), static_cast<uint64_t>(arrayClass->elementSize), &bytes) ||
        __builtin_add_overflow(bytes, size_t(32), &bytes) || length > INT32_MAX)
        RaiseOutOfMemoryException();
    ArrayBase* array = new (AllocateScriptMemory(bytes, arrayClass)) ArrayBase();
    SetScriptObjectClass(array, arrayClass);
    array->m_Length = static_cast<uint64_t>(length);
    return Ref<ArrayBase>::FromObject(array);
}

void ArrayBase::RaiseIndexOutOfRange()
{
    RaiseIndexOutOfRangeException();
}

void ArrayBase::CheckStoreOfOtherClass(const ScriptObject* value) const
{
    // IsInstanceOf also stops on a freed object (whose class is a subclass
    // of nothing else).
    if (!IsInstanceOf(value, GetClass()->elementClass))
        RaiseArrayTypeMismatchException();
}

namespace
{
    // An enum's underlying primitive class; any other class itself.
    const ScriptClass* UnboxingClass(const ScriptClass* klass)
    {
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        return metadata != nullptr && metadata->kind == kScriptKindEnum ? metadata->enumBaseType : klass;
    }
}

bool CanUnboxAs(const ScriptClass* boxedClass, const ScriptClass* target)
{
    // An enum box and its underlying type match because both reduce to the same primitive. A box
    // that is no value type matches only its own class.
    return boxedClass == target || (boxedClass->IsValueType() && UnboxingClass(boxedClass) == UnboxingClass(target));
}
