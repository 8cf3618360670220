/*
 * Builds and drives a mixer's live graph on the audio kit from a constant that it reads but never
 * writes. Create makes the channel groups, hands out side chain slices, makes the units, wires the
 * dry paths and ends with a first Update. Each later Update blends the start values towards the
 * target snapshot, lays exposed overrides on top and sends the kit only the values that differ
 * from the applied ones. Units hold addresses of fader states, effect records and buffer slices
 * inside the state, so those arrays must keep their size from Create until Destroy. The lookups
 * return -1 when nothing matches, and callers have to catch that before passing an index on.
 */
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Platform/AudioKit/AudioKitResult.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/DSPConnection.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/Effects/AudioEffectRegistry.h"
#include "Runtime/Audio/Effects/AudioEffectState.h"
#include "Runtime/Audio/mixer/AudioFastMath.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
    // Marks both an override that is not set and an applied value that was never sent. As any
    // finite value differs from it, the first Update sends everything.
    constexpr float kNoValue = -std::numeric_limits<float>::infinity();
    // The one setParameter result that UpdateEffects lets pass without printing.
    constexpr int kKitInvalidFloat = 35;

    // A failing kit call is printed and the step goes on.
    bool KitOk(int result, int line)
    {
        if (result == AudioKit::OK)
            return true;
        PrintToConsole("Audio kit error in %s line %d: code=%s (%d)\n", "Runtime/Audio/mixer/audiomixerruntime", line, AudioKit::ErrorString(result), result);
        return false;
    }
