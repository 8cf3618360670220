/*
 * Renders the unit graph one block at a time. RenderBlock applies the posted commands, then pulls
 * samples from the root: Render recurses into a unit's inputs, mixes them, adds the channels of a
 * group at its fader and runs the read callback. The block number keeps shared units from
 * rendering twice. A block flag and a counter of finished blocks let another thread wait until the
 * mixer has left a block.
 */
#include "Platform/AudioKit/Mixer/Mixer.h"
#include <algorithm>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Mixer/BufferLoops.h"

namespace AudioKit
{
    namespace
    {
        const char* const kMixerSource = "Mixer";

        // Mixes src (srcChannels) into dst (dstChannels) at `mix`: channels
        // wrap around the smaller count, so mono spreads over every channel
        // and extra channels fold onto the first ones. `first` writes in
        // place of adding. The buffers never overlap (each unit has its own).
        void MixInto(float* __restrict dst, int dstChannels, const float* __restrict src, int srcChannels, unsigned int frames, float mix, bool first)
        {
            if (dstChannels == srcChannels)
            {
                ScaleBuffer(dst, src, size_t(frames) * dstChannels, mix, !first);
                return;
            }
            // The loop below only adds, and several source channels may land on one output
            // channel, so the first input needs a cleared buffer.
            if (first)
                std::fill_n(dst, size_t(frames) * dstChannels, 0.0f);
            const int channels = std::max(dstChannels, srcChannels);
            for (unsigned int frame = 0; frame < frames; ++frame)
            {
                float* out = dst + size_t(frame) * dstChannels;
                const float* in = src + size_t(frame) * srcChannels;
                // Mono into stereo reads in[0] for both outputs. Stereo into mono adds in[0] and
                // in[1] to out[0], a sum and not an average.
                for (int c = 0; c < channels; ++c)
                    out[c % dstChannels] += in[c % srcChannels] * mix;
            }
        }
    }

    Mixer::Mixer(unsigned int blockLength, int channels) : m_BlockLength(blockLength), m_Channels(channels)
    {
        // Sized for the widest unit, since units of different channel counts share this buffer as
        // their input.
        const size_t floats = size_t(blockLength) * kMaxChannels;
        m_Silence = static_cast<float*>(KitAllocate(floats * sizeof(float), MEMORY_DSP_BUFFER, kMixerSource));
        if (m_Silence != nullptr)
            std::fill_n(m_Silence, floats, 0.0f);
    }

    Mixer::~Mixer()
    {
        KitFree(m_Silence, MEMORY_DSP_BUFFER, kMixerSource);
    }

    void Mixer::WaitForBlockInProgress() const
    {
        // Paired with RenderBlock's store of m_InBlock before it takes the
        // commands: either this load sees the block or that block sees the
        // commands posted before this call.
        const uint32_t done = m_BlocksDone.load(std::memory_order_seq_cst);
        if (!m_InBlock.load(std::memory_order_seq_cst))
            return;
        // The count was read before the flag, so a block that ends in between has already changed
        // it and the wait returns at once.
        m_BlocksDone.wait(done, std::memory_order_seq_cst);
    }

    void Mixer::ApplyPendingWhileStopped()
    {
        // The caller takes the mixer's role here, so no block may be rendering meanwhile: the
        // queue allows one applying thread at a time.
        m_Commands.ApplyPending([this](GraphCommand& command) { Apply(command); });
    }

    void Mixer::RenderBlock(float* out)
    {
        m_InBlock.store(true, std::memory_order_seq_cst);
        m_Commands.ApplyPending([this](GraphCommand& command) { Apply(command); });
        // A new number makes every unit's m_RenderedBlock stale, so each renders again when first
        // pulled.
        ++m_Block;
        m_Voices.BeginBlock(m_Clock.load(std::memory_order_relaxed), m_BlockLength, m_Channels);
        if (m_Root != nullptr)
        {
            const float* mixed = Render(*m_Root);
            // Copies m_Channels floats per frame, so the root's buffer must hold that many. With a
            // null out the graph still renders and the clock still advances.
            if (out != nullptr)
                std::copy_n(mixed, size_t(m_BlockLength) * m_Channels, out);
        }
        else if (out != nullptr)
            std::fill_n(out, size_t(m_BlockLength) * m_Channels, 0.0f);
        // Moved only after rendering, so everything in the block works from its start time: with
        // blocks of 512, a block starting at 1024 leaves the clock at 1536.
        m_Clock.fetch_add(m_BlockLength, std::memory_order_release);
        // Cleared before the count rises. In the other order a waiter could read the new count,
        // still see the flag set and sleep until a further block ends.
        m_InBlock.store(false, std::memory_order_seq_cst);
        m_BlocksDone.fetch_add(1, std::memory_order_seq_cst);
        m_BlocksDone.notify_all();
    }

