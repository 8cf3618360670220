#pragma once
// A channel group: a node of the tree under the master group. Its chain of
// units runs from its head down to its own fader, which mixes the heads of
// its child groups and applies the group's volume and mute; the head feeds
// the parent's fader (the master's feeds the output). Main thread only.
#include <atomic>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Mixer/GraphCommands.h"
#include "Platform/AudioKit/KitList.h"

namespace AudioKit
{
    class System;

    class ChannelGroup
    {
    public:
        // Its child groups move to the master group, the units added to its
        // chain leave it (they stay alive), and its fader goes with it; waits
        // until the mixer has left the block that may still run them. The
        // master group belongs to the system (ERR_UNSUPPORTED).
        Result release();
        Result getSystemObject(System** system) const;
        // name (may be null) gets at most nameLength characters.
        Result getName(char* name, int nameLength) const;

        // Moves `group` (detached from its former parent) under this one. The
        // master group, this group or an ancestor answers ERR_INVALID_PARAM.
        Result addGroup(ChannelGroup* group);
        // Null for the master group.
        Result getParentGroup(ChannelGroup** group) const;
        Result getNumGroups(int* count) const;
        Result getGroup(int index, ChannelGroup** group) const;

        // The fader applies volume × (0 when muted).
        Result setVolume(float volume);
        Result getVolume(float* volume) const;
        Result setMute(bool mute);
        Result getMute(bool* mute) const;
        // Multiplies the frequency of the group's own channels.
        Result setPitch(float pitch);
        Result getPitch(float* pitch) const;
        // Stored: the gain the caller's own units apply.
        Result setAudibilityFactor(float factor);
        Result getAudibilityFactor(float* factor) const;

        // The channels playing in this group (not in its children).
        Result getNumChannels(int* count) const;
        Result getChannel(int index, Channel** channel) const;

        // The first unit of the chain: the last one added at the head, else
        // the fader. setActive(false) on it suspends the whole subtree.
        Result getDSPHead(DSP** unit) const;
        // At the head: the unit takes over the head's outputs and the old head
        // feeds it. connection (may be null) gets that feed.
        Result addDSP(DSP* unit, DSPConnection** connection);
        // At a place of the chain: 0 is the head; an index past the units
        // already added puts it just above the fader. A unit in another chain
        // leaves it first.
        Result addDSP(int index, DSP* unit, DSPConnection** connection);

    private:
        friend class Channel;
        friend class DSP;
        friend class Mixer;
        friend class System;
        friend class Voices;
        AUDIOKIT_MADE_IN_KIT_MEMORY

        ChannelGroup() = default;
        ~ChannelGroup() = default;
        static Result Create(System& system, const char* name, ChannelGroup* parent, ChannelGroup** group);
        static void Free(ChannelGroup* group);
        static Result FaderRead(DSPState* state, float* inBuffer, float* outBuffer, unsigned int length, int inChannels, int outChannels);

        bool IsAncestorOf(const ChannelGroup& group) const;
        DSP* Head() const { return m_Chain.First(); }
        void ApplyGain();
        // Detaches from the parent's fader and joins the new parent's.
        void Reparent(ChannelGroup* parent, CommandBatch& batch);
        // Unit above which a unit added at `index` goes.
        DSP* ChainUnitAt(int index) const;

        System* m_System = nullptr;
        char* m_Name = nullptr;
        ChannelGroup* m_Parent = nullptr;
        DSP* m_Fader = nullptr;
        KitList<DSP, &DSP::m_ChainLink> m_Chain;
        KitLink<ChannelGroup> m_SiblingLink;
        KitLink<ChannelGroup> m_SystemLink;
        KitList<ChannelGroup, &ChannelGroup::m_SiblingLink> m_Children;
        float m_Volume = 1.0f;
        bool m_Mute = false;
        float m_Pitch = 1.0f;
        float m_AudibilityFactor = 1.0f;
        // What the fader applies, read by the mixer.
        std::atomic<float> m_Gain{ 1.0f };
        std::atomic<float> m_RenderPitch{ 1.0f };
        // Mixer side: the channels its fader mixes.
        KitList<Channel, &Channel::m_GroupRenderLink> m_RenderChannels;
        GraphCommand m_RetireCommand;
    };
}
