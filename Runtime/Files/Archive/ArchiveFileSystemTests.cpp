#include <gtest/gtest.h>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveTestBuilders.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/IFileAdapter.h"
#include "Runtime/Files/Memory/MemoryFile.h"
#include "Runtime/Files/Memory/MemoryFileEntry.h"

namespace
{
const char kRoot[] = "/archive-root";

std::string WriteArchive(const TemporaryFolder& folder, const std::string& name, const std::vector<TestArchiveNode>& nodes, uint8_t seed)
{
    const std::string path = folder / name;
    EXPECT_TRUE(WriteRawBytes(path, BuildCurrentArchive({ StoredBlock(CompressibleBytes(1000, seed)) }, nodes)));
    return path;
}

std::vector<uint8_t> ReadWhole(ArchiveFileSystem& fileSystem, const char* path)
{
    FileSystemEntry entry;
    entry.SetPath(path);
    fileSystem.AttachEntry(entry);
    FileAccessor file;
    std::vector<uint8_t> bytes;
    if (!file.Open(entry, kFileModeRead))
        return bytes;
    bytes.resize(file.Size());
    uint64_t read = 0;
    EXPECT_TRUE(file.Read(bytes.size(), bytes.data(), read));
    bytes.resize(read);
    return bytes;
}

ArchiveStorageReader* OpenReader(const std::string& path)
{
    ArchiveStorageReader* reader = NewWithLabel<ArchiveStorageReader>(kMemFile);
    EXPECT_EQ(kArchiveReadOK, reader->Open(path.c_str(), 0));
    reader->ReleaseFile();
    return reader;
}

std::vector<std::string> ListedEntryNames(const FileEntryInfoArray& items)
{
    std::vector<std::string> paths;
    for (const FileEntryInfo& item : items)
        paths.push_back(item.path);
    return paths;
}

// An IFile that counts its closing and destruction.
class CountingFile : public MemoryFile
{
public:
    CountingFile(int& destroyed) : MemoryFile(kMemFile, nullptr, kFileModeReadWrite), m_Destroyed(destroyed) {}
    ~CountingFile() override { ++m_Destroyed; }

private:
    int& m_Destroyed;
};
}

TEST(ArchiveFileSystem, MountsArchivesByPathOnce)
{
    TemporaryFolder folder;
    const std::string first = WriteArchive(folder, "first.tarvo", { { "a.txt", 0, 10, 0 } }, 1);
    ArchiveFileSystem fileSystem(kRoot);
    ASSERT_TRUE(fileSystem.MountArchive(first.c_str(), nullptr));
    EXPECT_FALSE(fileSystem.MountArchive(first.c_str(), "other/"));
    EXPECT_EQ(Slice(CompressibleBytes(1000, 1), 0, 10), ReadWhole(fileSystem, "/archive-root/a.txt"));
    // Under the archive's own folder too.
    EXPECT_EQ(10u, ReadWhole(fileSystem, (folder / "a.txt").c_str()).size());
    EXPECT_TRUE(ReadWhole(fileSystem, "/archive-root/other/a.txt").empty());
    EXPECT_FALSE(fileSystem.MountArchive((folder / "missing.tarvo").c_str(), nullptr));
}

TEST(ArchiveFileSystem, UnmountingKeepsKeysALaterMountTook)
{
    TemporaryFolder folder;
    ArchiveStorageReader* older = OpenReader(WriteArchive(folder, "older.tarvo", { { "shared", 0, 5, 0 }, { "old", 5, 5, 0 } }, 1));
    ArchiveStorageReader* newer = OpenReader(WriteArchive(folder, "newer.tarvo", { { "shared", 0, 5, 0 } }, 2));
    ArchiveFileSystem fileSystem(kRoot);
    fileSystem.MountReader(older);
    fileSystem.MountReader(newer);
    const std::vector<uint8_t> newerBytes = Slice(CompressibleBytes(1000, 2), 0, 5);
    EXPECT_EQ(newerBytes, ReadWhole(fileSystem, "/archive-root/shared"));
    fileSystem.UnmountReader(older);
    EXPECT_EQ(newerBytes, ReadWhole(fileSystem, "/archive-root/shared"));
    EXPECT_TRUE(ReadWhole(fileSystem, "/archive-root/old").empty());
    EXPECT_TRUE(fileSystem.HasMountedReaders());
    fileSystem.UnmountReader(newer);
    EXPECT_TRUE(ReadWhole(fileSystem, "/archive-root/shared").empty());
    EXPECT_FALSE(fileSystem.HasMountedReaders());
    older->Release();
    newer->Release();
}

