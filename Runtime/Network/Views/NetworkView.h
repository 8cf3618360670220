#pragma once
// What the game networking reads of a networked object's view: its ID, who
// owns it, its group, and per player slot whether it is in scope and has had
// its initial state. The network manager keeps every registered view on its
// lists; the view component itself lives outside the networking.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Network/Peer/SystemAddress.h"
#include "Runtime/Network/Views/NetworkViewID.h"

class GameObject;

struct NetworkView
{
    typedef std::vector<bool, stl_allocator<bool, kMemNetwork>> SlotBits;

    GameObject* gameObject = nullptr;
    NetworkViewID viewID;
    // The instance ID of the synchronised component.
    int32_t observedID = 0;
    // On a client, IP 0 for views another peer owns.
    SystemAddress ownerAddress;
    int32_t group = 0;
    // 0 off, 1 reliable delta-compressed, other values unreliable.
    int32_t stateSynchronization = 0;
    dynamic_array<uint8_t> lastState{ kMemNetwork };
    bool initialStateReceived = false;
    SlotBits initialStateSent;
    SlotBits scope;

    bool SynchronisesState() const { return stateSynchronization != 0; }
    // The slot in scope, the bits grown as needed.
    void SetInScope(size_t slot)
    {
        if (scope.size() <= slot)
            scope.resize(slot + 1, false);
        scope[slot] = true;
    }
    void ClearInitialStateSent(size_t slot)
    {
        if (slot < initialStateSent.size())
            initialStateSent[slot] = false;
    }
};
