#pragma once
// Script arrays. Every array object is an ArrayBase: the bounds pointer at 16
// (null for one dimension), the length at 24, the elements from 32. Array<T>
// is a typed view of one; Ref elements may be viewed covariantly (an array of
// Derived through Array<Ref<Base>>), so stores check the real element class.
#include <cstdint>
#include "Platform/ScriptRuntime/CoreClasses.h"
#include "Platform/ScriptRuntime/ScriptHeapSizeClasses.h"

class ArrayBase : public ScriptObject
{
public:
    // "System.Array".
    static const ScriptClass* StaticClass();

    // A one-dimensional array of the element class; a negative length
    // raises OverflowException.
    static Ref<ArrayBase> New(const ScriptClass* elementClass, int64_t length);

    int32_t GetLength() const { return static_cast<int32_t>(m_Length); }
    char* GetElements() { return reinterpret_cast<char*>(this) + 32; }
    // Raises IndexOutOfRangeException outside [0, length). Inline: every
    // element access pays for it, while the raise stays out of line.
    void CheckIndex(int64_t index) const
    {
        if (__builtin_expect(static_cast<uint64_t>(index) >= m_Length, 0))
            RaiseIndexOutOfRange();
    }
    // Raises ArrayTypeMismatchException when value is not an element class
    // object. Every element store asks: null and the class test are inline,
    // a miss goes out of line.
    void CheckStore(const ScriptObject* value) const
    {
        if (value != nullptr && !value->GetClass()->IsSubclassOf(GetClass()->elementClass, true))
            CheckStoreOfOtherClass(value);
    }

private:
    [[noreturn, gnu::cold]] static void RaiseIndexOutOfRange();
    // CheckStore for a value whose class test failed.
    void CheckStoreOfOtherClass(const ScriptObject* value) const;

    void* m_Bounds;
    uint64_t m_Length;
};

template<class T>
class Array
{
public:
    using ViewedClass = ArrayBase;
    using Traits = ScriptTypeTraits<T>;

    static const ScriptClass* StaticClass() { return Traits::Class()->GetArrayClass(); }
    static Ref<Array> New(int64_t length) { return Ref<Array>::FromObject(ArrayBase::New(Traits::Class(), length).GetObject()); }

    int32_t GetLength() const { return Base().GetLength(); }

    // Value elements: a checked reference to the element.
    T& operator[](int64_t index)
        requires(!Traits::kIsReference)
    {
        Base().CheckIndex(index);
        return reinterpret_cast<T*>(Base().GetElements())[index];
    }

    // Reference elements: read with [] or Get, store with Set. The read is
    // a copy of the element, const so that a store through it ("a[i] = x",
    // which would change only the copy) does not compile.
    const T operator[](int64_t index) const
        requires Traits::kIsReference
    {
        return Get(index);
    }
    const T Get(int64_t index) const
        requires Traits::kIsReference
    {
        Base().CheckIndex(index);
        return T::FromObject(Slots()[index]);
    }
    // The element's object without making a Ref: for reads that run for
    // every cell or element (a Ref notes its stack slot when made) and make
    // at most the Ref they hand back.
    ScriptObject* GetObjectAt(int64_t index) const
        requires Traits::kIsReference
    {
        Base().CheckIndex(index);
        return Slots()[index];
    }
    template<class U>
    void Set(int64_t index, const U& value)
        requires Traits::kIsReference
    {
        const T checked = value;
        SetObjectAt(index, checked.GetObject());
    }
    // Set of an object without making a Ref, the partner of GetObjectAt:
    // for a store of an object the caller holds as it is (a box just made).
    void SetObjectAt(int64_t index, ScriptObject* value)
        requires Traits::kIsReference
    {
        Base().CheckIndex(index);
        Base().CheckStore(value);
        Slots()[index] = value;
    }
    // SetObjectAt of an object just made (a box), beside the general store:
    // an event stores its boxed arguments so at every invocation. Such an
    // object is live, so an array of System.Object elements takes it with
    // one flag test; any other array asks CheckStore.
    void SetNewObjectAt(int64_t index, ScriptObject* value)
        requires Traits::kIsReference
    {
        Base().CheckIndex(index);
        if (!Base().GetClass()->HasFlag(kScriptClassObjectElements))
            Base().CheckStore(value);
        Slots()[index] = value;
    }

private:
    ArrayBase& Base() const { return *reinterpret_cast<ArrayBase*>(const_cast<Array*>(this)); }
    ScriptObject** Slots() const { return reinterpret_cast<ScriptObject**>(Base().GetElements()); }
};

// A boxed value: an object of the value's class with the value at byte 16.
template<class S>
class Box
{
public:
    using ViewedClass = ScriptObject;
    static constexpr size_t kValueOffset = 16;

    static const ScriptClass* StaticClass() { return ScriptTypeTraits<S>::Class(); }
    static Ref<Box> New(const S& value) { return Ref<Box>::FromObject(NewObject(value)); }
    // New without the Ref, for a store that takes the box at once.
    static ScriptObject* NewObject(const S& value)
    {
        ScriptObject* box;
        if constexpr (ScriptPrimitive<S>)
        {
            // The common box, of a primitive: its class read once, its size
            // class a constant, the header written without running a
            // construction.
            static const ScriptClass* const s_Class = StaticClass();
            constexpr int32_t kSizeClass = ScriptHeap::SmallSizeClassOf(kValueOffset + sizeof(S));
            box = NewPrimitiveBox(s_Class, kSizeClass);
        }
        else
            box = NewObjectWithoutConstructor(StaticClass());
        reinterpret_cast<Box*>(box)->GetValue() = value;
        return box;
    }

    S& GetValue() { return *reinterpret_cast<S*>(reinterpret_cast<char*>(this) + kValueOffset); }
};

// True when a box of boxedClass unboxes as target: the same class, or an enum
// and its underlying primitive type either way (two enums of one underlying
// type too).
bool CanUnboxAs(const ScriptClass* boxedClass, const ScriptClass* target);

// The value inside a box of S's class (or, for an enum or its underlying
// type, of the other); null raises NullReferenceException, another class
// InvalidCastException.
template<class S, class U>
S& Unbox(const Ref<U>& object)
{
    if (object.IsNull())
        RaiseNullReferenceException();
    if (!CanUnboxAs(object.GetObject()->GetClass(), ScriptTypeTraits<S>::Class()))
        RaiseInvalidCastException();
    return *reinterpret_cast<S*>(reinterpret_cast<char*>(object.GetObject()) + 16);
}
