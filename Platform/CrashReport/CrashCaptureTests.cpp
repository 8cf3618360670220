// The capture in a forked child: a trap leaves a report with the record's
// facts (never the user or device id) and ends the child by SIGILL; a
// normal exit leaves no report.
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "Platform/CrashReport/CrashCapture.h"
#include "Platform/Host/CrashReportRecord.h"

namespace
{
// remove handles files and empty folders alike; a nonzero result would stop the walk.
int RemoveCaptureItem(const char* path, const struct stat*, int, FTW*) { return remove(path); }

class CrashCapture : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name into this array, so it can't be a pointer to a literal.
        char pattern[] = "/tmp/TarvoCrashXXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
    }
    // FTW_DEPTH visits a folder's contents before the folder itself, which must be empty to be
    // removed; FTW_PHYS keeps the walk from following links.
    void TearDown() override { nftw(folder.c_str(), RemoveCaptureItem, 16, FTW_DEPTH | FTW_PHYS); }

    // Runs body in a child that has installed the capture; its wait status
    // (killed after 10 s).
    template<class Body>
    int RunChild(Body body, pid_t& child)
    {
        // Handed back to the caller because the report is named after the child's process id.
        child = fork();
        if (child == 0)
        {
            if (!InstallCrashCapture(folder.c_str()))
                _exit(90);
            body();
            // exit, unlike _exit, runs the atexit handlers, and with them RemoveCrashReport.
            exit(0);
        }
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // WNOHANG returns 0 while the child still runs, so the parent polls every 5 ms instead of
        // blocking on a child that hangs.
        while (waitpid(child, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                kill(child, SIGKILL);
                // Reaps the killed child. The status then shows SIGKILL, which fails both tests'
                // checks.
                waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status;
    }
    std::string ReportOf(pid_t child) const { return folder + "/CrashReports/" + std::to_string(child) + ".txt"; }

    std::string folder;
};
} // namespace

TEST_F(CrashCapture, ATrapLeavesAnOwnerOnlyReportOfTheRecordAndEndsBySigill)
{
    pid_t child = 0;
    const int status = RunChild(
        [] {
            // Filled in the child, whose memory is a copy: the parent's record stays as it was.
            CrashReportRecord& record = GetCrashReportRecord();
            record.graphicsDeviceName = "Test Renderer";
            record.buildGuid = "0123456789abcdef0123456789abcdef";
            // Above 2147483647, so a session id printed as a signed 32-bit number would come out
            // wrong.
            record.sessionId = 4242424242u;
            record.userId = "user-secret";
            record.deviceId = "device-secret";
            record.exceptionTypeName = "System.InvalidOperationException";
            record.exceptionMessage = "broken";
            record.exceptionStackTrace = "Game.Level:Update()";
            // Set after the strings it vouches for, since the handler reads them only when it is
            // true.
            record.hasUnhandledScriptException = true;
            __builtin_trap();
        },
        child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(SIGILL, WTERMSIG(status));
    struct stat info = {};
    ASSERT_EQ(0, stat(ReportOf(child).c_str(), &info));
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(0600u, info.st_mode & 0777u);
    std::ifstream file(ReportOf(child));
    std::stringstream text;
    text << file.rdbuf();
    const std::string report = text.str();
    for (const char* expected : { "signal: 4\n", "address: 0x", "graphicsDeviceName: Test Renderer\n", "buildGuid: 0123456789abcdef0123456789abcdef\n",
             "sessionId: 4242424242\n", "scriptExceptionType: System.InvalidOperationException\n", "scriptExceptionMessage: broken\n",
             "scriptExceptionStackTrace: Game.Level:Update()\n" })
        EXPECT_NE(std::string::npos, report.find(expected)) << expected << " in\n" << report;
    // Both ids were set in the record above, so their absence shows that the handler leaves them
    // out.
    EXPECT_EQ(std::string::npos, report.find("user-secret")) << report;
    EXPECT_EQ(std::string::npos, report.find("device-secret")) << report;
}

TEST_F(CrashCapture, ANormalExitRemovesTheReport)
{
    pid_t child = 0;
    const int status = RunChild([] {}, child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // Exit code 0 rather than 90 proves that the capture was installed, so the missing file below
    // was removed and not merely never made.
    EXPECT_EQ(0, WEXITSTATUS(status));
    struct stat info = {};
    EXPECT_NE(0, stat(ReportOf(child).c_str(), &info));
    // The parent has no report open, so the refusal comes from the null folder.
    EXPECT_FALSE(InstallCrashCapture(nullptr));
}
