#pragma once
// List<T> ("System.Collections.Generic.List`1"): {items, size, version}, the
// item array at 16, the 32-bit count at 24 and the version at 28, in every
// instance. Native code reaches the three by role through ListView.h.
#include <algorithm>
#include <type_traits>
#include <bit>
#include <cstddef>
#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Corlib/Collections/DefaultEquality.h"
#include "Platform/ScriptRuntime/Corlib/Collections/MergeSort.h"
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateTypes.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"

namespace CollectionStorage
{
    // Capacity for at least needed elements: doubling from 4, within the
    // largest array length; raises OutOfMemoryException past it.
    int32_t GrowCapacity(int32_t current, int64_t needed);

    // The elements of an array as T (a reference element is one Ref-sized
    // slot). Collections call it from their own methods, on a thread already
    // checked: null is the one check left.
    template<class T>
    T* Elements(const Ref<Array<T>>& array)
    {
        return reinterpret_cast<T*>(reinterpret_cast<ArrayBase*>(array.AccessOnCheckedThread())->GetElements());
    }

    // Sets a slot to the element type's default. A reference slot takes
    // null as it is: an empty Ref made to copy from would note where it was
    // made, and pools pop and queues dequeue a slot at a time in hot loops.
    template<class T>
    void ClearSlot(T& slot)
    {
        if constexpr (ScriptTypeTraits<T>::kIsReference)
            slot = nullptr;
        else
            slot = T{};
    }
}

// The fields come first so that they sit at 16, 24 and 28, before the
// interface sub-objects; the script parent of List`1 is System.Object.
template<class T> class List;
template<class T> class Stack;

// Stack<T> shares the shape.
template<class T>
class ListFields : public ScriptObject
{
    // Their registrations name the fields through this class.
    friend class List<T>;
    friend class Stack<T>;

public:
    int32_t GetVersion() const { return m_Version; }
    int32_t GetCount() const { return m_Size; }

protected:
    T* Data() const { return CollectionStorage::Elements(m_Items); }
    // The elements once an index was found below the count: the array is
    // not null then, as every path that sets the count keeps it within the
    // array's length, so the element reads of a loop test only the index.
    T* DataBelowCount() const { return reinterpret_cast<T*>(reinterpret_cast<ArrayBase*>(m_Items.GetObject())->GetElements()); }

    // Room for needed elements; the elements. The item array is reached
    // once when it has room, and growing stays out of the way.
    T* Reserve(int64_t needed)
    {
        ArrayBase* items = reinterpret_cast<ArrayBase*>(m_Items.AccessOnCheckedThread());
        if (__builtin_expect(needed <= items->GetLength(), 1))
            return reinterpret_cast<T*>(items->GetElements());
        return Grow(items->GetLength(), needed);
    }

    __attribute__((noinline)) T* Grow(int32_t capacity, int64_t needed)
    {
        Reallocate(CollectionStorage::GrowCapacity(capacity, needed));
        return Data();
    }

    void Reallocate(int32_t capacity)
    {
        Ref<Array<T>> items = Array<T>::New(capacity);
        std::copy(Data(), Data() + m_Size, CollectionStorage::Elements(items));
        m_Items = items;
    }

    // Clears [from, to) so that the array no longer keeps removed objects alive.
    void ClearSlots(int32_t from, int32_t to) { std::fill(Data() + from, Data() + to, T{}); }

    Ref<Array<T>> CopyToArray() const
    {
        Ref<Array<T>> result = Array<T>::New(m_Size);
        std::copy(Data(), Data() + m_Size, CollectionStorage::Elements(result));
        return result;
    }

    void BumpVersion() { BumpCollectionVersion(m_Version); }

    // The count and the version as one 64-bit word, the count its low half.
    uint64_t LoadCounts() const
    {
        AssertCountsAdjacent();
        uint64_t counts;
        memcpy(&counts, &m_Size, sizeof(counts));
        return counts;
    }
    void StoreCounts(uint64_t counts)
    {
        AssertCountsAdjacent();
        memcpy(&m_Size, &counts, sizeof(counts));
    }

