#pragma once
// One registered effect definition turned into a kit unit description whose
// callbacks forward to the definition: a private copy of the definition and
// of its parameter definitions, the kit's parameter descriptions, and a
// reference count (the registry entry and every unit made from it hold one).
#include <atomic>
#include "Platform/AudioKit/DSPDescription.h"
#include "Runtime/Audio/Effects/AudioEffectDefinition.h"

class AudioEffectWrapper
{
public:
    // Null when memory is refused; the count starts at 0.
    static AudioEffectWrapper* Create(const AudioEffectDefinition& definition);

    void AddReference() { m_References.fetch_add(1, std::memory_order_relaxed); }
    // Frees the wrapper with its last reference.
    void Release();

    const AudioEffectDefinition& GetDefinition() const { return m_Definition; }
    // Its user data is the state of the unit being made (so units are made
    // one at a time).
    AudioKit::DSPDescription& GetKitDescription() { return m_KitDescription; }
    int GetReferenceCount() const { return m_References.load(std::memory_order_relaxed); }

private:
    AudioEffectWrapper() = default;
    ~AudioEffectWrapper() = default;

    AudioKit::DSPDescription m_KitDescription{};
    AudioEffectDefinition m_Definition{};
    AudioKit::DSPParameterDesc* m_KitParameters = nullptr;
    AudioEffectParameterDefinition* m_Parameters = nullptr;
    std::atomic<int32_t> m_References{ 0 };
};
