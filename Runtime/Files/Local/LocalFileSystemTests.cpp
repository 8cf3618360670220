/*
 * Runs the local file system against real files and checks what is left on disk. Most tests work
 * in a temporary folder through FileAccessor and FileSystemEntry, the way other code reaches the
 * handler. The path tests build a LocalFileSystemPosix of their own instead, so that each starts
 * with no home directory remembered and sees the HOME value set just before. Several tests go
 * through a table of cases, and in some of them the steps share one file, so their order matters.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include "Platform/Host/BackupExclusion.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/Local/LocalFileErrors.h"
#include "Runtime/Files/Local/LocalFileSystemPosix.h"

namespace
{
// Names given to the helpers are relative to m_Folder. The test framework builds a new fixture for
// each test, so no test sees the files of another.
class LocalFileSystemTest : public testing::Test
{
protected:
    std::string operator()(const char* name) const { return m_Folder / name; }
    FileSystemEntry Entry(const char* name) const { return FileSystemEntry((m_Folder / name).c_str()); }
    bool Make(const char* name, const char* content = "") const { return WriteRawFile(m_Folder / name, content); }
    bool MakeFolder(const char* name) const { return mkdir((m_Folder / name).c_str(), 0755) == 0; }
    // The target is stored as written. A relative one would be resolved from the link's own
    // folder, so the tests pass full paths.
    bool Link(const char* target, const char* name) const { return symlink(target, (m_Folder / name).c_str()) == 0; }

    TemporaryFolder m_Folder;
};

// Only "/" separates here; a path without one is returned whole.
std::string LastComponent(const char* path)
{
    const char* separator = strrchr(path, '/');
    return separator != nullptr ? separator + 1 : path;
}
}

TEST(LocalFileErrors, ErrnoMapsToFileSystemErrors)
{
    // EPERM and EACCES share one error, while EXDEV keeps its own. EIO and ESPIPE have no error of
    // their own and come out as unknown.
    const struct { int errorNumber; FileSystemError error; } cases[] = {
        { 0, kFileErrorNone }, { EPERM, kFileErrorAccessDenied }, { EACCES, kFileErrorAccessDenied },
        { ENOENT, kFileErrorNotFound }, { EXDEV, kFileErrorCrossDevice }, { EIO, kFileErrorUnknown }, { ESPIPE, kFileErrorUnknown }
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.error, FileErrorFromErrno(c.errorNumber)) << c.errorNumber;
}

TEST_F(LocalFileSystemTest, OpenModes)
{
    // Opening for reading must not create the file, whereas the read-write open below does.
    FileAccessor missing;
    EXPECT_FALSE(missing.Open(Entry("missing"), kFileModeRead));
    EXPECT_EQ(kFileErrorNotFound, missing.GetError());

    FileAccessor created;
    EXPECT_TRUE(created.Open(Entry("created"), kFileModeReadWrite));
    EXPECT_TRUE(RawPathExists((*this)("created")));

    ASSERT_TRUE(Make("appended", "12345"));
    FileAccessor appended;
    ASSERT_TRUE(appended.Open(Entry("appended"), kFileModeAppend));
    // Append mode starts at the end, so the position is 5 before anything is written.
    EXPECT_EQ(5u, appended.GetPosition());

    FileSystemEntry truncated = Entry("appended");
    // Closed first, so that no stream is open on the file when CreateFile empties it.
    appended.Close();
    EXPECT_TRUE(truncated.CreateFile());
    EXPECT_EQ("", ReadRawFile((*this)("appended")));
}

TEST_F(LocalFileSystemTest, ReadAtTheEndIsFalseWithoutAnError)
{
    ASSERT_TRUE(Make("file", "abc"));
    FileAccessor file;
    ASSERT_TRUE(file.Open(Entry("file"), kFileModeRead));
    char buffer[8];
    uint64_t read = 0;
    // A short read is a success: 8 bytes are asked for and 3 arrive. Only the next read, which
    // gets nothing, returns false, and the error stays none so that a caller can tell the end from
    // a failure.
    EXPECT_TRUE(file.Read(sizeof(buffer), buffer, read));
    EXPECT_EQ(3u, read);
    EXPECT_FALSE(file.Read(sizeof(buffer), buffer, read));
    EXPECT_EQ(0u, read);
    EXPECT_EQ(kFileErrorNone, file.GetError());
    // Having met the end does not stop a later positional read: bytes 1 and 2 of "abc" are "bc".
    EXPECT_TRUE(file.ReadAt(1, 2, buffer, read));
    EXPECT_EQ(0, memcmp(buffer, "bc", 2));
}

TEST_F(LocalFileSystemTest, ARefusedSeekFailsPositionedReadsAndWrites)
{
    // A pipe cannot seek.
    ASSERT_EQ(0, mkfifo((*this)("pipe").c_str(), 0600));
    FileAccessor pipe;
    // Open for both directions, the pipe has its reader and writer in one stream, so the open need
    // not wait for another process.
    ASSERT_TRUE(pipe.Open(Entry("pipe"), kFileModeReadWrite));
    char buffer[4] = { 1, 2, 3, 4 };
    // Starts at a value other than 0, so the check below proves that a failed ReadAt clears the
    // count.
    uint64_t moved = 7;
    EXPECT_FALSE(pipe.ReadAt(0, sizeof(buffer), buffer, moved));
    EXPECT_EQ(0u, moved);
    EXPECT_EQ(kFileErrorUnknown, pipe.GetError());
    EXPECT_FALSE(pipe.WriteAt(0, sizeof(buffer), buffer, moved));
    EXPECT_EQ(kFileErrorUnknown, pipe.GetError());
}

// A positional read leaves the stream just past the bytes it read, for
// every later operation that goes by the stream's position; and it sees
// bytes written through the stream that it has not flushed yet.
TEST_F(LocalFileSystemTest, APositionalReadLeavesTheStreamAfterItsBytes)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        std::string (*next)(FileAccessor& file);
        std::string expected;
    };
    // Each case starts from "01ab456789" with the position at 3, just after "01a". Reading three
    // bytes gives "b45"; seeking 2 further lands on index 5, the byte "5"; writing "xy" replaces
    // indexes 3 and 4, which gives "01axy56789".
    const Case cases[] = {
        { "read", [](FileAccessor& file) {
              char buffer[3] = {};
              uint64_t read = 0;
              return file.Read(sizeof(buffer), buffer, read) ? std::string(buffer, read) : "<failed>";
          }, "b45" },
        { "position", [](FileAccessor& file) { return std::to_string(file.GetPosition()); }, "3" },
        { "seek from there", [](FileAccessor& file) {
              char byte = 0;
              uint64_t read = 0;
              return file.Seek(2, kSeekCurrent) && file.Read(1, &byte, read) ? std::string(1, byte) : "<failed>";
          }, "5" },
        { "write", [](FileAccessor& file) {
              uint64_t written = 0;
              char buffer[10] = {};
              uint64_t read = 0;
              return file.Write(2, "xy", written) && file.ReadAt(0, sizeof(buffer), buffer, read) ? std::string(buffer, read) : "<failed>";
          }, "01axy56789" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Written afresh for each case, since every case changes the file.
        ASSERT_TRUE(Make("file", "0123456789"));
        FileAccessor file;
        ASSERT_TRUE(file.Open(Entry("file"), kFileModeReadWrite));
        // Written but still in the stream's buffer.
        uint64_t moved = 0;
        // Leaves the stream's own position at 4, so a next step that ignored the positional read
        // would start at the wrong byte.
        ASSERT_TRUE(file.WriteAt(2, 2, "ab", moved));
        char buffer[3] = {};
        ASSERT_TRUE(file.ReadAt(0, sizeof(buffer), buffer, moved));
        EXPECT_EQ(3u, moved);
        // The "a" comes from the write above; a read that went to the file without flushing first
        // would find "2" in its place.
        EXPECT_EQ("01a", std::string(buffer, sizeof(buffer)));
        EXPECT_EQ(c.expected, c.next(file));
    }
}

TEST_F(LocalFileSystemTest, SetLengthOfAnOpenStreamSurvivesItsLaterFlush)
{
    FileAccessor file;
    ASSERT_TRUE(file.Open(Entry("cut"), kFileModeWrite));
    uint64_t written = 0;
    ASSERT_TRUE(file.Write(100, std::string(100, 'x').data(), written));
    // The 100 bytes may still sit in the stream's buffer. If the cut did not flush them first,
    // Close would write them out after it and the file would be longer than 10 bytes.
    EXPECT_TRUE(file.SetLength(10));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(std::string(10, 'x'), ReadRawFile((*this)("cut")));

    FileSystemEntry closed = Entry("cut");
    // This entry was never opened, so the length has to be set by path.
    EXPECT_TRUE(closed.accessor->SetLength(closed, 4));
    EXPECT_EQ(4u, closed.Size());
}

TEST(LocalFileSystemPaths, ToAbsoluteExpandsTheHomeDirectory)
{
    // Must be set before the first ToAbsolute call, because the handler keeps the home directory
    // it finds then.
    ScopedEnvironmentVariable home("HOME", "/home/tester");
    LocalFileSystemPosix local;
    // Only the "~" is replaced and the rest is appended with no separator added, which is why
    // "~name" becomes "/home/testername".
    const struct { const char* path; const char* absolute; } cases[] = {
        { "~", "/home/tester" }, { "~/x", "/home/tester/x" }, { "~name", "/home/testername" }, { "/abs", "/abs" }
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.absolute, local.ToAbsolute(c.path).c_str()) << c.path;
}

TEST(LocalFileSystemPaths, ParentAndLastComponent)
{
    LocalFileSystemPosix local;
    // A trailing separator is ignored and a backslash separates like a slash. "/a" has a parent
    // whose text is empty, while "a" has none; only the return value tells these two apart.
    const struct { const char* path; bool hasParent; const char* parent; } parents[] = {
        { "/a/b/", true, "/a" }, { "/a/b", true, "/a" }, { "a\\b\\", true, "a" }, { "/a", true, "" }, { "/", false, "" }, { "a", false, "" }
    };
    for (const auto& c : parents)
    {
        core::string parent;
        EXPECT_EQ(c.hasParent, local.GetParent(c.path, parent)) << c.path;
        EXPECT_STREQ(c.parent, parent.c_str()) << c.path;
    }
    EXPECT_STREQ("b", local.LastPathComponent("a\\b"));
    // The last separator of either kind counts, so mixed paths work too.
    EXPECT_STREQ("c", local.LastPathComponent("a\\b/c"));
    EXPECT_STREQ("name", local.LastPathComponent("name"));
}

TEST(LocalFileSystemPaths, UserConfigFolderIsMadeOnlyWhenItsParentExists)
{
    TemporaryFolder home;
    ScopedEnvironmentVariable variable("HOME", home.Path().c_str());
    LocalFileSystemPosix local;
    const std::string folder = home / ".config/tarvo3d";
    // The path is returned although the folder could not be made, since ".config" is still
    // missing.
    EXPECT_EQ(folder, local.GetUserConfigPath().c_str());
    EXPECT_FALSE(RawPathExists(folder));
    ASSERT_EQ(0, mkdir((home / ".config").c_str(), 0755));
    // The same call now creates the folder: the handler looks at the disk each time and remembers
    // no earlier failure.
    EXPECT_EQ(folder, local.GetUserConfigPath().c_str());
    EXPECT_TRUE(RawPathExists(folder));
}

TEST_F(LocalFileSystemTest, DeleteRemovesNothingItShouldNot)
{
    ASSERT_TRUE(MakeFolder("full") && Make("full/file", "x"));
    FileSystemEntry full = Entry("full");
    // Without the recursive flag a folder that still holds something stays, along with its
    // contents.
    EXPECT_FALSE(full.Delete(false));
    EXPECT_TRUE(RawPathExists((*this)("full/file")));

    ASSERT_TRUE(Link((*this)("full").c_str(), "link"));
    FileSystemEntry link = Entry("link");
    // The link leads to a folder, and a recursive delete must remove the link itself and not walk
    // into its target.
    EXPECT_TRUE(link.Delete(true));
    EXPECT_FALSE(RawPathExists((*this)("link")));
    EXPECT_TRUE(RawPathExists((*this)("full/file")));

    EXPECT_TRUE(full.Delete(true));
    EXPECT_FALSE(RawPathExists((*this)("full")));
}

TEST_F(LocalFileSystemTest, EnumerationFilters)
{
    // The set holds near misses on purpose: "cvs2" beside "CVS", and the folder "b.tmp" beside the
    // file "a.TMP". Note that ".git" is a plain file here, so the filters for hidden files apply
    // to it.
    ASSERT_TRUE(Make(".git") && Make("CVS") && Make("notes~") && Make("cvs2") && Make("a.TMP") && MakeFolder("b.tmp")
        && Make("visible") && MakeFolder(".hidden") && MakeFolder("folder"));
    // The kept names are in byte order, where "." comes before capitals and capitals before small
    // letters. Skipping version control also drops ".hidden" and "notes~"; skipping temporary
    // files matches "a.TMP" whatever its case but keeps the folder "b.tmp".
    const struct { uint32_t filter; const char* kept; } cases[] = {
        { kEnumerateKeepAll, ".git .hidden CVS a.TMP b.tmp cvs2 folder notes~ visible" },
        { kEnumerateSkipVersionControl, "a.TMP b.tmp cvs2 folder visible" },
        { kEnumerateSkipTemporaryFiles, ".git .hidden CVS b.tmp cvs2 folder notes~ visible" },
        { kEnumerateSkipHiddenFiles, ".hidden CVS a.TMP b.tmp cvs2 folder notes~ visible" },
        { kEnumerateSkipHiddenDirectories | kEnumerateSkipVisibleFiles, ".git b.tmp folder" },
        { kEnumerateSkipVisibleDirectories, ".git .hidden CVS a.TMP cvs2 notes~ visible" },
    };
    FileSystemEntry folder(m_Folder.Path().c_str());
    for (const auto& c : cases)
    {
        FileEntryInfoArray items;
        ASSERT_TRUE(folder.handler->Enumerate(folder, items, false, nullptr, c.filter));
        std::vector<std::string> names;
        for (const FileEntryInfo& item : items)
            names.push_back(LastComponent(item.path));
        // The directory is read in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        std::string kept;
        for (const std::string& name : names)
            kept += (kept.empty() ? "" : " ") + name;
        EXPECT_EQ(c.kept, kept) << c.filter;
    }
}

TEST_F(LocalFileSystemTest, ALinkLoopEndsEveryWalk)
{
    ASSERT_TRUE(MakeFolder("loop") && Make("loop/file", "x"));
    ASSERT_TRUE(Link((*this)("loop").c_str(), "loop/self"));
    FileSystemEntry loop = Entry("loop");

    FileEntryInfoArray items;
    EXPECT_TRUE(loop.handler->Enumerate(loop, items, true, nullptr, kEnumerateKeepAll));
    // The two items are the file and the link. Had the walk gone through the link,
    // "loop/self/file" and more would follow.
    ASSERT_EQ(2u, items.size());
    for (const FileEntryInfo& item : items)
        EXPECT_EQ(LastComponent(item.path) == "self", item.isSymbolicLink) << item.path;

    // The lock check meets the link as well and counts a linked folder as free without listing it.
    EXPECT_FALSE(loop.IsLocked());
    FileSystemEntry copy = Entry("copy");
    // A copy that meets the loop has to end with false and leave the source as it was.
    EXPECT_FALSE(FileSystemEntry::Copy(loop, copy, 0));
    EXPECT_TRUE(RawPathExists((*this)("loop/self")));
}

TEST_F(LocalFileSystemTest, AnItemThatDoesNotFitIsLeftOutAndFailsTheWalk)
{
    ASSERT_TRUE(MakeFolder("tree"));
    // The path is too long for an item. Its first kMaxFileSystemPathLength characters name a
    // second file, "near", which is what a path cut to fit would wrongly point at.
    const std::string longPath = MakeLongPath((*this)("tree"), 1045);
    ASSERT_TRUE(WriteRawFile(longPath, "far"));
    ASSERT_TRUE(WriteRawFile(longPath.substr(0, kMaxFileSystemPathLength), "near"));
    FileSystemEntry tree = Entry("tree");
    FileEntryInfoArray items;
    // The walk fails as a whole, yet the items it did collect must each carry a complete path.
    EXPECT_FALSE(tree.handler->Enumerate(tree, items, true, nullptr, kEnumerateKeepAll));
    for (const FileEntryInfo& item : items)
        EXPECT_GE(kMaxFileSystemPathLength, strlen(item.path));
    // The recursive delete reaches only whole paths, then fails.
    EXPECT_FALSE(tree.Delete(true));
    // As the far file cannot be reached it survives, and the folders above it cannot be removed
    // either.
    EXPECT_EQ("far", ReadRawFile(longPath));
}

TEST_F(LocalFileSystemTest, AnExclusiveLockIsSeenByEveryOtherEntry)
{
    ASSERT_TRUE(MakeFolder("data") && MakeFolder("data/cache"));
    // The lock file does not exist yet; taking the lock creates it.
    FileSystemEntry lock = Entry("data/cache/__lock");
    ASSERT_TRUE(lock.Lock(kFileLockExclusive));
    EXPECT_TRUE(RawPathExists((*this)("data/cache/__lock")));

    // The data folder is the engine's current directory: items must still
    // be asked by their own full paths.
    const core::string previous = FileSystem::SetCurrentDirectory((*this)("data").c_str());
    // A folder counts as locked when something inside it is, so the one lock must show on the
    // file, on its folder and on the folder above.
    const char* paths[] = { "data/cache/__lock", "data/cache", "data" };
    for (const char* path : paths)
    {
        // Each check opens the file again. An flock lock belongs to the open file, not to the
        // process, so a second open in this same process is refused too.
        FileSystemEntry other = Entry(path);
        EXPECT_TRUE(other.IsLocked()) << path;
    }
    // Unlocking also closes the stream that Lock opened.
    EXPECT_TRUE(lock.Lock(kFileLockUnlock));
    for (const char* path : paths)
    {
        FileSystemEntry other = Entry(path);
        EXPECT_FALSE(other.IsLocked()) << path;
    }
    // The current directory outlives the test, so it is put back for those that follow.
    FileSystem::SetCurrentDirectory(previous.c_str());
}

TEST_F(LocalFileSystemTest, SetFlagsSetsAndRemovesTheBackupAttribute)
{
    ASSERT_TRUE(Make("file"));
    const std::string path = (*this)("file");
    // Doubles as a probe: where the file system keeps no user attributes the test is skipped.
    if (!SetNoBackup(path.c_str(), true))
        GTEST_SKIP() << "no user extended attributes here";
    // Removes what the probe set, so the steps start without the attribute.
    SetNoBackup(path.c_str(), false);
    // The steps act on one file in turn. Mask 9 with value 1 sets the attribute; clearing bit 0
    // alone keeps it; bit 2 is no backup bit and changes nothing; clearing bit 8 removes it; mask
    // 11 with value 3 sets it again through bit 0.
    const struct { uint32_t mask; uint32_t values; bool attributeAfter; } steps[] = {
        { 9, 1, true }, { 1, 0, true }, { 2, 2, true }, { 8, 0, false }, { 2, 0, false }, { 11, 3, true }
    };
    FileSystemEntry entry(path.c_str());
    for (const auto& step : steps)
    {
        EXPECT_TRUE(entry.SetFlags(step.mask, step.values)) << step.mask << "," << step.values;
        // Stays 0 when there is no attribute to read, which the last check relies on; a present
        // attribute holds the byte 1.
        char value = 0;
        const bool present = getxattr(path.c_str(), kBackupExclusionAttribute, &value, 1) == 1;
        EXPECT_EQ(step.attributeAfter, present) << step.mask << "," << step.values;
        EXPECT_EQ(step.attributeAfter ? 1 : 0, value);
    }
}
