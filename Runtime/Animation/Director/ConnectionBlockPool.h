#pragma once
// The pooled connection blocks of playables, by size class: a block of class
// s has room for 4 << s inputs and as many outputs. A playable that outgrows
// its block moves to a block of the next class; only the largest class grows
// its arrays in place. The free stacks and counts are lock-free, as worker
// jobs take blocks while the main thread does too.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Threads/AtomicStack.h"

class Playable;

// The playable pointer 2 marks a port reserved for a caller: a free output,
// an input that refuses connections.
inline Playable* const kReservedPlayablePort = reinterpret_cast<Playable*>(uintptr_t(2));

struct PlayableConnection
{
    float weight;
    Playable* playable;
};

struct ConnectionBlock
{
    AtomicNode link;
    dynamic_array<PlayableConnection> inputs;
    dynamic_array<PlayableConnection> outputs;
    int32_t sizeClass = 0;
};

class ConnectionBlockPool
{
public:
    enum { kSizeClassCount = 5 };

    ConnectionBlockPool();
    // Frees every pooled block; blocks still handed out are the owners'.
    ~ConnectionBlockPool();
    ConnectionBlockPool(const ConnectionBlockPool&) = delete;
    ConnectionBlockPool& operator=(const ConnectionBlockPool&) = delete;

    // An empty block of the class; a block made because the class ran dry
    // asks for a refill. Null only when no memory was left.
    ConnectionBlock* Take(int32_t sizeClass);
    void Return(ConnectionBlock* block);
    // The block with room for one more input: the same block, one of the next
    // class holding copies of both arrays (the old one returned), or, at the
    // largest class, the same block with both arrays doubled.
    ConnectionBlock* Grow(ConnectionBlock* block);
    // When a class ran dry since the last refill: every class with blocks and
    // an empty free stack gets as many new free blocks as it has in total.
    void Refill();

    int32_t GetTotalCount(int32_t sizeClass) const { return m_Classes[sizeClass].total.load(); }
    int32_t GetInUseCount(int32_t sizeClass) const { return m_Classes[sizeClass].inUse.load(); }

private:
    struct SizeClass
    {
        AtomicStack* free = nullptr;
        std::atomic<int32_t> total{0};
        std::atomic<int32_t> inUse{0};
    };

    ConnectionBlock* NewBlock(int32_t sizeClass);

    SizeClass m_Classes[kSizeClassCount];
    float m_RefillFactor = 1.0f;
    std::atomic<bool> m_RefillWanted{false};
};
