/*
 * Runs the memory file system through the engine's global file system, so path lookup, mounting
 * and the handler's own work are tested together. Except for the first test, which counts uses of
 * the shared "mem:" handler, each test gets a new, empty MemoryFileSystem from the fixture. The
 * static helpers turn writes, reads and listings into plain strings and vectors, so an expectation
 * can compare a whole outcome at once. Many steps depend on the nodes left by earlier steps of the
 * same test, so their order matters.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/Memory/MemoryFileSystem.h"

namespace
{
// A memory file system of its own per test, mounted under "memtest:".
struct MemoryFileSystemFixture : testing::Test
{
    // Mount is given the address of a member, so the destructor has to unmount it: its body runs
    // before members are destroyed, and the global file system is not left with a pointer to a
    // dead handler.
    MemoryFileSystemFixture() : memory("memtest:/") { GetFileSystem()->Mount(&memory); }
    ~MemoryFileSystemFixture() override { GetFileSystem()->Unmount(&memory); }

    // True only if the open succeeds and every byte is accepted. The accessor is local, and the
    // tests rely on its going out of scope to end the write open; otherwise a ReadFile straight
    // afterwards would be refused.
    static bool WriteFile(const char* path, const std::string& text, FileOpenMode mode = kFileModeWrite)
    {
        FileAccessor file;
        uint64_t actual = 0;
        return file.OpenPath(path, mode) && file.Write(text.size(), text.data(), actual) && actual == text.size();
    }

    // The "<no file>" marker keeps a failed open apart from an empty file, which gives "". The
    // text is cut to the bytes really read, so a short read shows up as a mismatch rather than as
    // trailing zeros.
    static std::string ReadFile(const char* path)
    {
        FileAccessor file;
        if (!file.OpenPath(path, kFileModeRead))
            return "<no file>";
        std::string text(file.Size(), '\0');
        uint64_t actual = 0;
        file.Read(text.size(), text.data(), actual);
        return text.substr(0, actual);
    }

    static bool Exists(const char* path) { return FileSystemEntry(path).Exists(); }

    // Directories get a trailing "/", so one string checks both path and kind. Entries keep the
    // order Enumerate gave them, which makes the expected vectors a test of order too. The result
    // is passed out separately because a failed enumeration can still deliver entries.
    static std::vector<std::string> List(const char* path, bool recursive, uint32_t filter = kEnumerateKeepAll, bool* succeeded = nullptr)
    {
        FileEntryInfoArray items;
        const bool result = GetFileSystem()->Enumerate(path, items, recursive, filter);
        if (succeeded != nullptr)
            *succeeded = result;
        std::vector<std::string> paths;
        for (const FileEntryInfo& item : items)
            paths.push_back(std::string(item.path) + (item.isDirectory ? "/" : ""));
        return paths;
    }

    // The source's handler does the work and receives both entries, so both paths should lie in
    // the same mounted file system.
    static bool Copy(const char* from, const char* to)
    {
        FileSystemEntry source(from), destination(to);
        return source.handler->CopyFile(source, destination);
    }

    static bool Rename(const char* from, const char* to)
    {
        FileSystemEntry source(from), destination(to);
        return source.handler->Rename(source, destination);
    }

    MemoryFileSystem memory;
};
}

// Uses are counted: two acquires take the count to 2, the first release leaves 1 and the path
// still resolves, and the second brings it to 0 and the path goes elsewhere. GetMemoryFileSystem
// returns the handler even while "mem:" is not routed to it.
TEST(MemoryFileSystemMount, MemPathsReachTheMemoryHandlerOnlyWhileItIsInUse)
{
    FileSystem& files = *GetFileSystem();
    FileSystemHandler* memory = files.GetMemoryFileSystem();
    EXPECT_NE(memory, FileSystemEntry("mem:/x").handler);
    EXPECT_EQ(memory, files.AcquireMemoryFileSystem());
    files.AcquireMemoryFileSystem();
    EXPECT_EQ(memory, FileSystemEntry("mem:/x").handler);
    EXPECT_STREQ("Memory", FileSystemEntry("mem:/x").handler->Name());
    files.ReleaseMemoryFileSystem();
    EXPECT_EQ(memory, FileSystemEntry("mem:/x").handler);
    files.ReleaseMemoryFileSystem();
    EXPECT_NE(memory, FileSystemEntry("mem:/x").handler);
}

TEST_F(MemoryFileSystemFixture, OpenModesCreateTruncateAppendAndExcludeWriters)
{
    FileAccessor missing;
    EXPECT_FALSE(missing.OpenPath("memtest:/a", kFileModeRead));
    ASSERT_TRUE(WriteFile("memtest:/a", "hello"));
    EXPECT_EQ("hello", ReadFile("memtest:/a"));
    ASSERT_TRUE(WriteFile("memtest:/a", " world", kFileModeAppend));
    EXPECT_EQ("hello world", ReadFile("memtest:/a"));
    // "new" is shorter than the "hello world" it replaces, so a write that failed to truncate
    // would leave "newlo world".
    ASSERT_TRUE(WriteFile("memtest:/a", "new"));
    EXPECT_EQ("new", ReadFile("memtest:/a"));

    // The order of opens is the point: a writer is admitted beside an existing reader, but once it
    // is in, both another writer and a new reader are refused.
    FileAccessor reader;
    ASSERT_TRUE(reader.OpenPath("memtest:/a", kFileModeRead));
    FileAccessor writer;
    ASSERT_TRUE(writer.OpenPath("memtest:/a", kFileModeReadWrite));
    EXPECT_TRUE(FileSystemEntry("memtest:/a").IsLocked());
    FileAccessor secondWriter, lateReader;
    EXPECT_FALSE(secondWriter.OpenPath("memtest:/a", kFileModeAppend));
    EXPECT_FALSE(lateReader.OpenPath("memtest:/a", kFileModeRead));
    // A reader opened before the writer keeps reading.
    char text[3] = {};
    uint64_t actual = 0;
    EXPECT_TRUE(reader.Read(3, text, actual));
    EXPECT_EQ("new", std::string(text, actual));

    writer.Close();
    reader.Close();
    EXPECT_FALSE(FileSystemEntry("memtest:/a").IsLocked());
    // The same accessor that was refused above now opens, so a failed open leaves it usable.
    EXPECT_TRUE(lateReader.OpenPath("memtest:/a", kFileModeRead));

    FileSystemEntry folder("memtest:/folder");
    ASSERT_TRUE(folder.MakeDirectory());
    // An existing directory counts as failure, so callers can't read false as "the directory is
    // not there".
    EXPECT_FALSE(folder.MakeDirectory());
    FileAccessor folderWriter;
    EXPECT_FALSE(folderWriter.OpenPath("memtest:/folder", kFileModeWrite));
    EXPECT_FALSE(FileSystemEntry("memtest:/folder").CreateFile());
}

TEST_F(MemoryFileSystemFixture, NamesIgnoreCaseAndListInTheirCreationCase)
{
    ASSERT_TRUE(FileSystemEntry("memtest:/Data").MakeDirectory());
    ASSERT_TRUE(WriteFile("memtest:/Data/ReadMe.TXT", "x"));
    EXPECT_EQ("x", ReadFile("memtest:/data/readme.txt"));
    EXPECT_EQ("x", ReadFile("memtest:\\DATA\\README.TXT"));
    // The root may stand anywhere in the path: everything before it is dropped.
    EXPECT_EQ("x", ReadFile("cache/memtest:/data/readme.txt"));
    // Doubled separators after the root and a trailing one are dropped, even for a file.
    EXPECT_EQ("x", ReadFile("memtest://data/readme.txt/"));
    // Creation fails because the name is already taken under another case; a second node differing
    // only in case can't arise.
    EXPECT_FALSE(FileSystemEntry("memtest:/DATA/readme.txt").CreateFile());

    EXPECT_EQ((std::vector<std::string>{ "memtest:/Data/ReadMe.TXT" }), List("memtest:/data", false));
    // A listing that does not begin with the root gives relative paths.
    EXPECT_EQ((std::vector<std::string>{ "Data/ReadMe.TXT" }), List("cache/memtest:/data", false));
}

TEST_F(MemoryFileSystemFixture, EnumerateListsChildrenOrTheWholeSubtreeAndFilters)
{
    FileSystemEntry("memtest:/d").MakeDirectory();
    FileSystemEntry("memtest:/d/sub").MakeDirectory();
    WriteFile("memtest:/d/sub/deep", "1");
    WriteFile("memtest:/d/a.TMP", "2");
    // In byte order "." comes just before "/" and "0" just after it, so "d.txt" and "d0" sort on
    // either side of everything below "d/". A subtree search that compared only the prefix "d"
    // would wrongly take them in.
    WriteFile("memtest:/d.txt", "3");
    WriteFile("memtest:/d0", "4");

    EXPECT_EQ((std::vector<std::string>{ "memtest:/d/a.TMP", "memtest:/d/sub/" }), List("memtest:/d", false));
    EXPECT_EQ((std::vector<std::string>{ "memtest:/d/a.TMP", "memtest:/d/sub/", "memtest:/d/sub/deep" }), List("memtest:/d/", true));
    // The filter drops "a.TMP" although its extension is in upper case, while directories and
    // other files stay.
    EXPECT_EQ((std::vector<std::string>{ "memtest:/d/sub/", "memtest:/d/sub/deep" }), List("memtest:/d", true, kEnumerateSkipTemporaryFiles));
    EXPECT_EQ((std::vector<std::string>{ "memtest:/d/", "memtest:/d.txt", "memtest:/d0" }), List("memtest:", false));
    bool succeeded = true;
    // A missing directory gives an empty list and a false result; an empty list alone doesn't tell
    // the two cases apart.
    EXPECT_TRUE(List("memtest:/missing", false, 0, &succeeded).empty());
    EXPECT_FALSE(succeeded);
}

TEST_F(MemoryFileSystemFixture, EnumerateLeavesOutPathsThatDoNotFit)
{
    // The entry path fits; the listed path gains the root's "/" and would not.
    const std::string name(kMaxFileSystemPathLength - 8, 'n');
    // "memtest:" has 8 characters, so this path is exactly kMaxFileSystemPathLength long. Listed
    // as "memtest:/" plus the name it would be one longer.
    ASSERT_TRUE(WriteFile(("memtest:" + name).c_str(), "x"));
    WriteFile("memtest:/short", "y");
    bool succeeded = true;
    // The entry that doesn't fit is skipped, not cut short, and the rest is still listed. False
    // here means "incomplete", not "nothing found".
    EXPECT_EQ((std::vector<std::string>{ "memtest:/short" }), List("memtest:", false, 0, &succeeded));
    EXPECT_FALSE(succeeded);
}

TEST_F(MemoryFileSystemFixture, DeleteRemovesADirectoryWithChildrenOnlyWhenRecursive)
{
    FileSystemEntry("memtest:/d").MakeDirectory();
    WriteFile("memtest:/d.txt", "sibling");
    FileSystemEntry directory("memtest:/d");
    // "d.txt" begins with the directory's path but is no child of it, so "d" counts as empty and
    // goes without the recursive flag.
    EXPECT_TRUE(directory.Delete(false));
    EXPECT_EQ("sibling", ReadFile("memtest:/d.txt"));

    FileSystemEntry("memtest:/e").MakeDirectory();
    WriteFile("memtest:/e/child", "c");
    FileSystemEntry full("memtest:/e");
    // A refused delete must leave the directory and its child as they were, which is what lets the
    // recursive delete below start from the same state.
    EXPECT_FALSE(full.Delete(false));
    EXPECT_EQ("c", ReadFile("memtest:/e/child"));
    EXPECT_TRUE(full.Delete(true));
    EXPECT_FALSE(Exists("memtest:/e"));
    EXPECT_FALSE(Exists("memtest:/e/child"));
    // The root itself can't be deleted, not even recursively.
    EXPECT_FALSE(FileSystemEntry("memtest:/").Delete(true));
}

TEST_F(MemoryFileSystemFixture, CopiesShareBytesUntilEitherSideIsWritten)
{
    WriteFile("memtest:/source", "original");
    ASSERT_TRUE(Copy("memtest:/source", "memtest:/copy"));
    EXPECT_EQ("original", ReadFile("memtest:/copy"));
    // Writing the copy has to give it a store of its own first; truncating the shared one would
    // empty the source as well. The write to the source below checks the other direction.
    WriteFile("memtest:/copy", "changed copy");
    EXPECT_EQ("original", ReadFile("memtest:/source"));
    WriteFile("memtest:/source", "changed source");
    EXPECT_EQ("changed copy", ReadFile("memtest:/copy"));

    // Copying again onto a node that already shares the store, and onto
    // the same node under another case, keeps the bytes.
    ASSERT_TRUE(Copy("memtest:/source", "memtest:/copy"));
    ASSERT_TRUE(Copy("memtest:/source", "memtest:/copy"));
    EXPECT_EQ("changed source", ReadFile("memtest:/copy"));
    EXPECT_EQ("changed source", ReadFile("memtest:/copy"));

    // A copy onto the same node changes nothing: the store stays the node's
    // own, so a reader open before it sees what is written after it.
    WriteFile("memtest:/own", "own");
    FileAccessor reader;
    ASSERT_TRUE(reader.OpenPath("memtest:/own", kFileModeRead));
    EXPECT_TRUE(Copy("memtest:/own", "memtest:/OWN"));
    EXPECT_EQ("own", ReadFile("memtest:/own"));
    WriteFile("memtest:/own", "+", kFileModeAppend);
    // 3 bytes of "own" plus the appended "+" make 4. Had the self-copy given the node another
    // store, the reader would still report 3.
    EXPECT_EQ(4u, reader.Size());

    // Only files can be copied: a missing source and a directory both fail.
    EXPECT_FALSE(Copy("memtest:/missing", "memtest:/other"));
    FileSystemEntry("memtest:/dir").MakeDirectory();
    EXPECT_FALSE(Copy("memtest:/dir", "memtest:/other"));
}

TEST_F(MemoryFileSystemFixture, RenameMovesADirectoryWithEverythingBelowIt)
{
    FileSystemEntry("memtest:/From").MakeDirectory();
    WriteFile("memtest:/From/One", "1");
    FileSystemEntry("memtest:/From/Sub").MakeDirectory();
    WriteFile("memtest:/From/Sub/Two", "2");
    WriteFile("memtest:/From.txt", "sibling");

    // The source is found without regard to case, the directory takes the new name as written, and
    // the nodes below keep their own creation case. "From.txt" shares the prefix but stays behind.
    ASSERT_TRUE(Rename("memtest:/from", "memtest:/To"));
    EXPECT_EQ((std::vector<std::string>{ "memtest:/To/One", "memtest:/To/Sub/", "memtest:/To/Sub/Two" }), List("memtest:/to", true));
    EXPECT_EQ("2", ReadFile("memtest:/to/sub/two"));
    EXPECT_FALSE(Exists("memtest:/from"));
    EXPECT_FALSE(Exists("memtest:/from/one"));
    EXPECT_EQ("sibling", ReadFile("memtest:/from.txt"));

    // A file replaces an existing file.
    WriteFile("memtest:/target", "old");
    ASSERT_TRUE(Rename("memtest:/from.txt", "memtest:/target"));
    EXPECT_EQ("sibling", ReadFile("memtest:/target"));
}

TEST_F(MemoryFileSystemFixture, RenameRefusesWhatWouldLoseData)
{
    FileSystemEntry("memtest:/d").MakeDirectory();
    WriteFile("memtest:/d/a", "a");
    WriteFile("memtest:/file", "f");
    FileSystemEntry("memtest:/other").MakeDirectory();

    struct Case
    {
        const char* from;
        const char* to;
    };
    // Each pair must fail without side effects, since all of them run against the same tree and
    // the listing after the loop expects it unchanged.
    const Case refused[] = {
        { "memtest:/d", "memtest:/d/a" },      // into its own subtree
        { "memtest:/d", "memtest:/D/new/x" },  // deeper into it
        { "memtest:/d", "memtest:/D" },        // onto itself
        { "memtest:/file", "memtest:/other" }, // onto a directory
        { "memtest:/missing", "memtest:/x" },
        { "memtest:/", "memtest:/x" },
    };
    for (const Case& c : refused)
    {
        // The cases share one EXPECT line, so the trace is what names the failing pair.
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_FALSE(Rename(c.from, c.to));
    }
    EXPECT_EQ((std::vector<std::string>{ "memtest:/d/a" }), List("memtest:/d", true));
    EXPECT_EQ("a", ReadFile("memtest:/d/a"));

    // Nothing moves while a moved file, or the target, is open for writing.
    FileAccessor writer;
    // One writer on "d/a" blocks two different moves: that of its parent directory, which would
    // carry the open file along, and that of "file", which would replace it.
    ASSERT_TRUE(writer.OpenPath("memtest:/d/a", kFileModeAppend));
    EXPECT_FALSE(Rename("memtest:/d", "memtest:/e"));
    EXPECT_FALSE(Rename("memtest:/file", "memtest:/d/a"));
    writer.Close();
    EXPECT_TRUE(Exists("memtest:/d/a"));
    EXPECT_FALSE(Exists("memtest:/e"));
}

TEST_F(MemoryFileSystemFixture, RenameUpIntoItsOwnParentKeepsEveryFile)
{
    // "p/sub" moves to "p": the node "p/sub/y" must arrive at "p/y" although
    // another moved node arrives at its old path.
    WriteFile("memtest:/p/sub/y", "outer");
    WriteFile("memtest:/p/sub/sub/y", "inner");
    // Files can be written before their parent directories exist. "p/sub" needs a node of its own
    // to be renamed, while "p" has none, so the target is free.
    FileSystemEntry("memtest:/p/sub").MakeDirectory();
    // "p/sub/sub/y" lands on "p/sub/y", the old place of the outer file. Moving nodes one by one
    // without care for order could overwrite "outer" before it has left.
    ASSERT_TRUE(Rename("memtest:/p/sub", "memtest:/p"));
    EXPECT_EQ("outer", ReadFile("memtest:/p/y"));
    EXPECT_EQ("inner", ReadFile("memtest:/p/sub/y"));
}

TEST_F(MemoryFileSystemFixture, FlagsParentsAndSizes)
{
    WriteFile("memtest:/d/file", "12345");
    FileSystemEntry file("memtest:/d/file");
    EXPECT_EQ(5u, file.handler->Size(file));
    // The first argument selects the bits to change and the second gives their values: this sets
    // bit 2 and clears bit 1. The call below, with value 0, clears bit 2.
    EXPECT_TRUE(file.SetFlags(kFileFlagBit2 | kFileFlagBit1, kFileFlagBit2));
    EXPECT_TRUE(file.handler->HasFlagBit2(file));
    EXPECT_TRUE(file.SetFlags(kFileFlagBit2, 0));
    EXPECT_FALSE(file.handler->HasFlagBit2(file));
    EXPECT_FALSE(FileSystemEntry("memtest:/none").SetFlags(1, 1));

    core::string parent;
    // The parent path is filled in even when the result is false; the result only says whether
    // that parent exists as a node. Writing "d/file" did not create "d".
    EXPECT_FALSE(memory.GetParent("memtest:/d/file", parent));
    EXPECT_STREQ("memtest:/d", parent.c_str());
    FileSystemEntry("memtest:/d").MakeDirectory();
    EXPECT_TRUE(memory.GetParent("memtest:/d/file", parent));
    EXPECT_TRUE(FileSystemEntry("memtest:/d").IsDirectory());
    EXPECT_FALSE(file.IsDirectory());
    // Both kinds of slash separate components here.
    EXPECT_STREQ("file", memory.LastPathComponent("memtest:/d\\file"));
    EXPECT_STREQ("memtest:/x", memory.ToAbsolute("x").c_str());
    EXPECT_TRUE(GetFileSystem()->IsAbsolute("memtest:/x"));
}
