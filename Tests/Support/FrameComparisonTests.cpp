#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "Runtime/Files/FileTestSupport.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Tests/Support/FrameComparison.h"

namespace
{
constexpr uint32_t kRGBA32 = 4;

// A 4 x 3 frame of one colour, of which pixel (x, y) (rows bottom first)
// has its blue raised by bump, written as the player writes captures.
void WriteFrame(const std::string& folder, int32_t number, int32_t width, uint8_t bump, int32_t x = 2, int32_t y = 1)
{
    const int32_t height = 3;
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = 200, pixels[i + 1] = 100, pixels[i + 2] = 50, pixels[i + 3] = 255;
    pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 2] += bump;
    const ImageReference image(width, height, width * 4, kRGBA32, pixels.data());
    ASSERT_TRUE(EncodeImageToPNGFile(image, core::string(CapturedFramePath(folder, number).c_str())));
}

// The tolerance bounds each channel; a frame of another size or missing
// from either folder never agrees; the failure names the first pixel beyond
// the tolerance by the rows the frame is read in.
TEST(FrameComparison, FramesAgreeWhenEveryChannelIsWithinTheTolerance)
{
    TemporaryFolder home;
    const std::string a = home / "a", b = home / "b";
    ASSERT_EQ(0, mkdir(a.c_str(), 0755));
    ASSERT_EQ(0, mkdir(b.c_str(), 0755));
    WriteFrame(a, 1, 4, 0);
    WriteFrame(b, 1, 4, 1);
    WriteFrame(a, 2, 4, 0);
    WriteFrame(b, 2, 4, 2, 3, 0);
    WriteFrame(a, 3, 4, 0);
    WriteFrame(b, 3, 5, 0);
    WriteFrame(a, 4, 4, 0);

    EXPECT_TRUE(CapturedFramesAgree(a, b, { 1 }, 1));
    EXPECT_FALSE(CapturedFramesAgree(a, b, { 1 }, 0));
    const testing::AssertionResult beyond = CapturedFramesAgree(a, b, { 1, 2 }, 1);
    EXPECT_FALSE(beyond);
    EXPECT_EQ("frame 2: 1 pixels differ by more than 1 (largest 2); first at 3, 0 (rows bottom first): 200 100 50 255 against 200 100 52 255",
        std::string(beyond.message()));
    EXPECT_FALSE(CapturedFramesAgree(a, b, { 3 }, 255));
    EXPECT_FALSE(CapturedFramesAgree(a, b, { 4 }, 255));
    EXPECT_FALSE(CapturedFramesAgree(b, a, { 4 }, 255));
    EXPECT_EQ(4, ReadCapturedFrame(CapturedFramePath(a, 1)).width);
    EXPECT_TRUE(ReadCapturedFrame(CapturedFramePath(a, 9)).pixels.empty());
}
}
