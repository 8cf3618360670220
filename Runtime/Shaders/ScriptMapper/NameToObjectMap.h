#pragma once
// The script mapper's shaders by name: each known shader with its name
// (stored), and the derived lookup from a name to its shaders (never
// stored). Several shaders may share a name; a shader has one entry.
#include <cstdint>
#include <map>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Shaders/Serialized/Shader.h"

// Shader references ordered by their instance IDs as signed numbers.
struct ShaderReferenceLess
{
    bool operator()(const ShaderReference& a, const ShaderReference& b) const { return a.instanceID < b.instanceID; }
};

class NameToObjectMap
{
public:
    typedef std::map<ShaderReference, core::string, ShaderReferenceLess, stl_allocator<std::pair<const ShaderReference, core::string>, kMemManager> >
        ObjectToName;
    // One shader of the lookup: its name's place in the packed names.
    struct NamedObject
    {
        size_t nameOffset;
        size_t nameLength;
        int32_t instanceID;
    };

    // Re-derives the lookup from m_ObjectToName, in its order.
    void RebuildNameToObject();
    // The shaders named exactly name, equal names in insertion order.
    std::pair<const NamedObject*, const NamedObject*> EqualRange(const core::string& name) const;

    // "m_ObjectToName" as a "map" of "pair"s. Readers keep the first name of
    // a shader and rebuild the lookup; remapping re-keys the map and
    // rebuilds the lookup when an ID changed.
    static const char* GetTypeString() { return "NameToObjectMap"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    ObjectToName m_ObjectToName;

private:
    // Sorted by name in byte order, then by insertion: a lookup is one
    // binary search over adjacent entries whose names lie in one buffer,
    // where a tree would chase a node and a string per step.
    dynamic_array<NamedObject> m_NameToObject{ kMemManager };
    dynamic_array<char> m_Names{ kMemManager };
};
