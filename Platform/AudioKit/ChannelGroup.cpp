/*
 * Builds a channel group as a chain of DSP units that ends in the group's own fader, which applies
 * volume and mute. Sound enters at the fader, passes up through the added units and leaves from
 * the head into the parent group's fader, which is how groups nest. Each change to this graph is
 * gathered in a command batch and posted to the mixer in one go, while the gain and pitch reach it
 * through atomics. Releasing a group first moves its channels and children to the master group.
 */
#include "Platform/AudioKit/ChannelGroup.h"
#include <cstdio>
#include <cstring>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Mixer/BufferLoops.h"
#include "Platform/AudioKit/Mixer/Mixer.h"
#include "Platform/AudioKit/System.h"
#include "Platform/AudioKit/ReportValue.h"

namespace AudioKit
{
    namespace
    {
        const char* const kGroupSource = "ChannelGroup";

        // A refused value leaves the field untouched, so the setters below can publish it again
        // without checking the result.
        Result StoreFinite(float value, float& field)
        {
            if (IsInvalidFloat(value))
                return ERR_INVALID_FLOAT;
            field = value;
            return OK;
        }
    }

    // The name must not be null, as its length is taken at once. A null parent leaves the group
    // outside the tree with its head unconnected. The output pointer is written only on success.
    Result ChannelGroup::Create(System& system, const char* name, ChannelGroup* parent, ChannelGroup** group)
    {
        ChannelGroup* created = KitNew<ChannelGroup>(MEMORY_NORMAL, kGroupSource);
        if (created == nullptr)
            return ERR_MEMORY;
        created->m_System = &system;
        const size_t nameLength = std::strlen(name);
        created->m_Name = static_cast<char*>(KitAllocate(nameLength + 1, MEMORY_NORMAL, kGroupSource));
        DSPDescription fader{};
        std::snprintf(fader.name, sizeof(fader.name), "%s", "ChannelGroup");
        fader.read = FaderRead;
        // This is how FaderRead finds its group when the mixer calls it with nothing but the
        // unit's state.
        fader.userData = created;
        const Result result = created->m_Name == nullptr ? ERR_MEMORY : DSP::Create(system, fader, system.OutputChannels(), &created->m_Fader);
        if (result != OK)
        {
            // The group is not yet on the system's list or under a parent, so there is nothing to
            // unlink.
            Free(created);
            return result;
        }
        std::memcpy(created->m_Name, name, nameLength + 1);
        created->m_Fader->m_ChainGroup = created;
        // The fader goes in first, so in a group without added units it is both the head and the
        // last unit.
        created->m_Chain.PushBack(created->m_Fader);
        system.m_Groups.PushBack(created);
        if (parent != nullptr)
        {
            CommandBatch batch;
            created->Reparent(parent, batch);
            system.GetMixer().Post(batch);
        }
        *group = created;
        return OK;
    }

    void ChannelGroup::Free(ChannelGroup* group)
    {
        KitFree(group->m_Name, MEMORY_NORMAL, kGroupSource);
        KitDelete(group, MEMORY_NORMAL, kGroupSource);
    }

    // The gain is loaded once, so one call scales all its samples alike. The length counts frames:
    // 512 frames of 2 channels make 1024 samples.
    Result ChannelGroup::FaderRead(DSPState* state, float* inBuffer, float* outBuffer, unsigned int length, int inChannels, int)
    {
        const ChannelGroup* group = static_cast<const ChannelGroup*>(state->instance->m_Description.userData);
        const float gain = group->m_Gain.load(std::memory_order_relaxed);
        ScaleBuffer(outBuffer, inBuffer, size_t(length) * inChannels, gain, false);
        return OK;
    }

    // The walk starts at the group itself, so a group counts as its own ancestor. That lets
    // addGroup refuse with one test both adding a group to itself and closing a loop: if A holds
    // B, B.addGroup(A) walks from B up to A and is refused.
    bool ChannelGroup::IsAncestorOf(const ChannelGroup& group) const
    {
        for (const ChannelGroup* parent = &group; parent != nullptr; parent = parent->m_Parent)
            if (parent == this)
                return true;
        return false;
    }

