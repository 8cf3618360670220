#pragma once
// Queue<T> ("System.Collections.Generic.Queue`1"): a ring over the array,
// from head to tail; enumerates in queue order.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"

template<class T> class Queue;

template<class T>
class QueueFields : public ScriptObject
{
    // Its registration names the fields through this class.
    friend class Queue<T>;

protected:
    Ref<Array<T>> m_Array;
    int32_t m_Head = 0;
    int32_t m_Tail = 0;
    int32_t m_Size = 0;
    int32_t m_Version = 0;
};

template<class T>
class Queue : public QueueFields<T>, public Generic::IEnumerable<T>, public IEnumerable, public ICollection
{
    TARVO_CORLIB_GENERIC_CLASS(Queue, ScriptObject, "Queue", "System.Collections.Generic", GenericArguments<T>, Generic::IEnumerable<T>, IEnumerable,
        ICollection)
public:
    using ItemType = T;
    TARVO_COLLECTION_ENUMERATION(Queue)
    using Fields = QueueFields<T>;
    using Fields::m_Array;
    using Fields::m_Head;
    using Fields::m_Tail;
    using Fields::m_Size;
    using Fields::m_Version;

public:
    void Ctor() { m_Array = Array<T>::New(0); }

    int32_t get_Count() override { return m_Size; }
    int32_t GetCount() const { return m_Size; }
    int32_t GetVersion() const { return m_Version; }

    void Enqueue(const T& value)
    {
        if (m_Size == m_Array->GetLength())
            Reallocate(CollectionStorage::GrowCapacity(m_Size, int64_t(m_Size) + 1));
        Data()[m_Tail] = value;
        m_Tail = Next(m_Tail);
        ++m_Size;
        BumpCollectionVersion(m_Version);
    }

    T Dequeue()
    {
        const T head = Peek();
        CollectionStorage::ClearSlot(Data()[m_Head]);
        m_Head = Next(m_Head);
        --m_Size;
        BumpCollectionVersion(m_Version);
        return head;
    }

    // Raises InvalidOperationException when empty.
    T Peek() const
    {
        if (m_Size == 0)
            CollectionErrors::RaiseEmpty("Queue empty.");
        return Data()[m_Head];
    }

    bool Contains(const T& value) const
    {
        for (int32_t i = 0; i < m_Size; ++i)
            if (ScriptEquality<T>::Equals(At(i), value))
                return true;
        return false;
    }

    void Clear()
    {
        // Only the live slots, [head, head + size) around the ring, hold
        // values: Dequeue wipes the slot it leaves and a grown array starts
        // empty, so the rest are empty already. A pooled queue's capacity
        // can be far above what it holds when it is cleared, and most hold
        // a value or two: one walk round the ring, each slot wiped as
        // Dequeue wipes one. The capacity is read once: stepping with Next
        // goes through the checked array field every slot, reloaded after
        // each store since a slot may alias it.
        T* const data = Data();
        const int32_t capacity = m_Array->GetLength();
        for (int32_t i = 0, slot = m_Head; i < m_Size; ++i, slot = slot + 1 == capacity ? 0 : slot + 1)
            CollectionStorage::ClearSlot(data[slot]);
        m_Head = m_Tail = m_Size = 0;
        BumpCollectionVersion(m_Version);
    }

    Ref<Array<T>> ToArray() const
    {
        Ref<Array<T>> result = Array<T>::New(m_Size);
        CopyInOrder(CollectionStorage::Elements(result));
        return result;
    }

    bool Advance(int32_t& cursor, T& item) const
    {
        if (static_cast<uint32_t>(cursor) >= static_cast<uint32_t>(m_Size))
            return false;
        item = At(cursor++);
        return true;
    }

    static void RegisterScriptMembers(ScriptClassBuilder<Queue>& builder)
    {
        builder.Field("_array", &Fields::m_Array, kFieldPrivate)
            .Field("_head", &Fields::m_Head, kFieldPrivate)
            .Field("_tail", &Fields::m_Tail, kFieldPrivate)
            .Field("_size", &Fields::m_Size, kFieldPrivate)
            .Field("_version", &Fields::m_Version, kFieldPrivate)
            .template Method<&Queue::get_Count>("get_Count")
            .template Method<&Queue::Enqueue>("Enqueue")
            .template Method<&Queue::Dequeue>("Dequeue")
            .template Method<&Queue::Peek>("Peek")
            .template Method<&Queue::Contains>("Contains")
            .template Method<&Queue::Clear>("Clear")
            .template Method<&Queue::ToArray>("ToArray")
            .template Method<&Queue::GetTypedEnumerator>("GetEnumerator")
            .template Method<&Queue::GetEnumerator>("System.Collections.IEnumerable.GetEnumerator", kMethodPrivate);
    }

private:
    T* Data() const { return CollectionStorage::Elements(m_Array); }
    int32_t Next(int32_t index) const { return index + 1 == m_Array->GetLength() ? 0 : index + 1; }
    // The i-th element from the head.
    const T& At(int32_t i) const
    {
        const int32_t capacity = m_Array->GetLength();
        return Data()[m_Head < capacity - i ? m_Head + i : m_Head + i - capacity];
    }

    void CopyInOrder(T* destination) const
    {
        for (int32_t i = 0; i < m_Size; ++i)
            destination[i] = At(i);
    }

    void Reallocate(int32_t capacity)
    {
        Ref<Array<T>> array = Array<T>::New(capacity);
        CopyInOrder(CollectionStorage::Elements(array));
        m_Array = array;
        m_Head = 0;
        m_Tail = m_Size == capacity ? 0 : m_Size;
    }
};
