#pragma once
// The instance IDs of objects stored in files: every (file index, local
// identifier) pair gets one positive even ID for the run, never reused.
// A scene load instead opens one range of IDs for a file, so its objects
// need no map entries: inside the range an ID is start + 2 x local ID.
//
// All arithmetic is 64-bit: a range opens only when it fits below
// INT32_MAX, and while it is open only local IDs 1..M of its file map into
// it, so no local ID can yield a negative ID or one another object holds.
#include <cstdint>
#include <map>
#include <utility>
#include "Runtime/Core/Containers/STLAllocator.h"

struct SerializedFileIndexAndLocalID
{
    int32_t serializedFileIndex;
    int64_t localIdentifier;
};

class InstanceIDRemap
{
public:
    InstanceIDRemap();

    // The ID of (file, local ID), assigned when new; 0 for file -1, and for
    // a local ID of the open range's file outside 1..M.
    int32_t ToInstanceID(int32_t fileIndex, int64_t localID);
    // False (and (-1, 0)) when the ID names no pair.
    bool ToFileAndLocalID(int32_t instanceID, SerializedFileIndexAndLocalID& result) const;

    // Forgets the ID's pair; false when it had none in the maps.
    bool Remove(int32_t instanceID);
    // Calls visit(id) for every mapped ID of the file.
    template<class Visit>
    void ForEachOfFile(int32_t fileIndex, Visit visit) const
    {
        for (ForwardMap::const_iterator it = m_Forward.lower_bound(Key(fileIndex, INT64_MIN)); it != m_Forward.end() && it->first.first == fileIndex; ++it)
            visit(it->second);
    }
    // Forgets every pair of the file.
    void RemoveFile(int32_t fileIndex);

    // Opens the range of the file for local IDs 1..maxLocalID; false, with
    // nothing changed, when it would pass INT32_MAX or a range is open.
    bool OpenRange(int32_t fileIndex, int64_t maxLocalID);
    void CloseRange();
    bool IsRangeOpen() const { return m_RangeFileIndex != -1; }
    int32_t GetRangeFileIndex() const { return m_RangeFileIndex; }
    int32_t GetRangeStart() const { return m_RangeStart; }
    int32_t GetRangeEnd() const { return m_RangeEnd; }
    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }

private:
    typedef std::pair<int32_t, int64_t> Key;
    typedef std::map<Key, int32_t, std::less<Key>, stl_allocator<std::pair<const Key, int32_t>, kMemSerialization>> ForwardMap;
    typedef std::map<int32_t, Key, std::less<int32_t>, stl_allocator<std::pair<const int32_t, Key>, kMemSerialization>> ReverseMap;

    ForwardMap m_Forward;
    ReverseMap m_Reverse;
    int32_t m_HighestInstanceID;
    int32_t m_RangeStart;
    int32_t m_RangeEnd;
    int32_t m_RangeFileIndex;
};
