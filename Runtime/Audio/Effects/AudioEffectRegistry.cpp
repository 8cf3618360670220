/*
 * Keeps a list of effect entries in step with what the static plugins report and turns an entry
 * into a kit unit. A look-up marks the plugin entries unseen, marks or adds each reported
 * definition by name, then removes those still unseen. Wrappers are reference counted: an entry
 * holds one reference and each wrapped unit's state another, so a unit can go on running after its
 * entry is gone. Entry pointers and the returned array may go stale at the next look-up.
 */
#include "Runtime/Audio/Effects/AudioEffectRegistry.h"
#include <cstring>
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioHostInfo.h"
#include "Runtime/Audio/Effects/AudioEffectKitCallbacks.h"
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Audio/Effects/AudioEffectWrapper.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Plugins/StaticNativePluginTable.h"

namespace
{
    constexpr size_t kRegistryReserve = 1024;

    AudioEffectRegistryEntry* FindByName(AudioEffectRegistry& registry, const char* name)
    {
        for (AudioEffectRegistryEntry* entry : registry.entries)
        {
            const AudioEffectDefinition* definition = entry->GetDefinition();
            if (definition != nullptr && std::strncmp(definition->name, name, kAudioEffectNameLength) == 0)
                return entry;
        }
        return nullptr;
    }

    void Refresh(AudioEffectRegistry& registry)
    {
        // Reserved once up front, so the array needn't grow until it holds more than 1024 entries.
        if (registry.entries.capacity() == 0)
            registry.entries.reserve(kRegistryReserve);
        // Built-in types aren't reported by plugins; leaving their mark at true keeps the sweep
        // below from removing them.
        for (AudioEffectRegistryEntry* entry : registry.entries)
            if (entry->GetBuiltInType() == AudioKit::DSP_TYPE_UNKNOWN)
                entry->seen = false;
        const StaticNativePluginTable& table = GetStaticNativePluginTable();
        for (size_t p = 0; p < table.count; ++p)
        {
            const StaticNativePlugin& plugin = table.plugins[p];
            AudioEffectDefinition** definitions = nullptr;
            const int count = plugin.getAudioEffectDefinitions != nullptr ? plugin.getAudioEffectDefinitions(&definitions) : 0;
            for (int d = 0; d < count && definitions != nullptr; ++d)
            {
                if (definitions[d] == nullptr)
                    continue;
                // Also finds entries added earlier in this pass, so of two new definitions with
                // the same name the first wins and the second is ignored.
                if (AudioEffectRegistryEntry* present = FindByName(registry, definitions[d]->name))
                {
                    present->seen = true;
                    continue;
                }
                AudioEffectRegistryEntry* entry = NewWithLabel<AudioEffectRegistryEntry>(kMemAudio, *definitions[d]);
                // Memory was refused. The entry is dropped and, as its name stays unlisted, the
                // next refresh tries again.
                if (entry->GetWrapper() == nullptr)
                {
                    DeleteWithLabel(entry, kMemAudio);
                    continue;
                }
                registry.entries.push_back(entry);
            }
        }
        for (size_t i = 0; i < registry.entries.size();)
        {
            AudioEffectRegistryEntry* entry = registry.entries[i];
            if (entry->seen)
            {
                ++i;
                continue;
            }
            entry->Release();
            DeleteWithLabel(entry, kMemAudio);
            // The last entry fills the gap and i stays put so that it is checked too: with A
            // unseen, [A, B, C] becomes [C, B]. Order isn't kept.
            registry.entries[i] = registry.entries[registry.entries.size() - 1];
            registry.entries.pop_back();
        }
    }
}

AudioEffectRegistryEntry::AudioEffectRegistryEntry(const AudioEffectDefinition& definition)
    : seen(true)
    , m_Wrapper(AudioEffectWrapper::Create(definition))
{
    if (m_Wrapper != nullptr)
        m_Wrapper->AddReference();
}

AudioEffectRegistryEntry::AudioEffectRegistryEntry(AudioKit::DSPType builtInType)
    : seen(true)
    , m_BuiltInType(builtInType)
{
}

