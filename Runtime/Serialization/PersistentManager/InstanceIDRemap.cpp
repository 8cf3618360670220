/*
 * Keeps two maps in step, pair to ID and ID to pair, and hands out IDs from one counter that only
 * goes up. While a range is open, its file bypasses the maps and IDs are computed in both
 * directions. Nothing here locks, so callers have to serialize access.
 */
#include "Runtime/Serialization/PersistentManager/InstanceIDRemap.h"

InstanceIDRemap::InstanceIDRemap()
    : m_HighestInstanceID(0), m_RangeStart(0), m_RangeEnd(0), m_RangeFileIndex(-1)
{
}

int32_t InstanceIDRemap::ToInstanceID(int32_t fileIndex, int64_t localID)
{
    // Has to come first: with no range open m_RangeFileIndex is -1 too, and the next test would
    // match.
    if (fileIndex == -1)
        return 0;
    if (fileIndex == m_RangeFileIndex)
    {
        const int64_t maxLocalID = (int64_t(m_RangeEnd) - m_RangeStart) / 2;
        return localID >= 1 && localID <= maxLocalID ? static_cast<int32_t>(m_RangeStart + 2 * localID) : 0;
    }
    const Key key(fileIndex, localID);
    ForwardMap::const_iterator found = m_Forward.find(key);
    if (found != m_Forward.end())
        return found->second;
    // Tested before adding, so the counter cannot overflow; the last ID it can give is 2147483646.
    if (m_HighestInstanceID > INT32_MAX - 2)
        return 0;
    m_HighestInstanceID += 2;
    m_Forward.emplace(key, m_HighestInstanceID);
    m_Reverse.emplace(m_HighestInstanceID, key);
    return m_HighestInstanceID;
}

bool InstanceIDRemap::ToFileAndLocalID(int32_t instanceID, SerializedFileIndexAndLocalID& result) const
{
    if (IsRangeOpen() && instanceID >= m_RangeStart && instanceID <= m_RangeEnd)
    {
        result = SerializedFileIndexAndLocalID{ m_RangeFileIndex, (int64_t(instanceID) - m_RangeStart) / 2 };
        return true;
    }
    ReverseMap::const_iterator found = m_Reverse.find(instanceID);
    if (found == m_Reverse.end())
    {
        result = SerializedFileIndexAndLocalID{ -1, 0 };
        return false;
    }
    result = SerializedFileIndexAndLocalID{ found->second.first, found->second.second };
    return true;
}

bool InstanceIDRemap::Remove(int32_t instanceID)
{
    ReverseMap::iterator found = m_Reverse.find(instanceID);
    if (found == m_Reverse.end())
        return false;
    // Uses the key stored in the reverse entry, so it must run before that entry is erased.
    m_Forward.erase(found->second);
    m_Reverse.erase(found);
    return true;
}

void InstanceIDRemap::RemoveFile(int32_t fileIndex)
{
    // Keys sort by file index first, so the pairs of one file are adjacent and start here.
    ForwardMap::iterator it = m_Forward.lower_bound(Key(fileIndex, INT64_MIN));
    while (it != m_Forward.end() && it->first.first == fileIndex)
    {
        m_Reverse.erase(it->second);
        it = m_Forward.erase(it);
    }
}

bool InstanceIDRemap::OpenRange(int32_t fileIndex, int64_t maxLocalID)
{
    if (IsRangeOpen() || fileIndex < 0)
        return false;
    const int64_t count = maxLocalID > 0 ? maxLocalID : 0;
    const int64_t start = int64_t(m_HighestInstanceID) + 2;
    // The count is tested first, which keeps 2 * count from overflowing 64 bits for a huge local
    // ID.
    if (count > INT32_MAX || start + 2 * count > INT32_MAX)
        return false;
    m_RangeStart = static_cast<int32_t>(start);
    m_RangeEnd = static_cast<int32_t>(start + 2 * count);
    m_HighestInstanceID = m_RangeEnd;
    m_RangeFileIndex = fileIndex;
    return true;
}

void InstanceIDRemap::CloseRange()
{
    // The highest ID stays where the range left it, so its IDs are not given out again.
    m_RangeFileIndex = -1;
    m_RangeStart = 0;
    m_RangeEnd = 0;
}
