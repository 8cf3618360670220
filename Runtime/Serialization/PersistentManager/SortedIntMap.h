#pragma once
// A small int -> int map kept as a vector of pairs sorted by key: the
// per-file tables between a file's own file IDs and global file indices.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"

class SortedIntMap
{
public:
    // False when the key is absent.
    bool Find(int32_t key, int32_t& value) const
    {
        Storage::const_iterator it = LowerBound(key);
        if (it == m_Pairs.end() || it->first != key)
            return false;
        value = it->second;
        return true;
    }
    void Set(int32_t key, int32_t value)
    {
        Storage::iterator it = m_Pairs.begin() + (LowerBound(key) - m_Pairs.cbegin());
        if (it != m_Pairs.end() && it->first == key)
            it->second = value;
        else
            m_Pairs.insert(it, std::make_pair(key, value));
    }
    void Clear() { m_Pairs.clear(); }

private:
    typedef std::vector<std::pair<int32_t, int32_t>, stl_allocator<std::pair<int32_t, int32_t>, kMemSerialization>> Storage;

    Storage::const_iterator LowerBound(int32_t key) const
    {
        return std::lower_bound(m_Pairs.cbegin(), m_Pairs.cend(), key,
            [](const std::pair<int32_t, int32_t>& pair, int32_t k) { return pair.first < k; });
    }

    Storage m_Pairs;
};
