/*
 * Checks that a file region is addressed from its own start, ends where it should and is gone
 * after a failed open. Every test writes a fresh 1000-byte file whose contents follow from the
 * byte index, and compares what the provider reads with the matching slice of that content.
 */
#include <gtest/gtest.h>
#include <string>
#include "Classes/Services/Video/VideoDataProvider.h"
#include "Runtime/Files/FileTestSupport.h"

namespace
{
class VideoDataFileProviderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Byte i of the file is i mod 251, so every read shows where it came from.
        for (int i = 0; i < 1000; ++i)
            content += char(i % 251);
        ASSERT_TRUE(WriteRawFile(path, content));
    }

    TemporaryFolder folder;
    // Built from folder, which therefore has to be declared before it.
    const std::string path = folder / "clip.bin";
    std::string content;
};
} // namespace

TEST_F(VideoDataFileProviderTest, TheRegionRunsFromTheOffsetAndReadsStopAtItsEnd)
{
    VideoDataFileProvider provider;
    ASSERT_TRUE(provider.Open(path.c_str(), 200, 0));
    EXPECT_EQ(800u, provider.GetSize());
    EXPECT_EQ(0u, provider.GetPosition());

    char buffer[100] = {};
    // Position 790 is byte 990 of the file, so only 10 of the 100 bytes asked for are left.
    ASSERT_EQ(10u, provider.ReadAt(790, sizeof(buffer), buffer));
    EXPECT_EQ(content.substr(990, 10), std::string(buffer, 10));
    EXPECT_EQ(800u, provider.GetPosition());
    // The end itself is already outside: a read there gives 0 bytes, not an error.
    EXPECT_EQ(0u, provider.ReadAt(800, sizeof(buffer), buffer));
    EXPECT_EQ(0u, provider.Read(sizeof(buffer), buffer));

    // Seek and the current position are counted from the region's start.
    ASSERT_TRUE(provider.Seek(50));
    EXPECT_EQ(50u, provider.GetPosition());
    // Reads file bytes 250 to 349, which leaves the position at 50 + 100.
    ASSERT_EQ(100u, provider.Read(sizeof(buffer), buffer));
    EXPECT_EQ(content.substr(250, 100), std::string(buffer, 100));
    EXPECT_EQ(150u, provider.GetPosition());
}

TEST_F(VideoDataFileProviderTest, AGivenSizeBoundsTheRegion)
{
    VideoDataFileProvider provider;
    // The region is bytes 100 to 139; the file goes on after it, so only the given size can stop
    // the read at 40.
    ASSERT_TRUE(provider.Open(path.c_str(), 100, 40));
    EXPECT_EQ(40u, provider.GetSize());
    char buffer[100] = {};
    ASSERT_EQ(40u, provider.Read(sizeof(buffer), buffer));
    EXPECT_EQ(content.substr(100, 40), std::string(buffer, 40));
}

TEST_F(VideoDataFileProviderTest, AFailedOpenLeavesNoRegionToRead)
{
    const struct
    {
        std::string path;
        uint64_t offset;
    } cases[] = {
        {path, 1200},                  // past the end: no region, not a wrapped one
        {folder / "missing.bin", 0},
    };
    for (const auto& c : cases)
    {
        VideoDataFileProvider provider;
        // A good open comes first, so the failing one has an earlier region to clear.
        ASSERT_TRUE(provider.Open(path.c_str(), 0, 0));
        EXPECT_FALSE(provider.Open(c.path.c_str(), c.offset, 0)) << c.path << " " << c.offset;
        EXPECT_EQ(0u, provider.GetSize());
        EXPECT_EQ(0u, provider.GetPosition());
        char buffer[16];
        EXPECT_EQ(0u, provider.ReadAt(0, sizeof(buffer), buffer));
        EXPECT_FALSE(provider.Seek(0));
    }
    VideoDataFileProvider atTheEnd;
    // An offset equal to the file's length is accepted and gives an empty region; only one beyond
    // it fails.
    ASSERT_TRUE(atTheEnd.Open(path.c_str(), 1000, 0));
    EXPECT_EQ(0u, atTheEnd.GetSize());
}
