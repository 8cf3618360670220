/*
 * Chains commands through their own next pointers, newest first, and moves whole chains between
 * threads with single atomic operations on a list head.
 */
#include "Platform/AudioKit/Mixer/GraphCommands.h"

namespace AudioKit
{
    void CommandBatch::Add(GraphCommand& command, GraphCommand::Kind kind, void* target)
    {
        command.kind = kind;
        command.target = target;
        // Adding A and then B gives B -> A, with B newest and A oldest.
        command.next = m_Newest;
        m_Newest = &command;
        if (m_Oldest == nullptr)
            m_Oldest = &command;
    }

    void GraphCommandQueue::Post(CommandBatch& batch)
    {
        if (batch.IsEmpty())
            return;
        // One exchange publishes the whole batch; the oldest command is tied to whatever was still
        // pending.
        PushChain(m_Pending, batch.m_Newest, batch.m_Oldest);
        batch = CommandBatch();
    }

    GraphCommand* GraphCommandQueue::TakeApplied()
    {
        // Acquire pairs with the push, so the main thread sees the mixer's writes to these objects
        // before it frees them.
        return m_Applied.exchange(nullptr, std::memory_order_acquire);
    }

    GraphCommand* GraphCommandQueue::Reverse(GraphCommand* first)
    {
        GraphCommand* reversed = nullptr;
        while (first != nullptr)
        {
            GraphCommand* next = first->next;
            first->next = reversed;
            reversed = first;
            first = next;
        }
        return reversed;
    }

    // Only ever one taker, which takes the whole chain: no pointer can be
    // popped and pushed again under a compare, so there is no ABA.
    void GraphCommandQueue::PushChain(std::atomic<GraphCommand*>& head, GraphCommand* first, GraphCommand* last)
    {
        GraphCommand* old = head.load(std::memory_order_relaxed);
        do
            last->next = old;
        while (!head.compare_exchange_weak(old, first, std::memory_order_seq_cst, std::memory_order_relaxed));
    }
}
