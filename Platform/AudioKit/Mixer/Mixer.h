#pragma once
// Renders the graph one block at a time: applies the graph commands posted
// since the last block, pulls the root unit (each unit once per block),
// advances the DSP clock by the block length. Render runs on one thread at a
// time: the output's mixer thread, or the caller of System::MixBlocks.
#include <atomic>
#include <cstdint>
#include "Platform/AudioKit/Mixer/GraphCommands.h"
#include "Platform/AudioKit/Mixer/Voices.h"

namespace AudioKit
{
    class DSP;

    class Mixer
    {
    public:
        Mixer(unsigned int blockLength, int channels);
        ~Mixer();
        Mixer(const Mixer&) = delete;
        Mixer& operator=(const Mixer&) = delete;
        // False when the memory for the mixer's silence was refused.
        bool IsReady() const { return m_Silence != nullptr; }

        unsigned int GetBlockLength() const { return m_BlockLength; }
        int GetChannels() const { return m_Channels; }
        uint64_t GetClock() const { return m_Clock.load(std::memory_order_acquire); }
        void SetRoot(DSP* root) { m_Root = root; }
        Voices& GetVoices() { return m_Voices; }

        // Main thread.
        void Post(CommandBatch& batch) { m_Commands.Post(batch); }
        GraphCommand* TakeApplied() { return m_Commands.TakeApplied(); }
        // Returns once the block in progress (if any) has ended: whatever was
        // posted before is then out of the mixer's reach.
        void WaitForBlockInProgress() const;
        // With no block rendering any more (the output stopped): applies what
        // is still pending on the calling thread.
        void ApplyPendingWhileStopped();

        // One block; out (may be null) gets blockLength × channels floats.
        void RenderBlock(float* out);

    private:
        friend struct SystemTestAccess;
        friend class Voices;

        void Apply(GraphCommand& command);
        const float* Render(DSP& unit);

        unsigned int m_BlockLength;
        int m_Channels;
        DSP* m_Root = nullptr;
        // One block of the most channels, all zero: the input of every unit
        // without inputs.
        float* m_Silence = nullptr;
        GraphCommandQueue m_Commands;
        Voices m_Voices{ *this };
        std::atomic<uint64_t> m_Clock{ 0 };
        std::atomic<bool> m_InBlock{ false };
        std::atomic<uint32_t> m_BlocksDone{ 0 };
        uint64_t m_Block = 0;
    };
}
