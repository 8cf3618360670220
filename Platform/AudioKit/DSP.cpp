/*
 * Implements the units of the mixing graph and the connections between them. Each change is made
 * at once in the units' own lists and also recorded as a command in a CommandBatch, which is
 * posted to the mixer. The lists and the mixer's graph therefore agree only if every Connect,
 * Disconnect or Remove is followed by a post of its batch. The private steps just collect
 * commands, so that a public call can send several of them together; Post then also reclaims what
 * has been retired. A unit's behaviour comes from the callbacks in its description, which are
 * given its DSPState.
 */
#include "Platform/AudioKit/DSP.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/Mixer/Mixer.h"
#include "Platform/AudioKit/System.h"
#include "Platform/AudioKit/ReportValue.h"

namespace AudioKit
{
    namespace
    {
        const char* const kUnitSource = "DSP";
        constexpr size_t kBufferGap = 256;

        // Copies at most length - 1 characters and terminates.
        void CopyText(char* destination, int length, const char* source)
        {
            if (destination == nullptr || length <= 0)
                return;
            // The text goes through "%s" so that a percent sign in it is copied as it is. A length
            // of 4 turns "Echo" into "Ech".
            std::snprintf(destination, size_t(length), "%s", source);
        }
    }

    Result DSP::Create(System& system, const DSPDescription& description, int channels, DSP** unit)
    {
        if (description.numParameters < 0 || (description.numParameters > 0 && description.paramDesc == nullptr))
            return ERR_INVALID_PARAM;
        DSP* created = KitNew<DSP>(MEMORY_NORMAL, kUnitSource);
        if (created == nullptr)
            return ERR_MEMORY;
        // The unit is filled in completely before the create callback runs, and joins the system's
        // list only once that has succeeded. A failure on the way needs no more than Free.
        created->m_System = &system;
        created->m_Description = description;
        // The name is a fixed array copied from the caller, who may have filled it to the last
        // character.
        created->m_Description.name[kDSPNameLength - 1] = '\0';
        created->m_Channels = channels;
        created->m_State.instance = created;
        created->m_UserData = description.userData;
        const size_t samples = size_t(system.GetMixer().GetBlockLength()) * channels;
        const size_t parameters = size_t(description.numParameters);
        // One block for both buffers, the output kBufferGap floats past the
        // input's end: a copy between buffers a whole number of pages apart
        // (or nearly) stalls on the addresses' low bits.
        created->m_InBuffer = static_cast<float*>(KitAllocate((2 * samples + kBufferGap) * sizeof(float), MEMORY_DSP_BUFFER, kUnitSource));
        // Part of the same allocation, so Free gives back m_InBuffer alone. For 1024 frames of 2
        // channels, samples is 2048 and the output starts at float 2304 of 4352.
        created->m_OutBuffer = created->m_InBuffer == nullptr ? nullptr : created->m_InBuffer + samples + kBufferGap;
        if (parameters > 0)
        {
            created->m_ParameterDescs = static_cast<DSPParameterDesc*>(KitAllocate(parameters * sizeof(DSPParameterDesc), MEMORY_NORMAL, kUnitSource));
            created->m_ParameterValues = static_cast<float*>(KitAllocate(parameters * sizeof(float), MEMORY_NORMAL, kUnitSource));
        }
        if (created->m_InBuffer == nullptr || created->m_OutBuffer == nullptr || (parameters > 0 && (created->m_ParameterDescs == nullptr || created->m_ParameterValues == nullptr)))
        {
            Free(created);
            return ERR_MEMORY;
        }
        for (size_t i = 0; i < parameters; ++i)
        {
            created->m_ParameterDescs[i] = description.paramDesc[i];
            // Defaults are stored as given, without the clamp or the callback of setParameter, so
            // a description that keeps its own copy has to set it up in create.
            created->m_ParameterValues[i] = description.paramDesc[i].defaultValue;
        }
        // Points the copied description at the unit's own table, so the caller's array need not
        // outlive Create.
        created->m_Description.paramDesc = created->m_ParameterDescs;
        if (description.create != nullptr)
        {
            const Result result = description.create(&created->m_State);
            if (result != OK)
            {
                Free(created);
                return result;
            }
        }
        system.m_Units.PushBack(created);
        *unit = created;
        return OK;
    }

    // Gives back memory only. The release callback, the connections and the system's list are the
    // business of release, which has to deal with them first.
    void DSP::Free(DSP* unit)
    {
        KitFree(unit->m_InBuffer, MEMORY_DSP_BUFFER, kUnitSource);
        KitFree(unit->m_ParameterDescs, MEMORY_NORMAL, kUnitSource);
        KitFree(unit->m_ParameterValues, MEMORY_NORMAL, kUnitSource);
        KitDelete(unit, MEMORY_NORMAL, kUnitSource);
    }

