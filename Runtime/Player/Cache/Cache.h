#pragma once
// One cache folder of the asset cache: an index of its entries (size, age,
// version) built by the "ReadCacheIndex" thread, eviction of the oldest
// entries when space is needed, and expiry of entries unused for longer
// than the expiration delay.
#include <atomic>
#include <cstdint>
#include <set>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

struct Hash128;

struct CacheEntry
{
    core::string path;  // the entry's folder
    uint64_t size;      // data plus entry info
    int32_t version;    // the number after the name's last "@", else 0
    int64_t timestamp;  // seconds since 1970; 0 when unknown
};

class Cache
{
public:
    static const uint32_t kDefaultExpirationDelay = 12960000; // 150 days

    // folderName: relative to the caching root.
    Cache(const core::string& folderName, int64_t maximumBytes);
    // Stops the index thread and forgets the in-use paths.
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    core::string GetEntryPath(const core::string& name, bool create) const;
    // The SHA-1 of the URL's file name (cut at "?"), with the hash's text
    // appended unless the hash is zero.
    static core::string GetBundleEntryName(const core::string& url, const Hash128& hash);

    // Indexes the folder, on the "ReadCacheIndex" thread when inBackground.
    void ReadCacheIndex(const core::string& folderName, bool inBackground);
    // Joins the index thread when it runs.
    void WaitForIndex();
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }

    // Deletes an expired entry; otherwise indexes it with its size.
    void AddEntry(const core::string& path, uint64_t size);
    void TouchEntry(const core::string& path, int64_t timestamp);
    void MarkPathInUse(const core::string& path);
    void ReleasePath(const core::string& path);

    int64_t GetAvailableSpace();
    // Evicts the oldest entries not in use nor locked until bytes fit the
    // limit and the disk.
    bool FreeSpace(int64_t bytes);
    // The same against the limit only.
    bool FreeSpaceWithinLimit(int64_t bytes);
    void WriteCacheInfo(bool renewExpiration);

    void SetExpirationDelay(uint32_t seconds) { m_ExpirationDelay = seconds; }
    int64_t GetExpirationTime() const { return m_ExpirationTime; }
    int64_t GetUsedBytes();
    // A copy of the index, oldest first.
    std::vector<CacheEntry> GetEntries();

private:
    struct OlderFirst
    {
        bool operator()(const CacheEntry& a, const CacheEntry& b) const { return a.timestamp < b.timestamp; }
    };
    typedef std::multiset<CacheEntry, OlderFirst, stl_allocator<CacheEntry, kMemSTL> > Entries;
    typedef std::set<core::string, std::less<core::string>, stl_allocator<core::string, kMemSTL> > Paths;

    static void* IndexThreadEntry(void* cache);
    void IndexFolder();
    core::string GetFolderPath() const;
    // Removes evictable entries, oldest first, until enough() holds. Caller
    // holds the mutex.
    template<class Enough>
    bool Evict(Enough enough);

    core::string m_FolderName;
    int64_t m_ExpirationTime = 2147483647;
    int64_t m_UsedBytes = 0;
    int64_t m_MaximumBytes;
    uint32_t m_ExpirationDelay = kDefaultExpirationDelay;
    Thread m_IndexThread;
    Mutex m_Mutex;
    std::atomic<bool> m_Ready{ true };
    Entries m_Entries;
    Paths m_InUsePaths;
};
