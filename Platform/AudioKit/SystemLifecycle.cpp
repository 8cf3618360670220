/*
 * init() builds the system from the output inwards: output, mixer, channel pool, root unit, master
 * group, and only then starts the output. close() stops the output first and takes the rest down
 * while nothing renders. In between, graph changes travel to the mixer as commands, and
 * ReclaimRetired frees or recycles their targets once they come back applied. update() is the
 * caller's regular turn, which runs callbacks and does that reclaiming. With the manual output,
 * the caller renders through MixBlocks.
 */
#include <cstdio>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/Mixer/Mixer.h"
#include "Platform/AudioKit/Outputs/Output.h"
#include "Platform/AudioKit/System.h"

// init, close and release, the graph's objects, update() and the mixing the
// caller drives.
namespace AudioKit
{
    namespace
    {
        const char* const kSystemSource = "System";
        constexpr int kMaxVirtualVoices = 4095;

        // The empty braces zero every other field, so the unit has no callbacks and 0 channels. A
        // name that is too long is cut to fit, with its terminator.
        DSPDescription NamedDescription(const char* name)
        {
            DSPDescription description{};
            std::snprintf(description.name, sizeof(description.name), "%s", name);
            return description;
        }
    }

    // A failure before m_Initialized is set is undone by hand; a later one goes through close().
    Result System::init(int maxChannels, unsigned int, void*)
    {
        if (m_Initialized)
            return ERR_INITIALIZED;
        if (maxChannels < 0 || maxChannels > kMaxVirtualVoices)
            return ERR_INVALID_PARAM;
        Result result = OpenOutput();
        if (result != OK)
            return result;
        m_VirtualChannels = maxChannels;
        m_Mixer = KitNew<Mixer>(MEMORY_NORMAL, kSystemSource, m_BufferLength, OutputChannels());
        if (m_Mixer == nullptr || !m_Mixer->IsReady() || !CreateChannelPool())
        {
            DestroyChannelPool();
            KitDelete(m_Mixer, MEMORY_NORMAL, kSystemSource);
            m_Mixer = nullptr;
            return ERR_MEMORY;
        }
        // Set before the graph is built, because close() does nothing without it and could not
        // undo a failure below.
        m_Initialized = true;
        // The root feeds the output; the master group's head feeds the root.
        result = DSP::Create(*this, NamedDescription("Output"), OutputChannels(), &m_Root);
        if (result == OK)
            result = ChannelGroup::Create(*this, "Master", nullptr, &m_MasterGroup);
        if (result == OK)
        {
            m_Mixer->SetRoot(m_Root);
            CommandBatch batch;
            result = DSP::Connect(*m_MasterGroup->Head(), *m_Root, 1.0f, batch, nullptr);
            m_Mixer->Post(batch);
        }
        // The output starts last, so that its first block finds the root set and the master
        // group's connection posted.
        if (result == OK)
            result = StartOutput();
        if (result != OK)
            close();
        return result;
    }

    Result System::StartOutput()
    {
        const OutputFormat format = { m_SampleRate, m_Format, OutputChannels(), m_BufferLength, m_BufferCount };
        return m_Output->Start(*m_Mixer, m_Driver, format);
    }

    void System::StopOutput()
    {
        m_Output->Stop();
    }

    // Runs on the caller's side, from StartChannel, update() and close(). The mixer hands back its
    // applied commands newest first: after A and then B the list reads B, A, and the first loop
    // turns it into A, B.
    void System::ReclaimRetired()
    {
        // Oldest first: a connection's link comes back before its unlink,
        // which frees the connection and the commands inside it.
        GraphCommand* oldest = nullptr;
        for (GraphCommand* command = m_Mixer->TakeApplied(); command != nullptr;)
        {
            GraphCommand* next = command->next;
            command->next = oldest;
            oldest = command;
            command = next;
        }
        while (oldest != nullptr)
        {
            GraphCommand* command = oldest;
            // The next pointer is read before the switch, since freeing the target can free the
            // command with it.
            oldest = command->next;
            switch (command->kind)
            {
                // Link commands free nothing: the connection or channel they belong to is now in
                // use.
                case GraphCommand::kLinkConnection: break;
                case GraphCommand::kUnlinkConnection: KitDelete(static_cast<DSPConnection*>(command->target), MEMORY_NORMAL, "DSPConnection"); break;
                case GraphCommand::kRetireUnit: DSP::Free(static_cast<DSP*>(command->target)); break;
                case GraphCommand::kRetireGroup: ChannelGroup::Free(static_cast<ChannelGroup*>(command->target)); break;
                case GraphCommand::kLinkVoice: break;
                case GraphCommand::kUnlinkVoice: RecycleChannel(static_cast<Channel*>(command->target)); break;
            }
        }
    }