// A macro, so that the printed line is that of the call and not one inside KitOk.
#define MIXER_KIT(call) KitOk((call), __LINE__)

    // The uninitialized resize is enough because the copy overwrites every element.
    void CopyValues(dynamic_array<float>& to, const dynamic_array<float>& from)
    {
        to.resize_uninitialized(from.size());
        std::copy(from.begin(), from.end(), to.begin());
    }

    // The unit of one of the mixer's own definitions, bypassed.
    AudioKit::DSP* CreateInternalUnit(InternalUnit which, AudioKit::System& system, void* effectData, float* sideChain)
    {
        // The registry entry is only needed while the unit is made and is released whether or not
        // that worked. The unit stays bypassed until Create has wired the whole graph.
        AudioEffectRegistryEntry entry(GetInternalUnitDefinition(which));
        AudioKit::DSP* unit = CreateAudioEffectUnit(entry, system, effectData, sideChain, nullptr);
        entry.Release();
        if (unit != nullptr)
            MIXER_KIT(unit->setBypass(true));
        return unit;
    }

    // The first entry that matches wins. Names are compared over at most kAudioEffectNameLength
    // characters, so a difference beyond that is not seen.
    AudioEffectRegistryEntry* FindPlugin(AudioEffectRegistry& registry, const char* name)
    {
        unsigned int count = 0;
        AudioEffectRegistryEntry** entries = GetRegisteredAudioEffects(registry, false, &count);
        for (unsigned int i = 0; i < count; ++i)
        {
            const AudioEffectDefinition* definition = entries[i]->GetDefinition();
            if (definition != nullptr && std::strncmp(definition->name, name, kAudioEffectNameLength) == 0)
                return entries[i];
        }
        return nullptr;
    }

    // The unit of one effect; false when the effect is left out with its
    // own message (a send without a target buffer, an unknown plugin).
    bool CreateEffectUnit(const AudioMixerConstant& constant, AudioMixerRuntimeState& state, uint32_t j, AudioKit::System& system,
        AudioEffectRegistry& registry, float sampleRate)
    {
        // A true result does not promise a unit: when the kit or an internal definition yields
        // none, the message is printed and record.unit stays null, so the caller tests both.
        const EffectConstant& effect = constant.effects[j];
        MixerEffectRecord& record = state.effects[j];
        int32_t kitType = 0;
        switch (effect.type)
        {
            case kMixerEffectDuckVolume:
                // The record itself is the unit's effect data, so a wetLevel stored by
                // UpdateEffects is visible to the unit without a kit call.
                record.unit = CreateInternalUnit(InternalUnit::DuckVolume, system, &record, record.sideChainBuffer);
                break;
            case kMixerEffectReceive:
                record.unit = CreateInternalUnit(InternalUnit::Receive, system, &record, record.sideChainBuffer);
                break;
            case kMixerEffectSend:
            {
                const uint32_t target = effect.sendTargetEffectIndex;
                // The index test has to come first, as kMixerNoIndex must not be used to index the
                // effects. The send then shares its target's slice and gets none of its own.
                if (target == kMixerNoIndex || state.effects[target].sideChainBuffer == nullptr)
                    return false;
                record.sideChainBuffer = state.effects[target].sideChainBuffer;
                record.unit = CreateInternalUnit(InternalUnit::Send, system, &record, record.sideChainBuffer);
                break;
            }
            case kMixerEffectAttenuation:
            {
                // The group's volume moves from the VU fader to this one. Without clearing the
                // flag there, the gain would be applied twice: at 0.5 the group would play at
                // 0.25.
                FaderState& fader = state.attenuationFaders[effect.groupConstantIndex];
                InitializeFaderState(fader, sampleRate);
                fader.flags |= kFaderApplyGain;
                state.vuFaders[effect.groupConstantIndex].flags &= ~kFaderApplyGain;
                record.unit = CreateInternalUnit(InternalUnit::EmbeddedFader, system, &fader, nullptr);
                break;
            }
            default:
                // Other negative types become kit type 1, positive ones below
                // kMixerFirstPluginEffect are kit types as they stand, and plugin types give 0,
                // which leads to the lookup by name. Type 5 stays 5, while type 1000 gives 0 and
                // takes the first plugin name.
                kitType = effect.type < 0 ? 1 : effect.type < kMixerFirstPluginEffect ? effect.type : 0;
                if (kitType != 0)
                {
                    if (!MIXER_KIT(system.createDSPByType(AudioKit::DSPType(kitType), &record.unit)))
                        ErrorString("Could not initialise internal audio effect");
                    break;
                }
                const char* name = AudioMixerRuntime::GetPluginEffectName(constant, effect.type);
                AudioEffectRegistryEntry* entry = FindPlugin(registry, name);
                // A registered plugin whose unit cannot be made ends in the same message as an
                // unknown one.
                if (entry == nullptr || (record.unit = CreateAudioEffectUnit(*entry, system, nullptr, record.sideChainBuffer, nullptr)) == nullptr)
                {
                    ErrorString(FormatString("Audio effect %s could not be found. Check that the project contains the correct native audio plugin libraries and that "
                                             "the importer settings are set up correctly.",
                        name)
                                    .c_str());
                    return false;
                }
                break;
        }
        if (record.unit == nullptr)
            ErrorString(FormatString("AudioMixer: Instantiation of DSP effect of type %d failed. The target platform does not seem to support it.\n", kitType).c_str());
        return true;
    }

    // An unknown plugin takes no side chain. FindPlugin skips entries without a definition, so the
    // one it returns can be read without a null test.
    bool PluginTakesSideChain(AudioEffectRegistry& registry, const AudioMixerConstant& constant, int32_t type)
    {
        const AudioEffectRegistryEntry* entry = FindPlugin(registry, AudioMixerRuntime::GetPluginEffectName(constant, type));
        return entry != nullptr && (entry->GetDefinition()->flags & kAudioEffectIsSideChainTarget) != 0;
    }

    // The wet path is the unit's output connection; the dry one a second
    // input of the next unit straight from the unit's own input.
    void ConnectDryPath(MixerEffectRecord& record)
    {
        // When a step fails, dryConnection stays null. The effect then runs without a dry path,
        // and UpdateEffects tests both connections before it sets a mix.
        AudioKit::DSP* input = nullptr;
        AudioKit::DSP* output = nullptr;
        if (!MIXER_KIT(record.unit->getInput(0, &input, nullptr)) || !MIXER_KIT(record.unit->getOutput(0, &output, &record.wetConnection)) || input == nullptr
            || output == nullptr)
            return;
        MIXER_KIT(output->addInput(input, &record.dryConnection));
    }

    bool WantedBypass(const AudioMixerConstant& constant, uint32_t j, float wetLevel)
    {
        // Kit and plugin effects are bypassed at zero wet level or by the flag of their group or
        // their own. Of the mixer's own kinds only a send can be, so that an attenuation goes on
        // applying the group's volume under bypassEffects. The exact comparison with 0 works
        // because DecibelsToGain returns a true 0 at -80 dB and below.
        const EffectConstant& effect = constant.effects[j];
        if (effect.type >= 0)
            return wetLevel == 0.0f || constant.groups[effect.groupConstantIndex].bypassEffects || effect.bypass;
        return effect.type == kMixerEffectSend && wetLevel == 0.0f;
    }

    void ApplyEffectBypass(const AudioMixerConstant& constant, MixerEffectRecord& record, uint32_t j)
    {
        // The unit's state is read first so that setBypass is called only on a real change.
        const bool wanted = WantedBypass(constant, j, record.wetLevel);
        bool current = false;
        if (MIXER_KIT(record.unit->getBypass(&current)) && current != wanted)
            MIXER_KIT(record.unit->setBypass(wanted));
    }

    void UpdateGroups(const AudioMixerConstant& constant, AudioMixerRuntimeState& state)
    {
        for (size_t i = 0; i < constant.groups.size(); ++i)
        {
            const GroupConstant& group = constant.groups[i];
            if (state.changed[group.volumeIndex])
            {
                // Exactly one of the two faders carries kFaderApplyGain, so the gain lands in one
                // place and the audibility factor is set once. The fader only gets a target here;
                // the channel group's own volume is not touched.
                const float gain = AudioMixerRuntime::DecibelsToGain(state.currentValues[group.volumeIndex]);
                for (FaderState* fader : { &state.vuFaders[i], &state.attenuationFaders[i] })
                    if ((fader->flags & kFaderApplyGain) != 0)
                    {
                        fader->targetGain = gain;
                        MIXER_KIT(state.channelGroups[i]->setAudibilityFactor(gain));
                    }
            }
            if (state.changed[group.pitchIndex])
                MIXER_KIT(state.channelGroups[i]->setPitch(state.currentValues[group.pitchIndex]));
        }
    }

    void UpdateEffects(const AudioMixerConstant& constant, AudioMixerRuntimeState& state)
    {
        for (uint32_t j = 0; j < constant.effects.size(); ++j)
        {
            const EffectConstant& effect = constant.effects[j];
            MixerEffectRecord& record = state.effects[j];
            if (record.unit == nullptr)
                continue;
            // An effect without a wet level index keeps the wetLevel of 1 that Create gave it.
            if (effect.wetMixLevelIndex != kMixerNoIndex && state.changed[effect.wetMixLevelIndex])
            {
                // At -6 dB wet is about 0.501, so the dry connection gets about 0.499 and the two
                // add up to 1. Units without connections, such as sends, only see the new wetLevel
                // in their record.
                const float wet = AudioMixerRuntime::DecibelsToGain(state.currentValues[effect.wetMixLevelIndex]);
                record.wetLevel = wet;
                if (record.wetConnection != nullptr)
                {
                    MIXER_KIT(record.wetConnection->setMix(wet));
                    // Each dry path carries what its own effect leaves out.
                    if (record.dryConnection != nullptr)
                        MIXER_KIT(record.dryConnection->setMix(1.0f - wet));
                }
                // Must follow the store of wetLevel, which decides the bypass.
                ApplyEffectBypass(constant, record, j);
            }
            for (size_t k = 0; k < effect.parameterIndices.size(); ++k)
            {
                // Position k in the list is the unit's parameter number; the entry is the index of
                // its value in the snapshot.
                const uint32_t index = effect.parameterIndices[k];
                if (!state.changed[index])
                    continue;
                const int result = record.unit->setParameter(int(k), state.currentValues[index]);
                if (result != kKitInvalidFloat)
                    MIXER_KIT(result);
            }
        }
    }
}

