#pragma once
// The script mapper's shaders by name: each known shader with its name
// (stored), and the derived lookup from a name to its shaders (never
// stored). Several shaders may share a name; a shader has one entry.
#include <cstdint>
#include <cstring>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Shaders/Serialized/Shader.h"

// Shader references ordered by their instance IDs as signed numbers.
struct ShaderReferenceLess
{
    bool operator()(const ShaderReference& a, const ShaderReference& b) const { return a.instanceID < b.instanceID; }
};

// Byte order of names: unsigned bytes over the common prefix, then the
// shorter first (the order of core::string's operator<, by memcmp).
struct ShaderNameLess
{
    bool operator()(const core::string& a, const core::string& b) const
    {
        const size_t common = a.size() < b.size() ? a.size() : b.size();
        const int difference = std::memcmp(a.c_str(), b.c_str(), common);
        return difference != 0 ? difference < 0 : a.size() < b.size();
    }
};

class NameToObjectMap
{
public:
    typedef std::map<ShaderReference, core::string, ShaderReferenceLess, stl_allocator<std::pair<const ShaderReference, core::string>, kMemManager> >
        ObjectToName;
    // Names in byte order; equal names in insertion order.
    typedef std::multimap<core::string, int32_t, ShaderNameLess, stl_allocator<std::pair<const core::string, int32_t>, kMemManager> > NameToObject;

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
