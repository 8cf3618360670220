#pragma once
// The nodes of the objects' event-callback lists and the pool they come from.
#include <cstdint>
#include "Runtime/Objects/BaseClasses/Object.h"

class MemoryPool;

struct EventCallbackNode
{
    void* userData;
    EventCallbackNode* next;
    ObjectEventCallback callback;
    // 1 while the node is in a list, plus 1 for each invocation walking it.
    int32_t referenceCount;
};

// The "EventManager" pool (label Manager, 32-byte elements, 4096-byte
// blocks): null before start-up and after shut-down.
MemoryPool* GetObjectEventPool();
void CreateObjectEventPool();
// Nodes still in lists become invalid.
void DestroyObjectEventPool();
