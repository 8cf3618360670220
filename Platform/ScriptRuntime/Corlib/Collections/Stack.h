/*
 * Keeps a last-in, first-out stack in the growing array and count it takes from ListFields, with
 * index 0 as the bottom and m_Size - 1 as the top. Push and Pop work at the end of the array, so
 * no other element moves. Each change also bumps the version, while reads leave it alone. Advance
 * and ToArray turn the storage order round to give the top first.
 */
#pragma once
// Stack<T> ("System.Collections.Generic.Stack`1"): the list's shape, the top
// at the end; enumerates from the top down.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"

template<class T>
class Stack : public ListFields<T>, public Generic::IEnumerable<T>, public IEnumerable, public ICollection
{
    TARVO_CORLIB_GENERIC_CLASS(Stack, ScriptObject, "Stack", "System.Collections.Generic", GenericArguments<T>, Generic::IEnumerable<T>, IEnumerable,
        ICollection)
public:
    using ItemType = T;
    // The using declarations below are needed because ListFields<T> is a dependent base: a plain
    // m_Size would not be looked up in it.
    TARVO_COLLECTION_ENUMERATION(Stack)
    using Fields = ListFields<T>;
    using Fields::m_Items;
    using Fields::m_Size;
    using Fields::m_Version;
    using Fields::Data;

public:
    void Ctor() { m_Items = Array<T>::New(0); }

    int32_t get_Count() override { return m_Size; }

    void Push(const T& value)
    {
        // The pointer is taken from Reserve because growing can replace the array; one fetched
        // earlier could point into the old one.
        T* items = Fields::Reserve(int64_t(m_Size) + 1);
        items[m_Size++] = value;
        Fields::BumpVersion();
    }

    T Pop()
    {
        // Peek raises on an empty stack before anything has changed. The copy is needed because
        // the slot is wiped below.
        const T top = Peek();
        --m_Size;
        CollectionStorage::ClearSlot(Data()[m_Size]);
        Fields::BumpVersion();
        return top;
    }

    // Raises InvalidOperationException when empty.
    T Peek() const
    {
        if (m_Size == 0)
            CollectionErrors::RaiseEmpty("Stack empty.");
        return Data()[m_Size - 1];
    }

    bool Contains(const T& value) const
    {
        for (int32_t i = 0; i < m_Size; ++i)
            if (ScriptEquality<T>::Equals(Data()[i], value))
                return true;
        return false;
    }

    void Clear()
    {
        // The slots are wiped while m_Size still tells how many are live; m_Items itself stays in
        // place.
        Fields::ClearSlots(0, m_Size);
        m_Size = 0;
        Fields::BumpVersion();
    }

    // Top first, as enumeration gives it.
    Ref<Array<T>> ToArray() const
    {
        Ref<Array<T>> result = Fields::CopyToArray();
        // After pushing 1, 2, 3 the result is 3, 2, 1.
        std::reverse(CollectionStorage::Elements(result), CollectionStorage::Elements(result) + m_Size);
        return result;
    }

    bool Advance(int32_t& cursor, T& item) const
    {
        // The unsigned comparison also ends the run for a negative cursor.
        if (static_cast<uint32_t>(cursor) >= static_cast<uint32_t>(m_Size))
            return false;
        // The cursor counts down from the top: with three elements, cursor 0 reads index 2 and
        // cursor 2 reads index 0.
        item = Data()[m_Size - 1 - cursor++];
        return true;
    }

    static void RegisterScriptMembers(ScriptClassBuilder<Stack>& builder)
    {
        builder.Field("_array", &Fields::m_Items, kFieldPrivate)
            .Field("_size", &Fields::m_Size, kFieldPrivate)
            .Field("_version", &Fields::m_Version, kFieldPrivate)
            .template Method<&Stack::get_Count>("get_Count")
            .template Method<&Stack::Push>("Push")
            .template Method<&Stack::Pop>("Pop")
            .template Method<&Stack::Peek>("Peek")
            .template Method<&Stack::Contains>("Contains")
            .template Method<&Stack::Clear>("Clear")
            .template Method<&Stack::ToArray>("ToArray")
            .template Method<&Stack::GetTypedEnumerator>("GetEnumerator")
            .template Method<&Stack::GetEnumerator>("System.Collections.IEnumerable.GetEnumerator", kMethodPrivate);
    }
};
