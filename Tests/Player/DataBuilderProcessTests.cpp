// The data builder as a child process: a run that succeeds prints what it
// wrote, each file with its size, and nothing of the start of the scripts.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "Tests/Player/PlayerBundle.h"
#include "Tests/Player/GameLevelLog.h"

TEST(DataBuilderProcess, ASuccessfulRunListsTheFilesItWroteAndNothingElse)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> options;
        const char* firstLine;
        bool archive;
    };
    const Case cases[] = {
        { "game", {}, "Wrote 43 files of ", false },
        { "sample", { "--sample" }, "Wrote 6 files of ", false },
        { "sample archive", { "--sample", "--archive" }, "Wrote ", true },
        { "game with connect test endpoints", { "--connect-test-url", "http://127.0.0.1:9" }, "Wrote 43 files of ", false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PlayerBundle bundle;
        std::vector<std::string> arguments = { bundle.DataFolder() };
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ChildProcessResult run = bundle.RunWithArguments(TARVO_DATA_BUILDER, arguments);
        ASSERT_FALSE(run.timedOut) << run.output;
        EXPECT_EQ(0, run.exitStatus) << run.output;
        EXPECT_EQ(0, CountOccurrences(run.output, "Unable to find")) << run.output;
        EXPECT_EQ(0u, run.output.find(c.firstLine)) << run.output;
        if (c.archive)
        {
            EXPECT_EQ(1, CountOccurrences(run.output, bundle.DataFolder() + "/data.tarvo3d, packing 6 files of ")) << run.output;
            continue;
        }
        // Every line after the first names a file of the folder with its size.
        const std::vector<std::string> listed = LinesStartingWith(run.output, "  ");
        EXPECT_EQ(size_t(CountOccurrences(run.output, "\n")), listed.size() + 1) << run.output;
        for (const std::string& line : listed)
        {
            const size_t open = line.rfind(" (");
            ASSERT_NE(std::string::npos, open) << line;
            struct stat info = {};
            ASSERT_EQ(0, stat((bundle.DataFolder() + "/" + line.substr(0, open)).c_str(), &info)) << line;
            EXPECT_EQ(" (" + std::to_string(info.st_size) + " bytes)", line.substr(open)) << line;
        }
        // The connect settings carry the test endpoints only when asked.
        const bool connectTest = !c.options.empty() && c.options[0] == "--connect-test-url";
        const std::string managers = ReadRawFile(bundle.DataFolder() + "/globalgamemanagers");
        EXPECT_EQ(connectTest ? 1 : 0, CountOccurrences(managers, "http://127.0.0.1:9/config"));
        EXPECT_EQ(connectTest ? 1 : 0, CountOccurrences(managers, "http://127.0.0.1:9/events"));
    }
}
