// The archive across processes: sessions queued by one process are read
// back by the next, and a process killed while it rewrites a session's
// events leaves the old or the new file, never a torn one.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "Runtime/Files/FileTestSupport.h"
#include "Tests/Analytics/ChildProcesses.h"
#include "Tests/Support/BuiltProgram.h"

namespace
{
std::vector<std::string> Folders(const std::string& path) { return FolderEntries(path); }

pid_t StartChild(const char* mode, const std::string& folder, const std::string& outputFile)
{
    return StartChildProgram(BuiltProgramPath(TARVO_ARCHIVE_CHILD), { mode, folder }, outputFile);
}

int WaitForChild(pid_t child, int seconds) { return WaitForChildProgram(child, seconds); }
} // namespace

TEST(AnalyticsArchiveRestart, SessionsQueuedByOneProcessLoadInTheNext)
{
    TemporaryFolder archive;
    TemporaryFolder output;
    const std::string archiveFolder = archive / "ArchivedEvents";
    ASSERT_EQ(0, mkdir(archiveFolder.c_str(), 0700));
    ASSERT_EQ(0, WaitForChild(StartChild("queue", archiveFolder, std::string()), 60));
    ASSERT_EQ(2u, Folders(archiveFolder).size());

    ASSERT_EQ(0, WaitForChild(StartChild("load", archiveFolder, output / "loaded"), 60));
    const std::string loaded = ReadRawFile(output / "loaded");
    // Folder names start with the session id (digits of one length), so the
    // listing's bytewise order is the sessions'.
    std::istringstream lines(loaded);
    std::vector<std::string> folders, events;
    std::string folder, flags, text;
    while (lines >> folder >> flags >> text)
    {
        if (folders.empty() || folders.back() != folder)
            folders.push_back(folder);
        events.push_back(flags + " " + text);
    }
    EXPECT_EQ((std::vector<std::string>{ "0 {\"n\":1}", "0 {\"n\":2}", "0 {\"n\":3}", "0 {\"n\":4}", "2 {\"n\":5}" }), events);
    ASSERT_EQ(2u, folders.size()) << loaded;
    EXPECT_EQ("{\"user\":\"u1\"}", ReadRawFile(archiveFolder + "/" + folders[1] + "/s"));
}

TEST(AnalyticsArchiveRestart, AKillDuringARewriteLeavesAWholeEventsFile)
{
    TemporaryFolder archive;
    std::vector<std::string> eventFiles;
    for (int delayMs : { 5, 20, 45, 80, 130 })
    {
        SCOPED_TRACE(delayMs);
        // Each child in a folder of its own: two children may name their
        // session alike.
        const std::string folder = archive / std::to_string(delayMs);
        ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
        const pid_t child = StartChild("rewrite", folder, std::string());
        ASSERT_GT(child, 0);
        // Once a first "e" is in place, kill the child after the delay.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::string events;
        while (events.empty() && std::chrono::steady_clock::now() < deadline)
        {
            for (const std::string& name : Folders(folder))
                if (RawPathExists(folder + "/" + name + "/e"))
                    events = folder + "/" + name + "/e";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        KillChildProgram(child);
        ASSERT_FALSE(events.empty()) << "the child wrote no events file";
        ASSERT_EQ(1u, Folders(folder).size());
        eventFiles.push_back(events);
    }
    for (const std::string& path : eventFiles)
    {
        SCOPED_TRACE(path);
        const std::string text = ReadRawFile(path);
        ASSERT_FALSE(text.empty());
        std::istringstream lines(text);
        std::string line, first;
        int count = 0;
        while (std::getline(lines, line))
        {
            if (count == 0)
                first = line;
            EXPECT_EQ(first, line);
            ++count;
        }
        EXPECT_EQ(64, count);
        EXPECT_EQ('\n', text.back());
    }
}
