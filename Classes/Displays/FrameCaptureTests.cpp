#include <gtest/gtest.h>
#include <vector>
#include "Classes/Displays/FrameCapture.h"

namespace
{
bool Read(std::vector<const char*> arguments, FrameCaptureOptions& options)
{
    arguments.insert(arguments.begin(), "player");
    testing::internal::CaptureStderr();
    const bool accepted = ReadFrameCaptureOptions(int(arguments.size()), arguments.data(), options);
    testing::internal::GetCapturedStderr();
    return accepted;
}

TEST(FrameCaptureOptions, FramesAndFolderComeTogetherAndEveryFrameIsANumber)
{
    FrameCaptureOptions options;
    ASSERT_TRUE(Read({ "-frames", "9", "-capture-frames", "1,5,30", "-capture-dir", "out" }, options));
    EXPECT_EQ((std::vector<int32_t>{ 1, 5, 30 }), options.frames);
    EXPECT_EQ("out", options.folder);
    ASSERT_TRUE(Read({ "-frames", "9" }, options));
    EXPECT_TRUE(options.frames.empty()) << "no capture without the options";

    const std::vector<std::vector<const char*>> refused = {
        { "-capture-frames", "1,5" },
        { "-capture-dir", "out" },
        { "-capture-dir", "out", "-capture-frames" },
        { "-capture-frames", "", "-capture-dir", "out" },
        { "-capture-frames", "1,,2", "-capture-dir", "out" },
        { "-capture-frames", "1,2,", "-capture-dir", "out" },
        { "-capture-frames", "-1", "-capture-dir", "out" },
        { "-capture-frames", "3x", "-capture-dir", "out" },
        { "-capture-frames", "99999999999", "-capture-dir", "out" },
    };
    for (const std::vector<const char*>& arguments : refused)
    {
        SCOPED_TRACE(arguments[1]);
        EXPECT_FALSE(Read(arguments, options));
    }
}
}
