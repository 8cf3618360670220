#pragma once
// StreamedResource: a byte range in a separate resource file (an audio
// clip's sample data, for one), read later by path, offset and size.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

struct StreamedResource
{
    core::string m_Source; // path of the resource file
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;

    bool operator==(const StreamedResource& other) const
    {
        return m_Source == other.m_Source && m_Offset == other.m_Offset && m_Size == other.m_Size;
    }
};
