#pragma once
// The caller-owned link of AtomicStack, AtomicQueue and AtomicList. A node is
// in at most one container at a time; containers never allocate or free the
// nodes passed to them.
#include <cstdint>

struct AtomicNode
{
    // The link is read by other threads while a container changes it, so it
    // is only touched atomically.
    AtomicNode* Next() const { return __atomic_load_n(&next, __ATOMIC_ACQUIRE); }
    void SetNext(AtomicNode* node) { __atomic_store_n(&next, node, __ATOMIC_RELEASE); }

    AtomicNode* next = nullptr;
    void* data[3] = {};
};
