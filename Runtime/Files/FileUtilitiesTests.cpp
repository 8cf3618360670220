/*
 * Exercises the path helpers, the File class and the user-folder lookups against temporary
 * folders, an in-memory mount and a handler that fails on demand. Files are set up and checked
 * with raw calls in many places, so the code under test does not vouch for itself there. The
 * engine's current directory outlives a test, so tests that change it put the old value back,
 * mostly through a scope object. Tables drive the longer tests, and some rows depend on the ones
 * before them.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "Platform/Host/UserFolders.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/MisbehavingFileHandler.h"
#include "Runtime/Files/PersistentDataPath.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Sets the engine's current directory for a scope.
class ScopedCurrentDirectory
{
public:
    // SetCurrentDirectory returns the value it replaces, so one call both switches and saves.
    explicit ScopedCurrentDirectory(const std::string& path) : m_Previous(SetCurrentDirectory(path.c_str())) {}
    ~ScopedCurrentDirectory() { SetCurrentDirectory(m_Previous); }

private:
    core::string m_Previous;
};

// The set is sorted, so the joined text has a fixed order and can be compared whole, as in "d/sub
// d/sub/f".
std::string ListedPaths(const PathSet& contents)
{
    std::string listed;
    for (const core::string& path : contents)
        listed += (listed.empty() ? "" : " ") + std::string(path.c_str());
    return listed;
}
}

TEST(FileUtilities, CreateDirectoryRecursiveStopsAtAPlainFile)
{
    TemporaryFolder folder;
    EXPECT_TRUE(CreateDirectoryRecursive((folder / "a/b/c").c_str()));
    EXPECT_TRUE(DirectoryExists((folder / "a/b/c").c_str()));
    ASSERT_TRUE(WriteRawFile(folder / "a/file", "x"));
    // The recursion climbs from "z" past "y" to "a/file", finds a plain file there and gives up
    // before making anything.
    EXPECT_FALSE(CreateDirectoryRecursive((folder / "a/file/y/z").c_str()));
    EXPECT_FALSE(RawPathExists(folder / "a/file/y"));
    EXPECT_TRUE(FileExists((folder / "a/file").c_str()));
    // An existing directory counts as success, although nothing is created.
    EXPECT_TRUE(CreateDirectory((folder / "a").c_str()));
    ConsoleCapture console;
    EXPECT_FALSE(CreateDirectory((folder / "missing/x").c_str()));
    // Both the error text and the current directory are expected to be empty, so a directory left
    // set by an earlier test would break this match.
    EXPECT_EQ("CreateDirectory '" + folder / "missing/x" + "' failed:  (current dir: )\n", console.Text());
}

TEST(FileUtilities, CreateDirectoryRecursiveOfASingleNameNeedsAnExistingCurrentDirectory)
{
    TemporaryFolder folder;
    {
        // The inner scope puts the old directory back before the second half sets its own.
        ScopedCurrentDirectory current(folder.Path());
        EXPECT_TRUE(CreateDirectoryRecursive("x"));
        EXPECT_TRUE(DirectoryExists((folder / "x").c_str()));
    }
    // "gone" is never created. The parent of "x" is the empty string, which resolves to that
    // missing folder, so the call ends in the branch for a single name.
    ScopedCurrentDirectory current(folder / "gone");
    ConsoleCapture console;
    EXPECT_FALSE(CreateDirectoryRecursive("x"));
    // The message shows the resolved path, although the call was given just "x".
    EXPECT_EQ("CreateDirectory '" + folder / "gone/x" + "' failed:  (current dir: " + folder / "gone" + ")\n", console.Text());
}

TEST(FileUtilities, FolderContentsAreRelativeToTheChosenBase)
{
    TemporaryFolder folder;
    ASSERT_TRUE(CreateDirectoryRecursive((folder / "d/sub").c_str()));
    ASSERT_TRUE(WriteRawFile(folder / "d/sub/f", "x"));
    ScopedCurrentDirectory current(folder.Path());
    const std::string base = folder / "d";
    // The two rows with a base of "d" and "d/" expect the same names, because any slashes left
    // after the prefix are skipped. The absolute row passes a base too, to show that it is
    // ignored.
    const struct { bool recursive; FolderContentsPathMode mode; std::string base; std::string expected; } cases[] = {
        { false, kPathRelativeToCurrentDirectory, "", "d/sub" },
        { true, kPathRelativeToCurrentDirectory, "", "d/sub d/sub/f" },
        { true, kPathRelativeToBase, base, "sub sub/f" },
        { true, kPathRelativeToBase, base + "/", "sub sub/f" },
        // Names outside the base stay whole.
        { false, kPathRelativeToBase, "/elsewhere", folder / "d/sub" },
        { false, kPathAbsolute, base, folder / "d/sub" },
    };
    for (const auto& c : cases)
    {
        // GetFolderContents only adds to the set, so each row needs a fresh one.
        PathSet contents;
        EXPECT_TRUE(GetFolderContents("d", c.recursive, contents, c.mode, c.base.c_str()));
        EXPECT_EQ(c.expected, ListedPaths(contents)) << c.recursive << " " << c.mode << " " << c.base;
        if (!c.recursive)
        {
            // The non-recursive rows also serve the shorter call, which must give the same list.
            PathSet atPath;
            EXPECT_TRUE(GetFolderContentsAtPath("d", atPath, c.mode, c.base.c_str()));
            EXPECT_EQ(c.expected, ListedPaths(atPath));
        }
    }
    PathSet none;
    EXPECT_FALSE(GetFolderContents("missing", true, none, kPathAbsolute));
    EXPECT_TRUE(none.empty());
}

TEST(FileUtilities, QueriesResolveRelativePathsAgainstTheCurrentDirectory)
{
    TemporaryFolder folder;
    ASSERT_TRUE(WriteRawFile(folder / "f", "12345"));
    ASSERT_TRUE(CreateDirectory((folder / "d").c_str()));
    // Declared after the folder, so the old directory is back before the folder is removed.
    ScopedCurrentDirectory current(folder.Path());
    // As many characters as the path buffer has room for, which is too long to bind and gives the
    // -1 row.
    const std::string tooLong = MakeLongPath(folder.Path(), kFileSystemPathBufferSize);
    const struct { std::string path; bool exists; bool isFile; bool isDirectory; int64_t length; } cases[] = {
        { "f", true, true, false, 5 },
        { folder / "f", true, true, false, 5 },
        { "d", true, false, true, 0 },
        { "missing", false, false, false, 0 },
        { "", false, false, true, 0 }, // "" is the current directory itself, but no path
        { tooLong, false, false, false, -1 }, // binds to nothing
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.exists, PathExists(c.path.c_str())) << c.path;
        EXPECT_EQ(c.isFile, FileExists(c.path.c_str())) << c.path;
        EXPECT_EQ(c.isDirectory, DirectoryExists(c.path.c_str())) << c.path;
        // The size of a directory is whatever the handler reports, so the length column is not
        // compared for those rows.
        if (!c.isDirectory)
        {
            EXPECT_EQ(c.length, GetFileLength(c.path.c_str())) << c.path;
        }
    }
    EXPECT_EQ(folder / "f", MakeAbsolutePath("f").c_str());
    EXPECT_FALSE(IsAbsoluteFilePath("f"));
    EXPECT_TRUE(IsAbsoluteFilePath(folder.Path().c_str()));
}

TEST(FileUtilities, MemoryPathsAreAbsoluteWhileTheMemoryHandlerIsMounted)
{
    FileSystem& fileSystem = *GetFileSystem();
    // Asked before the mount as well, to show that the mount is what makes the path absolute. This
    // holds only while nothing else keeps the memory file system mounted.
    EXPECT_FALSE(IsAbsoluteFilePath("mem:/x"));
    fileSystem.AcquireMemoryFileSystem();
    EXPECT_TRUE(IsAbsoluteFilePath("mem:/x"));
    EXPECT_STREQ("mem:/x", MakeAbsolutePath("mem:/x").c_str());
    ASSERT_TRUE(CreateFileIfMissing("mem:/flagged"));
    // The mask covers both bits but the values hold only one, so bit 2 is set and bit 1 is
    // cleared.
    EXPECT_TRUE(SetFileFlags("mem:/flagged", kFileFlagBit2 | kFileFlagBit1, kFileFlagBit2));
    FileSystemEntry entry("mem:/flagged");
    // The path helpers can set flags but not read them, so the handler is asked directly.
    EXPECT_TRUE(entry.handler->HasFlagBit2(entry));
    EXPECT_FALSE(SetFileFlags("mem:/missing", kFileFlagBit2, kFileFlagBit2));
    EXPECT_TRUE(DeleteFileOrDirectory("mem:/flagged"));
    fileSystem.ReleaseMemoryFileSystem();
}

TEST(FileUtilities, CreatingAndDeletingPaths)
{
    TemporaryFolder folder;
    ASSERT_TRUE(WriteRawFile(folder / "file", "x"));
    ASSERT_TRUE(CreateDirectory((folder / "dir").c_str()));
    // CreateDirectoryAt: an existing path answers whether it is a directory.
    const struct { std::string path; bool recursive; bool created; bool directoryAfter; } directories[] = {
        { folder / "dir", false, true, true },
        { folder / "file", true, false, false },
        { folder / "one", false, true, true },
        { folder / "two/levels", false, false, false },
        { folder / "two/levels", true, true, true },
        { folder / "file/below", true, false, false },
    };
    // The order of the rows matters: "two/levels" must fail without recursion before the next row
    // creates it, and the deletion of "two" below relies on that folder.
    for (const auto& c : directories)
    {
        EXPECT_EQ(c.created, CreateDirectoryAt(c.path.c_str(), c.recursive)) << c.path;
        EXPECT_EQ(c.directoryAfter, DirectoryExists(c.path.c_str())) << c.path;
    }
    EXPECT_TRUE(CreateFileIfMissing((folder / "file").c_str()));
    // The old content shows that an existing file is answered before any open for writing.
    EXPECT_EQ("x", ReadRawFile(folder / "file"));
    EXPECT_FALSE(CreateFileIfMissing((folder / "dir").c_str()));
    EXPECT_TRUE(CreateFileIfMissing((folder / "dir/new").c_str()));
    EXPECT_TRUE(FileExists((folder / "dir/new").c_str()));
    // Only the file itself is created, never a missing parent folder.
    EXPECT_FALSE(CreateFileIfMissing((folder / "missing/new").c_str()));

    EXPECT_FALSE(DeletePathIfExists((folder / "missing").c_str(), true));
    EXPECT_FALSE(DeletePathIfExists((folder / "dir").c_str(), false)); // not empty
    // The refused deletion must leave the content alone.
    EXPECT_TRUE(RawPathExists(folder / "dir/new"));
    EXPECT_TRUE(DeletePathIfExists((folder / "dir").c_str(), true));
    EXPECT_FALSE(RawPathExists(folder / "dir"));
    // Takes no recursive argument and removes "two" together with the "levels" inside it.
    EXPECT_TRUE(DeleteFileOrDirectory((folder / "two").c_str()));
    EXPECT_FALSE(RawPathExists(folder / "two"));
    EXPECT_TRUE(DeleteFileOrDirectory((folder / "file").c_str()));
    EXPECT_FALSE(DeleteFileOrDirectory((folder / "file").c_str()));
}

TEST(FileUtilities, SetCurrentDirectoryStoresTheValueAsGiven)
{
    // Each call returns what the call before it stored, so the chain reads back "/first",
    // "relative" and "" in turn, and the last one restores the original.
    const core::string original = SetCurrentDirectory("/first");
    EXPECT_STREQ("/first", SetCurrentDirectory("relative").c_str());
    EXPECT_STREQ("relative", SetCurrentDirectory("").c_str());
    EXPECT_STREQ("", SetCurrentDirectory(original).c_str());
}

TEST(FileUtilities, IsFileInUseTakesThePathAsGiven)
{
    TemporaryFolder folder;
    // A name the process's own working directory does not hold.
    const std::string name = "in-use-" + folder.Path().substr(folder.Path().rfind('/') + 1);
    File holder;
    ASSERT_TRUE(holder.Open((folder / name).c_str(), kFileModeReadWrite));
    ASSERT_TRUE(holder.Lock(kFileLockExclusive));
    ScopedCurrentDirectory current(folder.Path());
    // The lock shows up even though this same process holds it.
    EXPECT_TRUE(IsFileInUse((folder / name).c_str()));
    // A folder counts as in use while a file in it is locked.
    EXPECT_TRUE(IsFileInUse(folder.Path().c_str()));
    // Not made absolute against the engine's current directory: the local
    // handler looks for the bare name in the process's working directory.
    EXPECT_TRUE(FileExists(name.c_str()));
    EXPECT_FALSE(IsFileInUse(name.c_str()));
    EXPECT_TRUE(holder.Lock(kFileLockUnlock));
    EXPECT_FALSE(IsFileInUse((folder / name).c_str()));
}

TEST(File, ReadsAndWritesAdvanceThePosition)
{
    TemporaryFolder folder;
    File file;
    ASSERT_TRUE(file.Open((folder / "f").c_str(), kFileModeReadWrite));
    EXPECT_TRUE(file.Write("hello world", 11));
    EXPECT_EQ(11u, file.GetPosition());
    // Zero-filled and longer than the five bytes read, so the text is terminated for the string
    // comparison.
    char buffer[8] = {};
    // Reading 5 bytes from offset 6 leaves the position at 6 + 5 = 11, the end of the file, so the
    // next read gets nothing.
    EXPECT_EQ(5u, file.Read(6, buffer, 5));
    EXPECT_STREQ("world", buffer);
    EXPECT_EQ(11u, file.GetPosition());
    EXPECT_EQ(0u, file.ReadAtCurrentPosition(buffer, 4));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Open((folder / "missing").c_str(), kFileModeRead));
    EXPECT_FALSE(file.IsOpen());
}

TEST(File, LockHoldsOffOtherLockers)
{
    TemporaryFolder folder;
    File holder;
    ASSERT_TRUE(holder.Open((folder / "lock").c_str(), kFileModeReadWrite));
    EXPECT_TRUE(holder.Lock(kFileLockExclusive));
    File other;
    ASSERT_TRUE(other.Open((folder / "lock").c_str(), kFileModeReadWrite));
    // Both File objects live in one process, yet the second is refused, so the lock belongs to the
    // open file and not to the process.
    EXPECT_FALSE(other.Lock(kFileLockExclusive));
    EXPECT_TRUE(holder.Lock(kFileLockUnlock));
    ASSERT_TRUE(other.Open((folder / "lock").c_str(), kFileModeReadWrite));
    EXPECT_TRUE(other.Lock(kFileLockExclusive));
}

TEST(File, RetryingOpenMakesFiveAttempts)
{
    MisbehavingFileHandler handler("retry:/");
    const struct { bool failOpen; uint32_t flags; int attempts; } cases[] = {
        { true, 0, 1 }, { true, File::kRetryOpen, 5 }, { false, File::kRetryOpen, 1 },
    };
    // A failing open is tried once without the flag and five times with it; a success on the first
    // attempt ends the retries, so the last row counts one.
    for (const auto& c : cases)
    {
        handler.failOpen = c.failOpen;
        // All rows share the handler, so its count starts again for each.
        handler.opens = 0;
        File file;
        EXPECT_EQ(!c.failOpen, file.Open("retry:/f", kFileModeReadWrite, c.flags));
        EXPECT_EQ(!c.failOpen, file.IsOpen());
        EXPECT_EQ(c.attempts, handler.opens) << c.flags;
    }
}

TEST(File, AFailedCloseIsLoggedWithThePath)
{
    MisbehavingFileHandler handler("failclose:/");
    handler.failClose = true;
    File file;
    ASSERT_TRUE(file.Open("failclose:/f", kFileModeWrite));
    LogCapture log;
    EXPECT_FALSE(file.Close());
    log.ExpectMessage("Closing file failclose:/f", kLogTypeError);
    // A close that fails still leaves the File closed, which is why the second Close has nothing
    // to do and succeeds.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(file.Close()); // nothing left to close
}

TEST(PersistentDataPath, CreatesTheMissingUserFoldersWithTheirParents)
{
    // The test environment redirected the user folders into a fresh folder.
    const std::string root = getenv(kUserFoldersOverrideVariable);
    const struct { core::string (*get)(); const char* (*hostFolder)(); std::string expected; } cases[] = {
        { GetPersistentDataPath, GetDocumentsPath, root + "/Documents" },
        { GetTemporaryCachePath, GetCachesPath, root + "/Library/Caches" },
    };
    for (const auto& c : cases)
    {
        // Asking the host for the folder must not create it; only the engine's getter does. The
        // check for absence needs both folders untouched by earlier tests.
        EXPECT_EQ(c.expected, c.hostFolder());
        EXPECT_FALSE(RawPathExists(c.expected));
        EXPECT_EQ(c.expected, c.get().c_str());
        EXPECT_TRUE(DirectoryExists(c.expected.c_str()));
        EXPECT_EQ(c.expected, c.get().c_str()); // and again once it exists
    }
    EXPECT_STREQ("Shared", GetSharedCacheFolderName().c_str());
}

// A threadsafe death test re-executes the test program; its child must use
// the folders its parent made (and will remove), not make its own that its
// death would leave behind.
TEST(UserFoldersDeathTest, ARestartedChildUsesItsParentsFolders)
{
    // The style is a process-wide flag, so it is saved here and put back at the end for the tests
    // that follow.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string root = getenv(kUserFoldersOverrideVariable);
    // The exit check matches the child's stderr, so the child prints its variable there. The
    // closing ";" keeps a longer path from matching, and _exit skips the exit handlers and static
    // destructors.
    EXPECT_EXIT(
        {
            fprintf(stderr, "root=%s;", getenv(kUserFoldersOverrideVariable));
            fflush(stderr);
            _exit(0);
        },
        testing::ExitedWithCode(0), "root=" + root + ";");
    GTEST_FLAG_SET(death_test_style, style);
}