float AudioMixerRuntime::DecibelsToGain(float decibels)
{
    // 10^(dB/20) is rewritten as 2^(dB/20 * log2(10)), with the constant slightly above log2(10).
    // For 20 dB the result is about 10.03 instead of 10. NaN fails this test and is dealt with in
    // FastPowerOfTwo.
    if (decibels <= -80.0f)
        return 0.0f;
    return FastPowerOfTwo(3.3229959f * 0.05f * decibels);
}

float AudioMixerRuntime::FastPowerOfTwo(float exponent)
{
    // A file's decibels can be anything: NaN and huge values would overflow
    // the integer exponent.
    const float x = exponent > -127.0f ? std::min(exponent, 127.0f) : -127.0f;
    // The whole part becomes an exact power of two and a quadratic stands in for 2^f on the rest.
    // The quadratic is 1 at f = 0 and practically 2 at f = 1, so there is no jump between whole
    // exponents. For 1.5 it gives 1.4206 * 2 = 2.841, against a true 2.828.
    const float i = std::floor(x);
    const float f = x - i;
    return (0.31772992f * f * f + 0.6822701f * f + 1.0f) * std::ldexp(1.0f, int(i));
}

float AudioMixerRuntime::TransitionValue(uint32_t type, float t, float a, float b)
{
    // Equal ends need no curve, and this also keeps a value steady under a type the switch does
    // not know, which otherwise gives 0.
    if (a == b)
        return b;
    switch (type)
    {
        case 0: return a + t * (b - a);
        case 1:
        {
            // An S-curve, slow at both ends: t = 0.25 covers 0.15625 of the way.
            const float c = std::clamp(t, 0.0f, 1.0f);
            return a + (3.0f * c * c - 2.0f * c * c * c) * (b - a);
        }
        // Starts slowly, where the square root of type 3 starts fast: at t = 0.25 they have
        // covered 0.0625 and 0.5 of the way.
        case 2: return a + t * t * (b - a);
        case 3: return a + std::sqrt(t) * (b - a);
        // Jumps to b as soon as the transition has moved at all, while type 5 holds a until t
        // reaches 1.
        case 4: return t > 1e-9f ? b : a;
        case 5: return t < 1.0f ? a : b;
        default: return 0.0f;
    }
}

