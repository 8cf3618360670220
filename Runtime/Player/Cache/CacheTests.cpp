/*
 * Exercises the asset cache on real folders under the caching root, from the text files of an
 * entry or a cache up to a whole manager. Cases that need entries build them on disk through a
 * scoped folder, run the cache code, then compare its results with what is left on disk. All cases
 * share that one root, and two of them clean its temp folder, which deletes each folder there
 * whose lock nobody holds. Cases therefore must not run side by side on the same root.
 */
#include <gtest/gtest.h>
#include <ctime>
#include <string>
#include "Platform/Digest/Digest.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Player/Cache/Cache.h"
#include "Runtime/Player/Cache/CacheInfo.h"
#include "Runtime/Player/Cache/CachingManager.h"
#include "Runtime/Player/Cache/CachingPaths.h"
#include "Tests/Support/LogSink.h"

namespace
{
// In seconds, to be added to and subtracted from what time() returns.
const int64_t kDay = 24 * 60 * 60;

int64_t Now()
{
    return (int64_t)time(nullptr);
}

std::string ReadText(const core::string& path)
{
    return ReadRawFile(path.c_str());
}

// A fresh cache folder under the caching root, removed afterwards.
class CacheFolder
{
public:
    // The name is kept beside the full path because a Cache is given the name relative to the
    // caching root, while file checks need the path.
    explicit CacheFolder(const char* name) : m_Name(name), m_Path(GetCachingPath(name, true)) {}
    // Declare the folder before any Cache or File that works in it: locals are destroyed in
    // reverse order, so the folder then goes last.
    ~CacheFolder() { DeleteFileOrDirectory(m_Path); }

    // An entry folder with an info file of the timestamp (none for 0) and
    // the files given as name/content pairs.
    core::string AddEntry(const char* name, int64_t timestamp, std::initializer_list<std::pair<const char*, std::string> > files = {})
    {
        const core::string entry = JoinPath(m_Path, name);
        EXPECT_TRUE(CreateDirectoryRecursive(entry));
        if (timestamp != 0)
        {
            // The info names "__data" whether or not the caller adds such a file; the eviction
            // case has entries without one.
            EXPECT_NE(0u, WriteCacheEntryInfo(entry, CacheFileNames{ core::string("__data") }, timestamp));
        }
        for (const auto& file : files)
        {
            const core::string path = JoinPath(entry, file.first);
            // Makes the parents of nested names such as "sub/deeper/more". The result is not
            // checked here because a missing parent fails the write that follows.
            CreateDirectoryRecursive(DeleteLastPathNameComponent(path));
            EXPECT_TRUE(WriteRawFile(path.c_str(), file.second));
        }
        return entry;
    }

