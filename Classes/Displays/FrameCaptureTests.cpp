/*
 * Checks how ReadFrameCaptureOptions accepts and refuses command lines. Read turns a short
 * argument list into an argv, runs the reader with standard error captured, and hands back the
 * verdict and the text. The first test covers the syntax of the list and the pairing of the two
 * options; the second covers frames outside the run and unusable folders, comparing the full error
 * text. The tests work in a temporary folder and parse options only, so no frame is rendered.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Classes/Displays/FrameCapture.h"
#include "Platform/Host/HostTestSupport.h"

namespace
{
// Whether the options were accepted; what was said on standard error goes
// into complaint.
bool Read(std::vector<const char*> arguments, FrameCaptureOptions& options, std::string* complaint = nullptr)
{
    // The reader takes argv as main gets it, with the program name first. The list is passed by
    // value, so this insertion leaves the caller's table unchanged.
    arguments.insert(arguments.begin(), "player");
    // Capturing happens even when the caller wants no text, which keeps the expected refusals out
    // of the test output.
    testing::internal::CaptureStderr();
    const bool accepted = ReadFrameCaptureOptions(int(arguments.size()), arguments.data(), options);
    const std::string said = testing::internal::GetCapturedStderr();
    if (complaint != nullptr)
        *complaint = said;
    return accepted;
}

TEST(FrameCaptureOptions, FramesAndFolderComeTogetherAndEveryFrameIsANumber)
{
    TemporaryFolder folder;
    const char* out = folder.path.c_str();
    FrameCaptureOptions options;
    // The cap is inclusive: with "-frames 9", frame 9 is still presented and may be listed.
    ASSERT_TRUE(Read({ "-frames", "9", "-capture-frames", "2,5,9", "-capture-dir", out }, options));
    EXPECT_EQ((std::vector<int32_t>{ 2, 5, 9 }), options.frames);
    ASSERT_TRUE(Read({ "-frames", "1", "-capture-frames", "2", "-capture-dir", out }, options)) << "the game view's appearance runs two frames";
    EXPECT_EQ(folder.path, options.folder);
    ASSERT_TRUE(Read({ "-capture-frames", "2,500000", "-capture-dir", out }, options)) << "a run without a cap may reach any frame";
    // The same options object still holds 2 and 500000 from the call before, so the empty list
    // below also shows that old frames do not survive a new read.
    ASSERT_TRUE(Read({ "-frames", "9" }, options));
    EXPECT_TRUE(options.frames.empty()) << "no capture without the options";

    // In order: one option without the other, an option without its value, an empty list, an empty
    // item in the middle and at the end, a negative number, trailing letters, and a number above
    // the int32_t maximum of 2147483647.
    const std::vector<std::vector<const char*>> refused = {
        { "-capture-frames", "2,5" },
        { "-capture-dir", out },
        { "-capture-dir", out, "-capture-frames" },
        { "-capture-frames", "", "-capture-dir", out },
        { "-capture-frames", "2,,3", "-capture-dir", out },
        { "-capture-frames", "2,3,", "-capture-dir", out },
        { "-capture-frames", "-1", "-capture-dir", out },
        { "-capture-frames", "3x", "-capture-dir", out },
        { "-capture-frames", "99999999999", "-capture-dir", out },
    };
    for (const std::vector<const char*>& arguments : refused)
    {
        // Index 1 needs each entry to have at least two strings.
        SCOPED_TRACE(arguments[1]);
        EXPECT_FALSE(Read(arguments, options));
    }
}

// The frames must be ones the run presents, and the folder one that takes
// files: each refusal names what was wrong.
TEST(FrameCaptureOptions, FramesNeverPresentedAndFoldersThatCannotTakeFilesAreRefusedWithTheReason)
{
    TemporaryFolder folder;
    const std::string file = folder.File("a-file");
    FILE* made = fopen(file.c_str(), "w");
    ASSERT_NE(nullptr, made);
    fclose(made);
    // Only the path is formed here; nothing creates it, so the system reports it as absent.
    const std::string missing = folder.File("missing");
    const char* out = folder.path.c_str();
    // The argument lists hold bare pointers into folder, file and missing, which must therefore
    // outlive the table. "5,1" shows that a bad frame is found behind a good one. The cap and the
    // last frame differ for a cap of 1, where the last frame is 2; caps of 0 and 9 give 0 and 9.
    const struct
    {
        std::vector<const char*> arguments;
        std::string complaint;
    } cases[] = {
        { { "-capture-frames", "0,5", "-capture-dir", out },
            "The option -capture-frames lists frame 0, which is never presented: the first frame that can be captured is 2.\n" },
        { { "-capture-frames", "5,1", "-capture-dir", out },
            "The option -capture-frames lists frame 1, which is never presented: the first frame that can be captured is 2.\n" },
        { { "-frames", "9", "-capture-frames", "5,10", "-capture-dir", out },
            "The option -capture-frames lists frame 10, after the run's last frame, 9 (-frames 9).\n" },
        { { "-frames", "1", "-capture-frames", "3", "-capture-dir", out },
            "The option -capture-frames lists frame 3, after the run's last frame, 2 (-frames 1).\n" },
        { { "-frames", "0", "-capture-frames", "2", "-capture-dir", out },
            "The option -capture-frames lists frame 2, after the run's last frame, 0 (-frames 0).\n" },
        { { "-capture-frames", "2", "-capture-dir", missing.c_str() },
            "The option -capture-dir names \"" + missing + "\", which cannot take the frames: No such file or directory.\n" },
        { { "-capture-frames", "2", "-capture-dir", file.c_str() },
            "The option -capture-dir names \"" + file + "\", which cannot take the frames: Not a directory.\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.complaint);
        FrameCaptureOptions options;
        std::string complaint;
        EXPECT_FALSE(Read(c.arguments, options, &complaint));
        EXPECT_EQ(c.complaint, complaint);
    }
}
}