    Result DSP::release()
    {
        // A group's fader cannot be released on its own. Remove has no such check, so both public
        // callers make it.
        if (m_ChainGroup != nullptr && m_ChainGroup->m_Fader == this)
            return ERR_UNSUPPORTED;
        m_System->StopChannelsOf(nullptr, this);
        CommandBatch batch;
        Remove(batch);
        // Added after Remove, so the unit is retired behind the commands that unlink it. The
        // command is a member of the unit and needs no allocation that could fail.
        batch.Add(m_RetireCommand, GraphCommand::kRetireUnit, this);
        m_System->m_Units.Remove(this);
        Mixer& mixer = m_System->GetMixer();
        mixer.Post(batch);
        // The order matters from here on: the block in progress may still be running this unit, so
        // the release callback has to wait for it. The unit must not be touched after
        // ReclaimRetired, which may free it.
        mixer.WaitForBlockInProgress();
        if (m_Description.release != nullptr)
            m_Description.release(&m_State);
        m_System->ReclaimRetired();
        return OK;
    }

    Result DSP::getSystemObject(System** system) const
    {
        return ReportValue(system, m_System);
    }

    // Joins the two units in both their lists and queues the link. If the allocation fails, the
    // lists, the batch and the caller's pointer are left unchanged. The caller must have ruled out
    // a loop.
    Result DSP::Connect(DSP& input, DSP& output, float mix, CommandBatch& batch, DSPConnection** connection)
    {
        DSPConnection* made = KitNew<DSPConnection>(MEMORY_NORMAL, "DSPConnection", &input, &output, mix);
        if (made == nullptr)
            return ERR_MEMORY;
        output.m_Inputs.PushBack(made);
        input.m_Outputs.PushBack(made);
        batch.Add(made->m_LinkCommand, GraphCommand::kLinkConnection, made);
        if (connection != nullptr)
            *connection = made;
        return OK;
    }

    // Takes the connection out of both lists but does not free it, since the queued command is a
    // member of it and still points to it.
    void DSP::Disconnect(DSPConnection& connection, CommandBatch& batch)
    {
        connection.m_Output->m_Inputs.Remove(&connection);
        connection.m_Input->m_Outputs.Remove(&connection);
        batch.Add(connection.m_UnlinkCommand, GraphCommand::kUnlinkConnection, &connection);
    }

    // Searches depth first through the inputs, and counts a unit as fed by itself. The recursion
    // ends only because the graph has no loops, which addInput ensures.
    bool DSP::IsFedBy(const DSP& unit) const
    {
        if (&unit == this)
            return true;
        for (const DSPConnection* input = m_Inputs.First(); input != nullptr; input = m_Inputs.Next(input))
            if (input->m_Input->IsFedBy(unit))
                return true;
        return false;
    }

    void DSP::Post(CommandBatch& batch)
    {
        m_System->GetMixer().Post(batch);
        m_System->ReclaimRetired();
    }

    Result DSP::addInput(DSP* input, DSPConnection** connection)
    {
        // Refuses a connection that would close a loop. If an oscillator feeds a filter, adding
        // the filter as the oscillator's input fails, because the filter is already fed by it; so
        // does adding a unit to itself. A second connection between the same two units is allowed.
        if (input == nullptr || input->m_System != m_System || input->IsFedBy(*this))
            return ERR_INVALID_PARAM;
        CommandBatch batch;
        const Result result = Connect(*input, *this, 1.0f, batch, connection);
        Post(batch);
        return result;
    }

    void DSP::DisconnectAll(bool inputs, bool outputs, CommandBatch& batch)
    {
        // Takes the first entry each time instead of stepping on, because Disconnect removes it
        // from the list being walked.
        while (inputs && !m_Inputs.IsEmpty())
            Disconnect(*m_Inputs.First(), batch);
        while (outputs && !m_Outputs.IsEmpty())
            Disconnect(*m_Outputs.First(), batch);
    }

    Result DSP::disconnectAll(bool inputs, bool outputs)
    {
        CommandBatch batch;
        DisconnectAll(inputs, outputs, batch);
        Post(batch);
        return OK;
    }

    // Takes the unit out and closes the gap: each input is joined to each output, so 2 inputs and
    // 3 outputs make 6 connections. The new ones go into the neighbours' lists, not this unit's,
    // so the loops are not disturbed.
    void DSP::Remove(CommandBatch& batch)
    {
        for (DSPConnection* input = m_Inputs.First(); input != nullptr; input = m_Inputs.Next(input))
            for (DSPConnection* output = m_Outputs.First(); output != nullptr; output = m_Outputs.Next(output))
            {
                // The signal passed both connections in turn, so the levels multiply: 0.5 into the
                // unit and 0.8 out of it become 0.4.
                const float mix = input->m_Mix.load(std::memory_order_relaxed) * output->m_Mix.load(std::memory_order_relaxed);
                // A failed join leaves that path open; the rest still joins.
                Connect(*input->m_Input, *output->m_Output, mix, batch, nullptr);
            }
        // Has to follow the joins, which read the neighbours and levels from these lists.
        DisconnectAll(true, true, batch);
        if (m_ChainGroup != nullptr)
        {
            m_ChainGroup->m_Chain.Remove(this);
            m_ChainGroup = nullptr;
        }
    }