AudioMixerRuntimeState* AudioMixerRuntime::Create(const AudioMixerConstant& constant, AudioKit::System& system, AudioEffectRegistry& registry, int32_t startSnapshot,
    bool suspendEnabled)
{
    // Needs at least one group and one snapshot. Snapshot 0 sets the number of values, and the
    // other snapshots must have as many, as Update indexes them alike.
    const size_t groups = constant.groups.size();
    const size_t effects = constant.effects.size();
    const size_t values = constant.snapshots[0].values.size();
    AudioMixerRuntimeState* state = NewWithLabel<AudioMixerRuntimeState>(kMemAudio);
    // Only the address is kept, so the constant has to outlive the state.
    state->constant = &constant;
    // An index out of range is pulled in: the -1 of a failed lookup starts at snapshot 0.
    state->targetSnapshot = std::clamp(startSnapshot, 0, int32_t(constant.snapshots.size()) - 1);
    state->channelGroups.resize_initialized(groups, nullptr);
    state->vuUnits.resize_initialized(groups, nullptr);
    state->attenuationFaders.resize_initialized(groups, FaderState{});
    state->vuFaders.resize_initialized(groups, FaderState{});
    state->effects.resize_initialized(effects, MixerEffectRecord{});
    state->muted.resize_initialized(groups, 0);

    MIXER_KIT(system.createChannelGroup("MuteGroup", &state->muteGroup));
    if (state->muteGroup != nullptr)
        MIXER_KIT(state->muteGroup->setMute(true));
    int rate = 0;
    int channels = 0;
    unsigned int blockLength = 0;
    // The fallback format keeps the fader setup and the slice size usable when the kit cannot tell
    // its own.
    if (system.getSoftwareFormat(&rate, nullptr, &channels, nullptr, nullptr, nullptr) != AudioKit::OK || rate <= 0 || channels <= 0)
    {
        rate = 48000;
        channels = 8;
    }
    if (system.getDSPBufferSize(&blockLength, nullptr) != AudioKit::OK)
        blockLength = 0;

    for (size_t i = 0; i < groups; ++i)
    {
        // The first group's fader is the master: Update reads its level and countdown to decide on
        // suspending, so it meters in every mixer.
        if (i == 0)
        {
            InitializeFaderState(state->vuFaders[0], float(rate));
            state->vuFaders[0].flags |= kFaderMetering;
        }
        // Each group's VU fader starts out applying the volume; an attenuation effect in the group
        // takes that over later.
        state->vuFaders[i].flags |= kFaderApplyGain;
        MIXER_KIT(system.createChannelGroup(MixerBufferName(constant.groupNameBuffer, uint32_t(i)), &state->channelGroups[i]));
    }
    if (state->muteGroup != nullptr && state->channelGroups[0] != nullptr)
        MIXER_KIT(state->muteGroup->addGroup(state->channelGroups[0]));
    // A second pass, so that a parent's channel group exists whatever the order of the groups.
    // Group 0 is left out because it has no parent index to follow.
    for (size_t i = 1; i < groups; ++i)
    {
        AudioKit::ChannelGroup* parent = state->channelGroups[size_t(constant.groups[i].parentConstantIndex)];
        if (parent != nullptr && state->channelGroups[i] != nullptr)
            MIXER_KIT(parent->addGroup(state->channelGroups[i]));
    }

    // Effects that take a buffer get L x C floats each; with either 0 they
    // have none, and units that need one are not made.
    const size_t slice = size_t(blockLength) * size_t(channels);
    // With 1024 frames and 8 channels a slice is 8192 floats, so three buffers take 24576.
    state->sideChainBuffers.resize_initialized(size_t(constant.numSideChainBuffers) * slice, 0.0f);
    size_t nextSlice = 0;
    // All slices are given out before any unit is made, because a send may target an effect that
    // comes after it.
    for (uint32_t j = 0; j < effects && slice != 0 && nextSlice < constant.numSideChainBuffers; ++j)
    {
        const EffectConstant& effect = constant.effects[j];
        const bool plugin = effect.type >= kMixerFirstPluginEffect;
        // The plugin test guards the lookup: a smaller type would wrap round to a huge index in
        // the name buffer.
        if (MixerEffectTakesSideChain(effect, plugin && PluginTakesSideChain(registry, constant, effect.type)))
            state->effects[j].sideChainBuffer = state->sideChainBuffers.data() + slice * nextSlice++;
    }

    for (uint32_t j = 0; j < effects; ++j)
    {
        const EffectConstant& effect = constant.effects[j];
        const bool needsBuffer = effect.type == kMixerEffectDuckVolume || effect.type == kMixerEffectReceive;
        if (needsBuffer && state->effects[j].sideChainBuffer == nullptr)
        {
            ErrorString(FormatString("AudioMixer: Instantiation of DSP effect of type %d failed. The target platform does not seem to support it.\n", 0).c_str());
            continue;
        }
        if (CreateEffectUnit(constant, *state, j, system, registry, float(rate)) && state->effects[j].unit != nullptr)
            MIXER_KIT(state->channelGroups[effect.groupConstantIndex]->addDSP(state->effects[j].unit, nullptr));
    }
    // Runs after the effects because an attenuation effect clears kFaderApplyGain. Such a group
    // gets no VU unit, except the first, which still needs one for metering.
    for (size_t i = 0; i < groups; ++i)
    {
        FaderState& fader = state->vuFaders[i];
        if ((fader.flags & (kFaderApplyGain | kFaderMetering)) == 0 || state->channelGroups[i] == nullptr)
            continue;
        state->vuUnits[i] = CreateInternalUnit(InternalUnit::VUFader, system, &fader, nullptr);
        if (state->vuUnits[i] != nullptr)
            MIXER_KIT(state->channelGroups[i]->addDSP(state->vuUnits[i], nullptr));
    }

    // The dry paths wait until every unit is in its chain, since they join a unit's present
    // neighbours. Duck volume, receive and send units get none; they have their record, with its
    // wetLevel, as effect data.
    for (uint32_t j = 0; j < effects; ++j)
    {
        MixerEffectRecord& record = state->effects[j];
        record.wetLevel = record.unit != nullptr ? 1.0f : 0.0f;
        const int32_t type = constant.effects[j].type;
        if (record.unit != nullptr && type != kMixerEffectDuckVolume && type != kMixerEffectReceive && type != kMixerEffectSend
            && constant.effects[j].wetMixLevelIndex != kMixerNoIndex)
            ConnectDryPath(record);
    }

    CopyValues(state->startValues, constant.snapshots[0].values);
    state->currentValues.resize_initialized(values, 0.0f);
    // Nothing counts as sent yet, so the Update below pushes every value.
    state->appliedValues.resize_initialized(values, kNoValue);
    state->changed.resize_initialized(values, 0);
    state->overrides.resize_initialized(constant.exposedParameterNames.size(), kNoValue);

    // Has to come before the first Update, which bypasses units again where the wet level or a
    // flag asks for it.
    for (MixerEffectRecord& record : state->effects)
        if (record.unit != nullptr)
            MIXER_KIT(record.unit->setBypass(false));
    for (AudioKit::DSP* unit : state->vuUnits)
        if (unit != nullptr)
            MIXER_KIT(unit->setBypass(false));
    if (suspendEnabled)
        state->vuFaders[0].flags |= kFaderSilenceDetection;
    // Progress starts at 1 with no duration, so this lands on the start snapshot at once. The high
    // threshold lets a mixer with silence detection suspend right here if nothing plays, its level
    // is below 10000 and its countdown is 0.
    Update(constant, *state, 0.0f, 10000.0f);
    return state;
}

