/*
 * Checks how paths find their handler, how the current directory resolves relative paths, how a
 * handler chain picks among its members, and how the enumeration filter treats each kind of item.
 * The tests share the one global file system, which must be initialized before they run, so each
 * puts back the mounts and the current directory it changes. Real files in temporary folders serve
 * as evidence of what an operation reached.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/HandlerChain.h"
#include "Runtime/Files/Local/LocalFileSystemPosix.h"
#include "Runtime/Files/Memory/MemoryFileSystem.h"
#include "Tests/Support/LogSink.h"

namespace
{
// A local handler that claims only the paths its rule accepts.
class ClaimingHandler : public LocalFileSystemPosix
{
public:
    explicit ClaimingHandler(bool (*claims)(const char*)) : m_Claims(claims) {}
    // Only the choice of handler differs from the local one; all other operations are inherited.
    bool Handles(const char* path) override { return m_Claims(path); }

private:
    bool (*m_Claims)(const char*);
};

bool ClaimsPrefixX(const char* path) { return strncmp(path, "x:", 2) == 0; }
bool ClaimsBackslashes(const char* path) { return strchr(path, '\\') != nullptr; }

// Mounts for the length of a test.
class ScopedMount
{
public:
    // Keeps a reference, so the handler must be declared before the mount: destruction in reverse
    // order then unmounts it while it is still alive.
    explicit ScopedMount(FileSystemHandler& handler) : m_Handler(handler) { EXPECT_TRUE(GetFileSystem()->Mount(&handler)); }
    ~ScopedMount() { GetFileSystem()->Unmount(&m_Handler); }

private:
    FileSystemHandler& m_Handler;
};

// The entry dies on return, so only the handler's address is handed out, which is enough for
// comparing.
FileSystemHandler* BoundHandler(const std::string& path)
{
    return FileSystemEntry(path.c_str()).handler;
}
}

TEST(FileSystemBinding, PathsUpToTheBufferBindAndLongerOnesBindToNothing)
{
    TemporaryFolder folder;
    const std::string longPath = MakeLongPath(folder.Path(), 1040);
    // 1039 characters, the longest path that fits the 1040-byte buffer together with its NUL.
    const std::string cut = longPath.substr(0, kMaxFileSystemPathLength);
    ASSERT_TRUE(WriteRawFile(cut, "keep"));
    FileSystemEntry fits(cut.c_str());
    EXPECT_TRUE(fits.IsBound());
    EXPECT_TRUE(fits.Exists());
    EXPECT_EQ(kMaxFileSystemPathLength, strlen(fits.Path()));

    // Cutting these would reach the file above.
    for (const std::string& path : { longPath, longPath + std::string(4000, 'f') })
    {
        FileSystemEntry entry(path.c_str());
        EXPECT_FALSE(entry.IsBound());
        EXPECT_EQ(kFileErrorUnknown, entry.error);
        EXPECT_STREQ("", entry.Path());
        EXPECT_FALSE(entry.Exists());
        // With no handler bound nothing is called, so the error set while binding is still there
        // for the check after these calls.
        EXPECT_FALSE(entry.Delete(true));
        EXPECT_FALSE(entry.CreateFile());
        EXPECT_EQ(kFileErrorUnknown, entry.error);
    }
    // The untouched content shows that the refused deletes and creates did not land on the
    // shortened path.
    EXPECT_EQ("keep", ReadRawFile(cut));
}

TEST(FileSystemBinding, BackslashesAreStoredAsSlashesButTheHandlerSeesThePathAsWritten)
{
    ClaimingHandler backslashHandler(ClaimsBackslashes);
    ScopedMount mount(backslashHandler);
    FileSystemEntry entry("dir\\sub\\file");
    EXPECT_STREQ("dir/sub/file", entry.Path());
    EXPECT_EQ(&backslashHandler, entry.handler);
    // The same path written with slashes holds no backslash, so the mounted handler declines it
    // and the lookup ends at the local handler.
    EXPECT_EQ(GetFileSystem()->GetLocalFileSystem(), BoundHandler("dir/sub/file"));
}

TEST(FileSystemBinding, MountedHandlersAreAskedNewestFirstAndMountedOnce)
{
    FileSystem& fileSystem = *GetFileSystem();
    ClaimingHandler older(ClaimsPrefixX);
    ClaimingHandler newer(ClaimsPrefixX);
    EXPECT_FALSE(fileSystem.Mount(nullptr));
    EXPECT_FALSE(fileSystem.Unmount(&older));
    {
        ScopedMount mountOlder(older);
        EXPECT_FALSE(fileSystem.Mount(&older));
        {
            ScopedMount mountNewer(newer);
            EXPECT_EQ(&newer, BoundHandler("x:/a"));
            // Neither mounted handler claims "y:", so the default handler answers.
            EXPECT_EQ(fileSystem.GetLocalFileSystem(), BoundHandler("y:/a"));
        }
        EXPECT_EQ(&older, BoundHandler("x:/a"));
        // A handler is mounted at most once, so one Unmount removes it and a second has nothing to
        // find.
        EXPECT_TRUE(fileSystem.Unmount(&older));
        EXPECT_FALSE(fileSystem.Unmount(&older));
        EXPECT_TRUE(fileSystem.Mount(&older)); // for the scope's own unmount
    }
    EXPECT_EQ(fileSystem.GetLocalFileSystem(), BoundHandler("x:/a"));
}

TEST(FileSystemBinding, MemoryPathsReachTheMemoryHandlerOnlyWhileItIsAcquired)
{
    FileSystem& fileSystem = *GetFileSystem();
    FileSystemHandler* local = fileSystem.GetLocalFileSystem();
    EXPECT_EQ(local, BoundHandler("mem:/a"));
    FileSystemHandler* memory = fileSystem.AcquireMemoryFileSystem();
    // The use count goes from 1 to 2 here. The first release brings it to 1 and the handler stays
    // mounted; the second brings it to 0 and "mem:/a" falls back to the local handler.
    FileSystemHandler* again = fileSystem.AcquireMemoryFileSystem();
    EXPECT_EQ(memory, again);
    EXPECT_EQ(memory, BoundHandler("mem:/a"));
    // The memory handler also claims a path that has its root further in, not just at the start.
    EXPECT_EQ(memory, BoundHandler("cache/mem:/a"));
    EXPECT_EQ("mem:/a", std::string(fileSystem.ToAbsolute("mem:/a").c_str()));
    fileSystem.ReleaseMemoryFileSystem();
    EXPECT_EQ(memory, BoundHandler("mem:/a"));
    fileSystem.ReleaseMemoryFileSystem();
    EXPECT_EQ(local, BoundHandler("mem:/a"));
}

TEST(FileSystemCurrentDirectory, MakesRelativePathsAbsoluteAndRefusesValuesThatDoNotFit)
{
    FileSystem& fileSystem = *GetFileSystem();
    // Relies on no current directory being set yet: a relative path then comes back unchanged.
    EXPECT_EQ("a/b", std::string(fileSystem.ToAbsolute("a/b").c_str()));
    EXPECT_EQ("", std::string(FileSystem::SetCurrentDirectory("/data").c_str()));
    EXPECT_EQ("/data/a/b", std::string(fileSystem.ToAbsolute("a/b").c_str()));
    EXPECT_EQ("/x", std::string(fileSystem.ToAbsolute("/x").c_str()));
    {
        LogCapture log;
        // One character over the limit of 1039.
        const std::string tooLong(1040, 'c');
        // A refused call also returns the old value, so the result alone does not show the
        // refusal; the logged error and the unchanged directory below do.
        EXPECT_EQ("/data", std::string(FileSystem::SetCurrentDirectory(tooLong.c_str()).c_str()));
        ASSERT_EQ(1u, log.GetMessages().size());
        EXPECT_EQ(kLogTypeError, log.GetMessages()[0].type);
        log.Clear();
    }
    EXPECT_EQ("/data", std::string(FileSystem::GetCurrentDirectory().c_str()));
    // The current directory is static and outlives this test, so it must be cleared for the tests
    // that follow.
    FileSystem::SetCurrentDirectory("");
}

TEST(FileAccessor, CloseOfAnAccessorNeverOpenedSucceeds)
{
    FileAccessor accessor;
    EXPECT_TRUE(accessor.Close());
    // Starts at 1 so that the zero checked below can only come from Read itself, which must write
    // the count even when it fails.
    uint64_t actual = 1;
    char byte;
    EXPECT_FALSE(accessor.Read(1, &byte, actual));
    EXPECT_EQ(0u, actual);
}

// The chain of the installed data archive: local first, then a member that
// shadows it (here a memory handler keyed by the same absolute paths).
class HandlerChainTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Ten bytes on disk against four in the member, so a size is enough to tell which copy
        // answered.
        ASSERT_TRUE(WriteRawFile(m_Folder / "both.txt", "on disk!!!"));
        ASSERT_TRUE(WriteRawFile(m_Folder / "disk.txt", "abc"));
        FileSystemEntry folder(m_Folder.Path().c_str());
        // Called on the member directly: it is not mounted, so the file system would never pick it
        // for this path.
        ASSERT_TRUE(m_Member.MakeDirectory(folder));
        FileSystemEntry both(Path("both.txt"));
        ASSERT_TRUE(m_Member.Open(both, kFileModeWrite, 0));
        uint64_t written = 0;
        ASSERT_TRUE(m_Member.Write(both, 4, "mem!", written));
        m_Member.Close(both);
        // The last one pushed is asked first. With the two pushes swapped, the disk copy of
        // both.txt would win and its size would read 10 instead of 4.
        m_Chain.Push(m_Local);
        m_Chain.Push(&m_Member);
    }

    const char* Path(const char* name)
    {
        // The returned pointer is valid only until the next call, which reuses the buffer. Entries
        // copy the path at once, so passing it straight to a constructor works.
        m_PathBuffer = m_Folder / name;
        return m_PathBuffer.c_str();
    }

    FileSystemEntry ChainEntry(const char* name)
    {
        FileSystemEntry entry(Path(name));
        // The constructor has bound the entry through the global file system, which does not know
        // this chain, so it is attached by hand.
        m_Chain.AttachEntry(entry);
        return entry;
    }

    TemporaryFolder m_Folder;
    FileSystemHandler* m_Local = GetFileSystem()->GetLocalFileSystem();
    MemoryFileSystem m_Member { "chain:/" };
    // Declared after the member it points to, and so destroyed before it.
    HandlerChain m_Chain;
    std::string m_PathBuffer;
};

TEST_F(HandlerChainTest, PathQueriesComeFromTheNewestMemberThatHasThePath)
{
    FileSystemEntry both = ChainEntry("both.txt");
    FileSystemEntry disk = ChainEntry("disk.txt");
    FileSystemEntry missing = ChainEntry("missing.txt");
    EXPECT_TRUE(m_Chain.Exists(both));
    EXPECT_EQ(4u, m_Chain.Size(both));
    EXPECT_TRUE(m_Chain.Exists(disk));
    EXPECT_EQ(3u, m_Chain.Size(disk));
    EXPECT_FALSE(m_Chain.Exists(missing));
    EXPECT_EQ(0u, m_Chain.Size(missing));
    EXPECT_STREQ("Chain", m_Chain.Name());
}

TEST_F(HandlerChainTest, OpenRebindsTheEntryToTheMemberThatOpened)
{
    struct Case { const char* name; FileSystemHandler* member; const char* content; };
    const Case cases[] = { { "both.txt", &m_Member, "mem!" }, { "disk.txt", m_Local, "abc" } };
    for (const Case& c : cases)
    {
        FileAccessor accessor;
        ASSERT_TRUE(accessor.Open(ChainEntry(c.name), kFileModeRead));
        // The entry names the member and no longer the chain, so later reads go straight to the
        // handler that holds the open file.
        EXPECT_EQ(c.member, accessor.GetEntry().handler) << c.name;
        char buffer[16] = {};
        uint64_t read = 0;
        // Reading at most 15 bytes into a zeroed buffer of 16 leaves a NUL at the end for the
        // string comparison.
        EXPECT_TRUE(accessor.Read(sizeof(buffer) - 1, buffer, read));
        EXPECT_STREQ(c.content, buffer);
    }
}

TEST_F(HandlerChainTest, EnumerationAsksEveryMember)
{
    FileSystemEntry folder(m_Folder.Path().c_str());
    m_Chain.AttachEntry(folder);
    FileEntryInfoArray items;
    ASSERT_TRUE(m_Chain.Enumerate(folder, items, false, nullptr, kEnumerateKeepAll));
    int both = 0;
    int disk = 0;
    for (const FileEntryInfo& item : items)
    {
        const std::string path(item.path);
        // Items carry full paths, so only the last eight characters are compared. The size test
        // comes first because size() - 8 would wrap around on a shorter path.
        both += path.size() >= 8 && path.compare(path.size() - 8, 8, "both.txt") == 0;
        disk += path.size() >= 8 && path.compare(path.size() - 8, 8, "disk.txt") == 0;
    }
    // The chain does not merge its members' lists: both.txt appears once from each, disk.txt only
    // from the local one.
    EXPECT_EQ(2, both);
    EXPECT_EQ(1, disk);
}

TEST(FileSystemHandlerDefaults, DeleteTreeReturnsTheDeletesOwnResult)
{
    TemporaryFolder folder;
    const std::string tree = folder / "tree";
    ASSERT_EQ(0, mkdir(tree.c_str(), 0755));
    ASSERT_TRUE(WriteRawFile(tree + "/file", "x"));
    FileSystemHandler* local = GetFileSystem()->GetLocalFileSystem();
    HandlerChain chain;
    chain.Push(local);
    struct Case { const char* name; bool deleted; };
    // The order matters: the first row removes the tree, so the second finds it gone and must
    // report false, just like a name that never existed.
    const Case cases[] = { { "tree", true }, { "tree", false }, { "missing", false } };
    for (FileSystemHandler* handler : { local, static_cast<FileSystemHandler*>(&chain) })
    {
        // In the first round the tree is still there and this call simply fails, which is why its
        // result is not checked.
        mkdir(tree.c_str(), 0755); // the second round starts from an empty tree
        for (const Case& c : cases)
        {
            FileSystemEntry entry((folder / c.name).c_str());
            EXPECT_EQ(c.deleted, handler->DeleteTree(entry)) << handler->Name() << " " << c.name;
        }
        EXPECT_FALSE(RawPathExists(tree));
    }
}

TEST(EnumerationFilter, HiddenBitsFollowTheItemsOwnFlagAndNotItsName)
{
    // A local item named ".x" is listed hidden; an archive item of the same
    // name is not. Each row lists the filter bits that drop it.
    struct Case { const char* kind; const char* path; bool isDirectory; bool isHidden; uint32_t droppedBy; };
    // For example, the local "a/.x" is dropped by the hidden-file bit, while the archive item of
    // the same name is dropped by the visible-file bit. Both match the version control rule, which
    // looks at the name alone.
    const Case cases[] = {
        { "local", "a/.x", false, true, kEnumerateSkipHiddenFiles | kEnumerateSkipVersionControl },
        { "local", "a/.d", true, true, kEnumerateSkipHiddenDirectories | kEnumerateSkipVersionControl },
        { "local", "a/x", false, false, kEnumerateSkipVisibleFiles },
        { "local", "a/d", true, false, kEnumerateSkipVisibleDirectories },
        { "archive", "a/.x", false, false, kEnumerateSkipVisibleFiles | kEnumerateSkipVersionControl },
        { "archive", "a/.d", true, false, kEnumerateSkipVisibleDirectories | kEnumerateSkipVersionControl },
        { "archive", "x", false, false, kEnumerateSkipVisibleFiles },
        { "archive", "d", true, false, kEnumerateSkipVisibleDirectories },
    };
    const uint32_t bits[] = { kEnumerateSkipHiddenFiles, kEnumerateSkipHiddenDirectories, kEnumerateSkipVisibleFiles,
        kEnumerateSkipVisibleDirectories, kEnumerateSkipVersionControl };
    for (const Case& c : cases)
    {
        FileEntryInfo item = {};
        strcpy(item.path, c.path);
        item.isDirectory = c.isDirectory;
        item.isHidden = c.isHidden;
        EXPECT_FALSE(IsDroppedByEnumerationFilter(item, kEnumerateKeepAll)) << c.kind << " " << c.path;
        // Bits are tried one at a time, so a failure points to a single rule.
        for (uint32_t bit : bits)
            EXPECT_EQ((c.droppedBy & bit) != 0, IsDroppedByEnumerationFilter(item, bit)) << c.kind << " " << c.path << " filter " << bit;
    }
}
