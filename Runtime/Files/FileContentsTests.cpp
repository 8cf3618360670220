/*
 * Checks the whole-file helpers in two tests. The first runs the same writes, ranged reads and
 * rewrites on a disk path and a memory path. The second makes reads and writes fail and expects
 * emptied text or a false result.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/Files/MisbehavingFileHandler.h"

TEST(FileContents, WrittenBytesReadBackOnDiskAndInMemory)
{
    TemporaryFolder folder;
    FileSystem& fileSystem = *GetFileSystem();
    // Mounts the memory handler for the "mem:/" path; the release at the end balances it.
    fileSystem.AcquireMemoryFileSystem();
    // The explicit length keeps the embedded zero byte: 10 digits + 1 + 6 letters = 17.
    const std::string bytes("0123456789\0abcdef", 17);
    for (const std::string& path : { folder / "f", std::string("mem:/f") })
    {
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path.c_str())) << path;
        // Position 5 with length 7 reads across the zero byte at 10. Reading 0 bytes at the end,
        // 17, succeeds, while 12 + 6 = 18 runs one byte past it and 40 starts beyond it.
        const struct { uint64_t position; uint64_t length; bool complete; } reads[] = {
            { 0, 17, true }, { 5, 7, true }, { 16, 1, true }, { 17, 0, true }, { 12, 6, false }, { 40, 1, false },
        };
        for (const auto& r : reads)
        {
            std::string buffer(r.length, '?');
            EXPECT_EQ(r.complete, ReadFromFile(path.c_str(), buffer.data(), r.position, r.length)) << path << " " << r.position;
            if (r.complete)
            {
                EXPECT_EQ(bytes.substr(r.position, r.length), buffer);
            }
        }
        core::string text("old");
        EXPECT_TRUE(ReadTextFile(text, path.c_str()));
        // Built with the size, since a plain C string would stop at the zero byte.
        EXPECT_EQ(bytes, std::string(text.c_str(), text.size()));
        // A rewrite replaces the whole file.
        ASSERT_TRUE(WriteBytesToFile("xy", 2, path.c_str()));
        EXPECT_TRUE(ReadTextFile(text, path.c_str()));
        EXPECT_STREQ("xy", text.c_str());
        ASSERT_TRUE(WriteBytesToFile("", 0, path.c_str()));
        EXPECT_TRUE(ReadTextFile(text, path.c_str()));
        EXPECT_TRUE(text.empty());
    }
    fileSystem.ReleaseMemoryFileSystem();
}

TEST(FileContents, FailedReadsLeaveTheTextEmpty)
{
    TemporaryFolder folder;
    MisbehavingFileHandler handler("short:/");
    ASSERT_TRUE(WriteBytesToFile("hello", 5, "short:/f"));
    core::string text;
    ASSERT_TRUE(ReadTextFile(text, "short:/f"));
    EXPECT_STREQ("hello", text.c_str());

    // The handler reports three bytes more than one read delivers.
    handler.extraSize = 3;
    // The reported size is 5 + 3 = 8, but 5 bytes arrive, so the text already read must be
    // dropped.
    EXPECT_FALSE(ReadTextFile(text, "short:/f"));
    EXPECT_TRUE(text.empty());

    // Filled beforehand, so that an empty result proves the call cleared it.
    text = "stale";
    EXPECT_FALSE(ReadTextFile(text, (folder / "missing").c_str()));
    EXPECT_TRUE(text.empty());
    text = "stale";
    EXPECT_FALSE(ReadTextFile(text, MakeLongPath(folder.Path(), kFileSystemPathBufferSize).c_str()));
    EXPECT_TRUE(text.empty());

    char buffer[4];
    EXPECT_FALSE(ReadFromFile((folder / "missing").c_str(), buffer, 0, 1));
    EXPECT_FALSE(WriteBytesToFile("x", 1, (folder / "missing/f").c_str()));
}
