// The shipped player against the loopback server: the game's data built
// with test endpoints there, so the connect client fetches the
// configuration and its events (lifecycle, scene load, performance) reach
// the server (a run's events at the latest with the next run); a second
// run sends no appInstall; a run with the server down archives its events
// and the next run sends them; a run killed while the server holds its
// upload leaves the events for the next run, which sends the same block.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Files/FileTestSupport.h"
#include "Tests/Analytics/ChildProcesses.h"
#include "Tests/Support/BuiltProgram.h"
#include "Tests/Support/LoopbackHttpServer.h"

namespace
{
int CountInEvents(const std::vector<LoopbackHttpRequest>& requests, const char* text)
{
    int count = 0;
    for (const LoopbackHttpRequest& request : requests)
        if (request.target == "/events")
            for (size_t at = request.body.find(text); at != std::string::npos; at = request.body.find(text, at + 1))
                ++count;
    return count;
}

// The distinct event records holding text: a batch whose answer a run did
// not wait for before it quit is sent again by the next run (delivery is at
// least once), so the same record may arrive twice.
size_t CountDistinctEvents(const std::vector<LoopbackHttpRequest>& requests, const char* text)
{
    std::set<std::string> records;
    for (const LoopbackHttpRequest& request : requests)
        if (request.target == "/events")
        {
            std::istringstream lines(request.body);
            for (std::string line; std::getline(lines, line);)
                if (line.find(text) != std::string::npos)
                    records.insert(line);
        }
    return records.size();
}

// The configuration turns the client on; every upload is taken.
LoopbackHttpResponse AnswerNoContent(const LoopbackHttpRequest& request)
{
    LoopbackHttpResponse response;
    if (request.target == "/config")
        response.body = "{\"connect\":{\"enabled\":true}}";
    else
    {
        response.status = 204;
        response.reason = "No Content";
    }
    return response;
}

class PlayerConnect : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, mkdir((home / "Bundle").c_str(), 0755));
        ASSERT_EQ(0, mkdir((home / "Bundle/Data").c_str(), 0755));
    }
    // The program's exit status (-1: killed after its bound or by a signal).
    int Run(const char* program, const std::vector<std::string>& arguments)
    {
        return WaitForChildProgram(Start(program, arguments), 120);
    }
    pid_t Start(const char* program, const std::vector<std::string>& arguments)
    {
        return StartChildProgram(BuiltProgramPath(program), arguments, home / "output.txt", environment);
    }
    std::string ArchivedFolder() const { return home / "Documents/Tarvo/local.00000000000000000000000000000000/Analytics/ArchivedEvents"; }
    std::vector<std::string> ArchivedSessions() const { return FolderEntries(ArchivedFolder()); }
    // How many of these sessions are still archived.
    int CountArchived(const std::vector<std::string>& sessions) const
    {
        int count = 0;
        for (const std::string& session : ArchivedSessions())
            for (const std::string& old : sessions)
                count += old == session ? 1 : 0;
        return count;
    }
    // Runs the player until these sessions are delivered and gone: a
    // session's folder goes once the answer is in, which a short run may
    // end before, so at most three runs.
    void RunUntilDelivered(const std::vector<std::string>& sessions)
    {
        for (int run = 0; run < 3 && (run == 0 || CountArchived(sessions) != 0); ++run)
            ASSERT_EQ(0, Run(TARVO_PLAYER, { "-headless", "-frames", "300" })) << ReadRawFile(home / "output.txt");
    }

    TemporaryFolder home;
    const std::vector<std::pair<std::string, std::string>> environment = { { "TARVO_HOME_OVERRIDE", home.Path() }, { "LP_NUM_THREADS", "0" },
        { "MESA_SHADER_CACHE_DISABLE", "true" }, { "ASAN_OPTIONS", "detect_leaks=0" } };
};
} // namespace

TEST_F(PlayerConnect, ThePlayerFetchesItsConfigurationAndDeliversItsEvents)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start(&AnswerNoContent));
    ASSERT_EQ(0, Run(TARVO_DATA_BUILDER, { home / "Bundle/Data", "--connect-test-url", server.Url("") })) << ReadRawFile(home / "output.txt");
    ASSERT_EQ(0, Run(TARVO_PLAYER, { "-headless", "-frames", "30" })) << ReadRawFile(home / "output.txt");
    ASSERT_EQ(0, Run(TARVO_PLAYER, { "-headless", "-frames", "30" })) << ReadRawFile(home / "output.txt");
    server.Stop();

    const std::vector<LoopbackHttpRequest> requests = server.GetRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("/config", requests[0].target);
    EXPECT_EQ(0u, requests[0].body.find("{\"common\":{\"appid\":")) << requests[0].body;
    std::string events;
    for (const LoopbackHttpRequest& request : requests)
        events += request.target + " " + request.body + "\n";
    EXPECT_EQ(1u, CountDistinctEvents(requests, "analytics.appInstall.v1")) << events;
    EXPECT_LE(1, CountInEvents(requests, "analytics.appStart.v1")) << events;
    EXPECT_LE(1, CountInEvents(requests, "analytics.deviceInfo.v1")) << events;
    EXPECT_LE(1, CountInEvents(requests, "analytics.appStop.v1")) << events;
    // The level's scene load, as a custom event and as a time report, and
    // the start-up times.
    EXPECT_LE(1, CountInEvents(requests, "\"name\":\"tarvo.sceneLoad\",\"custom_params\":{\"level_name\":")) << events;
    EXPECT_LE(1, CountInEvents(requests, "perf.sceneLoadingTime.v1")) << events;
    EXPECT_LE(1, CountInEvents(requests, "perf.startupTime.v1")) << events;
}

