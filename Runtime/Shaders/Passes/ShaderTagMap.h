#pragma once
// The tags of a subshader or pass: tag-name id to tag-value id.
#include "Runtime/Shaders/Serialized/SerializedTagMap.h"

namespace Varnith
{
typedef SerializedTagMap::TagMap ShaderTagMap;

// The value of tag, 0 when absent.
inline ShaderTag FindTag(const ShaderTagMap& tags, ShaderTag tag)
{
    ShaderTagMap::const_iterator it = tags.find(tag);
    return it != tags.end() ? it->second : 0;
}
}
