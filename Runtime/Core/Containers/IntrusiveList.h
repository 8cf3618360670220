#pragma once
// IntrusiveList: a circular doubly linked list whose links live inside the
// elements. The list is one node, the head; an empty list's head points at
// itself, a node in no list has both links null. New elements go to the
// front, so walking backwards from the head visits them oldest first.

class IntrusiveListNode
{
public:
    IntrusiveListNode() : m_Next(nullptr), m_Prev(nullptr) {}
    // A destroyed node must not stay reachable from its neighbours.
    ~IntrusiveListNode() { RemoveFromList(); }

    // Links are identities: a copy would claim a place it does not hold.
    IntrusiveListNode(const IntrusiveListNode&) = delete;
    IntrusiveListNode& operator=(const IntrusiveListNode&) = delete;

    bool IsInList() const { return m_Next != nullptr; }
    IntrusiveListNode* GetNext() const { return m_Next; }
    IntrusiveListNode* GetPrev() const { return m_Prev; }

    // Joins the neighbours and clears both links; a node in no list is left alone.
    void RemoveFromList()
    {
        if (m_Next == nullptr)
            return;
        m_Next->m_Prev = m_Prev;
        m_Prev->m_Next = m_Next;
        m_Next = nullptr;
        m_Prev = nullptr;
    }

    // Leaves any list first, then links between position and its next node.
    void InsertAfter(IntrusiveListNode& position)
    {
        RemoveFromList();
        m_Prev = &position;
        m_Next = position.m_Next;
        m_Next->m_Prev = this;
        position.m_Next = this;
    }

private:
    template<class T> friend class IntrusiveList;

    IntrusiveListNode* m_Next;
    IntrusiveListNode* m_Prev;
};

// A node kept as a member inside its element rather than at its start; it
// knows the element that owns it.
template<class Owner>
class IntrusiveListOwnedNode : public IntrusiveListNode
{
public:
    explicit IntrusiveListOwnedNode(Owner* owner = nullptr) : m_Owner(owner) {}
    Owner* GetOwner() const { return m_Owner; }
    void SetOwner(Owner* owner) { m_Owner = owner; }

private:
    Owner* m_Owner;
};

// T is the node type: a class derived from IntrusiveListNode.
template<class T>
class IntrusiveList
{
public:
    IntrusiveList() { MakeEmpty(); }
    // Unlinks every element, so none points at a dead head.
    ~IntrusiveList() { clear(); }

    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;

    bool empty() const { return m_Root.m_Next == &m_Root; }
    // The newest element, and the oldest; null when the list is empty.
    T* front() const { return empty() ? nullptr : Cast(m_Root.m_Next); }
    T* back() const { return empty() ? nullptr : Cast(m_Root.m_Prev); }

    void push_front(T& node) { node.InsertAfter(m_Root); }

    // Moves the oldest element of the non-empty other list to the front of
    // this one: push_front(*other.back()) without the general unlinking.
    void TakeBackOf(IntrusiveList& other)
    {
        IntrusiveListNode* node = other.m_Root.m_Prev;
        IntrusiveListNode* before = node->m_Prev;
        before->m_Next = &other.m_Root;
        other.m_Root.m_Prev = before;
        IntrusiveListNode* front = m_Root.m_Next;
        node->m_Next = front;
        node->m_Prev = &m_Root;
        front->m_Prev = node;
        m_Root.m_Next = node;
    }

    // The two lists exchange their whole contents.
    void swap(IntrusiveList& other)
    {
        IntrusiveListNode* first = empty() ? nullptr : m_Root.m_Next;
        IntrusiveListNode* last = m_Root.m_Prev;
        Adopt(other.empty() ? nullptr : other.m_Root.m_Next, other.m_Root.m_Prev);
        other.Adopt(first, last);
    }

    // Unlinks every element, oldest first; the elements are not destroyed.
    void clear()
    {
        IntrusiveListNode* node = m_Root.m_Prev;
        while (node != &m_Root)
        {
            IntrusiveListNode* prev = node->m_Prev;
            node->m_Next = nullptr;
            node->m_Prev = nullptr;
            node = prev;
        }
        MakeEmpty();
    }

    // Forward order, newest first.
    class iterator
    {
    public:
        explicit iterator(IntrusiveListNode* node) : m_Node(node) {}
        T& operator*() const { return *Cast(m_Node); }
        T* operator->() const { return Cast(m_Node); }
        iterator& operator++() { m_Node = m_Node->GetNext(); return *this; }
        bool operator==(const iterator& other) const { return m_Node == other.m_Node; }

    private:
        IntrusiveListNode* m_Node;
    };
    iterator begin() { return iterator(m_Root.m_Next); }
    iterator end() { return iterator(&m_Root); }

    // Visits the elements oldest first while the caller may remove any
    // element (visited or not) or link new ones, which this pass skips. The
    // elements wait in a private list and each is put back at the front of
    // the original list just before its visit, so the list ends in its old
    // order.
    class RemovalSafeIterator
    {
    public:
        explicit RemovalSafeIterator(IntrusiveList& list) : m_List(&list), m_Current(nullptr) { m_Pending.swap(list); }
        // Stopping early must not leave elements linked to the private head.
        ~RemovalSafeIterator() { while (Next()) {} }

        RemovalSafeIterator(const RemovalSafeIterator&) = delete;
        RemovalSafeIterator& operator=(const RemovalSafeIterator&) = delete;

        // Moves to the next element; false, with no current element, at the end.
        bool Next()
        {
            m_Current = m_Pending.back();
            if (m_Current == nullptr)
                return false;
            m_List->TakeBackOf(m_Pending);
            return true;
        }

        T* GetCurrent() const { return m_Current; }
        T& operator*() const { return *m_Current; }
        T* operator->() const { return m_Current; }

    private:
        IntrusiveList m_Pending;
        IntrusiveList* m_List;
        T* m_Current;
    };

private:
    static T* Cast(IntrusiveListNode* node) { return static_cast<T*>(node); }

    void MakeEmpty()
    {
        m_Root.m_Next = &m_Root;
        m_Root.m_Prev = &m_Root;
    }

    // Takes the chain first..last (null first: nothing) as this list's contents.
    void Adopt(IntrusiveListNode* first, IntrusiveListNode* last)
    {
        if (first == nullptr)
        {
            MakeEmpty();
            return;
        }
        m_Root.m_Next = first;
        m_Root.m_Prev = last;
        first->m_Prev = &m_Root;
        last->m_Next = &m_Root;
    }

    IntrusiveListNode m_Root;
};
