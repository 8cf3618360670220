// The player data archive changes the file system's default handler for
// good: these cases run in an executable of their own.
#include <gtest/gtest.h>
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/Local/LocalFileSystemHandler.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Copies the characters without a terminating NUL, so payload offsets match the text's own.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A failed read gives an empty string, so a comparison with the expected text fails as well.
std::string ReadText(const std::string& path, size_t size)
{
    std::string text(size, '\0');
    return ReadFromFile(core::string(path.c_str()), text.data(), 0, size) ? text : std::string();
}

// An archive holding "both.txt" and the given extra file.
bool WriteDataArchive(const std::string& path, const std::string& extraName)
{
    // Both files share one 13-byte payload: "ARCHIVE!" fills bytes 0 to 7 and "extra" starts at 8
    // with 5 bytes.
    return WriteTestArchive(path, { { Bytes("ARCHIVE!extra"), 0, 0xFFFFFFFF, true } },
        { { "both.txt", 0, 8, 4 }, { extraName, 8, 5, 4 } });
}
}

// Has to run before the cases below when they share a process: it expects the local handler as
// default and no archive handler, and a mount changes both for good.
TEST(DataArchive, MissingArchiveKeepsTheLocalFiles)
{
    TemporaryFolder folder;
    const std::string archive = folder / "data.tarvo3d";
    ConsoleCapture console;
    EXPECT_FALSE(GetFileSystem()->MountDataArchive(folder.Path().c_str(), archive.c_str()));
    EXPECT_EQ("Player data archive not found at `" + archive + "`, using local filesystem\n", console.Text());
    EXPECT_EQ(static_cast<FileSystemHandler*>(GetFileSystem()->GetLocalFileSystem()), GetFileSystem()->GetDefaultHandler());
    EXPECT_EQ(nullptr, GetFileSystem()->GetArchiveFileSystem());
}

TEST(DataArchive, ArchiveFilesShadowTheDisk)
{
    TemporaryFolder folder;
    ASSERT_TRUE(WriteDataArchive(folder / "data.tarvo3d", "first.txt"));
    // The disk copy is as long as the archived one, so an 8-byte read succeeds from either and
    // only the text shows which one answered.
    ASSERT_TRUE(WriteRawFile(folder / "both.txt", "DISKDISK"));
    ASSERT_TRUE(WriteRawFile(folder / "disk.txt", "only on disk"));
    ASSERT_TRUE(GetFileSystem()->MountDataArchive(folder.Path().c_str(), (folder / "data.tarvo3d").c_str()));
    FileSystemHandler* chain = GetFileSystem()->GetDefaultHandler();
    EXPECT_STREQ("Chain", chain->Name());
    EXPECT_EQ("ARCHIVE!", ReadText(folder / "both.txt", 8));
    // This name is not in the archive, so the read has to pass on to the disk.
    EXPECT_EQ("only on disk", ReadText(folder / "disk.txt", 12));
    EXPECT_EQ("extra", ReadText(folder / "first.txt", 5));

    // A second call reuses the handler and the chain.
    ArchiveFileSystem* handler = GetFileSystem()->GetArchiveFileSystem();
    ASSERT_TRUE(WriteDataArchive(folder / "more.tarvo3d", "second.txt"));
    ASSERT_TRUE(GetFileSystem()->MountDataArchive(folder.Path().c_str(), (folder / "more.tarvo3d").c_str()));
    // Equal pointers show that the second mount added its archive to the existing objects instead
    // of stacking another chain on top.
    EXPECT_EQ(chain, GetFileSystem()->GetDefaultHandler());
    EXPECT_EQ(handler, GetFileSystem()->GetArchiveFileSystem());
    EXPECT_EQ("extra", ReadText(folder / "second.txt", 5));
}

TEST(DataArchive, UnreadableArchiveFallsThroughToTheDisk)
{
    TemporaryFolder folder;
    const std::string archive = folder / "data.tarvo3d";
    // The file exists, so the mount gets past the not-found case and fails while reading the
    // header.
    ASSERT_TRUE(WriteRawFile(archive, "not an archive at all"));
    ASSERT_TRUE(WriteRawFile(folder / "both.txt", "DISKDISK"));
    ConsoleCapture console;
    LogCapture log;
    EXPECT_FALSE(GetFileSystem()->MountDataArchive(folder.Path().c_str(), archive.c_str()));
    log.ExpectMessage("Unable to read header from archive file: " + archive, kLogTypeError);
    // The log record is printed too; the install message is a plain line.
    ASSERT_FALSE(console.Lines().empty());
    EXPECT_EQ("Failed to install Player data archive: " + archive + "!\n", console.Lines().back().text);
    EXPECT_EQ(int(kConsoleCategoryPlain), console.Lines().back().category);
    // A missing archive leaves the local handler as default, whereas here the chain is expected in
    // spite of the failed mount, with reads still reaching the disk through it.
    EXPECT_STREQ("Chain", GetFileSystem()->GetDefaultHandler()->Name());
    EXPECT_EQ("DISKDISK", ReadText(folder / "both.txt", 8));
}