    const core::string& Name() const { return m_Name; }
    const core::string& Path() const { return m_Path; }

private:
    core::string m_Name;
    core::string m_Path;
};

TEST(CacheInfo, BothFormatsRoundTripAndForeignEntryInfoIsRefused)
{
    CacheFolder folder("InfoFormats");
    const core::string entry = folder.AddEntry("entry", 0);
    // 0x123456789 loses its top digit and becomes 0x23456789, which is 591751049.
    const int64_t time = 0x123456789LL; // cut to 32 bits as written
    ASSERT_EQ(std::string("-1\n591751049\n1\n__data\n").size(), WriteCacheEntryInfo(entry, CacheFileNames{ core::string("__data") }, time));
    EXPECT_EQ("-1\n591751049\n1\n__data\n", ReadText(JoinPath(entry, "__info")));
    int64_t timestamp = 0;
    CacheFileNames names;
    ASSERT_TRUE(ReadCacheEntryInfo(entry, &timestamp, &names));
    EXPECT_EQ(591751049, timestamp);
    ASSERT_EQ(1u, names.size());
    EXPECT_STREQ("__data", names[0].c_str());

    // 4000000000 is above the signed 32-bit maximum of 2147483647, so this shows that the
    // expiration time, unlike an entry's timestamp, is written uncut.
    ASSERT_TRUE(WriteCacheInfoFile(folder.Path(), 4000000000ULL, 17));
    EXPECT_EQ("4000000000\n1\n17\n", ReadText(JoinPath(folder.Path(), "__info")));
    // The second write replaces the file rather than adding to it: the read below must give
    // 1700000000, not the earlier value.
    ASSERT_TRUE(WriteCacheInfoFile(folder.Path(), 1700000000ULL, 0));
    int64_t expiration = 0;
    ASSERT_TRUE(ReadCacheInfo(folder.Path(), expiration));
    EXPECT_EQ(1700000000, expiration);

    struct Case
    {
        const char* text;
        bool withNames;
        bool accepted;
    };
    const Case cases[] = {
        { "-1\n5\n2\na\n\nb\n", true, true },  // empty lines are dropped
        { "0\n5\n0\n", false, false },         // first number not negative
        { "-1\n5\n", false, false },           // no file count
        { "-1\n5\n3\na\nb\n", true, false },   // fewer names than announced
        { "-1\n5\n3\na\nb\n", false, true },   // names not wanted
        { "-1\n5\n-2\n", true, false },        // negative count
    };
    for (const Case& c : cases)
    {
        // Each case overwrites the same info file, so no case depends on the one before it.
        ASSERT_TRUE(WriteRawFile(JoinPath(entry, "__info").c_str(), c.text));
        CacheFileNames read;
        // A null names pointer turns off the name check: "3" followed by only a and b fails with a
        // list to fill and passes without one.
        EXPECT_EQ(c.accepted, ReadCacheEntryInfo(entry, &timestamp, c.withNames ? &read : nullptr)) << c.text;
    }
}

TEST(Cache, IndexThreadSumsSizesReadsVersionsAndDeletesExpiredEntries)
{
    CacheFolder folder("IndexTest");
    const core::string versioned = folder.AddEntry("bundle@12", Now() - 10, { { "__data", "12345" }, { "sub/deeper/more", "123" } });
    const core::string unknown = folder.AddEntry("unknown", 0, { { "__data", "1" } });
    const core::string expired = folder.AddEntry("expired", Now() - 151 * kDay, { { "__data", "xx" } });
    // An entry's size counts nested files and its own info file: 5 bytes of "__data", 3 of "more",
    // plus the info text. It is measured here rather than written as a constant.
    const uint64_t versionedSize = 5 + 3 + GetFileLength(JoinPath(versioned, "__info"));

    Cache cache(folder.Name(), INT64_MAX);
    cache.ReadCacheIndex(folder.Name(), true);
    // The entries are read on another thread, so nothing below may be checked before this wait
    // returns.
    cache.WaitForIndex();
    ASSERT_TRUE(cache.IsReady());
    // Its timestamp is 151 days old. The entry without an info file has timestamp 0 and yet is
    // kept, so a zero timestamp does not count as expired.
    EXPECT_FALSE(PathExists(expired));
    const std::vector<CacheEntry> entries = cache.GetEntries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(unknown, entries[0].path); // no info: timestamp 0, oldest
    EXPECT_EQ(0, entries[0].timestamp);
    EXPECT_EQ(1u, entries[0].size);
    EXPECT_EQ(versioned, entries[1].path);
    EXPECT_EQ(12, entries[1].version);
    EXPECT_EQ(versionedSize, entries[1].size);
    EXPECT_EQ((int64_t)(versionedSize + 1), cache.GetUsedBytes());
    int64_t expiration = 0;
    ASSERT_TRUE(ReadCacheInfo(folder.Path(), expiration));
    EXPECT_EQ(cache.GetExpirationTime(), expiration);
    // The last line is the oldest entry timestamp, 0 here because of the entry without an info
    // file.
    EXPECT_EQ(std::to_string(expiration) + "\n1\n0\n", ReadText(JoinPath(folder.Path(), "__info")));
}

TEST(Cache, FreeSpaceEvictsOldestFirstSkippingInUseAndLockedEntries)
{
    // Both ways of freeing space must evict the same entries, so the whole scene is rebuilt for
    // each.
    for (bool withinLimit : { false, true })
    {
        CacheFolder folder("EvictTest");
        Cache cache(folder.Name(), 160);
        cache.ReadCacheIndex(folder.Name(), false);
        const core::string inUse = folder.AddEntry("inUse", Now() - 40);
        const core::string locked = folder.AddEntry("locked", Now() - 30, { { "__lock", "" } });
        const core::string third = folder.AddEntry("third", Now() - 20);
        const core::string fourth = folder.AddEntry("fourth", Now() - 10);
        const core::string newest = folder.AddEntry("newest", Now() - 5);
        // Sizes are handed in, not measured: five entries of 30 give 150 used, whatever their
        // files hold. Only 10 of the 160 are free at the start.
        for (const core::string& path : { inUse, locked, third, fourth, newest })
            cache.AddEntry(path, 30);
        cache.MarkPathInUse(inUse);
        File holder;
        // Merely having a "__lock" file does not protect an entry; the exclusive lock held through
        // this handle does.
        ASSERT_TRUE(holder.Open(JoinPath(locked, "__lock"), kFileModeReadWrite));
        ASSERT_TRUE(holder.Lock(kFileLockExclusive));

        // 150 used of 160: evicting third and fourth makes 70 free.
        EXPECT_TRUE(withinLimit ? cache.FreeSpaceWithinLimit(70) : cache.FreeSpace(70));
        EXPECT_TRUE(PathExists(inUse));
        EXPECT_TRUE(PathExists(locked));
        EXPECT_FALSE(PathExists(third));
        EXPECT_FALSE(PathExists(fourth));
        EXPECT_TRUE(PathExists(newest));
        EXPECT_EQ(90, cache.GetUsedBytes());
        // Only the newest is left to evict: 130 cannot be reached.
        EXPECT_FALSE(withinLimit ? cache.FreeSpaceWithinLimit(130) : cache.FreeSpace(130));
        // A request that fails still evicts what it can: 90 - 30 leaves 60 used and 100 free,
        // short of 130. The remaining 60 are the in-use and the locked entry.
        EXPECT_EQ(60, cache.GetUsedBytes());
        // Let go before the iteration ends, when the folder and everything in it is deleted.
        holder.Lock(kFileLockUnlock);
        cache.ReleasePath(inUse);
    }
}

TEST(CachingPaths, CleanTempFolderKeepsOnlyFoldersWithAHeldLock)
{
    const core::string held = CreateCachingTempFolder();
    const core::string released = CreateCachingTempFolder();
    const core::string unlocked = CreateCachingTempFolder();
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(32u, GetLastPathComponent(held).size());
    File holder;
    ASSERT_TRUE(holder.Open(JoinPath(held, "__lock"), kFileModeReadWrite));
    ASSERT_TRUE(holder.Lock(kFileLockExclusive));
    // A lock file that nobody holds, as opposed to the next folder, which has no lock file at all.
    // Both must be deleted.
    ASSERT_TRUE(WriteRawFile(JoinPath(released, "__lock").c_str(), ""));
    ASSERT_TRUE(WriteRawFile(JoinPath(unlocked, "__data").c_str(), "data"));

    CleanCachingTempFolder();
    EXPECT_TRUE(PathExists(held));
    EXPECT_FALSE(PathExists(released));
    EXPECT_FALSE(PathExists(unlocked));
    holder.Lock(kFileLockUnlock);
    holder.Close();
    // With the lock released, the folder that survived the first pass goes in the second.
    CleanCachingTempFolder();
    EXPECT_FALSE(PathExists(held));
}

TEST(CachingPaths, MoveCacheFolderRefusesAnExistingDestination)
{
    CacheFolder folder("MoveTest");
    const core::string source = folder.AddEntry("source", 0, { { "__data", "payload" } });
    const core::string existing = folder.AddEntry("existing", 0);
    {
        // The capture takes in the expected error and ends with this block, before the move that
        // should succeed.
        LogCapture log;
        EXPECT_FALSE(MoveCacheFolder(source, existing));
        log.ExpectMessage(std::string("Unable to move cache folder '") + source.c_str() + "' to '" + existing.c_str() + "': destination exists", kLogTypeError);
    }
    const core::string destination = JoinPath(folder.Path(), "destination");
    EXPECT_TRUE(MoveCacheFolder(source, destination));
    EXPECT_FALSE(PathExists(source));
    EXPECT_EQ("payload", ReadText(JoinPath(destination, "__data")));
}

TEST(Cache, BundleEntryNameDigestsTheFileNameAndTheHash)
{
    Hash128 zero;
    // Only "x.bundle" counts: the host, the folders and the query are dropped, so the next line
    // gets the same name from another address.
    const core::string name = Cache::GetBundleEntryName("http://a/b/x.bundle?v=1", zero);
    EXPECT_EQ(name, Cache::GetBundleEntryName("http://c/x.bundle", zero));
    // 8 is the length of "x.bundle". A zero hash adds nothing to the digested text.
    EXPECT_EQ(ComputeSHA1HexString("x.bundle", 8), name);
    Hash128 hash;
    // One nonzero half is enough for the hash text to be appended to the file name before
    // digesting.
    hash.u64[0] = 1;
    const core::string hashed = Cache::GetBundleEntryName("http://c/x.bundle", hash);
    const core::string text = core::string("x.bundle") + Hash128ToString(hash);
    EXPECT_EQ(ComputeSHA1HexString(text.data(), (uint32_t)text.size()), hashed);
    EXPECT_NE(name, hashed);
}
}

