#pragma once
// How graph changes made on the main thread reach the mixer: a lock-free
// queue of commands that the mixer applies at the start of a block. The
// commands live inside the objects they change (a connection is linked once
// and unlinked once; a unit and a group are retired once), so posting never
// allocates. Applied commands come back to the main thread, which frees what
// they retired: the mixer has by then stopped seeing it.
#include <atomic>

namespace AudioKit
{
    struct GraphCommand
    {
        enum Kind
        {
            kLinkConnection, // the mixer starts pulling the connection
            kUnlinkConnection, // the mixer stops; the connection is freed once back
            kRetireUnit, // nothing for the mixer; the unit is freed once back
            kRetireGroup, // likewise for a channel group
            kLinkVoice, // the mixer starts playing a channel
            kUnlinkVoice, // the mixer lets it go; its slot is free once back
        };

        GraphCommand* next = nullptr;
        Kind kind;
        void* target;
    };

    // Commands of one change, posted together so the mixer never sees half
    // of it.
    class CommandBatch
    {
    public:
        void Add(GraphCommand& command, GraphCommand::Kind kind, void* target);
        bool IsEmpty() const { return m_Newest == nullptr; }

    private:
        friend class GraphCommandQueue;
        GraphCommand* m_Newest = nullptr;
        GraphCommand* m_Oldest = nullptr;
    };

    class GraphCommandQueue
    {
    public:
        // Main thread.
        void Post(CommandBatch& batch);
        // The commands the mixer has applied since the last call, newest first.
        GraphCommand* TakeApplied();

        // Mixer side (one thread at a time): every posted command in posting
        // order, then all of them onto the applied list.
        template<class Apply>
        void ApplyPending(Apply&& apply)
        {
            GraphCommand* newest = m_Pending.exchange(nullptr, std::memory_order_seq_cst);
            if (newest == nullptr)
                return;
            GraphCommand* oldest = Reverse(newest);
            for (GraphCommand* command = oldest; command != nullptr; command = command->next)
                apply(*command);
            // Reversed again, newest first, to join the applied list.
            Reverse(oldest);
            PushChain(m_Applied, newest, oldest);
        }

    private:
        // Reverses the chain and returns its new first element.
        static GraphCommand* Reverse(GraphCommand* first);
        static void PushChain(std::atomic<GraphCommand*>& head, GraphCommand* first, GraphCommand* last);

        std::atomic<GraphCommand*> m_Pending{ nullptr };
        std::atomic<GraphCommand*> m_Applied{ nullptr };
    };
}
