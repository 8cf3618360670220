#pragma once
// The tags of a subshader, a pass or a render state. Stored as a map of
// texts; kept as interned shader tag ids.
#include <cstring>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Shaders/Serialized/SerializedRecordTraits.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"

// Stored maps keyed by text are ordered by strcmp, whatever the ids.
struct SerializedTextLess
{
    bool operator()(const core::string& a, const core::string& b) const { return std::strcmp(a.c_str(), b.c_str()) < 0; }
};

struct SerializedTagMap
{
    typedef std::map<ShaderTag, ShaderTag, std::less<ShaderTag>, stl_allocator<std::pair<const ShaderTag, ShaderTag>, kMemShader> > TagMap;

    // Tag-name id to tag-value id.
    TagMap tags;

    static const char* GetTypeString() { return "SerializedTagMap"; }
    // Reading interns every text (a repeated name keeps its first value);
    // writing turns every id back into its text.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

SHADER_RECORD_SERIALIZE_TRAITS(SerializedTagMap, 4)
