/*
 * Connects the kit's unit callbacks to an effect definition's function pointers. Each callback
 * fetches the AudioEffectState from the unit's user data, reaches the definition through the
 * state's wrapper, and calls the matching pointer, treating a null one as success. Create and Read
 * first copy the host's clock, flags and format into the state; the others leave what those two
 * last stored. The state exists before the unit does and ends in FreeState, which Release calls
 * for a live unit and CreateAudioEffectUnit calls when creation fails.
 */
#include "Runtime/Audio/Effects/AudioEffectKitCallbacks.h"
#include <cstring>
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioHostInfo.h"
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Audio/Effects/AudioEffectWrapper.h"
#include "Runtime/Core/Memory/Memory.h"

namespace AudioEffectKitCallbacks
{
    namespace
    {
        AudioKit::Result StateOf(AudioKit::DSPState* dspState, AudioEffectState*& state)
        {
            void* userData = nullptr;
            const AudioKit::Result result = dspState->instance->getUserData(&userData);
            if (result != AudioKit::OK)
                return result;
            state = static_cast<AudioEffectState*>(userData);
            return state != nullptr ? AudioKit::OK : AudioKit::ERR_INVALID_HANDLE;
        }

        AudioKit::Result Forwarded(int result)
        {
            return result != 0 ? AudioKit::ERR_UNSUPPORTED : AudioKit::OK;
        }

        // What the host says now, as the definition's callbacks read it.
        void Refresh(AudioEffectState& state)
        {
            const AudioHostInfo& host = *state.hostInfo;
            // Replaces only the host's bits; the rest, such as the side-chain target bit set at
            // creation, must survive every refresh.
            state.flags = (state.flags & ~uint32_t(kAudioEffectStateHostFlags)) | (host.flags.load(std::memory_order_relaxed) & kAudioEffectStateHostFlags);
            state.currentDSPTick = host.dspClock.load(std::memory_order_relaxed);
            state.sampleRate = host.sampleRate.load(std::memory_order_relaxed);
            state.dspBufferSize = host.dspBufferLength.load(std::memory_order_relaxed);
        }

        AudioEffectSpatializerData* MakeSpatializerData()
        {
            void* memory = MallocWithLabel(sizeof(AudioEffectSpatializerData), 16, kMemAudio, kAllocateOptionMayFail, __FILE__, __LINE__);
            if (memory == nullptr)
                return nullptr;
            AudioEffectSpatializerData* data = static_cast<AudioEffectSpatializerData*>(memory);
            std::memset(data, 0, sizeof(*data));
            // Steps of 5 hit the diagonal of a 4 by 4 matrix, 0, 5, 10 and 15, which gives two
            // identity matrices.
            for (int i = 0; i < 4; ++i)
                data->listenerMatrix[i * 5] = data->sourceMatrix[i * 5] = 1.0f;
            return data;
        }
    }

    AudioKit::Result Create(AudioKit::DSPState* dspState)
    {
        AudioEffectState* state = nullptr;
        const AudioKit::Result found = StateOf(dspState, state);
        if (found != AudioKit::OK)
            return found;
        // Done before the definition's create runs, so that callback already sees the host's
        // sample rate and buffer size.
        Refresh(*state);
        const AudioEffectDefinition& definition = state->wrapper->GetDefinition();
        if ((definition.flags & kAudioEffectIsSpatializer) != 0)
        {
            // Allocated ahead of the create callback so that the callback can already use it. On
            // either failure below nothing is freed here: CreateAudioEffectUnit frees the state
            // and this data through FreeState.
            state->spatializerData = MakeSpatializerData();
            if (state->spatializerData == nullptr)
                return AudioKit::ERR_MEMORY;
        }
        if (definition.create != nullptr && definition.create(state) != 0)
            return AudioKit::ERR_UNSUPPORTED;
        dspState->pluginData = state;
        return AudioKit::OK;
    }

    AudioKit::Result Release(AudioKit::DSPState* dspState)
    {
        AudioEffectState* state = nullptr;
        const AudioKit::Result found = StateOf(dspState, state);
        if (found != AudioKit::OK)
            return found;
        // Detached before anything is freed, so a later callback gets ERR_INVALID_HANDLE from
        // StateOf and not a freed state.
        dspState->instance->setUserData(nullptr);
        const AudioEffectDefinition& definition = state->wrapper->GetDefinition();
        const int result = definition.release != nullptr ? definition.release(state) : 0;
        // Runs even when the definition's release failed; the failure is only reported afterwards.
        FreeState(state);
        return Forwarded(result);
    }

