#pragma once
// The small text files of the asset cache: "__info" of an entry (its
// timestamp and file names) and "__info" of a cache (its expiration time).
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

typedef std::vector<core::string, stl_allocator<core::string, kMemSTL> > CacheFileNames;

// Writes entryFolder/"__info" ("-1", the timestamp cut to 32 bits, the file
// count, one name a line). The length written, 0 on failure.
size_t WriteCacheEntryInfo(const core::string& entryFolder, const CacheFileNames& fileNames, int64_t time);
// False unless the first number is negative and the timestamp and count
// follow (and, when names are wanted, that many names).
bool ReadCacheEntryInfo(const core::string& entryFolder, int64_t* timestamp, CacheFileNames* fileNames);
// Writes cacheFolder/"__info": expiration time, 1, oldest entry timestamp.
bool WriteCacheInfoFile(const core::string& cacheFolder, uint64_t expirationTime, uint64_t oldestTimestamp);
// The expiration time from cacheFolder/"__info"; false when it has no line.
bool ReadCacheInfo(const core::string& cacheFolder, int64_t& expirationTime);
