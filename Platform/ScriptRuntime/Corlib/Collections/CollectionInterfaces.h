#pragma once
// The base library's collection interfaces. Interfaces are data-free and
// independent in C++: a class lists every one it implements. Where a generic
// interface repeats a member of its non-generic form with another type, its
// C++ name says "Typed" (the script names are the same, as in script code).
#include "Platform/ScriptRuntime/Corlib/Collections/GenericCorlibClass.h"

class IEnumerator
{
    TARVO_INTERFACE_NAMED(IEnumerator, "IEnumerator", "System.Collections", kCorlibImageName)
public:
    virtual bool MoveNext() = 0;
    // Always an object: values come boxed.
    virtual Ref<ScriptObject> get_Current() = 0;
    virtual void Reset() = 0;
};

class IEnumerable
{
    TARVO_INTERFACE_NAMED(IEnumerable, "IEnumerable", "System.Collections", kCorlibImageName)
public:
    virtual Ref<IEnumerator> GetEnumerator() = 0;
};

class IDisposable
{
    TARVO_INTERFACE_NAMED(IDisposable, "IDisposable", "System", kCorlibImageName)
public:
    virtual void Dispose() = 0;
};

class ICollection
{
    TARVO_INTERFACE_NAMED(ICollection, "ICollection", "System.Collections", kCorlibImageName)
public:
    virtual int32_t get_Count() = 0;
};

class IList
{
    TARVO_INTERFACE_NAMED(IList, "IList", "System.Collections", kCorlibImageName)
public:
    virtual Ref<ScriptObject> get_Item(int32_t index) = 0;
    virtual void set_Item(int32_t index, const Ref<ScriptObject>& value) = 0;
    virtual int32_t Add(const Ref<ScriptObject>& value) = 0;
    virtual bool Contains(const Ref<ScriptObject>& value) = 0;
    virtual int32_t IndexOf(const Ref<ScriptObject>& value) = 0;
    virtual void Insert(int32_t index, const Ref<ScriptObject>& value) = 0;
    virtual void Remove(const Ref<ScriptObject>& value) = 0;
    virtual void RemoveAt(int32_t index) = 0;
    virtual void Clear() = 0;
};

class IDictionary
{
    TARVO_INTERFACE_NAMED(IDictionary, "IDictionary", "System.Collections", kCorlibImageName)
public:
    virtual Ref<ScriptObject> get_Item(const Ref<ScriptObject>& key) = 0;
    virtual void set_Item(const Ref<ScriptObject>& key, const Ref<ScriptObject>& value) = 0;
    virtual void Add(const Ref<ScriptObject>& key, const Ref<ScriptObject>& value) = 0;
    virtual bool Contains(const Ref<ScriptObject>& key) = 0;
    virtual void Remove(const Ref<ScriptObject>& key) = 0;
    virtual void Clear() = 0;
};

// What a non-generic dictionary's enumerator also reads: the entry's key
// and value.
class IDictionaryEnumerator
{
    TARVO_INTERFACE_NAMED(IDictionaryEnumerator, "IDictionaryEnumerator", "System.Collections", kCorlibImageName)
public:
    virtual Ref<ScriptObject> get_Key() = 0;
    virtual Ref<ScriptObject> get_Value() = 0;
};

namespace Generic
{
    template<class T>
    class IEnumerator
    {
        TARVO_CORLIB_GENERIC_INTERFACE(IEnumerator, "IEnumerator", "System.Collections.Generic", GenericArguments<T>)
    public:
        virtual bool MoveNext() = 0;
        virtual T get_TypedCurrent() = 0;

        static void RegisterScriptMembers(ScriptClassBuilder<IEnumerator>& builder)
        {
            builder.template Method<&IEnumerator::get_TypedCurrent>("get_Current");
        }
    };

    template<class T>
    class IEnumerable
    {
        TARVO_CORLIB_GENERIC_INTERFACE(IEnumerable, "IEnumerable", "System.Collections.Generic", GenericArguments<T>)
    public:
        virtual Ref<IEnumerator<T>> GetTypedEnumerator() = 0;

        static void RegisterScriptMembers(ScriptClassBuilder<IEnumerable>& builder)
        {
            builder.template Method<&IEnumerable::GetTypedEnumerator>("GetEnumerator");
        }
    };
}

template<class T>
class IComparer
{
    TARVO_CORLIB_GENERIC_INTERFACE(IComparer, "IComparer", "System.Collections.Generic", GenericArguments<T>)
public:
    // Negative, zero or positive as x sorts before, with or after y.
    virtual int32_t Compare(const T& x, const T& y) = 0;

    static void RegisterScriptMembers(ScriptClassBuilder<IComparer>& builder) { builder.template Method<&IComparer::Compare>("Compare"); }
};

template<class T>
class IEqualityComparer
{
    TARVO_CORLIB_GENERIC_INTERFACE(IEqualityComparer, "IEqualityComparer", "System.Collections.Generic", GenericArguments<T>)
public:
    virtual bool Equals(const T& x, const T& y) = 0;
    virtual int32_t GetHashCode(const T& value) = 0;

    static void RegisterScriptMembers(ScriptClassBuilder<IEqualityComparer>& builder)
    {
        builder.template Method<&IEqualityComparer::Equals>("Equals").template Method<&IEqualityComparer::GetHashCode>("GetHashCode");
    }
};