void AudioMixerRuntime::Destroy(AudioMixerRuntimeState* state, AudioKit::System* system)
{
    if (state == nullptr)
        return;
    // Without a running kit its objects must not be touched, so only the memory is freed.
    if (system == nullptr)
    {
        DeleteWithLabel(state, kMemAudio);
        return;
    }
    for (MixerEffectRecord& record : state->effects)
        if (record.unit != nullptr)
            MIXER_KIT(record.unit->release());
    for (size_t i = 0; i < state->channelGroups.size(); ++i)
    {
        if (state->vuUnits[i] != nullptr)
            MIXER_KIT(state->vuUnits[i]->release());
        if (state->channelGroups[i] != nullptr)
            MIXER_KIT(state->channelGroups[i]->release());
    }
    if (state->muteGroup != nullptr)
        MIXER_KIT(state->muteGroup->release());
    // The kit gets an update between the releases and the delete, because the units were given
    // addresses inside the state.
    MIXER_KIT(system->update());
    DeleteWithLabel(state, kMemAudio);
}

void AudioMixerRuntime::Update(const AudioMixerConstant& constant, AudioMixerRuntimeState& state, float deltaTime, float suspendThreshold)
{
    // Without a duration the transition is complete at once. With 2 seconds and a delta of 0.5,
    // progress grows by 0.25 and ends after four updates. The cap at exactly 1 is what lets curve
    // type 5 reach its target.
    state.progress = state.duration > 0.0f ? state.progress + deltaTime / state.duration : 1.0f;
    state.progress = std::min(state.progress, 1.0f);
    const SnapshotConstant& target = constant.snapshots[size_t(state.targetSnapshot)];
    const float t = state.progress;
    // Every value is first blended linearly; those the target snapshot lists with a curve are then
    // computed again from the same start.
    for (size_t i = 0; i < state.currentValues.size(); ++i)
        state.currentValues[i] = TransitionValue(0, t, state.startValues[i], target.values[i]);
    for (size_t k = 0; k < target.transitionIndices.size(); ++k)
    {
        const uint32_t i = target.transitionIndices[k];
        state.currentValues[i] = TransitionValue(target.transitionTypes[k], t, state.startValues[i], target.values[i]);
    }
    // Overrides come last and so win over snapshot and transition. They become part of the current
    // values, and a transition started later sets out from them.
    for (size_t x = 0; x < state.overrides.size(); ++x)
        if (state.overrides[x] != kNoValue)
            state.currentValues[constant.exposedParameterIndices[x]] = state.overrides[x];
    // Exact comparison, so the smallest step is sent. NaN differs even from itself and would be
    // sent on each update.
    for (size_t i = 0; i < state.currentValues.size(); ++i)
        state.changed[i] = state.currentValues[i] != state.appliedValues[i];
    UpdateGroups(constant, state);
    UpdateEffects(constant, state);
    // Only after both update steps, which rely on the changed flags. A value counts as applied
    // even when its kit call failed, so it is not tried again until it changes.
    CopyValues(state.appliedValues, state.currentValues);

    FaderState& master = state.vuFaders[0];
    // Playback wakes the mixer and renews its countdown on each update. Otherwise it suspends once
    // the level is below the threshold and the countdown is exactly 0; setting -1 keeps this
    // branch from running again until a resume.
    if (IsAnythingPlaying(state.channelGroups[0]))
        SetSuspended(state, false);
    else if ((master.flags & kFaderSilenceDetection) != 0 && suspendThreshold > master.suspendLevel && master.countdown == 0)
    {
        master.countdown = -1;
        SetSuspended(state, true);
    }
}