void AudioEffectRegistryEntry::Release()
{
    if (m_Wrapper != nullptr)
        m_Wrapper->Release();
    // Nulled so that a second Release does nothing and GetDefinition answers null.
    m_Wrapper = nullptr;
}

const AudioEffectDefinition* AudioEffectRegistryEntry::GetDefinition() const
{
    return m_Wrapper != nullptr ? &m_Wrapper->GetDefinition() : nullptr;
}

void AudioEffectRegistry::ReleaseAll()
{
    for (AudioEffectRegistryEntry* entry : entries)
    {
        entry->Release();
        DeleteWithLabel(entry, kMemAudio);
    }
    entries.clear();
}

AudioKit::DSP* CreateAudioEffectUnit(AudioEffectRegistryEntry& entry, AudioKit::System& system, void* effectData, float* sideChainBuffer, void** spatializerData)
{
    AudioKit::DSP* unit = nullptr;
    // The kit makes built-in units itself, so the effect data, side chain and spatializer
    // arguments play no part.
    if (entry.GetBuiltInType() != AudioKit::DSP_TYPE_UNKNOWN)
        return system.createDSPByType(entry.GetBuiltInType(), &unit) == AudioKit::OK ? unit : nullptr;
    AudioEffectWrapper* wrapper = entry.GetWrapper();
    if (wrapper == nullptr)
        return nullptr;
    AudioEffectState* state = static_cast<AudioEffectState*>(MallocWithLabel(sizeof(AudioEffectState), alignof(AudioEffectState), kMemAudio, kAllocateOptionMayFail, __FILE__, __LINE__));
    if (state == nullptr)
        return nullptr;
    // No constructor runs; zeroing is what gives the null pointers and the previous tick of 0 that
    // the callbacks start from.
    std::memset(state, 0, sizeof(*state));
    state->structSize = kAudioEffectStateVisibleSize;
    state->effectData = effectData;
    state->sideChainBuffer = sideChainBuffer;
    state->hostInfo = &GetAudioHostInfo();
    state->hostApiVersion = kAudioEffectHostApiVersion;
    state->wrapper = wrapper;
    // This reference belongs to the state; FreeState drops it when creation fails or the unit is
    // released.
    wrapper->AddReference();
    if ((wrapper->GetDefinition().flags & kAudioEffectIsSideChainTarget) != 0)
        state->flags |= kAudioEffectStateSideChainTarget;
    AudioKit::DSPDescription& description = wrapper->GetKitDescription();
    // The description belongs to the wrapper, which several units can share, so the state is lent
    // to it only for the createDSP call, in which Create finds it as user data. Clearing it
    // afterwards keeps a later unit from inheriting this state.
    description.userData = state;
    const AudioKit::Result result = system.createDSP(&description, &unit);
    description.userData = nullptr;
    if (result != AudioKit::OK || unit == nullptr)
    {
        AudioEffectKitCallbacks::FreeState(state);
        return nullptr;
    }
    // Known only now, so state->unit is still null while the definition's create runs.
    state->unit = unit;
    // In the other cases the caller's pointer is left as it was, so callers should set it to null
    // beforehand.
    if (spatializerData != nullptr && state->spatializerData != nullptr)
        *spatializerData = state->spatializerData;
    return unit;
}

AudioEffectRegistryEntry** GetRegisteredAudioEffects(AudioEffectRegistry& registry, bool audioDisabled, unsigned int* count)
{
    *count = 0;
    if (audioDisabled)
        return nullptr;
    Refresh(registry);
    *count = unsigned(registry.entries.size());
    return registry.entries.empty() ? nullptr : registry.entries.data();
}

void CollectSpatializerEffects(AudioEffectRegistry& registry, bool audioDisabled, dynamic_array<AudioEffectRegistryEntry*>& list)
{
    unsigned int count = 0;
    AudioEffectRegistryEntry** entries = GetRegisteredAudioEffects(registry, audioDisabled, &count);
    for (unsigned int i = 0; i < count; ++i)
    {
        const AudioEffectDefinition* definition = entries[i]->GetDefinition();
        // Built-in entries have no definition and are passed over.
        if (definition != nullptr && (definition->flags & kAudioEffectIsSpatializer) != 0)
            list.push_back(entries[i]);
    }
}