    // The new parent must not be null and must not lie below this group; addGroup checks that
    // before calling. The caller posts the batch.
    void ChannelGroup::Reparent(ChannelGroup* parent, CommandBatch& batch)
    {
        DSP* head = Head();
        if (m_Parent != nullptr)
        {
            for (DSPConnection* output = head->m_Outputs.First(); output != nullptr;)
            {
                // Taken before the disconnect, which may remove this connection from the list
                // being walked.
                DSPConnection* next = head->m_Outputs.Next(output);
                // Only the link into the old parent's fader is cut; connections from the head to
                // other units stay.
                if (output->m_Output == m_Parent->m_Fader)
                    DSP::Disconnect(*output, batch);
                output = next;
            }
            m_Parent->m_Children.Remove(this);
        }
        m_Parent = parent;
        parent->m_Children.PushBack(this);
        DSP::Connect(*head, *parent->m_Fader, 1.0f, batch, nullptr);
    }

    Result ChannelGroup::release()
    {
        // Channels and children of a released group need somewhere to go, and that is the master
        // group, so it cannot be released itself.
        if (this == m_System->m_MasterGroup)
            return ERR_UNSUPPORTED;
        // Its channels play on in the master group.
        m_System->MoveChannels(this, m_System->m_MasterGroup);
        CommandBatch batch;
        // Reparent takes the child off this list, which is what ends the loop.
        while (ChannelGroup* child = m_Children.First())
            child->Reparent(m_System->m_MasterGroup, batch);
        // The added units are taken out of the chain but not retired; of the units, only the
        // group's own fader gets a retire command.
        while (Head() != m_Fader)
            Head()->Remove(batch);
        m_Fader->DisconnectAll(true, true, batch);
        m_Chain.Remove(m_Fader);
        m_Parent->m_Children.Remove(this);
        m_System->m_Units.Remove(m_Fader);
        m_System->m_Groups.Remove(this);
        // Retirement comes last in the batch, behind the commands that detach the fader.
        batch.Add(m_Fader->m_RetireCommand, GraphCommand::kRetireUnit, m_Fader);
        batch.Add(m_RetireCommand, GraphCommand::kRetireGroup, this);
        Mixer& mixer = m_System->GetMixer();
        mixer.Post(batch);
        // A block already being mixed may still be using the fader or the group, so it has to
        // finish before anything is reclaimed.
        mixer.WaitForBlockInProgress();
        // The group itself may be gone after this call, so no member may be touched below it.
        m_System->ReclaimRetired();
        return OK;
    }

    Result ChannelGroup::getSystemObject(System** system) const
    {
        return ReportValue(system, m_System);
    }

    // A long name is cut to fit and still terminated: "Effects" into 4 bytes gives "Eff". A null
    // buffer or a length below 1 writes nothing and still answers OK.
    Result ChannelGroup::getName(char* name, int nameLength) const
    {
        if (name != nullptr && nameLength > 0)
            std::snprintf(name, size_t(nameLength), "%s", m_Name);
        return OK;
    }

    Result ChannelGroup::addGroup(ChannelGroup* group)
    {
        if (group == nullptr || group->m_System != m_System || group == m_System->m_MasterGroup || group->IsAncestorOf(*this))
            return ERR_INVALID_PARAM;
        CommandBatch batch;
        group->Reparent(this, batch);
        m_System->GetMixer().Post(batch);
        m_System->ReclaimRetired();
        return OK;
    }

    Result ChannelGroup::getParentGroup(ChannelGroup** group) const
    {
        return ReportValue(group, m_Parent);
    }

    Result ChannelGroup::getNumGroups(int* count) const
    {
        return ReportValue(count, m_Children.Count());
    }

    Result ChannelGroup::getGroup(int index, ChannelGroup** group) const
    {
        ChannelGroup* found = m_Children.At(index);
        if (group == nullptr || found == nullptr)
            return ERR_INVALID_PARAM;
        *group = found;
        return OK;
    }

    // Mute overrides the volume without changing it, so unmuting restores the level.
    void ChannelGroup::ApplyGain()
    {
        m_Gain.store(m_Mute ? 0.0f : m_Volume, std::memory_order_relaxed);
    }