void AudioMixerRuntime::StartTransition(AudioMixerRuntimeState& state, int32_t snapshot, float duration)
{
    // A new target starts from the values as they are now, so interrupting a transition makes no
    // jump. The same target only gets the new duration: halfway through, a change to 4 seconds
    // leaves 2 to go. The index is not checked here and must be valid for the next Update.
    if (snapshot != state.targetSnapshot)
    {
        CopyValues(state.startValues, state.currentValues);
        state.progress = 0.0f;
        state.targetSnapshot = snapshot;
    }
    state.duration = duration;
}

int32_t AudioMixerRuntime::FindSnapshotByHash(const AudioMixerConstant& constant, uint32_t hash)
{
    for (size_t i = 0; i < constant.snapshots.size(); ++i)
        if (constant.snapshots[i].nameHash == hash)
            return int32_t(i);
    return -1;
}

int32_t AudioMixerRuntime::FindSnapshotByName(const AudioMixerConstant& constant, const char* name)
{
    // Only hashes are compared, so two names with the same hash count as the same snapshot and the
    // first one is found.
    return FindSnapshotByHash(constant, MixerNameHash(name));
}

// The result is a position among the exposed parameters, as SetExposedValue expects, and not an
// index into the snapshot values.
int32_t AudioMixerRuntime::FindExposedParameter(const AudioMixerConstant& constant, const char* name)
{
    const uint32_t hash = MixerNameHash(name);
    for (size_t i = 0; i < constant.exposedParameterNames.size(); ++i)
        if (constant.exposedParameterNames[i] == hash)
            return int32_t(i);
    return -1;
}