    Ref<Array<T>> m_Items;
    int32_t m_Size = 0;
    int32_t m_Version = 0;

private:
    static void AssertCountsAdjacent()
    {
        // The class is not standard-layout (it derives from ScriptObject,
        // which has fields of its own), but it has no virtual base, so the
        // compiler gives each field a constant offset it can check here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
        static_assert(offsetof(ListFields, m_Version) == offsetof(ListFields, m_Size) + sizeof(int32_t), "the version directly follows the count");
#pragma GCC diagnostic pop
        static_assert(std::endian::native == std::endian::little, "the count is the word's low half");
    }
};

template<class T>
class List : public ListFields<T>, public Generic::IEnumerable<T>, public IEnumerable, public ICollection
{
    TARVO_CORLIB_GENERIC_CLASS(List, ScriptObject, "List", "System.Collections.Generic", GenericArguments<T>, Generic::IEnumerable<T>, IEnumerable,
        ICollection)
public:
    using ItemType = T;
    TARVO_COLLECTION_ENUMERATION(List)
    using Fields = ListFields<T>;
    using Fields::m_Items;
    using Fields::m_Size;
    using Fields::m_Version;
    using Fields::Data;
    using Fields::DataBelowCount;
    using Fields::Reserve;
    using Fields::Reallocate;
    using Fields::ClearSlots;

public:

    void Ctor() { m_Items = Array<T>::New(0); }
    void Ctor(int32_t capacity)
    {
        if (capacity < 0)
            CollectionErrors::RaiseOutOfRange("capacity");
        m_Items = Array<T>::New(capacity);
    }

    int32_t get_Count() override { return m_Size; }
    int32_t get_Capacity() const { return m_Items->GetLength(); }
    void set_Capacity(int32_t capacity)
    {
        if (capacity < m_Size)
            CollectionErrors::RaiseOutOfRange("value");
        if (capacity != m_Items->GetLength())
            Reallocate(capacity);
    }

    // A Ref element is read as a const copy, so that a store through it
    // ("(*list)[i] = x", which would change only the copy) does not
    // compile: stores go through set_Item.
    using ItemRead = std::conditional_t<ScriptTypeTraits<T>::kIsReference, const T, T>;
    ItemRead get_Item(int32_t index) const
    {
        CollectionErrors::CheckIndex(index, m_Size);
        return DataBelowCount()[index];
    }
    // get_Item of a Ref element as its object, without making a Ref: for
    // the walks of the runtime's own lists that run for every element.
    ScriptObject* GetObjectAt(int32_t index) const
        requires ScriptTypeTraits<T>::kIsReference
    {
        CollectionErrors::CheckIndex(index, m_Size);
        return DataBelowCount()[index].GetObject();
    }
    ItemRead operator[](int32_t index) const { return get_Item(index); }
    void set_Item(int32_t index, const T& value)
    {
        CollectionErrors::CheckIndex(index, m_Size);
        DataBelowCount()[index] = value;
        Fields::BumpVersion();
    }

    void Add(const T& value)
    {
        // Every list fills through here: while the array has room, one
        // compare of the count with its length (both 32-bit, neither past
        // the largest array) decides, and the store addresses the array
        // itself; growing, with its own store, stays out of line.
        ArrayBase* items = reinterpret_cast<ArrayBase*>(m_Items.AccessOnCheckedThread());
        // The count and the version sit side by side and move as one
        // 64-bit word: a run of Adds then waits on one store per Add rather
        // than on two. The count stays below the largest
        // array length, so its increment never carries into the version.
        uint64_t counts = Fields::LoadCounts();
        const int32_t size = static_cast<int32_t>(counts);
        if (__builtin_expect(size >= items->GetLength(), 0))
            return AddGrowing(value);
        reinterpret_cast<T*>(items->GetElements())[size] = value;
        Fields::StoreCounts(counts + kOneOfEachCount);
    }

