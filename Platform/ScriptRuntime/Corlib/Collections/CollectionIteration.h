#pragma once
// Walking collections: range-for (C++ iterators) and script enumerators, both
// over one protocol each collection C offers:
//   using ItemType = ...;
//   int32_t GetVersion() const;                         // bumped by every change
//   bool Advance(int32_t& cursor, ItemType& item) const; // false at the end
// The cursor starts at 0. Every step compares the version with the one seen
// at the start and raises InvalidOperationException when the collection
// changed: script code throws there, and C++ would walk freed memory.
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"

// An element as an object: references as they are, values boxed (a new box
// each time).
template<class T>
Ref<ScriptObject> ToObject(const T& value)
{
    if constexpr (ScriptTypeTraits<T>::kIsReference)
        return value;
    else
        return Box<T>::New(value);
}

struct CollectionEnd
{
};

// Every change moves a collection's version by one, wrapping from INT32_MAX
// to INT32_MIN in unsigned arithmetic (a signed overflow is undefined, and a
// long-running game can make that many changes), the same way List::Add's
// 64-bit step of count and version wraps it.
inline void BumpCollectionVersion(int32_t& version) { version = static_cast<int32_t>(static_cast<uint32_t>(version) + 1u); }

template<class C>
class CollectionIterator
{
public:
    using Item = typename C::ItemType;

    explicit CollectionIterator(const C* collection) : m_Collection(collection), m_Version(collection->GetVersion()) { Step(); }

    const Item& operator*() const { return m_Item; }
    CollectionIterator& operator++()
    {
        Step();
        return *this;
    }
    bool operator!=(CollectionEnd) const { return !m_Done; }

private:
    void Step()
    {
        if (m_Collection->GetVersion() != m_Version)
            CollectionErrors::RaiseModifiedDuringEnumeration();
        m_Done = !m_Collection->Advance(m_Cursor, m_Item);
    }

    const C* m_Collection;
    int32_t m_Version;
    int32_t m_Cursor = 0;
    bool m_Done = false;
    Item m_Item{};
};

// Range-for over a reference to a collection or an array:
//   for (Ref<Enemy> enemy : m_Enemies) ...
template<class C>
    requires requires(const C& collection) { collection.begin(); }
auto begin(const Ref<C>& collection)
{
    return collection->begin();
}

template<class C>
    requires requires(const C& collection) { collection.begin(); }
CollectionEnd end(const Ref<C>&)
{
    return CollectionEnd{};
}

template<class T>
class ArrayIterator
{
public:
    ArrayIterator(Array<T>* array, int32_t index) : m_Array(array), m_Index(index) {}

    // Value elements by reference, reference elements by value.
    decltype(auto) operator*() const { return (*m_Array)[m_Index]; }
    ArrayIterator& operator++()
    {
        ++m_Index;
        return *this;
    }
    bool operator!=(const ArrayIterator& other) const { return m_Index != other.m_Index; }

private:
    Array<T>* m_Array;
    int32_t m_Index;
};

template<class T>
ArrayIterator<T> begin(const Ref<Array<T>>& array)
{
    return ArrayIterator<T>(array.operator->(), 0);
}

template<class T>
ArrayIterator<T> end(const Ref<Array<T>>& array)
{
    return ArrayIterator<T>(array.operator->(), array->GetLength());
}

// The script enumerator of a collection (GetEnumerator in both forms).
template<class C>
class CollectionEnumerator : public ScriptObject, public IEnumerator, public Generic::IEnumerator<typename C::ItemType>, public IDisposable
{
    using Item = typename C::ItemType;
    TARVO_CORLIB_GENERIC_CLASS(CollectionEnumerator, ScriptObject, "Enumerator", "System.Collections.Generic", GenericArguments<Ref<C>>, IEnumerator,
        Generic::IEnumerator<Item>, IDisposable)
public:
    void Ctor(const Ref<C>& collection)
    {
        m_Collection = collection;
        m_Version = collection->GetVersion();
    }

    bool MoveNext() override
    {
        CheckVersion();
        if (m_State == kFinished)
            return false;
        if (m_Collection->Advance(m_Cursor, m_Current))
        {
            m_State = kRunning;
            return true;
        }
        m_Current = Item{};
        m_State = kFinished;
        return false;
    }

    // The element at the enumerator; the default value outside the run.
    Item get_TypedCurrent() override { return m_Current; }

    Ref<ScriptObject> get_Current() override
    {
        if (m_State != kRunning)
            CollectionErrors::RaiseEnumerationNotRunning();
        return ToObject(m_Current);
    }

    void Reset() override
    {
        CheckVersion();
        m_Cursor = 0;
        m_Current = Item{};
        m_State = kNotStarted;
    }

    void Dispose() override {}

    static void RegisterScriptMembers(ScriptClassBuilder<CollectionEnumerator>& builder)
    {
        builder.template Method<&CollectionEnumerator::MoveNext>("MoveNext")
            .template Method<&CollectionEnumerator::get_TypedCurrent>("get_Current")
            .template Method<&CollectionEnumerator::get_Current>("System.Collections.IEnumerator.get_Current", kMethodPrivate)
            .template Method<&CollectionEnumerator::Reset>("Reset")
            .template Method<&CollectionEnumerator::Dispose>("Dispose");
    }

private:
    enum State : int32_t
    {
        kNotStarted,
        kRunning,
        kFinished
    };

    void CheckVersion() const
    {
        if (m_Collection->GetVersion() != m_Version)
            CollectionErrors::RaiseModifiedDuringEnumeration();
    }

    Ref<C> m_Collection;
    int32_t m_Version = 0;
    int32_t m_Cursor = 0;
    State m_State = kNotStarted;
    Item m_Current{};
};

// What every collection adds to give both enumerator forms and range-for.
#define TARVO_COLLECTION_ENUMERATION(C) \
public: \
    CollectionIterator<C> begin() const { return CollectionIterator<C>(this); } \
    CollectionEnd end() const { return CollectionEnd{}; } \
    Ref<Generic::IEnumerator<ItemType>> GetTypedEnumerator() override { return New<CollectionEnumerator<C>>(RefTo(this)); } \
    Ref<IEnumerator> GetEnumerator() override { return New<CollectionEnumerator<C>>(RefTo(this)); } \
private:
