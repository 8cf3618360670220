#include "Runtime/Objects/BaseClasses/ObjectEvents.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Memory/TempAllocation.h"
#include "Runtime/Core/Threads/AtomicOperations.h"

static_assert(sizeof(EventCallbackNode) == 32, "event nodes fill the pool's 32-byte elements");

static MemoryPool* s_EventPool = nullptr;

MemoryPool* GetObjectEventPool()
{
    return s_EventPool;
}

void CreateObjectEventPool()
{
    if (s_EventPool == nullptr)
        s_EventPool = NewWithLabel<MemoryPool>(kMemManager, kMemManager, 0, "EventManager", 32u, 4096u, 16u);
}

void DestroyObjectEventPool()
{
    DeleteWithLabel(s_EventPool, kMemManager);
    s_EventPool = nullptr;
}

// Drops one reference; the last one returns the node to the pool.
static void ReleaseNode(EventCallbackNode* node)
{
    if (AtomicAdd32(&node->referenceCount, -1) == 0 && s_EventPool != nullptr)
        s_EventPool->Deallocate(node);
}

void Object::AddEvent(ObjectEventCallback callback, void* userData)
{
    void* memory = s_EventPool != nullptr ? s_EventPool->AllocateOne() : nullptr;
    if (memory == nullptr)
    {
        ErrorString("Cannot add an event callback: no event node could be allocated.", m_InstanceID);
        return;
    }
    m_EventList = new (memory) EventCallbackNode{ userData, m_EventList, callback, 1 };
}

void Object::RemoveEvent(ObjectEventCallback callback, void* userData)
{
    for (EventCallbackNode** link = &m_EventList; *link != nullptr; link = &(*link)->next)
    {
        EventCallbackNode* node = *link;
        if (node->callback != callback || node->userData != userData)
            continue;
        *link = node->next;
        ReleaseNode(node);
        return;
    }
}

bool Object::HasEvent(ObjectEventCallback callback, void* userData) const
{
    for (const EventCallbackNode* node = m_EventList; node != nullptr; node = node->next)
        if (node->callback == callback && node->userData == userData)
            return true;
    return false;
}

void Object::InvokeEvent(int32_t eventType)
{
    if (m_EventList == nullptr)
        return;
    // The walk keeps its own copy of the list: a callback that removes a
    // node further on relinks its neighbour, and a walk that followed the
    // links would never reach that node again to free it.
    size_t count = 0;
    for (const EventCallbackNode* node = m_EventList; node != nullptr; node = node->next)
        ++count;
    ALLOC_TEMP(nodes, EventCallbackNode*, count);
    if (nodes == nullptr)
        return;
    size_t index = 0;
    for (EventCallbackNode* node = m_EventList; node != nullptr; node = node->next)
    {
        AtomicAdd32(&node->referenceCount, 1);
        nodes[index++] = node;
    }
    // The object itself may be destroyed by a callback: only the nodes are
    // touched from here on.
    for (index = 0; index < count; ++index)
    {
        EventCallbackNode* node = nodes[index];
        // A count of 1 is this walk's own: the node has left the list.
        if (node->referenceCount > 1)
            node->callback(node->userData, this, eventType);
        ReleaseNode(node);
    }
}

void Object::ReleaseAllEvents()
{
    EventCallbackNode* node = m_EventList;
    m_EventList = nullptr;
    while (node != nullptr)
    {
        EventCallbackNode* next = node->next;
        ReleaseNode(node);
        node = next;
    }
}