    // Leaves previousDSPTick alone, so a reset doesn't change whether the next block counts as
    // consecutive.
    AudioKit::Result Reset(AudioKit::DSPState* dspState)
    {
        AudioEffectState* state = nullptr;
        const AudioKit::Result found = StateOf(dspState, state);
        if (found != AudioKit::OK)
            return found;
        const AudioEffectDefinition& definition = state->wrapper->GetDefinition();
        return definition.reset != nullptr ? Forwarded(definition.reset(state)) : AudioKit::OK;
    }

    AudioKit::Result Read(AudioKit::DSPState* dspState, float* inBuffer, float* outBuffer, unsigned int length, int inChannels, int outChannels)
    {
        AudioEffectState* state = nullptr;
        const AudioKit::Result found = StateOf(dspState, state);
        if (found != AudioKit::OK)
            return found;
        Refresh(*state);
        // A send adds into the target's buffer during a block; the target
        // empties it once it has read it. A target that missed the last
        // block would read what was sent for that one, so it starts clear.
        const bool sideChain = state->sideChainBuffer != nullptr && (state->flags & kAudioEffectStateSideChainTarget) != 0;
        // With 1024-frame blocks, a tick of 2048 after 1024 differs by 1024 and follows; 4096
        // after 2048 differs by 2048 and doesn't. A new state's previous tick is 0, so a first
        // block at tick 1024 follows as well.
        const bool followsLastBlock = state->currentDSPTick - state->previousDSPTick == length;
        // 1024 frames of 2 channels at 4 bytes a sample are 8192 bytes. The side-chain buffer must
        // be at least this large.
        const size_t sideChainBytes = size_t(length) * size_t(inChannels) * sizeof(float);
        if (sideChain && !followsLastBlock)
            std::memset(state->sideChainBuffer, 0, sideChainBytes);
        const AudioEffectDefinition& definition = state->wrapper->GetDefinition();
        const int result = definition.process != nullptr ? definition.process(state, inBuffer, outBuffer, length, inChannels, outChannels) : 0;
        // Cleared only after process has read it, leaving it empty for the next block's sends.
        if (sideChain && followsLastBlock)
            std::memset(state->sideChainBuffer, 0, sideChainBytes);
        // Stored whether or not process succeeded, so one failing block doesn't make the next look
        // like a gap.
        state->previousDSPTick = state->currentDSPTick;
        return Forwarded(result);
    }

    AudioKit::Result SetPosition(AudioKit::DSPState* dspState, unsigned int position)
    {
        AudioEffectState* state = nullptr;
        const AudioKit::Result found = StateOf(dspState, state);
        if (found != AudioKit::OK)
            return found;
        const AudioEffectDefinition& definition = state->wrapper->GetDefinition();
        return definition.setPosition != nullptr ? Forwarded(definition.setPosition(state, position)) : AudioKit::OK;
    }

    AudioKit::Result SetParameter(AudioKit::DSPState* dspState, int index, float value)
    {
        AudioEffectState* state = nullptr;
        const AudioKit::Result found = StateOf(dspState, state);
        if (found != AudioKit::OK)
            return found;
        const AudioEffectDefinition& definition = state->wrapper->GetDefinition();
        return definition.setFloatParameter != nullptr ? Forwarded(definition.setFloatParameter(state, index, value)) : AudioKit::OK;
    }

    AudioKit::Result GetParameter(AudioKit::DSPState* dspState, int index, float* value, char* valueText)
    {
        AudioEffectState* state = nullptr;
        const AudioKit::Result found = StateOf(dspState, state);
        if (found != AudioKit::OK)
            return found;
        const AudioEffectDefinition& definition = state->wrapper->GetDefinition();
        return definition.getFloatParameter != nullptr ? Forwarded(definition.getFloatParameter(state, index, value, valueText)) : AudioKit::OK;
    }

    // The spatializer data and the wrapper are reached through the state, so the state itself goes
    // last. The pointer is dead after this call.
    void FreeState(AudioEffectState* state)
    {
        FreeWithLabel(state->spatializerData, kMemAudio);
        state->wrapper->Release();
        FreeWithLabel(state, kMemAudio);
    }
}
