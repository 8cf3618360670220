// The shipped player against the loopback server: the game's data built
// with test endpoints there, so the connect client fetches the
// configuration and its events reach the server (a run's events at the
// latest with the next run); a second run sends no appInstall.
#include <gtest/gtest.h>
#include <string>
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
        const pid_t child = StartChildProgram(BuiltProgramPath(program), arguments, home / "output.txt", environment);
        return WaitForChildProgram(child, 120);
    }

    TemporaryFolder home;
    const std::vector<std::pair<std::string, std::string>> environment = { { "TARVO_HOME_OVERRIDE", home.Path() }, { "LP_NUM_THREADS", "0" },
        { "MESA_SHADER_CACHE_DISABLE", "true" }, { "ASAN_OPTIONS", "detect_leaks=0" } };
};
} // namespace

TEST_F(PlayerConnect, ThePlayerFetchesItsConfigurationAndDeliversItsEvents)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.Start([](const LoopbackHttpRequest& request) {
        LoopbackHttpResponse response;
        if (request.target == "/config")
            response.body = "{\"connect\":{\"enabled\":true}}";
        else
        {
            response.status = 204;
            response.reason = "No Content";
        }
        return response;
    }));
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
    EXPECT_EQ(1, CountInEvents(requests, "analytics.appInstall.v1")) << events;
    EXPECT_LE(1, CountInEvents(requests, "analytics.appStart.v1")) << events;
    EXPECT_LE(1, CountInEvents(requests, "analytics.deviceInfo.v1")) << events;
    EXPECT_LE(1, CountInEvents(requests, "analytics.appStop.v1")) << events;
}
