#pragma once
// The script mapper's shaders by name: each known shader with its name
// (stored), and the derived lookup from a name to its shaders (never
// stored). Several shaders may share a name; a shader has one entry.
#include <cstdint>
#include <map>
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
    // Names in byte order; equal names in insertion order.
    typedef std::multimap<core::string, int32_t, std::less<core::string>, stl_allocator<std::pair<const core::string, int32_t>, kMemManager> > NameToObject;

    // Re-derives m_NameToObject from m_ObjectToName, in its order.
    void RebuildNameToObject();

    // "m_ObjectToName" as a "map" of "pair"s. Readers keep the first name of
    // a shader and rebuild the lookup; remapping re-keys the map and
    // rebuilds the lookup when an ID changed.
    static const char* GetTypeString() { return "NameToObjectMap"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;
};