    void AddRange(const Ref<List>& other)
    {
        if (other.IsNull())
            RaiseArgumentNullException("collection");
        InsertRange(m_Size, other);
    }

    void Insert(int32_t index, const T& value)
    {
        CollectionErrors::CheckInsertIndex(index, m_Size);
        Reserve(int64_t(m_Size) + 1);
        T* data = Data();
        std::move_backward(data + index, data + m_Size, data + m_Size + 1);
        data[index] = value;
        ++m_Size;
        Fields::BumpVersion();
    }

    void InsertRange(int32_t index, const Ref<List>& other)
    {
        if (other.IsNull())
            RaiseArgumentNullException("collection");
        CollectionErrors::CheckInsertIndex(index, m_Size);
        // Copied first: other may be this list.
        const int32_t count = other->m_Size;
        Ref<Array<T>> source = other->ToArray();
        Reserve(int64_t(m_Size) + count);
        T* data = Data();
        std::move_backward(data + index, data + m_Size, data + m_Size + count);
        std::copy(CollectionStorage::Elements(source), CollectionStorage::Elements(source) + count, data + index);
        m_Size += count;
        Fields::BumpVersion();
    }

    int32_t IndexOf(const T& value) const
    {
        const T* data = Data();
        for (int32_t i = 0; i < m_Size; ++i)
            if (ScriptEquality<T>::Equals(data[i], value))
                return i;
        return -1;
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    bool Remove(const T& value)
    {
        const int32_t index = IndexOf(value);
        if (index < 0)
            return false;
        RemoveAt(index);
        return true;
    }

    void RemoveAt(int32_t index)
    {
        CollectionErrors::CheckIndex(index, m_Size);
        RemoveRange(index, 1);
    }

    void RemoveRange(int32_t index, int32_t count)
    {
        CollectionErrors::CheckRange(index, count, m_Size);
        T* data = Data();
        std::move(data + index + count, data + m_Size, data + index);
        ClearSlots(m_Size - count, m_Size);
        m_Size -= count;
        Fields::BumpVersion();
    }

    // Removes every element match accepts, keeping the order of the rest;
    // returns how many went. Elements are swapped, not copied, so a match
    // that raises leaves every element in the list; one that changes the
    // list raises InvalidOperationException afterwards.
    template<class Match>
    int32_t RemoveWhere(Match&& match)
    {
        const int32_t size = m_Size;
        int32_t kept = 0;
        RunOnPinnedItems([&](T* data) {
            for (int32_t i = 0; i < size; ++i)
                if (!match(data[i]))
                    std::swap(data[kept++], data[i]);
        });
        ClearSlots(kept, size);
        m_Size = kept;
        Fields::BumpVersion();
        return size - kept;
    }

    int32_t RemoveAll(const Ref<Predicate<T>>& match)
    {
        if (match.IsNull())
            RaiseArgumentNullException("match");
        return RemoveWhere([&match](const T& value) { return match->Invoke(value); });
    }

    void Clear()
    {
        ClearSlots(0, m_Size);
        m_Size = 0;
        Fields::BumpVersion();
    }

    void Reverse()
    {
        std::reverse(Data(), Data() + m_Size);
        Fields::BumpVersion();
    }

    // Ordered by the element type's default order (numbers, strings).
    void Sort()
        requires DefaultEquality::Orderable<T>
    {
        SortWith([](const T& a, const T& b) { return ScriptOrdering<T>::Compare(a, b); });
    }
    // A null comparer: the default order, InvalidOperationException for
    // elements without one.
    void Sort(const Ref<IComparer<T>>& comparer)
    {
        if (!comparer.IsNull())
            SortWith([&comparer](const T& a, const T& b) { return comparer->Compare(a, b); });
        else if constexpr (DefaultEquality::Orderable<T>)
            Sort();
        else if (m_Size > 1)
            CollectionErrors::RaiseNoDefaultOrder();
    }

    void Sort(const Ref<Comparison<T>>& comparison)
    {
        if (comparison.IsNull())
            RaiseArgumentNullException("comparison");
        SortWith([&comparison](const T& a, const T& b) { return comparison->Invoke(a, b); });
    }

    // Stable; compare(a, b) returns negative, zero or positive. A compare
    // that changes the list raises InvalidOperationException afterwards.
    template<class Compare>
    void SortWith(Compare&& compare)
    {
        const int32_t size = m_Size;
        if (size < 2)
        {
            Fields::BumpVersion();
            return;
        }
        Ref<Array<T>> scratch = Array<T>::New(size);
        ScriptPin pinScratch(scratch);
        RunOnPinnedItems([&](T* data) { MergeSort::Sort(data, CollectionStorage::Elements(scratch), size, compare); });
    }

    Ref<Array<T>> ToArray() const { return Fields::CopyToArray(); }

    bool Advance(int32_t& cursor, T& item) const
    {
        if (static_cast<uint32_t>(cursor) >= static_cast<uint32_t>(m_Size))
            return false;
        item = Data()[cursor++];
        return true;
    }

    static void RegisterScriptMembers(ScriptClassBuilder<List>& builder)
    {
        builder.Serializable()
            .Field("_items", &Fields::m_Items, kFieldPrivate)
            .Field("_size", &Fields::m_Size, kFieldPrivate)
            .Field("_version", &Fields::m_Version, kFieldPrivate)
            .template Method<&List::get_Count>("get_Count")
            .template Method<&List::get_Capacity>("get_Capacity")
            .template Method<&List::set_Capacity>("set_Capacity")
            .template Method<&List::get_Item>("get_Item")
            .template Method<&List::set_Item>("set_Item")
            .template Method<&List::Add>("Add")
            .template Method<&List::AddRange>("AddRange")
            .template Method<&List::Insert>("Insert")
            .template Method<&List::InsertRange>("InsertRange")
            .template Method<&List::IndexOf>("IndexOf")
            .template Method<&List::Contains>("Contains")
            .template Method<&List::Remove>("Remove")
            .template Method<&List::RemoveAt>("RemoveAt")
            .template Method<&List::RemoveRange>("RemoveRange")
            .template Method<&List::RemoveAll>("RemoveAll")
            .template Method<&List::Clear>("Clear")
            .template Method<&List::Reverse>("Reverse")
            .template Method<static_cast<void (List::*)(const Ref<IComparer<T>>&)>(&List::Sort)>("Sort")
            .template Method<static_cast<void (List::*)(const Ref<Comparison<T>>&)>(&List::Sort)>("Sort")
            .template Method<&List::ToArray>("ToArray")
            .template Method<&List::GetTypedEnumerator>("GetEnumerator")
            .template Method<&List::GetEnumerator>("System.Collections.IEnumerable.GetEnumerator", kMethodPrivate);
    }

private:
    // The counts word that adds one to the count and one to the version.
    static constexpr uint64_t kOneOfEachCount = (uint64_t(1) << 32) | 1;

    // Add on a full array. A value that is one of this list's elements
    // stays readable: the old array lives on until a collection.
    __attribute__((noinline)) void AddGrowing(const T& value)
    {
        Reserve(int64_t(m_Size) + 1)[m_Size] = value;
        ++m_Size;
        Fields::BumpVersion();
    }

    // Runs work over the item array while script code it calls may run,
    // collect or change the list: the array stays pinned, and the version
    // tells afterwards whether the list changed under it.
    template<class Work>
    void RunOnPinnedItems(Work&& work)
    {
        Ref<Array<T>> items = m_Items;
        ScriptPin pin(items);
        Fields::BumpVersion();
        const int32_t version = m_Version;
        work(CollectionStorage::Elements(items));
        if (m_Version != version || m_Items.GetObject() != items.GetObject())
            CollectionErrors::RaiseModifiedDuringEnumeration();
    }
};