    Result DSP::remove()
    {
        // Unlike release, this keeps the unit and its parameters alive, ready to be connected
        // again.
        if (m_ChainGroup != nullptr && m_ChainGroup->m_Fader == this)
            return ERR_UNSUPPORTED;
        CommandBatch batch;
        Remove(batch);
        Post(batch);
        return OK;
    }

    Result DSP::getNumInputs(int* count) const
    {
        return ReportValue(count, m_Inputs.Count());
    }

    Result DSP::getNumOutputs(int* count) const
    {
        return ReportValue(count, m_Outputs.Count());
    }

    Result DSP::getInput(int index, DSP** input, DSPConnection** connection) const
    {
        // Either result pointer may be null if the caller wants only the other; an index without a
        // connection is an error.
        DSPConnection* found = m_Inputs.At(index);
        if (found == nullptr)
            return ERR_INVALID_PARAM;
        if (input != nullptr)
            *input = found->m_Input;
        if (connection != nullptr)
            *connection = found;
        return OK;
    }

    Result DSP::getOutput(int index, DSP** output, DSPConnection** connection) const
    {
        DSPConnection* found = m_Outputs.At(index);
        if (found == nullptr)
            return ERR_INVALID_PARAM;
        if (output != nullptr)
            *output = found->m_Output;
        if (connection != nullptr)
            *connection = found;
        return OK;
    }

    Result DSP::setActive(bool active)
    {
        // Relaxed order is enough, as no other data is handed over along with the flag.
        m_Active.store(active, std::memory_order_relaxed);
        return OK;
    }

    Result DSP::getActive(bool* active) const
    {
        return ReportValue(active, m_Active.load(std::memory_order_relaxed));
    }

    Result DSP::setBypass(bool bypass)
    {
        m_Bypass.store(bypass, std::memory_order_relaxed);
        return OK;
    }

    Result DSP::getBypass(bool* bypass) const
    {
        return ReportValue(bypass, m_Bypass.load(std::memory_order_relaxed));
    }

    Result DSP::setParameter(int index, float value)
    {
        if (index < 0 || index >= m_Description.numParameters)
            return ERR_INVALID_PARAM;
        // Checked before the clamp, which would let a NaN through because comparisons with it are
        // false.
        if (IsInvalidFloat(value))
            return ERR_INVALID_FLOAT;
        const DSPParameterDesc& desc = m_ParameterDescs[index];
        // The bounds are put in order first, since std::clamp is undefined with a low bound above
        // the high one. A range given as 10 to 0 turns 12 into 10.
        value = std::clamp(value, std::min(desc.min, desc.max), std::max(desc.min, desc.max));
        if (m_Description.setParameter != nullptr)
        {
            // The callback sees the clamped value. If it refuses, the stored value stays as it
            // was.
            const Result result = m_Description.setParameter(&m_State, index, value);
            if (result != OK)
                return result;
        }
        m_ParameterValues[index] = value;
        return OK;
    }

    Result DSP::getParameter(int index, float* value, char* valueText, int valueTextLength) const
    {
        if (index < 0 || index >= m_Description.numParameters)
            return ERR_INVALID_PARAM;
        // Starts from the stored value, which remains the answer if the callback writes none.
        // Nothing reaches the caller's pointers until the callback has succeeded.
        float read = m_ParameterValues[index];
        char text[kDSPParameterValueTextLength] = {};
        if (m_Description.getParameter != nullptr)
        {
            const Result result = m_Description.getParameter(const_cast<DSPState*>(&m_State), index, &read, text);
            if (result != OK)
                return result;
            // Guards the copy below against a callback that fills the text to its last character.
            text[kDSPParameterValueTextLength - 1] = '\0';
        }
        else
            std::snprintf(text, sizeof(text), "%g", double(read));
        if (value != nullptr)
            *value = read;
        CopyText(valueText, valueTextLength, text);
        return OK;
    }

    Result DSP::getNumParameters(int* count) const
    {
        return ReportValue(count, m_Description.numParameters);
    }

    Result DSP::getParameterInfo(int index, DSPParameterDesc* desc) const
    {
        if (desc == nullptr || index < 0 || index >= m_Description.numParameters)
            return ERR_INVALID_PARAM;
        *desc = m_ParameterDescs[index];
        return OK;
    }

    Result DSP::getInfo(char* name, unsigned int* version, int* channels) const
    {
        // No length is passed in, so a name buffer that is not null must hold kDSPNameLength
        // characters.
        CopyText(name, kDSPNameLength, m_Description.name);
        if (version != nullptr)
            *version = m_Description.version;
        if (channels != nullptr)
            *channels = m_Channels;
        return OK;
    }

    Result DSP::reset()
    {
        // Left entirely to the callback; the values in m_ParameterValues are not set back to their
        // defaults here.
        return m_Description.reset != nullptr ? m_Description.reset(&m_State) : OK;
    }

    Result DSP::setUserData(void* userData)
    {
        m_UserData = userData;
        return OK;
    }

    Result DSP::getUserData(void** userData) const
    {
        return ReportValue(userData, m_UserData);
    }
}
