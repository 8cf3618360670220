#pragma once
// The mixer's side of the channels: at the start of each block it takes the
// seeks and group moves the main thread asked for, ranks the playing
// channels (priority, then audible gain, then age: a stable order, so no
// channel flickers between real and virtual), lets the first
// software-channel-count of them sound and advances the rest virtually, and
// works out every channel's gains. Each group's fader then mixes its real
// channels into its input, resampled (4-point cubic) and ramped from the last
// block's gains. Nothing here allocates or locks after Init.
#include <cstdint>
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/KitList.h"

namespace AudioKit
{
    class ChannelGroup;
    class Mixer;

    class Voices
    {
    public:
        explicit Voices(Mixer& mixer) : m_Mixer(mixer) {}
        ~Voices();
        Voices(const Voices&) = delete;
        Voices& operator=(const Voices&) = delete;
        // Main thread, before the first block: room to rank `capacity`
        // channels, `realCount` of them mixed.
        bool Init(int capacity, int realCount, int outputRate);

        // Mixer thread: graph commands.
        void Link(Channel& channel);
        void Unlink(Channel& channel);
        // The group goes: its channels move to the group they now name.
        void RetireGroup(ChannelGroup& group);

        void BeginBlock(uint64_t blockStart, unsigned int frames, int outputChannels);
        // Adds the group's real channels into `buffer` (channels floats a
        // frame).
        void Render(ChannelGroup& group, float* buffer, int channels, unsigned int frames, uint64_t blockStart);

    private:
        // The frames [begin, end) of the block in which a channel sounds, and
        // what happens at `end`.
        struct Span
        {
            unsigned int begin;
            unsigned int end;
            bool pauseAtEnd;
            bool endAtEnd;
        };
        // The gain the ranking compares: what the channel would be heard at.
        static float AudibleGain(const Channel& channel);
        static bool SoundingSpan(Channel& channel, uint64_t blockStart, unsigned int frames, Span& span);
        static void FinishSpan(Channel& channel, const Span& span);
        void MoveToGroup(Channel& channel, ChannelGroup* group);
        void SetTargetGains(Channel& channel, int outputChannels) const;
        double Step(const Channel& channel) const;
        // Moves the position by `frames` output frames; false once the
        // sound's end is passed (loop off).
        static bool Advance(Channel& channel, double step, unsigned int frames);
        // A stream's channel moves only over decoded frames (it waits while
        // the ring is short) and ends at the stream's end. False once ended.
        static bool AdvanceStream(Channel& channel, double step, unsigned int frames);
        bool RenderStream(Channel& channel, const Span& span, float* buffer, int channels, unsigned int frames);
        // False once the sound's end is passed.
        bool RenderSound(Channel& channel, const Span& span, float* buffer, int channels, unsigned int frames);
        void RenderUnit(Channel& channel, const Span& span, float* buffer, int channels, unsigned int frames);

        Mixer& m_Mixer;
        KitList<Channel, &Channel::m_MixerLink> m_Channels;
        Channel** m_Ranking = nullptr;
        int m_Capacity = 0;
        int m_RealCount = 0;
        double m_OutputRate = 48000.0;
    };
}
