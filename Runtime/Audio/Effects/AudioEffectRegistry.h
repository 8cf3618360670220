#pragma once
// The effects mixers find by name: one entry per definition the linked
// native plugins report (refreshed on every look-up), units made from an
// entry, and the spatializers among them.
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Audio/Effects/AudioEffectDefinition.h"
#include "Runtime/Core/Containers/DynamicArray.h"

namespace AudioKit { class DSP; class System; }
class AudioEffectWrapper;

class AudioEffectRegistryEntry
{
public:
    // Wraps the definition (wrapper null when memory was refused).
    explicit AudioEffectRegistryEntry(const AudioEffectDefinition& definition);
    // Units of the kit's built-in type.
    explicit AudioEffectRegistryEntry(AudioKit::DSPType builtInType);

    // Drops the entry's reference to its wrapper.
    void Release();

    AudioEffectWrapper* GetWrapper() const { return m_Wrapper; }
    // Null for a built-in type.
    const AudioEffectDefinition* GetDefinition() const;
    AudioKit::DSPType GetBuiltInType() const { return m_BuiltInType; }
    bool seen = false;

private:
    AudioEffectWrapper* m_Wrapper = nullptr;
    AudioKit::DSPType m_BuiltInType = AudioKit::DSP_TYPE_UNKNOWN;
};

// The entries the audio manager keeps, freed with it (ReleaseAll).
struct AudioEffectRegistry
{
    dynamic_array<AudioEffectRegistryEntry*> entries{ kMemAudio };
    void ReleaseAll();
};

// A unit from the entry: the built-in type's, or one whose callbacks run the
// definition with a state holding the host info, the effect data and the
// side-chain buffer. spatializerData (optional) receives the unit's
// spatializer data, when it has some. Null when the kit or the definition
// refuses.
AudioKit::DSP* CreateAudioEffectUnit(AudioEffectRegistryEntry& entry, AudioKit::System& system, void* effectData, float* sideChainBuffer, void** spatializerData);

// Main thread. Refreshes the registry from the static plugin table: a
// definition whose name is already there keeps its entry, a new one is
// appended, an entry no plugin reports any more is released (units made
// from it keep its wrapper). With audio disabled the count is 0 and nothing
// is returned; nothing when empty too.
AudioEffectRegistryEntry** GetRegisteredAudioEffects(AudioEffectRegistry& registry, bool audioDisabled, unsigned int* count);

// Appends every registered entry whose definition is a spatializer.
void CollectSpatializerEffects(AudioEffectRegistry& registry, bool audioDisabled, dynamic_array<AudioEffectRegistryEntry*>& list);
