/*
 * Looks up names by identifier, and behaviour indices by state and layer. Behaviours are reached
 * in two steps: a binary search over the sorted ranges yields a run, then that run is walked in
 * the shared index list. The search relies on the ranges already being in KeyLess order.
 */
#include "Runtime/Animation/Controller/Constant/ControllerTables.h"
#include <algorithm>

namespace motus
{
// Returns a reference, so the empty name has to be a static that outlives the call.
const core::string& StringFromID(const TableOfStrings& table, uint32_t id)
{
    static const core::string s_Empty;
    const TableOfStrings::const_iterator found = table.find(id);
    return found != table.end() ? found->second : s_Empty;
}

namespace
{
// State id decides first and the layer only breaks ties: (5, 0), (5, 1), (6, -1) is ascending.
bool KeyLess(const StateKey& a, const StateKey& b)
{
    return a.m_StateID != b.m_StateID ? a.m_StateID < b.m_StateID : a.m_LayerIndex < b.m_LayerIndex;
}
}

StateRange FindStateBehaviourRange(const StateMachineBehaviourVectorDescription& description, uint32_t stateID, int32_t layerIndex)
{
    const StateKey key{ stateID, layerIndex };
    const dynamic_array<StateBehaviourRange>& ranges = description.m_StateMachineBehaviourRanges;
    const StateBehaviourRange* found = std::lower_bound(ranges.begin(), ranges.end(), key,
        [](const StateBehaviourRange& range, const StateKey& wanted) { return KeyLess(range.first, wanted); });
    // lower_bound stops at the first key not less than the wanted one, which may be a later key,
    // so equality still has to be checked.
    if (found == ranges.end() || found->first.m_StateID != stateID || found->first.m_LayerIndex != layerIndex)
        return StateRange();
    return found->second;
}

void ForEachStateBehaviour(const StateMachineBehaviourVectorDescription& description, uint32_t stateID, int32_t layerIndex,
    uint32_t behaviourCount, const std::function<void(uint32_t)>& visit)
{
    const StateRange range = FindStateBehaviourRange(description, stateID, layerIndex);
    const dynamic_array<uint32_t>& indices = description.m_StateMachineBehaviourIndices;
    // Summed in 64 bits: a start of 0xFFFFFFFF with count 2 would wrap to 1 in 32 bits. The end is
    // then cut to the list's length.
    const uint64_t end = std::min<uint64_t>(uint64_t(range.m_StartIndex) + range.m_Count, indices.size());
    for (uint64_t i = range.m_StartIndex; i < end; ++i)
    {
        if (indices[size_t(i)] < behaviourCount)
            visit(indices[size_t(i)]);
    }
}
}
