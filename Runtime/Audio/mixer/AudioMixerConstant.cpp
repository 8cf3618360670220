/*
 * Checks a compiled mixer constant before a graph is built from it, and holds the helpers for its
 * name hashes and packed name buffers. ValidateAudioMixerConstant takes the value count from the
 * first snapshot and hands it to the group, effect and snapshot checks, which compare their value
 * indices with it. The first failure stops the run and comes back as a string literal naming the
 * field, which AudioMixer puts in its error. Name buffers are not checked there; MixerBufferName
 * copes with bad ones when it reads.
 */
#include "Runtime/Audio/mixer/AudioMixerConstant.h"

#include <cstring>
#include "Runtime/Core/Utilities/CRC32.h"

// The terminating NUL is not part of the hash.
uint32_t MixerNameHash(const char* name)
{
    return CRCDone(CRCFeed(CRCBegin(), name, std::strlen(name)));
}

// The second argument matters only for plugin types, from kMixerFirstPluginEffect up; sends and
// attenuation never take a buffer.
bool MixerEffectTakesSideChain(const EffectConstant& effect, bool pluginIsSideChainTarget)
{
    return effect.type == kMixerEffectDuckVolume || effect.type == kMixerEffectReceive || (effect.type >= kMixerFirstPluginEffect && pluginIsSideChainTarget);
}

void AppendMixerBufferName(dynamic_array<char>& buffer, const char* name)
{
    const size_t at = buffer.size();
    // The length includes the terminator, which is what separates one name from the next.
    const size_t length = std::strlen(name) + 1;
    buffer.resize_uninitialized(at + length);
    std::memcpy(buffer.data() + at, name, length);
}

// Skips one terminator per index step. In a buffer holding "A" and "Bus", six bytes with their
// terminators, index 1 stops at offset 2 and gives "Bus"; index 2 reaches offset 6, the end, and
// gives "". The result points into the buffer, so it is valid only while the buffer is unchanged.
const char* MixerBufferName(const dynamic_array<char>& buffer, uint32_t index)
{
    size_t at = 0;
    for (uint32_t i = 0; i < index && at < buffer.size(); ++at)
        if (buffer[at] == '\0')
            ++i;
    // Without a terminator in the remaining bytes, a caller reading the name as a C string would
    // run past the buffer.
    if (at >= buffer.size() || std::memchr(buffer.data() + at, '\0', buffer.size() - at) == nullptr)
        return "";
    return buffer.data() + at;
}

namespace
{
    bool Inside(uint32_t index, size_t count) { return index < count; }
    // kMixerNoIndex passes here as "none", whereas Inside rejects it like any other index past the
    // end.
    bool InsideOrNone(uint32_t index, size_t count) { return index == kMixerNoIndex || index < count; }

    // Parents lie inside the groups, only group 0 is a root, and no walk up
    // from a group comes back to it.
    const char* ValidateGroups(const AudioMixerConstant& constant, size_t valueCount)
    {
        const size_t count = constant.groups.size();
        if (count == 0)
            return "groups (none)";
        if (constant.groupGUIDs.size() != count)
            return "groupGUIDs";
        for (size_t i = 0; i < count; ++i)
        {
            const GroupConstant& group = constant.groups[i];
            // Fails both ways: group 0 with a parent, and any later group without one.
            if ((i == 0) != (group.parentConstantIndex < 0))
                return "groups.parentConstantIndex (group 0 must be the only root)";
            if (group.parentConstantIndex >= 0 && size_t(group.parentConstantIndex) >= count)
                return "groups.parentConstantIndex";
            // Volume and pitch are mandatory for a group, so kMixerNoIndex is an error here.
            if (!Inside(group.volumeIndex, valueCount) || !Inside(group.pitchIndex, valueCount))
                return "groups.volumeIndex or pitchIndex";
            // A chain longer than the groups has a cycle.
            int32_t parent = group.parentConstantIndex;
            for (size_t steps = 0; parent >= 0; ++steps)
            {
                if (steps >= count)
                    return "groups.parentConstantIndex (cycle)";
                parent = constant.groups[size_t(parent)].parentConstantIndex;
            }
        }
        return nullptr;
    }

    const char* ValidateEffects(const AudioMixerConstant& constant, size_t valueCount)
    {
        const size_t count = constant.effects.size();
        if (constant.effectGUIDs.size() != count)
            return "effectGUIDs";
        // Counts the buffers that are certainly needed. With four effects, of which two are ducks
        // and one a receive, numSideChainBuffers must be 3 or 4.
        uint32_t sideChains = 0;
        for (const EffectConstant& effect : constant.effects)
        {
            if (!Inside(effect.groupConstantIndex, constant.groups.size()))
                return "effects.groupConstantIndex";
            if (!InsideOrNone(effect.sendTargetEffectIndex, count) || !InsideOrNone(effect.prevEffectIndex, count))
                return "effects.sendTargetEffectIndex or prevEffectIndex";
            if (!InsideOrNone(effect.wetMixLevelIndex, valueCount))
                return "effects.wetMixLevelIndex";
            for (uint32_t index : effect.parameterIndices)
                if (!Inside(index, valueCount))
                    return "effects.parameterIndices";
            // Plugin definitions are not known here, so false is passed and plugins are left out
            // of the count.
            if (MixerEffectTakesSideChain(effect, false))
                ++sideChains;
        }
        // Each effect takes at most one buffer, so more buffers than effects
        // is a corrupt count (and would size the runtime's buffer from it).
        return sideChains > constant.numSideChainBuffers || constant.numSideChainBuffers > count ? "numSideChainBuffers" : nullptr;
    }

    const char* ValidateSnapshots(const AudioMixerConstant& constant, size_t valueCount)
    {
        if (constant.snapshotGUIDs.size() != constant.snapshots.size())
            return "snapshotGUIDs";
        for (const SnapshotConstant& snapshot : constant.snapshots)
        {
            // One value index must be valid in every snapshot, so all need as many values as the
            // first.
            if (snapshot.values.size() != valueCount)
                return "snapshots.values";
            // Types and indices are parallel arrays: each entry pairs a transition type with the
            // value index it applies to.
            if (snapshot.transitionIndices.size() != snapshot.transitionTypes.size())
                return "snapshots.transitionIndices";
            for (uint32_t index : snapshot.transitionIndices)
                if (!Inside(index, valueCount))
                    return "snapshots.transitionIndices";
        }
        return nullptr;
    }
}

const char* ValidateAudioMixerConstant(const AudioMixerConstant& constant)
{
    // Must come first, because the value count is read from snapshot 0.
    if (constant.snapshots.empty())
        return "snapshots (none)";
    const size_t valueCount = constant.snapshots[0].values.size();
    if (const char* bad = ValidateGroups(constant, valueCount))
        return bad;
    if (const char* bad = ValidateEffects(constant, valueCount))
        return bad;
    if (const char* bad = ValidateSnapshots(constant, valueCount))
        return bad;
    // A name's position is also the position of its value index, so the lengths must agree before
    // the indices are checked.
    if (constant.exposedParameterIndices.size() != constant.exposedParameterNames.size())
        return "exposedParameterIndices";
    for (uint32_t index : constant.exposedParameterIndices)
        if (!Inside(index, valueCount))
            return "exposedParameterIndices";
    return nullptr;
}
