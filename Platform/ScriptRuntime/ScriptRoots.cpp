/*
 * Keeps the references that native code holds in two intrusive doubly linked lists, one for
 * statics and one for pins. A node links itself in when constructed and unlinks itself when
 * destroyed, so the lists allocate nothing. The ForEach functions show each list's non-null
 * objects to a callback, and ClearAll empties the nodes without unlinking them.
 */
#include "Platform/ScriptRuntime/ScriptRoots.h"

#include <atomic>

// Plain spin lock and lists with constant initialisation: statics register
// during dynamic initialisation, before any start-up runs.
class ScriptRootList
{
public:
    constexpr ScriptRootList() : m_Head(nullptr) {}

    void Add(ScriptRootNode* node)
    {
        Lock();
        node->m_Previous = nullptr;
        node->m_Next = m_Head;
        if (m_Head != nullptr)
            m_Head->m_Previous = node;
        m_Head = node;
        Unlock();
    }

    void Remove(ScriptRootNode* node)
    {
        // A node without a predecessor is the head, so the head moves on instead.
        Lock();
        if (node->m_Previous != nullptr)
            node->m_Previous->m_Next = node->m_Next;
        else
            m_Head = node->m_Next;
        if (node->m_Next != nullptr)
            node->m_Next->m_Previous = node->m_Previous;
        Unlock();
    }

    void ForEach(void (*visit)(ScriptObject* object, void* context), void* context)
    {
        Lock();
        // The acquire load pairs with the release stores of StaticRef. The callback runs under a
        // lock that is not recursive, so it must not create or destroy a root of the same list.
        for (ScriptRootNode* node = m_Head; node != nullptr; node = node->m_Next)
            if (ScriptObject* object = __atomic_load_n(&node->m_Object, __ATOMIC_ACQUIRE))
                visit(object, context);
        Unlock();
    }

    void ClearAll()
    {
        Lock();
        // Nodes stay linked because their destructors still unlink them later.
        for (ScriptRootNode* node = m_Head; node != nullptr; node = node->m_Next)
            __atomic_store_n(&node->m_Object, nullptr, __ATOMIC_RELEASE);
        Unlock();
    }

private:
    void Lock()
    {
        while (m_Lock.test_and_set(std::memory_order_acquire))
            m_Lock.wait(true, std::memory_order_relaxed);
    }
    void Unlock()
    {
        m_Lock.clear(std::memory_order_release);
        m_Lock.notify_one();
    }

    std::atomic_flag m_Lock;
    ScriptRootNode* m_Head;
};

namespace
{
    constinit ScriptRootList s_Statics;
    constinit ScriptRootList s_Pins;

    ScriptRootList& ListFor(bool isStatic) { return isStatic ? s_Statics : s_Pins; }
}

ScriptRootNode::ScriptRootNode(Kind kind, ScriptObject* object)
    : m_Object(object), m_Kind(kind), m_Next(nullptr), m_Previous(nullptr)
{
    ListFor(m_Kind == kStatic).Add(this);
}

ScriptRootNode::~ScriptRootNode()
{
    // m_Kind must not change after construction, or the node would be unlinked under the wrong
    // list's lock.
    ListFor(m_Kind == kStatic).Remove(this);
}

namespace ScriptRoots
{
    void ForEachStatic(void (*visit)(ScriptObject* object, void* context), void* context) { s_Statics.ForEach(visit, context); }
    void ForEachPin(void (*visit)(ScriptObject* object, void* context), void* context) { s_Pins.ForEach(visit, context); }

    void ClearAll()
    {
        s_Statics.ClearAll();
        s_Pins.ClearAll();
    }
}