int32_t AudioMixerRuntime::FindGroupByGUID(const AudioMixerConstant& constant, const ::GUID& guid)
{
    for (size_t i = 0; i < constant.groupGUIDs.size(); ++i)
        if (constant.groupGUIDs[i] == guid)
            return int32_t(i);
    return -1;
}

// Heard from the next Update on. The index must come from a successful FindExposedParameter, and a
// value of minus infinity would read as not set.
void AudioMixerRuntime::SetExposedValue(AudioMixerRuntimeState& state, int32_t index, float value) { state.overrides[size_t(index)] = value; }
// The next Update goes straight back to the snapshot's value, without a fade.
void AudioMixerRuntime::ClearExposedValue(AudioMixerRuntimeState& state, int32_t index) { state.overrides[size_t(index)] = kNoValue; }

void AudioMixerRuntime::ClearExposedValues(AudioMixerRuntimeState& state)
{
    std::fill(state.overrides.begin(), state.overrides.end(), kNoValue);
}

AudioKit::ChannelGroup* AudioMixerRuntime::GetGroupForOutput(const AudioMixerConstant& constant, const AudioMixerRuntimeState& state, const ::GUID& guid)
{
    const int32_t i = FindGroupByGUID(constant, guid);
    if (i < 0)
        return nullptr;
    // Looks at the group's own flag only; a muted parent does not change the answer.
    return state.muted[size_t(i)] ? state.muteGroup : state.channelGroups[size_t(i)];
}

void AudioMixerRuntime::ConnectOutput(AudioMixerRuntimeState& state, AudioKit::ChannelGroup& target)
{
    if (state.channelGroups[0] != nullptr)
        MIXER_KIT(target.addGroup(state.channelGroups[0]));
}

