#include <gtest/gtest.h>
#include <string>
#include "Platform/Host/UserFolders.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PersistentDataPath.h"
#include "Tests/Support/ConsoleCapture.h"

TEST(FileUtilities, CreateDirectoryRecursiveStopsAtAPlainFile)
{
    TemporaryFolder folder;
    EXPECT_TRUE(CreateDirectoryRecursive((folder / "a/b/c").c_str()));
    EXPECT_TRUE(DirectoryExists((folder / "a/b/c").c_str()));
    ASSERT_TRUE(WriteRawFile(folder / "a/file", "x"));
    EXPECT_FALSE(CreateDirectoryRecursive((folder / "a/file/y/z").c_str()));
    EXPECT_FALSE(RawPathExists(folder / "a/file/y"));
    EXPECT_TRUE(FileExists((folder / "a/file").c_str()));
    EXPECT_TRUE(CreateDirectory((folder / "a").c_str()));
    ConsoleCapture console;
    EXPECT_FALSE(CreateDirectory((folder / "missing/x").c_str()));
    EXPECT_EQ("CreateDirectory '" + folder / "missing/x" + "' failed:  (current dir: )\n", console.Text());
}

TEST(FileUtilities, FolderContentsAreRelativeToTheChosenBase)
{
    TemporaryFolder folder;
    ASSERT_TRUE(CreateDirectoryRecursive((folder / "d/sub").c_str()));
    ASSERT_TRUE(WriteRawFile(folder / "d/sub/f", "x"));
    const core::string previous = FileSystem::SetCurrentDirectory(folder.Path().c_str());
    const std::string base = folder / "d";
    const struct { bool recursive; FolderContentsPathMode mode; const char* base; std::string expected; } cases[] = {
        { false, kPathRelativeToCurrentDirectory, "", "d/sub" },
        { true, kPathRelativeToCurrentDirectory, "", "d/sub d/sub/f" },
        { true, kPathRelativeToBase, base.c_str(), "sub sub/f" },
        { false, kPathAbsolute, "", folder / "d/sub" },
    };
    for (const auto& c : cases)
    {
        PathSet contents;
        EXPECT_TRUE(GetFolderContents("d", c.recursive, contents, c.mode, c.base));
        std::string listed;
        for (const core::string& path : contents)
            listed += (listed.empty() ? "" : " ") + std::string(path.c_str());
        EXPECT_EQ(c.expected, listed);
    }
    FileSystem::SetCurrentDirectory(previous.c_str());
}

TEST(File, ReadsAndWritesAdvanceThePosition)
{
    TemporaryFolder folder;
    File file;
    ASSERT_TRUE(file.Open((folder / "f").c_str(), kFileModeReadWrite));
    EXPECT_TRUE(file.Write("hello world", 11));
    EXPECT_EQ(11u, file.GetPosition());
    char buffer[8] = {};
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
    EXPECT_FALSE(other.Lock(kFileLockExclusive));
    EXPECT_TRUE(holder.Lock(kFileLockUnlock));
    ASSERT_TRUE(other.Open((folder / "lock").c_str(), kFileModeReadWrite));
    EXPECT_TRUE(other.Lock(kFileLockExclusive));
}

TEST(PersistentDataPath, CreatesTheMissingDocumentsFolderWithItsParents)
{
    // The test environment redirected the user folders into a fresh folder.
    const std::string documents = GetDocumentsPath();
    EXPECT_FALSE(RawPathExists(documents));
    EXPECT_EQ(documents, GetPersistentDataPath().c_str());
    EXPECT_TRUE(RawPathExists(documents));
    EXPECT_EQ(std::string(getenv(kUserFoldersOverrideVariable)) + "/Documents", documents);
}
