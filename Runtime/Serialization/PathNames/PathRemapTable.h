#pragma once
// Redirections applied when a serialized file is opened: pairs (from, to)
// kept sorted by from, compared ignoring ASCII case. The first redirection
// set for a path stays until an empty replacement removes it.
#include <utility>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

class PathRemapTable
{
public:
    // An empty replacement removes the path's redirection.
    void Set(const core::string& from, const core::string& to);
    // False when the path has no redirection.
    bool Find(const core::string& path, core::string& replacement) const;

private:
    typedef std::pair<core::string, core::string> Remap;
    typedef std::vector<Remap, stl_allocator<Remap, kMemSerialization>> Storage;

    Storage::const_iterator LowerBound(const core::string& path) const;

    Storage m_Remaps;
};