    // Calling it again, or before init(), returns OK. The order of the steps matters, as each one
    // relies on what the next ones destroy.
    Result System::close()
    {
        if (!m_Initialized)
            return OK;
        StopOutput();
        // Channels end without their callbacks: the system is going.
        for (Channel* channel = m_LiveChannels.First(); channel != nullptr; channel = m_LiveChannels.Next(channel))
            channel->m_Callback = nullptr;
        // ReleaseSound takes the sound off the list, which ends the loop. It needs the mixer and
        // m_Initialized still in place, to stop the sound's channels.
        while (Sound* sound = m_Sounds.First())
            ReleaseSound(sound);
        m_Loader.Stop();
        m_StreamThread.Stop();
        // No block renders any more: what is pending applies here.
        m_Mixer->ApplyPendingWhileStopped();
        ReclaimRetired();
        DestroyChannelPool();
        // The first pass only disconnects. Each connection is on one unit's inputs and another's
        // outputs, so walking the inputs meets it once. No unit may be freed yet, as the unit at
        // the other end is still touched.
        for (DSP* unit = m_Units.First(); unit != nullptr; unit = m_Units.Next(unit))
        {
            if (unit->m_Description.release != nullptr)
                unit->m_Description.release(&unit->m_State);
            while (DSPConnection* input = unit->m_Inputs.First())
            {
                unit->m_Inputs.Remove(input);
                input->m_Input->m_Outputs.Remove(input);
                KitDelete(input, MEMORY_NORMAL, "DSPConnection");
            }
        }
        while (DSP* unit = m_Units.First())
        {
            m_Units.Remove(unit);
            DSP::Free(unit);
        }
        while (ChannelGroup* group = m_Groups.First())
        {
            m_Groups.Remove(group);
            ChannelGroup::Free(group);
        }
        KitDelete(m_Mixer, MEMORY_NORMAL, kSystemSource);
        m_Mixer = nullptr;
        m_MasterGroup = nullptr;
        m_Root = nullptr;
        m_Initialized = false;
        return OK;
    }

    // close() only stops the output, so it is destroyed here. The system deletes itself last, and
    // the caller's pointer is invalid after the return.
    Result System::release()
    {
        close();
        DestroyOutput(m_Output);
        NoteSystemReleased();
        KitDelete(this, MEMORY_NORMAL, kSystemSource);
        return OK;
    }

    Result System::getMasterChannelGroup(ChannelGroup** group) const
    {
        if (group == nullptr)
            return ERR_INVALID_PARAM;
        if (!m_Initialized)
            return ERR_UNINITIALIZED;
        *group = m_MasterGroup;
        return OK;
    }

    // New groups get the master group as their parent, and a null name becomes an empty one.
    Result System::createChannelGroup(const char* name, ChannelGroup** group)
    {
        if (group == nullptr)
            return ERR_INVALID_PARAM;
        if (!m_Initialized)
            return ERR_UNINITIALIZED;
        return ChannelGroup::Create(*this, name != nullptr ? name : "", m_MasterGroup, group);
    }

    Result System::createDSP(const DSPDescription* description, DSP** unit)
    {
        if (description == nullptr || unit == nullptr || description->channels < 0 || description->channels > kMaxChannels)
            return ERR_INVALID_PARAM;
        if (!m_Initialized)
            return ERR_UNINITIALIZED;
        // A description with 0 channels takes the output's channel count.
        return DSP::Create(*this, *description, description->channels != 0 ? description->channels : OutputChannels(), unit);
    }

    Result System::createDSPByType(DSPType type, DSP** unit)
    {
        if (type != DSP_TYPE_PASSTHROUGH)
            return ERR_UNSUPPORTED;
        const DSPDescription description = NamedDescription("PassThrough");
        return createDSP(&description, unit);
    }

    Result System::getDSPClock(unsigned int* hi, unsigned int* lo) const
    {
        // Reads 0 when there is no mixer, as after close(). A clock of 0x100000005 is reported as
        // hi 1 and lo 5.
        const uint64_t clock = m_Mixer != nullptr ? m_Mixer->GetClock() : 0;
        if (hi != nullptr)
            *hi = unsigned(clock >> 32);
        if (lo != nullptr)
            *lo = unsigned(clock & 0xFFFFFFFFu);
        return OK;
    }

    Result System::update()
    {
        if (m_Initialized)
        {
            Update3D();
            DeliverChannelEvents();
        }
        // Outside the m_Initialized test, so device changes are reported as long as an output
        // exists.
        if (m_Output != nullptr && m_Output->TakeDeviceListChanged() && m_Callback != nullptr)
            m_Callback(this, SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED, nullptr, nullptr);
        // Tested again, because the callback above is given the system and may have closed it.
        if (m_Initialized)
        {
            ReclaimRetired();
            AssignDecoders();
        }
        return OK;
    }

    // Needs room in out for blocks times buffer length times channels: two stereo blocks of 512
    // frames take 2048 floats, the second starting at 1024. With a null out the blocks are still
    // rendered.
    Result System::MixBlocks(int blocks, float* out)
    {
        if (!m_Initialized)
            return ERR_UNINITIALIZED;
        if (m_Output->GetType() != OUTPUTTYPE_MANUALSTEP)
            return ERR_UNSUPPORTED;
        if (blocks < 0)
            return ERR_INVALID_PARAM;
        const size_t blockFloats = size_t(m_BufferLength) * OutputChannels();
        for (int block = 0; block < blocks; ++block)
            m_Mixer->RenderBlock(out != nullptr ? out + size_t(block) * blockFloats : nullptr);
        return OK;
    }
}
