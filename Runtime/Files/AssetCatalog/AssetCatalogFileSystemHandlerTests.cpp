/*
 * Exercises the handler mounted at "res:", mostly through FileAccessor and the path utilities,
 * against files written into the bundle's assets folder. Each test gets a fresh fixture that
 * writes the files and mounts its own handler, then unmounts it at the end. The cases cover reads
 * and seeks around the end, refused modes and names, root stripping and a system version without
 * the catalog.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/UserFolders.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Files/AssetCatalog/AssetCatalogFileSystemHandler.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/FileUtilities.h"

namespace
{
// Global because the console hook is a plain function with no place for a context pointer. The
// test that uses it clears it first.
std::vector<std::string> s_ConsoleLines;

bool CaptureConsole(int, const char* format, va_list args)
{
    char line[512];
    vsnprintf(line, sizeof(line), format, args);
    s_ConsoleLines.push_back(line);
    return false;
}

// "res:" mounted over the bundle's data assets: one of 100 bytes, and a file
// beside the assets folder that no asset name may reach.
class AssetCatalogTest : public ::testing::Test
{
protected:
    AssetCatalogTest()
    {
        const std::string bundle = GetBundlePath();
        CreateDirectoryRecursive((bundle + "/DataAssets/levels").c_str());
        // The content repeats the alphabet, so the expected text at an offset is known: byte 95 is
        // 'a' + 17, an 'r'.
        for (int i = 0; i < 100; ++i)
            m_Bytes.push_back(char('a' + i % 26));
        WriteRawFile(bundle + "/DataAssets/levels/one", m_Bytes);
        WriteRawFile(bundle + "/outside", "secret");
        GetFileSystem()->Mount(&m_Handler);
    }
    // The destructor body runs before members are destroyed, so the file system lets go of the
    // handler while it still exists.
    ~AssetCatalogTest() override { GetFileSystem()->Unmount(&m_Handler); }

    AssetCatalogFileSystemHandler m_Handler{ "res:" };
    std::string m_Bytes;
};
}

TEST_F(AssetCatalogTest, ReadsAndSeeksInsideTheAsset)
{
    FileAccessor file;
    ASSERT_TRUE(file.OpenPath("res:/levels/one", kFileModeRead));
    EXPECT_EQ(100u, file.Size());
    char buffer[16] = {};
    uint64_t read = 0;
    // Asks for 16 bytes with 5 left, so the read succeeds but comes up short.
    EXPECT_TRUE(file.ReadAt(95, sizeof(buffer), buffer, read));
    EXPECT_EQ(5u, read);
    EXPECT_EQ(m_Bytes.substr(95), std::string(buffer, 5));
    EXPECT_TRUE(file.ReadAt(150, sizeof(buffer), buffer, read));
    EXPECT_EQ(0u, read);

    struct SeekCase
    {
        int64_t offset;
        FileSeekOrigin origin;
        bool succeeds;
        uint64_t position;
    };
    // The cases build on each other: 100 - 10 gives 90, then 5 more gives 95. The end itself is
    // accepted, 101 and -1 are refused and keep 100, and the unknown origin goes back to 0.
    const SeekCase seeks[] = {
        { 10, kSeekEnd, true, 90 },
        { 5, kSeekCurrent, true, 95 },
        { 100, kSeekBegin, true, 100 },
        { 101, kSeekBegin, false, 100 },
        { -1, kSeekBegin, false, 100 },
        { 40, FileSeekOrigin(9), true, 0 },
    };
    for (const SeekCase& seek : seeks)
    {
        EXPECT_EQ(seek.succeeds, file.Seek(seek.offset, seek.origin));
        EXPECT_EQ(seek.position, file.GetPosition());
    }
    // Starts at 0, where the last seek case left the position.
    EXPECT_TRUE(file.Read(4, buffer, read));
    EXPECT_EQ(m_Bytes.substr(0, 4), std::string(buffer, 4));
    uint64_t written = 0;
    EXPECT_FALSE(file.Write(1, "x", written));
    EXPECT_TRUE(file.Close());
}

TEST_F(AssetCatalogTest, OnlyReadingOpensAndNothingLeavesTheAssetsFolder)
{
    for (FileOpenMode mode : { kFileModeWrite, kFileModeReadWrite, kFileModeAppend })
    {
        FileAccessor file;
        EXPECT_FALSE(file.OpenPath("res:/levels/one", mode));
    }
    // Names are not normalised like disk paths: dot segments and a doubled inner slash must fail
    // even where a disk path would reach the file. The last path names a folder, which is not an
    // asset.
    for (const char* path : { "res:/../outside", "res:/levels/../levels/one", "res:/levels//one", "res:/missing", "res:/levels" })
    {
        SCOPED_TRACE(path);
        FileAccessor file;
        EXPECT_FALSE(file.OpenPath(path, kFileModeRead));
        EXPECT_FALSE(PathExists(path));
        // Accepts zero or a negative length as the answer for a missing file.
        EXPECT_LE(GetFileLength(path), 0);
    }
    EXPECT_TRUE(FileExists("res:/levels/one"));
    EXPECT_EQ(100, GetFileLength("res:/levels/one"));
    EXPECT_FALSE(DirectoryExists("res:/levels"));
    EXPECT_FALSE(CreateDirectory("res:/new"));

    // The entry finds its handler from the path alone and nothing is opened, so Close has no
    // record to free and returns false.
    FileSystemEntry entry("res:/levels/one");
    EXPECT_EQ(&m_Handler, entry.handler);
    EXPECT_FALSE(m_Handler.Close(entry));
    EXPECT_TRUE(m_Handler.Lock(entry, kFileLockExclusive));
}

TEST_F(AssetCatalogTest, TheNameIsWhatFollowsTheRootAndItsSlashes)
{
    EXPECT_STREQ("", m_Handler.GetAssetName("res:"));
    EXPECT_STREQ("", m_Handler.GetAssetName("res:/"));
    EXPECT_STREQ("levels/one", m_Handler.GetAssetName("res:///levels/one"));
    // A path sharing nothing with the root comes back whole.
    EXPECT_STREQ("levels/one", m_Handler.GetAssetName("levels/one"));
    EXPECT_FALSE(PathExists("res:/"));
}

TEST_F(AssetCatalogTest, SystemsBeforeNineHaveNoCatalog)
{
    SetDeviceSystemVersion("8.4");
    s_ConsoleLines.clear();
    SetConsoleHook(&CaptureConsole);
    const bool exists = PathExists("res:/levels/one");
    // The hook and the version are reset before the checks, because a failed ASSERT returns at
    // once and would leave them set for later tests.
    SetConsoleHook(nullptr);
    SetDeviceSystemVersion(nullptr);
    EXPECT_FALSE(exists);
    ASSERT_FALSE(s_ConsoleLines.empty());
    // The message shows the name without its root, since the path is stripped before the lookup.
    EXPECT_EQ("Asset catalog file system is since iOS9 (path: \"levels/one\")", s_ConsoleLines[0]);
}