TEST(ArchiveFileSystem, EnumeratesKeysUnderADirectory)
{
    TemporaryFolder folder;
    const std::string path = WriteArchive(folder, "tree.tarvo", {
        { "top", 0, 1, 0 }, { "dir", 0, 0, kNodeFlagDirectory }, { "dir/inner", 1, 1, 0 }, { "dir/sub/deep", 2, 1, 0 },
        { "dirx", 3, 1, 0 }, { "nodir/orphan", 4, 1, 0 }, { ".hidden", 5, 1, 0 }, { ".folder", 0, 0, kNodeFlagDirectory } }, 1);
    ArchiveFileSystem fileSystem(kRoot);
    ASSERT_TRUE(fileSystem.MountArchive(path.c_str(), nullptr));

    struct Case { const char* path; bool recursive; uint32_t filter; bool listed; std::vector<std::string> expected; };
    const Case cases[] = {
        { "", false, 0, true, { ".folder", ".hidden", "dir", "dirx", "top" } },
        // Archive items are never hidden, whatever their names.
        { "", false, kEnumerateSkipHiddenFiles | kEnumerateSkipHiddenDirectories, true, { ".folder", ".hidden", "dir", "dirx", "top" } },
        { "", false, kEnumerateSkipVisibleFiles, true, { ".folder", "dir" } },
        { "", false, kEnumerateSkipVisibleDirectories, true, { ".hidden", "dirx", "top" } },
        // Absolute requests list under the archive's folder.
        { "/archive-root/", false, kEnumerateSkipVersionControl, true, { folder / "dir", folder / "dirx", folder / "top" } },
        { "dir/", false, 0, true, { "dir/inner" } },
        { "dir", true, 0, true, { "dir/inner", "dir/sub/deep" } },
        { "dir", true, kEnumerateSkipVisibleFiles, true, {} },
        { "nodir", true, 0, false, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        FileSystemEntry entry;
        entry.SetPath(c.path);
        FileEntryInfoArray items(kMemTempAlloc);
        EXPECT_EQ(c.listed, fileSystem.Enumerate(entry, items, c.recursive, nullptr, c.filter));
        EXPECT_EQ(c.expected, ListedEntryNames(items));
    }
    FileSystemEntry directory;
    directory.SetPath("/archive-root/dir");
    EXPECT_TRUE(fileSystem.IsDirectory(directory));
    core::string parent;
    EXPECT_TRUE(fileSystem.GetParent("/archive-root/dir/inner", parent));
    EXPECT_FALSE(fileSystem.GetParent("/archive-root/nodir/orphan", parent));
}

TEST(ArchiveFileSystem, ReadFilesStayInsideTheirNode)
{
    TemporaryFolder folder;
    const std::string path = WriteArchive(folder, "node.tarvo", { { "n", 100, 50, 0 } }, 3);
    ArchiveFileSystem fileSystem(kRoot);
    ASSERT_TRUE(fileSystem.MountArchive(path.c_str(), nullptr));
    FileSystemEntry entry;
    entry.SetPath("/archive-root/n");
    fileSystem.AttachEntry(entry);
    EXPECT_FALSE(fileSystem.Open(entry, kFileModeWrite, 0));
    FileAccessor file;
    ASSERT_TRUE(file.Open(entry, kFileModeRead));
    EXPECT_EQ(50u, file.Size());
    EXPECT_FALSE(file.Seek(50, kSeekBegin));
    ASSERT_TRUE(file.Seek(1, kSeekEnd));
    EXPECT_EQ(49u, file.GetPosition());
    uint8_t bytes[10];
    uint64_t read = 0;
    ASSERT_TRUE(file.Read(10, bytes, read));
    EXPECT_EQ(1u, read);
    EXPECT_EQ(CompressibleBytes(1000, 3)[149], bytes[0]);
    EXPECT_FALSE(file.ReadAt(51, 1, bytes, read));
    EXPECT_EQ(0u, read);
    EXPECT_TRUE(file.Close());
}

TEST(IFileAdapter, ServesOneOpenCloseCycle)
{
    int destroyed = 0;
    {
        FileSystemEntry entry = MakeFileEntryForFile(kMemFile, NewWithLabel<CountingFile>(kMemFile, destroyed), true);
        FileSystemEntry copy = entry;
        FileAccessor file;
        ASSERT_TRUE(file.Open(entry, kFileModeReadWrite));
        uint64_t written = 0;
        ASSERT_TRUE(file.Write(3, "abc", written));
        // A copy that never opened closes nothing.
        EXPECT_TRUE(copy.accessor->Close(copy));
        EXPECT_EQ(0, destroyed);
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(1, destroyed);
    }
    EXPECT_EQ(1, destroyed);

    uint8_t* bytes = static_cast<uint8_t*>(MallocWithLabel(4, 16, kMemTempAlloc));
    memcpy(bytes, "wxyz", 4);
    FileAccessor memory;
    ASSERT_TRUE(memory.Open(CreateMemoryFileEntry(kMemTempAlloc, kFileModeRead, bytes, 4, true), kFileModeRead));
    char text[4];
    uint64_t read = 0;
    ASSERT_TRUE(memory.ReadAt(1, 3, text, read));
    EXPECT_EQ(std::string("xyz"), std::string(text, read));
    EXPECT_TRUE(memory.Close());
}
