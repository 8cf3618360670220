#pragma once
// An unbounded single-producer single-consumer queue of plain records: the
// loading thread pushes, the main thread reads. It grows by linked blocks;
// each new block has the size of the smallest power of two not below the
// capacity so far, so the capacity doubles. Blocks are freed only by
// FreeBlocks, which runs when the producer is done.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include "Runtime/Core/Memory/Memory.h"

template<class T>
class LoadOperationQueue
{
    static_assert(std::is_trivially_copyable_v<T>, "records are copied as bytes");

public:
    // firstBlockBytes: the size of the first block's records.
    explicit LoadOperationQueue(size_t firstBlockBytes) : m_FirstBlockBytes(firstBlockBytes) {}
    ~LoadOperationQueue() { FreeBlocks(); }
    LoadOperationQueue(const LoadOperationQueue&) = delete;
    LoadOperationQueue& operator=(const LoadOperationQueue&) = delete;

    // Producer side.
    void Push(const T& value)
    {
        Block* tail = m_Tail;
        if (tail == nullptr || tail->written.load(std::memory_order_relaxed) == tail->capacity)
        {
            const size_t bytes = tail == nullptr ? m_FirstBlockBytes : NextPowerOfTwo(m_CapacityBytes);
            Block* block = NewBlock(bytes);
            m_CapacityBytes += block->capacity * sizeof(T);
            if (tail == nullptr)
                m_Head.store(block, std::memory_order_release);
            else
                tail->next.store(block, std::memory_order_release);
            m_Tail = tail = block;
        }
        const size_t index = tail->written.load(std::memory_order_relaxed);
        tail->Items()[index] = value;
        tail->written.store(index + 1, std::memory_order_release);
    }

    // Consumer side: the oldest record not yet popped; false when none has
    // been pushed since.
    bool Peek(T& value)
    {
        Block* block = CurrentReadBlock();
        if (block == nullptr)
            return false;
        value = block->Items()[block->read];
        return true;
    }
    // Drops the record Peek gave.
    void Pop()
    {
        if (Block* block = CurrentReadBlock())
            ++block->read;
    }
    bool IsEmpty() { return CurrentReadBlock() == nullptr; }

    // Frees every block; neither side may run meanwhile.
    void FreeBlocks()
    {
        Block* block = m_Head.load(std::memory_order_acquire);
        while (block != nullptr)
        {
            Block* next = block->next.load(std::memory_order_acquire);
            FreeWithLabel(block, kMemSerialization);
            block = next;
        }
        m_Head.store(nullptr, std::memory_order_release);
        m_Read = nullptr;
        m_Tail = nullptr;
        m_CapacityBytes = 0;
    }

    // Total capacity of the blocks in bytes (producer side).
    size_t GetCapacityBytes() const { return m_CapacityBytes; }

private:
    struct Block
    {
        std::atomic<Block*> next;
        std::atomic<size_t> written;
        size_t read;
        size_t capacity;

        T* Items() { return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + ItemsOffset()); }
    };

    static constexpr size_t ItemsOffset() { return (sizeof(Block) + alignof(T) - 1) / alignof(T) * alignof(T); }

    static size_t NextPowerOfTwo(size_t value)
    {
        size_t power = 1;
        while (power < value)
            power <<= 1;
        return power;
    }

    static Block* NewBlock(size_t bytes)
    {
        const size_t capacity = bytes / sizeof(T) > 0 ? bytes / sizeof(T) : 1;
        void* memory = MallocWithLabel(ItemsOffset() + capacity * sizeof(T), alignof(Block) > alignof(T) ? alignof(Block) : alignof(T), kMemSerialization);
        Block* block = new (memory) Block;
        block->next.store(nullptr, std::memory_order_relaxed);
        block->written.store(0, std::memory_order_relaxed);
        block->read = 0;
        block->capacity = capacity;
        return block;
    }

    // The block holding the next unread record, moving past exhausted
    // blocks; null when nothing is unread.
    Block* CurrentReadBlock()
    {
        if (m_Read == nullptr)
        {
            m_Read = m_Head.load(std::memory_order_acquire);
            if (m_Read == nullptr)
                return nullptr;
        }
        for (;;)
        {
            if (m_Read->read < m_Read->written.load(std::memory_order_acquire))
                return m_Read;
            if (m_Read->read < m_Read->capacity)
                return nullptr;
            Block* next = m_Read->next.load(std::memory_order_acquire);
            if (next == nullptr)
                return nullptr;
            m_Read = next;
        }
    }

    const size_t m_FirstBlockBytes;
    // Producer.
    Block* m_Tail = nullptr;
    size_t m_CapacityBytes = 0;
    // Shared: published once by the first push.
    std::atomic<Block*> m_Head{ nullptr };
    // Consumer.
    Block* m_Read = nullptr;
};
