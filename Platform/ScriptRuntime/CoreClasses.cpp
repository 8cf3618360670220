/*
 * Creates the script classes for Object, ValueType and the primitives on first request, allocates
 * primitive boxes, and answers instance and equality questions about objects. The classes build on
 * each other: asking for Int32 first makes ValueType, which first makes Object. Each is kept in a
 * function-local static, so its address is stable and can serve as its identity.
 */
#include "Platform/ScriptRuntime/CoreClasses.h"

#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptHeap.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace
{
    // The vtable every object gets that is not constructed as a C++ class
    // of its own (boxes, plain objects).
    class PlainScriptObject final : public ScriptObject
    {
    };

    template<class T>
    const ScriptClass* MakePrimitiveClass(const char* name)
    {
        ScriptClass* klass = NewScriptClass(name, "System", kCorlibImageName, GetValueTypeClass(), kScriptClassValueType | kScriptClassPrimitive);
        // The value sits behind 16 header bytes, so an Int32 instance takes 20 bytes, a Boolean 17
        // and a Double 24.
        klass->instanceSize = static_cast<int32_t>(sizeof(T) + 16);
        klass->construct = [](void*) {};
        return klass;
    }
}

// Builds only the C++ header object; the script class is not set here. The memory must be large
// enough and aligned for a ScriptObject.
void ConstructPlainScriptObject(void* memory)
{
    new (memory) PlainScriptObject();
}

namespace
{
    // The access check that fails, out of line: the box's own path then
    // keeps nothing but the class across its one call.
    __attribute__((noinline, cold)) ScriptObject* NewPrimitiveBoxAfterAccessCheck(const ScriptClass* primitiveClass, int32_t sizeClass)
    {
        CheckScriptAccess("allocated a script object");
        // Tests the flag again on entry, so allocation goes ahead only once t_AccessAllowed is
        // set.
        return NewPrimitiveBox(primitiveClass, sizeClass);
    }
}

ScriptObject* NewPrimitiveBox(const ScriptClass* primitiveClass, int32_t sizeClass)
{
    // The access check comes before the allocation, so a refused call takes no heap slot.
    if (__builtin_expect(!ScriptRefChecks::t_AccessAllowed, 0))
        return NewPrimitiveBoxAfterAccessCheck(primitiveClass, sizeClass);
    void* memory = ScriptHeap::AllocateSmallWithoutSweepWork(sizeClass);
    // Has to precede the placement new, which must not be given null.
    if (memory == nullptr)
        RaiseOutOfMemoryException();
    ScriptObject* box = new (memory) PlainScriptObject();
    SetScriptObjectClass(box, primitiveClass);
    return box;
}

const ScriptClass* ScriptObject::StaticClass()
{
    // The lambda runs once, even with several threads arriving together, and the pointer is
    // published only after the class's fields are filled in.
    static const ScriptClass* const s_Class = [] {
        ScriptClass* klass = NewScriptClass("Object", "System", kCorlibImageName, nullptr, 0);
        klass->instanceSize = static_cast<int32_t>(sizeof(ScriptObject));
        klass->construct = &ConstructPlainScriptObject;
        return klass;
    }();
    return s_Class;
}

const ScriptClass* GetValueTypeClass()
{
    static const ScriptClass* const s_Class = [] {
        ScriptClass* klass = NewScriptClass("ValueType", "System", kCorlibImageName, ScriptObject::StaticClass(), kScriptClassAbstract);
        // An abstract class has no instances of its own, so there is nothing to construct.
        klass->construct = nullptr;
        return klass;
    }();
    return s_Class;
}

#define TARVO_PRIMITIVE_CLASS(T, name) \
    template<> \
    const ScriptClass* GetPrimitiveClass<T>() \
    { \
        static const ScriptClass* const s_Class = MakePrimitiveClass<T>(name); \
        return s_Class; \
    }

TARVO_PRIMITIVE_CLASS(bool, "Boolean")
TARVO_PRIMITIVE_CLASS(char16_t, "Char")
TARVO_PRIMITIVE_CLASS(int8_t, "SByte")
TARVO_PRIMITIVE_CLASS(uint8_t, "Byte")
TARVO_PRIMITIVE_CLASS(int16_t, "Int16")
TARVO_PRIMITIVE_CLASS(uint16_t, "UInt16")
TARVO_PRIMITIVE_CLASS(int32_t, "Int32")
TARVO_PRIMITIVE_CLASS(uint32_t, "UInt32")
TARVO_PRIMITIVE_CLASS(int64_t, "Int64")
TARVO_PRIMITIVE_CLASS(uint64_t, "UInt64")
TARVO_PRIMITIVE_CLASS(float, "Single")
TARVO_PRIMITIVE_CLASS(double, "Double")

#undef TARVO_PRIMITIVE_CLASS

bool IsInstanceOf(const ScriptObject* object, const ScriptClass* klass)
{
    // Null is an instance of no class. For the rest, the freed check must run before the class is
    // read from the object's header.
    if (object == nullptr)
        return false;
    ScriptRefChecks::CheckNotFreed(object);
    return object->GetClass()->IsSubclassOf(klass, true);
}

bool ScriptObjectsEqual(const ScriptObject* a, const ScriptObject* b)
{
    // Also settles the case of two nulls.
    if (a == b)
        return true;
    // Two references compare by identity (strings by content): two distinct
    // wrappers are unequal even when both of their native objects are gone.
    if (a != nullptr && b != nullptr)
        return a->GetClass()->HasFlag(kScriptClassString) && b->GetClass()->HasFlag(kScriptClassString) &&
            static_cast<const String*>(a)->ContentEquals(*static_cast<const String*>(b));
    // Exactly one side is null here. They are equal if the other counts as null by the rule too.
    return IsNullByRule(a) && IsNullByRule(b);
}