namespace
{
TEST(CachingManager, FirstUseIndexesSharedCleansTempAndTurnsCompressionOn)
{
    // This is the folder the manager itself uses. It must hold no other entry, since exactly one
    // is expected below, and it is removed when the case ends.
    CacheFolder shared("Shared");
    const core::string entry = shared.AddEntry("entry", Now() - 10, { { "__data", "abc" } });
    // Has to exist before the manager is built, because the constructor does the cleaning.
    const core::string stale = CreateCachingTempFolder();
    ASSERT_FALSE(stale.empty());

    // A manager of its own: the process's one may have had its first use
    // in an earlier case.
    CachingManager manager;
    Cache& cache = manager.GetCurrentCache();
    cache.WaitForIndex();
    EXPECT_TRUE(manager.GetCompressionEnabled());
    EXPECT_FALSE(PathExists(stale));
    const std::vector<CacheEntry> entries = cache.GetEntries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(entry, entries[0].path);
    EXPECT_EQ(cache.GetEntryPath("entry", false), entry);
    int64_t expiration = 0;
    ASSERT_TRUE(ReadCacheInfo(shared.Path(), expiration));
    // The day of slack keeps the check independent of the exact moment the expiration time was
    // computed.
    EXPECT_GT(expiration, Now() + Cache::kDefaultExpirationDelay - kDay);
}
}