TEST_F(PlayerConnect, ARunKilledMidUploadLeavesItsEventsForTheNextRun)
{
    // Holds every upload until told to answer.
    std::atomic<bool> answer{ false };
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start([&answer](const LoopbackHttpRequest& request) {
        LoopbackHttpResponse response;
        if (request.target == "/config")
            response.body = "{}";
        else if (!answer)
            response.silent = true;
        else
        {
            response.status = 204;
            response.reason = "No Content";
        }
        return response;
    }));
    ASSERT_EQ(0, Run(TARVO_DATA_BUILDER, { home / "Bundle/Data", "--connect-test-url", server.Url("") })) << ReadRawFile(home / "output.txt");

    const pid_t killed = Start(TARVO_PLAYER, { "-headless", "-frames", "1000000" });
    std::string heldBlock;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (heldBlock.empty() && std::chrono::steady_clock::now() < deadline)
    {
        for (const LoopbackHttpRequest& request : server.GetRequests())
            if (request.target == "/events" && request.Header("data_block_id") != nullptr)
                heldBlock = *request.Header("data_block_id");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(killed, SIGKILL);
    EXPECT_EQ(-1, WaitForChildProgram(killed, 10));
    ASSERT_FALSE(heldBlock.empty()) << "no upload arrived";
    const std::vector<std::string> left = ArchivedSessions();
    ASSERT_FALSE(left.empty());

    answer = true;
    const size_t before = server.GetRequests().size();
    RunUntilDelivered(left);
    server.Stop();
    const std::vector<LoopbackHttpRequest> requests = server.GetRequests();
    bool resent = false;
    for (size_t i = before; i < requests.size(); ++i)
        resent = resent || (requests[i].Header("data_block_id") != nullptr && *requests[i].Header("data_block_id") == heldBlock);
    EXPECT_TRUE(resent) << heldBlock;
    // The killed run's sessions are delivered and gone; only the last
    // run's own may wait for the next.
    EXPECT_EQ(0, CountArchived(left));
}

TEST_F(PlayerConnect, ARunWithTheServerDownArchivesItsEventsAndTheNextRunSendsThem)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start(&AnswerNoContent));
    ASSERT_EQ(0, Run(TARVO_DATA_BUILDER, { home / "Bundle/Data", "--connect-test-url", server.Url("") })) << ReadRawFile(home / "output.txt");
    server.Stop();

    // The first run ever: its appInstall can only come from its archive.
    ASSERT_EQ(0, Run(TARVO_PLAYER, { "-headless", "-frames", "30" })) << ReadRawFile(home / "output.txt");
    const std::vector<std::string> left = ArchivedSessions();
    ASSERT_FALSE(left.empty());
    ASSERT_TRUE(server.GetRequests().empty());
    // Each archived event as the run wrote it (after its "(kind)" mark),
    // with the run's own time stamp.
    std::vector<std::string> archivedEvents;
    for (const std::string& session : left)
    {
        const std::string lines = ReadRawFile(ArchivedFolder() + "/" + session + "/e");
        for (size_t start = 0, end; start < lines.size(); start = end + 1)
        {
            end = std::min(lines.find('\n', start), lines.size());
            const size_t json = lines.find('{', start);
            if (json < end)
                archivedEvents.push_back(lines.substr(json, end - json));
        }
    }
    ASSERT_FALSE(archivedEvents.empty());

    ASSERT_TRUE(server.Restart());
    RunUntilDelivered(left);
    server.Stop();
    const std::vector<LoopbackHttpRequest> requests = server.GetRequests();
    std::string sent;
    for (const LoopbackHttpRequest& request : requests)
        sent += request.target + " " + request.body + "\n";
    EXPECT_EQ(1, CountInEvents(requests, "analytics.appInstall.v1")) << sent;
    for (const std::string& event : archivedEvents)
        EXPECT_EQ(1, CountInEvents(requests, event.c_str())) << event;
    EXPECT_EQ(0, CountArchived(left));
}
