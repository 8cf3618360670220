/*
 * Builds the memory block behind a registered effect and takes it down again. Create copies the
 * definition, builds one kit parameter description for each of its parameters and points the kit
 * description's callbacks at AudioEffectKitCallbacks. Release undoes this when the last reference
 * goes. Create leaves the count at 0, so whoever keeps the wrapper has to add a reference first.
 */
#include "Runtime/Audio/Effects/AudioEffectWrapper.h"
#include <cstring>
#include <new>
#include "Runtime/Audio/Effects/AudioEffectKitCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
    // length is the size of the target with its terminator and must be at least 1. A longer name
    // is cut: with a length of 16, a name of 20 characters keeps its first 15.
    void CopyName(char* to, const char* from, size_t length)
    {
        const size_t copied = strnlen(from, length - 1);
        std::memmove(to, from, copied);
        to[copied] = '\0';
    }

    // Null comes back both for a null text and when memory is refused, so a lost description does
    // not make Create fail.
    char* CopyText(const char* text)
    {
        if (text == nullptr)
            return nullptr;
        const size_t length = std::strlen(text) + 1;
        char* copy = static_cast<char*>(MallocWithLabel(length, 1, kMemAudio, kAllocateOptionMayFail, __FILE__, __LINE__));
        if (copy != nullptr)
            std::memcpy(copy, text, length);
        return copy;
    }
}

AudioEffectWrapper* AudioEffectWrapper::Create(const AudioEffectDefinition& definition)
{
    void* memory = MallocWithLabel(sizeof(AudioEffectWrapper), alignof(AudioEffectWrapper), kMemAudio, kAllocateOptionMayFail, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    AudioEffectWrapper* wrapper = new (memory) AudioEffectWrapper();
    wrapper->m_Definition = definition;
    CopyName(wrapper->m_Definition.name, definition.name, kAudioEffectNameLength);
    CopyName(wrapper->m_KitDescription.name, definition.name, AudioKit::kDSPNameLength);
    // A definition without a parameter array counts as having none, whatever number it gives. The
    // stored count then always matches the arrays, which Release relies on for its loop.
    const uint32_t count = definition.parameterDefinitions != nullptr ? definition.numParameters : 0;
    wrapper->m_Definition.numParameters = count;
    wrapper->m_Definition.parameterDefinitions = nullptr;
    if (count > 0)
    {
        wrapper->m_KitParameters = static_cast<AudioKit::DSPParameterDesc*>(MallocWithLabel(count * sizeof(AudioKit::DSPParameterDesc), alignof(AudioKit::DSPParameterDesc), kMemAudio, kAllocateOptionMayFail, __FILE__, __LINE__));
        wrapper->m_Parameters = static_cast<AudioEffectParameterDefinition*>(MallocWithLabel(count * sizeof(AudioEffectParameterDefinition), alignof(AudioEffectParameterDefinition), kMemAudio, kAllocateOptionMayFail, __FILE__, __LINE__));
        if (wrapper->m_KitParameters == nullptr || wrapper->m_Parameters == nullptr)
        {
            wrapper->Release();
            return nullptr;
        }
        std::memset(static_cast<void*>(wrapper->m_KitParameters), 0, count * sizeof(AudioKit::DSPParameterDesc));
        std::memcpy(wrapper->m_Parameters, definition.parameterDefinitions, count * sizeof(AudioEffectParameterDefinition));
        wrapper->m_Definition.parameterDefinitions = wrapper->m_Parameters;
        for (uint32_t i = 0; i < count; ++i)
        {
            const AudioEffectParameterDefinition& parameter = definition.parameterDefinitions[i];
            AudioKit::DSPParameterDesc& kit = wrapper->m_KitParameters[i];
            kit.min = parameter.min;
            kit.max = parameter.max;
            kit.defaultValue = parameter.defaultValue;
            CopyName(kit.name, parameter.name, AudioKit::kDSPParameterNameLength);
            CopyName(kit.label, parameter.unit, AudioKit::kDSPParameterNameLength);
            kit.description = CopyText(parameter.description);
        }
    }
    // The kit description points into the wrapper's own parameter array, so it may be used only
    // while the wrapper lives.
    AudioKit::DSPDescription& kit = wrapper->m_KitDescription;
    kit.numParameters = int(count);
    kit.paramDesc = wrapper->m_KitParameters;
    kit.create = AudioEffectKitCallbacks::Create;
    kit.release = AudioEffectKitCallbacks::Release;
    kit.reset = AudioEffectKitCallbacks::Reset;
    kit.read = AudioEffectKitCallbacks::Read;
    kit.setPosition = AudioEffectKitCallbacks::SetPosition;
    kit.setParameter = AudioEffectKitCallbacks::SetParameter;
    kit.getParameter = AudioEffectKitCallbacks::GetParameter;
    return wrapper;
}

void AudioEffectWrapper::Release()
{
    // fetch_sub returns the count before the call: 2 leaves one holder and returns here, 1 goes on
    // to free. The acquire-release order makes what other holders wrote visible to the thread that
    // frees.
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) > 1)
        return;
    // The texts go before the array that holds their pointers.
    if (m_KitParameters != nullptr)
        for (uint32_t i = 0; i < m_Definition.numParameters; ++i)
            FreeWithLabel(const_cast<char*>(m_KitParameters[i].description), kMemAudio);
    FreeWithLabel(m_KitParameters, kMemAudio);
    FreeWithLabel(m_Parameters, kMemAudio);
    // The wrapper was built by placement new in labelled memory, so its destructor is called by
    // hand and the memory goes back under the same label. No member may be touched after this.
    this->~AudioEffectWrapper();
    FreeWithLabel(this, kMemAudio);
}
