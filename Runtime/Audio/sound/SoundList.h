#pragma once
// The intrusive lists of the sound manager, its sounds and their channels:
// each member carries one node per list it can be in, so listing and
// unlisting allocate nothing. A node leaves its list when it is destroyed.
#include <cstddef>

template<class T> class SoundList;

template<class T>
class SoundListNode
{
public:
    explicit SoundListNode(T* owner) : m_Owner(owner) {}
    SoundListNode(const SoundListNode&) = delete;
    SoundListNode& operator=(const SoundListNode&) = delete;
    ~SoundListNode() { RemoveFromList(); }

    T* GetOwner() const { return m_Owner; }
    SoundListNode* GetNext() const { return m_Next; }
    bool IsInList() const { return m_List != nullptr; }
    bool IsIn(const SoundList<T>& list) const { return m_List == &list; }
    void RemoveFromList()
    {
        if (m_List != nullptr)
            m_List->Remove(*this);
    }

private:
    friend class SoundList<T>;
    T* m_Owner;
    SoundListNode* m_Previous = nullptr;
    SoundListNode* m_Next = nullptr;
    SoundList<T>* m_List = nullptr;
};

template<class T>
class SoundList
{
public:
    SoundList() = default;
    SoundList(const SoundList&) = delete;
    SoundList& operator=(const SoundList&) = delete;
    ~SoundList() { Clear(); }

    bool IsEmpty() const { return m_Head == nullptr; }
    size_t GetCount() const { return m_Count; }
    SoundListNode<T>* GetFirst() const { return m_Head; }

    // Moves the node to the end of this list, out of any list it is in.
    void PushBack(SoundListNode<T>& node)
    {
        node.RemoveFromList();
        node.m_List = this;
        node.m_Previous = m_Tail;
        node.m_Next = nullptr;
        if (m_Tail != nullptr)
            m_Tail->m_Next = &node;
        else
            m_Head = &node;
        m_Tail = &node;
        ++m_Count;
    }

    // Moves the node to the start of this list, out of any list it is in.
    void PushFront(SoundListNode<T>& node)
    {
        node.RemoveFromList();
        node.m_List = this;
        node.m_Previous = nullptr;
        node.m_Next = m_Head;
        if (m_Head != nullptr)
            m_Head->m_Previous = &node;
        else
            m_Tail = &node;
        m_Head = &node;
        ++m_Count;
    }

    void Remove(SoundListNode<T>& node)
    {
        if (node.m_List != this)
            return;
        (node.m_Previous != nullptr ? node.m_Previous->m_Next : m_Head) = node.m_Next;
        (node.m_Next != nullptr ? node.m_Next->m_Previous : m_Tail) = node.m_Previous;
        node.m_Previous = node.m_Next = nullptr;
        node.m_List = nullptr;
        --m_Count;
    }

    // Unlinks every node, destroying nothing.
    void Clear()
    {
        while (m_Head != nullptr)
            Remove(*m_Head);
    }

private:
    SoundListNode<T>* m_Head = nullptr;
    SoundListNode<T>* m_Tail = nullptr;
    size_t m_Count = 0;
};