    void Mixer::Apply(GraphCommand& command)
    {
        switch (command.kind)
        {
            case GraphCommand::kLinkConnection:
            {
                DSPConnection* connection = static_cast<DSPConnection*>(command.target);
                // Touches only the mixer's own list; m_Inputs and m_Outputs belong to the main
                // thread.
                connection->m_Output->m_RenderInputs.PushBack(connection);
                break;
            }
            case GraphCommand::kUnlinkConnection:
            {
                DSPConnection* connection = static_cast<DSPConnection*>(command.target);
                connection->m_Output->m_RenderInputs.Remove(connection);
                break;
            }
            case GraphCommand::kRetireGroup: m_Voices.RetireGroup(*static_cast<ChannelGroup*>(command.target)); break;
            case GraphCommand::kLinkVoice: m_Voices.Link(*static_cast<Channel*>(command.target)); break;
            case GraphCommand::kUnlinkVoice: m_Voices.Unlink(*static_cast<Channel*>(command.target)); break;
            case GraphCommand::kRetireUnit: break;
        }
    }

    const float* Mixer::Render(DSP& unit)
    {
        // A unit feeding several others is pulled once for each, and later pulls reuse the
        // finished buffer.
        if (unit.m_RenderedBlock == m_Block)
            return unit.m_OutBuffer;
        unit.m_RenderedBlock = m_Block;
        const int channels = unit.m_Channels;
        const size_t count = size_t(m_BlockLength) * channels;
        // Returns before the inputs are visited, so a source below runs only if another active
        // path pulls it.
        if (!unit.m_Active.load(std::memory_order_relaxed))
        {
            std::fill_n(unit.m_OutBuffer, count, 0.0f);
            return unit.m_OutBuffer;
        }
        float* in = m_Silence;
        for (DSPConnection* input = unit.m_RenderInputs.First(); input != nullptr; input = unit.m_RenderInputs.Next(input))
        {
            DSP& source = *input->m_Input;
            const float* sourceBuffer = Render(source);
            // While `in` still points at the silence no input has been mixed, so the first one
            // overwrites last block's samples and the rest add to it.
            MixInto(unit.m_InBuffer, channels, sourceBuffer, source.m_Channels, m_BlockLength, input->m_Mix.load(std::memory_order_relaxed), in == m_Silence);
            in = unit.m_InBuffer;
        }
        // A group's fader also mixes the group's channels.
        ChannelGroup* group = unit.m_ChainGroup;
        // Every unit in a group's chain points to the group, so the fader check keeps the channels
        // from being mixed once per unit.
        if (group != nullptr && group->m_Fader == &unit && !group->m_RenderChannels.IsEmpty())
        {
            // Without inputs the buffer still holds an earlier block, so it is cleared before the
            // channels go in.
            if (in == m_Silence)
            {
                std::fill_n(unit.m_InBuffer, count, 0.0f);
                in = unit.m_InBuffer;
            }
            m_Voices.Render(*group, unit.m_InBuffer, channels, m_BlockLength, m_Clock.load(std::memory_order_relaxed));
        }
        if (in == m_Silence)
            std::fill_n(unit.m_OutBuffer, count, 0.0f);
        else
            std::copy_n(in, count, unit.m_OutBuffer);
        const DSPReadCallback read = unit.m_Description.read;
        // The output already holds the mixed input, so skipping the callback is all that bypass
        // needs.
        if (read != nullptr && !unit.m_Bypass.load(std::memory_order_relaxed))
            read(&unit.m_State, in, unit.m_OutBuffer, m_BlockLength, channels, channels);
        return unit.m_OutBuffer;
    }
}