void AudioMixerRuntime::SetGroupMuted(const AudioMixerConstant& constant, AudioMixerRuntimeState& state, int32_t group, bool muted)
{
    // Channels already playing are not moved here; the flag takes effect when GetGroupForOutput is
    // asked again.
    state.muted[size_t(group)] = muted;
    for (uint32_t j = 0; j < constant.effects.size(); ++j)
    {
        const EffectConstant& effect = constant.effects[j];
        AudioKit::DSP* unit = state.effects[j].unit;
        if (effect.groupConstantIndex != uint32_t(group) || effect.type < 0 || unit == nullptr)
            continue;
        void* userData = nullptr;
        // Only a plugin's user data is an AudioEffectState, so the type test must stand before the
        // cast below.
        if (!MIXER_KIT(unit->getUserData(&userData)) || userData == nullptr || effect.type < kMixerFirstPluginEffect)
            continue;
        AudioEffectState* bridge = static_cast<AudioEffectState*>(userData);
        bridge->flags = muted ? (bridge->flags | kAudioEffectStateMuted) : (bridge->flags & ~kAudioEffectStateMuted);
    }
}

// For changes to the bypass flags in the constant: Update looks at a unit's bypass only when its
// wet level changes.
void AudioMixerRuntime::ApplyBypass(const AudioMixerConstant& constant, AudioMixerRuntimeState& state)
{
    for (uint32_t j = 0; j < constant.effects.size(); ++j)
        if (state.effects[j].unit != nullptr)
            ApplyEffectBypass(constant, state.effects[j], j);
}

void AudioMixerRuntime::SetSuspended(AudioMixerRuntimeState& state, bool suspend)
{
    // Works on the head unit of the first group, below which the other groups hang. Without one,
    // nothing changes, the countdown included.
    AudioKit::DSP* head = nullptr;
    if (state.channelGroups[0] == nullptr || state.channelGroups[0]->getDSPHead(&head) != AudioKit::OK || head == nullptr)
        return;
    // Every resume gives the mixer a second of audio before it may suspend
    // again, also one from the suspended state, whose countdown of -1 would
    // otherwise never run down.
    if (!suspend)
    {
        AudioKit::System* system = nullptr;
        int rate = 0;
        if (head->getSystemObject(&system) == AudioKit::OK && system != nullptr)
            system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        // One second counted in sample frames, for example 48000. If the rate cannot be read, the
        // countdown is 0 and there is no such delay.
        state.vuFaders[0].countdown = rate;
    }
    MIXER_KIT(head->setActive(!suspend));
}

bool AudioMixerRuntime::IsSuspended(const AudioMixerRuntimeState& state)
{
    AudioKit::DSP* head = nullptr;
    // A graph that cannot be asked counts as active.
    bool active = true;
    if (state.channelGroups[0] != nullptr && state.channelGroups[0]->getDSPHead(&head) == AudioKit::OK && head != nullptr)
        head->getActive(&active);
    return !active;
}

// Searches depth first, the group's own channels before its children, and stops at the first that
// plays. Failing kit calls are not printed and count as nothing playing there.
bool AudioMixerRuntime::IsAnythingPlaying(AudioKit::ChannelGroup* group)
{
    if (group == nullptr)
        return false;
    int channels = 0;
    if (group->getNumChannels(&channels) == AudioKit::OK)
        for (int i = 0; i < channels; ++i)
        {
            AudioKit::Channel* channel = nullptr;
            bool playing = false;
            if (group->getChannel(i, &channel) == AudioKit::OK && channel != nullptr && channel->isPlaying(&playing) == AudioKit::OK && playing)
                return true;
        }
    int children = 0;
    if (group->getNumGroups(&children) != AudioKit::OK)
        return false;
    for (int i = 0; i < children; ++i)
    {
        AudioKit::ChannelGroup* child = nullptr;
        if (group->getGroup(i, &child) == AudioKit::OK && IsAnythingPlaying(child))
            return true;
    }
    return false;
}

const char* AudioMixerRuntime::GetPluginEffectName(const AudioMixerConstant& constant, int32_t type)
{
    // Type 1000 is name 0 and type 1002 name 2; a smaller type must not be passed, as the
    // subtraction would wrap.
    return MixerBufferName(constant.pluginEffectNameBuffer, uint32_t(type - kMixerFirstPluginEffect));
}
