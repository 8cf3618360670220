#pragma once
// The tables the animator controller asset keeps beside its constant: the
// names of identifiers, the clips the leaves' clip indices name, the state
// machine behaviours and the runs of them that belong to each state.
#include <cstdint>
#include <functional>
#include <map>
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

namespace motus
{
// Identifier to name; unique keys, the first stored name of an id kept.
typedef std::map<uint32_t, core::string, std::less<uint32_t>, stl_allocator<std::pair<const uint32_t, core::string>, kMemAnimation> > TableOfStrings;

// The name of an identifier; "" when absent.
const core::string& StringFromID(const TableOfStrings& table, uint32_t id);

// A state's (or a nested machine's selector's) full path id and its layer.
struct StateKey
{
    uint32_t m_StateID = 0;
    int32_t m_LayerIndex = -1;
};

struct StateRange
{
    uint32_t m_StartIndex = 0;
    uint32_t m_Count = 0;
};

struct StateBehaviourRange
{
    StateKey first;
    StateRange second;
};

// The ranges in ascending key order (state id unsigned, then layer index
// signed), as stored: reads do not sort them.
struct StateMachineBehaviourVectorDescription
{
    dynamic_array<StateBehaviourRange> m_StateMachineBehaviourRanges{ kMemAnimation };
    dynamic_array<uint32_t> m_StateMachineBehaviourIndices{ kMemAnimation };
};

// The range of the key by bisection; start 0, count 0 when absent.
StateRange FindStateBehaviourRange(const StateMachineBehaviourVectorDescription& description, uint32_t stateID, int32_t layerIndex);

// Calls visit with each behaviour index of the key's range that names an
// entry of a behaviour list of behaviourCount entries (indices past it are
// skipped).
void ForEachStateBehaviour(const StateMachineBehaviourVectorDescription& description, uint32_t stateID, int32_t layerIndex,
    uint32_t behaviourCount, const std::function<void(uint32_t)>& visit);
}
