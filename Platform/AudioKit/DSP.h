#pragma once
// A unit of the kit's graph. A unit mixes its inputs (each at its
// connection's mix level, at the unit's channel count), hands the sum to its
// read callback and offers the result to every unit it feeds; a unit that
// feeds several units is rendered once per block. Graph calls are made on
// the main thread; the mixer sees their effect from the next block.
#include <atomic>
#include "Platform/AudioKit/AudioKitMemory.h"
#include <cstdint>
#include "Platform/AudioKit/DSPConnection.h"
#include "Platform/AudioKit/DSPDescription.h"
#include "Platform/AudioKit/Mixer/GraphCommands.h"
#include "Platform/AudioKit/KitList.h"

namespace AudioKit
{
    class ChannelGroup;
    class System;

    class DSP
    {
    public:
        // Takes the unit out of its chain (joining its neighbours) and out of
        // the graph, waits until the mixer has left the block that may still
        // run it, then calls its release callback. A group's own fader is
        // released with its group (ERR_UNSUPPORTED here).
        Result release();
        Result getSystemObject(System** system) const;

        // This unit mixes `input` into its own input from the next block on.
        // A unit may take several inputs and feed several units; a
        // connection that would close a loop answers ERR_INVALID_PARAM.
        Result addInput(DSP* input, DSPConnection** connection);
        Result disconnectAll(bool inputs, bool outputs);
        // Out of its chain: every input is connected to every output (at the
        // product of the two mixes) and the unit keeps no connection.
        Result remove();
        Result getNumInputs(int* count) const;
        Result getNumOutputs(int* count) const;
        // In the order the connections were made.
        Result getInput(int index, DSP** input, DSPConnection** connection) const;
        Result getOutput(int index, DSP** output, DSPConnection** connection) const;

        // An inactive unit outputs silence and pulls none of its inputs, so
        // nothing below it is mixed and no read callback below it runs.
        Result setActive(bool active);
        Result getActive(bool* active) const;
        // A bypassed unit passes its mixed input without calling its read
        // callback.
        Result setBypass(bool bypass);
        Result getBypass(bool* bypass) const;

        // Values are clamped to the parameter's range; the set callback, when
        // the description has one, sees the clamped value.
        Result setParameter(int index, float value);
        // valueText (may be null) gets at most valueTextLength characters.
        Result getParameter(int index, float* value, char* valueText, int valueTextLength) const;
        Result getNumParameters(int* count) const;
        Result getParameterInfo(int index, DSPParameterDesc* desc) const;
        // name (may be null) gets the 32-character name.
        Result getInfo(char* name, unsigned int* version, int* channels) const;
        Result reset();

        Result setUserData(void* userData);
        Result getUserData(void** userData) const;

    private:
        friend class ChannelGroup;
        friend class Mixer;
        friend class System;
        friend class Voices;
        AUDIOKIT_MADE_IN_KIT_MEMORY

        DSP() = default;
        ~DSP() = default;
        // Made by System::createDSP; its create callback has run when it
        // answers OK.
        static Result Create(System& system, const DSPDescription& description, int channels, DSP** unit);
        // Frees what Create allocated, once the mixer no longer sees the unit.
        static void Free(DSP* unit);

        static Result Connect(DSP& input, DSP& output, float mix, CommandBatch& batch, DSPConnection** connection);
        static void Disconnect(DSPConnection& connection, CommandBatch& batch);
        // Whether `unit` is this unit or mixes into it, directly or not.
        bool IsFedBy(const DSP& unit) const;
        void DisconnectAll(bool inputs, bool outputs, CommandBatch& batch);
        // Joins the neighbours and leaves the group chain.
        void Remove(CommandBatch& batch);
        void Post(CommandBatch& batch);

        System* m_System = nullptr;
        DSPDescription m_Description{};
        DSPParameterDesc* m_ParameterDescs = nullptr;
        float* m_ParameterValues = nullptr;
        DSPState m_State{};
        void* m_UserData = nullptr;
        int m_Channels = 0;
        std::atomic<bool> m_Active{ true };
        std::atomic<bool> m_Bypass{ false };

        KitList<DSPConnection, &DSPConnection::m_InputsLink> m_Inputs;
        KitList<DSPConnection, &DSPConnection::m_OutputsLink> m_Outputs;

        // Mixer side: the inputs it pulls, the block it last rendered, and
        // the block-sized buffers made at creation.
        KitList<DSPConnection, &DSPConnection::m_RenderLink> m_RenderInputs;
        uint64_t m_RenderedBlock = UINT64_MAX;
        float* m_InBuffer = nullptr;
        float* m_OutBuffer = nullptr;

        // The group whose chain holds the unit (its units from the head down
        // to its fader), and its place there.
        ChannelGroup* m_ChainGroup = nullptr;
        KitLink<DSP> m_ChainLink;
        KitLink<DSP> m_SystemLink;
        GraphCommand m_RetireCommand;
    };
}