    // Not clamped, unlike a channel's volume: 2 doubles the signal.
    Result ChannelGroup::setVolume(float volume)
    {
        const Result result = StoreFinite(volume, m_Volume);
        ApplyGain();
        return result;
    }

    Result ChannelGroup::getVolume(float* volume) const
    {
        return ReportValue(volume, m_Volume);
    }

    Result ChannelGroup::setMute(bool mute)
    {
        m_Mute = mute;
        ApplyGain();
        return OK;
    }

    Result ChannelGroup::getMute(bool* mute) const
    {
        return ReportValue(mute, m_Mute);
    }

    // Zero is allowed. A NaN passes the first test, as it compares false with 0, and is left for
    // StoreFinite to judge.
    Result ChannelGroup::setPitch(float pitch)
    {
        if (pitch < 0.0f)
            return ERR_INVALID_PARAM;
        const Result result = StoreFinite(pitch, m_Pitch);
        m_RenderPitch.store(m_Pitch, std::memory_order_relaxed);
        return result;
    }

    Result ChannelGroup::getPitch(float* pitch) const
    {
        return ReportValue(pitch, m_Pitch);
    }

    Result ChannelGroup::setAudibilityFactor(float factor)
    {
        return StoreFinite(factor, m_AudibilityFactor);
    }

    Result ChannelGroup::getAudibilityFactor(float* factor) const
    {
        return ReportValue(factor, m_AudibilityFactor);
    }

    Result ChannelGroup::getNumChannels(int* count) const
    {
        return ReportValue(count, m_System->CountChannels(this));
    }

    Result ChannelGroup::getChannel(int index, Channel** channel) const
    {
        Channel* found = m_System->ChannelInGroup(this, index);
        if (channel == nullptr || found == nullptr)
            return ERR_INVALID_PARAM;
        *channel = found;
        return OK;
    }

    Result ChannelGroup::getDSPHead(DSP** unit) const
    {
        return ReportValue(unit, Head());
    }

    // Index 0 makes the unit the new head, where it processes the output of the whole chain.
    Result ChannelGroup::addDSP(DSP* unit, DSPConnection** connection)
    {
        return addDSP(0, unit, connection);
    }

    DSP* ChannelGroup::ChainUnitAt(int index) const
    {
        // The fader stays last: an index past the added units lands on it.
        DSP* unit = m_Chain.At(index);
        return unit == nullptr ? m_Fader : unit;
    }

    // With a chain of A and the fader, index 1 finds the fader as `below` and A as `above`, giving
    // A, unit, fader: the fader feeds the unit and the unit feeds A. Faders are refused, as each
    // belongs to its own group for good.
    Result ChannelGroup::addDSP(int index, DSP* unit, DSPConnection** connection)
    {
        if (unit == nullptr || unit->m_System != m_System || index < 0 || (unit->m_ChainGroup != nullptr && unit->m_ChainGroup->m_Fader == unit))
            return ERR_INVALID_PARAM;
        CommandBatch batch;
        // Done before the index is looked up, so the index counts the chain without the unit.
        // Moving A to index 1 in A, B, fader gives B, A, fader.
        unit->Remove(batch);
        // `below` feeds the new unit, which takes over the feed of the unit
        // above it (or, at the head, everything the head fed).
        DSP* below = ChainUnitAt(index);
        const DSP* above = m_Chain.Prev(below);
        for (DSPConnection* output = below->m_Outputs.First(); output != nullptr;)
        {
            DSPConnection* next = below->m_Outputs.Next(output);
            if (above == nullptr || output->m_Output == above)
            {
                // The new connection takes over the old one's mix level, so it is made before the
                // old one is cut.
                DSP::Connect(*unit, *output->m_Output, output->m_Mix.load(std::memory_order_relaxed), batch, nullptr);
                DSP::Disconnect(*output, batch);
            }
            output = next;
        }
        // Made after the loop, which at the head would otherwise treat this new connection as an
        // output to move and connect the unit to itself.
        const Result result = DSP::Connect(*below, *unit, 1.0f, batch, connection);
        // Inserting before an existing unit keeps the fader last, as ChainUnitAt relies on.
        m_Chain.InsertBefore(unit, below);
        unit->m_ChainGroup = this;
        m_System->GetMixer().Post(batch);
        m_System->ReclaimRetired();
        return result;
    }
}
